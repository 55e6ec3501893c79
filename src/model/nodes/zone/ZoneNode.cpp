/*
 * Gives the zone its identity among the kinds of node and carries its skins through documents. The
 * first skin is written directly under the node and the further ones in a list of levels. Reading
 * builds the vector of skins again before the base class reads its part, and leaves the node dirty
 * for the next compute.
 */
#include "model/nodes/zone/ZoneNode.h"

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/TreeModel.h"
#include "model/nodes/zone/ZoneSurface.h"

namespace
{
constexpr int c_nMaxLodCount = 4;
constexpr const char* c_pszStillPrefix = "ZoneMesh";
constexpr const char* c_pszWindPrefix = "Branch";
} // namespace

CZoneNode::CZoneNode() : CPlacedNode(GetZoneTable()) {}

CZoneNode::~CZoneNode() = default;

SObjectGuid CZoneNode::GetClassGuid() const
{
    return {{0x0DB7EBC2, 0x4A0F321F, 0xD4B1F79B, 0x6FD1C197}};
}

SObjectGuid CZoneNode::GetKindId() const
{
    return {{0x03612FE7, 0x43AAAE31, 0x365687B8, 0xC3EB17B7}};
}

std::unique_ptr<CNode> CZoneNode::CreateInstance() const
{
    return std::make_unique<CZoneNode>();
}

std::string CZoneNode::GetIconFileName(const PropertyList& vProperties, const CGenerator&) const
{
    return PropertyOf(vProperties, EZone::MeshEnable)->GetBool() ? "generator_zone_mesh.tga" : "generator_zone.tga";
}

bool CZoneNode::IsRenderable(bool bCheckAncestors) const
{
    return IsPresent() && !IsSelfOrGeneratorHidden() && (!bCheckAncestors || AreAncestorsPresent());
}

const SAssetMesh* CZoneNode::FindMesh() const
{
    // The const view selects the const lookup, although the model hands out its assets for
    // changing.
    return std::as_const(GetTreeModel()->GetAssets()).GetMesh(GetMeshChoice());
}

// ---- Documents ----

void CZoneNode::WriteXml(RylXMLInterface& xml)
{
    CNode::WriteXml(xml);
    // An invalid zone, an autosave and a save while an undo is applied get only what the base
    // class writes.
    if (!IsEffectivelyValid() || SysApp().IsAutoSaving() || SysApp().IsApplyingUndo())
        return;

    // Only the skins' occlusion is read back; the rest is there for other programs that read documents.
    if (HasLod(0))
        WriteSkins(xml);
    const SDisplayScalars scalars = GetDisplayScalars();
    const auto occlusion = CXmlScope::Add(xml, "AmbientOcclusion");
    xml.WriteFloat("Offset", scalars.m_fOffset);
    xml.WriteFloat("Contrast", scalars.m_fContrast);
    xml.WriteFloat("Min", scalars.m_fMin);
    xml.WriteFloat("Max", scalars.m_fMax);
}

void CZoneNode::WriteSkins(RylXMLInterface& xml) const
{
    const auto Save = [&](int nLod) {
        m_vLodSkins[nLod].Save(/*bFull=*/true, xml, IsOn(EZone::ApplyWind) ? c_pszWindPrefix : c_pszStillPrefix,
                               GetMaterial(), /*bWithDetail=*/true, /*bWithWindExtra=*/true, /*bBlended=*/false);
    };
    Save(0);
    if (!HasLod(1))
        return;

    const auto lods = CXmlScope::Add(xml, "LODs");
    // The first skin is not counted: four skins give a count of 3 and levels 1 to 3. ReadXml adds
    // the one again.
    xml.WriteAttributeInt("Count", static_cast<int>(m_vLodSkins.size()) - 1);
    for (int nLod = 1; HasLod(nLod); ++nLod)
    {
        const auto lod = CXmlScope::Add(xml, "LOD");
        xml.WriteAttributeInt("Level", nLod);
        Save(nLod);
    }
}

void CZoneNode::ReadXml(RylXMLInterface& xml)
{
    // The surface belongs to the first skin, which is replaced below.
    m_pSurface.reset();
    m_vLodSkins = std::vector<CSkin>(1);
    m_vLodSkins[0].Load(xml, c_pszStillPrefix, c_pszWindPrefix);
    if (const auto lods = CXmlScope::Enter(xml, "LODs"))
    {
        // The count is limited before it sizes anything, so a document that says 9 still gives
        // four skins.
        m_vLodSkins.resize(1 + Clamp(xml.ReadAttributeInt("Count", 0), 0, c_nMaxLodCount - 1));
        xml.ForEachChild("LOD", [&] {
            // The level becomes an index, so one outside the vector is skipped, as is 0, which was
            // loaded above.
            if (const int nLod = xml.ReadAttributeInt("Level", 0); nLod > 0 && nLod < std::ssize(m_vLodSkins))
                m_vLodSkins[nLod].Load(xml, c_pszStillPrefix, c_pszWindPrefix);
        });
    }

    CNode::ReadXml(xml);
    m_bJustRead = true;
    SetDirty();
}
