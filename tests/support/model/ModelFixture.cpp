/*
 * Builds small trees from named node kinds, changes their properties by path, and turns the result
 * into text that two runs can be compared by. Add creates a generator from a template and links it
 * below its parent; SetProperty and SetCount then adjust it. DescribeTree writes one line for each
 * node the compute keeps current, for IsSameTree to compare, while IsConsistent holds the
 * generators' own lists against a walk of the tree.
 */
#include "support/model/ModelFixture.h"

#include <omp.h>

#include <sstream>
#include <stdexcept>

namespace
{
constexpr uint32_t c_uiDefaultSeed = 2024;

// Throws for an unknown path, so callers can use the reference without a check.
RylProperty& GetProperty(RylPropertyContainer* pObject, const std::string& strPath)
{
    RylProperty* pProperty = pObject->FindProperty(strPath);
    if (!pProperty)
        throw std::invalid_argument(pObject->GetName() + " has no property " + strPath);
    return *pProperty;
}

// Depth first, without the starting node: a root with children A and B, where A has a child C,
// gives A, C, B.
void AppendNodesBelow(const CNode& node, std::vector<CNode*>& vNodes)
{
    for (CNode* pChild : node.GetChildNodes())
    {
        vNodes.push_back(pChild);
        AppendNodesBelow(*pChild, vNodes);
    }
}

std::string Describe(const CNode& node)
{
    std::ostringstream text;
    // Hexadecimal floats drop no digits, so even a difference in the last bit makes two lines
    // unequal.
    text << node.GetGenerator()->GetName() << ' ' << node.GetSeedPathId() << (node.IsExcluded() ? " excluded" : "")
         << std::hexfloat << " length " << node.GetLength();
    const RylMatrix3& matFrame = node.GetStartFrame();
    for (const RylVector3& v : {node.GetStartPosition(), matFrame.Row(0), matFrame.Row(2), node.GetExtents().m_vecMin,
                                node.GetExtents().m_vecMax})
        text << " (" << v.x << ' ' << v.y << ' ' << v.z << ')';
    return text.str();
}

// A node that the compute passes over, or one below it, keeps what it last grew until it is shown again.
bool IsKeptUpToDate(const CNode& node)
{
    // The walk starts at the node itself and ends above the root, so one ancestor passed over is
    // enough to leave it out.
    for (const CNode* pNode = &node; pNode; pNode = pNode->GetParentNode())
    {
        if (!pNode->TakesPartInCompute())
            return false;
    }
    return !node.IsDormant();
}
} // namespace

CTestModel::CTestModel()
{
    AddNodeTemplate(std::make_unique<CStickNode>());
    AddNodeTemplate(std::make_unique<CStickLeafNode>());

    // The templates stay, so the two kinds registered above survive this reset.
    DeleteContents(/*bObjects=*/true, /*bTemplates=*/false);
    // Comes before the tree generator is created, so that default seeds drawn from here on start
    // from the same point. The source is shared by all models, not kept in this one.
    CGenerator::SetSeedSource(c_uiDefaultSeed);
    CreateTreeGenerator();
}

CGenerator* CTestModel::Add(const std::string& strKind, CGenerator* pParent, const std::string& strName)
{
    CNode* pTemplate = FindNodeTemplate(strKind);
    if (!pTemplate)
        throw std::invalid_argument("There is no node kind " + strKind);

    CGenerator* pGenerator = CreateGenerator(this, pTemplate);
    if (!strName.empty())
        pGenerator->SetName(strName);
    if (pParent)
    {
        // Without a parent the generator stays unlinked and keeps the level it was created with.
        pGenerator->SetLevel(pParent->GetLevel() + 1);
        CreateLink(this, pParent, pGenerator);
    }
    return pGenerator;
}

CGenerator* CTestModel::Add(const std::string& strKind, CGenerator* pParent, int nCount, const std::string& strName)
{
    CGenerator* pGenerator = Add(strKind, pParent, strName);
    SetCount(pGenerator, nCount);
    return pGenerator;
}

