// A new document in the main window on the screen, worked with the mouse and the keys. File dialogs answer the
// path that the test has set. New generators draw their seeds from a fixed start, so a test grows the same tree
// whenever it runs: seeded from the clock, about one tree in fifteen has a trunk that breaks below its first branch.
#pragma once

#include "app/MainWindow.h"
#include "editors/generation/GenerationEditor.h"
#include "editors/generation/GenerationEditorDock.h"
#include "model/graph/Generator.h"
#include "support/app/IdlePass.h"
#include "support/framework/TempFolder.h"
#include "tree_window/TreeWindow.h"

#include "widgets/AssetDrag.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

class CMainWindowWithoutFileDialogs : public MainWindow
{
public:
    QString m_strPath;

    QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return m_strPath; }
    QStringList GetOpenFileNames(QWidget*, const QString&, const QString&, const QString&) override
    {
        return {m_strPath};
    }
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override
    {
        return m_strPath;
    }
};

class CMainWindowFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().clear();
        CGenerator::SetSeedSource(1);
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
        WaitForIdlePass(*m_pMain);
        const auto IsSettled = [&] {
            const CTreeWindow* pWindow = m_pMain->GetActiveTreeWindow();
            return !Editor().IsAnimating() && !(pWindow && pWindow->IsUndoStepOpen());
        };
        EXPECT_TRUE(QTest::qWaitFor(IsSettled, 30000));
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

    // Drops the asset on the generator's card, as a drag from an asset pane ends.
    void DropOn(const CGenerator* pGenerator, const SAssetDragData& sAsset) const
    {
        QMimeData mime;
        WriteAssetDrag(mime, sAsset);
        QDragEnterEvent enter(At(pGenerator), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QDropEvent drop(At(pGenerator), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(View(), &enter);
        QApplication::sendEvent(View(), &drop);
        Settle();
    }

    // Runs the enabled entry of the main menus with that text, without its mnemonic.
    void Trigger(const QString& strText) const
    {
        QList<QMenu*> vMenus = m_pMain->menuBar()->findChildren<QMenu*>();
        for (const QMenu* pMenu : vMenus)
        {
            for (QAction* pAction : pMenu->actions())
            {
                if (!pAction->menu() && pAction->isEnabled() &&
                    pAction->text().remove('&').section('\t', 0, 0) == strText)
                {
                    pAction->trigger();
                    return Settle();
                }
            }
        }
        ADD_FAILURE() << "no enabled entry " << strText.toStdString();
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
