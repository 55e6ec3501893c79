#include "model/operations/CageExport.h"

#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/nodes/subdivision/CageNode.h"

SAssetMesh GatherCageMeshes(const CTreeModel& model)
{
    SAssetMesh mesh;
    mesh.Name = "Cage";
    SAssetMeshLod& lod = mesh.Lods[0];
    for (const CGenerator* pGenerator : model.m_vGenerators)
    {
        if (!pGenerator->GetTemplateNode()->IsCageNode())
            continue;
        for (const CNode* pNode : pGenerator->GetNodes())
        {
            // A node below one that lost its place keeps the cage it last built, but shows none.
            if (pNode->IsPresent() && pNode->AreAncestorsPresent())
                static_cast<const CCageNode*>(pNode)->AppendWeldedCage(lod);
        }
    }
    lod.OrigExtents = lod.Extents = lod.ComputeExtents();
    return mesh;
}
