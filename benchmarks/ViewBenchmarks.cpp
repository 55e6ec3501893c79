// What follows a compute before the tree is drawn: culling the leaves that overlap, and gathering skins into batches.

#include "ReferenceTrees.h"

namespace
{
void CullLeaves(benchmark::State& state)
{
    CTreeModel& model = GetTree(state).m_cTreeModel;
    for (auto _ : state)
    {
        model.CullLeaves();
        state.PauseTiming();
        model.RestoreCulledLeaves();
        state.ResumeTiming();
    }
}
BENCHMARK(CullLeaves)->Apply(ForEachTree);

void RebuildBatches(benchmark::State& state)
{
    CTreeModel& model = GetTree(state).m_cTreeModel;
    for (auto _ : state)
    {
        model.MarkBatchesForRebuild();
        model.UpdateRenderBatches();
    }
    state.counters["triangles"] = model.m_sStatistics.GetTreeTriangleCount();
}
BENCHMARK(RebuildBatches)->Apply(ForEachTree);
} // namespace
