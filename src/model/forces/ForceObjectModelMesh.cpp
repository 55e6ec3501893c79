// A mesh force as a part of the model: its ambient occlusion, its lightmap, its statistics and what is written of it.

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "framework/properties/RylProperty.h"
#include "framework/text/Text.h"
#include "framework/xml/RylXMLInterface.h"
#include "geometry/LightmapCharts.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/NodeGeometryTypes.h"

#include <ostream>

namespace
{
// Bounds the count read from a document before it sizes the vector of levels.
constexpr int c_nMaxStoredLods = 256;
// Saving and loading both pass this prefix, so changing it would leave skins in existing documents
// unfound.
constexpr char c_szSkinPrefix[] = "MeshForce";

// The bytes go out in the machine's own order, without conversion.
void WriteInt32(std::ostream& stream, int32_t nValue)
{
    stream.write(reinterpret_cast<const char*>(&nValue), sizeof(nValue));
}

// The count is in bytes and no terminating zero follows the text, so a reader has to rely on the
// count.
void WriteCountedString(std::ostream& stream, std::string_view strText)
{
    WriteInt32(stream, static_cast<int32_t>(strText.size()));
    stream << strText;
}

// A force called "Oak Wall 2" is exported as "Oak_Wall_2".
std::string GetExportName(const CForceObject& force)
{
    return ReplaceAll(force.GetName(), " ", "_");
}

int GetExportMaterial(const CForceObject& force)
{
    return force.GetTreeModel()->GetAssets().GetExportMaterialIndex(force.GetMaterialId(), false, false);
}
} // namespace

// Besides choosing the skin, this brings the levels up to date. Callers that get a skin may
// therefore index m_vLods with the same level directly, as the lightmap and export methods do. An
// empty level gives null, like a hidden or excluded force.
CSkin* CForceObject::FindModelSkin(int nLod)
{
    if (IsHidden() || !IsIncludedMesh(/*bNeedMaterial=*/true))
        return nullptr;
    UpdateLodGeometry();
    return HasLod(nLod) && m_vLods[nLod].m_cSkin.HasGeometry() ? &m_vLods[nLod].m_cSkin : nullptr;
}

// Builds nothing and checks no index: the caller must have updated the levels and know that this
// one exists. The work is done on a copy, because the stored skins stay in the force's local
// space.
CSkin CForceObject::GetModelSpaceSkin(int nLod) const
{
    const RylMatrix4 mat = GetMatrix();
    const RylMatrix3 matRotation = GetRotationMatrix();
    CSkin skin = m_vLods[nLod].m_cSkin;
    // A copy does not take the display settings; the exports show the force's own occlusion, whatever is drawn.
    skin.SetAmbientOcclusionDisplay(/*bOff=*/false, GetFloat(EForce::OcclusionOffset),
                                    GetFloat(EForce::OcclusionContrast), GetFloat(EForce::OcclusionMin),
                                    GetFloat(EForce::OcclusionMax), m_cLocalBox, /*bRelativeExport=*/false);
    for (SSkinVertex& vertex : skin.Vertices())
    {
        vertex.m_vecPosition = mat.TransformPoint(vertex.m_vecPosition);
        // Rotated without the translation and brought back to length 1, since the export places
        // positions and directions separately.
        for (RylVector3* pDirection : {&vertex.m_vecNormal, &vertex.m_vecBinormal, &vertex.m_vecTangent})
            *pDirection = Normalized(*pDirection * matRotation);
    }
    // Without records the positions at the next level are the positions, and have just moved with them.
    if (skin.KeepsLodBlends())
    {
        for (SSkinVertexLodBlend& record : skin.LodBlends())
            record.m_vecLodPosition = mat.TransformPoint(record.m_vecLodPosition);
    }
    return skin;
}

// ---- Ambient occlusion ----

void CForceObject::CollectOcclusionGeometry(int nLod, uint32_t uiMask, SOcclusionPoints& points) const
{
    // ApplyOcclusionResults opens with the same test, and the two must stay alike. Results return
    // as a plain sequence, so a level skipped on one side only would shift the values of whatever
    // follows it.
    if (!HasLod(nLod) || !(uiMask & OCCLUDE_MESHES) || GetMaterialId() <= 0)
        return;

    const RylMatrix4 mat = GetMatrix();
    const RylMatrix3 matRotation = GetRotationMatrix();
    const bool bTwoSided = m_pModel->GetAssets().IsMaterialTwoSided(GetMaterialId());
    for (const SSkinVertex& vertex : m_vLods[nLod].m_cSkin.Vertices())
        points.Add(mat.TransformPoint(vertex.m_vecPosition), vertex.m_vecNormal * matRotation, bTwoSided);
}

