// What views and editors ask of the main window.
#include "app/MainWindow.h"
#include "app/commands/ToolCommands.h"
#include "app/dialogs/HelpViewer.h"
#include "app/documents/DocumentTabs.h"
#include "assets/Assets.h"
#include "editors/assets/AssetMaterialPane.h"
#include "editors/assets/AssetMeshPane.h"
#include "editors/curves/SplineEditorDialog.h"
#include "editors/generation/GenerationEditor.h"
#include "editors/generation/GenerationEditorDock.h"
#include "editors/generation/GraphEdits.h"
#include "editors/properties/PropertyBar.h"
#include "editors/timeline/TimelineDockWidget.h"
#include "editors/wind/WindWizardDialog.h"
#include "gl/RylTexture.h"
#include "tree_window/TreeWindow.h"
#include "widgets/MiniColorDialog.h"

#include <QDesktopServices>
#include <QUrl>

// Null when no document is open. Most of the methods here start from this and do nothing in that
// case.
CTreeWindow* MainWindow::GetActiveTreeWindow() const
{
    return m_pwTabs->GetActive();
}

CTreeDocument* MainWindow::GetActiveDocument() const
{
    return GetActiveTreeWindow();
}

std::vector<CTreeDocument*> MainWindow::ListOpenDocuments() const
{
    std::vector<CTreeDocument*> vDocuments;
    for (CTreeWindow* pWindow : m_pwTabs->GetWindows())
    {
        if (pWindow)
            vDocuments.push_back(pWindow);
    }
    return vDocuments;
}

CTreeModel* MainWindow::GetActiveModel() const
{
    // A tab change makes another model the active one, so callers should ask again and not keep
    // the pointer.
    return GetActiveTreeWindow() ? &GetActiveTreeWindow()->m_cTreeModel : nullptr;
}

// ---- Property editing ----

void MainWindow::ClearPropertyBar()
{
    // The sheets let go of their objects within this call, so that the caller may change or remove
    // them. The request then has a later pass fill the bar again from what is selected by that
    // time.
    m_cDocks.GetPropertyBar()->SetSelectedPlugins({});
    m_cIdle.Request(EIdleWork::SheetSelection);
}

void MainWindow::OpenColorDialog(const QString& strTitle, const QColor& color, QObject* pReceiver,
                                 std::function<void(const QColor&)> onChange, const QPoint& ptGlobal)
{
    // All callers share one dialog, so the receiver goes along with the callback;
    // DisconnectColorDialog names the same object to end the connection.
    m_cDocks.GetColorDialog().Open(strTitle, color, pReceiver, std::move(onChange), ptGlobal);
}

void MainWindow::DisconnectColorDialog(QObject* pReceiver)
{
    m_cDocks.GetColorDialog().DisconnectFromReceiver(pReceiver);
}

void MainWindow::EditCurves(const std::vector<CSplineProperty*>& vCurves, ECurveKind eKind, const QPoint& ptGlobal,
                            float fMinX, float fMaxX)
{
    // The curve editor is shared as well. fMinX and fMaxX go on to it unchanged, as the bounds of
    // the horizontal axis.
    m_cDocks.GetCurveEditor().SetCurves(vCurves, eKind, ptGlobal, fMinX, fMaxX);
}

// ---- Assets ----

void MainWindow::GotoAsset(EAssetKind eKind, int nValue, bool bValueIsIndex)
{
    m_cDocks.GetPane(eKind).GotoAsset(nValue, bValueIsIndex);
}

void MainWindow::ImportMaterialAsset()
{
    m_cDocks.GetMaterialPane().AddSpecial();
}

void MainWindow::AddMeshes(bool bWithWizard)
{
    // The choice stays for the pane's own button too, until the next import asks again.
    CAssetMeshPane& pane = m_cDocks.GetMeshPane();
    pane.m_bShowMeshWizard = bWithWizard;
    pane.AddSpecial();
}

void MainWindow::ReloadAssetInAllWindows(const std::string& strFileName)
{
    // The file may be used by several open trees, so it is marked in each of them and not just in
    // the active one.
    for (CTreeWindow* pWindow : m_pwTabs->GetWindows())
        pWindow->m_cTreeModel.GetAssets().MarkTextureForReload(strFileName);
    // Purging deletes textures and needs a current context, so this must come before it. The purge
    // is not a full one here, in contrast to the one in the destructor.
    MakeGLContextCurrent();
    RylTexture::PurgeCache(/*bPurgeAll=*/false);
    RequestRedraw();
}

// ---- Commands that the tree window offers too ----

void MainWindow::FillAddGeneratorMenu(QMenu& menu)
{
    m_cDocks.GetGenerationDock().GetEditor().BuildTemplateMenu(menu);
}

void MainWindow::AddDefaultGenerator(int nNodeTemplate)
{
    // The leading colons are needed: within the class the plain name finds this method and hides
    // the free function that does the work. The request is ignored while busy, since it would
    // change the model under a running operation.
    if (CTreeModel* pModel = GetActiveModel(); pModel && !IsBusy())
        ::AddDefaultGenerator(*pModel, nNodeTemplate);
}

void MainWindow::ComputeAmbientOcclusion()
{
    // Refused while busy for the same reason: baking must not start on a document that is being
    // painted, loaded or computed.
    if (CTreeWindow* pWindow = GetActiveTreeWindow(); pWindow && !IsBusy())
        BakeAmbientOcclusion(*this, *pWindow);
}

void MainWindow::StepTimeline(int nFrames)
{
    m_cDocks.GetTimeline().StepFrames(nFrames);
}

bool MainWindow::AskWindWizard(SWindWizardAnswers& sAnswers)
{
    return CWindWizardDialog::Ask(sAnswers, this);
}

// ---- Help ----

void MainWindow::ShowHelp(const QString& strTopic, const QString& strHeading)
{
    // Made on first use and kept for later topics, with this window as its Qt parent. The pages
    // are looked for beside the application's folder: /opt/app/bin leads to /opt/app/bin/../docs,
    // which is /opt/app/docs.
    if (!m_pwHelp)
        m_pwHelp = new CHelpViewer(QString::fromStdString(GetApplicationFolder()) + "/../docs", this);
    m_pwHelp->ShowTopic(strTopic, strHeading);
}

void MainWindow::OpenContextHelp(const RylPropertyContainer* pObject, const QString& strGroup)
{
    // The object decides the topic, and the property group serves as the heading to show within
    // it.
    ShowHelp(GetHelpTopic(pObject), strGroup);
}

void MainWindow::OpenUrl(const QString& strAddress)
{
    // False means that the system could not open the address; the user then gets it in the message
    // and can copy it from there.
    if (!QDesktopServices::openUrl(QUrl(strAddress)))
        Printf("<alert>The address [%s] cannot be opened.\n", strAddress.toStdString());
}
