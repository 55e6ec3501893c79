/*
 * Holds what nodes placed as finished shapes have in common: reacting to edits, keeping handles up
 * to date, measuring distances and sizes, and telling which meshes a node depends on. Calculate
 * turns changed edits into marks on the node or the model. AddManipulators has to run before
 * UpdateManipulators, which writes new handles over the old ones from m_nFirstManipulator on. The
 * kinds supply the handles themselves through MakeManipulators.
 */
#include "model/nodes/shared/PlacedNode.h"

#include "assets/Assets.h"
#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"
#include "geometry/Skin.h"
#include "model/TreeModel.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/NodeManipulator.h"
#include "model/graph/PropertyRecord.h"

#include <algorithm>

namespace
{
constexpr float c_fParentRadiusShare = 0.85f; // of its true radius, a parent reports this much
} // namespace

void CPlacedNode::Calculate()
{
    if (m_bRebuildingNodeEdits || !HasProperties())
        return;
    CNode::Calculate();

    bool bRebuildBar = false;
    for (const SPropertyRecord& record : GetPropertyRecords())
    {
        const COffsetProperty& edit = Edit(record.m_nIndex);
        if (!edit.IsOffsetChanged())
            continue;

        // An edit that was just taken back has changed too, but does not count as one; a flag that
        // is already set stays set.
        m_bEdited |= !edit.HasNoOffset();
        // Only noted here, so that the bar is rebuilt once after the loop, however many records
        // ask for it.
        bRebuildBar |= record.m_bRebuildPropertyBar;
        if (record.m_bDirtyNode)
            SetDirty();
        else if (record.m_bDirtyNodeGeometry)
            SetGeometryDirty();
        if (record.m_bModelReacts)
        {
            GetTreeModel()->OnObjectRecalculated();
            GetTreeModel()->MarkBatchesForRebuild();
        }
    }
    if (bRebuildBar && IsSelected())
        SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}

// ---- Handles ----

void CPlacedNode::AddManipulators(std::vector<CNodeManipulator>& vManipulators)
{
    // Reset before the early return, so that UpdateManipulators does nothing for a node that
    // offers no handles.
    m_nFirstManipulator = -1;
    if (!HasProperties() || !OffersManipulators())
        return;
    CNode::AddManipulators(vManipulators);
    std::ranges::move(MakeManipulators(), std::back_inserter(vManipulators));
}

void CPlacedNode::UpdateManipulators(std::vector<CNodeManipulator>& vManipulators)
{
    if (m_nFirstManipulator < 0)
        return;
    MarkManipulatorsMade();

    int nIndex = m_nFirstManipulator;
    for (CNodeManipulator& handle : MakeManipulators())
    {
        // The handles must come in the order in which they were added, as each overwrites by
        // index. In a list of 5 with the first at 3, a third handle would land on index 5 and is
        // refused.
        if (nIndex >= std::ssize(vManipulators))
        {
            Printf("<warning>[INTERNAL WARNING]Node manipulator out of bounds [%s, %d].\n", GetName(), nIndex);
            return;
        }
        vManipulators[nIndex++] = std::move(handle);
    }
}

SPlacementSpot CPlacedNode::FindHandleSpot(const RylVector3& vecFallback) const
{
    const CNode* pParent = GetParentNode();
    SPlacementSpot spot;
    // The position is clamped to the parent: 0.9 with an offset of 0.3 gives 1, its far end. The
    // parent is asked only if it has a length.
    if (pParent && pParent->GetLength() > 0.0f &&
        pParent->PlaceChild({.m_fPercent = Clamp01(GetPositionOffset() + m_fAbsoluteStartPercent),
                             .m_fTurn = GetRotationOffset() + m_fAngleStartPercent,
                             .m_uiSeedId = m_uiSeedId,
                             .m_pGenerator = m_pGenerator},
                            spot))
        return spot;
    return {vecFallback, m_matStart, m_matStart};
}

// ---- Placement and geometry ----

