// A document without a window, for tests of files, the clipboard, undo and the editing operations.
#pragma once

#include "model/document/TreeDocument.h"
#include "support/framework/TempFolder.h"
#include "support/model/ModelFixture.h"

// The stored values of the fan and of every generator, link, force and collision object, as a save writes them.
std::vector<std::string> DescribeObjects(CTreeModel& model);
// Those, then the grown tree.
std::vector<std::string> DescribeDocument(CTreeModel& model);

// Its model also knows the kinds "Stick" and "StickLeaf".
class CTestDocument : public CTreeDocument
{
public:
    CTestDocument();

    // Adds a generator that places that many nodes on each parent node, and records it as an editor would.
    CGenerator* Add(const std::string& strKind, CGenerator* pParent, int nCount, const std::string& strName);
    CGenerator* Find(const std::string& strName) const; // null when there is none
    // Records the object, then sets the property. A node gets its properties first.
    void Edit(RylPropertyContainer* pObject, const std::string& strPath, double dValue);
    void SelectOnly(const std::vector<RylDisplayObject*>& vObjects);
    // What the application does between two actions of the user.
    void Idle();

    std::vector<std::string> Describe(); // of its model
};

class CDocumentTest : public CAppTest
{
protected:
    // Tree > Trunk (1) > Limbs (3) > Leaves (2), computed, with nothing to undo.
    CDocumentTest();

    CTempFolder m_folder;
    CTestDocument m_document;
    CTreeModel& m_model = m_document.m_cTreeModel;
    CGenerator* m_pTree = m_model.GetTreeGenerator();
    CGenerator* m_pTrunk = m_document.Add("Stick", m_pTree, 1, "Trunk");
    CGenerator* m_pLimbs = m_document.Add("Stick", m_pTrunk, 3, "Limbs");
    CGenerator* m_pLeaves = m_document.Add("StickLeaf", m_pLimbs, 2, "Leaves");
};
