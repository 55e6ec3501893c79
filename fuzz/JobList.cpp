// The job list of rendering runs, one line at a time as the batch run splits it.
#include "app/BatchRuns.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    std::istringstream lines(std::string(reinterpret_cast<const char*>(pData), uiSize));
    for (std::string strLine; std::getline(lines, strLine);)
        ParseImageJob(strLine);
    return 0;
}
