// The runs from the command line that render, and so need a main window, though nobody sees it.
#pragma once

#include "app/CommandLine.h"

#include <cstdint>
#include <istream>
#include <string_view>

class MainWindow;

struct SImageJob
{
    std::string m_strModel;
    std::string m_strImage;
    int m_nSize = 0;
    uint32_t m_uiBackground = 0; // packed, with red in the low byte
};

// A line holds model, image, size in pixels and background as RRGGBB, with tabs between. Nothing for a line that is
// not a job, and then, when asked, why not.
std::optional<SImageJob> ParseImageJob(std::string_view strLine, std::string* pstrWhy = nullptr);

// The longest line that a job may take: two paths of the longest, and room for the rest.
inline constexpr size_t c_uiLongestJobLine = 2 * 4095 + 64;

// One line of a job list, without its end. A line longer than a job may take is kept only up to that length, and the
// rest of it is skipped without being held.
struct SJobLine
{
    std::string m_strText;
    bool m_bTooLong = false;
};
// False at the end of the list.
bool ReadJobLine(std::istream& in, SJobLine& line);

// Relative paths in the list start at its folder. A job that fails is reported, and the others still run.
EExitStatus RunImageBatch(MainWindow& mainWindow, const std::string& strJobList);
EExitStatus RunStoreProcess(MainWindow& mainWindow, const SCommandLine& command);
