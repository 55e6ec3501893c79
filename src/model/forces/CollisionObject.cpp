/*
 * Keeps a sphere or capsule as editable properties plus a transform, and converts between that
 * form and a shape in model space. SetShape turns end points and a radius into properties and a
 * matrix, and GetShape reads them back, so no second copy of the shape has to be kept in step.
 * Calculate derives the extents, and whether the height can be edited, from the same properties.
 */
#include "model/forces/CollisionObject.h"

#include "framework/app/RylSysApp.h"
#include "framework/properties/RylProperty.h"
#include "model/forces/PropertyRow.h"

namespace
{
// The values match the places of the names in the type property's list, so both must keep the same
// order.
enum EShape
{
    SHAPE_SPHERE = 0,
    SHAPE_CAPSULE = 1
};

// Expects a unit axis or zero. The axis itself becomes the frame's third vector, so that local Z
// runs along it, which is where GetShape looks for a capsule's end.
RylMatrix3 MakeFrameAlong(const RylVector3& vecAxis)
{
    if (vecAxis.IsZero())
        return {};
    // A helper almost parallel to the axis would leave a cross product near zero and no usable
    // side. An axis of (1, 0, 0) therefore takes Y, and (0, 0, 1) takes X.
    const RylVector3 vecHelper = std::abs(vecAxis.x) > 0.9999f ? c_vecUnitY : c_vecUnitX;
    const RylVector3 vecSide = Cross(vecAxis, vecHelper);
    RylMatrix3 matFrame(vecSide, Cross(vecAxis, vecSide), vecAxis);
    matFrame.Orthonormalize();
    return matFrame;
}
} // namespace

CCollisionObject::CCollisionObject(CTreeModel* pModel)
    : m_pModel(pModel),
      m_pType(SPropertyRow{"Collision object:Type", 0, -FLT_MAX, FLT_MAX, {"Sphere", "Capsule"}}.Create(*this)),
      m_pRadius(SPropertyRow{"Collision object:Radius", 5.0f}.Create(*this)),
      m_pHeight(SPropertyRow{"Collision object:Height", 10.0f, 0.1f}.Create(*this)),
      m_pUserData(SPropertyRow{"Collision object:User data", ""}.Create(*this))
{
    m_pUserData->SetListed(false);
    CreateTransformProperties(/*bTranslation=*/true, /*bRotation=*/true, /*bScale=*/false);
    for (const ETransformProperty eProperty : {TRANS_X, TRANS_Y, TRANS_Z, ROTATE_X, ROTATE_Y, ROTATE_Z, ROTATE_ANGLE})
        GetTransformProperty(eProperty)->SetListed(false);
    Refresh();
}

void CCollisionObject::SetSelected(bool bSelected)
{
    RylDisplayObject::SetSelected(bSelected);
    if (bSelected)
        SetHidden(false);
}

SObjectGuid CCollisionObject::GetClassGuid() const
{
    return {0x46FD4ED5, 0x4FB3642F, 0x0F394484, 0x66D4BE96};
}

void CCollisionObject::Calculate()
{
    RylDisplayObject::Calculate();

    const float fRadius = GetRadius();
    RylBoundingBox box;
    box.Grow(RylVector3(-fRadius, -fRadius, -fRadius));
    // Only the upper end moves with the height, as the origin is the first centre: radius 5 and
    // height 10 span Z from -5 to 15.
    box.Grow(RylVector3(fRadius, fRadius, IsCapsule() ? fRadius + GetHeight() : fRadius));
    SetExtents(box);

    m_pHeight->SetEnabled(IsCapsule());
    SysApp().RequestRedraw();
}

void CCollisionObject::SetShape(const RylVector3& vecStart, float fRadius, bool bCapsule, const RylVector3& vecEnd)
{
    m_pRadius->SetFloat(fRadius);
    m_pType->SetInt(bCapsule ? SHAPE_CAPSULE : SHAPE_SPHERE);

    // A sphere gets the default frame, and its height property keeps the old value.
    RylMatrix3 matFrame;
    if (bCapsule)
    {
        m_pHeight->SetFloat(Distance(vecStart, vecEnd));
        matFrame = MakeFrameAlong(Normalized(vecEnd - vecStart));
    }
    SetMatrix(RylMatrix4(matFrame, vecStart));
}

SCollisionShape CCollisionObject::GetShape() const
{
    const RylMatrix4 mat = GetMatrix();
    // For a sphere the end falls on the centre.
    const RylVector3 vecEnd = mat.TransformPoint({0.0f, 0.0f, IsCapsule() ? GetHeight() : 0.0f});
    return {mat.GetTranslation(), GetRadius(), IsCapsule(), vecEnd, m_pUserData->GetString()};
}

bool CCollisionObject::IsCapsule() const
{
    return m_pType->GetInt() == SHAPE_CAPSULE;
}

void CCollisionObject::Scale(float fFactor)
{
    m_pRadius->SetFloat(GetRadius() * fFactor);
    // The height is scaled for a sphere too, so a later switch to a capsule keeps the proportions.
    m_pHeight->SetFloat(GetHeight() * fFactor);
    SetTranslation(GetTranslation() * fFactor);
}

float CCollisionObject::GetRadius() const
{
    return static_cast<float>(m_pRadius->GetFloat());
}

float CCollisionObject::GetHeight() const
{
    return static_cast<float>(m_pHeight->GetFloat());
}
