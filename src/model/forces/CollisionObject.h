// A sphere or a capsule that describes a part of the tree to a physics engine. A sphere lies about the object's origin;
// a capsule runs from there along the object's Z axis.
#pragma once

#include "framework/object/RylDisplayObject.h"
#include "model/graph/QuercoriaBaseObject.h"

class CTreeModel;

// In model space.
struct SCollisionShape
{
    RylVector3 m_vecCenter;
    float m_fRadius = 0.0f;
    bool m_bCapsule = false;
    RylVector3 m_vecEnd; // a capsule's other centre
    std::string m_strUserData;
};

class CCollisionObject : public RylDisplayObject, public CQuercoriaBaseObject
{
public:
    explicit CCollisionObject(CTreeModel* pModel);

    void SetSelected(bool bSelected) override;
    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override { return "Collision"; }
    void Calculate() override;
    bool SupportsRendering3D() const override { return true; }
    bool IsPropertyShown(const RylProperty* /*pProperty*/) const override { return true; }

    CTreeModel* GetTreeModel() const { return m_pModel; }
    void SetShape(const RylVector3& vecStart, float fRadius, bool bCapsule, const RylVector3& vecEnd);
    SCollisionShape GetShape() const;
    bool IsCapsule() const;
    void Scale(float fFactor);

    // The wireframe, under the matrix that the caller has set.
    void Draw(int nPass, bool bCulled, const SCameraView& view) override;
    // The lit shell, after the scene; it applies the display matrix itself.
    void DrawTranslucent() const;

private:
    float GetRadius() const;
    float GetHeight() const;
    bool IsDrawn() const;
    void DrawShape() const;

    CTreeModel* const m_pModel;
    RylProperty* m_pType;
    RylProperty* m_pRadius;
    RylProperty* m_pHeight;
    RylProperty* m_pUserData;
};
