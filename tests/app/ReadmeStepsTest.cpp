// The ten steps of "A first tree in ten steps" in README.md, done as the page says, each with what the page promises;
// and a stroke drawn as docs/drawing.md says. A change of those pages changes this test.
#include "app/EditorDocks.h"
#include "assets/Assets.h"
#include "editors/assets/AssetMaterialPane.h"
#include "editors/curves/SplineButton.h"
#include "editors/curves/SplineEditorDialog.h"
#include "editors/properties/PropertyBar.h"
#include "support/app/ImageChecks.h"
#include "support/app/MainWindowFixture.h"
#include "support/editors/PropertyBarFixture.h"
#include "support/model/ModelFixture.h"
#include "support/tree_window/ModalAnswer.h"
#include "widgets/DoubleSpinBox.h"

#include <QFileInfo>
#include <QImage>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace
{
class ReadmeSteps : public CMainWindowFixture
{
protected:
    // Follows the texts through the popup menu that is open, closes it and runs the entry: at once, or once the menu
    // has closed, when it outlives that.
    static void ChooseInPopup(const QStringList& vPath, bool bLater, std::function<void()> beforeRun = {})
    {
        auto* pwTop = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(pwTop) << vPath.join(" > ").toStdString();
        QAction* pChosen = pwTop->menuAction();
        for (const QString& strText : vPath)
        {
            const QList<QAction*> vEntries = pChosen->menu()->actions();
            const auto it = std::ranges::find(vEntries, strText,
                                              [](QAction* p) { return p->text().remove('&').section('\t', 0, 0); });
            ASSERT_TRUE(it != vEntries.end() && (*it)->isEnabled()) << strText.toStdString();
            pChosen = *it;
        }
        pwTop->close();
        const auto Run = [pChosen, beforeRun] {
            if (beforeRun)
                beforeRun();
            pChosen->trigger();
        };
        if (bLater)
            QTimer::singleShot(0, pChosen, Run);
        else
            Run();
    }

    // "Add › Folder › Template in the Generation pane's toolbar".
    void AddFromToolBar(const QStringList& vPath) const
    {
        auto* pwToolBar = m_pMain->GetDocks().GetGenerationDock().findChild<QToolBar*>();
        ASSERT_TRUE(pwToolBar);
        QToolButton* pwAdd = nullptr;
        for (QAction* pAction : pwToolBar->actions())
        {
            if (pAction->text() == "Add")
                pwAdd = qobject_cast<QToolButton*>(pwToolBar->widgetForAction(pAction));
        }
        ASSERT_TRUE(pwAdd);
        QTimer::singleShot(100, [=] { ChooseInPopup(vPath, /*bLater=*/true); });
        QTest::mouseClick(pwAdd, Qt::LeftButton);
        Settle();
    }

    // An entry of a menu of the tree window's toolbar, such as "Wind › Enabled", and the answer to the dialog that it
    // opens.
    void ChooseOnRibbon(const QString& strButton, const QStringList& vPath,
                        std::function<void(QDialog&)> answer = {}) const
    {
        QPushButton* pwButton = nullptr;
        for (QPushButton* pw : m_pMain->findChildren<QPushButton*>("RibbonButton"))
            pwButton = pw->text() == strButton && pw->isVisible() ? pw : pwButton;
        ASSERT_TRUE(pwButton) << strButton.toStdString();
        QTimer::singleShot(100, [=] {
            ChooseInPopup(vPath, /*bLater=*/false, [answer] {
                if (answer)
                    AnswerNextDialog(answer);
            });
        });
        QTest::mouseClick(pwButton, Qt::LeftButton);
        Settle();
    }

    CGenerator* Named(const std::string& strName) const
    {
        for (CGenerator* pGenerator : Model().m_vGenerators)
        {
            if (pGenerator->GetName() == strName)
                return pGenerator;
        }
        return nullptr;
    }

    QWidget* TreeView() const { return Window().GetHostWidget(); }

    // What the view shows of the tree: without the text at its top and its bottom, and the fan and the light on its
    // right, which move of their own.
    QImage Frame() const
    {
        SysApp().RequestRedrawAll();
        Settle();
        const QImage frame = static_cast<QOpenGLWidget*>(TreeView())->grabFramebuffer();
        return frame.copy(0, 80, frame.width() * 4 / 5, frame.height() - 130);
    }

    void DragInView(Qt::MouseButton eButton, const QPoint& ptFrom, const QPoint& ptTo) const
    {
        QTest::mouseMove(TreeView(), ptFrom);
        QTest::mousePress(TreeView(), eButton, {}, ptFrom);
        for (int i = 1; i <= 6; ++i)
        {
            QTest::mouseMove(TreeView(), ptFrom + (ptTo - ptFrom) * i / 6);
            QTest::qWait(30);
        }
        QTest::mouseRelease(TreeView(), eButton, {}, ptTo);
        Settle();
    }

    // A widget of a row of the property bar, once a click on its group's header has brought it into view.
    template <typename TWidget>
    TWidget* RowWidget(const QString& strGroup, const QString& strRow) const
    {
        const CScrollableToolbox& sheet = m_pMain->GetDocks().GetPropertyBar()->GetSheet();
        const auto Find = [&]() -> TWidget* {
            const CScrollableToolboxItem* pRow = FindSheetItem(sheet, strGroup + ":" + strRow);
            for (QWidget* pwWidget : pRow ? pRow->GetWidgets() : std::vector<QWidget*>())
            {
                if (auto* pwFound = qobject_cast<TWidget*>(pwWidget); pwFound && pwFound->isVisible())
                    return pwFound;
            }
            return nullptr;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return FindSheetItem(sheet, strGroup) != nullptr; }, 5000));
        if (const CScrollableToolboxItem* pGroup = FindSheetItem(sheet, strGroup); pGroup && !Find())
        {
            for (QWidget* pwWidget : pGroup->GetWidgets())
            {
                if (pwWidget->objectName() == "PropertyGroupButton")
                    QTest::mouseClick(pwWidget, Qt::LeftButton);
            }
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return Find() != nullptr; }, 5000)) << strRow.toStdString();
        return Find();
    }

    void UndoFromTheEditMenu() const
    {
        for (const QMenu* pwMenu : m_pMain->menuBar()->findChildren<QMenu*>())
        {
            for (QAction* pAction : pwMenu->title() == "&Edit" ? pwMenu->actions() : QList<QAction*>())
            {
                if (pAction->text().remove('&').startsWith("Undo ") && pAction->isEnabled())
                    return pAction->trigger(), Settle();
            }
        }
        ADD_FAILURE() << "nothing to undo";
    }
};

} // namespace

