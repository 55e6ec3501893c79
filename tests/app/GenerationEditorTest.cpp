// The generation editor in the main window, worked with the mouse and the keys.
#include "editors/generation/GenerationEditor.h"

#include "app/MainWindow.h"
#include "assets/Assets.h"
#include "editors/generation/GenerationCommands.h"
#include "editors/generation/GenerationEditorDock.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "support/framework/TempFolder.h"
#include "tree_window/TreeWindow.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
class CMainWindowWithoutFileDialogs : public MainWindow
{
public:
    QString m_strPath;

    QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return m_strPath; }
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return m_strPath;
    }
};

class GenerationEditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().clear();
        m_pMain = std::make_unique<CMainWindowWithoutFileDialogs>();
        m_pMain->GetFiles().New();
        m_pMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pMain.get()));
        Settle();
    }

    void TearDown() override { EXPECT_EQ(m_pMain->GetErrorCount(), 0); }

    CGenerationEditor& Editor() const { return m_pMain->GetDocks().GetGenerationDock().GetEditor(); }
    QWidget* View() const { return Editor().GetHostWidget(); }
    CTreeWindow& Window() const { return *m_pMain->GetActiveTreeWindow(); }
    CTreeModel& Model() const { return Window().m_cTreeModel; }
    QPoint At(const CGenerator* pGenerator) const { return Editor().MapToHost(*pGenerator); }

    void Settle() const
    {
        QTest::qWait(30);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Editor().IsAnimating() && !Window().IsUndoStepOpen(); }, 30000));
    }

    void Click(const QPoint& pt, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::mouseClick(View(), Qt::LeftButton, modifiers, pt);
        Settle();
    }

    void Drag(const QPoint& ptFrom, const QPoint& ptTo, Qt::MouseButton eButton = Qt::LeftButton) const
    {
        QTest::mouseMove(View(), ptFrom);
        QTest::qWait(30);
        QTest::mousePress(View(), eButton, {}, ptFrom);
        QTest::mouseMove(View(), ptTo);
        QTest::mouseRelease(View(), eButton, {}, ptTo);
        Settle();
    }

    // Follows the texts through the menu that is open.
    void Choose(const QStringList& vPath) const
    {
        auto* pwTop = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(pwTop);
        QAction* pChosen = pwTop->menuAction();
        for (const QString& strText : vPath)
        {
            const QList<QAction*> vEntries = pChosen->menu()->actions();
            const auto it =
                std::ranges::find(vEntries, strText, [](QAction* p) { return p->text().section('\t', 0, 0); });
            ASSERT_TRUE(it != vEntries.end() && (*it)->isEnabled()) << strText.toStdString();
            pChosen = *it;
        }
        pwTop->close();
        pChosen->trigger();
        Settle();
    }

    void ChooseOn(const CGenerator* pGenerator, const QStringList& vPath) const
    {
        QTest::mouseClick(View(), Qt::RightButton, {}, At(pGenerator));
        Choose(vPath);
    }

    CGenerator* Add(const CGenerator* pParent, const QString& strKind) const
    {
        ChooseOn(pParent, {"Add generator", "Default generator", strKind});
        return Model().m_vGenerators.back();
    }

    CGenerator* ParentOf(const CGenerator* pGenerator) const
    {
        std::vector<CGenerator*> vParents;
        Model().GetParentGenerators(pGenerator, vParents);
        return vParents.size() == 1 ? vParents.front() : nullptr;
    }

    CTempFolder m_folder;
    std::unique_ptr<CMainWindowWithoutFileDialogs> m_pMain;
};
} // namespace

TEST_F(GenerationEditorTest, ATreeIsBuiltWithTheMouseAndUndoneStepByStep)
{
    CGenerator* pTree = Model().GetTreeGenerator();
    ChooseOn(pTree, {"Add generator", "Trunks", "Plain"});
    CGenerator* pTrunk = Model().m_vGenerators.back();
    CGenerator* pBranches = Add(pTrunk, "Spine");
    CGenerator* pLeaves = Add(pTrunk, "Leaf");
    EXPECT_GT(pLeaves->GetNodeCount(), 0u);

    Drag(At(pTrunk), At(pBranches));
    Drag(At(pBranches), At(pLeaves));
    EXPECT_EQ(Window().GetUndoCount(), 3u) << "a cycle and a leaf are refused";
    Drag(At(pLeaves), At(pBranches));
    EXPECT_EQ(ParentOf(pLeaves), pBranches);

    m_pMain->m_strPath = QString::fromStdString(m_folder.Path("bough.qnp"));
    Click(At(pBranches), Qt::ControlModifier);
    ChooseOn(pBranches, {"Save as template..."});
    ChooseOn(pTrunk, {"Add generator", "Template from file..."});
    ASSERT_EQ(Model().m_vGenerators.size(), 6u);
    EXPECT_EQ(ParentOf(ParentOf(Model().m_vGenerators.back())), pTrunk);
    EXPECT_GT(Model().m_vGenerators.back()->GetNodeCount(), 0u);

    for (const size_t uiLeft : {4, 4, 3, 2, 1})
    {
        Window().Undo();
        SysApp().RequestRedrawAll();
        Settle();
        EXPECT_EQ(Model().m_vGenerators.size(), uiLeft);
    }
    EXPECT_TRUE(Model().m_vLinks.empty());
    EXPECT_FALSE(Window().IsModified());
}

