// What every vertex shader of the model hands to every fragment shader: seven vectors, the least a card must offer.
varying vec4 v_vPosition;       // w: ambient occlusion
varying vec4 v_vNormal;         // w: 1 on foliage, which is thin enough for light to pass through
varying vec4 v_vTangent;        // w: a random number for each leaf, from 0 to 1
varying vec4 v_vBinormal;       // w: 0 at a weld, rising to 1 along the branch
varying vec4 v_vTexCoords;      // base, detail
varying vec4 v_vBlendTexCoords; // the parent's at a weld: base, detail
varying vec4 v_vShadow;         // the place in the shadow map; w: the shading of rolling wind
