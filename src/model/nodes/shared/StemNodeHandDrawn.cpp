// Switching a branch between growing by its properties and following a drawing.
#include "framework/app/RylSysApp.h"
#include "framework/properties/EditChoices.h"
#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/HandDrawnData.h"
#include "model/nodes/shared/ControlPoint.h"
#include "model/nodes/shared/HandDrawnCurve.h"
#include "model/nodes/shared/StemNode.h"

// ---- The button ----

bool CStemNode::AreButtonsLive()
{
    // While objects are restored or an undo is applied, the button is ignored, so that a replayed
    // property change doesn't switch the branch again.
    return !SysApp().IsRestoringObjects() && !SysApp().IsApplyingUndo();
}

bool CStemNode::IsActionProperty(const RylProperty* pProperty) const
{
    // The null test comes first, so a null is never an action property and never reaches the base
    // class.
    return pProperty &&
           (pProperty == Edit(m_sRecords.m_nToggleHandDrawn).GetLinkedProperty() || CNode::IsActionProperty(pProperty));
}

void CStemNode::OnPropertyAction(RylProperty* pProperty)
{
    if (AreButtonsLive() && !m_bRebuildingNodeEdits &&
        pProperty == Edit(m_sRecords.m_nToggleHandDrawn).GetLinkedProperty())
    {
        // A single node's button only switches the drawing off, whereas the generator's button
        // below toggles it.
        GetTreeModel()->SetNodeHandDrawn(this, /*bForce=*/false, /*bOn=*/false, /*bKeepSettings=*/false);
        SysApp().RequestRedraw();
        SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/true);
    }
    // The base class hears of each action, the button's own included, and also when the button is
    // ignored above.
    CNode::OnPropertyAction(pProperty);
}

bool CStemNode::IsKindActionProperty(const RylProperty* pProperty, const PropertyList& vProperties) const
{
    // The button is looked up in the list that is passed in, since the properties of a kind belong
    // to a generator and not to this node's edits.
    return pProperty == PropertyOf(vProperties, m_sRecords.m_nToggleHandDrawn);
}

void CStemNode::OnGeneratorPropertyAction(RylProperty* pProperty, CGenerator& generator)
{
    if (AreButtonsLive() && pProperty == PropertyOf(generator.GetKindProperties(), m_sRecords.m_nToggleHandDrawn))
        generator.GetTreeModel()->ToggleHandDrawn(&generator);
}

// ---- Switching ----

void CStemNode::SetHandDrawn(bool bOn, const RylVector3& vecStart, const RylMatrix3& matStart, float fCurveFit,
                             bool bKeepSettings)
{
    // The drawing holds what these did to the branch; left in place, they would act twice.
    if (bOn && !bKeepSettings)
    {
        // This has to come before the writes below, which go through the node's own linked
        // properties.
        EnsureNodeEdits();
        Edit(m_sRecords.m_nPerturbance).GetLinkedProperty()->SetInt(EditChoice::c_nFalse);
        DisallowForces();
    }
    if (bOn && HasProperties())
    {
        // Unlike the perturbance and the forces, these are zeroed even when the settings are kept.
        // A node without properties skips the step, because m_pCommonProperties is dereferenced
        // here.
        Edit(m_sRecords.m_nRoll).GetLinkedCurve()->SetCurveValue(0.0f);
        m_pCommonProperties->m_pRotation->SetFloat(0.0);
        m_pCommonProperties->m_pPosition->SetFloat(0.0);
    }
    CNode::SetHandDrawn(bOn, vecStart, matStart, fCurveFit, bKeepSettings);
}

void CStemNode::ClearHandDrawn()
{
    CNode::ClearHandDrawn();
    // The curve goes with the drawing that it was traced from; TraceHandDrawnCurve makes a new one
    // when it is next called.
    m_pHandDrawnCurve.reset();
    // Under an undo or a restore, the settings below are left as they are, so that this reset
    // doesn't overwrite restored values.
    if (SysApp().IsApplyingUndo() || SysApp().IsRestoringObjects())
        return;
    // Takes back the value that SetHandDrawn wrote when it switched the drawing on without keeping
    // the settings.
    ResetEdit(m_sRecords.m_nPerturbance);
    SyncForceFlags();
}

void CStemNode::ClearHandDrawnFlag(const PropertyList& vProperties) const
{
    PropertyOf(vProperties, m_sRecords.m_nPerturbance)->SetBool(false);
}

// ---- The curve ----

float CStemNode::GetCurveFit() const
{
    return Edit(m_sRecords.m_nNewCurveFit).GetFloat();
}

int CStemNode::GetNewControlPointStyle() const
{
    return Edit(m_sRecords.m_nNewControlPointStyle).GetChoiceIndex();
}

float CStemNode::GetResampleCurveFitScalar() const
{
    // A negative scalar counts as 0.
    return std::max(Edit(m_sRecords.m_nResampleCurveFitScalar).GetFloat(), 0.0f);
}

int CStemNode::GetResampleControlPointStyle() const
{
    return Edit(m_sRecords.m_nResampleControlPointStyle).GetChoiceIndex();
}

SHandDrawnCurve* CStemNode::TraceHandDrawnCurve(int nPointCount)
{
    // The curve is made on first use and then kept, so a later trace works on the same object and
    // its control points. The node owns it, and the pointer returned is good until ClearHandDrawn.
    if (!m_pHandDrawnCurve)
        m_pHandDrawnCurve = std::make_unique<SHandDrawnCurve>();
    // After a failed trace the curve object stays, but m_bBuilt is not touched and the caller gets
    // null.
    if (!m_pHandDrawnCurve->Trace(*this, nPointCount))
        return nullptr;
    // The node must have its hand-drawn data by now, as the pointer is not tested.
    m_pHandDrawn->m_bBuilt = true;
    return m_pHandDrawnCurve.get();
}

// ---- Control points ----

void CStemNode::FinishUpdate()
{
    // The control points are only brought up to date when the curve asks for it, and a branch
    // without a curve has nothing to do.
    if (m_pHandDrawnCurve && m_pHandDrawnCurve->TakeControlPointUpdate(*this))
        UpdateControlPoints();
}

void CStemNode::UpdateControlPoints()
{
    if (m_pHandDrawnCurve)
        m_pHandDrawnCurve->UpdateControlPoints(*this, GetSinkOffset());
}

void CStemNode::DeleteControlPoints()
{
    // Only the control point objects go. The curve stays, so UpdateControlPoints can still be
    // called on it.
    if (m_pHandDrawnCurve)
        m_pHandDrawnCurve->m_vControlPointObjects.clear();
}
