// Model documents and templates. Each input is opened as a document, then merged into it as a template, and whatever
// was read is computed as the command line would.
#include "FuzzInput.h"
#include "XmlMutator.h"
#include "model/document/TreeDocument.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    static QCoreApplication s_application(*pArgc, *pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    static CSilentApp s_app;
    const std::string strPath = WriteFuzzInput(pData, uiSize, "qzh");
    CTreeDocument document;
    const bool bLoaded = document.Load(strPath);
    const bool bMerged = document.LoadTemplate(strPath, /*bInternal=*/false, /*bNoSelect=*/true);
    if (bLoaded || bMerged)
    {
        document.m_cTreeModel.ComputeAndCull();
        document.m_cTreeModel.UpdateRenderBatches();
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed)
{
    return MutateXml(pData, uiSize, uiMaxSize, uiSeed);
}
