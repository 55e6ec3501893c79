// One open model as a file: its path, saving and loading, templates, the clipboard, undo and the selection history.
// A document is whole without a view; the tree window derives from it and adds one.
#pragma once

#include "gl/QtGuiLayer.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"

#include <functional>
#include <memory>
#include <string>

class CSelectionHistory;
class CUndoHistory;

class CTreeDocument : public CQtGuiLayer, public CModelOwner
{
public:
    CTreeDocument();
    ~CTreeDocument() override;

    CTreeModel m_cTreeModel;

    // ---- The document (TreeDocument.cpp) ----

    std::string GetClassName() const override { return "Tree Document"; }
    // The model's timeline. A view adds its own state and answers HasView() with true.
    void WriteXml(RylXMLInterface& xml) override;
    void ReadXml(RylXMLInterface& xml) override;

    // Both bases have these two.
    void AddSceneObject(RylDisplayObject*) override {}
    bool AbortManipulation() override { return false; }
    void RemoveSceneObject(RylDisplayObject* pObject) override { RemoveObject(pObject); }
    virtual void DeleteSelection() { m_cTreeModel.DeleteSelected(); }

    const std::string& GetFilename() const { return m_strFilename; } // empty while unsaved
    // The folder, with its last separator, of the model document that was last read or written.
    const std::string& GetLastFolder() const { return m_strLastFolder; }
    bool IsModified() const;
    // For a change that records no undo step.
    void MarkModified() override;
    // For a model read from a backup: it belongs to that file, and differs from it.
    void MarkRecovered(const std::string& strPath);
    void UpdateDocumentName();

    // ---- Files (TreeDocumentFiles.cpp). Every failure is reported, and changes nothing ----

    // An empty path stands for the document's own.
    bool Save(const std::string& strPath = {}, bool bWithAssets = false);
    // Writes a backup without a word; the document keeps its path and stays modified.
    bool AutoSave(const std::string& strPath);
    bool SaveIncremental();
    // Shows its progress; a load that the user cancels leaves an empty model and the document's old path.
    bool Load(const std::string& strPath);
    bool WasLoadCancelled() const { return m_bLoadCancelled; }
    static void ShowCompiledFileWarning();

    // ---- Templates (TreeDocumentTemplates.cpp) ----

    // Writes the selected generators with the links between them.
    bool SaveAsTemplate(const std::string& strPath);
    // Adds the generators below the selected one. An internal load links them to nothing and records no undo step.
    bool LoadTemplate(const std::string& strPath, bool bInternal = false, bool bNoSelect = false);
    void LoadHandDrawnTemplate(const std::string& strPath) override { LoadTemplate(strPath, true, true); }

    // ---- The clipboard, which all documents share (TreeDocumentClipboard.cpp). Null stands for it ----

    void Copy(RylXMLInterface* pXml = nullptr, bool bCut = false);
    void Paste(RylXMLInterface* pXml = nullptr);
    void PasteInto();
    void Duplicate();
    static bool CanPaste();
    static bool ClipboardHoldsSingleGenerator();

    // ---- Undo (TreeDocumentUndo.cpp). All that is recorded until the step is closed is undone together ----

    void RecordUndo(RylPropertyContainer* pObject, const std::string& strLabel, bool bCreated = false) override;
    void OnDeletingNodes(const std::vector<CNode*>& vNodes) override;
    bool IsUndoStepOpen() const;
    void CloseUndoStep();
    // For an edit made of several others, whose labels the step would otherwise merge into "multiple actions".
    void CloseUndoStepAs(const std::string& strLabel);

    size_t GetUndoCount() const;
    size_t GetRedoCount() const;
    // The label of the step that would be applied; empty when there is none.
    std::string GetUndoName() const;
    std::string GetRedoName() const;
    void Undo();
    void Redo();
    // Undoes the last step for good.
    void RevertToLastStep();
    // Makes an edit that records a step of its own, of that label, and answers whether it is done. One that is not
    // done is undone for good, and the redo steps are left as they were before it.
    bool EditOrTakeBack(const std::function<bool()>& edit, const std::string& strLabel);
    void RevertCancelledEdit() override;
    void OnComputeCompleted() override;
    void OnHeldNodesGrown(const std::vector<CNode*>& vNodes) override;
    void OnComputeRunEnded() override;
    void ClearUndoStacks(bool bUndo, bool bRedo);
    const CUndoHistory& GetUndoHistory() const { return *m_pUndoHistory; }

    // ---- Selection history (TreeDocument.cpp) ----

    // Notes the selection when it differs from the one last seen.
    void PushSelectionHistory();
    bool CanUndoSelection() const;
    bool CanRedoSelection() const;
    void UndoSelection();
    void RedoSelection();
    void ClearSelectionHistory() override;

private:
    // False, with a message, while a file is being written or read.
    bool IsSerializerFree() const;
    bool WriteFile(const std::string& strPath, bool bWithAssets, bool bAutoSave);
    bool ReadDocument(const std::string& strPath);
    void ReportLoadCancelled(const std::string& strPath);
    void WriteContents(RylXMLInterface& xml, bool bWithAssets);
    // Reads each object while keepReading answers true.
    void ReadContents(RylXMLInterface& xml, const std::function<bool()>& keepReading);
    void KeepUnreadWindow(RylXMLInterface& xml);
    void OnObjectsRead();
    void OnUndoStepApplied(size_t uiGeneratorsBefore);

    std::string m_strFilename;
    std::string m_strLastFolder;
    bool m_bSerializerBusy = false;
    bool m_bNamedAsModified = false;
    bool m_bLoadCancelled = false;
    // An edit was recorded since the last step that was undone or redone and since the last compute that ended: a
    // compute that the user cancels takes it back. A compute that no edit started, as a compute focus does, takes
    // nothing back.
    bool m_bComputeFollowsEdit = false;
    std::vector<SNodeMarks> m_vMarksAfterRun;         // of nodes whose held records the running compute has taken on
    std::unique_ptr<RylXMLInterface> m_pUnreadWindow; // the "Window" element of the file, while there is no view
    std::unique_ptr<CUndoHistory> m_pUndoHistory;
    std::unique_ptr<CSelectionHistory> m_pSelectionHistory;
};
