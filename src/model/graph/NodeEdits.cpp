// Node edits: the properties through which the user changes one node apart from the others of its generator.
#include "assets/Assets.h"
#include "framework/ScopedValue.h"
#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/graph/PropertyRecord.h"

namespace
{
// One row ties a member of SCommonProperties to the property it points to. CreateProperties,
// ReactToCommonProperties and ResetOffsets all loop over these rows, so a member without a row is
// neither created, watched nor reset there.
struct SCommonRecord
{
    RylProperty* SCommonProperties::*m_pMember;
    const char* m_pszName;
    RylPropertyType m_eType;
    bool m_bListed;

    // An offset of zero means that the node is unedited in this respect. The Boolean rows have no
    // such zero: ResetOffsets leaves them alone, and changing them does not set m_bEdited.
    bool IsOffset() const { return m_eType != RylPropertyType::Boolean; }
};

const SCommonRecord c_aCommonRecords[] = {
    {&SCommonProperties::m_pClearEdits, "Common:Clear node edits", RylPropertyType::Boolean, true},
    {&SCommonProperties::m_pPosition, "Common:Position", RylPropertyType::Real, true},
    {&SCommonProperties::m_pRotation, "Common:Rotation", RylPropertyType::Real, true},
    {&SCommonProperties::m_pSizeScalar, "Common:Size scalar", RylPropertyType::Real, true},
    {&SCommonProperties::m_pChildCount, "Common:Number of children", RylPropertyType::Integer, false},
    {&SCommonProperties::m_pX, "Common:X", RylPropertyType::Real, false},
    {&SCommonProperties::m_pY, "Common:Y", RylPropertyType::Real, false},
    {&SCommonProperties::m_pZ, "Common:Z", RylPropertyType::Real, false},
    {&SCommonProperties::m_pSink, "Common:Sink", RylPropertyType::Real, false},
    {&SCommonProperties::m_pAllowForces, "Forces:Allow forces", RylPropertyType::Boolean, true},
};
} // namespace

// ---- The generator's values ----

void CNode::SetPropertyValue(int nRecord, const RylVariant& value, const RylBezierSpline* pCurve)
{
    GetWritableValue(nRecord).SetValue(value, pCurve);
}

void CNode::SetOverrideValue(int nRecord, const RylVariant& value)
{
    GetWritableValue(nRecord).SetInheritedValue(value);
}

// Finds the slot to write a record to. A record that the layout shares has no slot in the node, so
// the node first takes a full set of its own values. If record 5 sits in slot 2, the result is
// m_pValues[2]; if it is shared, it is m_pValues[5] after the move. The reference lasts only until
// the next MoveValues, which replaces the array.
COffsetProperty& CNode::GetWritableValue(size_t uiRecord)
{
    if (m_pValueLayout && m_pValueLayout->GetSlot(uiRecord) == CNodeValueLayout::c_nShared)
        KeepOwnValues();
    return m_pValueLayout ? m_pValues[m_pValueLayout->GetSlot(uiRecord)] : m_pValues[uiRecord];
}

// Switches between layouts only. A node without a layout holds one value per record, and its
// properties may be linked to exactly those slots, so it is left as it is.
void CNode::UseValueLayout(const CNodeValueLayout& layout)
{
    if (m_pValueLayout && m_pValueLayout != &layout)
        MoveValues(&layout);
}

void CNode::KeepOwnValues()
{
    if (m_pValueLayout)
        MoveValues(nullptr);
}

void CNode::MoveValues(const CNodeValueLayout* pLayout)
{
    // Without a layout, slot and record numbers are the same. Both callers make sure that the node
    // still has a layout, since the loop reads the old slots through it.
    const size_t uiRecords = pLayout ? pLayout->GetRecordCount() : GetPropertyRecords().size();
    auto pValues = std::make_unique<COffsetProperty[]>(pLayout ? pLayout->GetSlotCount() : uiRecords);
    // A node that its generator has not given values yet holds only defaults, as the new slots do.
    const bool bFresh = m_pValueLayout == &m_cPropertyTable.GetDefaultLayout();
    for (size_t i = 0; i < uiRecords && !bFresh; ++i)
    {
        const int nSlot = pLayout ? pLayout->GetSlot(i) : static_cast<int>(i);
        // The new layout supplies this value itself; what the node held for the record goes away
        // with the old array.
        if (nSlot == CNodeValueLayout::c_nShared)
            continue;
        const int nOldSlot = m_pValueLayout->GetSlot(i);
        // A shared value belongs to the layout and is copied, while the node's own can be moved.
        // Going from slots {0, shared, 1} to no layout, record 0 moves to slot 0, record 1 is
        // copied into slot 1, and record 2 moves from slot 1 to slot 2.
        pValues[nSlot] = nOldSlot == CNodeValueLayout::c_nShared ? m_pValueLayout->GetSharedValue(i).CopyValue()
                                                                 : std::move(m_pValues[nOldSlot]);
    }
    // Array and layout change together and only after the loop, which needs the old pair to find
    // each value.
    m_pValues = std::move(pValues);
    m_pValueLayout = pLayout;
}

