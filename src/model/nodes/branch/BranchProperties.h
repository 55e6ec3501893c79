// The properties of the branch kind, by their record indices, and the values of its choices.
#pragma once

// Gives the branch kind's properties fixed numbers and names the choices some of them take, with
// one accessor that hands out the table describing them. The numbers serve as record indices, so a
// value is found by its number and shown by its place in the list, and the two orders are
// independent. The smaller enums number themselves from zero by position, so there, unlike in the
// property list, moving an entry changes its value.
class CPropertyTable;

// In the order of the property bar. The numbers are the properties' identities and never change.
enum class EBranch
{
    // The numbers 0 to 209 are each used exactly once across this list, with no gaps. A new entry
    // can go wherever the property bar should show it, but its number has to be 210 or above,
    // since the compiler accepts two enumerators with the same value without complaint.
    HasFrond = 71,
    LeafStyleFronds = 176,
    HasBranch = 12,
    HasCap = 155,

    ToggleHandDrawn = 181,
    NewControlPointStyle = 172,
    NewCurveFit = 171,
    ResampleControlPointStyle = 174,
    ResampleCurveFitScalar = 173,

    SegmentsMultiplier = 132,
    SegmentsStyle = 95,
    // Zero is a real property here, so neither a zero index nor a value-initialised EBranch can
    // stand for "no property".
    SegmentsAccuracy = 0,
    SegmentsLength = 1,
    SegmentsOptimization = 150,
    SegmentsRadial = 13,
    SegmentsCap = 55,
    SegmentsWeld = 67,
    SegmentsFrondShape = 72,
    SegmentsFrondOptimization = 151,

    LengthStyle = 188,
    LengthPercent = 189,
    LimitLength = 190,
    Length = 2,
    StartAngle = 3,
    Alignment = 10,
    Roll = 11,
    // The highest number in use, although it sits in the middle of the list.
    UnifyOrientation = 209,
    Perturbance = 180,
    DisturbanceSeed = 5,
    Disturbance = 4,
    JinkFrequency = 133,
    JinkAmount = 134,
    BreakChance = 6,
    Broken = 7,
    BreakSpot = 8,
    BreakSeed = 9,

    ForkSeed = 110,
    ForkChance = 111,
    Bifurcated = 112,
    ForkSpot = 113,
    ForkAngle = 114,
    ForkLeftAngle = 120,
    ForkRightAngle = 122,
    ForkDistance = 115,
    ForkRadiusScale = 118,
    ForkLeftRadiusScale = 121,
    ForkRightRadiusScale = 123,
    ForkAdjustFrequency = 147,
    // Numbered between FrondNormalsSpread (86) and FrondRoll (88) but shown with the fork
    // properties. A group can't be picked out by a range of numbers; name its members instead.
    ForkAdjustFrondStart = 87,
    ForkWebAngle = 116,
    ForkWebThickness = 117,
    ForkWebSpread = 119,
    ForkBreakStyle = 127,
    ForkLeftBreakSpot = 124,
    ForkRightBreakSpot = 125,
    ForkCapVariance = 126,

    FrondWidth = 75,
    FrondHeight = 76,
    FrondContour = 74,
    FrondContourStyle = 73,
    FrondMapping = 84,
    FrondFlip = 77,
    FrondLockAspectRatio = 78,
    FrondStart = 80,
    FrondEnd = 81,
    FrondRoll = 88,
    FrondCount = 82,
    FrondSpacing = 83,
    FrondNormalsAlignment = 85,
    FrondNormalsSpread = 86,
    FrondNormalsLightSeamReduction = 204,
    FrondNormalsTwoSided = 183,
    FrondNormalsInvert = 182,
    FrondMeshNormalBias = 158,
    FrondMeshOffsetDirection = 159,
    FrondMeshZScale = 160,

    RadiusStyle = 191,
    Radius = 14,
    ClampRadius = 152,
    BranchLightSeamReduction = 15,
    BranchRoll = 184,
    FlareSeed = 44,
    FlareNumber = 45,
    FlareBalance = 46,
    FlareWidth = 48,
    FlareLength = 47,
    FlareHeight = 49,
    CapAngle = 51,
    CapScale = 52,
    CapBorder = 53,
    CapOffset = 54,
    CapSlope = 62,
    WeldEnabled = 63,
    WeldStyle = 205,
    WeldBlendTexture = 66,
    WeldNormalBlending = 64,
    WeldDistance = 70,
    WeldRatio = 199,
    WeldUpperSpread = 68,
    WeldLowerSpread = 69,
    WeldBlendStyle = 194,
    WeldBlendTexturePull = 65,
    WeldBlendOffset = 192,

    TextureLayer = 17,
    BaseStyle = 18,
    BaseUCorrection = 154,
    BaseULock = 186,
    BaseUTile = 19,
    BaseVTile = 20,
    BaseUOffset = 21,
    BaseVOffset = 22,
    BaseTwist = 23,
    BaseFlipTwist = 24,
    DetailStyle = 25,
    DetailULock = 187,
    DetailUTile = 26,
    DetailVTile = 27,
    DetailUOffset = 28,
    DetailVOffset = 29,
    DetailTwist = 30,
    DetailFlipTwist = 31,
    DetailClampStyle = 32,
    DetailClampLeft = 33,
    DetailClampRight = 34,
    DetailClampBottom = 35,
    DetailClampTop = 36,

