// Reading the shadow map.
#include "shadow_offsets.fx"

uniform sampler2DShadow g_samShadow;

// From 0 in full shadow to 1.
float GetSunlight(vec3 vPlace)
{
    if (!u_bShadows)
        return 1.0;

    // Samples farther out need more room, or a sloping surface would shade itself.
    float fLit = 0.0;
    for (int i = 0; i < NUM_SHADOW_SAMPLES; ++i)
    {
        vec2 vOffset = c_avShadowOffsets[i];
        float fDepth = min(vPlace.z, 1.0) - u_fShadowBias - 0.2 * u_fShadowTexel * length(vOffset);
        fLit += shadow2D(g_samShadow, vec3(vPlace.xy + vOffset * u_fShadowTexel, fDepth)).r;
    }
    return fLit / float(NUM_SHADOW_SAMPLES);
}
