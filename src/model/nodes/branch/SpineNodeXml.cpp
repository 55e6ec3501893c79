// A document carries a branch's finished skins for programs that do not compute trees. Of them, only the ambient
// occlusion is read back; it waits in empty skins until the next compute fills those.
#include "assets/Assets.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/TreeModel.h"
#include "model/nodes/branch/SpineNode.h"
#include "model/nodes/branch/skin/Cap.h"

namespace
{
// Far more than a model computes; it keeps a damaged count from exhausting the memory.
constexpr int c_nMaxStoredLods = 16;

// A missing element leaves the pointer as it was, so a null skin stays null. An existing skin is
// loaded into again, not replaced, since two prefixes can lead to the same one.
void ReadSkin(RylXMLInterface& xml, std::unique_ptr<CSkin>& pSkin, const std::string& strPrefix)
{
    if (!xml.HasChild(strPrefix + "Skin"))
        return;
    if (!pSkin)
        pSkin = std::make_unique<CSkin>();
    pSkin->Load(xml, strPrefix);
}

void ReadPart(RylXMLInterface& xml, SSpineLod& lod)
{
    const int nPart = xml.ReadAttributeInt("Index", 0);
    // The index comes from the document and goes straight into a fixed array, so a part outside 0
    // to 2 is skipped.
    if (nPart < 0 || nPart >= c_nMaxParts)
        return;
    // A slot may still be empty, and Part() dereferences it unchecked.
    if (!lod.m_apParts[nPart])
        lod.m_apParts[nPart] = std::make_unique<SSpinePart>();

    SSpinePart& part = lod.Part(nPart);
    ReadSkin(xml, part.m_pBranchSkin, "Branch");
    // WriteFronds stores the fronds under one of four names. Both strip names lead to one skin and
    // both mesh names to the other, whatever the leaf style was.
    ReadSkin(xml, part.m_pFrondSkin, "Frond");
    ReadSkin(xml, part.m_pFrondSkin, "LeafFrond");
    ReadSkin(xml, part.m_pFrondMeshSkin, "FrondMesh");
    ReadSkin(xml, part.m_pFrondMeshSkin, "LeafMesh");
    if (!xml.HasChild("CapSkin"))
        return;
    if (!part.m_pCap)
        part.m_pCap = std::make_unique<CCap>();
    part.GetCapSkin()->Load(xml, "Cap");
}

void WriteFronds(RylXMLInterface& xml, const SSpinePart& part, int nMaterialId, bool bLeafStyle)
{
    const CSkin* pSkin = part.GetFrondGeometry();
    if (!pSkin || pSkin->GetIndexCount() == 0)
        return;
    // GetFrondGeometry hands out one of the part's two frond skins, so comparing addresses tells
    // which. Mesh fronds in leaf style get "LeafMesh", plain strips "Frond"; ReadPart has to know
    // each name used here.
    const bool bMesh = pSkin == part.m_pFrondMeshSkin.get();
    const char* pszPrefix = bMesh ? (bLeafStyle ? "LeafMesh" : "FrondMesh") : (bLeafStyle ? "LeafFrond" : "Frond");
    pSkin->Save(/*bFull=*/true, xml, pszPrefix, nMaterialId, /*bWithDetail=*/bMesh, /*bWithWindExtra=*/true,
                /*bBlended=*/false);
}
} // namespace

void CSpineNode::WriteXml(RylXMLInterface& xml)
{
    CNode::WriteXml(xml);
    if (!WriteGeometryHeader(xml))
        return;
    if (Edit(EBranch::LeafStyleFronds).GetBool())
        xml.WriteInt("WindGroup", Edit(EBranch::WindGroup).GetChoiceIndex() + 1);

    const auto lods = CXmlScope::Add(xml, "LODs");
    xml.WriteAttributeInt("Count", static_cast<int>(m_vLods.size()));
    for (int nLod = 0; nLod < std::ssize(m_vLods); ++nLod)
    {
        const auto lod = CXmlScope::Add(xml, "LOD");
        xml.WriteAttributeInt("Level", nLod);
        WriteLod(xml, m_vLods[nLod]);
    }
}

void CSpineNode::WriteLod(RylXMLInterface& xml, const SSpineLod& lod) const
{
    // Blending takes both a weld that gave this level its blend coordinates and a material that
    // asks for it.
    const bool bBlended =
        lod.m_bBlendsIntoParent && GetTreeModel()->GetAssets().GetMaterialBlendBranchIntersections(m_nBranchMaterial);
    for (int nPart = 0; nPart < m_sShape.GetPartCount(); ++nPart)
    {
        const SSpinePart& part = lod.Part(nPart);
        const auto element = CXmlScope::Add(xml, "Part");
        xml.WriteAttributeInt("Index", nPart);
        if (part.m_pBranchSkin)
            part.m_pBranchSkin->Save(/*bFull=*/true, xml, "Branch", m_nBranchMaterial, /*bWithDetail=*/true,
                                     /*bWithWindExtra=*/false, bBlended);
        if (const CSkin* pCap = part.GetCapSkin())
            pCap->Save(/*bFull=*/true, xml, "Cap", m_nCapMaterial, /*bWithDetail=*/false, /*bWithWindExtra=*/false,
                       /*bBlended=*/false);
        WriteFronds(xml, part, m_nFrondMaterial, Edit(EBranch::LeafStyleFronds).GetBool());

        const auto bones = CXmlScope::Add(xml, "Bones");
        xml.WriteAttributeInt("Count", static_cast<int>(part.m_vBones.size()));
        for (const SBone& bone : part.m_vBones)
            bone.Save(xml);
    }
}

void CSpineNode::ReadXml(RylXMLInterface& xml)
{
    CNode::ReadXml(xml);
    if (const auto lods = CXmlScope::Enter(xml, "LODs"))
    {
        // A count of 40 becomes 16 and one of -3 becomes 0. The levels and their parts have to
        // exist before the children are read, because ReadPart fills them in place.
        m_vLods.resize(Clamp(xml.ReadAttributeInt("Count", 0), 0, c_nMaxStoredLods));
        AllocateParts();
        xml.ForEachChild("LOD", [&] {
            // A level that was not made above is skipped with all its parts; one without a number
            // counts as level 0.
            if (const int nLod = xml.ReadAttributeInt("Level", 0); FindLod(nLod))
                xml.ForEachChild("Part", [&] { ReadPart(xml, m_vLods[nLod]); });
        });
    }
    // Set even when no levels were stored, so that the next compute builds the geometry.
    SetDirty();
}
