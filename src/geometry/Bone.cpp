/*
 * Three recursive walks fill in a bone's derived fields for its whole subtree, and Save writes the
 * stored values of one bone as they stand. Saving recomputes nothing and does not descend, so
 * SumMass, SetDepth and CountDescendants have to run first, and again after the hierarchy changes.
 * The recursion needs child links that are not null and form no cycle.
 */
#include "geometry/Bone.h"

#include "framework/xml/RylXMLInterface.h"

namespace
{
void SavePoint(RylXMLInterface& xml, const char* pName, const RylVector3& vecPoint)
{
    const auto point = CXmlScope::Add(xml, pName);
    xml.WriteFloat("X", vecPoint.x);
    xml.WriteFloat("Y", vecPoint.y);
    xml.WriteFloat("Z", vecPoint.z);
}
} // namespace

float SBone::SumMass()
{
    m_fMassWithChildren = m_fMass;
    for (SBone* pChild : m_vChildren)
        m_fMassWithChildren += pChild->SumMass();
    return m_fMassWithChildren;
}

void SBone::SetDepth(std::int32_t nDepth)
{
    m_nDepth = nDepth;
    for (SBone* pChild : m_vChildren)
        pChild->SetDepth(nDepth + 1);
}

std::int32_t SBone::CountDescendants()
{
    m_nNumChildren = 0;
    for (SBone* pChild : m_vChildren)
        m_nNumChildren += pChild->CountDescendants();
    // A leaf stores 0 and returns 1; a bone with two leaf children stores 2 and returns 3.
    return m_nNumChildren + 1;
}

void SBone::Save(RylXMLInterface& xml) const
{
    const auto bone = CXmlScope::Add(xml, "Bone");
    xml.WriteAttributeInt("ID", static_cast<int>(m_uiId));
    xml.WriteInt("ParentID", m_nParentId);
    xml.WriteFloat("Radius", m_fRadius);
    xml.WriteFloat("Mass", m_fMass);
    xml.WriteFloat("MassWithChildren", m_fMassWithChildren);
    xml.WriteInt("Depth", m_nDepth);
    xml.WriteInt("NumChildren", m_nNumChildren);
    xml.WriteBool("Breakable", m_bBreakable);
    SavePoint(xml, "Start", m_vecStart);
    SavePoint(xml, "End", m_vecEnd);
}
