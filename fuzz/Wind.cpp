// Wind files (.qkv), imported into the fan of a fresh model.
#include "FuzzInput.h"
#include "XmlMutator.h"
#include "model/TreeModel.h"
#include "model/wind/Fan.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    // Qt allows one application object at a time and keeps references to the arguments, so it is
    // static and is given the fuzzer's own variables.
    static QCoreApplication s_application(*pArgc, *pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    static CSilentApp s_app;
    // Built anew for each input, so that no earlier import shows in a later one.
    CTreeModel model;
    model.GetFan()->ImportWindData(WriteFuzzInput(pData, uiSize, "qkv"));
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed)
{
    return MutateXml(pData, uiSize, uiMaxSize, uiSeed);
}
