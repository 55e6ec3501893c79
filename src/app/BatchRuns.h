// The runs from the command line that render, and so need a main window, though nobody sees it.
#pragma once

#include "app/CommandLine.h"

#include <cstdint>
#include <string_view>

class MainWindow;

struct SImageJob
{
    std::string m_strModel;
    std::string m_strImage;
    int m_nSize = 0;
    uint32_t m_uiBackground = 0; // packed, with red in the low byte
};

// A line holds model, image, size in pixels and background as RRGGBB, with tabs between.
std::optional<SImageJob> ParseImageJob(std::string_view strLine);

// Relative paths in the list start at its folder. A job that fails is reported, and the others still run.
EExitStatus RunImageBatch(MainWindow& mainWindow, const std::string& strJobList);
EExitStatus RunStoreProcess(MainWindow& mainWindow, const SCommandLine& command);
