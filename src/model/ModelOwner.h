// What a tree model asks of the document that holds it. A model without a document uses this base class, which has
// no view and leaves undo to the application. What the document is doing at the moment (loading, saving,
// undoing) is published through RylSysApp::GetDocumentActivity.
#pragma once

#include <string>
#include <vector>

class CGenerator;
class CNode;
class RylDisplayObject;
class RylPropertyContainer;
struct SCameraView;
struct SWindWizardAnswers;

// What the pointer is about to do to the node under it, which decides how much is outlined.
enum class EEditOutlineMode
{
    Edit = 0,
    NavigationFocus = 1,
    ComputeFocus = 2
};

class CModelOwner
{
public:
    virtual ~CModelOwner() = default;

    // The view's list of forces, collision objects and control points.
    virtual bool HasView() const { return false; }
    virtual void AddSceneObject(RylDisplayObject*) {}
    virtual void RemoveSceneObject(RylDisplayObject*) {}
    virtual bool AbortManipulation() { return false; }
    virtual const SCameraView* GetActiveView() const { return nullptr; } // for view-based leaf culling
    virtual bool IsNavigationKeyHeld() const { return false; }
    virtual EEditOutlineMode GetEditOutlineMode() const { return EEditOutlineMode::Edit; }
    // Shown to a user who is there to close it; the program then prints the message and ends.
    virtual void ShowShaderError(const std::string& /*strMessage*/, const std::string& /*strDetails*/) {}
    // The objects that the property bar shows are about to be deleted.
    virtual void ClearPropertyBar() {}
    // A mesh was dropped on empty space: the view asks whether to make a mesh force of it.
    virtual void OfferMeshForce(int /*nMeshIndex*/) {}

    // Adds a template file's generators to the model, unselected and linked to nothing outside the template. A missing
    // or bad file is reported on the console.
    virtual void LoadHandDrawnTemplate(const std::string& /*strPath*/) {}

    // Dialogs. An empty name, or false, means that the user cancelled.
    virtual std::string AskOpenFileName(const std::string& /*strCaption*/, const std::string& /*strFilter*/)
    {
        return {};
    }
    virtual std::string AskSaveFileName(const std::string& /*strCaption*/, const std::string& /*strFilter*/)
    {
        return {};
    }
    virtual bool AskWindWizard(SWindWizardAnswers&) { return false; }
    virtual bool AskYesNo(const std::string& /*strTitle*/, const std::string& /*strQuestion*/) { return false; }

    // What the document stores has changed without an undo step, as hiding and collapsing change it.
    virtual void MarkModified() {}
    // Call before changing or deleting an object, or with bCreated after creating one.
    virtual void RecordUndo(RylPropertyContainer* pObject, const std::string& strLabel, bool bCreated = false);
    // These nodes are about to go with all below them, whatever the cause: undo must be able to bring their edits back.
    virtual void OnDeletingNodes(const std::vector<CNode*>&) {}
    // Takes back the edit whose compute the user cancelled.
    virtual void RevertCancelledEdit();
    // The edits made so far have their compute behind them: a later cancel takes none of them back.
    virtual void OnComputeCompleted() {}
    // A compute has grown these nodes, each where its generator holds the record of a node that had not grown: they
    // take on what the user did to it.
    virtual void OnHeldNodesGrown(const std::vector<CNode*>& /*vNodes*/) {}
    // Each compute run ends with this, completed or cancelled.
    virtual void OnComputeRunEnded() {}
    // Called after every compute, which may have replaced the nodes that the history names.
    virtual void ClearSelectionHistory() {}
};
