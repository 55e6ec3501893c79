/*
 * Checks the geometry of collision objects and the copying and resetting of lights by values
 * alone, without drawing. Both suite names are aliases of one model fixture, so their tests start
 * from the same kind of model. The tests change an object through its setters or properties and
 * then read back the derived shape, extents or matrix.
 */
#include "model/forces/CollisionObject.h"
#include "model/forces/RylLight.h"
#include "support/framework/MathMatchers.h"
#include "support/model/ModelFixture.h"

using CollisionObject = CModelTest;
using Light = CModelTest;

TEST_F(CollisionObject, ACapsuleEndsWhereItWasToldToAlongAnyAxis)
{
    CCollisionObject* pObject = CreateCollisionObject(&m_model);
    const RylVector3 vecStart(1, 2, 3);
    // Both signs of an axis are tried because a capsule has to be turned to point along it. The
    // last entry has length 3, so that capsule is 9 long.
    for (const RylVector3& vecAxis : {c_vecUnitX, -c_vecUnitX, c_vecUnitY, c_vecUnitZ, -c_vecUnitZ, {1, -2, 2}})
    {
        pObject->SetShape(vecStart, 0.5f, true, vecStart + vecAxis * 3);
        const SCollisionShape sShape = pObject->GetShape();
        EXPECT_TRUE(sShape.m_bCapsule && sShape.m_fRadius == 0.5f && sShape.m_vecCenter == vecStart);
        EXPECT_TRUE(IsNear(sShape.m_vecEnd, vecStart + vecAxis * 3));
    }
    // Equal ends give no direction, so the capsule becomes 0.1 long and points up: 3 becomes 3.1.
    pObject->SetShape(vecStart, 0.5f, true, vecStart);
    EXPECT_TRUE(IsNear(pObject->GetShape().m_vecEnd, {1, 2, 3.1f}));
}

TEST_F(CollisionObject, ItsExtentsFollowItsShapeAndScale)
{
    CCollisionObject* pObject = CreateCollisionObject(&m_model);
    EXPECT_EQ(pObject->GetExtents(), (RylBoundingBox{{-5, -5, -5}, {5, 5, 5}}));
    SetProperty(pObject, "Collision object:Type", 1);
    pObject->SetTranslation({1, 2, 3});
    pObject->Scale(2);
    // Scaling also multiplies the position: the end goes from 3 + 10 = 13 to 26. The extents stay
    // relative to the object's own origin, where the top is 20 of length plus 10 of radius.
    EXPECT_EQ(pObject->GetShape().m_vecEnd, RylVector3(2, 4, 26));
    EXPECT_EQ(pObject->GetExtents(), (RylBoundingBox{{-10, -10, -10}, {10, 10, 30}}));
}

TEST_F(Light, IsCopiedToAnotherModelByItsButtonsAndResetToItsOwnDefault)
{
    // Writing the opposite of the current value makes every press a real change of the property.
    const auto Press = [](RylLight& light, const char* pszName) {
        RylProperty* pButton = light.FindProperty(pszName);
        pButton->SetBool(!pButton->GetBool());
    };
    RylLight& source = *m_model.GetLight();
    // This light is created apart from the model, so the source's values can reach it only through
    // copy and paste.
    RylLight target;
    const RylMatrix4 matDefault = target.GetMatrix();
    EXPECT_TRUE(IsNear(matDefault.Row(2), Normalized({0, -1, 1})));

    source.Property(ELight::Ambient).SetColor(0xFF0307C9);
    source.Property(ELight::Scalar).SetFloat(2.5);
    source.SetRotation({c_vecUnitY, 30});
    Press(source, "Light Commands:Copy");
    // Copying changes nothing in the model and leaves no undo record; the paste below has to leave
    // one.
    EXPECT_TRUE(m_app.m_vUndoRecords.empty());

    Press(target, "Light Commands:Paste");
    EXPECT_EQ(m_app.m_vUndoRecords.at(0).m_strLabel, "paste light");
    EXPECT_EQ(target.GetAmbient(), source.GetAmbient());
    EXPECT_EQ(target.GetColorScalar(), 2.5f);
    EXPECT_TRUE(IsNear(target.GetMatrix(), source.GetMatrix()));

    // The default is a tilted direction, so a reset has to restore that matrix and not the
    // identity.
    Press(target, "Transform:Rotation:Reset rotation");
    EXPECT_TRUE(IsNear(target.GetMatrix(), matDefault));
}
