/*
 * Loads and shares the documents that the benchmarks time, and finds, marks and counts branches in
 * them. A benchmark takes its tree through GetTree, which brings the model up to date before
 * handing it over. To count rebuilt branches, MarkBranchSkins has to run before the edit and the
 * compute, and CountRebuiltBranches after them. Both go through ForEachBranchSkin, so they look at
 * the same first vertices.
 */
#include "ReferenceTrees.h"

#include "model/graph/Generator.h"
#include "support/model/ModelFixture.h"

#include <cmath>
#include <limits>
#include <map>
#include <memory>

std::string GetTreePath(EReferenceTree eTree)
{
    const std::string strFolder = QUERCORIA_BENCHMARK_TREES;
    return strFolder + (eTree == EReferenceTree::Reference ? "/reference.qzh" : "/reference-tenth.qzh");
}

CTreeDocument& GetTree(EReferenceTree eTree)
{
    static std::map<EReferenceTree, std::unique_ptr<CTreeDocument>> s_mapTrees;
    std::unique_ptr<CTreeDocument>& pDocument = s_mapTrees[eTree];
    if (!pDocument)
    {
        pDocument = std::make_unique<CTreeDocument>();
        if (!pDocument->Load(GetTreePath(eTree)))
            throw std::runtime_error("cannot load " + GetTreePath(eTree));
    }
    // Runs for a tree already held too, so that what the last benchmark left marked for a
    // recompute is settled here and not in the next one's timing.
    pDocument->m_cTreeModel.ComputeAndCull();
    return *pDocument;
}

CGenerator& FindGenerator(CTreeModel& model, const std::string& strName)
{
    for (CGenerator* pGenerator : model.m_vGenerators)
    {
        if (pGenerator->GetName() == strName)
            return *pGenerator;
    }
    throw std::runtime_error("the tree has no generator " + strName);
}

std::vector<CSpineNode*> GetBranches(const CTreeModel& model)
{
    std::vector<CSpineNode*> vBranches;
    for (CNode* pNode : GetNodesInTreeOrder(model))
    {
        if (auto* pBranch = dynamic_cast<CSpineNode*>(pNode))
            vBranches.push_back(pBranch);
    }
    return vBranches;
}

namespace
{
// Not a number compares unequal even to itself, so the mark has to be looked for with std::isnan
// and not with ==.
constexpr float c_fMark = std::numeric_limits<float>::quiet_NaN();

// Skips null skins and those without geometry, which the visitors that reach for vertex 0 rely on.
template <class TVisit>
void ForEachBranchSkin(const CSpineNode& branch, const TVisit& visit)
{
    for (const SSpineLod& lod : branch.GetLods())
    {
        for (const auto& pPart : branch.GetParts(lod))
        {
            for (CSkin* pSkin : pPart->GetSkins())
            {
                if (pSkin && pSkin->HasGeometry())
                    visit(*pSkin);
            }
        }
    }
}
} // namespace

std::vector<CSpineNode*> GetSkinnedBranches(const CGenerator& generator)
{
    std::vector<CSpineNode*> vBranches;
    for (CNode* pNode : generator.GetNodes())
    {
        auto* pBranch = dynamic_cast<CSpineNode*>(pNode);
        bool bSkinned = false;
        if (pBranch)
            ForEachBranchSkin(*pBranch, [&](CSkin&) { bSkinned = true; });
        if (bSkinned)
            vBranches.push_back(pBranch);
    }
    return vBranches;
}

void MarkBranchSkins(const CTreeModel& model)
{
    for (const CSpineNode* pBranch : GetBranches(model))
        ForEachBranchSkin(*pBranch, [](CSkin& skin) { skin.Vertices()[0].m_vecPosition.x = c_fMark; });
}

int CountRebuiltBranches(const CTreeModel& model)
{
    int nRebuilt = 0;
    for (const CSpineNode* pBranch : GetBranches(model))
    {
        bool bRebuilt = false;
        // One skin whose mark is gone is enough to count the branch, and further ones do not count
        // it twice. A branch with no geometry counts as not rebuilt.
        ForEachBranchSkin(*pBranch, [&](CSkin& skin) { bRebuilt |= !std::isnan(skin.Vertices()[0].m_vecPosition.x); });
        nRebuilt += bRebuilt;
    }
    return nRebuilt;
}

void ForEachTree(benchmark::internal::Benchmark* pBenchmark)
{
    // The enumerator's number becomes range(0), which GetTree casts back.
    pBenchmark->ArgName("tree")
        ->Arg(static_cast<int>(EReferenceTree::Tenth))
        ->Arg(static_cast<int>(EReferenceTree::Reference));
    pBenchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}
