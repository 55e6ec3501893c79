// The job list of rendering runs, one line at a time as the batch run splits it.
#include "TextMutator.h"
#include "app/BatchRuns.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    std::istringstream lines(std::string(reinterpret_cast<const char*>(pData), uiSize));
    for (std::string strLine; std::getline(lines, strLine);)
        ParseImageJob(strLine);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed)
{
    return MutateText(pData, uiSize, uiMaxSize, uiSeed);
}
