/*
 * Holds the length, wind, occlusion and placement logic that does not depend on the kind of
 * branch. Properties are reached through m_sRecords, since each kind keeps them at its own
 * indices. Calculate turns changed edits into the updates that their records ask for. Placement
 * and the spine profile read the cross-sections from GetMainSamples, which the kind supplies.
 */
#include "model/nodes/shared/StemNode.h"

#include "framework/app/RylSysApp.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/PropertyRecord.h"
#include "model/nodes/shared/CurveProperty.h"
#include "model/nodes/shared/HandDrawnCurve.h"
#include "model/nodes/shared/SpineMath.h"

// Only a reference to the records is kept, so they must outlive the node.
CStemNode::CStemNode(const CPropertyTable& table, const SStemRecords& records) : CNode(table), m_sRecords(records) {}

// Defined here because the header merely declares SHandDrawnCurve, and deleting one needs the full
// type.
CStemNode::~CStemNode() = default;

// ---- Generators ----

float CStemNode::GetReferenceLength(const CGenerator& generator) const
{
    constexpr int c_nRelativeLength = 1;
    const PropertyList& vProperties = generator.GetKindProperties();
    if (PropertyOf(vProperties, m_sRecords.m_nLengthStyle)->GetInt() != c_nRelativeLength)
        return CurveOf(vProperties, m_sRecords.m_nLength).GetCurveValue();

    // A relative length needs exactly one parent generator; with none or several it is 0.
    std::vector<CGenerator*> vParents;
    generator.GetTreeModel()->GetParentGenerators(&generator, vParents);
    if (vParents.size() != 1)
        return 0.0f;
    // A parent stem with a relative length asks its own parent in turn. A parent length of 10 and
    // a curve value of 0.3 give 3, and a negative product becomes 0.
    const float fParent = vParents.front()->GetTemplateNode()->GetReferenceLength(*vParents.front());
    return std::max(0.0f, fParent * CurveOf(vProperties, m_sRecords.m_nLengthPercent).GetCurveValue());
}

void CStemNode::InitCurveProperty(const PropertyList& vProperties) const
{
    // A branch bends little at its foot.
    RylBezierSpline cProfile(ECurvePreset::LinearGrowth);
    // Drops the preset's points, so that the two below make up the whole curve.
    cProfile.Clear();
    cProfile.AddControlPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
    cProfile.AddControlPoint(1.0f, 1.0f, 0.5f, 0.75f, 0.45f);

    CSplineProperty& weight = CurveOf(vProperties, m_sRecords.m_nWindWeight);
    SetValueAndVariance(weight, 1.0f, 0.0f);
    weight.SetProfileSpline(cProfile);
    // Over the parent, the weight starts from the curve of the length instead of one of its own.
    weight.SetParentSpline(CurveOf(vProperties, m_sRecords.m_nLength).EnsureParentSpline());

    CSplineProperty& rotation = CurveOf(vProperties, m_sRecords.m_nWindRotation);
    SetValueAndVariance(rotation, 0.0f, 1.0f);
    rotation.SetParentPreset(ECurvePreset::Max);
}

bool CStemNode::GetWindApply(const PropertyList& vProperties) const
{
    return PropertyOf(vProperties, m_sRecords.m_nWindApply)->GetBool();
}

void CStemNode::SetWindApply(bool bApply, const PropertyList& vProperties) const
{
    PropertyOf(vProperties, m_sRecords.m_nWindApply)->SetBool(bApply);
}

std::optional<SLightmapScaleReset> CStemNode::GetGeneratorLightmapScaleReset() const
{
    return SLightmapScaleReset{
        .m_nRecord = m_sRecords.m_nLightmapScale, .m_fValue = 1.0f, .m_eProfile = ECurvePreset::Droop};
}

// ---- Node edits ----

