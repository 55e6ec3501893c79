// Bakes what the selected nodes and mesh forces show into a mesh asset.
#include "assets/Assets.h"
#include "assets/mesh/Normalisation.h"
#include "assets/mesh/Quads.h"
#include "framework/app/RylSysApp.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/root/StartNode.h"

namespace
{
// A piece's indices count from its own first vertex, so they are shifted by the number of vertices
// already gathered: after 100 vertices, index 3 becomes 103. The indices must go in before the
// vertices, or the shift would include the piece itself.
void AppendPiece(const SMeshAssetPiece& piece, SAssetMeshLod& lod)
{
    for (const uint32_t uiIndex : piece.m_vIndices)
        lod.Indices.push_back(uiIndex + static_cast<uint32_t>(lod.Vertices.size()));
    for (const SSkinVertex& source : piece.m_vVertices)
    {
        SAssetMeshVertex& vertex = lod.Vertices.emplace_back();
        vertex.Position = source.m_vecPosition;
        vertex.Normal = source.m_vecNormal;
        vertex.Binormal = source.m_vecBinormal;
        vertex.Tangent = source.m_vecTangent;
        vertex.TexCoord = source.m_vecBaseUv;
        vertex.TexCoord2 = source.m_vecDetailUv;
    }
}

// Each kind gets a fresh piece, and a kind for which the node reports no geometry adds nothing.
void GatherNode(const CNode& node, int nLod, SAssetMeshLod& lod)
{
    for (int nKind = 0; nKind < GEOMETRY_KIND_COUNT; ++nKind)
    {
        if (SMeshAssetPiece piece; node.GetMeshAssetGeometry(static_cast<EGeometryKind>(nKind), nLod, piece))
            AppendPiece(piece, lod);
    }
}

// Walks the node tree with a stack of its own instead of recursion. Children are pushed whether or
// not their parent is selected, so a selected node below an unselected one is still found. The
// forces lie outside that tree and are gathered afterwards.
SAssetMeshLod GatherSelection(const CTreeModel& model)
{
    SAssetMeshLod lod;
    std::vector<const CNode*> vStack;
    if (model.m_pRootNode)
        vStack.push_back(model.m_pRootNode);
    while (!vStack.empty())
    {
        const CNode* pNode = vStack.back();
        vStack.pop_back();
        if (pNode->IsSelfOrGeneratorSelected())
            GatherNode(*pNode, model.m_sLod.m_nCurrentIndex, lod);
        for (const CNode* pChild : pNode->GetChildNodes())
            vStack.push_back(pChild);
    }

    for (CForceObject* pForce : model.m_vForceObjects)
    {
        if (SMeshAssetPiece piece; pForce->IsSelected() && pForce->GetSelectedMeshGeometry(piece))
            AppendPiece(piece, lod);
    }
    return lod;
}

// An orientation says how a file's axes lie in the model. This goes the other way, from the model into such a file.
void Reorient(SAssetMeshLod& lod, EMeshOrient eOrient, EMeshFlip eFlip)
{
    MeshAxes axes = OrientAxes(eOrient);
    for (int i = 0; i < 3; ++i)
        axes[i] *= FlipSigns(eFlip)[i];

    // Each new coordinate is the vector's component along one axis: if axes[0] is (0, 1, 0), the
    // new x is the old y. This undoes an orientation as long as the axes are perpendicular and of
    // unit length.
    const auto Transform = [&](const RylVector3& v) {
        return RylVector3(Dot(v, axes[0]), Dot(v, axes[1]), Dot(v, axes[2]));
    };
    for (SAssetMeshVertex& vertex : lod.Vertices)
    {
        vertex.Position = Transform(vertex.Position);
        for (RylVector3* pDirection : {&vertex.Normal, &vertex.Binormal, &vertex.Tangent})
            *pDirection = Normalized(Transform(*pDirection));
    }

    // A negative triple product means the axes mirror the mesh, which would turn its triangles
    // inside out. Swapping two corners, (0, 1, 2) to (0, 2, 1), restores their facing. One flipped
    // axis changes the sign; two flips cancel out.
    const bool bMirrored = Dot(Cross(axes[0], axes[1]), axes[2]) < 0.0f;
    for (size_t i = 0; bMirrored && i + 2 < lod.Indices.size(); i += 3)
        std::swap(lod.Indices[i + 1], lod.Indices[i + 2]);
}

// The original extents and scale are recorded before the vertices shrink, since they can't be
// measured afterwards. An OrigScale of 4 scales by 0.25; a scale of zero gives the factor 0
// instead of a division by zero.
void FitToUnitBox(SAssetMeshLod& lod)
{
    lod.OrigExtents = lod.ComputeExtents();
    MeasureOrigScale(lod);
    lod.Extents = lod.OrigExtents;
    lod.Scale(lod.OrigScale > 0.0f ? 1.0f / lod.OrigScale : 0.0f);
}

void Embed(SAssetMeshLod&& lod, SAssetMesh& mesh, int nLod)
{
    mesh.Embedded = true;
    // These settings belong to the whole mesh, so its other levels of detail are affected too.
    mesh.FixWinding = mesh.FlipNormals = false;
    mesh.Weight = mesh.CollisionScale = 1.0f;
    // The gathered level has no filename of its own, so the old one is carried over before the
    // move replaces it.
    lod.Filename = mesh.Lods[nLod].Filename;
    mesh.Lods[nLod] = std::move(lod);
}

void EnableCollectionInSelection(CTreeModel& model, int nMeshId)
{
    for (CGenerator* pGenerator : model.GetSelectedGenerators())
        pGenerator->EnableCollection(nMeshId);
    for (CForceObject* pForce : model.m_vForceObjects)
    {
        if (pForce->IsSelected() && pForce->IsIncludedMesh(/*bNeedMaterial=*/false))
            pForce->EnableCollection(nMeshId);
    }
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}
} // namespace