float CPlacedNode::GetFloatingDistance(const COffsetProperty& inner, const COffsetProperty& outer, float fShare,
                                       float fExponent) const
{
    // The edit of the outer distance is not scaled by the profile.
    const float fMin = inner.GetFloat() * inner.EvaluateCurve(m_fRelativeStartPercent);
    // The outer distance is never less than the inner one, so a greater share cannot bring the
    // node closer.
    const float fMax = std::max(fMin, outer.GetBaseFloat() * outer.EvaluateCurve(m_fRelativeStartPercent) +
                                          outer.GetOffsetValue().ToFloat());

    // 0 to a negative power has no value.
    const float t = std::pow(std::max(fShare, 0.0f), fExponent);
    // With distances 1 and 3, a share of 0.25 and an exponent of 0.5, t is 0.5 and the distance 2,
    // before the size scalar. A power that is not finite counts as 1, the outer distance.
    const float fDistance = GetSizeScalar() * Lerp(fMin, fMax, std::isfinite(t) ? t : 1.0f);
    // Undoes the parent's reduction: a reported 1.7 stands for a radius of 2. A negative radius
    // adds nothing.
    return m_fParentRadius >= 0.0f ? fDistance + m_fParentRadius / c_fParentRadiusShare : fDistance;
}

float CPlacedNode::GetBandMultiplier(const CSplineProperty& inner, const CSplineProperty& outer)
{
    // Inner 2 and outer 5 give 4. An outer distance below the inner one gives 1, never less.
    return 1.0f + std::max(0.0f, outer.GetCurveValue() - inner.GetCurveValue());
}

SLodBasis CPlacedNode::MeasureSizes(const CSplineProperty& size)
{
    const RylBezierSpline* pCurve = size.GetParentSpline();
    const float fVariance = std::abs(size.GetVariance());
    // Size 2 with a curve from 0.5 to 1 and a variance of 0.3 gives 2.3 and 0.7. Without a curve
    // the factor is 1.
    return {.m_fLargestLeaf = size.GetCurveValue() * (pCurve ? pCurve->GetMaxY() : 1.0f) + fVariance,
            .m_fSmallestLeaf = size.GetCurveValue() * (pCurve ? pCurve->GetMinY() : 1.0f) - fVariance};
}

void CPlacedNode::SetFaces(CSkin& skin, std::span<const uint32_t> triangles, std::span<const uint32_t> quads)
{
    skin.SetIndices(triangles);
    skin.ClearQuadIndices(/*bFree=*/quads.empty());
    // The copy below writes in place and does not grow the list, so the size has to be set first.
    skin.ResizeQuadIndices(static_cast<uint32_t>(quads.size()));
    std::ranges::copy(quads, skin.QuadIndices().begin());
}

// ---- Meshes and collections ----

std::vector<int> CPlacedNode::GetCollections() const
{
    std::vector<int> vMeshIds;
    m_pGenerator->GetEnabledCollections(vMeshIds);
    return vMeshIds;
}

bool CPlacedNode::UsesMeshFrom(const AssetIdSet& setMeshIds) const
{
    return setMeshIds.contains(GetMeshChoice()) ||
           std::ranges::any_of(setMeshIds, [&](int nMeshId) { return UsesMeshForce(nMeshId); }) ||
           std::ranges::any_of(GetCollections(), [&](int nMeshId) { return setMeshIds.contains(nMeshId); });
}

bool CPlacedNode::WaitsForCollections(int nMeshId) const
{
    const CAssets& assets = GetTreeModel()->GetAssets();
    // With no collection about there is nothing to wait for, and a node that feeds one does not
    // wait even if it uses one itself.
    if (!assets.AnyMeshIsCollection() || m_pGenerator->HasEnabledCollections())
        return false;
    return assets.IsMeshCollection(nMeshId) ||
           std::ranges::any_of(m_vForceProperties, [&](const SForceProperty& entry) {
               return entry.IsEnabled() && entry.m_pForce->IsMeshForce() &&
                      assets.IsMeshCollection(entry.m_pForce->GetMeshIndex());
           });
}
