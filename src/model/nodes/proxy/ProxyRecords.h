// The properties of proxies.
#pragma once

class CPropertyTable;

// The record indices.
enum class EProxy
{
    SpikeHeight = 0,
    SpikeRadius,
    Mesh,
    UpRotation,
    OutRotation,
    RightRotation,
    GlobalScale,
    SelfScale, // stored, but without effect
    WeightScale,
    AllowCollision
};

const CPropertyTable& GetProxyTable();
