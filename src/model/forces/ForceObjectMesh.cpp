// Makes the skins of a mesh force from its mesh asset.

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"

namespace
{
// Added on each side of the box, so a completely flat mesh still gets extents 0.5 thick.
constexpr float c_fExtentsMargin = 0.25f;

// Leaves the side records as they are.
void CopyMeshGeometry(const SAssetMesh& mesh, const SAssetMeshLod& lod, const RylMatrix4& matPoints,
                      const RylMatrix3& matDirections, CSkin& skin)
{
    // The scale is applied to the asset's position before the matrix, so the translation in the
    // matrix is not scaled with it.
    const float fScale = mesh.GetLodScale(lod);
    skin.ResizeVertices(static_cast<uint32_t>(lod.Vertices.size()));
    skin.SetIndices(lod.Indices);
    std::ranges::transform(lod.Vertices, skin.Vertices().begin(), [&](const SAssetMeshVertex& source) {
        SSkinVertex vertex;
        vertex.m_vecPosition = matPoints.TransformPoint(source.Position * fScale);
        // Directions take only the rotation, because a translation has no meaning for them.
        vertex.m_vecNormal = source.Normal * matDirections;
        vertex.m_vecTangent = source.Tangent * matDirections;
        vertex.m_vecBinormal = source.Binormal * matDirections;
        vertex.m_vecBaseUv = source.TexCoord;
        vertex.m_vecDetailUv = source.TexCoord2;
        vertex.m_fBlendWeight = 1.0f;
        return vertex;
    });
    skin.ClearLodBlends();
}

// Runs after CopyMeshGeometry for the same level: the loop counts the skin's records but reads
// lod.Vertices by the same index, so both must have the same length.
void FillSideRecords(const SAssetMeshLod& lod, bool bResetOcclusion, bool bKeepUnwrappedUvs, CSkin& skin)
{
    const std::span<SSkinVertexExtra> extras = skin.Extras();
    for (size_t i = 0; i < extras.size(); ++i)
    {
        if (bResetOcclusion)
            extras[i].m_vecOcclusion = c_vecResetOcclusion;
        if (!bKeepUnwrappedUvs)
            extras[i].m_vecUnwrappedUv = lod.Vertices[i].LightmapTexCoord;
    }
}

// Coarseness runs from 0 for the finest level to 1 for the coarsest; an empty level gives way to a finer one.
const SAssetMeshLod& ChooseMeshLod(const SAssetMesh& mesh, float fCoarseness)
{
    // Adding 0.5 before truncating rounds to the nearest level. With three levels, 0.2 gives 0.9
    // and so level 0, while 0.3 gives 1.1 and so level 1. The clamp catches a coarseness outside 0
    // to 1.
    int nLod = Clamp(TruncateToInt(fCoarseness * (c_nMeshLodCount - 1) + 0.5f), 0, c_nMeshLodCount - 1);
    // The search ends at level 0 even if that is empty too, so the caller can receive a level
    // without vertices.
    while (nLod > 0 && mesh.Lods[nLod].Vertices.empty())
        --nLod;
    return mesh.Lods[nLod];
}
} // namespace

int CForceObject::GetMeshIndex() const
{
    // Both -1 and 0 mean that there is no mesh to look up; FindMesh asks the library only for
    // numbers above 0.
    return IsMeshForce() ? Property(EForce::Mesh).GetInt() : -1;
}

int CForceObject::GetMaterialId() const
{
    return Property(EForce::Material).GetInt();
}

bool CForceObject::IsIncludedMesh(bool bNeedMaterial) const
{
    return IsMeshForce() && Property(EForce::IncludeInModel).GetBool() && (!bNeedMaterial || GetMaterialId() > 0);
}

bool CForceObject::IsAmbientOccluder() const
{
    return Property(EForce::AmbientOccluder).GetBool();
}

const SAssetMesh* CForceObject::FindMesh() const
{
    const int nMeshId = GetMeshIndex();
    return nMeshId > 0 ? std::as_const(m_pModel->GetAssets()).GetMesh(nMeshId) : nullptr;
}

