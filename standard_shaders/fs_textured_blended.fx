// Branches. Near a weld the parent's bark runs on into the child, which hides the joint.
#include "lighting.fx"

void main()
{
    SSurface surface = ReadSurface(v_vTexCoords);
    if (u_fWeldBlendWeight > 0.0)
    {
        SSurface parent = ReadSurface(v_vBlendTexCoords);
        float fOwn = pow(clamp(v_vBinormal.w, 1e-4, 1.0), u_fWeldBlendWeight);
        surface.vColor = mix(parent.vColor, surface.vColor, fOwn);
        surface.vBump = mix(parent.vBump, surface.vBump, fOwn);
        surface.vMask = mix(parent.vMask, surface.vMask, fOwn);
    }
    WriteFragment(surface);
}
