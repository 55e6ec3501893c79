// What the program was asked to do.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

enum class EExitStatus
{
    Success = 0,
    Failure = 1, // a file could not be read or written, or an edit could not be made
    WrongUsage = 2
};

struct SSetPropertyEdit
{
    std::string m_strGenerator;
    std::string m_strProperty;
    std::string m_strValue;
};

struct SRandomizeEdit
{
    int m_nSeed = 0;
};

using ModelEdit = std::variant<SSetPropertyEdit, SRandomizeEdit>;

struct SCommandLine
{
    std::string m_strModel;
    std::vector<ModelEdit> m_vEdits; // in the order given
    std::string m_strOutput;
    std::string m_strRawFile;
    std::string m_strStoreFolder;
    std::string m_strJobList;
    bool m_bCompute = false;
    bool m_bHelp = false;

    bool NeedsDisplay() const { return !m_bCompute && m_strRawFile.empty(); }
};

// The arguments come without the program's name. Wrong usage gives nothing, and the reason.
std::optional<SCommandLine> ParseCommandLine(std::span<const std::string> arguments, std::string& strError);
std::string GetUsage();
// Why a path of the command line cannot name a file, with the path, or nothing when every one can.
std::string FindUnusablePath(const SCommandLine& command);
