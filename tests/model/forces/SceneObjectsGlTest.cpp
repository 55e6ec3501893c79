/*
 * Draws forces, collision objects and the model's light into a small square target and judges each
 * one by the pixels it covers. A test sets an object's properties, and Show then clears the
 * target, loads the matrices, draws and counts. The counts are compared with an earlier count or
 * with a loose threshold, so a test does not depend on the exact picture. All draws in a test
 * share one view, so a change to it holds for the draws that follow.
 */
#include "gl/CameraView.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/RylLight.h"
#include "support/framework/MathMatchers.h"
#include "support/gl/GlFixture.h"
#include "support/model/ForceFixture.h"

namespace
{
constexpr int c_nSide = 160;

// An orthographic view of the origin, from the front and above.
class SceneObjectsGl : public CGlTest
{
protected:
    void SetUp() override
    {
        CGlTest::SetUp();
        ResizeTarget(c_nSide, c_nSide);
        m_view.m_sViewport = {0, 0, c_nSide, c_nSide};
        m_view.m_fIconSize = 60.0f;
        m_view.m_vecDirection = Normalized({-0.55f, 1.0f, -0.4f});
        // The cross product needs a direction that is not parallel to the Z axis, or the right
        // vector would have no length to normalize.
        m_view.m_vecRight = Normalized(Cross(m_view.m_vecDirection, c_vecUnitZ));
        m_view.m_vecUp = Cross(m_view.m_vecRight, m_view.m_vecDirection);
        // The three rows are unit vectors at right angles, so the transpose is the inverse and
        // takes world directions into view space. The view looks down its negative Z axis, hence
        // the minus.
        m_view.m_matModelView =
            RylMatrix4(RylMatrix3(m_view.m_vecRight, m_view.m_vecUp, -m_view.m_vecDirection).Transposed());
        m_model.m_bShadersDisabled = true;
        glEnable(GL_DEPTH_TEST);
    }

    // The number of pixels that the object covers.
    int Show(RylDisplayObject& object)
    {
        Clear();
        LoadGlOrtho(-20, 20, -20, 20, -50, 50);
        // The object's own matrix is applied first and the view second; swapping the factors would
        // turn the object about the wrong axes.
        glLoadMatrixf((object.GetMatrix() * m_view.m_matModelView).Data());
        object.Draw(0, false, m_view);
        return CountDrawnPixels();
    }

    CTestModel m_model;
    SCameraView m_view;
};
} // namespace

TEST_F(SceneObjectsGl, EveryForceTypeHasAnIconOfItsOwn)
{
    CForceObject* pForce = AddForce(m_model, EForceType::Direction);
    // Equal pictures collapse into one entry, so two types with the same icon leave the set short
    // of the type count.
    std::set<std::vector<uint32_t>> setPictures;
    for (int nType = 0; nType < c_nForceTypeCount; ++nType)
    {
        SetProperty(pForce, "Force:Type", nType);
        EXPECT_GT(Show(*pForce), 300) << pForce->GetName();
        setPictures.insert(Pixels());
    }
    EXPECT_EQ(std::ssize(setPictures), c_nForceTypeCount);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING) || glIsEnabled(GL_LIGHT1) || glIsEnabled(GL_BLEND));

    // A type outside the range must still draw something and print no message.
    SetProperty(pForce, "Force:Type", -3);
    EXPECT_GT(Show(*pForce), 0);
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(SceneObjectsGl, TheReachOfAForceShowsWhileItIsSelected)
{
    CForceObject* pForce = AddForce(m_model, EForceType::Magnet);
    SetProperty(pForce, "Force:Indicator scale", 0.3);
    SetProperty(pForce, "Attenuation:Type", 3);
    // The unselected icon is the baseline: selection must add over 300 pixels, and attenuation
    // type 1 over 200 more than type 3.
    const int nIcon = Show(*pForce);
    pForce->SetSelected(true);
    const int nOneCircle = Show(*pForce);
    SetProperty(pForce, "Attenuation:Type", 1);
    EXPECT_GT(nOneCircle, nIcon + 300);
    EXPECT_GT(Show(*pForce), nOneCircle + 200);
}

TEST_F(SceneObjectsGl, OnlyAMeshThatIsPartOfTheModelCastsAShadow)
{
    CForceObject* pIcon = AddForce(m_model, EForceType::Curl);
    CForceObject* pMesh = AddForce(m_model, EForceType::Mesh, AddFloorMesh(m_model));
    const int nUnselected = Show(*pMesh);
    pMesh->SetSelected(true);
    SetProperty(pMesh, "Attenuation:Type", 1);
    EXPECT_GT(Show(*pMesh), nUnselected);

    // In this pass the icon draws nothing, and neither does the mesh until it has been given a
    // material.
    m_view.m_bSquarePass = true;
    EXPECT_EQ(Show(*pIcon) + Show(*pMesh), 0);
    const int nMaterial = m_model.GetAssets().AddMaterial("Stone");
    pMesh->DropMaterial(m_model.GetAssets().GetMaterials()[nMaterial].ID);
    EXPECT_GT(Show(*pMesh), 2000);
    pMesh->SetHidden(true);
    EXPECT_EQ(Show(*pMesh), 0);
}

TEST_F(SceneObjectsGl, ACapsuleOfAnyRadiusIsDrawnAndLeavesNoClipPlane)
{
    CCollisionObject* pCapsule = CreateCollisionObject(&m_model);
    // The square of 1e-20f lies below the smallest normal float, so this radius tests nearly the
    // same arithmetic as zero without being equal to it.
    for (const float fRadius : {5.0f, 1e-20f, 0.0f})
    {
        pCapsule->SetShape({0, 0, -8}, fRadius, true, {0, 0, 8});
        const int nWire = Show(*pCapsule);
        pCapsule->DrawTranslucent();
        // The translucent part is drawn over the wire picture without a clear. Only radius 5 may
        // add more than 500 pixels.
        EXPECT_EQ(CountDrawnPixels() > nWire + 500, fRadius == 5.0f);
        EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
    }
}

TEST_F(SceneObjectsGl, TheLightTakesAFreeSlotAndShowsItselfInTheCorner)
{
    RylLight& light = *m_model.GetLight();
    // With slot 0 taken, the light has to move on to slot 1.
    glEnable(GL_LIGHT0);
    EXPECT_GT(Show(light), 500);
    EXPECT_NE(Pixel(c_nSide - 32, c_nSide - 32), c_uiClear);

    float afPosition[4];
    glGetLightfv(GL_LIGHT1, GL_POSITION, afPosition);
    // A fourth component of zero makes the light directional. GL hands positions back in eye
    // space, so the expected direction is put through the view matrix as well.
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1) && !glIsEnabled(GL_LIGHT7) && afPosition[3] == 0.0f);
    EXPECT_TRUE(
        IsNear(RylVector3::FromArray(afPosition), m_view.m_matModelView.TransformDirection(Normalized({0, -1, 1}))));

    m_view.m_eIconMode = EIconMode::SelectedOnly;
    EXPECT_EQ(Show(light), 0);
    EXPECT_EQ(m_app.m_strOutput, "");
}
