// Collection meshes, whose level 0 the model fills with skins on every compute.
#include "assets/Assets.h"

#include "assets/mesh/Normalisation.h"
#include "framework/math/RylMatrix4.h"
#include "geometry/Skin.h"

#include <mutex>

namespace
{

// The model's geometry kinds that a collection treats specially.
enum EPieceKind
{
    PIECE_BRANCH = 0,
    PIECE_CAP = 2,
    PIECE_FROND = 4
};

// Branches and caps are refused only by a Fronds mesh, and fronds only by a Branches mesh. A kind
// outside the enum is taken by every style. With the Fronds style, for example, kind 2 is refused
// and kind 4 is taken.
bool TakesPiece(const SAssetMesh& mesh, int nKind)
{
    if (nKind == PIECE_BRANCH || nKind == PIECE_CAP)
        return mesh.SpineStyle != ECollectionSpineStyle::Fronds;
    return nKind != PIECE_FROND || mesh.SpineStyle != ECollectionSpineStyle::Branches;
}

// Geometry that came from a file or a document stays in front of the pieces.
void AdoptLoadedPositions(SAssetMesh& mesh)
{
    const SAssetMeshLod& lod = mesh.Lods[0];
    // AppendSkin adds one position for each vertex, so equal counts mean that the two lists are in
    // step. Otherwise the list is rebuilt from the vertices, multiplied back to unscaled size: 0.5
    // at a scale of 10 becomes 5.
    if (mesh.CollectionPositions.size() == lod.Vertices.size())
        return;
    mesh.CollectionPositions.clear();
    for (const SAssetMeshVertex& vertex : lod.Vertices)
        mesh.CollectionPositions.push_back(vertex.Position * lod.OrigScale);
}

void AppendSkin(SAssetMesh& mesh, const CSkin& skin, const RylMatrix4* pTransform)
{
    SAssetMeshLod& lod = mesh.Lods[0];
    // Must be read before the skin's vertices are appended. A skin's indices count from its own
    // first vertex, so with 100 vertices present its index 3 becomes 103.
    const auto uiFirst = uint32_t(lod.Vertices.size());
    for (const uint32_t uiIndex : skin.Indices())
        lod.Indices.push_back(uiFirst + uiIndex);

    for (const SSkinVertex& source : skin.Vertices())
    {
        RylVector3 vecPosition = source.m_vecPosition + skin.GetOrigin();
        if (pTransform)
            vecPosition = pTransform->TransformPoint(vecPosition);
        // The unscaled position goes to CollectionPositions and the extents only. The vertex's own
        // Position is filled in later, by FinishCollection.
        lod.OrigExtents.Grow(mesh.CollectionPositions.emplace_back(vecPosition - mesh.CollectionPivot));

        SAssetMeshVertex& vertex = lod.Vertices.emplace_back();
        vertex.Normal = source.m_vecNormal;
        vertex.Binormal = source.m_vecBinormal;
        vertex.Tangent = source.m_vecTangent;
        vertex.TexCoord = source.m_vecBaseUv;
        vertex.TexCoord2 = source.m_vecDetailUv;
    }
}

// Normalising after every piece would be quadratic, so the first reader does it for all.
void FinishCollection(SAssetMesh& mesh)
{
    if (!mesh.CollectionPending)
        return;
    static std::mutex s_mutex;
    const std::lock_guard lock(s_mutex);
    // Another reader may have finished the mesh while this one waited for the lock.
    if (!mesh.CollectionPending)
        return;

    SAssetMeshLod& lod = mesh.Lods[0];
    // Starting again from the unscaled positions gives old and new pieces one common scale, even
    // if the mesh was normalised before the last piece came.
    for (size_t i = 0; i < lod.Vertices.size(); ++i)
        lod.Vertices[i].Position = mesh.CollectionPositions[i];
    if (lod.OrigExtents.IsValid())
    {
        MeasureOrigScale(lod);
        NormaliseByScale(lod, lod.OrigScale);
    }
    ComputeMeshVertexDistances(lod);
    // Cleared last, because the first check lets readers past without taking the lock.
    mesh.CollectionPending = false;
}

void EmptyCollection(SAssetMesh& mesh)
{
    mesh.ResetCollection();
    for (SAssetMeshLod& lod : mesh.Lods)
        lod.ClearGeometry();
}

} // namespace

std::vector<SAssetMesh>& CAssets::GetMeshes()
{
    for (SAssetMesh& mesh : m_cMeshes.Records())
        FinishCollection(mesh);
    return m_cMeshes.Records();
}

const SAssetMesh* CAssets::GetMesh(int nId) const
{
    SAssetMesh* pMesh = m_cMeshes.Find(nId);
    if (pMesh)
        FinishCollection(*pMesh);
    return pMesh;
}

SAssetMesh* CAssets::GetMesh(int nId)
{
    // The const overload got its pointer from Find as non-const, so the cast only restores what
    // was there.
    return const_cast<SAssetMesh*>(std::as_const(*this).GetMesh(nId));
}

void CAssets::SetMeshCollection(SAssetMesh& mesh, bool bOn)
{
    if (mesh.Collection == bOn)
        return;
    mesh.Collection = bOn;
    if (bOn)
        EmptyCollection(mesh);
    else
        LoadMesh(mesh);
}

bool CAssets::IsMeshCollection(int nMeshId) const
{
    const SAssetMesh* pMesh = m_cMeshes.Find(nMeshId);
    return pMesh && pMesh->Collection;
}

bool CAssets::AnyMeshIsCollection() const
{
    return std::ranges::any_of(m_cMeshes.Records(), &SAssetMesh::Collection);
}

void CAssets::ClearCollectionMeshes(const std::set<int>& setMeshIds)
{
    for (SAssetMesh& mesh : m_cMeshes.Records())
    {
        if (!mesh.Collection || !setMeshIds.contains(mesh.ID))
            continue;
        // Unlike SetMeshCollection, which keeps the filenames, this also forgets where each level
        // was loaded from.
        EmptyCollection(mesh);
        for (SAssetMeshLod& lod : mesh.Lods)
            lod.Filename.clear();
    }
}

void CAssets::AddSkinToCollectionMesh(const CSkin* pSkin, int nMeshId, const RylVector3& vecAnchor, int nGeometryKind,
                                      const RylMatrix4* pTransform)
{
    // Looked up with Find and not GetMesh, which would normalise the mesh again for each piece.
    SAssetMesh* pMesh = m_cMeshes.Find(nMeshId);
    if (!pMesh || !pMesh->Collection || !TakesPiece(*pMesh, nGeometryKind))
        return;

    SAssetMesh& mesh = *pMesh;
    // Has to come before AppendSkin, which relies on the positions matching the vertices already
    // present.
    AdoptLoadedPositions(mesh);
    // AppendSkin extends the plain indices only, so quads kept from before would not cover the new
    // piece.
    mesh.Lods[0].QuadIndices.clear();
    mesh.CollectionPending = true;

    // Only the first piece sets the pivot, and it must do so before AppendSkin subtracts it. With
    // an anchor of (5, 0, 0) a vertex at (6, 0, 2) is stored as (1, 0, 2). A null skin can still
    // set the pivot.
    if (mesh.Lods[0].Vertices.empty() && mesh.CollectionPivot.IsZero() &&
        mesh.PivotStyle == ECollectionPivotStyle::FirstPiece)
        mesh.CollectionPivot = vecAnchor;
    if (pSkin)
        AppendSkin(mesh, *pSkin, pTransform);
}