void CStemNode::Calculate()
{
    // The base goes first. The reactions below are then skipped while the edits are being rebuilt
    // or when there are none to read.
    CNode::Calculate();
    if (m_bRebuildingNodeEdits || !HasProperties())
        return;

    CTreeModel& model = *GetTreeModel();
    bool bUpdateStates = false;
    bool bRebuildBar = false;
    for (const SPropertyRecord& record : GetPropertyRecords())
    {
        const COffsetProperty& edit = Edit(record.m_nIndex);
        if (!edit.IsOffsetChanged())
            continue;

        // Stays set once it is true: putting an edit back to no offset does not clear it here.
        m_bEdited = m_bEdited || !edit.HasNoOffset();
        // Only the first matching flag counts, so a record that refreshes the bar does not mark
        // the node dirty here, and one that dirties the node does not mark its geometry as well.
        if (record.m_bRefreshPropertyBar)
            SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
        else if (record.m_bDirtyNode)
            SetDirty();
        else if (record.m_bDirtyNodeGeometry)
            SetGeometryDirty();

        // Restoring objects can change offsets too, and that must not rebuild the drawing.
        if (record.m_bHandDrawnRebuild && !SysApp().IsRestoringObjects())
            RebuildHandDrawnCurve();
        if (record.m_bModelReacts)
        {
            model.OnObjectRecalculated();
            model.MarkBatchesForRebuild();
        }
        bUpdateStates |= record.m_bUpdateKindStates;
        bRebuildBar |= record.m_bRebuildPropertyBar;
    }

    // Waits for the end of the loop, so that many changed edits cost one update. The states are
    // brought up to date before the bar is rebuilt.
    if (bUpdateStates)
        UpdateNodePropertyStates();
    if (bRebuildBar && IsSelected())
        SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}

void CStemNode::ResetKindEdits()
{
    ResetEdit(m_sRecords.m_nWindWeight);
    ResetEdit(m_sRecords.m_nWindRotation);
    CNode::ResetKindEdits();
}

SDisplayScalars CStemNode::GetDisplayScalars() const
{
    // The values are matched by position: offset, contrast, min, max.
    return {Edit(m_sRecords.m_nOcclusionOffset).GetFloat(), Edit(m_sRecords.m_nOcclusionContrast).GetFloat(),
            Edit(m_sRecords.m_nOcclusionMin).GetFloat(), Edit(m_sRecords.m_nOcclusionMax).GetFloat()};
}

bool CStemNode::WriteGeometryHeader(RylXMLInterface& xml) const
{
    if (!IsEffectivelyValid() || SysApp().IsAutoSaving() || SysApp().IsApplyingUndo())
        return false;

    // Has to live until the last value is written, so that all four land inside the element.
    const auto occlusion = CXmlScope::Add(xml, "AmbientOcclusion");
    const SDisplayScalars scalars = GetDisplayScalars();
    xml.WriteFloat("Offset", scalars.m_fOffset);
    xml.WriteFloat("Contrast", scalars.m_fContrast);
    xml.WriteFloat("Min", scalars.m_fMin);
    xml.WriteFloat("Max", scalars.m_fMax);
    return true;
}

// ---- The cross-sections ----

RylVector3 CStemNode::GetSinkOffset() const
{
    const std::vector<SSpinePoint>& vSamples = GetMainSamples();
    // The direction comes from the second cross-section, so with fewer than two nothing is taken
    // off.
    return vSamples.size() > 1 ? GetEffectiveSink() * vSamples[1].m_matFrame.Row(2) : RylVector3();
}

void CStemNode::PlaceOnSegment(const SSpineSegment& segment, int nPart, const SPlacementRequest& request,
                               SPlacementSpot& spot) const
{
    if (request.m_pLocation)
    {
        // The place is stored as a distance into the segment: a span of 4 and a weight of 0.25
        // give 1. At the very start both ends are the same and it is 0.
        const float fSpan = segment.m_pAfter->m_fDistance - segment.m_pBefore->m_fDistance;
        *request.m_pLocation = {nPart, segment.m_nBefore, fSpan * segment.m_fWeight};
    }
    spot.m_vecPosition = segment.Interpolate(&SSpinePoint::m_vecPosition) - GetSinkOffset();
    // Counts on from the node's own path distance, not from 0 at its foot.
    spot.m_fPathDistance = segment.Interpolate(&SSpinePoint::m_fDistance) + m_fPathDistance;
    spot.m_matFrame = spot.m_matStartInverse = segment.GetTurnedFrame(request.m_fTurn);
}

std::vector<RylVector2> CStemNode::GetSpineProfile() const
{
    const std::vector<SSpinePoint>& vSamples = GetMainSamples();
    if (vSamples.size() < 3)
        return {};

    std::vector<RylVector2> vProfile(vSamples.size());
    // Pairs the percent with the angle between the stretches before and after the sample: 0 on a
    // straight run, 90 at a square corner. The first and last samples have a neighbour on one side
    // only, so the loop leaves them out.
    for (size_t i = 1; i + 1 < vSamples.size(); ++i)
    {
        const RylVector3& vecAt = vSamples[i].m_vecPosition;
        vProfile[i] = {vSamples[i].m_fPercent, AngleBetweenVectors(vecAt - vSamples[i - 1].m_vecPosition,
                                                                   vSamples[i + 1].m_vecPosition - vecAt)};
    }
    // The end is fixed at a percent of 1 without a bend, whatever the last sample holds.
    vProfile.back() = {1.0f, 0.0f};
    return vProfile;
}
