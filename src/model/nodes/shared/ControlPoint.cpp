/*
 * Lets the user select, drag and edit the knots and handles of a hand-drawn curve. Place puts a
 * point where the curve has it; a later move, dragged or typed, ends in OnTransformChanged, which
 * hands the node an offset and marks it dirty. The points of a curve find each other by index in
 * the shared m_vCurve, where each third one is a knot. m_bPlacing and m_bFollowing mark moves made
 * by the code itself, so that they are not taken for edits or passed back and forth between
 * handles. Buttons go through OnPropertyAction to RunAction.
 */
#include "model/nodes/shared/ControlPoint.h"

#include "framework/ScopedValue.h"
#include "framework/app/RylSysApp.h"
#include "geometry/CurveFitting.h"
#include "model/TreeModel.h"
#include "model/nodes/root/StartNode.h"

namespace
{
// Indexed by CControlPoint::EAction.
constexpr const char* c_apszActions[] = {"Settings:Edit global properties",
                                         "Select:Next",
                                         "Select:Previous",
                                         "Select:To end (Alt + click)",
                                         "Select:Grow",
                                         "Select:Shrink",
                                         "Add Control Point:After",
                                         "Add Control Point:Before"};

void AnnounceSelection()
{
    SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    SysApp().OnSelectionChanged();
}
} // namespace

CControlPoint::CControlPoint(CNode& owner, const Curve& vCurve, int nIndex)
    : m_cOwner(owner), m_vCurve(vCurve), m_nIndex(nIndex)
{
    // Keeps the set-up from counting as an edit: while this is set, OnTransformChanged and
    // Calculate return before they reach the node.
    const CScopedValue placing(m_bPlacing, true);
    SetName(FormatString("cp.%d", nIndex));
    m_pStyle = AddProperty("Settings:Style", RylPropertyType::Integer);
    // SyncHandles casts the index of the choice to EHandleStyle, so the names must stand in the
    // order of that enum.
    m_pStyle->SetEnumeration({"Corner", "Linear", "Smooth"});
    for (size_t i = 0; i < m_apActions.size(); ++i)
        m_apActions[i] = AddProperty(c_apszActions[i], RylPropertyType::Boolean);

    CreateTransformProperties(/*bTranslation=*/true, /*bRotation=*/true, /*bScale=*/true);
    // The coordinates stay usable but are not listed. The scale is hidden separately, in
    // IsPropertyShown.
    for (const ETransformProperty e : {TRANS_X, TRANS_Y, TRANS_Z, ROTATE_X, ROTATE_Y, ROTATE_Z, ROTATE_ANGLE})
        GetTransformProperty(e)->SetListed(false);
    Refresh();
}

SObjectGuid CControlPoint::GetClassGuid() const
{
    return {{0x5CE6FFCC, 0x4A6D9F1E, 0x8F7FEEBC, 0x2F3CA1CD}};
}

CControlPoint* CControlPoint::Find(int nIndex) const
{
    // Null for an index outside the curve is part of the contract: the first knot asks for -1 and
    // -3, the last one for an index past the end, and callers take null as "no neighbour".
    // std::ssize keeps the comparison signed.
    return nIndex >= 0 && nIndex < std::ssize(m_vCurve) ? m_vCurve[nIndex].get() : nullptr;
}

// Empty for a handle, which ends the recursion in SetSelected; a knot at an end of the curve has
// just one.
std::vector<CControlPoint*> CControlPoint::GetHandles() const
{
    std::vector<CControlPoint*> vHandles = {GetInHandle(), GetOutHandle()};
    std::erase(vHandles, nullptr);
    return vHandles;
}

// ---- Moving ----

void CControlPoint::Place(const SControlPointPlacement& placement)
{
    const CScopedValue placing(m_bPlacing, true);
    // Kept for OnTransformChanged, which has to bring a move in model space back into the space of
    // the drawing.
    m_matDrawInverse = placement.m_matDraw.Inverted();
    m_vecBase = placement.m_vecBase;
    m_vecSinkOffset = placement.m_vecSinkOffset;
    // Recorded as already reported, so a later Calculate at the same position does not send the
    // node an edit.
    m_vecLastTranslation = placement.m_vecCurvePoint;
    m_pStyle->SetInt(placement.m_nStyle);
    SetTranslation(placement.m_vecCurvePoint);
    // Has to run while m_bPlacing is still set, or the new style would be treated as a change by
    // the user.
    RefreshIfDirty();
}