void CForceObject::ApplyOcclusionResults(int nLod, uint32_t uiMask, SOcclusionResults& results)
{
    if (!HasLod(nLod) || !(uiMask & OCCLUDE_MESHES) || GetMaterialId() <= 0)
        return;

    // Takes one result for each record, in the order in which the vertices were handed in. A skin
    // rebuilt with another vertex count in between would take too many or too few.
    for (SSkinVertexExtra& extra : m_vLods[nLod].m_cSkin.Extras())
        extra.m_vecOcclusion = results.Next();
    m_vLods[nLod].m_bUploadPending = true;
}

void CForceObject::ClearAmbientOcclusion()
{
    // Values read from a document wait for the build, and would come back after it.
    UpdateLodGeometry();
    for (SForceMeshLod& lod : m_vLods)
    {
        // Pending values are dropped along with the present ones, so a later build has nothing
        // left to bring back.
        lod.m_cSkin.ApplyStoredAmbientOcclusion(/*bResetWhenAbsent=*/true, /*bClearPending=*/true);
        lod.m_bUploadPending = true;
    }
}

// ---- The lightmap ----

void CForceObject::GatherLightmapCharts(SLightmapGather& gather)
{
    CSkin* pSkin = FindModelSkin(gather.m_nLod);
    if (!pSkin || (gather.m_bSelectedOnly && !IsSelected()))
        return;

    // Saved before the charts are placed, so that RestoreLodTexCoords has something to go back to.
    pSkin->SaveTexCoords();
    // The mode, this force, the index 0 and the material identify the region. ApplyLightmapCharts
    // passes the same four, so a change here has to be made there too.
    RegisterSkinUvRegion(EChartMode::PerObject, gather.m_cTable, this, *pSkin, 0, GetMaterialId(),
                         GetFloat(EForce::LightmapScale));
}

void CForceObject::ApplyLightmapCharts(SLightmapApply& apply)
{
    // The skin and selection tests repeat those of the gathering pass, so that coordinates are
    // placed only for forces that registered a region.
    CSkin* pSkin = FindModelSkin(apply.m_nLod);
    if (!pSkin || (apply.m_bSelectedOnly && !IsSelected()))
        return;

    PlaceSkinUvsInRegion(EChartMode::PerObject, apply.m_cTable, this, *pSkin, 0, GetMaterialId());
    m_vLods[apply.m_nLod].m_bUploadPending = true;
    if (!apply.WantsLists())
        return;

    pSkin->CollectUnwrappedUvs(apply.m_pUvs, apply.m_pVertices);
    // Resizing fills only the new entries. If the coordinates grew from 30 to 50, entries 30 to 49
    // name this force and the earlier owners stay.
    if (apply.m_pOwners && apply.m_pUvs)
        apply.m_pOwners->resize(apply.m_pUvs->size(), this);
}

void CForceObject::RestoreLodTexCoords(int nLod)
{
    if (CSkin* pSkin = FindModelSkin(nLod))
        pSkin->RestoreTexCoords();
}

void CForceObject::UseUnwrappedUvsAsBaseTexCoords()
{
    for (SForceMeshLod& lod : m_vLods)
    {
        lod.m_cSkin.UseUnwrappedAsBaseTexCoords();
        lod.m_bUploadPending = true;
    }
}

void CForceObject::ResetLightmapScale()
{
    Property(EForce::LightmapScale).SetFloat(1.0);
}

bool CForceObject::HasLightmapScaleToReset() const
{
    // An exact comparison is enough, because the reset stores exactly 1.0, which a floating-point
    // number holds without rounding.
    return Property(EForce::LightmapScale).GetFloat() != 1.0;
}

// ---- Statistics and exports ----

void CForceObject::AddStatistics(SModelStatistics& sStatistics, SModelStatistics& sSelected)
{
    if (IsHidden() || !IsIncludedMesh(/*bNeedMaterial=*/false))
        return;
    // The extents come from the collision skin, which lies in model space, while the triangles are
    // counted in the level now displayed. Two separate updates are therefore needed.
    if (m_bCollisionGeometryDirty)
        RebuildMeshGeometry();

    const CSkin* pSkin = GetLodSkin(m_pModel->m_sLod.m_nCurrentIndex);
    const auto AddTo = [&](SModelStatistics& sTarget) {
        m_cCollisionSkin.GrowBox(sTarget.m_cExtents);
        // The current level may lie beyond those of this force; the pointer is then null and adds
        // no triangles, though the extents still count.
        sTarget.m_nMeshForceTriangles += pSkin ? static_cast<int32_t>(pSkin->GetTriangleCount()) : 0;
    };
    AddTo(sStatistics);
    // A selected force counts in both totals, so the second is a part of the first.
    if (IsSelected())
        AddTo(sSelected);
}

bool CForceObject::GetSelectedMeshGeometry(SMeshAssetPiece& piece)
{
    if (IsHidden() || !IsIncludedMesh(/*bNeedMaterial=*/false))
        return false;
    if (m_bCollisionGeometryDirty)
        RebuildMeshGeometry();

    piece.m_nMaterialId = GetMaterialId();
    m_cCollisionSkin.CopyGeometry(piece.m_vVertices, piece.m_vIndices);
    // True says that the force takes part, not that it has geometry: a mesh missing from the
    // library leaves the collision skin empty.
    return true;
}

