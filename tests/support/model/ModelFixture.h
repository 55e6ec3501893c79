// A model to grow test trees in, with no document and no window.
#pragma once

#include "framework/properties/SplineProperty.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/ObjectManager.h"
#include "model/nodes/root/StartNode.h"
#include "support/framework/TestApp.h"
#include "support/model/StickNode.h"

// A model that also knows the kinds "Stick" and "StickLeaf". Constructing one restarts the source of default seeds,
// so two that are built by the same steps grow the same tree.
class CTestModel : public CTreeModel
{
public:
    CTestModel();

    // A generator of that kind ("Spine", "Stick" ...), linked below the parent, with its default properties.
    CGenerator* Add(const std::string& strKind, CGenerator* pParent, const std::string& strName = {});
    // The same, set to place exactly that many nodes on each parent node.
    CGenerator* Add(const std::string& strKind, CGenerator* pParent, int nCount, const std::string& strName = {});
};

// Sets a property of any numeric type, or the Value of a curve, and lets the object react. A wrong path fails the test.
void SetProperty(RylPropertyContainer* pObject, const std::string& strPath, double dValue);
CSplineProperty& GetCurve(RylPropertyContainer* pObject, const std::string& strPath);
// Switches the generator to the absolute algorithm with that number.
void SetCount(CGenerator* pGenerator, int nCount);

// Every node below the root, parents before children.
std::vector<CNode*> GetNodesInTreeOrder(const CTreeModel& model);
// The exact placement, length and extents of every node that the compute keeps up to date (neither dormant, nor
// hidden, nor below a hidden node, nor of a hidden generator that carries nothing), in the order of the generators'
// lists.
std::vector<std::string> DescribeTree(const CTreeModel& model);
// Compares two descriptions and names the first difference.
testing::AssertionResult IsSameTree(const std::vector<std::string>& vFirst, const std::vector<std::string>& vSecond);
// Succeeds when the generators list exactly the nodes of the tree, in tree order.
testing::AssertionResult IsConsistent(const CTreeModel& model);

// Sets the number of OpenMP threads until the end of the scope.
class [[nodiscard]] CScopedThreadCount
{
public:
    explicit CScopedThreadCount(int nThreads);
    ~CScopedThreadCount();

private:
    int m_nPrevious;
};

class CModelTest : public CAppTest
{
protected:
    CTestModel m_model;
    CGenerator* m_pTree = m_model.GetTreeGenerator();
};
