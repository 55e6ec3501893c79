// Writes seed inputs into the corpus folders given as FOLDER/qlw, FOLDER/dds, FOLDER/scene, FOLDER/wind and
// FOLDER/joblist.
#include "FuzzInput.h"
#include "assets/scene/SceneFiles.h"
#include "model/TreeModel.h"
#include "model/document/TreeDocument.h"
#include "model/wind/Fan.h"
#include "support/core/CompiledModelBuilder.h"
#include "support/gl/DdsBuilder.h"

#include <QCoreApplication>

namespace
{
// Makes the missing parent folders first, as a stream cannot create them. An existing seed is
// replaced whole, and binary mode keeps line ends as given.
void Write(const std::filesystem::path& path, const std::string& strBytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << strBytes;
}
} // namespace

// usage: fuzz_seeds FOLDER [MODEL...]; the wind of each model becomes a seed of its own.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QCoreApplication application(argc, argv);
    CSilentApp app;
    const std::filesystem::path folder = argv[1];

    Write(folder / "qlw" / "little-endian.qlw", BuildCompiledModel(false).m_strBytes);
    Write(folder / "qlw" / "big-endian.qlw", BuildCompiledModel(true).m_strBytes);

    const std::string strBlock(8, '\x55');
    // The length of each body matches its format, size and levels. Here 8 by 8 takes 4 blocks and
    // 4 by 4 takes 1, and 5 blocks of 8 bytes make 40.
    Write(folder / "dds" / "dxt1.dds", BuildDds("DXT1", 8, 8, 2, std::string(40, '\x55')));
    Write(folder / "dds" / "dxt3.dds", BuildDds("DXT3", 4, 4, 0, std::string(16, '\x33')));
    Write(folder / "dds" / "dxt5.dds", BuildDds("DXT5", 4, 8, 0, std::string(32, '\x77')));
    Write(folder / "dds" / "l.dds", BuildDds("L", 3, 2, 0, std::string(6, '\x10')));
    Write(folder / "dds" / "la.dds", BuildDds("LA", 2, 2, 2, std::string(10, '\x20')));
    Write(folder / "dds" / "bgr.dds", BuildDds("BGR", 2, 3, 0, std::string(18, '\x40')));
    // Three levels at 4 bytes a pixel: 64 + 16 + 4 = 84.
    Write(folder / "dds" / "bgra.dds", BuildDds("BGRA", 4, 4, 3, std::string(84, '\x7f')));

    Write(folder / "scene" / "ramp.3ds", Bytes3ds(Keyframes3ds()));
    // The connections put model 3 under 0 and attribute 4 under model 3, and tie object 2 to the
    // LookAtProperty of model 3.
    Write(folder / "scene" / "ramp.fbx", FbxText(/*bZUp=*/true, "", R"(Model: 3, "Model::Eye", "Camera" {
 }
 NodeAttribute: 4, "NodeAttribute::", "Camera" {
  Properties70: {
   P: "Roll", "Roll", "", "A",30
  }
 })",
                                                 "C: \"OO\",3,0\nC: \"OO\",4,3\nC: \"OP\",2,3,\"LookAtProperty\""));
    Write(folder / "scene" / "ramp.dae", ColladaText(R"(<node id="a"><instance_geometry url="#ramp"/></node>)"));

    // Besides two full jobs, the list holds trailing spaces, an empty line, a line without tabs
    // and one that ends with a carriage return.
    Write(folder / "joblist" / "jobs.txt", "palm.qzh\tpalm.png\t256\tFFFFFF\n"
                                           "../models/conifer.qzh\t/tmp/c.tga\t1024\t00ff80  \n\n"
                                           "bad line\nx\ty\t99999\tabcdef\r\n");
    // The explicit length keeps the zero inside the first path, where a plain literal would end.
    // It counts both lines, 36 + 28 = 64 characters, so it must change with the text. The third
    // line adds a path of 9000 characters.
    Write(folder / "joblist" / "control.txt", std::string("oak.qzh\tinnocent.png\0.png\t64\t8899aa\n"
                                                          "oak.qzh\ta\x1b[2J.png\t64\t8899aa\n",
                                                          64) +
                                                  "oak.qzh\t" + std::string(9000, 'a') + "\t64\t8899aa\n");

    // The exports below take a path and bypass Write, so their folder is made here.
    std::filesystem::create_directories(folder / "wind");
    CTreeModel model;
    model.GetFan()->ExportWindData((folder / "wind" / "default.qkv").string());
    for (int i = 2; i < argc; ++i)
    {
        // A new document for each model, so that nothing carries over. One that fails to load is
        // passed over, and models/palm.qzh becomes wind/palm.qkv.
        CTreeDocument document;
        if (document.Load(argv[i]))
            document.m_cTreeModel.GetFan()->ExportWindData(
                (folder / "wind" / std::filesystem::path(argv[i]).stem()).string() + ".qkv");
    }
    return 0;
}