bool CForceObject::WriteGeometryXml(RylXMLInterface& xml, int nLod)
{
    // The call is also needed for its update, since GetModelSpaceSkin below reads the level as it
    // stands.
    if (!FindModelSkin(nLod))
        return false;

    const auto geometry = CXmlScope::Add(xml, "Geometry");
    xml.WriteAttributeString("Type", "Mesh");
    xml.WriteAttributeInt("MaterialID", GetExportMaterial(*this));
    xml.WriteAttributeString("Generator", GetExportName(*this));
    xml.WriteAttributeString("Node", GetExportName(*this));
    GetModelSpaceSkin(nLod).SaveCompactMesh(xml);
    return true;
}

void CForceObject::WriteGeometryFile(std::ostream& stream)
{
    if (!FindModelSkin(0))
        return;

    // The fields carry no names, so their order is the format, and a reader has to take them in
    // the same order.
    WriteCountedString(stream, "Mesh");
    WriteInt32(stream, GetExportMaterial(*this));
    WriteCountedString(stream, GetExportName(*this)); // as the generator
    WriteCountedString(stream, GetExportName(*this)); // as the node
    WriteCountedString(stream, "");
    GetModelSpaceSkin(0).WriteRaw(stream);
}

// ---- Documents ----

void CForceObject::WriteXml(RylXMLInterface& xml)
{
    if (IsHidden() || !IsIncludedMesh(/*bNeedMaterial=*/false) || SysApp().IsAutoSaving() || SysApp().IsApplyingUndo())
        return;
    // Makes the number of stored levels equal m_nLodCount, which the unchecked indexing in
    // WriteSkin needs.
    UpdateLodGeometry();

    {
        // The inner block closes this element before the first skin is written; without it the
        // skin would be nested inside.
        const auto occlusion = CXmlScope::Add(xml, "AmbientOcclusion");
        xml.WriteFloat("Offset", GetFloat(EForce::OcclusionOffset));
        xml.WriteFloat("Contrast", GetFloat(EForce::OcclusionContrast));
        xml.WriteFloat("Min", GetFloat(EForce::OcclusionMin));
        xml.WriteFloat("Max", GetFloat(EForce::OcclusionMax));
    }

    const bool bWithDetail = m_pModel->GetAssets().MaterialUsesDetail(GetMaterialId());
    const auto WriteSkin = [&](int nLod) {
        GetModelSpaceSkin(nLod).Save(/*bFull=*/true, xml, c_szSkinPrefix, GetMaterialId(), bWithDetail,
                                     /*bWithWindExtra=*/false, /*bBlended=*/false);
    };
    WriteSkin(0);
    if (m_nLodCount < 2)
        return;

    const auto lods = CXmlScope::Add(xml, "LODs");
    // Level 0 stands outside this element and is not counted. Three levels give a count of 2 with
    // the levels 1 and 2, and ReadXml adds the one back.
    xml.WriteAttributeInt("Count", m_nLodCount - 1);
    for (int nLod = 1; nLod < m_nLodCount; ++nLod)
    {
        const auto lod = CXmlScope::Add(xml, "LOD");
        xml.WriteAttributeInt("Level", nLod);
        WriteSkin(nLod);
    }
}

// Only the ambient occlusion is taken; the next build gets the geometry from the mesh asset.
void CForceObject::ReadXml(RylXMLInterface& xml)
{
    // Set before the early return below, so that a document with a single level also leads to a
    // build.
    m_bRebuildLodGeometry = true;
    // Before the first build there are no levels, and the load into level 0 needs one.
    if (m_vLods.empty())
        m_vLods.resize(m_nLodCount);
    m_vLods[0].m_cSkin.Load(xml, c_szSkinPrefix);

    const auto lods = CXmlScope::Enter(xml, "LODs");
    if (!lods)
        return;

    // The number of levels stays the model's to decide: the build drops the records beyond it.
    const int nStored = Clamp(xml.ReadAttributeInt("Count", 0), 0, c_nMaxStoredLods) + 1;
    // Only ever grows the vector here, so a document with fewer levels does not discard those
    // already present.
    if (std::ssize(m_vLods) < nStored)
        m_vLods.resize(nStored);
    xml.ForEachChild("LOD", [&] {
        const int nLod = xml.ReadAttributeInt("Level", 0);
        // The level number comes from the document and is used as an index. With a count of 2,
        // levels 1 and 2 are taken and 3 is skipped; 0 is refused because it was read above.
        if (nLod >= 1 && nLod < nStored)
            m_vLods[nLod].m_cSkin.Load(xml, c_szSkinPrefix);
    });
}