// ---- Creating the properties ----

void CNode::CreateProperties()
{
    // The links made below index m_pValues by record number, which is right only once the node has
    // no layout.
    KeepOwnValues();

    // The record is published whole, because adding a property may already ask IsActionProperty.
    auto pCommon = std::make_unique<SCommonProperties>();
    for (const SCommonRecord& record : c_aCommonRecords)
    {
        RylProperty* pProperty = AddProperty(record.m_pszName, record.m_eType, true);
        pProperty->SetListed(record.m_bListed);
        (*pCommon).*record.m_pMember = pProperty;
    }
    m_pCommonProperties = std::move(pCommon);
    if (m_pGenerator)
        m_pGenerator->NoteNodeWithProperties(this);

    // Entries that were added while the node had no properties get theirs here; AddForceEntry
    // handles the later ones.
    for (SForceProperty& entry : m_vForceProperties)
        CreateForceProperty(entry);

    for (const int nRecord : GetPropertyOrder())
    {
        const SPropertyRecord& record = GetPropertyRecords()[nRecord];
        m_pValues[nRecord].CreateLink(*this, record);
        m_pValues[nRecord].GetLinkedProperty()->SetListed(!record.m_bNotListed);
    }
}

// Leaves the node with properties that change nothing, without taking that for an edit.
void CNode::InitializeNodeEdits()
{
    // While this is set, Calculate returns at once, so neither the values written below nor the
    // final Refresh can set m_bEdited or mark the cage node dirty.
    const CScopedValue rebuilding(m_bRebuildingNodeEdits, true);
    if (!HasProperties())
        CreateProperties();
    for (const SPropertyRecord& record : GetPropertyRecords())
        m_pValues[record.m_nIndex].InitializeLink(record);
    ResetOffsets();
    // Being Boolean, this switch is not touched by ResetOffsets and has to be given its starting
    // value separately.
    m_pCommonProperties->m_pAllowForces->SetBool(true);
    UpdateNodePropertyStates();
    Refresh();
}

void CNode::EnsureNodeEdits()
{
    if (HasProperties())
        Refresh(); // a change that is still pending must not be swallowed below
    else
        InitializeNodeEdits();

    // Set only after the Refresh above, so that Calculate still handles the user's own pending
    // change. New choices and control points must not count as an edit.
    const CScopedValue rebuilding(m_bRebuildingNodeEdits, true);
    RefreshAssetChoices(false);
    if (m_pHandDrawn)
        UpdateControlPoints();
    Refresh();
}

// Outside node editing, a selected node selects its generator instead and stays unselected itself;
// deselecting it does not deselect the generator. In node editing, the edits are brought up to
// date before the node becomes selected, and a hand-drawn node that loses the selection has its
// control points queued for cleanup.
void CNode::SetSelected(bool bSelected)
{
    if (!RYL_CHECK(m_pGenerator))
        return;
    CTreeModel& model = *GetTreeModel();
    if (!model.m_bNodeEditing)
    {
        if (bSelected)
            m_pGenerator->SetSelected(true);
        RylDisplayObject::SetSelected(false);
        return;
    }

    if (bSelected)
        EnsureNodeEdits();
    else if (m_pHandDrawn)
        model.QueueControlPointCleanup(this);
    RylDisplayObject::SetSelected(bSelected);
}

// ---- Reading ----

float CNode::GetCommonOffset(RylProperty* SCommonProperties::*pMember) const
{
    // A node without properties reads as zero, the same as an untouched offset, so reading does
    // not force the properties to be created.
    return m_pCommonProperties ? static_cast<float>(((*m_pCommonProperties).*pMember)->GetFloat()) : 0.0f;
}

int CNode::GetChildCountOffset() const
{
    return m_pCommonProperties ? m_pCommonProperties->m_pChildCount->GetInt() : 0;
}

