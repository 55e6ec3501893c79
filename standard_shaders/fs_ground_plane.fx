// Only the shadow is drawn; the ground itself is invisible.
#include "uniforms.fx"
#include "varyings.fx"
#include "shadow.fx"

void main()
{
    gl_FragColor = vec4(0.0, 0.0, 0.0, (1.0 - GetSunlight(v_vShadow.xyz)) * u_fGroundShadowWeight * v_vShadow.w);
}