void SetProperty(RylPropertyContainer* pObject, const std::string& strPath, double dValue)
{
    RylProperty& property = GetProperty(pObject, strPath);
    // Curves are recognised by their C++ type, before GetType decides among the rest. An integer
    // property loses the fraction: 3.9 is stored as 3.
    if (auto* pCurve = dynamic_cast<CSplineProperty*>(&property))
        pCurve->SetCurveValue(static_cast<float>(dValue));
    else if (property.GetType() == RylPropertyType::Boolean)
        property.SetBool(dValue != 0.0);
    else if (property.GetType() == RylPropertyType::Integer)
        property.SetInt(static_cast<int>(dValue));
    else
        property.SetFloat(dValue);
    pObject->RefreshIfDirty();
}

CSplineProperty& GetCurve(RylPropertyContainer* pObject, const std::string& strPath)
{
    // Throws std::bad_cast when the path exists but is no curve.
    return dynamic_cast<CSplineProperty&>(GetProperty(pObject, strPath));
}

void SetCount(CGenerator* pGenerator, int nCount)
{
    SetProperty(pGenerator, "Generation:Mode", static_cast<int>(EGenerationMode::Absolute));
    SetProperty(pGenerator, "Generation:Absolute:Number", nCount);
}

std::vector<CNode*> GetNodesInTreeOrder(const CTreeModel& model)
{
    std::vector<CNode*> vNodes;
    if (model.m_pRootNode)
        AppendNodesBelow(*model.m_pRootNode, vNodes);
    return vNodes;
}

std::vector<std::string> DescribeTree(const CTreeModel& model)
{
    std::vector<std::string> vLines;
    for (const CGenerator* pGenerator : model.m_vGenerators)
    {
        for (const CNode* pNode : pGenerator->GetNodes())
        {
            if (IsKeptUpToDate(*pNode))
                vLines.push_back(Describe(*pNode));
        }
    }
    return vLines;
}

testing::AssertionResult IsSameTree(const std::vector<std::string>& vFirst, const std::vector<std::string>& vSecond)
{
    // The comparison stops at the end of the shorter list, so both iterators must be at their ends
    // for success. Lists of 2 and 3 lines with the same start fail, with "none" against the third
    // line.
    const auto [itFirst, itSecond] = std::ranges::mismatch(vFirst, vSecond);
    if (itFirst == vFirst.end() && itSecond == vSecond.end())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << vFirst.size() << " and " << vSecond.size() << " nodes; the first to differ:\n"
                                       << (itFirst == vFirst.end() ? "none" : *itFirst) << '\n'
                                       << (itSecond == vSecond.end() ? "none" : *itSecond);
}

testing::AssertionResult IsConsistent(const CTreeModel& model)
{
    // The root is entered by hand, because GetNodesInTreeOrder leaves it out.
    std::map<const CGenerator*, std::vector<CNode*>> mapExpected;
    if (model.m_pRootNode)
        mapExpected[model.GetTreeGenerator()].push_back(model.m_pRootNode);
    for (CNode* pNode : GetNodesInTreeOrder(model))
    {
        // Checked here because the loop below visits only the model's generators and would never
        // look at such a node.
        if (!model.m_vGenerators.Contains(pNode->GetGenerator()))
            return testing::AssertionFailure() << "a node belongs to no generator of the model";
        mapExpected[pNode->GetGenerator()].push_back(pNode);
    }

    for (const CGenerator* pGenerator : model.m_vGenerators)
    {
        // A generator without nodes in the tree gets an empty entry here, so one that still lists
        // nodes is reported.
        if (pGenerator->GetNodes() != mapExpected[pGenerator])
        {
            return testing::AssertionFailure()
                   << pGenerator->GetName() << " lists " << pGenerator->GetNodeCount() << " nodes, which are not the "
                   << mapExpected[pGenerator].size() << " of the tree in their order";
        }
    }
    return testing::AssertionSuccess();
}

// Outside a parallel region omp_get_num_threads would answer 1; the maximum is the setting that
// has to be restored.
CScopedThreadCount::CScopedThreadCount(int nThreads) : m_nPrevious(omp_get_max_threads())
{
    omp_set_num_threads(nThreads);
}

CScopedThreadCount::~CScopedThreadCount()
{
    omp_set_num_threads(m_nPrevious);
}
