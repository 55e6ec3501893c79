// The property table of the "Tree" generator: the shape of the ground disc, and every model-wide setting.
#pragma once

class CPropertyTable;

// Record indices.
enum class ETree
{
    // Each value is a position in the record table: SetPropertyValue uses it as an index into
    // GetPropertyRecords() to find the record's path, and that path decides where the value is
    // forwarded. The list is grouped by topic, so the numbers jump, but together they cover 0 to
    // 89 with no gap and no duplicate. A new record takes 90, whichever group it is written in.
    Radius = 0,
    Sink = 1,
    Roll = 2,

    // Kept from 1 to 3 while MakeBillboards is on, and from 1 to 4 otherwise; see LimitLodCount.
    LodCount = 3,
    LodNear = 4,
    LodFar = 5,
    LodBillboardStart = 6,
    LodBillboardEnd = 7,
    LodPreviewStyle = 8,
    LodTransitionRange = 9,
    LodEnabled = 10,
    LodScreenAreaScale = 85,

    MakeBillboards = 80,
    HorizontalBillboard = 81,
    BillboardAtlasSize = 82,

    LeafCullTolerance = 11,
    // A button, like LeafSpreadOut and the two LeafRestore records: it starts an action on the
    // model and holds no setting.
    LeafCull = 12,
    LeafSpreadOut = 13,
    LeafRestoreCulled = 14,
    LeafSpreadFactor = 15,
    LeafAutomatic = 16,
    LeafRestoreSpread = 17,
    LeafCollisionEnabled = 18,
    LeafCollisionStyle = 78,
    LeafViewBased = 83,
    LeafCollisionTest = 84,

    ProxyAutomatic = 71,
    ProxyCull = 72,
    ProxyRestoreCulled = 73,
    ProxyScale = 74,

    DegradationEnabled = 33,
    DegradationSegments = 34,
    DegradationWelding = 35,
    DegradationCollision = 36,
    DegradationSpikes = 37,
    DegradationFrequency = 50,
    DegradationLowestLodMesh = 79,

    InteractiveEnabled = 38,
    InteractiveSegments = 39,
    InteractiveWelding = 40,
    InteractiveSkinCompute = 41,
    InteractivePropagation = 42,
    LowDetailNavigation = 43,
    InteractiveCurveEditCompute = 44,
    // Reaches the model negated, as m_bDegradeForces: switched on here means that forces are not
    // degraded.
    InteractiveForceCompute = 51,

    UseCompression = 45,
    EmbedGeometry = 46,
    ComputeAoOnLoad = 47,
    FixLeafWinding = 48,
    MaximizeCompatibility = 49,

    UserData1 = 54,
    UserData2 = 55,
    UserData3 = 56,
    UserData4 = 57,
    UserData5 = 58,

    BranchGeometry = 75,
    LeafGeometry = 76,
    SubdivisionGeometry = 77,

    LightmapResolution = 86,
    LightmapMultiplier = 87,
    LightmapWorldScale = 88,

    // Also the seed itself; 0 means that nothing is randomized.
    RandomizeWithSeed = 89,

    // Stored for a physics runtime; nothing here reads them.
    ApexEnableBreaking = 19,
    ApexJointBreakForce = 20,
    ApexJointBreakTorque = 21,
    ApexJointSpringForce = 22,
    ApexJointDamping = 23,
    ApexBranchSwingRange = 24,
    ApexPlasticThreshold = 25,
    ApexLengthMoment = 26,
    ApexRadialMoment = 27,
    ApexProjectileSize = 28,
    ApexProjectileDensity = 29,
    ApexProjectileSpread = 30,
    ApexProjectileSpeed = 31,
    ApexProjectileVariation = 32,
    ApexWindAsset = 52,
    ApexBreakSizeScale = 53,
    ApexGravity = 59,
    ApexRestAction = 60,
    ApexRestGravity = 61,
    ApexRestStalledIterations = 62,
    ApexRestSleepIterations = 63,
    ApexSolverIterations = 64,
    ApexCrossScale1 = 65,
    ApexCrossScale2 = 66,
    ApexRestFilterScalar = 67,
    ApexBrokenMoment = 68,
    ApexDistributeMass = 69,
    ApexMassScalar = 70,
};

const CPropertyTable& GetStartNodeTable();
