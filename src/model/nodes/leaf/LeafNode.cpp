#include "model/nodes/leaf/LeafNode.h"

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "framework/xml/RylXMLInterface.h"
#include "geometry/Skin.h"
#include "model/TreeModel.h"
#include "model/graph/MaterialGroup.h"

namespace
{
constexpr int c_nMaxLodCount = 4;
constexpr const char* c_pszSkinPrefix = "LeafMesh";

void SaveSkin(const CSkin& skin, RylXMLInterface& xml, int nMaterialId)
{
    skin.Save(/*bFull=*/true, xml, c_pszSkinPrefix, nMaterialId, /*bWithDetail=*/true, /*bWithWindExtra=*/true,
              /*bBlended=*/false);
}
} // namespace

void CLeafLods::Reset(size_t uiCount)
{
    m_sOne = {};
    m_pMany.reset(uiCount > 1 ? new SLeafLod[uiCount] : nullptr);
    m_uiCount = static_cast<uint32_t>(uiCount);
}

void CLeafLods::Resize(size_t uiCount)
{
    std::vector<SLeafLod> vKept;
    for (size_t i = 0; i < std::min(uiCount, size()); ++i)
        vKept.push_back(std::move((*this)[i]));
    Reset(uiCount);
    std::ranges::move(vKept, begin());
}

CLeafNode::CLeafNode() : CPlacedNode(GetLeafTable()) {}

CLeafNode::~CLeafNode() = default;

SObjectGuid CLeafNode::GetClassGuid() const
{
    return {{0x19E97B12, 0x4B6D874D, 0x6DF626BB, 0x30985C42}};
}

SObjectGuid CLeafNode::GetKindId() const
{
    return {{0xFF6D32DC, 0x4B703D7C, 0xD7B594BD, 0x4A4A3165}};
}

std::unique_ptr<CNode> CLeafNode::CreateInstance() const
{
    return std::make_unique<CLeafNode>();
}

std::string CLeafNode::GetIconFileName(const PropertyList&, const CGenerator&) const
{
    return "generator_leaf.tga";
}

EGeometryKind CLeafNode::GetGeometryKind() const
{
    if (GetWindGroup() == 1)
        return m_bCameraFacing ? GEOMETRY_LEAF_CARDS_1 : GEOMETRY_LEAF_MESHES_1;
    return m_bCameraFacing ? GEOMETRY_LEAF_CARDS_2 : GEOMETRY_LEAF_MESHES_2;
}

bool CLeafNode::IsCard() const
{
    return GetMeshChoice() == c_nNoMeshChoice;
}

const SAssetMesh* CLeafNode::FindMesh() const
{
    const int nMeshId = GetMeshChoice();
    const CTreeModel& model = *GetTreeModel();
    if (nMeshId == c_nSimpleLeafMeshChoice)
        return &model.GetSimpleLeafMesh();
    return nMeshId != c_nNoMeshChoice ? std::as_const(model.GetAssets()).GetMesh(nMeshId) : nullptr;
}

CSkin* CLeafNode::FindSkin(int nLod) const
{
    return nLod >= 0 && nLod < std::ssize(m_vLods) ? m_vLods[nLod].m_pSkin.get() : nullptr;
}

// ---- Documents ----

void CLeafNode::WriteXml(RylXMLInterface& xml)
{
    CNode::WriteXml(xml);
    {
        const auto collision = CXmlScope::Add(xml, "Collision");
        xml.WriteBinary("CollisionOffset", &m_vecCollisionOffset, sizeof(m_vecCollisionOffset));
        xml.WriteBool("Culled", m_bCulled);
    }
    if (!IsEffectivelyValid() || SysApp().IsAutoSaving() || SysApp().IsApplyingUndo())
        return;

    // Of the rest only the skins' occlusion is read back; it is there for other programs that read documents.
    {
        const SDisplayScalars scalars = GetDisplayScalars();
        const auto occlusion = CXmlScope::Add(xml, "AmbientOcclusion");
        xml.WriteFloat("Offset", scalars.m_fOffset);
        xml.WriteFloat("Contrast", scalars.m_fContrast);
        xml.WriteFloat("Min", scalars.m_fMin);
        xml.WriteFloat("Max", scalars.m_fMax);
    }
    xml.WriteInt("WindGroup", GetWindGroup());
    xml.WriteBool("Facing", m_bCameraFacing);
    WriteLods(xml);
}

void CLeafNode::WriteLods(RylXMLInterface& xml) const
{
    const auto lods = CXmlScope::Add(xml, "LODs");
    xml.WriteAttributeInt("Count", static_cast<int>(m_vLods.size()));
    for (int nLod = 0; nLod < std::ssize(m_vLods); ++nLod)
    {
        const auto lod = CXmlScope::Add(xml, "LOD");
        xml.WriteAttributeInt("Level", nLod);
        const CSkin* pSkin = FindSkin(nLod);
        if (pSkin && IsCard())
        {
            SaveSkin(*pSkin, xml, GetMaterial());
        }
        else if (pSkin)
        {
            CSkin oriented = *pSkin;
            oriented.OrientTrianglesToNormals();
            SaveSkin(oriented, xml, GetMaterial());
        }
    }
}

void CLeafNode::ReadXml(RylXMLInterface& xml)
{
    if (const auto collision = CXmlScope::Enter(xml, "Collision"))
    {
        RylVector3 vecOffset;
        if (xml.ReadBinary("CollisionOffset", &vecOffset, sizeof(vecOffset)) && vecOffset.IsFinite())
            m_vecCollisionOffset = vecOffset;
        m_bCulled = xml.ReadBool("Culled", false);
    }
    if (const auto lods = CXmlScope::Enter(xml, "LODs"))
        ReadLods(xml);

    // Last, so that the node's own culled mark wins where the two disagree.
    CNode::ReadXml(xml);
    SetDirty();
}

void CLeafNode::ReadLods(RylXMLInterface& xml)
{
    m_vLods.Resize(Clamp(xml.ReadAttributeInt("Count", 0), 0, c_nMaxLodCount));
    xml.ForEachChild("LOD", [&] {
        const int nLod = xml.ReadAttributeInt("Level", -1);
        if (nLod >= 0 && nLod < std::ssize(m_vLods) && xml.HasChild(std::string(c_pszSkinPrefix) + "Skin"))
            PrepareLod(m_vLods[nLod], /*bRemoved=*/false)->Load(xml, c_pszSkinPrefix);
    });
}
