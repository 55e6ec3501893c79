/*
 * Turns the command line's arguments into an SCommandLine with the help of one table of options,
 * which also supplies the usage text. ParseCommandLine lets TakeNext consume the arguments from
 * the front, and the table's Take functions write the values into the command. Once all are taken,
 * FindMissingPart judges the combination, since options may come in any order. An empty string in
 * a path member means that the option was not given, and the checks rely on this. FindUnusablePath
 * is a separate step that looks at the paths of a finished command.
 */
#include "app/CommandLine.h"

#include "framework/files/Paths.h"
#include "framework/text/Format.h"

#include <algorithm>
#include <charconv>

namespace
{
using Values = std::span<const std::string>;

struct SOption
{
    const char* m_pszName;
    // Their number is also how many arguments the option consumes.
    std::vector<const char*> m_vValueNames;
    const char* m_pszHelp;
    bool (*m_pfnTake)(SCommandLine& command, Values values); // false for a value that makes no sense
    bool m_bRepeatable = false;                              // else a second would silently replace the first
};

// Indexing three values is sound because TakeNext hands over exactly as many as the table names
// for the option.
bool TakeSet(SCommandLine& command, Values values)
{
    command.m_vEdits.push_back(SSetPropertyEdit{values[0], values[1], values[2]});
    return true;
}

// The whole value must be a number that fits an int: "12x" stops at the x and "+5" at once, so
// both are refused, while "-5" is a seed like any other. The edit is stored even then, which does
// no harm because a refused value makes ParseCommandLine drop the command.
bool TakeRandomize(SCommandLine& command, Values values)
{
    SRandomizeEdit edit;
    const char* pEnd = values[0].data() + values[0].size();
    const std::from_chars_result result = std::from_chars(values[0].data(), pEnd, edit.m_nSeed);
    command.m_vEdits.push_back(edit);
    return result.ec == std::errc() && result.ptr == pEnd;
}

// The member is a template argument, so that each instance is a plain function that fits
// m_pfnTake. An empty path is refused because it would later read as an option that was not given.
template <std::string SCommandLine::*pPath>
bool TakePath(SCommandLine& command, Values values)
{
    command.*pPath = values[0];
    return !values[0].empty();
}

template <bool SCommandLine::*pSwitch>
bool TakeSwitch(SCommandLine& command, Values)
{
    command.*pSwitch = true;
    return true;
}

// GetUsage prints the options in this order.
const SOption c_aOptions[] = {
    {"-set",
     {"GENERATOR", "PROPERTY", "VALUE"},
     "set a property, such as \"Spine:Length\"; may be repeated",
     TakeSet,
     true},
    {"-randomize", {"SEED"}, "draw all random seeds anew from this whole number", TakeRandomize, true},
    {"-compute",
     {},
     "grow the model without a window; print nodes, triangles and time",
     TakeSwitch<&SCommandLine::m_bCompute>,
     true},
    {"-output", {"FILE.qzh"}, "save the model after -compute", TakePath<&SCommandLine::m_strOutput>},
    {"-export_raw",
     {"FILE"},
     "write the mesh forces that are part of the model as binary records",
     TakePath<&SCommandLine::m_strRawFile>},
    {"-store_process",
     {"FOLDER"},
     "save the model there with ambient occlusion, an image and its triangle count",
     TakePath<&SCommandLine::m_strStoreFolder>},
    {"-dbimages",
     {"JOBLIST"},
     "render one image for each line: model, image, pixels, RRGGBB, with tabs between",
     TakePath<&SCommandLine::m_strJobList>},
    {"-h", {}, "print this text", TakeSwitch<&SCommandLine::m_bHelp>, true},
};

std::string Describe(const SOption& option)
{
    std::string strText = option.m_pszName;
    for (const char* pszValue : option.m_vValueNames)
        strText += FormatString(" %s", pszValue);
    return strText;
}

// Takes one option with its values, or the model, off the front. Answers what is wrong, if anything.
std::string TakeNext(SCommandLine& command, Values& arguments, std::vector<const SOption*>& vTaken)
{
    // The reference outlasts the next line, which only moves the view and leaves the strings in
    // place.
    const std::string& strArgument = arguments.front();
    arguments = arguments.subspan(1);
    if (!strArgument.starts_with('-'))
    {
        if (!command.m_strModel.empty())
            return FormatString("more than one model: %s and %s", command.m_strModel, strArgument);
        command.m_strModel = strArgument;
        return {};
    }

    // One side is a std::string, so the names are compared by their text and not by pointer.
    const auto itOption = std::ranges::find(c_aOptions, strArgument, &SOption::m_pszName);
    if (itOption == std::end(c_aOptions))
        return "unknown option " + strArgument;
    if (!itOption->m_bRepeatable && std::ranges::find(vTaken, &*itOption) != vTaken.end())
        return strArgument + " is given more than once";
    vTaken.push_back(&*itOption);

    const size_t uiValues = itOption->m_vValueNames.size();
    // The count is checked first because first() must not ask for more than is left. Values are
    // taken unseen, so one that begins with a dash is not mistaken for an option.
    if (arguments.size() < uiValues || !itOption->m_pfnTake(command, arguments.first(uiValues)))
        return "expected " + Describe(*itOption);
    arguments = arguments.subspan(uiValues);
    return {};
}

std::string FindMissingPart(const SCommandLine& command)
{
    const bool bStore = !command.m_strStoreFolder.empty();
    // NeedsDisplay is false as soon as -compute or -export_raw is given, so this covers both of
    // them, storing and edits. A lone MODEL.qzh, or no argument, leaves it false and passes.
    const bool bUsesModel = !command.NeedsDisplay() || bStore || !command.m_vEdits.empty();
    if (!command.m_strJobList.empty() && (bUsesModel || !command.m_strModel.empty()))
        return "-dbimages takes everything from its job list";
    if (bStore && !command.NeedsDisplay())
        return "-store_process goes with neither -compute nor -export_raw";
    // A job list gets past this without a model, because the check above has already ruled out
    // everything that uses one.
    if (command.m_strModel.empty() && bUsesModel)
        return "no model is named";
    if (!command.m_strOutput.empty() && !command.m_bCompute)
        return "-output needs -compute";
    return {};
}
} // namespace

