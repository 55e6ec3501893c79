// Saving and loading the tree, and recording an undo step, which writes the recorded objects in the same form.

#include "ReferenceTrees.h"

#include "model/graph/Generator.h"
#include "support/framework/TempFolder.h"

#include <zlib.h>

namespace
{
std::string Inflate(const std::string& strCompressed)
{
    z_stream stream{};
    inflateInit2(&stream, 15 + 32); // a gzip or a zlib header
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(strCompressed.data()));
    stream.avail_in = static_cast<uInt>(strCompressed.size());
    std::string strText;
    char aBuffer[1 << 16];
    int nStatus = Z_OK;
    while (nStatus == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef*>(aBuffer);
        stream.avail_out = sizeof(aBuffer);
        nStatus = inflate(&stream, Z_NO_FLUSH);
        strText.append(aBuffer, sizeof(aBuffer) - stream.avail_out);
    }
    inflateEnd(&stream);
    if (nStatus != Z_STREAM_END)
        throw std::runtime_error("the saved file is not compressed as expected");
    return strText;
}

// What `gzip -6` does to a file, in memory.
size_t Gzip6(const std::string& strText, std::vector<Bytef>& vOutput)
{
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    vOutput.resize(deflateBound(&stream, strText.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(strText.data()));
    stream.avail_in = static_cast<uInt>(strText.size());
    stream.next_out = vOutput.data();
    stream.avail_out = static_cast<uInt>(vOutput.size());
    deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    return stream.total_out;
}

// The file that saving the tree writes; made once per tree.
const std::string& GetSavedTree(EReferenceTree eTree)
{
    static const CTempFolder s_folder;
    static std::map<EReferenceTree, std::string> s_mapPaths;
    std::string& strPath = s_mapPaths[eTree];
    if (strPath.empty())
    {
        strPath = s_folder.Path(eTree == EReferenceTree::Reference ? "reference.qzh" : "tenth.qzh");
        if (!GetTree(eTree).Save(strPath))
            throw std::runtime_error("cannot save " + strPath);
    }
    return strPath;
}

void SaveTree(benchmark::State& state)
{
    CTreeDocument& document = GetTree(state);
    const CTempFolder folder;
    const std::string strPath = folder.Path("saved.qzh");
    GetSavedTree(static_cast<EReferenceTree>(state.range(0))); // the first save also lays out the lightmap
    for (auto _ : state)
        document.Save(strPath);
    state.counters["bytes"] = static_cast<double>(ReadWholeFile(strPath).value_or("").size());
}
BENCHMARK(SaveTree)->Apply(ForEachTree);

// The part of a save that lays out the lightmap, packing its charts anew as after an edit that changed them.
void LayOutLightmap(benchmark::State& state)
{
    CTreeModel& model = GetTree(state).m_cTreeModel;
    for (auto _ : state)
    {
        model.m_cLightmapLayoutMemo.Forget();
        model.EnsureLightmapUvs(/*bAskOnCancel=*/false);
    }
}
BENCHMARK(LayOutLightmap)->Apply(ForEachTree);

// The yardstick for saving: compressing the same XML as `gzip -6` would.
void GzipSavedXml(benchmark::State& state)
{
    const std::string strXml =
        Inflate(ReadWholeFile(GetSavedTree(static_cast<EReferenceTree>(state.range(0)))).value());
    std::vector<Bytef> vOutput;
    size_t uiBytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(uiBytes = Gzip6(strXml, vOutput));
    state.counters["xml_bytes"] = static_cast<double>(strXml.size());
    state.counters["bytes"] = static_cast<double>(uiBytes);
}
BENCHMARK(GzipSavedXml)->Apply(ForEachTree);

// Reads a saved tree, its nodes included, into a new document.
void LoadTree(benchmark::State& state)
{
    const std::string& strPath = GetSavedTree(static_cast<EReferenceTree>(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto pDocument = std::make_unique<CTreeDocument>();
        state.ResumeTiming();
        if (!pDocument->Load(strPath))
            state.SkipWithError("the saved tree does not load");
        state.PauseTiming();
        pDocument.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadTree)->Apply(ForEachTree);

// What an editor does before it changes a property of the generator: record it, and close the step at the next idle
// pass.
void RecordGeneratorUndo(benchmark::State& state)
{
    CTreeDocument& document = GetTree(state);
    CGenerator& twigs = FindGenerator(document.m_cTreeModel, "Twigs");
    for (auto _ : state)
    {
        document.RecordUndo(&twigs, "Twigs");
        document.CloseUndoStep();
    }
    document.ClearUndoStacks(/*bUndo=*/true, /*bRedo=*/true);
}
BENCHMARK(RecordGeneratorUndo)->Apply(ForEachTree);
} // namespace
