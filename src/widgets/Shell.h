// The main window as views and editors see it. The bodies here are the answers of a shell with no documents and no
// panes, which stands in while none is registered; tests override just what they need. Refreshes, messages and undo
// go through RylSysApp.
#pragma once

#include "widgets/AssetDrag.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class CSplineProperty;
class CTreeDocument;
class CTreeModel;
class CTreeWindow;
class QMenu;
class QObject;
class RylPropertyContainer;
struct SWindWizardAnswers;

// Which of a curve property's two curves the curve editor shows.
enum class ECurveKind
{
    Parent = 1,
    Profile = 2
};

class CShell
{
public:
    // The newest shell is the one that Shell() answers, until it is destroyed.
    CShell();
    virtual ~CShell();
    CShell(const CShell&) = delete;
    CShell& operator=(const CShell&) = delete;

    // True in a run from the command line, where nothing may wait for a click.
    virtual bool IsBatchRun() const { return false; }

    // ---- The active document; null when none is open ----

    virtual CTreeModel* GetActiveModel() const { return nullptr; }
    virtual CTreeDocument* GetActiveDocument() const { return nullptr; }
    virtual CTreeWindow* GetActiveTreeWindow() const { return nullptr; }
    // Every open document, the active one among them.
    virtual std::vector<CTreeDocument*> ListOpenDocuments() const { return {}; }

    // ---- Property editing ----

    virtual void ClearPropertyBar() {}
    virtual bool UsesSmoothScrolling() const { return false; }
    // The colour dialog serves one receiver at a time, until it closes or the receiver is disconnected or destroyed.
    virtual void OpenColorDialog(const QString& /*strTitle*/, const QColor& /*color*/, QObject* /*pReceiver*/,
                                 std::function<void(const QColor&)> /*onChange*/, const QPoint& /*ptGlobal*/)
    {
    }
    virtual void DisconnectColorDialog(QObject* /*pReceiver*/) {}
    virtual void EditCurves(const std::vector<CSplineProperty*>& /*vCurves*/, ECurveKind, const QPoint& /*ptGlobal*/,
                            float /*fMinX*/, float /*fMaxX*/)
    {
    }

    // ---- Asset panes ----

    // Hands the active model to every pane again, after a list of assets has changed.
    virtual void UpdateAssetPanes() {}
    virtual void GotoAsset(EAssetKind, int /*nValue*/, bool /*bValueIsIndex*/) {}
    virtual void ImportMaterialAsset() {}
    // Like AddMeshAsset, followed by the mesh wizard.
    virtual void ImportMeshAsset() {}
    virtual void AddMeshAsset() {}
    virtual void ReloadAssetInAllWindows(const std::string& /*strFileName*/) {}

    // ---- Generation editor ----

    // Appends the entries that add a template below the selection.
    virtual void FillAddGeneratorMenu(QMenu&) {}
    // Adds a generator of the model's node template with that index below the selection.
    virtual void AddDefaultGenerator(int /*nNodeTemplate*/) {}

    // ---- Commands that the tree window offers too ----

    virtual void CompileTree() {}
    virtual void ComputeAmbientOcclusion() {}
    virtual void StepTimeline(int /*nFrames*/) {}

    // ---- What the views ask ----

    // Shows the wind wizard's dialog. False when it was cancelled.
    virtual bool AskWindWizard(SWindWizardAnswers&) { return false; }
    virtual void RequestColorSetPaneUpdate() {}

    // ---- Help ----

    virtual void OpenHelpTopic(const QString& /*strTopic*/) {}
    virtual void OpenContextHelp(const RylPropertyContainer* /*pObject*/, const QString& /*strGroup*/) {}
    virtual void OpenUrl(const QString& /*strAddress*/) {}
    virtual void OpenSampleModel() {}

    // ---- File dialogs. They start in the folder last used with the filter, else in the user's documents, never in
    // the program's folders unless the caller names its samples folder. They answer nothing when cancelled, and the
    // open dialogs leave auto-save backups out ----

    virtual QString GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                    const QString& strStartPath = {});
    virtual QStringList GetOpenFileNames(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                         const QString& strStartPath = {});
    virtual QString GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                    const QString& strProposedName = {}, QString* pSelectedFilter = nullptr);

private:
    CShell* m_pPrevious;
};

CShell& Shell();

// The filter of model files, under which the file dialogs remember the folder last used for models.
inline constexpr char c_szModelFilter[] = "Quercoria Models (*.qzh);;All files (*)";

// Where saving a model that has no folder of the user's starts, the folder part of what Save As proposes for a sample:
// the folder last used for models, else the user's documents, and never one of the program's.
QString GetFolderForSavingModels();
