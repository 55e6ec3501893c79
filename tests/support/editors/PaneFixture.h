// The five asset panes on a document, with an application and a shell that serve them as the main window would.
#pragma once

#include "editors/assets/AssetColorSetPane.h"
#include "editors/assets/AssetDisplacementPane.h"
#include "editors/assets/AssetMaskPane.h"
#include "editors/assets/AssetMaterialPane.h"
#include "editors/assets/AssetMeshPane.h"
#include "model/document/TreeDocument.h"
#include "support/assets/AssetFiles.h"
#include "widgets/Shell.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>

using Labels = std::vector<std::string>;

// The test is itself the application and the shell of its panes. No file or color dialog opens:
// requests for files are answered from m_vChosenFiles, and a color request only stores its
// callback for the test to call.
class CAssetPanesTest : public testing::Test, public CTestApp, public CShell
{
protected:
    CAssetPanesTest()
    {
        m_assets.ClearAssets();
        UpdateAssetPanes();
        for (CAssetPane* pPane : Panes())
            pPane->resize(400, 700);
    }

    std::vector<CAssetPane*> Panes() { return {&m_colorSets, &m_meshes, &m_materials, &m_masks, &m_displacements}; }

    // The labels recorded since the last call, which also closes the undo step.
    Labels TakeSteps()
    {
        m_document.CloseUndoStep();
        return std::exchange(m_vSteps, {});
    }

    void Undo()
    {
        // Closes the open step first, so that the undo takes back everything done since the last
        // one. The labels recorded so far are dropped with it.
        TakeSteps();
        m_document.Undo();
        UpdateAssetPanes();
    }

    void Import(CAssetPane& pane, const std::vector<std::string>& vPaths)
    {
        // The paths have to be queued before AddSpecial, because the request for files is answered
        // during that call. The answer empties the queue, so a later request gets nothing unless
        // it is filled again.
        for (const std::string& strPath : vPaths)
            m_vChosenFiles << QString::fromStdString(strPath);
        pane.AddSpecial();
    }

    // Finds the first action below the pane whose text matches exactly, including any ampersand
    // that marks a mnemonic. The list is not read again after the trigger, so the action may
    // delete its siblings.
    static void Trigger(CAssetPane& pane, const QString& strAction)
    {
        for (QAction* pAction : pane.findChildren<QAction*>())
        {
            if (pAction->text() == strAction)
                return pAction->trigger();
        }
        ADD_FAILURE() << strAction.toStdString();
    }

    static void Type(QWidget* pwField, const QString& strText)
    {
        // Selects the old text so that the typed text replaces it. An empty strText types nothing
        // and leaves the old text in place.
        QTest::keyClick(pwField, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pwField, strText);
        QTest::keyClick(pwField, Qt::Key_Return);
    }

    // Runs in the next modal dialog, which is then accepted.
    template <class TDialog>
    static void InNextDialog(std::function<void(TDialog&)> act)
    {
        // The timer fires once an event loop runs, which is the dialog's own when it is executed.
        // So this has to be called before the step that opens the dialog, and act is captured by
        // value because this function has returned by then.
        QTimer::singleShot(0, [act] {
            auto* pDialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pDialog, nullptr);
            act(*pDialog);
            pDialog->accept();
        });
    }

    // On that widget of the pane, or on its edge. False when the pane refuses the drag.
    static bool Drop(CAssetPane& pane, const QMimeData& mime, QWidget* pwTarget = nullptr)
    {
        // Both events go to the pane itself, in its coordinates, so the target is conveyed by
        // position alone. It must be a descendant of the pane for mapTo to work.
        const QPoint pt = pwTarget ? pwTarget->mapTo(&pane, pwTarget->rect().center()) : QPoint(1, 1);
        QDragEnterEvent enter(pt, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&pane, &enter);
        QDropEvent drop(pt, Qt::CopyAction, &mime, Qt::LeftButton, {});
        // A refused enter ends the drag here, and the drop is not sent.
        return enter.isAccepted() && QApplication::sendEvent(&pane, &drop);
    }

    static bool DropFiles(CAssetPane& pane, const std::vector<std::string>& vPaths, QWidget* pwTarget = nullptr)
    {
        QList<QUrl> vUrls;
        for (const std::string& strPath : vPaths)
            vUrls << QUrl::fromLocalFile(QString::fromStdString(strPath));
        QMimeData mime;
        mime.setUrls(vUrls);
        // The mime data can be a local because sendEvent delivers both events before Drop returns.
        return Drop(pane, mime, pwTarget);
    }

    void RecordUndo(RylPropertyContainer* pObject, const std::string& strLabel, bool bCreated) override
    {
        m_vSteps.push_back(strLabel);
        m_document.RecordUndo(pObject, strLabel, bCreated);
    }
    void UpdateAssetPanes() override
    {
        // Handing over the same model again serves as the refresh.
        for (CAssetPane* pPane : Panes())
            pPane->SetTreeModel(&m_model);
    }
    QStringList GetOpenFileNames(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::exchange(m_vChosenFiles, {});
    }
    QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        // Only the first queued path is used and the rest are dropped. An empty queue gives a null
        // string, like a canceled dialog.
        return std::exchange(m_vChosenFiles, {}).value(0);
    }
    void OpenColorDialog(const QString&, const QColor&, QObject*, std::function<void(const QColor&)> onChange,
                         const QPoint&) override
    {
        m_pickColor = std::move(onChange);
    }
    // An empty m_pickColor tells a test that no pane is listening for a color.
    void DisconnectColorDialog(QObject*) override { m_pickColor = nullptr; }

    Labels m_vSteps;
    QStringList m_vChosenFiles; // the next file dialog's answer
    std::function<void(const QColor&)> m_pickColor;

    CTempFolder m_folder;
    // Declared before the panes, which hold its model, so that it is destroyed after them. The two
    // references below bind into it and must follow it.
    CTreeDocument m_document;
    CTreeModel& m_model = m_document.m_cTreeModel;
    CAssets& m_assets = m_model.GetAssets();
    CAssetColorSetPane m_colorSets;
    CAssetMeshPane m_meshes;
    CAssetMaterialPane m_materials;
    CAssetMaskPane m_masks;
    CAssetDisplacementPane m_displacements;
};
