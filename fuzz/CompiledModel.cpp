// Compiled models (.qlw): the parser on a buffer of exactly the input's size, so that the address checks see any read
// beyond it, then the whole path from a file to a mesh asset.
#include "FuzzInput.h"
#include "assets/formats/CompiledMesh.h"
#include "core/ErrorHandler.h"
#include "core/Parser.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    const std::vector<uint8_t> vBytes(pData, pData + uiSize);
    Quercoria::CCore model;
    Quercoria::CParser::Parse(vBytes.data(), vBytes.size(), model);
    Quercoria::ClearErrorMessages();

    std::string strDetail;
    ReadCompiledModel(WriteFuzzInput(pData, uiSize, "qlw"), strDetail);
    Quercoria::ClearErrorMessages();
    return 0;
}