std::optional<SCommandLine> ParseCommandLine(std::span<const std::string> arguments, std::string& strError)
{
    SCommandLine command;
    strError.clear();
    std::vector<const SOption*> vTaken;
    while (!arguments.empty() && strError.empty())
        strError = TakeNext(command, arguments, vTaken);
    // Help skips only the check of the combination: "-h -compute" passes without a model, but an
    // unknown option next to -h is still an error.
    if (strError.empty() && !command.m_bHelp)
        strError = FindMissingPart(command);
    return strError.empty() ? std::optional(command) : std::nullopt;
}

std::string GetUsage()
{
    std::string strUsage = "Usage: quercoria [MODEL.qzh [EDIT]...]\n"
                           "       quercoria MODEL.qzh [EDIT]... [-compute [-output FILE.qzh]] [-export_raw FILE]\n"
                           "       quercoria MODEL.qzh [EDIT]... -store_process FOLDER\n"
                           "       quercoria -dbimages JOBLIST\n\n";
    // The column fits the longest entry, "-set GENERATOR PROPERTY VALUE" with 29 characters, and
    // leaves two blanks. A longer one would push its help text out of line.
    for (const SOption& option : c_aOptions)
        strUsage += FormatString("  %-31s%s\n", Describe(option), option.m_pszHelp);
    return strUsage + "\nAn EDIT is -set or -randomize; edits apply in the order given.\nOnly -compute and -export_raw "
                      "work without a display. OMP_NUM_THREADS sets the number of threads.\n"
                      "Exit status: 0 on success, 1 when a file, an edit, a job or storing an asset fails, there is\n"
                      "nothing to export, or a compute leaves part of the tree out, 2 for wrong usage.\n";
}

std::string FindUnusablePath(const SCommandLine& command)
{
    // A new path option must be added here too, as the table does not lead to this check.
    for (const std::string* pstrPath : {&command.m_strModel, &command.m_strOutput, &command.m_strRawFile,
                                        &command.m_strStoreFolder, &command.m_strJobList})
    {
        if (const std::string strFault = FindPathFault(*pstrPath); !strFault.empty())
            return FormatString("the path [%s] cannot be used: %s", ShowInMessage(*pstrPath), strFault);
    }
    return {};
}