TEST_F(ReadmeSteps, TheFirstTreeInTenLines)
{
    SCOPED_TRACE("step 1");
    // 1. File › New: the Generation pane holds one card, Tree.
    Trigger("New");
    ASSERT_EQ(Model().m_vGenerators.size(), 1u);
    EXPECT_EQ(Model().m_vGenerators.front()->GetName(), "Tree");

    SCOPED_TRACE("step 2");
    // 2. Click Tree, then Add › Trunks › Broadleaf: a trunk grows.
    Click(At(Model().GetTreeGenerator()));
    AddFromToolBar({"Trunks", "Broadleaf"});
    ASSERT_EQ(Model().m_vGenerators.size(), 2u);
    CGenerator* pTrunk = Model().m_vGenerators.back();
    EXPECT_EQ(pTrunk->GetName(), "Trunk");
    EXPECT_GT(pTrunk->GetNodeCount(), 0u);

    SCOPED_TRACE("step 3");
    // 3. With Trunk selected, Add › Branches › Spreading limbs; with the limbs selected, Add › Twigs › Alternate.
    EXPECT_TRUE(pTrunk->IsSelected());
    AddFromToolBar({"Branches", "Spreading limbs"});
    ASSERT_EQ(Model().m_vGenerators.size(), 3u);
    CGenerator* pLimbs = Model().m_vGenerators.back();
    EXPECT_TRUE(pLimbs->IsSelected());
    EXPECT_EQ(ParentOf(pLimbs), pTrunk);
    AddFromToolBar({"Twigs", "Alternate"});
    ASSERT_EQ(Model().m_vGenerators.size(), 4u);
    CGenerator* pTwigs = Model().m_vGenerators.back();
    EXPECT_EQ(ParentOf(pTwigs), pLimbs);

    SCOPED_TRACE("step 4");
    // 4. With the twigs selected, Add › Leaves › Cards; the templates bring their bark and leaf materials.
    EXPECT_TRUE(pTwigs->IsSelected());
    AddFromToolBar({"Leaves", "Cards"});
    ASSERT_EQ(Model().m_vGenerators.size(), 5u);
    CGenerator* pLeaves = Model().m_vGenerators.back();
    EXPECT_EQ(ParentOf(pLeaves), pTwigs);
    EXPECT_GT(pLeaves->GetNodeCount(), pTwigs->GetNodeCount());
    EXPECT_GE(Model().GetAssets().GetMaterials().size(), 2u);
    EXPECT_TRUE(ShowsSomething(Frame()));

    SCOPED_TRACE("step 5");
    // 5. The left button orbits, the middle one pans, the wheel zooms: each changes the view.
    const QPoint ptCentre = TreeView()->rect().center();
    QImage frame = Frame();
    for (const Qt::MouseButton eButton : {Qt::LeftButton, Qt::MiddleButton})
    {
        DragInView(eButton, ptCentre, ptCentre + QPoint(60, 20));
        const QImage moved = Frame();
        EXPECT_NE(moved, frame) << eButton;
        frame = moved;
    }
    QWheelEvent wheel(ptCentre, TreeView()->mapToGlobal(ptCentre), {}, {0, 240}, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(TreeView(), &wheel);
    EXPECT_NE(Frame(), frame);
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(SysApp().GetApplicationFolder() + "/../docs/navigation.md")));

    SCOPED_TRACE("step 6");
    // 6. A number of a generator changed in the property bar regrows the tree; Edit › Undo takes it back.
    Click(At(pLimbs));
    const std::vector<std::string> vBefore = DescribeTree(Model());
    auto* pwAngle = RowWidget<CDoubleSpinBox>("Spine", "Start angle");
    ASSERT_TRUE(pwAngle);
    pwAngle->setFocus();
    QTest::keyClick(pwAngle, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(pwAngle, QString::number(pwAngle->value() + 0.3));
    QTest::keyClick(pwAngle, Qt::Key_Return);
    Settle();
    SysApp().RequestRedrawAll();
    Settle();
    EXPECT_FALSE(IsSameTree(DescribeTree(Model()), vBefore));
    UndoFromTheEditMenu();
    SysApp().RequestRedrawAll();
    Settle();
    EXPECT_TRUE(IsSameTree(DescribeTree(Model()), vBefore));

    SCOPED_TRACE("step 7");
    // 7. The curve button beside the limbs' Length % in the Spine group shapes it.
    auto* pwCurve = RowWidget<CSplineButton>("Spine", "Length %");
    ASSERT_TRUE(pwCurve);
    QTest::mouseClick(pwCurve, Qt::LeftButton);
    Settle();
    EXPECT_TRUE(m_pMain->GetDocks().GetCurveEditor().isVisible());

    SCOPED_TRACE("step 8");
    // 8. The Materials pane's import button makes a material of a picture in one step, and the pane shows it; dragged
    // onto a generator card, it is used there.
    CAssetMaterialPane& pane = m_pMain->GetDocks().GetMaterialPane();
    const size_t uiMaterials = Model().GetAssets().GetMaterials().size();
    const std::string strPicture = SysApp().GetApplicationFolder() + "/../samples/textures/bark_ringed.jpg";
    m_pMain->m_strPath = QString::fromStdString(strPicture);
    QPushButton* pwImport = nullptr;
    for (QPushButton* pw : pane.findChildren<QPushButton*>())
        pwImport = pw->toolTip().startsWith("Broswe for a material") ? pw : pwImport;
    ASSERT_TRUE(pwImport);
    QTest::mouseClick(pwImport, Qt::LeftButton);
    Settle();
    ASSERT_EQ(Model().GetAssets().GetMaterials().size(), uiMaterials + 1);
    const SAssetMaterial& added = Model().GetAssets().GetMaterials().back();
    ASSERT_EQ(pane.GetCurrentIndex(), int(uiMaterials));
    EXPECT_EQ(QFileInfo(QString::fromStdString(added.Layers[LAYER_DIFFUSE].Filename)).canonicalFilePath(),
              QFileInfo(QString::fromStdString(strPicture)).canonicalFilePath());
    DropOn(pTrunk, {EAssetKind::Material, 0, added.ID});
    SUsedAssets used;
    pTrunk->MarkUsedAssets(used);
    EXPECT_TRUE(used.Materials.contains(added.ID));

    SCOPED_TRACE("step 9");
    // 9. Wind › Wind wizard..., answered as it stands: the tree moves, where it stood still before. Wind › Enabled, or
    // the key 8, switches the wind off and on.
    Click(At(pLeaves));
    const QImage still = Frame();
    QTest::qWait(300);
    ASSERT_EQ(Frame(), still);
    ChooseOnRibbon("Wind", {"Wind wizard..."}, [](QDialog&) {});
    EXPECT_TRUE(Model().IsWindOn());
    const QImage first = Frame();
    QTest::qWait(300);
    EXPECT_NE(Frame(), first);
    ChooseOnRibbon("Wind", {"Enabled"});
    EXPECT_FALSE(Model().IsWindOn());
    QTest::keyClick(TreeView(), Qt::Key_8);
    Settle();
    EXPECT_TRUE(Model().IsWindOn());

    SCOPED_TRACE("step 10");
    // 10. File › Save writes a document; File › Export image writes what the view shows.
    m_pMain->m_strPath = QString::fromStdString(m_folder.Path("first.qzh"));
    Trigger("Save");
    EXPECT_TRUE(QFileInfo::exists(m_pMain->m_strPath));
    EXPECT_FALSE(Window().IsModified());
    m_pMain->m_strPath = QString::fromStdString(m_folder.Path("first.png"));
    AnswerNextDialog([](QDialog&) {});
    Trigger("Export image...");
    const QImage image(m_pMain->m_strPath);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(ShowsSomething(image));
}