    BranchMaterial = 16,
    CapMaterial = 50,
    FrondMaterial = 79,
    MaterialSyncIndex = 193,

    BranchDisplacementSource = 37,
    BranchDisplacementMapping = 38,
    BranchDisplacementAmount = 39,
    Jaggedness = 156,
    JaggednessTile = 157,
    BranchDisplacementOffset = 148,
    BranchDisplacementUTile = 40,
    BranchDisplacementVTile = 41,
    BranchDisplacementUOffset = 42,
    BranchDisplacementVOffset = 43,
    CapDisplacementSource = 56,
    CapDisplacementAmount = 57,
    CapDisplacementUOffset = 58,
    CapDisplacementVOffset = 59,
    CapDisplacementUvTile = 60,
    CapDisplacementAngle = 61,
    FrondDisplacementSource = 89,
    FrondDisplacementAmount = 90,
    FrondDisplacementOffset = 149,
    FrondDisplacementUTile = 91,
    FrondDisplacementVTile = 92,
    FrondDisplacementUOffset = 93,
    FrondDisplacementVOffset = 94,

    OcclusionOffset = 97,
    OcclusionContrast = 98,
    OcclusionMin = 99,
    OcclusionMax = 100,

    LodKeepOverride = 138,
    LodOptimization = 153,
    LodSegmentMultiplier = 139,
    LodLengthSegments = 101,
    LodRadialSegments = 102,
    LodCapRings = 103,
    LodFrondShapeSegments = 104,
    LodFrondCount = 105,
    LodFrondSizeScalar = 175,
    LodBranchVolumeThreshold = 106,
    LodCapThreshold = 107,
    LodFrondAreaThreshold = 108,
    LodFrondMeshIndex = 178,
    LodBones = 109,

    WindApply = 128,
    WindWeight = 129,
    WindOffset = 130,
    WindRotation = 131,
    WindFrondStyleRipple = 185,
    WindRippleU = 135,
    WindRippleV = 136,
    WindRippleScale = 137,
    WindGroup = 177,
    EditGlobalWind = 179,

    GrowthSpeedScale = 195,
    GrowthRadius = 196,
    GrowthSmoothing = 198,
    GrowthStartSize = 203,
    GrowthStartAngle = 197,
    GrowthSyncWith = 201,
    GrowthStartPercent = 200,
    GrowthOffset = 202,
    GrowthPullTexture = 207,
    GrowthAnimateDisplacement = 206,

    PhysicsUseFrondGeometry = 143,
    PhysicsBoneStyle = 140,
    // Its number lies far from its neighbours' 140 to 146, so a loop over those would miss the
    // bone count.
    PhysicsBones = 96,
    PhysicsRadiusScalar = 145,
    PhysicsLengthScalar = 146,
    PhysicsDensity = 144,
    PhysicsBreakableChance = 141,
    PhysicsCapOverride = 142,
    ApexJointBreakForce = 161,
    ApexJointBreakTorque = 162,
    ApexJointSpringForce = 163,
    ApexJointDamping = 164,
    ApexBranchSwingRange = 165,
    ApexPlasticThresholdAngle = 166,
    ApexLengthMoment = 167,
    ApexRadialMoment = 168,
    ApexCrossScale1 = 169,
    ApexCrossScale2 = 170,

    // Last in position but not in number: adding one to it gives 209, which UnifyOrientation
    // already holds. An array indexed by these numbers needs 210 slots.
    LightmapScale = 208,
};

// Numbered 0 to 3 by position and separate from the seed properties in EBranch, such as ForkSeed
// (110); the two kinds of number are not interchangeable.
enum class EBranchSeed
{
    Spine,
    Branch,
    Frond,
    Lod
};

// Says which of the two segment counts, along and around the branch, follow the branch's size.
enum class ESegmentStyle
{
    // Zero makes both counts follow the size, and Absolute, at 3, makes neither do so. The two
    // between them apply it to one count only.
    Relative,
    LengthRelative,
    RadialRelative,
    Absolute
};

// Of the length, the radius and the bone count.
enum class EMeasureStyle
{
    // Zero means Absolute here but Relative in ESegmentStyle, so a raw value can't be carried from
    // one enum to the other.
    Absolute,
    Relative
};

// Not a set of flags, although Left (1), Right (2) and Both (3) happen to combine like bits.
// Random is 0 and Neither is 4, so compare with the named values rather than masking.
enum class EForkBreakStyle
{
    Random,
    Left,
    Right,
    Both,
    Neither
};

enum class EWeldStyle
{
    Classic,
    GrowthFriendly
};

// Both is 2, not a combination of Base (0) and Detail (1), so a test for one layer has to check
// for Both as well.
enum class ETexCoordLayer
{
    Base,
    Detail,
    Both
};

// Follows the same pattern as ESegmentStyle, from Relative at 0 to Absolute at 3, with the
// one-axis choices between.
enum class ETexCoordStyle
{
    Relative,
    URelative,
    VRelative,
    Absolute
};

enum class EGrowthSync
{
    Parent,
    Siblings,
    ParentStartAndEnd,
    InPlace
};

// Returns a read-only reference, so callers neither own the table nor change it through this call.
// The forward declaration is enough to pass the reference on; using the table's members needs the
// full class definition.
const CPropertyTable& GetBranchPropertyTable();
