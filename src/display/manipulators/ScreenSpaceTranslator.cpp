/*
 * Moves a group of objects with the pointer, in the plane through the grabbed point that faces the
 * viewer. Begin fixes the anchor, the plane and the start position of each object; Drag intersects
 * the pointer's ray with that plane and sets start plus offset, so rounding errors do not add up
 * from one event to the next.
 */
#include "display/manipulators/ScreenSpaceTranslator.h"

#include "display/ViewMath.h"
#include "model/ModelOwner.h"
#include "model/graph/Node.h"
#include "model/nodes/shared/ControlPoint.h"

namespace
{
constexpr char c_szUndoLabel[] = "screen space translation";
} // namespace

void CScreenSpaceTranslator::Begin(const SCameraView& view, const RylVector2& vecPixel, float fDepth,
                                   const std::vector<RylDisplayObject*>& vObjects, CModelOwner& undo)
{
    // If the pixel cannot be unprojected, the translator is thus left inactive and Drag does
    // nothing.
    Reset();
    const auto vecAnchor = Unproject(view, vecPixel, fDepth);
    if (!vecAnchor)
        return;

    m_bActive = true;
    m_vecAnchor = *vecAnchor;
    m_sPlane = GetFacingPlane(view, m_vecAnchor);
    for (RylDisplayObject* pObject : vObjects)
    {
        if (const auto* pPoint = dynamic_cast<const CControlPoint*>(pObject))
        {
            pPoint->GetOwnerNode()->MarkHandDrawnChanged();
            undo.RecordUndo(pPoint->GetOwnerNode(), c_szUndoLabel);
            if (pPoint->IsMainPoint())
            {
                // The tangent handles are entered with their point. A handle that is also selected
                // is entered twice, which does no harm since both entries set the same position.
                Add(pPoint->GetInHandle());
                Add(pPoint->GetOutHandle());
            }
        }
        else
        {
            undo.RecordUndo(pObject, c_szUndoLabel);
        }
        Add(pObject);
    }
}

void CScreenSpaceTranslator::Add(RylDisplayObject* pObject)
{
    if (pObject)
        m_vEntries.push_back({pObject, pObject->GetTranslation()});
}

void CScreenSpaceTranslator::Drag(const SCameraView& view, const RylVector2& vecPixel)
{
    const auto vecHit = m_bActive ? IntersectPixelRay(view, vecPixel, m_sPlane) : std::nullopt;
    if (!vecHit || *vecHit == m_vecAnchor)
        return;

    m_bMoved = true;
    // By index: moving a control point may rebuild its curve, which removes the points and ends the drag.
    for (size_t i = 0; i < m_vEntries.size(); ++i)
        m_vEntries[i].m_pObject->SetTranslation(m_vEntries[i].m_vecStart + (*vecHit - m_vecAnchor));
}

void CScreenSpaceTranslator::RemoveObject(const RylBase* pObject)
{
    // The loss of one object ends the drag for all of them.
    if (std::ranges::find(m_vEntries, pObject, &SEntry::m_pObject) != m_vEntries.end())
        Reset();
}
