// Computing the tree afresh, and after the edits that a dragged slider makes.

#include "ReferenceTrees.h"

#include "model/graph/Generator.h"
#include "support/model/ModelFixture.h"

namespace
{
// Every node is placed and built again, into the memory of the compute before.
void FullRecompute(benchmark::State& state)
{
    CTreeModel& model = GetTree(state).m_cTreeModel;
    const CScopedThreadCount threads(static_cast<int>(state.range(1)));
    for (auto _ : state)
    {
        model.RecomputeAll();
        model.ComputeAndCull();
    }
    model.UpdateRenderBatches();
    state.counters["triangles"] = model.m_sStatistics.GetTreeTriangleCount();
}
BENCHMARK(FullRecompute)
    ->ArgNames({"tree", "threads"})
    ->ArgsProduct({{int(EReferenceTree::Tenth), int(EReferenceTree::Reference)}, {1, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Sets the property to its two values in turn, computing after each, and reports the most branches that one compute
// rebuilt. The tree is left as it began.
void TimeAlternatingEdit(benchmark::State& state, CTreeModel& model, RylPropertyContainer* pObject,
                         const std::string& strPath, double dFirst, double dSecond)
{
    int nRebuilt = 0;
    bool bSecond = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        MarkBranchSkins(model);
        bSecond = !bSecond;
        state.ResumeTiming();
        SetProperty(pObject, strPath, bSecond ? dSecond : dFirst);
        model.ComputeAndCull();
        state.PauseTiming();
        nRebuilt = std::max(nRebuilt, CountRebuiltBranches(model));
        state.ResumeTiming();
    }
    SetProperty(pObject, strPath, dFirst);
    model.RecomputeAll();
    state.counters["branches_rebuilt"] = nRebuilt;
}

// A property of the leaf generator.
void EditLeafGenerator(benchmark::State& state, const std::string& strPath, double dFirst, double dSecond)
{
    CTreeModel& model = GetTree(state).m_cTreeModel;
    TimeAlternatingEdit(state, model, &FindGenerator(model, "Leaves"), strPath, dFirst, dSecond);
}
BENCHMARK_CAPTURE(EditLeafGenerator, size, "Leaves:Size", 4.0, 4.5)->Apply(ForEachTree);
BENCHMARK_CAPTURE(EditLeafGenerator, count, "Generation:Absolute:Number", 10, 9)->Apply(ForEachTree);

// Turns one twig about its parent, as dragging that node's handle does.
void EditTwigNode(benchmark::State& state)
{
    CTreeModel& model = GetTree(state).m_cTreeModel;
    const std::vector<CSpineNode*> vTwigs = GetSkinnedBranches(FindGenerator(model, "Twigs"));
    CNode* pTwig = vTwigs.at(vTwigs.size() / 2);
    pTwig->EnsureNodeEdits();
    model.ComputeAndCull();
    TimeAlternatingEdit(state, model, pTwig, "Common:Rotation", 0.0, 0.25);
}
BENCHMARK(EditTwigNode)->Apply(ForEachTree);
} // namespace