RylMatrix3 CForceObject::GetRotationMatrix() const
{
    const RylAxisAngle rotation = GetRotation();
    return RylMatrix3::Rotation(rotation.m_vecAxis, rotation.m_fAngle);
}

float CForceObject::GetLongestSide() const
{
    const RylVector3 vecSize = m_cLocalBox.GetSize();
    // The box is filled from level 0 by BuildLodGeometry, so the answer is as old as the last
    // build, and 0 while the box is not valid.
    return m_cLocalBox.IsValid() ? std::max({vecSize.x, vecSize.y, vecSize.z}) : 0.0f;
}

// ---- The collision skin ----

void CForceObject::RebuildMeshGeometry()
{
    const SAssetMesh* pMesh = FindMesh();
    m_bMeshIsCollection = pMesh && pMesh->Collection;
    // A mesh that is chosen but not in the library may still arrive.
    m_bCollisionGeometryDirty = !pMesh && GetMeshIndex() > 0;
    // The old skin goes before the lookup result is tested, so a force whose mesh has disappeared
    // stops colliding with its former shape.
    m_cCollisionSkin = CSkin();
    if (!pMesh)
        return;

    // The pieces of a collection lie in model space already.
    const SAssetMeshLod& lod = pMesh->Lods[0];
    // Unless the mesh is a collection, the force's matrix is baked into these vertices. That
    // spares the growth queries a transform, but a force that moves needs a rebuild before its
    // skin is right again.
    CopyMeshGeometry(*pMesh, lod, m_bMeshIsCollection ? RylMatrix4() : GetMatrix(), GetRotationMatrix(),
                     m_cCollisionSkin);
    FillSideRecords(lod, /*bResetOcclusion=*/true, /*bKeepUnwrappedUvs=*/false, m_cCollisionSkin);
    if (!m_cCollisionSkin.HasGeometry())
        return;

    RylBoundingBox box;
    // The octree needs the bounds of the final positions, so the box is grown only after the
    // vertices have been placed.
    m_cCollisionSkin.GrowBox(box);
    m_cCollisionSkin.BuildOctree(box);
}

void CForceObject::OnMeshChanged(int nMeshId)
{
    if (!IsMeshForce() || nMeshId != GetMeshIndex())
        return;
    RebuildMeshGeometry();
    // The collision skin is rebuilt at once, but the levels of detail wait for the next
    // UpdateLodGeometry.
    m_bRebuildLodGeometry = m_bIndicatorDirty = true;
}

// ---- The levels of detail ----

void CForceObject::SetLodCount(int nCount, bool bLodEnabled)
{
    // There is at least one level, whatever the caller passes, which the code that uses level 0
    // without a test depends on.
    m_nLodCount = bLodEnabled ? std::max(nCount, 1) : 1;
    m_bRebuildLodGeometry = true;
    SysApp().RequestRedraw();
}

void CForceObject::UpdateLodGeometry()
{
    // The refresh comes before the flag is read, so a rebuild that it asks for is done in this
    // same call.
    RefreshIfDirty();
    if (m_bRebuildLodGeometry)
        BuildLodGeometry();
}

const CSkin* CForceObject::GetLodSkin(int nLod)
{
    UpdateLodGeometry();
    // The pointer leads into m_vLods and must not be kept across a later build, which may resize
    // that vector.
    return HasLod(nLod) ? &m_vLods[nLod].m_cSkin : nullptr;
}

void CForceObject::BuildLodGeometry()
{
    const SAssetMesh* pMesh = FindMesh();
    m_bMeshIsCollection = pMesh && pMesh->Collection;
    // Emptied first because BuildLod only grows it; otherwise the bounds of an earlier mesh would
    // remain in it.
    m_cLocalBox = {};

    // Compared before the resize, which would make the two equal. A new count moves levels along
    // the curve, as level 1 goes from 0.5 to 0.33 when three levels become four, so occlusion held
    // for the old place is reset.
    const bool bResized = std::ssize(m_vLods) != m_nLodCount;
    m_vLods.resize(m_nLodCount);
    // Level 0 has to come first: it fills m_cLocalBox, which the later levels pass on with their
    // occlusion settings.
    for (int nLod = 0; nLod < m_nLodCount; ++nLod)
    {
        m_vLods[nLod].m_bUploadPending = true;
        if (pMesh)
            BuildLod(nLod, *pMesh, bResized);
        else
            m_vLods[nLod].m_cSkin.Clear();
    }

    if (IsMeshForce())
    {
        const RylVector3 vecMargin(c_fExtentsMargin, c_fExtentsMargin, c_fExtentsMargin);
        SetExtents({m_cLocalBox.m_vecMin - vecMargin, m_cLocalBox.m_vecMax + vecMargin});
    }
    m_bRebuildLodGeometry = false;
    m_bCollectionsDirty = true;
}

