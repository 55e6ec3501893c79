#pragma once

#include <set>

// Asset IDs with a fixed meaning.
constexpr int c_nNewAssetId = -1; // asks an adder for the next free ID
constexpr int c_nNoAssetId = -1;  // "none", wherever an ID is optional
constexpr int c_nNoColorSetId = 0;
constexpr int c_nNoMaterialId = 0;
constexpr int c_nNoiseDisplacementId = -2;
constexpr int c_nMaterialDisplacementId = -3;

// The IDs that a model's nodes, generators and forces refer to.
struct SUsedAssets
{
    std::set<int> Materials;
    std::set<int> Meshes;
    std::set<int> Displacements;
    std::set<int> Masks;
};