// docs/drawing.md: a hand-drawn generator, selected, grows a branch where a stroke is drawn with Space held.
TEST_F(ReadmeSteps, AStrokeWithSpaceHeldDrawsABranch)
{
    Click(At(Model().GetTreeGenerator()));
    AddFromToolBar({"Trunks", "Broadleaf"});
    CGenerator* pTrunk = Model().m_vGenerators.back();
    AddFromToolBar({"Hand Drawn", "Branch"});
    ASSERT_EQ(Model().m_vGenerators.size(), 3u);
    CGenerator* pDrawn = Model().m_vGenerators.back();
    EXPECT_EQ(ParentOf(pDrawn), pTrunk);
    const size_t uiBefore = pDrawn->GetNodeCount();

    // Without Space the left button orbits, and draws nothing.
    const QPoint ptStart = TreeView()->rect().center() + QPoint(0, TreeView()->height() / 8);
    DragInView(Qt::LeftButton, ptStart, ptStart + QPoint(80, -40));
    EXPECT_EQ(pDrawn->GetNodeCount(), uiBefore);

    QTest::keyPress(TreeView(), Qt::Key_Space);
    DragInView(Qt::LeftButton, ptStart, ptStart + QPoint(80, -40));
    QTest::keyRelease(TreeView(), Qt::Key_Space);
    Settle();
    EXPECT_EQ(pDrawn->GetNodeCount(), uiBefore + 1);
}
