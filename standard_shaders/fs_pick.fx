// An object's identifying colour, or only its depth in the shadow pass. Both go through the gaps of a leaf texture.
#include "uniforms.fx"
#include "varyings.fx"

uniform sampler2D g_samDiffuse;

void main()
{
    // Picking binds no more of a material than its texture.
    float fAlpha = texture2D(g_samDiffuse, v_vTexCoords.xy).a * (u_bShadowPass ? u_fAlphaScalar : 1.5);
    if (fAlpha < 0.4)
        discard;
    // Opaque, or an alpha test would drop every identifier whose top byte is 0.
    gl_FragColor = vec4(u_vPickColor.rgb, 1.0);
}
