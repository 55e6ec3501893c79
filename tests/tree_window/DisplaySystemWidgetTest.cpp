#include "tree_window/host/DisplaySystemWidget.h"

#include "gl/QtGuiLayer.h"
#include "support/framework/TestApp.h"
#include "widgets/AssetDrag.h"

#include <QMimeData>
#include <QTest>

namespace
{
using Log = std::vector<std::string>;

class CRecordingLayer : public CQtGuiLayer
{
public:
    explicit CRecordingLayer(Log& log) : m_log(log) {}

    std::string GetClassName() const override { return "Recorder"; }
    void ReleaseView() override { m_log.push_back("released"); }
    void Render() override { m_log.push_back("render"); }
    bool GetRepeatDraw() const override { return m_bRepeat; }
    bool IsBusy() const override { return m_bBusy; }
    void OnMousePress(const RylMouseState& mouse) override { Note("press", mouse); }
    void OnMouseRelease(const RylMouseState& mouse) override { Note("release", mouse); }
    bool OnMouseMove(const RylMouseState&, const RylVector2& vecDelta, bool&) override
    {
        m_log.push_back(FormatString("move %g %g", vecDelta.x, vecDelta.y));
        return true;
    }
    void KeyPressEvent(QKeyEvent* pEvent) override { m_log.push_back(FormatString("key %x", pEvent->key())); }

    bool m_bRepeat = false;
    bool m_bBusy = false;

private:
    void Note(const char* pszWhat, const RylMouseState& mouse)
    {
        m_log.push_back(FormatString("%s %d at %d %d", pszWhat, mouse.GetButton(), mouse.GetX(), mouse.GetY()));
    }

    Log& m_log;
};

class DisplaySystemWidget : public CAppTest
{
protected:
    DisplaySystemWidget()
    {
        m_pwView->setFixedSize(200, 100);
        m_pwView->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pwView.get()));
        m_log.clear();
    }

    void Send(QEvent::Type eType, const QPointF& pt, Qt::MouseButtons buttons)
    {
        QMouseEvent event(eType, pt, pt, Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_pwView.get(), &event);
    }

    Log m_log;
    CRecordingLayer* m_pLayer = new CRecordingLayer(m_log);
    std::unique_ptr<CDisplaySystemWidget> m_pwView =
        std::make_unique<CDisplaySystemWidget>(std::unique_ptr<RylDisplaySystem>(m_pLayer));
};
} // namespace

TEST_F(DisplaySystemWidget, DerivesPressesAndReleasesFromTheButtonsHeld)
{
    Send(QEvent::MouseButtonPress, {10, 30}, Qt::LeftButton | Qt::RightButton);
    Send(QEvent::MouseMove, {10, 30}, Qt::LeftButton | Qt::RightButton);
    Send(QEvent::MouseMove, {15, 20}, Qt::RightButton); // the left button was released elsewhere
    EXPECT_EQ(m_log, (Log{"press 0 at 10 70", "press 2 at 10 70", "move 5 10", "release 0 at 15 80"}));
    EXPECT_EQ(m_app.m_mapCalls["RequestGenerationEditorUpdate"], 1);
}

TEST_F(DisplaySystemWidget, TakesTabButLeavesAltReturn)
{
    QTest::keyClick(m_pwView.get(), Qt::Key_Tab);
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
    QApplication::sendEvent(m_pwView.get(), &event);
    EXPECT_EQ(std::ranges::count(m_log, "key 1000001"), 1);
    EXPECT_EQ(std::ranges::count(m_log, "key 1000004"), 0);
    EXPECT_FALSE(event.isAccepted());
}

TEST_F(DisplaySystemWidget, AcceptsOnlyAssetDrags)
{
    for (const bool bAsset : {false, true})
    {
        QMimeData mime;
        bAsset ? WriteAssetDrag(mime, {EAssetKind::Mesh, 0, 1}) : mime.setText("text");
        QDragEnterEvent event({5, 5}, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        QApplication::sendEvent(m_pwView.get(), &event);
        EXPECT_EQ(event.isAccepted(), bAsset);
    }
}

TEST_F(DisplaySystemWidget, GivesUpAfterFivePasses)
{
    m_pLayer->m_bRepeat = true;
    m_pwView->grabFramebuffer();
    EXPECT_EQ(m_log, Log(5, "render"));
    EXPECT_TRUE(m_app.Printed("Draw bailed out after 5 attemps"));
}

TEST_F(DisplaySystemWidget, LeavesABusyLayerAloneAndReleasesItsViewAtTheEnd)
{
    m_pLayer->m_bBusy = true;
    m_pwView->grabFramebuffer();
    Send(QEvent::MouseButtonPress, {10, 30}, Qt::LeftButton);
    m_pwView.reset();
    EXPECT_EQ(m_log, Log{"released"});
}

TEST_F(DisplaySystemWidget, PaintsNothingWhileTheSimplificationToolRuns)
{
    struct CSimplifyingApp : CTestApp
    {
        bool IsSimplifying() const override { return true; }
    } simplifying;
    m_pwView->grabFramebuffer();
    Send(QEvent::MouseButtonPress, {10, 30}, Qt::LeftButton);
    EXPECT_EQ(m_log, Log{});
}
