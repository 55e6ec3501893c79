// Messages for the application's console. A format may carry tags such as "<error>"; text that is substituted into
// it never acts as one, so names and paths from documents are safe to print. Workers may print too.
#pragma once

#include "framework/text/Format.h"

#include <vector>

class RylBase;

enum class EMessageTag
{
    None, // plain text
    Error,
    Warning,
    Alert, // the rest of the line is also shown in a warning box
    Fatal, // ends the program
    Flush,
    Bold,
    Italic,
    Underline,
    Indent,
    Outdent
};

// A tag, or a run of plain text.
struct SMessagePiece
{
    EMessageTag m_eTag = EMessageTag::None;
    std::string m_strText;

    bool operator==(const SMessagePiece&) const = default;
};

// For consoles: splits a tagged text, undoing EscapeTags. A tag that opens with "c", such as "<cFF0000>", is dropped;
// any other unknown tag stays in the plain text.
std::vector<SMessagePiece> ParseMessage(std::string_view strTagged);

// Makes a text safe to place in a tagged one: each "<" becomes "<lt>".
std::string EscapeTags(std::string_view strText);

void PrintArgumentList(const char* pszFormat, std::span<const SFormatArgument> arguments);
void PrintAboutObject(const char* pszTag, const RylBase* pObject, const char* pszFormat,
                      std::span<const SFormatArgument> arguments);

// The format is the program's own text; everything else goes in as an argument.
template <typename... TArgs>
void Printf(const char* pszFormat, const TArgs&... args)
{
    PrintArgumentList(pszFormat, FormatArguments<TArgs...>{SFormatArgument(args)...});
}

// These print the object's name, " - " and the text as one line, and show it at once.
template <typename... TArgs>
void PrintError(const RylBase* pObject, const char* pszFormat, const TArgs&... args)
{
    PrintAboutObject("<error>", pObject, pszFormat, FormatArguments<TArgs...>{SFormatArgument(args)...});
}

template <typename... TArgs>
void PrintWarning(const RylBase* pObject, const char* pszFormat, const TArgs&... args)
{
    PrintAboutObject("<warning>", pObject, pszFormat, FormatArguments<TArgs...>{SFormatArgument(args)...});
}

// While one lives, the messages of each kind (each format) are printed only their first few times, and on the way out
// one line tells how many more of each kind there were: a document that holds the same fault 200,000 times prints a
// screenful, not 200,000 lines. Alerts and fatal messages always go out. Limits do not nest: while one holds, another
// changes nothing.
class [[nodiscard]] CRepeatedMessageLimit
{
public:
    static constexpr int c_nShownByDefault = 5;

    explicit CRepeatedMessageLimit(int nShown = c_nShownByDefault);
    ~CRepeatedMessageLimit();
    CRepeatedMessageLimit(const CRepeatedMessageLimit&) = delete;
    CRepeatedMessageLimit& operator=(const CRepeatedMessageLimit&) = delete;

private:
    bool m_bHolds;
};

// Reports a failed internal consistency check with its expression and place, and answers whether the check held:
// `if (!RYL_CHECK(pChild)) return;`
#define RYL_CHECK(expression) CheckConsistency(static_cast<bool>(expression), #expression, __FILE__, __LINE__)

void ReportFailedCheck(const char* pszExpression, const char* pszFile, int nLine);

inline bool CheckConsistency(bool bHolds, const char* pszExpression, const char* pszFile, int nLine)
{
    if (!bHolds)
        ReportFailedCheck(pszExpression, pszFile, nLine);
    return bHolds;
}
