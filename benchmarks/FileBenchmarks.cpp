// Saving and loading the tree, recording an undo step, which writes the recorded objects in the same form, and
// bringing a template's materials, naming objects among many of one name and loading a mesh.

#include "ReferenceTrees.h"

#include "assets/Assets.h"
#include "framework/text/Format.h"
#include "model/UniqueNames.h"
#include "model/graph/Generator.h"
#include "support/assets/GridObj.h"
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

// Names as many new forces as are taken already past the numbers that are read, where each starts at the first.
void NameAmongTakenNames(benchmark::State& state)
{
    const auto uiCount = static_cast<uint64_t>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        CTakenNames held;
        held.Add("A 4294967295");
        for (uint64_t i = 0; i < uiCount; ++i)
            held.Add("A " + std::to_string(4294967296 + i));
        held.Add("A");
        state.ResumeTiming();
        for (uint64_t i = 0; i < uiCount; ++i)
            held.Add(held.MakeUnique("A", nullptr));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(NameAmongTakenNames)->Arg(2000)->Arg(8000)->Complexity();

// Brings a template of as many materials, each with a colour set of its own, into a document that holds as many
// others under the same names.
void BringTemplateMaterials(benchmark::State& state)
{
    const auto nCount = static_cast<int>(state.range(0));
    const auto Template = [nCount](int nFirstValue) {
        std::string strAssets = "<Quercoria><Assets>";
        for (int i = 0; i < nCount; ++i)
        {
            const std::string strId = std::to_string(i + 10);
            strAssets += "<ColorSet ID='" + strId + "' Name='C'><LightScalar>" + std::to_string(nFirstValue + i) +
                         "</LightScalar></ColorSet><Material ID='" + strId + "' Name='M'><ColorID>" + strId +
                         "</ColorID></Material>";
        }
        return strAssets + "</Assets></Quercoria>";
    };
    CTempFolder folder;
    const std::string strHeld = folder.Write("held.qnp", Template(100000));
    const std::string strBrought = folder.Write("brought.qnp", Template(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto pDocument = std::make_unique<CTreeDocument>();
        if (!pDocument->LoadTemplate(strHeld))
            state.SkipWithError("the held template does not load");
        state.ResumeTiming();
        if (!pDocument->LoadTemplate(strBrought))
            state.SkipWithError("the brought template does not load");
        state.PauseTiming();
        pDocument.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BringTemplateMaterials)->Arg(2000)->Arg(8000)->Complexity();

// Loads an OBJ grid of n by n squares, two triangles each, whose corners are welded where the squares meet.
void LoadObjGrid(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    const CTempFolder folder;
    const std::string strPath = folder.Write("grid.obj", GridObj(n));
    for (auto _ : state)
    {
        SAssetMesh mesh;
        mesh.Lods[0].Filename = strPath;
        if (!CAssets::LoadMesh(mesh, 0))
            state.SkipWithError("the grid does not load");
    }
    state.SetComplexityN(int64_t{2} * n * n);
}
BENCHMARK(LoadObjGrid)->Arg(50)->Arg(200)->Complexity();
} // namespace

// Loads a document of ten layers of n generators that grow nothing, each linked to every one of the next layer and
// listed from the bottom up, so that each link read lies above all that were read before it.
void LoadLayeredLinks(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    const auto Name = [](int nLayer, int i) { return FormatString("L%d_%d", nLayer, i); };
    constexpr int c_nLayers = 10;
    std::string strText = "<Quercoria><Window/><Generators><Generator Type='Tree'><Name>Root</Name><GUID>Root</GUID>"
                          "</Generator>";
    for (int nLayer = 0; nLayer < c_nLayers; ++nLayer)
    {
        for (int i = 0; i < n; ++i)
            strText += FormatString("<Generator Type='Spine'><Name>%s</Name><GUID>%s</GUID><Properties><Property>"
                                    "<Name>Generation:Mode</Name><Value>3</Value></Property><Property><Name>"
                                    "Generation:Absolute:Number</Name><Value>0</Value></Property></Properties>"
                                    "</Generator>",
                                    Name(nLayer, i), Name(nLayer, i));
    }
    strText += "</Generators><Links>";
    const auto Link = [](const std::string& strSource, const std::string& strTarget) {
        return FormatString("<Link><SourceGUID>%s</SourceGUID><TargetGUID>%s</TargetGUID></Link>", strSource,
                            strTarget);
    };
    for (int nLayer = c_nLayers - 2; nLayer >= 0; --nLayer)
    {
        for (int i = 0; i < n * n; ++i)
            strText += Link(Name(nLayer, i / n), Name(nLayer + 1, i % n));
    }
    for (int i = 0; i < n; ++i)
        strText += Link("Root", Name(0, i));
    strText += "</Links></Quercoria>";

    CTempFolder folder;
    const std::string strPath = folder.Write("layers.qzh", strText);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto pDocument = std::make_unique<CTreeDocument>();
        state.ResumeTiming();
        if (!pDocument->Load(strPath) || pDocument->m_cTreeModel.m_vLinks.size() != size_t((c_nLayers - 1) * n * n + n))
            state.SkipWithError("the layers do not load");
        state.PauseTiming();
        pDocument.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(static_cast<int64_t>(c_nLayers - 1) * n * n);
}
BENCHMARK(LoadLayeredLinks)->Arg(20)->Arg(40)->Complexity();
