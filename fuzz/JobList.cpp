// The job list of rendering runs, read line by line and each line split into a job, as the batch run reads it.
#include "TextMutator.h"
#include "app/BatchRuns.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    std::istringstream lines(std::string(reinterpret_cast<const char*>(pData), uiSize));
    for (SJobLine line; ReadJobLine(lines, line);)
    {
        if (line.m_strText.size() > c_uiLongestJobLine)
            __builtin_trap();
        std::string strWhy;
        const std::optional<SImageJob> job = ParseImageJob(line.m_strText, &strWhy);
        // A job is refused with a reason, or its paths are ones that the system takes as they are.
        if (job ? job->m_strModel.find('\0') != std::string::npos || job->m_strImage.find('\0') != std::string::npos
                : strWhy.empty())
            __builtin_trap();
    }
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed)
{
    return MutateText(pData, uiSize, uiMaxSize, uiSeed);
}