void CControlPoint::OnTransformChanged(bool)
{
    // The first point is the node's start, which its parent decides.
    if (m_bPlacing || m_nIndex == 0)
        return;
    const RylVector3 vecTranslation = GetTranslation();
    // Stores the new position and compares the old one in a single step. A move can arrive both as
    // a notice and through Calculate; the second time nothing differs, and the node is told only
    // once.
    if (std::exchange(m_vecLastTranslation, vecTranslation) == vecTranslation)
        return;

    // A point that is being moved by its opposite must not move that one in return. Its own new
    // offset is still reported below.
    if (!m_bFollowing)
        SyncHandles();
    // The offset is the whole distance from the base, not the step since the last move, so
    // repeated drags do not add up: with the base at x = 2 and the point at x = 5, it is 3 before
    // the change of space.
    m_cOwner.MoveHandDrawnPoint(m_nIndex, (vecTranslation - m_vecBase) * m_matDrawInverse);
    m_cOwner.SetDirty();
    if (m_cOwner.IsSubDivNode())
        m_cOwner.GetTreeModel()->InvalidateCages(m_cOwner.GetGenerator());
}

// Keeps the opposite handle in line with this one, as far as the knot's style asks.
void CControlPoint::SyncHandles()
{
    // Mirrors the index about the knot: handle 4 belongs to knot 3, and 2 * 3 - 4 = 2 is the
    // handle across. Handle 1 gives -1, so it has no opposite.
    CControlPoint* pOpposite = Find(2 * GetMainIndex() - m_nIndex);
    const auto eStyle = static_cast<EHandleStyle>(GetMain().m_pStyle->GetInt());
    if (IsMainPoint() || !pOpposite || (eStyle != EHandleStyle::Linear && eStyle != EHandleStyle::Smooth))
        return;

    const RylVector3 vecKnot = GetMain().GetTranslation();
    // Linear keeps the opposite handle's own length, Smooth gives it the length of this one. With
    // this handle 2 long and the other 1, the other ends up at 1 or 2 respectively; the direction
    // is the same in both cases.
    const float fLength = Distance(vecKnot, (eStyle == EHandleStyle::Linear ? pOpposite : this)->GetTranslation());
    const CScopedValue following(pOpposite->m_bFollowing, true);
    pOpposite->SetTranslation(vecKnot + Normalized(vecKnot - GetTranslation()) * fLength);
}

void CControlPoint::ScaleHandles(float fDelta)
{
    const RylVector3 vecKnot = GetTranslation();
    for (CControlPoint* pHandle : GetHandles())
    {
        // Both are scaled here, so neither may drag the other along.
        const CScopedValue following(pHandle->m_bFollowing, true);
        // A delta of 1 gives 1.1 times the length, 5 gives 1.5 and -1 gives 0.9.
        pHandle->SetTranslation(vecKnot + (pHandle->GetTranslation() - vecKnot) * (1.0f + 0.1f * fDelta));
    }
}

// ---- Properties ----

void CControlPoint::Calculate()
{
    RylDisplayObject::Calculate();
    if (m_bPlacing)
        return;

    // Only the knot's style counts; a handle merely carries a copy for display.
    if (m_pStyle->IsChanged() && IsMainPoint())
    {
        m_cOwner.SetControlPointStyle(m_nIndex, m_pStyle->GetInt());
        // The in-handle, or the out-handle on the first knot. It stays where it is, and
        // SyncHandles brings the other one into line with it under the new style.
        CControlPoint& handle = *GetHandles().front();
        handle.m_pStyle->SetInt(m_pStyle->GetInt());
        handle.SyncHandles();
    }
    OnTransformChanged(false); // a coordinate may have been typed
    UpdateActionStates();
}

bool CControlPoint::IsPropertyShown(const RylProperty* pProperty) const
{
    if (pProperty->GetName().find("Scale:") != std::string::npos)
        return false;
    // These properties concern the knot, so a handle shows them only while its knot is selected.
    const bool bOfKnot =
        pProperty == m_pStyle ||
        std::ranges::any_of(std::array{SELECT_NEXT, SELECT_PREVIOUS, SELECT_TO_END, ADD_AFTER, ADD_BEFORE},
                            [&](EAction eAction) { return pProperty == m_apActions[eAction]; });
    return !bOfKnot || IsOwnerSelected();
}

// ---- Selection and actions ----

bool CControlPoint::IsOnlyKnotSelected() const
{
    // Counts over the whole model, so a selected knot on another curve matters too.
    return m_cOwner.GetTreeModel()->CountSelectedControlPoints() == 1;
}

