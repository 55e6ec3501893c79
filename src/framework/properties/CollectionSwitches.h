#pragma once

#include "framework/properties/AssetListEntry.h"

#include <string>
#include <vector>

class RylProperty;
class RylPropertyContainer;

// The Boolean property with which a generator or a mesh force feeds one mesh collection.
struct SCollectionSwitch
{
    int m_nMeshId = 0;
    RylProperty* m_pProperty = nullptr;
};

// Replaces the owner's switches by one per collection, named prefix + collection name. A collection that keeps
// its ID keeps its state.
void RebuildCollectionProperties(RylPropertyContainer& cOwner, std::vector<SCollectionSwitch>& vSwitches,
                                 const std::vector<SAssetListEntry>& vCollections, const std::string& strPrefix);

bool AnyBooleanPropertySet(const std::vector<SCollectionSwitch>& vSwitches);

// Appends the mesh ID of every switch that is on.
void CollectTrueProperties(const std::vector<SCollectionSwitch>& vSwitches, std::vector<int>& vMeshIds);
