// Wavefront OBJ meshes, read as the asset library reads them.
#include "assets/formats/ObjMesh.h"
#include "FuzzInput.h"
#include "TextMutator.h"
#include "assets/AssetMesh.h"
#include "assets/formats/TextMesh.h"
#include "framework/text/RylTextScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    // Static, so that it is built on the first input and kept for the later ones.
    static CSilentApp s_app;
    RylTextScanner scanner;
    if (!OpenMeshScanner(scanner, WriteFuzzInput(pData, uiSize, "obj")))
        return 0;
    SAssetMeshLod lod;
    ReadObjMesh(scanner, lod);
    // Each input is written to the same path, so the scanner lets go of the file before the next
    // run truncates it.
    scanner.Close();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed)
{
    return MutateText(pData, uiSize, uiMaxSize, uiSeed);
}