bool CNode::HasNodeEdit(int nRecord) const
{
    return IsRecord(nRecord) && !Edit(nRecord).HasNoOffset();
}

// ---- Reacting to an edit ----

void CNode::Calculate()
{
    if (m_bRebuildingNodeEdits || !HasProperties())
        return;
    // Both calls are made before their results are combined. Joining them with || would skip the
    // force entries whenever a common property changed, and their edits would not set m_bEdited.
    const bool bCommonChanged = ReactToCommonProperties();
    const bool bForcesChanged = ReactToForceProperties();
    if (!bCommonChanged && !bForcesChanged)
        return;

    SetDirty();
    if (CNode* pCage = FindCageNode())
        pCage->SetDirty();
    SysApp().RequestRedraw();
}

bool CNode::ReactToCommonProperties()
{
    const SCommonProperties& common = *m_pCommonProperties;
    bool bChanged = common.m_pAllowForces->IsChanged();
    for (const SCommonRecord& record : c_aCommonRecords)
    {
        const RylProperty* pProperty = common.*record.m_pMember;
        if (!record.IsOffset() || !pProperty->IsChanged())
            continue;
        bChanged = true;
        // Returning an offset to zero is a change but not an edit. Going from 0 to 2.5 sets the
        // flag; going back to 0 still reports a change and leaves the flag set until
        // ClearNodeEdits.
        if (pProperty->GetFloat() != 0.0)
            m_bEdited = true;
    }

    if (common.m_pPosition->IsChanged() || common.m_pRotation->IsChanged())
        SysApp().RequestManipulatorUpdate();
    if (common.m_pSizeScalar->IsChanged())
        OnSizeScalarChanged();
    return bChanged;
}

bool CNode::IsActionProperty(const RylProperty* pProperty) const
{
    return m_pCommonProperties && pProperty == m_pCommonProperties->m_pClearEdits;
}

void CNode::OnPropertyAction(RylProperty* pProperty)
{
    // The qualified call asks only this class's version, so an action property known only to a
    // derived class does not clear the edits here.
    if (!CNode::IsActionProperty(pProperty))
        return;
    // Recorded before the reset, while the node still holds the edits that undo has to bring back.
    GetTreeModel()->GetOwner().RecordUndo(this, "node reset");
    ClearNodeEdits();
}

// ---- Clearing and scaling ----

void CNode::ResetOffsets()
{
    if (!HasProperties())
        return;
    for (const SCommonRecord& record : c_aCommonRecords)
    {
        // The value is built from the row's type, so the integer child count and the real offsets
        // each get an empty value of their own type.
        if (record.IsOffset())
            ((*m_pCommonProperties).*record.m_pMember)->SetValue(RylVariant(record.m_eType));
    }
    for (size_t i = 0; i < GetPropertyRecords().size(); ++i)
        ResetEdit(i);
    ResetForceEdits();
}

void CNode::ClearNodeEdit(int nRecord)
{
    if (IsRecord(nRecord))
        ResetEdit(nRecord);
}

// The two flags are cleared last because Refresh can lead to Calculate, which may set m_bEdited
// again. A node without properties has nothing to reset, but still loses its edited and deleted
// marks.
void CNode::ClearNodeEdits()
{
    ResetOffsets();
    SysApp().UpdatePropertyBar(false, false);
    SetDirty();
    Refresh();
    m_bEdited = false;
    m_bDeleted = false;
}

// Multiplies three offsets throughout the subtree: with a factor of 2, an offset of 1.5 becomes 3
// and 0 stays 0. Each node with properties records its own undo step under the same label; a node
// without them is skipped, but its children are still visited.
void CNode::ScaleOffsets(float fFactor, const std::string& strUndoLabel)
{
    if (m_pCommonProperties)
    {
        GetTreeModel()->GetOwner().RecordUndo(this, strUndoLabel);
        for (RylProperty* pOffset : {m_pCommonProperties->m_pX, m_pCommonProperties->m_pY, m_pCommonProperties->m_pZ})
            pOffset->SetFloat(pOffset->GetFloat() * fFactor);
        Refresh();
    }
    for (CNode* pChild : GetChildNodes())
        pChild->ScaleOffsets(fFactor, strUndoLabel);
}

// ---- Asset choices ----

void CNode::UpdateMaterialChoices(const std::vector<SAssetListEntry>& vChoices, bool bRecurse)
{
    UpdateChoices(
        [&](const CNode& node, COffsetProperty& edit) { edit.SetOverrideChoices(vChoices, node.CanHaveChildren()); },
        bRecurse);
}

