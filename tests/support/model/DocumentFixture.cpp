/*
 * Drives a tree model through recorded edits and turns its state into lines of text that can be
 * compared. Add and Edit record undo steps as they change the model, and Idle closes the open step
 * and computes the result. DescribeObjects covers what the objects store, and DescribeDocument
 * adds the description of the resulting tree.
 */
#include "support/model/DocumentFixture.h"

#include "model/document/ObjectWriter.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/wind/Fan.h"

#include "framework/xml/RylXMLInterface.h"

namespace
{
// The order of properties tells only when each was added, so they are sorted.
void AppendStoredValues(RylPropertyContainer& object, std::vector<std::string>& vLines)
{
    RylXMLInterface xml;
    // Numbers are written exactly, so that rounding cannot hide a small difference between two
    // descriptions.
    xml.SetExactNumbers(true);
    xml.NewDocument("Root");
    SerializeObject(object, xml);
    xml.GoToFirstChild();
    if (!xml.HasChild("Properties"))
        xml.GoToFirstChild(); // out of the section into the object
    vLines.push_back(xml.GetCurrentName() + " " + object.GetName() + " level " + xml.ReadString("Level"));

    // Sorting starts after the heading, so it stays above its own properties and the lines of
    // earlier objects keep their places.
    const size_t uiFirst = vLines.size();
    xml.GoToChild("Properties");
    xml.ForEachChild([&] {
        // Each property is wrapped in its own small document with the object's name, so that a
        // differing line tells by itself which object it belongs to.
        RylXMLInterface element;
        element.NewDocument("Of");
        element.WriteString("Object", object.GetName());
        element.AppendCopy(xml);
        vLines.push_back(element.SaveToString());
    });
    std::sort(vLines.begin() + static_cast<ptrdiff_t>(uiFirst), vLines.end());
}
} // namespace

CTestDocument::CTestDocument()
{
    // Add looks up its kinds among these templates, so they must be registered first.
    m_cTreeModel.AddNodeTemplate(std::make_unique<CStickNode>());
    m_cTreeModel.AddNodeTemplate(std::make_unique<CStickLeafNode>());
    // A fixed seed makes the random values repeat from one run to the next.
    CGenerator::SetSeedSource(2024);
}

CGenerator* CTestDocument::Add(const std::string& strKind, CGenerator* pParent, int nCount, const std::string& strName)
{
    CGenerator* pGenerator = CreateGenerator(&m_cTreeModel, m_cTreeModel.FindNodeTemplate(strKind));
    RecordUndo(pGenerator, "add", /*bCreated=*/true);
    pGenerator->SetName(strName);
    pGenerator->SetLevel(pParent->GetLevel() + 1);
    SetCount(pGenerator, nCount);
    // The link gets its own record beside the generator's, as undoing the addition has to take
    // back both.
    RecordUndo(CreateLink(&m_cTreeModel, pParent, pGenerator), "add", /*bCreated=*/true);
    return pGenerator;
}

CGenerator* CTestDocument::Find(const std::string& strName) const
{
    const auto it = std::ranges::find(m_cTreeModel.m_vGenerators, strName, &CGenerator::GetName);
    // With duplicate names the first generator is found; without a match the answer is null.
    return it == m_cTreeModel.m_vGenerators.end() ? nullptr : *it;
}

void CTestDocument::Edit(RylPropertyContainer* pObject, const std::string& strPath, double dValue)
{
    // A node's edits must exist before the record is made and the property is set.
    if (auto* pNode = dynamic_cast<CNode*>(pObject))
        pNode->EnsureNodeEdits();
    // Recorded ahead of the change, while the object still holds its earlier value.
    RecordUndo(pObject, "property change");
    SetProperty(pObject, strPath, dValue);
}

void CTestDocument::SelectOnly(const std::vector<RylDisplayObject*>& vObjects)
{
    m_cTreeModel.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
    for (RylDisplayObject* pObject : vObjects)
        pObject->SetSelected(true);
}

void CTestDocument::Idle()
{
    // The step is closed first, so that later edits fall into a new one.
    CloseUndoStep();
    EXPECT_TRUE(m_cTreeModel.ComputeAndCull());
}

std::vector<std::string> DescribeObjects(CTreeModel& model)
{
    std::vector<std::string> vLines;
    const auto AppendEach = [&](const auto& vObjects) {
        for (RylPropertyContainer* pObject : vObjects)
            AppendStoredValues(*pObject, vLines);
    };
    AppendStoredValues(*model.GetFan(), vLines);
    AppendEach(model.m_vGenerators);
    AppendEach(model.m_vLinks);
    AppendEach(model.m_vForceObjects);
    AppendEach(model.m_vCollisionObjects);
    return vLines;
}

std::vector<std::string> DescribeDocument(CTreeModel& model)
{
    std::vector<std::string> vLines = DescribeObjects(model);
    std::ranges::copy(DescribeTree(model), std::back_inserter(vLines));
    return vLines;
}

std::vector<std::string> CTestDocument::Describe()
{
    return DescribeDocument(m_cTreeModel);
}

CDocumentTest::CDocumentTest()
{
    // Settles the new document, then empties both stacks, so that each test starts with nothing to
    // undo or redo.
    m_document.Idle();
    m_document.ClearUndoStacks(/*bUndo=*/true, /*bRedo=*/true);
}
