// What a document stores of a generator beside its properties.
#include "model/graph/Generator.h"

#include "framework/app/RylSysApp.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/graph/MaterialGroup.h"
#include "model/graph/Node.h"

namespace
{
// A row has no mesh asset when its geometry value is c_nNoMeshChoice or lower. A group without
// rows gives false. The group must have a geometry column, as the caller checks.
bool HasRowWithoutMeshAsset(const RylMultiProperty& group)
{
    for (int nRow = 0; nRow < group.GetInstanceCount(); ++nRow)
    {
        if (group.GetElement(nRow, c_nGeometryColumn)->GetInt() <= c_nNoMeshChoice)
            return true;
    }
    return false;
}
} // namespace

void CGenerator::WriteXml(RylXMLInterface& xml)
{
    xml.WriteBool("m_bHasDescendants", m_bHasDescendants);
    xml.WriteBool("m_bHandDrawn", m_bHandDrawn);
    xml.WriteBool("m_bHandDrawnTarget", m_bHandDrawnTarget);
    xml.WriteBool("m_bHandDrawnSource", m_bHandDrawnSource);
    xml.WriteBool("m_bEverBeenLinked", m_bEverBeenLinked);
    xml.WriteBool("m_bCollapsed", m_bCollapsed);
    xml.WriteBool("m_bHiddenByCollapse", m_bHiddenByCollapse);
    xml.WriteInt("m_eFadePolicy", m_eFadePolicy);
    xml.WriteInt("m_nOrderValue", m_nOrderValue);
}

void CGenerator::ReadXml(RylXMLInterface& xml)
{
    // The default of -1 stands for a missing entry, so a missing or negative level leaves the
    // current one alone.
    if (const int nLevel = xml.ReadInt("Level", -1); nLevel >= 0)
        SetLevel(nLevel);
    // Each read passes the present value as its default, so an entry that the document lacks
    // leaves the member unchanged.
    m_bHasDescendants = xml.ReadBool("m_bHasDescendants", m_bHasDescendants);
    m_bHandDrawn = xml.ReadBool("m_bHandDrawn", m_bHandDrawn);
    m_bCollapsed = xml.ReadBool("m_bCollapsed", m_bCollapsed);
    m_bHiddenByCollapse = xml.ReadBool("m_bHiddenByCollapse", m_bHiddenByCollapse);
    m_eFadePolicy = static_cast<EFadePolicy>(xml.ReadInt("m_eFadePolicy", m_eFadePolicy));

    // These tell of the generator's place in its own graph, which a pasted copy or a template does not share.
    if (SysApp().IsApplyingUndo() || SysApp().IsLoadingDocument())
    {
        m_bHandDrawnTarget = xml.ReadBool("m_bHandDrawnTarget", m_bHandDrawnTarget);
        m_bEverBeenLinked = xml.ReadBool("m_bEverBeenLinked", m_bEverBeenLinked);
        m_bHandDrawnSource = xml.ReadBool("m_bHandDrawnSource", m_bHandDrawnSource);
    }
    m_nOrderValue = xml.ReadInt("m_nOrderValue", m_nOrderValue);
}

// Answers true for force curves at once; for the rest the template node decides through
// IsOmittedFromTemplate, with one exception below that is settled before it is asked.
bool CGenerator::CheckBeforeSave(const RylProperty* pProperty) const
{
    if (IsForceCurve(pProperty))
        return true;

    for (size_t i = 0; i < m_vProperties.size(); ++i)
    {
        const SPropertyRecord& record = m_aPropertyRecords[i];
        // A simple leaf group with at least one row lacking a mesh asset gives false whatever the
        // kind says. The record flags are tested before the cast, so that only a group with a
        // geometry column has its rows read.
        if (m_vProperties[i] == pProperty && record.m_bMaterialGroup && record.m_bGeometryColumn &&
            record.m_bSimpleLeafEntry && HasRowWithoutMeshAsset(*static_cast<const RylMultiProperty*>(pProperty)))
            return false;
    }
    return m_pTemplateNode->IsOmittedFromTemplate(pProperty, m_vProperties);
}
