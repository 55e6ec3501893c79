// The property table of leaf generators.
#pragma once

class CPropertyTable;

// Record indices. Records that share a seed draw from it in this order.
enum class ELeaf
{
    Size = 0,
    Flip = 1,
    Type = 20,
    UseActualSize = 54,
    IgnoreSizeScalar = 81,

    CardAspectRatio = 2,
    CardPivotX = 3,
    CardPivotY = 4,
    CardJitter = 5,
    CardOffsetA = 6, // also seeds the jitter of meshes
    CardOffsetB = 7, // also seeds the random values of the vertices
    CardOffsetC = 8,
    CardOffsetD = 9,

    Alignment = 10,
    Hang = 11,
    UpRotation = 12,
    OutRotation = 13,
    RightRotation = 14,
    FaceCamera = 47, // read from documents only, and turned into an Orientation
    MeshJitter = 48,
    Orientation = 49,
    ParentSensitivity = 50,
    SkySensitivity = 51,
    AngleSensitivity = 52,
    ParentAmount = 53,

    MaxDistance = 15,
    MinDistance = 16,
    Exponent = 17,
    Distance = 18,
    Angle = 19,
    SpreadScalar = 37,
    CullScalar = 38,
    EditCollision = 39,
    IgnoreSpread = 40,
    Weld = 45,
    SurfaceAdhesion = 46,
    UnifyOrientation = 80,

    LocalSmoothing = 21,
    GlobalReference = 22,
    GlobalSmoothing = 23,
    CardSmoothing = 24,
    LightingRange = 36,
    GlobalStyle = 69,
    GlobalAnchor = 70,
    PerVertexSmoothing = 71,
    Puffiness = 78,

    Dimming = 25,
    OcclusionOffset = 26,
    OcclusionContrast = 27,
    OcclusionMin = 28,
    OcclusionMax = 29,

    KeepOverride = 30,
    LodSizeScale = 31,
    Keep = 32,
    PositionInfluence = 33,
    SizeInfluence = 34,
    Fuzziness = 35,
    MeshIndex = 43,
    CollapsePoint = 72,
    CollapseLine = 73,
    GrowPoint = 74,
    GrowScaleX = 75,
    GrowScaleY = 76,
    GrowScaleZ = 77,

    WindScalar = 41,
    WindGroup = 42,
    EditGlobalWind = 44,

    GrowthSpeed = 55,
    StartRotation = 56,
    StartOrientation = 57,
    OrientationTime = 58,
    GrowthStart = 59,
    GrowthSync = 60,
    GrowthOffset = 61,
    StartSize = 62,

    SeasonStartDistance = 63,
    SeasonSensitivity = 64,
    ChangeDuration = 65,
    LifeDuration = 66,
    Visibility = 67,
    VisibilityStyle = 68,

    LightmapScale = 79
};

// The choices of the records.

enum class ELeafOrientation
{
    Default = 0,
    SkySensitive = 1,
    CameraFacing = 2
};

enum class ELeafLightingStyle
{
    ParentCurveReference = 0,
    AnatomicalAnchor = 1
};

enum class ELeafGrowthSync
{
    Parent = 0,
    Siblings = 1,
    ParentStartAndEnd = 2,
    InPlace = 3
};

enum class ELeafVisibilityStyle
{
    Pop = 0,
    Scale = 1,
    ScaleInPopOut = 2,
    PopInScaleOut = 3
};

const CPropertyTable& GetLeafTable();
