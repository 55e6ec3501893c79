// A tree window on the screen, with an application that serves it as the main window would.
#pragma once

#include "display/3dDisplaySystem.h"
#include "support/model/ModelFixture.h"
#include "tree_window/TreeWindow.h"
#include "tree_window/host/DisplaySystemGroupWidget.h"
#include "tree_window/host/DisplaySystemWidget.h"

#include <QImage>

class CWindowApp : public CTestApp
{
public:
    CTreeWindow* m_pWindow = nullptr;
    bool m_bGradientBackground = false;

    void RecordUndo(RylPropertyContainer* pObject, const std::string& strLabel, bool bCreated) override;
    void SelectAll(bool bSelect) override;
    void OnSelectionChanged() override;
    void MakeGLContextCurrent() override;
    RylDisplaySystem* GetActiveDisplaySystem() const override { return m_pWindow; }
    bool IsRenderingScreenshot() const override { return m_pWindow && m_pWindow->m_bRenderingScreenshot; }
    bool IsInteractiveEditing() const override { return m_pWindow && m_pWindow->IsManipulating(); }
    bool GetGradientBackground() const override { return m_bGradientBackground; }
};

// Positions are the view's pixels, counted from the bottom left. A test that prints an error must clear
// m_app.m_strOutput.
class CTreeWindowTest : public testing::Test
{
protected:
    CTreeWindowTest();
    ~CTreeWindowTest() override;

    // A generator of that kind that places that many nodes on each parent node.
    CGenerator* Add(const std::string& strKind, CGenerator* pParent, int nCount);
    // One straight, upright branch, 20 long, which Show then frames.
    CGenerator* AddTrunk();
    void Show(const QSize& size = {640, 480});
    // Does what the idle pass does, and answers the frame that it leads to.
    QImage Frame();

    void Move(const RylVector2& vecPixel);
    void Press(const RylVector2& vecPixel, Qt::MouseButton eButton = Qt::LeftButton);
    void Release(Qt::MouseButton eButton = Qt::LeftButton);
    void Click(const RylVector2& vecPixel);
    void Drag(const RylVector2& vecFrom, const RylVector2& vecTo, Qt::MouseButton eButton = Qt::LeftButton);
    void Key(int nKey, Qt::KeyboardModifiers modifiers = {});
    RylVector2 PixelOf(const RylVector3& vecPoint) const;
    QPointF ToWidget(const RylVector2& vecPixel) const;

    CWindowApp m_app;
    CTreeWindow& m_window = *new CTreeWindow; // the group widget owns it
    std::unique_ptr<CDisplaySystemGroupWidget> m_pwGroup;
    CDisplaySystemWidget* m_pwView;
    CTreeModel& m_model = m_window.m_cTreeModel;
    C3dDisplaySystem& m_display = m_window.GetDisplaySystem();

private:
    void SendMouse(QEvent::Type eType, Qt::MouseButton eButton);

    RylVector2 m_vecPointer;
    Qt::MouseButtons m_buttons;
};
