// What the five layers of a material say about one spot.
uniform sampler2D g_samDiffuse;
uniform sampler2D g_samNormal;
uniform sampler2D g_samDetailDiffuse;
uniform sampler2D g_samDetailNormal;
uniform sampler2D g_samSpecularTransmissionMask;

struct SSurface
{
    vec4 vColor;
    vec3 vBump; // in the tangent frame
    vec4 vMask; // highlights in rgb, transmission in a
};

// Mid grey changes nothing.
vec3 Adjust(vec3 vColor, vec4 vAdjustment)
{
    return vColor * max(mix(vec3(1.0), 2.0 * vAdjustment.rgb, vAdjustment.w), 0.0);
}

// vTexCoords holds the base and the detail coordinates.
SSurface ReadSurface(vec4 vTexCoords)
{
    vec2 vDetailCoords = vTexCoords.zw;
    float fDetailShare = 1.0;
#ifdef SEASON_BLENDING
    // On a leaf that is turning, the detail layers are its autumn look, and the first coordinate says how far it is.
    if (vTexCoords.w < -999.0)
    {
        vDetailCoords = vTexCoords.xy;
        fDetailShare = Saturate(vTexCoords.z);
    }
#endif

    vec4 vBase = texture2D(g_samDiffuse, vTexCoords.xy);
    vec4 vDetail = texture2D(g_samDetailDiffuse, vDetailCoords);
    fDetailShare *= vDetail.a;

    SSurface surface;
    surface.vColor.rgb =
        mix(Adjust(vBase.rgb, u_vColorAdjustment), Adjust(vDetail.rgb, u_vDetailColorAdjustment), fDetailShare);
    surface.vColor.a = vBase.a;
    surface.vBump =
        mix(texture2D(g_samNormal, vTexCoords.xy).rgb, texture2D(g_samDetailNormal, vDetailCoords).rgb, fDetailShare);
    surface.vBump = (surface.vBump * 2.0 - 1.0) * vec3(1.0, u_fGreenSign, 1.0);

    // Without a mask everything shines, and only foliage lets light through.
    surface.vMask =
        u_bHasMask ? texture2D(g_samSpecularTransmissionMask, vTexCoords.xy) : vec4(1.0, 1.0, 1.0, v_vNormal.w);
    return surface;
}

#ifdef SCREENSHOT_ASSIST
// Changes hue by a share of the colour circle, and saturation and value by a share of themselves.
vec3 ShiftColor(vec3 vColor, vec3 vShift)
{
    const vec3 c_vGreyAxis = vec3(0.57735027);
    vec3 vGrey = c_vGreyAxis * dot(c_vGreyAxis, vColor);
    vec3 vChroma = vColor - vGrey;
    float fAngle = 2.0 * c_fPi * vShift.x;
    vChroma = vChroma * cos(fAngle) + cross(c_vGreyAxis, vChroma) * sin(fAngle);
    return max((vGrey + vChroma * (1.0 + vShift.y)) * (1.0 + vShift.z), 0.0);
}

// Livens the model up for a picture: everything is boosted, and some leaves differ from their neighbours.
void ApplyAssist(inout SSurface surface)
{
    vec4 vRandom = fract((v_vTangent.w + fract(u_fAssistSeed)) * vec4(37.0, 61.0, 97.0, 13.0));
    float fVaried = vRandom.w < u_fAssistChance ? v_vNormal.w : 0.0;
    surface.vColor.rgb =
        ShiftColor(surface.vColor.rgb, u_vAssistBoost + (vRandom.xyz * 2.0 - 1.0) * u_vAssistVariation * fVaried);
    surface.vBump.xy *= 1.0 + u_fAssistNormalBoost;
}
#endif
