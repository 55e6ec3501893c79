// The generation editor in the main window, worked with the mouse and the keys.
#include "editors/generation/GenerationEditor.h"

#include "app/MainWindow.h"
#include "assets/Assets.h"
#include "editors/generation/GenerationCommands.h"
#include "editors/generation/GenerationEditorDock.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "support/app/MainWindowFixture.h"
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
class GenerationEditorTest : public CMainWindowFixture
{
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

    // The first drag would put the trunk under its own child, the second would put branches on a
    // leaf. Neither may add an undo step, so the count stays at the three additions.
    Drag(At(pTrunk), At(pBranches));
    Drag(At(pBranches), At(pLeaves));
    EXPECT_EQ(Window().GetUndoCount(), 3u) << "a cycle and a leaf are refused";
    Drag(At(pLeaves), At(pBranches));
    EXPECT_EQ(ParentOf(pLeaves), pBranches);

    m_pMain->m_strPath = QString::fromStdString(m_folder.Path("bough.qnp"));
    Click(At(pBranches), Qt::ControlModifier);
    ChooseOn(pBranches, {"Save as template..."});
    ChooseOn(pTrunk, {"Add generator", "Template from file..."});
    // Four generators were there and the template brings two, a branch and the leaf on it, which
    // is why the last one has the trunk as its grandparent.
    ASSERT_EQ(Model().m_vGenerators.size(), 6u);
    EXPECT_EQ(ParentOf(ParentOf(Model().m_vGenerators.back())), pTrunk);
    EXPECT_GT(Model().m_vGenerators.back()->GetNodeCount(), 0u);

    // Five steps are taken back. Undoing the template goes from 6 to 4, undoing the moved leaves
    // changes a link and no count, and the three additions then go one by one until only the tree
    // is left.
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

TEST_F(GenerationEditorTest, TheTemplateMenuHasAFolderOnlyWhereThereAreTemplates)
{
    QTest::mouseClick(View(), Qt::RightButton, {}, At(Model().GetTreeGenerator()));
    auto* pwTop = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(pwTop);
    const QList<QAction*> vEntries = pwTop->actions();
    const auto it = std::ranges::find(vEntries, "Add generator", [](QAction* p) { return p->text(); });
    // The end is tested first, since an iterator that found nothing must not be followed.
    ASSERT_TRUE(it != vEntries.end() && (*it)->menu());
    QStringList vFolders;
    for (const QAction* pEntry : (*it)->menu()->actions())
        vFolders << pEntry->text();
    // An open popup takes the mouse and the keys, so it is closed as soon as its texts are copied.
    pwTop->close();
    EXPECT_TRUE(vFolders.contains("Trunks")) << vFolders.join(", ").toStdString();
    EXPECT_FALSE(vFolders.contains("textures")) << vFolders.join(", ").toStdString();
}

TEST_F(GenerationEditorTest, SelectsByClickBoxAndArrowsWhereverTheViewIs)
{
    CGenerator* pTrunk = Add(Model().GetTreeGenerator(), "Spine");
    CGenerator* pLeft = Add(pTrunk, "Leaf");
    CGenerator* pRight = Add(pLeft, "Leaf"); // beside it, since nothing grows on leaves
    const QPoint ptBefore = At(pTrunk);
    // The drag goes 20 to the right and 15 up, and the generators must follow it to within two
    // pixels.
    Drag({40, 40}, {60, 25}, Qt::MiddleButton);
    EXPECT_LE((At(pTrunk) - ptBefore - QPoint(20, -15)).manhattanLength(), 2);

    // The box starts in an empty corner and ends on the right leaf. The trunk lies below the
    // leaves and stays outside.
    Drag({3, 3}, At(pRight));
    EXPECT_THAT(Model().GetSelectedGenerators(), ElementsAre(pLeft, pRight));
    Click(At(pLeft), Qt::ControlModifier);
    EXPECT_THAT(Model().GetSelectedGenerators(), ElementsAre(pRight));

    // Each key starts from the selection that the one before it left, so the order matters: left
    // and down reach the trunk, C collapses it, up opens it again on the way to its child, and
    // right returns to where the walk began.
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
        // The leaves of a collapsed trunk are placed where the trunk is, so equal positions mean
        // collapsed. That must hold right after C and after no other key.
        EXPECT_EQ(At(pLeft) == At(pTrunk), eKey == Qt::Key_C) << "collapsed until the selection steps into it";
    }