TEST_F(GenerationEditorTest, SelectsByClickBoxAndArrowsWhereverTheViewIs)
{
    CGenerator* pTrunk = Add(Model().GetTreeGenerator(), "Spine");
    CGenerator* pLeft = Add(pTrunk, "Leaf");
    CGenerator* pRight = Add(pLeft, "Leaf"); // beside it, since nothing grows on leaves
    const QPoint ptBefore = At(pTrunk);
    Drag({40, 40}, {60, 25}, Qt::MiddleButton);
    EXPECT_LE((At(pTrunk) - ptBefore - QPoint(20, -15)).manhattanLength(), 2);

    Drag({3, 3}, At(pRight));
    EXPECT_THAT(Model().GetSelectedGenerators(), ElementsAre(pLeft, pRight));
    Click(At(pLeft), Qt::ControlModifier);
    EXPECT_THAT(Model().GetSelectedGenerators(), ElementsAre(pRight));

    const std::pair<Qt::Key, CGenerator*> aSteps[] = {{Qt::Key_Left, pLeft},
                                                      {Qt::Key_Down, pTrunk},
                                                      {Qt::Key_C, pTrunk},
                                                      {Qt::Key_Up, pLeft},
                                                      {Qt::Key_Right, pRight}};
    for (const auto& [eKey, pExpected] : aSteps)
    {
        QTest::keyClick(View(), eKey);
        Settle();
        EXPECT_THAT(Model().GetSelectedGenerators(), ElementsAre(pExpected));
        EXPECT_EQ(At(pLeft) == At(pTrunk), eKey == Qt::Key_C) << "collapsed until the selection steps into it";
    }

    ChooseOn(pTrunk, {"Nodes", "Select all nodes"});
    EXPECT_TRUE(Model().m_bNodeEditing && pTrunk->GetNodes().front()->IsSelected());
    Click(At(pLeft));
    EXPECT_FALSE(Model().m_bNodeEditing);
    EXPECT_THAT(Model().GetSelectedGenerators(), ElementsAre(pLeft));
    Click({3, 3});
    EXPECT_THAT(Model().GetSelectedGenerators(), ElementsAre());
}

TEST_F(GenerationEditorTest, AGeneratorMayVanishWhileItIsDragged)
{
    CGenerator* pTrunk = Add(Model().GetTreeGenerator(), "Spine");
    const CGenerator* pLeaves = Add(pTrunk, "Leaf");
    QTest::mousePress(View(), Qt::LeftButton, {}, At(pLeaves));
    QTest::mouseMove(View(), At(Model().GetTreeGenerator()));
    ASSERT_TRUE(pLeaves->m_bDragged);

    Window().Undo();
    QTest::mouseRelease(View(), Qt::LeftButton, {}, At(Model().GetTreeGenerator()));
    Settle();
    EXPECT_EQ(Model().m_vLinks.size(), 1u);
}

TEST_F(GenerationEditorTest, EveryCommandRunsOnAGeneratorAndIsUndone)
{
    Add(Add(Model().GetTreeGenerator(), "Spine"), "Leaf");
    const size_t uiSteps = Window().GetUndoCount();
    for (int i = int(EGenerationCommand::Cut); i <= int(EGenerationCommand::ZoomToFit); ++i)
    {
        if (EGenerationCommand(i) == EGenerationCommand::Rename)
            continue;
        Click(At(Model().m_vGenerators[1]));
        Editor().GetCommands().GetAction(EGenerationCommand(i))->trigger();
        Settle();
        while (Window().GetUndoCount() > uiSteps)
            Window().Undo();
        SysApp().RequestRedrawAll();
        Settle();
        ASSERT_EQ(Model().m_vGenerators.size(), 3u) << i;
        ASSERT_EQ(Model().m_vLinks.size(), 2u) << i;
        EXPECT_TRUE(Model().m_vGenerators[1]->m_bHandDrawnSource && !Model().m_vGenerators[1]->IsHandDrawn()) << i;
    }
}

TEST_F(GenerationEditorTest, ADroppedMaterialGoesToTheGeneratorUnderThePointer)
{
    CGenerator* pTrunk = Add(Model().GetTreeGenerator(), "Spine");
    CGenerator* pLeaves = Add(pTrunk, "Leaf");
    Model().GetAssets().AddMaterial("Bark", 40);
    Model().OnMaterialsChanged(/*bGenerators=*/true, /*bNodes=*/true);

    QMimeData mime;
    WriteAssetDrag(mime, {EAssetKind::Material, 0, 40});
    QDragEnterEvent enter(At(pTrunk), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QDropEvent drop(At(pTrunk), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(View(), &enter);
    QApplication::sendEvent(View(), &drop);
    Settle();
    Choose({"Apply to branch"});

    for (const CGenerator* pGenerator : {pTrunk, pLeaves})
    {
        SUsedAssets used;
        pGenerator->MarkUsedAssets(used);
        EXPECT_EQ(used.Materials.contains(40), pGenerator == pTrunk);
    }
}
