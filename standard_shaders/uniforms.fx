// Everything that a program is told, besides its vertices and textures. The slots are those of EShaderUniformSlot.
// Space is the model's, with z up.
uniform vec4 AA_avUniformsGLSL[93];

#define SLOT(n) AA_avUniformsGLSL[n]
// Points and directions multiply these from the left.
#define MATRIX4(n) mat4(SLOT(n), SLOT(n + 1), SLOT(n + 2), SLOT(n + 3))
#define MATRIX3(n) mat3(SLOT(n).xyz, SLOT(n + 1).xyz, SLOT(n + 2).xyz)

// The view
#define u_mModelViewProjection MATRIX4(0)
#define u_vCameraPosition SLOT(4).xyz
#define u_vViewDirection SLOT(5).xyz
#define u_mShadow MATRIX4(6)
#define u_mObject MATRIX4(10)
#define u_mToCamera MATRIX3(14)
#define u_mCameraFacing MATRIX3(18)
#define u_fLodFade SLOT(36).x // 1 shows this level of detail, 0 the shape of the next
#define u_vProjectionOffset (SLOT(39).xy + SLOT(39).zw)
#define u_fFogStart SLOT(65).x
#define u_fFogScale SLOT(65).y
#define u_fFogExponent SLOT(65).z
#define u_vBackground SLOT(66).rgb

// The pass
#define u_bShadowPass (SLOT(34).x > 0.5)
#define u_bTransmissionPass (SLOT(34).z > 0.5)
#define u_bUnlit (SLOT(34).w > 0.5)
#define u_bNormalMapView (SLOT(28).x > 0.5)
#define u_vSelectionTint SLOT(35) // what is added, and in w what is kept
#define u_vFlatColor SLOT(60)
#define u_vPickColor SLOT(64)
#define u_fLightmapResolution SLOT(70).x
#define u_fWorldUnitsScale SLOT(70).y

// The material
#define u_vAmbient SLOT(22).rgb
#define u_vDiffuse SLOT(23).rgb
#define u_vSpecular SLOT(24).rgb
#define u_vTransmission SLOT(25).rgb // a third is neutral
#define u_fLightScalar SLOT(26).x
#define u_fShininess SLOT(26).y
#define u_fAmbientFloor SLOT(26).z // 1 - contrast
#define u_fTransmissionViewDependence SLOT(26).w
#define u_fTransmissionShadowLightness SLOT(27).x
#define u_fAlphaScalar SLOT(27).z
#define u_bHasMask (SLOT(28).y > 0.5)
#define u_bTransmits (SLOT(28).z > 0.5)
#define u_bFlatNormals (SLOT(28).w > 0.5) // both normal maps are the flat default: the surface is not bumped
#define u_fGreenSign SLOT(40).x
#define u_fWeldBlendWeight SLOT(41).z // 0 for no blending
#define u_vColorAdjustment SLOT(61)   // the amount is in w
#define u_vDetailColorAdjustment SLOT(62)

// The light
#define u_vLightDirection SLOT(29).xyz // the way the light travels
#define u_vLightAmbient SLOT(30).rgb
#define u_vLightDiffuse SLOT(31).rgb
#define u_vLightSpecular SLOT(32).rgb
#define u_fShadowBias SLOT(37).x
#define u_fShadowTexel SLOT(37).y
#define u_bShadows (SLOT(37).w > 0.5)
#define u_fGroundShadowWeight SLOT(40).w

// The screenshot assist
#define u_vAssistVariation SLOT(67).yzw // hue, saturation, value
#define u_vAssistBoost SLOT(68).xyz
#define u_fAssistNormalBoost SLOT(68).w
#define u_fAssistSeed SLOT(69).x
#define u_fAssistChance SLOT(69).y

// The wind. Where there are two branch levels or leaf groups, the first comes first.
#define u_bWind (SLOT(38).w > 0.5)
#define u_vWindDirection SLOT(42).xyz
#define u_fWindStrength SLOT(42).w
#define u_vGlobalMotion SLOT(43)       // time, distance, 1 / height, height exponent
#define u_vBranchMotion SLOT(44)       // (time, distance) twice
#define u_vBranchSway SLOT(45)         // (bias, frequency scale) twice
#define u_vBranchWhip SLOT(46).xy
#define u_vWindAnchor SLOT(47).xyz
#define u_fGlobalAdherence SLOT(48).x
#define u_vBranchAdherence SLOT(48).yz
#define u_vBranchTurbulence SLOT(49).xy
#define u_vLeafRipple1 SLOT(50).xyz    // time, distance, leeward scalar
#define u_vLeafTumble1 SLOT(51)        // time, flip, twist, adherence
#define u_vLeafTwitch1 SLOT(52).xyz    // throw, sharpness, time
#define u_vLeafRipple2 SLOT(53).xyz
#define u_vLeafTumble2 SLOT(54)
#define u_vLeafTwitch2 SLOT(55).xyz
#define u_vFrondRipple SLOT(56)        // time, distance, tile, lighting scalar
#define u_vRollingNoise SLOT(57)       // size, twist, turbulence, period
#define u_vRollingLeafMin SLOT(58).xy  // ripple, tumble
#define u_fRollingBranchMin SLOT(58).z
#define u_fRollingBranchRipple SLOT(58).w
#define u_vRollingOffset SLOT(59).xy
#define u_fRollingLighting SLOT(59).z
#define u_fRollingVerticalOffset SLOT(59).w

#ifdef PLAIN_DRAW
// A program for draws with none of these on (CShaderManager::DrawsPlain says when). The compiler then leaves out the
// code, attributes and varyings that serve them, which a software renderer would run whatever the uniforms say.
#undef u_fLodFade
#define u_fLodFade 1.0
#undef u_bTransmissionPass
#define u_bTransmissionPass false
#undef u_bUnlit
#define u_bUnlit false
#undef u_bNormalMapView
#define u_bNormalMapView false
#undef u_fWeldBlendWeight
#define u_fWeldBlendWeight 0.0
#undef u_bWind
#define u_bWind false
#endif

#ifdef FLAT_NORMALS
// A plain program for draws whose normal maps are both the flat default (CShaderManager::DrawsFlatNormals): the tangent
// frame, and the vertex attributes and varyings that carry it, are left out.
#undef u_bFlatNormals
#define u_bFlatNormals true
#endif

const vec3 c_vUp = vec3(0.0, 0.0, 1.0);
const float c_fPi = 3.14159265;

float Saturate(float f)
{
    return clamp(f, 0.0, 1.0);
}

// The zero vector stays as it is.
vec3 Unit(vec3 v)
{
    return v * inversesqrt(max(dot(v, v), 1e-20));
}