    ChooseOn(pTrunk, {"Nodes", "Select all nodes"});
    // Selecting nodes also turns node editing on, and the click on a generator that follows has to
    // end it.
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
    // The button is pressed and moved but not released, so the drag is still going on when the
    // undo comes.
    QTest::mousePress(View(), Qt::LeftButton, {}, At(pLeaves));
    QTest::mouseMove(View(), At(Model().GetTreeGenerator()));
    ASSERT_TRUE(pLeaves->m_bDragged);

    // This takes the leaves out of the model in the middle of their drag. The release must cope
    // with that, and pLeaves is not used from here on.
    Window().Undo();
    QTest::mouseRelease(View(), Qt::LeftButton, {}, At(Model().GetTreeGenerator()));
    Settle();
    // What remains is the link from the tree to the trunk; the release has made no new one.
    EXPECT_EQ(Model().m_vLinks.size(), 1u);
}

TEST_F(GenerationEditorTest, EveryCommandRunsOnAGeneratorAndIsUndone)
{
    Add(Add(Model().GetTreeGenerator(), "Spine"), "Leaf");
    const size_t uiSteps = Window().GetUndoCount();
    // Walks the enum by value, so a command added between Cut and ZoomToFit is tested without a
    // change here, while one placed outside that range is not.
    for (int i = int(EGenerationCommand::Cut); i <= int(EGenerationCommand::ZoomToFit); ++i)
    {
        if (EGenerationCommand(i) == EGenerationCommand::Rename)
            continue;
        // Looked up anew in each round instead of being kept in a pointer, since a command may
        // remove the generator and the undo bring it back.
        Click(At(Model().m_vGenerators[1]));
        Editor().GetCommands().GetAction(EGenerationCommand(i))->trigger();
        Settle();
        // Goes back to the count before the command, however many steps it made. For a command
        // that makes none, the loop does not run.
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
    // The material was added straight to the assets, so the model has to be told before the drop.
    Model().OnMaterialsChanged(/*bGenerators=*/true, /*bNodes=*/true);

    DropOn(pTrunk, {EAssetKind::Material, 0, 40});
    // A branch has more than one surface to choose from, so the drop opens a menu and nothing is
    // applied until an entry is picked.
    Choose({"Apply to branch"});

    for (const CGenerator* pGenerator : {pTrunk, pLeaves})
    {
        SUsedAssets used;
        pGenerator->MarkUsedAssets(used);
        // Checks both ways at once: the trunk must use the material and the leaves must not.
        EXPECT_EQ(used.Materials.contains(40), pGenerator == pTrunk);
    }
}

TEST_F(GenerationEditorTest, HidingAndCollapsingAreSavedWithoutAnUndoStep)
{
    CGenerator* pTrunk = Add(Model().GetTreeGenerator(), "Spine");
    CGenerator* pBranches = Add(pTrunk, "Spine");
    m_pMain->m_strPath = QString::fromStdString(m_folder.Path("oak.qzh"));
    // Saving first gives the window its name and a clean state, against which each key is then
    // judged.
    m_pMain->GetFiles().Save(Window());
    const size_t uiUndoSteps = Window().GetUndoCount();

    const std::pair<Qt::Key, CGenerator*> aCases[] = {{Qt::Key_H, pBranches}, {Qt::Key_C, pTrunk}};
    for (const auto& [eKey, pGenerator] : aCases)
    {
        SCOPED_TRACE(QTest::toString(eKey));
        ASSERT_FALSE(Window().IsModified());
        Click(At(pGenerator));
        QTest::keyClick(View(), eKey);
        Settle();
        EXPECT_TRUE(pBranches->IsHidden() || pTrunk->IsCollapsed());
        EXPECT_TRUE(Window().IsModified()) << "quitting would ask to save";
        // The star after the name marks unsaved changes.
        EXPECT_EQ(Window().GetName(), "oak.qzh*");
        EXPECT_EQ(Window().GetUndoCount(), uiUndoSteps);
        // Clears the modified state again, which the next round and the check at the end rely on.
        m_pMain->GetFiles().Save(Window());
    }

    // Nothing to hide changes nothing.
    SysApp().SelectAll(false);
    Model().ApplyVisibilityAction(EVisibilityAction::ToggleHidden);
    Settle();
    EXPECT_FALSE(Window().IsModified());
}
