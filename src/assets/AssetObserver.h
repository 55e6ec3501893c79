#pragma once

#include <set>

// What an asset library tells, and asks of, the model that owns it.
class CAssetObserver
{
public:
    virtual ~CAssetObserver() = default;

    // The flags say whether the choice lists of the generators and of the nodes are to be refreshed.
    virtual void OnMaterialsChanged(bool bGenerators, bool bNodes) = 0;
    virtual void OnMeshesChanged(bool bGenerators, bool bNodes) = 0;
    virtual void OnDisplacementsChanged(bool bGenerators, bool bNodes) = 0;
    virtual void OnMasksChanged(bool bGenerators, bool bNodes) = 0;

    // Adds the materials whose textures a compiler copies (branches, mesh forces) and those it packs into an atlas.
    virtual void CollectUsedMaterialIds(std::set<int>& setCopied, std::set<int>& setAtlased) = 0;

    // Whether meshes are written with quads.
    virtual bool UseQuadsForFrondsAndLeaves() const = 0;
};
