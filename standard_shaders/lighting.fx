// From a surface to the colour of its pixel, in every render mode that shows materials.
#include "uniforms.fx"
#include "varyings.fx"
#include "material.fx"
#include "shadow.fx"

// How much of the direct light ambient occlusion takes away; shadows do the rest.
const float c_fDirectOcclusion = 0.6;
// Textures hold display values, which darken far faster than light does. This keeps detail in the shade.
const float c_fLightGamma = 0.75;

vec3 GetBumpedNormal(vec3 vBump)
{
    return Unit(Unit(v_vTangent.xyz) * vBump.x + Unit(v_vBinormal.xyz) * vBump.y + Unit(v_vNormal.xyz) * vBump.z);
}

// 1 where the underside of a surface is seen. Leaf normals are bent to follow the crown, so facing away is not enough:
// the normal must point away from the viewer too.
float GetUnderside(vec3 vToEye)
{
    return gl_FrontFacing ? 0.0 : smoothstep(0.1, 0.5, -dot(Unit(v_vNormal.xyz), vToEye));
}

// Contrast gives shape to the shade: it is lightest towards the sky and along the light's axis.
vec3 GetAmbient(vec3 vNormal, float fFacingLight, float fUnderside)
{
    float fSky = 0.5 + 0.5 * vNormal.z * (1.0 - 2.0 * fUnderside);
    return u_vAmbient * u_vLightAmbient * mix(u_fAmbientFloor, 1.0, Saturate(0.8 * fSky + 0.5 * abs(fFacingLight)));
}

// Light that has passed through the surface is strongest when the viewer looks towards the sun.
vec3 GetTransmitted(vec3 vToEye, float fBackLit, float fSunlight)
{
    float fTowardsSun = Saturate(0.5 + 0.5 * dot(vToEye, u_vLightDirection));
    float fScatter = mix(0.5, 0.15 + 1.1 * fTowardsSun * fTowardsSun * fTowardsSun, u_fTransmissionViewDependence);
    return 3.0 * u_vTransmission * fScatter * fBackLit * mix(fSunlight, 1.0, u_fTransmissionShadowLightness);
}

vec3 Light(SSurface surface, vec3 vNormal, vec3 vToEye, float fUnderside)
{
    float fSunlight = GetSunlight(v_vShadow.xyz);
    float fThin = u_bTransmits ? surface.vMask.a : 0.0;
    float fFacingLight = -dot(vNormal, u_vLightDirection);

    // Light wraps a little around foliage, which is never as flat as its polygons.
    float fWrap = 0.3 * v_vNormal.w;
    vec2 vSides = clamp((vec2(fFacingLight, -fFacingLight) + fWrap) / (1.0 + fWrap), 0.0, 1.0);
    vSides = mix(vSides, vSides.yx, fUnderside);

    float fDirect = vSides.x * mix(fSunlight, 1.0, 0.25 * fThin * u_fTransmissionShadowLightness);
    vec3 vSun = u_vLightDiffuse * u_fLightScalar * mix(1.0, v_vPosition.w, c_fDirectOcclusion);
    vec3 vAmbient = GetAmbient(vNormal, fFacingLight, fUnderside) * v_vPosition.w;

    // The sun takes over from the ambient light, so that a white surface in full light is white, and no more.
    vec3 vLight = mix(vAmbient, max(u_vDiffuse * vSun, vAmbient), fDirect) +
                  u_vDiffuse * vSun * GetTransmitted(vToEye, vSides.y, fSunlight) * fThin;

    vec3 vSeenNormal = fUnderside > 0.5 ? -vNormal : vNormal;
    float fHighlight = pow(max(dot(vSeenNormal, Unit(vToEye - u_vLightDirection)), 1e-4), u_fShininess);
    vec3 vSpecular = u_vSpecular * u_vLightSpecular * surface.vMask.rgb * fHighlight * Saturate(4.0 * vSides.x) *
                     fSunlight * v_vPosition.w;
    return surface.vColor.rgb * pow(max(vLight, 1e-6), vec3(c_fLightGamma)) + vSpecular;
}

vec3 ApplyFog(vec3 vColor)
{
    float fDepth = Saturate((distance(v_vPosition.xyz, u_vCameraPosition) - u_fFogStart) * u_fFogScale);
    return fDepth > 0.0 ? mix(vColor, u_vBackground, pow(fDepth, u_fFogExponent)) : vColor;
}

vec3 GetColor(SSurface surface)
{
    if (u_bTransmissionPass)
        return u_vTransmission * surface.vMask.a * (u_bUnlit ? 1.0 : mix(GetSunlight(v_vShadow.xyz), 1.0, 0.25));
    // The material's specular colour is black here, unless it is the mask that is being rendered.
    if (u_bUnlit)
        return surface.vColor.rgb * u_vDiffuse * v_vPosition.w + u_vSpecular * surface.vMask.rgb;

    // The flat default holds 128 of 255, a little off the middle, and would tilt every normal by a fraction of a degree.
    vec3 vNormal = u_bFlatNormals ? Unit(v_vNormal.xyz) : GetBumpedNormal(surface.vBump);
    if (u_bNormalMapView)
    {
        vec3 vSeen = (GetUnderside(-u_vViewDirection) > 0.5 ? -vNormal : vNormal) * u_mToCamera;
        return vSeen * 0.5 + 0.5;
    }

    vec3 vToEye = Unit(u_vCameraPosition - v_vPosition.xyz);
    vec3 vColor = Light(surface, vNormal, vToEye, GetUnderside(vToEye));
#ifdef ROLLING
    vColor *= v_vShadow.w;
#endif
    return ApplyFog(vColor);
}

void WriteFragment(SSurface surface)
{
#ifdef SCREENSHOT_ASSIST
    ApplyAssist(surface);
#endif
    gl_FragColor =
        vec4(GetColor(surface) * u_vSelectionTint.w + u_vSelectionTint.rgb, Saturate(surface.vColor.a * u_fAlphaScalar));
}
