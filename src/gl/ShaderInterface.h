// What the program and the shader sources agree on: attribute locations, texture units and the one uniform array.
#pragma once

#include <array>

// Locations of the generic vertex attributes. Texture layer i is at c_uiTexCoordAttribute + i.
constexpr unsigned int c_uiPositionAttribute = 0;
constexpr unsigned int c_uiNormalAttribute = 2;
constexpr unsigned int c_uiColorAttribute = 3;
constexpr unsigned int c_uiTexCoordAttribute = 8;

enum class ETextureUnit
{
    Diffuse = 0,
    Normal = 1,
    DetailDiffuse = 2,
    DetailNormal = 3,
    SpecularTransmissionMask = 4,
    Shadow = 5,
    NoiseKernel = 6
};

// The length of "AA_avUniformsGLSL" in vec4s.
constexpr int c_nUniformSlots = 93;

// The length of "AA_avShotBendGLSL" in vec4s: a picture's straightening along a bent spine ("vertex.fx"), which the
// model's vertex programs built with SHOT_BEND apply to every vertex. Its first slot holds the number of strips in x,
// none when it is 0, and the number of knots of the spine's offset in y; the next three the picture's origin, across
// and along; then c_nShotBendJoinSlots for each end of a strip; from c_nShotBendKnotSlot one for each knot.
constexpr int c_nMostShotBendStrips = 16;
constexpr int c_nShotBendJoinSlots = 3;
constexpr int c_nShotBendKnotSlot = 4 + (c_nMostShotBendStrips + 1) * c_nShotBendJoinSlots;
constexpr int c_nMostShotBendKnots = 64;
constexpr int c_nShotBendSlots = c_nShotBendKnotSlot + c_nMostShotBendKnots;

// The first vec4 of each value in that array. A matrix takes four.
enum class EShaderUniformSlot
{
    ModelViewProjection = 0,
    CameraPosition = 4,
    ViewDirection = 5,
    ShadowMatrix = 6,
    ObjectMatrix = 10,
    NormalMatrix = 14,
    BillboardMatrix = 18,
    MaterialAmbient = 22,
    MaterialDiffuse = 23,
    MaterialSpecular = 24,
    MaterialTransmission = 25,
    MaterialLighting = 26, // light scalar, shininess, 1 - contrast, transmission view dependence
    MaterialSurface = 27,  // transmission shadow lightness, 1, alpha scalar, culling sign
    NormalMapView = 28,    // x; y: the material has a mask; z: it transmits light; w: its normal maps are flat
    LightDirection = 29,
    LightAmbient = 30,
    LightScaledDiffuse = 31,
    LightSpecular = 32,
    LightDiffuse = 33,
    PassFlags = 34, // x: shadow pass, z: transmission-mask pass, w: lighting is off
    SelectionTint = 35,
    LevelOfDetail = 36,    // transition blend, level position
    ShadowParameters = 37, // bias, 1 / map size, 0, shadows drawn
    WindTime = 38,
    ProjectionOffset = 39, // sub-pixel jitter: xy in perspective, zw in orthographic views
    Miscellaneous = 40,    // normal-map green sign, overlay alpha, screenshot value, ground shadow weight
    MaterialBlend = 41,    // z: weight of intersection blending
    WindFirst = 42,
    WindLast = 59,
    FlatColor = 60,
    ColorAdjustment = 61,
    DetailColorAdjustment = 62,
    ViewVector = 63,
    PickColor = 64,
    Fog = 65, // start, scale, exponent
    BackgroundColor = 66,
    AssistVariations = 67, // enabled, hue, saturation, value
    AssistBoosts = 68,     // hue, saturation, value, normal
    AssistChance = 69,     // seed, chance
    LightmapView = 70      // resolution, world units scale
};

// The texel offsets at which the shadow map is sampled, which the uniform array starts with in slots 68 to 92. Any of
// the first 1, 5, 9, 17 or 25 form a symmetric pattern: those are the sample counts that the preferences offer. The
// frame overwrites slots 68 to 70 with the screenshot-assist and lightmap values, so the standard shaders read the
// same table from a constant of their own ("shadow_offsets.fx"); a program of the user's may read slots 71 to 92.
constexpr int c_nShadowOffsetFirstSlot = 68;
constexpr int c_nShadowOffsetCount = 25;
constexpr std::array<std::array<int, 2>, c_nShadowOffsetCount> c_aShadowSampleOffsets = {{
    {0, 0}, {1, 1},  {-1, 1},  {-1, -1}, {1, -1},  {0, 1},  {-1, 0}, {0, -1}, {1, 0},
    {2, 2}, {-2, 2}, {-2, -2}, {2, -2},  {0, 2},   {-2, 0}, {0, -2}, {2, 0},  {2, 1},
    {1, 2}, {-1, 2}, {-2, 1},  {-2, -1}, {-1, -2}, {1, -2}, {2, -1},
}};
static_assert(c_nShadowOffsetFirstSlot + c_nShadowOffsetCount == c_nUniformSlots);

// A later slot of a run, such as the wind constants.
constexpr EShaderUniformSlot operator+(EShaderUniformSlot eSlot, int nOffset)
{
    return EShaderUniformSlot(int(eSlot) + nOffset);
}
