// The properties of a subdivision branch.
#pragma once

// Enough for the reference returned below; code that uses the table needs its full definition.
class CPropertyTable;

// The numbers run without a gap from 0 to 103. The explicit values only restate what counting
// would give, so an id added inside a group needs every later start moved. Otherwise one more
// after CapRings would be 6 and silently equal LengthStyle.
enum class ESubDiv
{
    Accuracy = 0,
    SegmentStyle,
    RelativeSegments,
    AbsoluteSegments,
    RadialSegments,
    CapRings,

    LengthStyle = 6,
    Length,
    LengthPercent,
    StartAngle,
    Roll,
    Perturbance,
    Disturbance,
    PerturbanceSeed,
    JinkFrequency,
    JinkAmount,
    Return,

    RadiusStyle = 17,
    AbsoluteRadius,
    RelativeRadius,
    JoinSmooth,
    UpperSpread,
    LowerSpread,
    RelaxScale,
    TexturePull,
    TextureDensity,
    FlareStyle,
    FlareSeed,
    FlareNumber,
    FlareBalance,
    FlareLength,
    FlareWidth,
    FlareHeight,
    FlarePinch,
    FlareTwist,
    FlareContribution,

    CapBorder = 36,
    CapOffset,
    CapLip,
    CapLipSharpness,
    CapAngle,
    CapSlope,

    BaseStyle = 42,
    BaseUTile,
    BaseVTile,
    BaseUOffset,
    BaseVOffset,
    BaseTwist,
    BaseFlipTwist,
    DetailStyle,
    DetailUTile,
    DetailVTile,
    DetailUOffset,
    DetailVOffset,
    DetailTwist,
    DetailFlipTwist,
    DetailClampStyle,
    DetailClampLeft,
    DetailClampRight,
    DetailClampBottom,
    DetailClampTop,
    DetailStart,
    CapCoverage,
    CapTextureAngle,

    BranchMaterial = 64,
    CapMaterial,

    DisplacementSource = 66,
    DisplacementMapping,
    DisplacementAmount,
    DisplacementDirection,
    DisplacementUTile,
    DisplacementVTile,
    DisplacementUOffset,
    DisplacementVOffset,
    DisplacementOffset,
    CapDisplacementSource,
    CapDisplacementAmount,
    CapDisplacementUOffset,
    CapDisplacementVOffset,
    CapDisplacementTile,
    CapDisplacementAngle,

    WindApply = 81,
    WindWeight,
    WindRotation,

    OcclusionOffset = 84,
    OcclusionContrast,
    OcclusionMin,
    OcclusionMax,

    ToggleHandDrawn = 88,
    NewCurveFit,
    NewControlPointStyle,
    ResampleCurveFitScalar,
    ResampleControlPointStyle,

    PhysicsBones = 93,
    PhysicsBoneStyle,
    PhysicsBreakableChance,
    PhysicsDensity,
    PhysicsRadiusScalar,
    PhysicsLengthScalar,

    LightmapScale = 99,

    // Ids added here at the end leave the others as they are. These four belong to the Branch
    // group of the property table, though their numbers lie far from those of RadiusStyle onwards.
    CollisionRadiusScale = 100,
    SqueezeAmount,
    SqueezeDampening,
    ContributeToCollections,
};

// The second choice of the records that offer two. The first is 0.
namespace SubDivChoice
{
// Here 0 means relative, the reverse of c_nRelativeMeasure below, because SegmentStyle lists
// Relative first.
inline constexpr int c_nAbsoluteSegments = 1;
inline constexpr int c_nRelativeMeasure = 1; // of the length, the radius and the bones
inline constexpr int c_nInternalFlares = 1;
inline constexpr int c_nDetailFromTop = 1;
// The property table starts DisplacementMapping at this choice, so the base texture coordinates
// are overridden unless the value is changed.
inline constexpr int c_nOwnDisplacementMapping = 1;
} // namespace SubDivChoice

const CPropertyTable& GetSubDivPropertyTable();
