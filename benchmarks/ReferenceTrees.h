// The trees that the benchmarks grow, and what they ask of them.
#pragma once

#include "model/document/TreeDocument.h"
#include "model/nodes/branch/SpineNode.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The reference tree has some 5,000 branches, 50,000 leaf cards and 1,000,000 triangles at one level of detail; the
// tenth has the same generators with a tenth of the limbs.
enum class EReferenceTree
{
    Tenth,
    Reference,
};

// The path of the document under benchmarks/trees, which holds generators only.
std::string GetTreePath(EReferenceTree eTree);
// The tree of the benchmark's first argument, loaded and computed once and then shared by the benchmarks that follow.
// Each leaves it as it found it, or marks it for a recompute.
CTreeDocument& GetTree(EReferenceTree eTree);
inline CTreeDocument& GetTree(const benchmark::State& state)
{
    return GetTree(static_cast<EReferenceTree>(state.range(0)));
}
// The generator of that name; the benchmark stops when there is none.
CGenerator& FindGenerator(CTreeModel& model, const std::string& strName);
std::vector<CSpineNode*> GetBranches(const CTreeModel& model);
// Those nodes of the generator that are branches with a skin, in its order.
std::vector<CSpineNode*> GetSkinnedBranches(const CGenerator& generator);

// Counting the branches that a compute rebuilds: marking puts a mark into the first vertex of every branch skin, and a
// rebuild writes that vertex anew. The geometry is wrong until the model is computed afresh.
void MarkBranchSkins(const CTreeModel& model);
int CountRebuiltBranches(const CTreeModel& model);

// Names the tree argument and sets the units that all the benchmarks share.
void ForEachTree(benchmark::internal::Benchmark* pBenchmark);
