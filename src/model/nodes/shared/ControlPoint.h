// A knot or a handle of a hand-drawn spine, as the user selects and drags it. Its node owns it. Moving it stores an
// offset in the node's drawing, from which the next compute rebuilds the spine.
#pragma once

#include "framework/math/RylMatrix3.h"
#include "framework/object/RylDisplayObject.h"
#include "model/graph/QuercoriaBaseObject.h"

#include <array>

class CNode;

// What the curve tells a control point after each compute.
struct SControlPointPlacement
{
    RylVector3 m_vecCurvePoint;
    RylVector3 m_vecBase; // where it would be without the user's move
    RylMatrix3 m_matDraw; // from the drawing into model space
    RylVector3 m_vecSinkOffset;
    int m_nStyle = 0; // an EHandleStyle
};

class CControlPoint : public RylDisplayObject, public CQuercoriaBaseObject
{
public:
    // The points of one curve: a knot, then groups of out-handle, in-handle and knot.
    using Curve = std::vector<std::unique_ptr<CControlPoint>>;

    CControlPoint(CNode& owner, const Curve& vCurve, int nIndex);

    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override { return "Control Point"; }
    void SetSelected(bool bSelected) override;
    void Calculate() override;
    bool IsActionProperty(const RylProperty* pProperty) const override;
    void OnPropertyAction(RylProperty* pProperty) override;
    bool IsPropertyShown(const RylProperty* pProperty) const override;
    void OnTransformChanged(bool bFromParent) override;
    bool SupportsRendering3D() const override { return true; }
    bool IsCullable() const override { return false; }
    void Draw(int nPass, bool bCulled, const SCameraView& view) override;

    CNode* GetOwnerNode() const { return &m_cOwner; }
    int GetIndex() const { return m_nIndex; }
    bool IsMainPoint() const { return m_nIndex == GetMainIndex(); } // a knot, not a handle
    // A knot's handles; none for a handle, and on the far side of the first and the last knot.
    CControlPoint* GetInHandle() const { return IsMainPoint() ? Find(m_nIndex - 1) : nullptr; }
    CControlPoint* GetOutHandle() const { return IsMainPoint() ? Find(m_nIndex + 1) : nullptr; }
    // The knots on either side of the one that this point belongs to; none at the ends of the curve.
    CControlPoint* GetPreviousMain() const { return Find(GetMainIndex() - c_nStride); }
    CControlPoint* GetNextMain() const { return Find(GetMainIndex() + c_nStride); }

    // Is no edit: the node hears nothing of it.
    void Place(const SControlPointPlacement& placement);
    // Lengthens a knot's handles by a tenth for each unit.
    void ScaleHandles(float fDelta);

private:
    enum EAction
    {
        EDIT_GLOBAL,
        SELECT_NEXT,
        SELECT_PREVIOUS,
        SELECT_TO_END,
        SELECT_GROW,
        SELECT_SHRINK,
        ADD_AFTER,
        ADD_BEFORE,
        ACTION_COUNT
    };
    static constexpr int c_nStride = 3;

    int GetMainIndex() const { return (m_nIndex + 1) / c_nStride * c_nStride; }
    CControlPoint* Find(int nIndex) const;
    CControlPoint& GetMain() const { return *Find(GetMainIndex()); }
    std::vector<CControlPoint*> GetHandles() const; // of a knot; the in-handle first
    bool IsOwnerSelected() const { return GetMain().IsSelected(); }
    bool IsOnlyKnotSelected() const;

    void UpdateActionStates();
    void RunAction(EAction eAction);
    void StepSelection(CControlPoint* pTarget);
    void RequestKnotAfter(int nIndex);
    void SyncHandles();

    CNode& m_cOwner;
    const Curve& m_vCurve;
    const int m_nIndex;
    RylProperty* m_pStyle = nullptr;
    std::array<RylProperty*, ACTION_COUNT> m_apActions = {};

    RylMatrix3 m_matDrawInverse;
    RylVector3 m_vecBase;
    RylVector3 m_vecSinkOffset;
    RylVector3 m_vecLastTranslation; // what the node has been told
    bool m_bPlacing = false;
    bool m_bFollowing = false; // the opposite handle is moving this one
};
