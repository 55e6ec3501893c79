// The program's own text meshes (.qhg).
#include "assets/formats/TextMesh.h"
#include "FuzzInput.h"
#include "TextMutator.h"
#include "assets/AssetMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    static CSilentApp s_app;
    SAssetMesh mesh;
    // The file is rewritten for each input and the mesh is new each time, so no run depends on the
    // one before. What was read is dropped.
    ReadTextMeshFile(WriteFuzzInput(pData, uiSize, "qhg"), mesh);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed)
{
    return MutateText(pData, uiSize, uiMaxSize, uiSeed);
}
