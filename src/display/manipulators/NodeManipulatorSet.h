// The handles of the selected nodes. Only those of the last selected node are shown; dragging one changes the same
// property on every selected node of that kind. Positions are window pixels.
#pragma once

#include "display/ViewMath.h"
#include "framework/properties/PropertyHandle.h"
#include "model/graph/NodeManipulator.h"

#include <unordered_set>

class CModelOwner;
class RylDisplayObject;

class CNodeManipulatorSet
{
public:
    void SetEnabled(bool bEnabled);
    // The hovered handle, and a drag of it, last as long as its node offers that property.
    void Rebuild(const std::vector<RylDisplayObject*>& vSelected);
    void Clear();
    // The nodes know their handles by their places in the list, so all entries go until the next Rebuild.
    void RemoveNode(const RylBase* pObject);
    bool NeedsRebuild() const;
    // Has the next Draw ask every node where its handles are now. Call it after a compute.
    void RequestFullRefresh() { m_bFullRefresh = true; }

    // True when another handle, or none, is under the pointer now.
    bool UpdateHover(const RylVector2& vecPixel, const SCameraView& view);
    bool IsHovering() const { return FindHovered() != nullptr; }
    // The name of the property under the pointer; empty during a drag.
    std::string GetHoverLabel() const;

    // Each answers whether a drag is, or was, going on.
    bool BeginDrag(const SCameraView& view, const RylVector2& vecPixel, CModelOwner& undo);
    bool Drag(const SCameraView& view, const RylVector2& vecPixel, const RylVector2& vecDelta);
    bool EndDrag();
    bool IsDragging() const { return m_bDragging; }

    void Draw(const SCameraView& view);

private:
    const CNodeManipulator* FindHovered() const;
    void DropHover();
    void Refresh();
    // The point on the line of the grabbed piece that is nearest to the pointer's ray.
    std::optional<RylVector3> GetHandlePoint(const SCameraView& view, const RylVector2& vecPixel) const;

    std::vector<CNodeManipulator> m_vEntries;
    std::vector<CPropertyHandle<>> m_vProperties; // of the entries that have one
    std::vector<CNode*> m_vNodes;                 // that have entries
    std::unordered_set<const RylBase*> m_setNodes;
    CNode* m_pCurrentNode = nullptr;
    bool m_bEnabled = true;
    bool m_bFullRefresh = false;
    bool m_bNodeRemoved = false;

    CNode* m_pHoveredNode = nullptr;
    CPropertyHandle<> m_pHoveredProperty;
    SWorldSegment m_sGrabbedPiece;
    bool m_bDragging = false;
    std::optional<RylVector3> m_lastDragPoint;
};

// The line along which a handle can be grabbed; empty for one that cannot be.
std::vector<RylVector3> GetHandleOutline(const CNodeManipulator& handle);
