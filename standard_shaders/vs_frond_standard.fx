// Fronds: they follow their branch, and waves run along their edges towards the tip.
#include "vertex.fx"
#include "wind.fx"

#define in_fPackedRippleDirection in_vTexCoords.z
#define in_fRippleScale in_vTexCoords.w // 0 on the spine
#define in_fAlongFrond in_vMultiTexCoord7.w

#if defined(FROND_RIPPLE_ONE_SIDED) || defined(FROND_RIPPLE_TWO_SIDED)
void ApplyRipple(inout SVertex vertex)
{
    float fPhase = (in_fAlongFrond - u_vFrondRipple.x) * u_vFrondRipple.z * c_fRadiansPerTime +
                   GetPhaseOf(UnpackDirection(in_vBranchWind.y) + UnpackDirection(in_vBranchWind.w));
#ifdef FROND_RIPPLE_TWO_SIDED
    // Each half has waves of its own.
    fPhase += in_vTexCoords.x < 0.5 ? 2.4 : 0.0;
#endif

    float fHeight = u_vFrondRipple.y * in_fRippleScale;
    vertex.vPosition += UnpackDirection(in_fPackedRippleDirection) * Wander(fPhase) * fHeight;

#ifdef FROND_RIPPLE_ADJUST_LIGHTING
    // The wave's slope tilts the normal along the frond.
    float fSlope = cos(fPhase) * 0.5 * fHeight / (abs(fHeight) + 0.1);
    vertex.vNormal = Unit(vertex.vNormal - vertex.vBinormal * fSlope * u_vFrondRipple.w);
#endif
}
#endif

void main()
{
    SVertex vertex = ReadMorphedVertex();
    vertex.fThin = 1.0;
    vertex.fRandom = fract(dot(in_vAnchor, vec3(3.17, 5.39, 7.93)));
    if (u_bWind)
    {
        ApplyTreeWind(vertex, vertex.vPosition, GetRollingField(vertex.vPosition));
#if defined(FROND_RIPPLE_ONE_SIDED) || defined(FROND_RIPPLE_TWO_SIDED)
        ApplyRipple(vertex);
#endif
    }
    WriteVertex(vertex);
}
