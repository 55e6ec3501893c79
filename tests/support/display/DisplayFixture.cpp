/*
 * Runs a display system frame by frame with no window: each frame is pumped by hand, and mouse
 * states go straight to the display's handlers. SetUp sizes the target and sets the light and GL
 * state that Frame relies on. The helpers that add objects, change the view or perform a whole
 * click or drag end in a Frame, so their effect is computed and drawn on return. MoveTo, Press and
 * Release draw nothing.
 */
#include "support/display/DisplayFixture.h"

#include "gl/ShaderManager.h"
#include "model/forces/RylLight.h"
#include "support/model/ForceFixture.h"

void CDisplayTest::SShell::SelectAll(bool bSelect)
{
    m_pModel->SetAllSelected(bSelect, /*bDeselectModelFirst=*/true);
    m_pModel->GetLight()->SetSelected(bSelect);
}

void CDisplayTest::SetUp()
{
    CGlTest::SetUp();
    ResizeTarget(c_nWidth, c_nHeight);
    m_shell.m_pModel = &m_model;
    for (RylDisplayObject* pObject : m_display.GetObjectList())
        pObject->InitGraphics();
    m_model.GetShaderManager().GetLight() = {
        {0.5f, 0.45f, -0.74f}, {0.8f, 0.8f, 0.8f, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    m_display.InitResources();
    m_display.InitGLState(c_nWidth, c_nHeight);
    m_display.SetIconScale(2.0f);
}

void CDisplayTest::TearDown()
{
    // m_model and m_display refer into the document, so nothing may use them after this. The
    // output is checked afterwards, which also catches messages written while the document is
    // destroyed.
    m_document.reset();
    EXPECT_EQ(m_shell.m_strOutput, "");
    CGlTest::TearDown();
}

void CDisplayTest::Frame()
{
    m_document->Idle();
    if (m_model.m_bShadersOutOfDate)
        m_model.BuildShaders();
    m_display.UpdateViews();
    // Takes the active view, so UpdateViews has to come first.
    m_model.UpdateForFrame(m_display.GetActiveView());

    // glClear obeys the scissor box; one left enabled would confine the clear to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.44f, 0.49f, 0.56f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_display.Render();
}

CGenerator* CDisplayTest::AddTrunk()
{
    CGenerator* pTrunk = m_document->Add("Spine", m_model.GetTreeGenerator(), 1, "Trunk");
    for (const char* pszPath :
         {"Generation:First", "Generation:Last", "Spine:Perturbance", "Spine:Break chance", "Bifurcation:Chance"})
        SetProperty(pTrunk, pszPath, 0);
    GetCurve(pTrunk, "Spine:Length").SetVariance(0.0f);
    m_document->Idle();
    m_document->SelectOnly({});
    m_display.ZoomAll(/*bAllViewports=*/true);
    Frame();
    return pTrunk;
}

CForceObject* CDisplayTest::AddForceAt(const RylVector3& vecPosition)
{
    CForceObject* pForce = AddForce(m_model, EForceType::Magnet);
    pForce->SetTranslation(vecPosition);
    m_display.AddObject(pForce);
    Frame();
    return pForce;
}

void CDisplayTest::ShowFrontView()
{
    m_display.SetProjectionType(EProjectionType::XZPlane);
    m_display.UpdateViews();
    // The box runs from -5 to 25 in z, which leaves 5 units below and above a trunk 20 high.
    m_display.GetActiveProjection().ZoomBox({{-15, 0, -5}, {15, 0, 25}}, {}, {}, 1.0f);
    Frame();
}

void CDisplayTest::MoveTo(const RylVector2& vecPixel)
{
    // In two steps, because a long jump is dropped.
    const RylVector2 vecFrom = m_mouse.GetPosition();
    for (const RylVector2& vecNext : {Lerp(vecFrom, vecPixel, 0.5f), vecPixel})
    {
        // Taken before SetPosition overwrites the old position. From (0, 0) to (100, 40), both
        // steps have a delta of (50, 20).
        const RylVector2 vecDelta = vecNext - m_mouse.GetPosition();
        m_mouse.SetPosition(vecNext.x, vecNext.y);
        bool bIgnored = false;
        m_display.MouseMove(m_mouse, vecDelta, bIgnored);
    }
}

void CDisplayTest::Press(EMouseButton eButton)
{
    // The cast relies on both enumerations giving a button the same value. The shell's set changes
    // before the display is told, so a handler that asks for the held buttons sees the new state.
    m_shell.m_setButtons.insert(static_cast<EMouseAction>(eButton));
    m_mouse.SetButton(eButton);
    m_display.MousePress(m_mouse);
}

void CDisplayTest::Release(EMouseButton eButton)
{
    m_shell.m_setButtons.erase(static_cast<EMouseAction>(eButton));
    m_mouse.SetButton(eButton);
    m_display.MouseRelease(m_mouse);
}

void CDisplayTest::Click(const RylVector2& vecPixel)
{
    Drag(vecPixel, vecPixel);
}

void CDisplayTest::Drag(const RylVector2& vecFrom, const RylVector2& vecTo, EMouseButton eButton)
{
    MoveTo(vecFrom);
    Press(eButton);
    // Answers the pick of the press before the mouse moves on.
    Frame();
    MoveTo(vecTo);
    Release(eButton);
    Frame();
}

RylVector2 CDisplayTest::PixelOf(const RylVector3& vecPoint) const
{
    return ProjectToPixel(m_display.GetActiveView(), vecPoint);
}