void CForceObject::BuildLod(int nLod, const SAssetMesh& mesh, bool bResetOcclusion)
{
    CSkin& skin = m_vLods[nLod].m_cSkin;
    const auto& curve = static_cast<const CSplineProperty&>(Property(EForce::LevelOfDetail));
    // Spreads the levels evenly from 0 to 1, so level 1 of four lies at 1/3. A single level takes
    // 0, which also avoids a division by zero.
    const float x = m_nLodCount > 1 ? static_cast<float>(nLod) / static_cast<float>(m_nLodCount - 1) : 0.0f;
    const SDegradationSettings& sDegradation = m_pModel->m_sDegradation;
    const bool bCoarsest = sDegradation.m_bEnabled && sDegradation.m_bUseLowestLodMesh;
    // A curve value of 1 asks for the finest mesh and 0 for the coarsest. A value below 0, such as
    // -0.25, gives a coarseness of 1.25, and the level is left empty. The forced lowest mesh is
    // exactly 1 and so is still shown.
    const float fCoarseness = bCoarsest ? 1.0f : 1.0f - curve.Evaluate(x, nullptr, /*bProfile=*/true);
    if (fCoarseness > 1.0f)
    {
        skin.Clear();
        return;
    }

    const SAssetMeshLod& lod = ChooseMeshLod(mesh, fCoarseness);
    // Has to be read before the copy resizes the skin. A changed count means that the side records
    // no longer match the vertices, so neither occlusion nor unwrapped coordinates are kept.
    const bool bSameVertices = skin.GetVertexCount() == lod.Vertices.size();
    CopyMeshGeometry(mesh, lod, RylMatrix4(), RylMatrix3(), skin);
    FillSideRecords(lod, bResetOcclusion || !bSameVertices,
                    bSameVertices && m_pModel->m_eRenderMode == ERenderMode::LightmapDensity, skin);
    // Follows the filling of the side records, so that values waiting from a document are not
    // overwritten by the reset.
    skin.ApplyStoredAmbientOcclusion(/*bResetWhenAbsent=*/false, /*bClearPending=*/true);

    // Cleared even when quads are not in use, so that none remain from a build made while they
    // were.
    skin.ClearQuadIndices(/*bFree=*/true);
    if (m_pModel->UseQuadsForFrondsAndLeaves())
    {
        skin.ResizeQuadIndices(static_cast<uint32_t>(lod.QuadIndices.size()));
        std::ranges::copy(lod.QuadIndices, skin.QuadIndices().begin());
    }
    if (nLod == 0)
        skin.GrowBox(m_cLocalBox);

    const uint32_t uiFlags = m_pModel->m_uiDrawFlags;
    const bool bOff = !(uiFlags & (DRAW_AMBIENT_OCCLUSION | DRAW_LIGHTING));
    const bool bShown = (uiFlags & DRAW_AMBIENT_OCCLUSION) && IsIncludedMesh(/*bNeedMaterial=*/true);
    // With occlusion not shown for this force, neutral values stand in for its own: offset and
    // contrast 1, range 0 to 1. This matters with lighting alone, where the display is not
    // switched off.
    const auto Setting = [&](EForce eProperty, float fNeutral) { return bShown ? GetFloat(eProperty) : fNeutral; };
    skin.SetAmbientOcclusionDisplay(bOff, Setting(EForce::OcclusionOffset, 1.0f),
                                    Setting(EForce::OcclusionContrast, 1.0f), Setting(EForce::OcclusionMin, 0.0f),
                                    Setting(EForce::OcclusionMax, 1.0f), m_cLocalBox, /*bRelativeExport=*/false);
}
