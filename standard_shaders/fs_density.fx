// The lightmap's texels on the model: blue where they are too few, green where right, red where too many.
#include "uniforms.fx"
#include "varyings.fx"

uniform sampler2D g_samDiffuse;
uniform sampler2D g_samDetailDiffuse; // a grid of two by two texels

// In texels for each scaled world unit.
const float c_fIdealDensity = 0.2;
const float c_fDoublingsToFullColor = 2.0;

void main()
{
    vec2 vTexel = v_vTexCoords.zw * u_fLightmapResolution;
    vec3 vWorld = v_vPosition.xyz * u_fWorldUnitsScale;
    float fTexelArea = length(cross(vec3(dFdx(vTexel), 0.0), vec3(dFdy(vTexel), 0.0)));
    float fWorldArea = length(cross(dFdx(vWorld), dFdy(vWorld)));
    float fDensity = sqrt(max(fTexelArea, 1e-20) / max(fWorldArea, 1e-20));

    float fExcess = clamp(log2(fDensity / c_fIdealDensity) / c_fDoublingsToFullColor, -1.0, 1.0);
    vec3 vColor = vec3(max(fExcess, 0.0), 1.0 - fExcess * fExcess, max(-fExcess, 0.0)) * 0.75 + 0.2;
    gl_FragColor = vec4(vColor * texture2D(g_samDetailDiffuse, vTexel * 0.5).rgb,
                        Saturate(texture2D(g_samDiffuse, v_vTexCoords.xy).a * u_fAlphaScalar));
}
