// The properties of zones.
#pragma once

class CPropertyTable;

// The record indices.
enum class EZone
{
    // The numbers are indices, so a value inserted in the middle shifts all that follow; Distance
    // is 10 here.
    Size = 0,
    UseActualSize,
    Alignment,
    Hang,
    UpRotation,
    OutRotation,
    RightRotation,
    MaxDistance,
    MinDistance,
    Exponent,
    Distance,
    Angle,
    MeshEnable,
    IncludeInModel,
    Meshes,
    OcclusionOffset,
    OcclusionContrast,
    OcclusionMin,
    OcclusionMax,
    Radius,
    ForceInfluence,
    IterationScale,
    AdaptToMasks,
    SurfaceAdhesion,
    ConstantSink,
    SlopeSink,
    MeshLod,
    ApplyWind,
    AreaInfluence,
    PlaceAtOrigin,
    LightmapScale
};

// Returns the same shared table on each call; callers do not own it.
const CPropertyTable& GetZoneTable();
