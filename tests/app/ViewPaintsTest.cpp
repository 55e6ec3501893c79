// What the tree view paints for the commonest actions: every frame draws the whole tree again, and where the drawing
// is done in software each extra one is a wait the user sees, so each action is one frame, and the property bar
// shows the new selection before it.
#include "app/EditorDocks.h"
#include "editors/properties/PropertyBar.h"
#include "support/app/MainWindowFixture.h"
#include "support/model/ModelFixture.h"

#include <QMouseEvent>

namespace
{
// Counts the view's paints, and notes the property bar's title at the first one.
class CPaintCounter : public QObject
{
public:
    CPaintCounter(QWidget& view, const QDockWidget& bar) : m_view(view), m_bar(bar) { view.installEventFilter(this); }
    ~CPaintCounter() override { m_view.removeEventFilter(this); }

    int m_nPaints = 0;
    QString m_strTitleAtFirstPaint;

protected:
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint && m_nPaints++ == 0)
            m_strTitleAtFirstPaint = m_bar.windowTitle();
        return false;
    }

private:
    QWidget& m_view;
    const QDockWidget& m_bar;
};

class ViewPaintsTest : public CMainWindowFixture
{
protected:
    void SetUp() override
    {
        CMainWindowFixture::SetUp();
        m_pTrunk = Add(Model().GetTreeGenerator(), "Spine");
        SetProperty(m_pTrunk, "Spine:Length", 20.0);
        Window().SlotZoomAll();
        Settle();
        QTest::qWait(100);
        Settle();
    }

    // The paints that an action asks for come after the idle pass that serves it.
    void Quiet() const
    {
        Settle();
        QTest::qWait(200);
        Settle();
    }

    QWidget& TreeView() const { return *Window().GetHostWidget(); }
    QDockWidget& Bar() const { return *m_pMain->GetDocks().GetPropertyBar(); }
    QPoint Centre() const { return TreeView().rect().center(); }

    // Moves the pointer there with no button held, and lets the frame that the move asks for go by.
    void HoverAt(const QPoint& pt) const
    {
        QMouseEvent move(QEvent::MouseMove, pt, TreeView().mapToGlobal(pt), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(&TreeView(), &move);
        Quiet();
    }

    CGenerator* m_pTrunk = nullptr;
};
} // namespace

TEST_F(ViewPaintsTest, ACardClickPaintsTheViewOnceWithThePropertyBarFilledBefore)
{
    Click(At(Model().GetTreeGenerator()));
    TreeView().setFocus();
    Quiet();
    const QString strTitleBefore = Bar().windowTitle();

    const CPaintCounter paints(TreeView(), Bar());
    QTest::mouseClick(View(), Qt::LeftButton, {}, At(m_pTrunk));
    Quiet();
    ASSERT_TRUE(m_pTrunk->IsSelected());
    EXPECT_EQ(paints.m_nPaints, 1);
    EXPECT_NE(paints.m_strTitleAtFirstPaint.toStdString(), strTitleBefore.toStdString())
        << "the bar still showed the old selection, now " << Bar().windowTitle().toStdString();
}

TEST_F(ViewPaintsTest, AFocusChangeAloneDoesNotPaintTheView)
{
    TreeView().setFocus();
    Quiet();
    ASSERT_TRUE(TreeView().hasFocus());
    const CPaintCounter paints(TreeView(), Bar());
    View()->setFocus();
    Quiet();
    ASSERT_FALSE(TreeView().hasFocus());
    TreeView().setFocus();
    Quiet();
    EXPECT_EQ(paints.m_nPaints, 0);
}

TEST_F(ViewPaintsTest, APickInTheViewPaintsOnce)
{
    HoverAt(Centre());
    const CPaintCounter paints(TreeView(), Bar());
    QTest::mouseClick(&TreeView(), Qt::LeftButton, {}, Centre());
    Quiet();
    EXPECT_EQ(paints.m_nPaints, 1);
}

TEST_F(ViewPaintsTest, APropertyEditPaintsOnceAfterItsCompute)
{
    const CPaintCounter paints(TreeView(), Bar());
    SysApp().RecordUndo(m_pTrunk, "property change");
    SetProperty(m_pTrunk, "Spine:Length", 25.0);
    SysApp().RequestRedraw();
    Quiet();
    EXPECT_EQ(paints.m_nPaints, 1);
}

// The press moves nothing; the first move of the drag turns the camera and is the first frame.
TEST_F(ViewPaintsTest, AnOrbitStartsWithOnePaint)
{
    HoverAt(Centre());
    const CPaintCounter paints(TreeView(), Bar());
    QTest::mousePress(&TreeView(), Qt::LeftButton, {}, Centre());
    Quiet();
    EXPECT_EQ(paints.m_nPaints, 0) << "the press painted the camera unmoved";

    const QPoint ptTo = Centre() + QPoint(20, 0);
    QMouseEvent move(QEvent::MouseMove, ptTo, TreeView().mapToGlobal(ptTo), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&TreeView(), &move);
    Quiet();
    EXPECT_EQ(paints.m_nPaints, 1);
    QTest::mouseRelease(&TreeView(), Qt::LeftButton, {}, ptTo);
    Quiet();
    EXPECT_EQ(paints.m_nPaints, 1) << "the release painted the same frame again";
}
