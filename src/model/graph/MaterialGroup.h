// The columns of a material group, a list of weighted rows from which each node draws one.
#pragma once

#include "model/graph/PropertyRecord.h"

constexpr int c_nGeometryColumn = 0; // only in a record with m_bGeometryColumn

inline int GetMaterialColumn(const SPropertyRecord& record)
{
    return record.m_bGeometryColumn ? 1 : 0;
}

inline int GetWeightColumn(const SPropertyRecord& record)
{
    return GetMaterialColumn(record) + 1;
}

// The values of a Geometry column that name no mesh asset.
constexpr int c_nNoMeshChoice = 0; // also cards and spikes
constexpr int c_nInheritedMeshChoice = -2;
constexpr int c_nSimpleLeafMeshChoice = -3;