void CControlPoint::SetSelected(bool bSelected)
{
    // Read before the base class overwrites it; the end of the method needs to know whether this
    // call really deselected the point.
    const bool bWasSelected = IsSelected();
    RylDisplayObject::SetSelected(bSelected);
    for (CControlPoint* pHandle : GetHandles())
    {
        pHandle->SetSelected(bSelected);
        pHandle->m_pStyle->SetInt(m_pStyle->GetInt());
    }

    // With Alt held, each knot selects the next, which runs through this same code, so the
    // selection spreads to the end of the curve and stops where there is no next knot.
    if (bSelected && IsMainPoint() && GetNextMain() && SysApp().IsAltDown())
    {
        GetNextMain()->SetSelected(true);
        AnnounceSelection();
    }
    if (bWasSelected && !bSelected)
        m_cOwner.MarkHandDrawnChanged();
    UpdateActionStates();
}

void CControlPoint::UpdateActionStates()
{
    const bool bEnabled = !IsMainPoint() || IsOnlyKnotSelected();
    for (const EAction eAction : {SELECT_NEXT, SELECT_PREVIOUS, ADD_AFTER, ADD_BEFORE})
        m_apActions[eAction]->SetEnabled(bEnabled);
}

bool CControlPoint::IsActionProperty(const RylProperty* pProperty) const
{
    return std::ranges::find(m_apActions, pProperty) != m_apActions.end() ||
           RylDisplayObject::IsActionProperty(pProperty);
}

void CControlPoint::OnPropertyAction(RylProperty* pProperty)
{
    // The position in m_apActions is the EAction value, because the constructor fills the array in
    // the order of c_apszActions.
    if (const auto it = std::ranges::find(m_apActions, pProperty); it != m_apActions.end())
        RunAction(static_cast<EAction>(it - m_apActions.begin()));
    else if (pProperty == GetTransformProperty(TRANS_RESET))
        SetTranslation(m_vecBase);
    else
        RylDisplayObject::OnPropertyAction(pProperty);
    UpdateActionStates();
}

void CControlPoint::RunAction(EAction eAction)
{
    switch (eAction)
    {
    case EDIT_GLOBAL:
        SysApp().ShowWindowProperties();
        SysApp().RequestPropertyGroupFocus("Hand Drawing");
        break;
    case SELECT_NEXT:
        StepSelection(GetNextMain());
        break;
    case SELECT_PREVIOUS:
        StepSelection(GetPreviousMain());
        break;
    case SELECT_TO_END:
        // Starts from the knot that this point belongs to, so it gives the same result from a
        // handle.
        for (CControlPoint* pKnot = GetNextMain(); pKnot; pKnot = pKnot->GetNextMain())
            pKnot->SetSelected(true);
        AnnounceSelection();
        break;
    case SELECT_GROW:
        // Only leaves a request in the model; the selection does not change here.
        m_cOwner.GetTreeModel()->m_bGrowControlPointSelection = true;
        break;
    case SELECT_SHRINK:
        m_cOwner.GetTreeModel()->m_bShrinkControlPointSelection = true;
        break;
    case ADD_AFTER:
        if (IsMainPoint() && IsOnlyKnotSelected())
            RequestKnotAfter(m_nIndex);
        break;
    case ADD_BEFORE:
        // Inserting before a knot is inserting after the one before it: for knot 6 the request
        // names 3. The first knot has none before it, so nothing happens there.
        if (IsMainPoint() && GetPreviousMain())
            RequestKnotAfter(m_nIndex - c_nStride);
        break;
    case ACTION_COUNT:
        break;
    }
}

// The button is pressed on the knot and on its handles; only the knot moves the selection on.
void CControlPoint::StepSelection(CControlPoint* pTarget)
{
    // At the end of the curve there is no target, and the selection stays as it is rather than
    // becoming empty.
    if (!pTarget || !IsOnlyKnotSelected())
        return;
    SetSelected(false);
    if (!IsMainPoint())
        return;
    pTarget->SetSelected(true);
    AnnounceSelection();
}

// Inserting replaces every control point, this one included, so the next compute does it.
void CControlPoint::RequestKnotAfter(int nIndex)
{
    CTreeModel& model = *m_cOwner.GetTreeModel();
    // The model keeps the node and the index until the compute that SetDirty brings about; without
    // the dirty mark the request would just wait.
    model.SetControlPointIndex(&m_cOwner, nIndex);
    m_cOwner.SetDirty();
    if (m_cOwner.IsSubDivNode())
        model.m_pRootNode->SetDirty();
}