// Returns the index of the mesh that received the geometry, or -1 with the assets unchanged. With
// bNewMesh, nMeshIndex and nLod are ignored and the geometry goes to level 0.
int32_t CTreeModel::CreateMeshAssetFromSelection(bool bNewMesh, const std::string& strName, int32_t nMeshIndex,
                                                 int32_t nLod, int32_t nOrientation, int32_t nFlip, bool bCollection)
{
    const bool bTargetExists =
        nMeshIndex >= 0 && nMeshIndex < std::ssize(m_pAssets->GetMeshes()) && nLod >= 0 && nLod < c_nMeshLodCount;
    if ((!bNewMesh && !bTargetExists) || !ComputeAndCull())
        return -1;

    SAssetMeshLod lod = GatherSelection(*this);
    if (lod.Vertices.empty())
    {
        Printf("<alert>No selected geometry was found to create mesh.\n");
        return -1;
    }
    Reorient(lod, static_cast<EMeshOrient>(nOrientation), static_cast<EMeshFlip>(nFlip));
    FitToUnitBox(lod);
    // These two run on the turned and scaled vertices and on the final winding, so they follow
    // both steps above.
    ComputeMeshVertexDistances(lod);
    BuildQuadIndices(lod);

    // Recorded after the last early return, so a failed call leaves no undo step, and before
    // AddMesh makes the first change.
    GetOwner().RecordUndo(m_pAssets.get(), "create mesh asset");
    const int32_t nIndex = bNewMesh ? m_pAssets->AddMesh(strName) : nMeshIndex;
    SAssetMesh& mesh = m_pAssets->GetMeshes()[nIndex];
    Embed(std::move(lod), mesh, bNewMesh ? 0 : nLod);
    // The flag is only ever switched on: baking into a mesh that is already a collection keeps it
    // one.
    mesh.Collection = mesh.Collection || bCollection;
    const int nMeshId = mesh.ID;

    // The maps are rebuilt before the model is told, so that lookups by ID already find a new
    // mesh.
    m_pAssets->RebuildIdMaps();
    OnMeshesChanged(/*bGenerators=*/true, /*bNodes=*/true);
    if (bCollection)
        EnableCollectionInSelection(*this, nMeshId);
    return nIndex;
}
