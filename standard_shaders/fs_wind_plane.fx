// Dark in the lulls of rolling wind, light in its bands.
#include "uniforms.fx"
#include "varyings.fx"

void main()
{
    gl_FragColor = vec4(vec3(v_vPosition.w), 0.25 + 0.5 * u_fWindStrength);
}
