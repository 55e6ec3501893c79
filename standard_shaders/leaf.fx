// Leaves: shapes that are stored about an anchor. The including file defines LEAF_GROUP, and CAMERA_FACING for cards.
#include "vertex.fx"
#include "wind.fx"

#define in_fWindScalar in_vTexCoords.z
#define in_fPackedGrowthDirection in_vTexCoords.w
#define in_fPackedRippleDirection in_vMultiTexCoord7.w
#define in_fLeafRandom in_vMultiTexCoord5.y

#if LEAF_GROUP == 1
#define u_vRipple u_vLeafRipple1
#define u_vTumble u_vLeafTumble1
#define u_vTwitch u_vLeafTwitch1
#else
#define u_vRipple u_vLeafRipple2
#define u_vTumble u_vLeafTumble2
#define u_vTwitch u_vLeafTwitch2
#endif

#if (LEAF_GROUP == 1 && defined(LEAF_RIPPLE_VERTEX_NORMAL_1))
#define RIPPLE_VERTEX_NORMAL
#elif (LEAF_GROUP == 2 && defined(LEAF_RIPPLE_VERTEX_NORMAL_2))
#define RIPPLE_VERTEX_NORMAL
#endif
#if (LEAF_GROUP == 1 && defined(LEAF_RIPPLE_COMPUTED_1)) || (LEAF_GROUP == 2 && defined(LEAF_RIPPLE_COMPUTED_2))
#define RIPPLE_COMPUTED
#endif
#if (LEAF_GROUP == 1 && defined(LEAF_TUMBLE_1)) || (LEAF_GROUP == 2 && defined(LEAF_TUMBLE_2))
#define TUMBLE
#endif
#if (LEAF_GROUP == 1 && defined(LEAF_TWITCH_1)) || (LEAF_GROUP == 2 && defined(LEAF_TWITCH_2))
#define TWITCH
#endif
#if (LEAF_GROUP == 1 && defined(LEAF_OCCLUSION_1)) || (LEAF_GROUP == 2 && defined(LEAF_OCCLUSION_2))
#define OCCLUSION
#endif

// Turns about the axis by its length, in radians.
vec3 Turn(vec3 v, vec3 vTurn)
{
    float fAngle = length(vTurn);
    vec3 vAxis = Unit(vTurn);
    return mix(vAxis * dot(vAxis, v), v, cos(fAngle)) + cross(vAxis, v) * sin(fAngle);
}

// Leaves on the far side of the crown lie in its lee.
float GetExposure()
{
#ifdef OCCLUSION
    float fLee = smoothstep(-0.4, 0.6, dot(Unit(vec3(in_vAnchor.xy, 0.0)), u_vWindDirection));
    return mix(1.0, u_vRipple.z, fLee);
#else
    return 1.0;
#endif
}

// The wave's phase follows the shape, not the vertex, so that a mesh does not tear along its seams.
vec3 GetRipple(vec3 vOffset, float fLeafPhase)
{
    float fPhase = u_vRipple.x * c_fRadiansPerTime + fLeafPhase + dot(Unit(vOffset), vec3(2.1, 1.3, 0.8)) -
                   2.0 * in_fWindScalar;
#if defined(RIPPLE_VERTEX_NORMAL)
    return UnpackDirection(in_fPackedRippleDirection) * Wander(fPhase) * u_vRipple.y;
#elif defined(RIPPLE_COMPUTED)
    return vec3(sin(fPhase), sin(0.83 * fPhase + 2.0), sin(1.19 * fPhase + 4.0)) * 0.6 * u_vRipple.y;
#else
    return vec3(0.0);
#endif
}

// How the leaf turns on its stalk, as an axis times an angle.
vec3 GetTumble(float fLeafPhase)
{
    vec3 vStalk = UnpackDirection(in_fPackedGrowthDirection);
    vec3 vHinge = Unit(cross(vStalk, abs(vStalk.z) < 0.95 ? c_vUp : vec3(1.0, 0.0, 0.0)));
    vec3 vTurn = vec3(0.0);
#ifdef TUMBLE
    float fPhase = u_vTumble.x * c_fRadiansPerTime + fLeafPhase;
    vTurn += vHinge * u_vTumble.y * Wander(0.7 * fPhase);
    vTurn += vStalk * u_vTumble.z * Wander(fPhase + 3.0 * fLeafPhase);
    vTurn += cross(vStalk, u_vWindDirection) * u_vTumble.w;
#endif
#ifdef TWITCH
    // Now and then the air catches one leaf.
    float fCatch = 0.5 + 0.5 * sin(u_vTwitch.z * c_fRadiansPerTime + 5.0 * fLeafPhase);
    vTurn += (vHinge + vStalk) * 0.7 * u_vTwitch.x * pow(max(fCatch, 1e-4), clamp(u_vTwitch.y, 1.0, 400.0));
#endif
    return vTurn;
}

// The position is still relative to the anchor.
void ApplyLeafWind(inout SVertex vertex, float fField)
{
    float fLeafPhase = vertex.fRandom * 20.0 * c_fPi;
    vec2 vStrength = mix(u_vRollingLeafMin, vec2(1.0), fField) * in_fWindScalar * GetExposure();
    vertex.vPosition += GetRipple(in_vPosition.xyz, fLeafPhase) * vStrength.x;

#if defined(TUMBLE) || defined(TWITCH)
    vec3 vTurn = GetTumble(fLeafPhase) * vStrength.y;
    vertex.vNormal = Turn(vertex.vNormal, vTurn);
    vertex.vTangent = Turn(vertex.vTangent, vTurn);
    vertex.vBinormal = Turn(vertex.vBinormal, vTurn);
#ifdef CAMERA_FACING
    // A card rocks in the plane of the screen, and hardly leaves it.
    vec3 vFacing = c_vUp * u_mCameraFacing;
    vTurn = mix(vFacing * dot(vFacing, vTurn), vTurn, 0.4);
#endif
    vertex.vPosition = Turn(vertex.vPosition, vTurn);
#endif
}

void main()
{
    SVertex vertex = ReadMorphedVertex();
    vertex.fThin = 1.0;
    vertex.fRandom = fract(in_fLeafRandom * 0.731 + dot(in_vAnchor, vec3(3.17, 5.39, 7.93)));

#ifdef CAMERA_FACING
    // In the shadow map the card faces the light. Looking the shadow up in front of that card keeps it off this one.
    float fClearance = 0.3 * length(vertex.vPosition);
    vertex.vPosition = vertex.vPosition * u_mCameraFacing;
    vertex.vShadowOffset = -u_vLightDirection * (dot(vertex.vPosition, u_vLightDirection) + fClearance);
#endif

    if (u_bWind)
    {
        float fField = GetRollingField(in_vAnchor);
        ApplyLeafWind(vertex, fField);
#ifdef CAMERA_FACING
        ApplyTreeWind(vertex, in_vAnchor, fField);
#else
        ApplyTreeWind(vertex, in_vAnchor + in_vPosition.xyz, fField);
#endif
    }
    vertex.vPosition += in_vAnchor;
    WriteVertex(vertex);
}
