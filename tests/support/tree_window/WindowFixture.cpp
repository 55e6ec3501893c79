#include "support/tree_window/WindowFixture.h"

#include <QTest>

void CWindowApp::RecordUndo(RylPropertyContainer* pObject, const std::string& strLabel, bool bCreated)
{
    CTestApp::RecordUndo(pObject, strLabel, bCreated);
    if (m_pWindow)
        m_pWindow->RecordUndo(pObject, strLabel, bCreated);
}

void CWindowApp::SelectAll(bool bSelect)
{
    if (m_pWindow)
        m_pWindow->SelectAll(bSelect);
    OnSelectionChanged();
}

void CWindowApp::OnSelectionChanged()
{
    CTestApp::OnSelectionChanged();
    if (!m_pWindow)
        return;
    std::vector<RylPropertyContainer*> vSelected;
    m_pWindow->GetSelectedObjects(vSelected);
    m_pWindow->OnSelectionChanged();
}

void CWindowApp::MakeGLContextCurrent()
{
    if (m_pWindow)
        m_pWindow->MakeContextCurrent();
}

CTreeWindowTest::CTreeWindowTest()
    : m_pwGroup(std::make_unique<CDisplaySystemGroupWidget>(std::unique_ptr<CTreeWindow>(&m_window))),
      m_pwView(m_pwGroup->GetGlWidget())
{
    m_app.m_pWindow = &m_window;
    CGenerator::SetSeedSource(1);
}

CTreeWindowTest::~CTreeWindowTest()
{
    m_app.m_pWindow = nullptr;
    m_pwGroup.reset();
    EXPECT_FALSE(m_app.Printed("[ERROR]")) << m_app.m_strOutput;
}

CGenerator* CTreeWindowTest::Add(const std::string& strKind, CGenerator* pParent, int nCount)
{
    CGenerator* pGenerator = CreateGenerator(&m_model, m_model.FindNodeTemplate(strKind));
    pGenerator->SetLevel(pParent->GetLevel() + 1);
    CreateLink(&m_model, pParent, pGenerator);
    SetCount(pGenerator, nCount);
    return pGenerator;
}

CGenerator* CTreeWindowTest::AddTrunk()
{
    CGenerator* pTrunk = Add("Spine", m_model.GetTreeGenerator(), 1);
    for (const char* pszPath :
         {"Generation:First", "Generation:Last", "Spine:Perturbance", "Spine:Break chance", "Bifurcation:Chance"})
        SetProperty(pTrunk, pszPath, 0);
    GetCurve(pTrunk, "Spine:Length").SetVariance(0.0f);
    return pTrunk;
}

void CTreeWindowTest::Show(const QSize& size)
{
    m_pwView->setFixedSize(size);
    m_pwGroup->show();
    m_window.OnViewCreated();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pwGroup.get()));
    m_app.SelectAll(false);
    Frame();
    m_window.Zoom(EZoomType::All);
    Frame();
    m_window.CloseUndoStep();
}

QImage CTreeWindowTest::Frame()
{
    m_window.Animate();
    m_window.Redraw();
    return m_pwView->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

QPointF CTreeWindowTest::ToWidget(const RylVector2& vecPixel) const
{
    return {vecPixel.x, m_pwView->height() - vecPixel.y};
}

void CTreeWindowTest::SendMouse(QEvent::Type eType, Qt::MouseButton eButton)
{
    m_app.m_setButtons.clear();
    for (const auto& [eHeld, eAction] :
         {std::pair(Qt::LeftButton, EMouseAction::Select), std::pair(Qt::MiddleButton, EMouseAction::Navigate),
          std::pair(Qt::RightButton, EMouseAction::Context)})
    {
        if (m_buttons.testFlag(eHeld))
            m_app.m_setButtons.insert(eAction);
    }
    const QPointF pt = ToWidget(m_vecPointer);
    QMouseEvent event(eType, pt, m_pwView->mapToGlobal(pt), eButton, m_buttons, Qt::NoModifier);
    QApplication::sendEvent(m_pwView, &event);
}

void CTreeWindowTest::Move(const RylVector2& vecPixel)
{
    m_vecPointer = vecPixel;
    SendMouse(QEvent::MouseMove, Qt::NoButton);
}

void CTreeWindowTest::Press(const RylVector2& vecPixel, Qt::MouseButton eButton)
{
    // The display system drops a move that jumps.
    Move(vecPixel + RylVector2(1.0f, 0.0f));
    Move(vecPixel);
    m_buttons |= eButton;
    SendMouse(QEvent::MouseButtonPress, eButton);
}

void CTreeWindowTest::Release(Qt::MouseButton eButton)
{
    m_buttons &= ~eButton;
    SendMouse(QEvent::MouseButtonRelease, eButton);
}

void CTreeWindowTest::Click(const RylVector2& vecPixel)
{
    Press(vecPixel);
    Release();
}

void CTreeWindowTest::Drag(const RylVector2& vecFrom, const RylVector2& vecTo, Qt::MouseButton eButton)
{
    constexpr int c_nSteps = 8;
    Press(vecFrom, eButton);
    for (int i = 1; i <= c_nSteps; ++i)
        Move(vecFrom + (vecTo - vecFrom) * (float(i) / c_nSteps));
    Release(eButton);
}

void CTreeWindowTest::Key(int nKey, Qt::KeyboardModifiers modifiers)
{
    m_app.m_bShift = modifiers.testFlag(Qt::ShiftModifier);
    m_app.m_bControl = modifiers.testFlag(Qt::ControlModifier);
    QKeyEvent event(QEvent::KeyPress, nKey, modifiers);
    QApplication::sendEvent(m_pwView, &event);
    m_app.m_bShift = m_app.m_bControl = false;
}

RylVector2 CTreeWindowTest::PixelOf(const RylVector3& vecPoint) const
{
    return ProjectToPixel(m_display.GetActiveView(), vecPoint);
}