void CNode::UpdateDisplacementChoices(const std::vector<SAssetListEntry>& vChoices, bool bRecurse)
{
    UpdateChoices([&](const CNode&, COffsetProperty& edit) { edit.SetNoiseChoices(vChoices); }, bRecurse);
}

void CNode::UpdateMeshChoices(const std::vector<SAssetListEntry>& vChoices, bool bRecurse)
{
    UpdateChoices([&](const CNode&, COffsetProperty& edit) { edit.SetLeafChoices(vChoices); }, bRecurse);
}

// Applies one update to every value of the node and, if asked, of its descendants. A node that is
// passed over does not end the descent, since a child may have properties where its parent has
// none.
template <typename TFunction>
void CNode::UpdateChoices(const TFunction& update, bool bRecurse)
{
    // Only a node with properties has edits, and it holds all its values.
    if (HasProperties() && !m_pValueLayout)
    {
        for (size_t i = 0; i < GetPropertyRecords().size(); ++i)
            update(*this, m_pValues[i]);
    }
    if (!bRecurse)
        return;
    for (CNode* pChild : GetChildNodes())
        pChild->UpdateChoices(update, true);
}

void CNode::RefreshAssetChoices(bool bRecurse)
{
    const CTreeModel* pModel = GetTreeModel();
    if (!pModel)
    {
        Printf("<error>[INTERNAL ERROR - %s]Failed to get assets.\n", GetName());
        return;
    }
    const CAssets& assets = pModel->GetAssets();
    UpdateMaterialChoices(assets.ListMaterials(), bRecurse);
    UpdateDisplacementChoices(assets.ListDisplacements(), bRecurse);
    UpdateMeshChoices(assets.ListMeshes(), bRecurse);
}

// ---- Dropped assets ----

void CNode::ApplyDroppedMaterial(int nMaterialId, int nRecord)
{
    // Where the record has a geometry column, the material goes to column 1, because column 0 is
    // where ApplyDroppedMesh puts the mesh.
    if (IsRecord(nRecord))
        SetDroppedElement(nRecord, GetPropertyRecords()[nRecord].m_bGeometryColumn ? 1 : 0, nMaterialId);
}

void CNode::ApplyDroppedMesh(int nMeshId, int nRecord)
{
    if (IsRecord(nRecord))
        SetDroppedElement(nRecord, 0, nMeshId);
}

// Writes to the first instance of the record's list, whatever else the list holds. The properties
// must exist before the list can be looked up; a record without a list is left unchanged.
void CNode::SetDroppedElement(int nRecord, int nColumn, int nAssetId)
{
    if (!HasProperties())
        InitializeNodeEdits();
    RylMultiProperty* pList = Edit(nRecord).GetLinkedList();
    if (!pList)
        return;
    // An empty list has no element 0 to write to.
    if (pList->GetInstanceCount() == 0)
        pList->AddInstance();
    pList->GetElement(0, nColumn)->SetInt(nAssetId);
    SetDirty();
    Refresh();
}

void CNode::ApplyDroppedDisplacement(int nDisplacementId, int nRecord)
{
    if (!IsRecord(nRecord))
        return;
    if (!HasProperties())
        InitializeNodeEdits();
    Edit(nRecord).GetLinkedProperty()->SetInt(nDisplacementId);
    SetDirty();
    Refresh();
}

void CopyNamedPropertyValue(RylPropertyContainer& source, RylPropertyContainer& target, const std::string& strName)
{
    RylProperty* pFrom = source.FindProperty(strName);
    RylProperty* pTo = target.FindProperty(strName);
    if (!pFrom || !pTo)
        return;

    auto* pFromCurve = dynamic_cast<CSplineProperty*>(pFrom);
    auto* pToCurve = dynamic_cast<CSplineProperty*>(pTo);
    // Curves are copied part by part, and plain properties by value. If only one of the two is a
    // curve, nothing is copied. The enabled choice of a curve is not set here.
    if (pFromCurve && pToCurve)
    {
        pToCurve->SetCurveValue(pFromCurve->GetCurveValue());
        pToCurve->SetVariance(pFromCurve->GetVariance());
        pToCurve->SetParentSpline(pFromCurve->EnsureParentSpline());
        pToCurve->SetProfileSpline(pFromCurve->EnsureProfileSpline());
    }
    else if (!pFromCurve && !pToCurve)
    {
        pTo->SetValue(pFrom->GetValue());
    }
}
