#include "framework/app/Messages.h"

#include "framework/app/RylSysApp.h"
#include "framework/files/Paths.h"
#include "framework/object/RylBase.h"
#include "framework/text/Text.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace
{
struct STagName
{
    std::string_view m_strName;
    EMessageTag m_eTag;
};

constexpr std::string_view c_strEscapedBracket = "<lt>";

constexpr STagName c_aTagNames[] = {
    {"<error>", EMessageTag::Error}, {"<warning>", EMessageTag::Warning},      {"<alert>", EMessageTag::Alert},
    {"<fatal>", EMessageTag::Fatal}, {"<flush>", EMessageTag::Flush},          {"<b>", EMessageTag::Bold},
    {"<i>", EMessageTag::Italic},    {"<ul>", EMessageTag::Underline},         {"<t+>", EMessageTag::Indent},
    {"<t->", EMessageTag::Outdent},  {c_strEscapedBracket, EMessageTag::None},
};

const STagName* FindLeadingTag(std::string_view strText)
{
    if (!strText.starts_with('<'))
        return nullptr;
    for (const STagName& tag : c_aTagNames)
    {
        if (strText.starts_with(tag.m_strName))
            return &tag;
    }
    return nullptr;
}

// A tag that opens with "c" shows as nothing: "<c", then anything up to the next ">" of the line. Answers its length,
// or 0 when the text opens with no such tag.
size_t MeasureDroppedTag(std::string_view strText)
{
    if (!strText.starts_with("<c"))
        return 0;
    const size_t uiEnd = strText.find_first_of("<>\n", 2);
    return uiEnd != std::string_view::npos && strText[uiEnd] == '>' ? uiEnd + 1 : 0;
}

std::string FormatMessage(std::string_view strFormat, std::span<const SFormatArgument> arguments)
{
    // A bracket of the format that opens no tag is escaped too, or "<%s>" would let its argument name one.
    std::string strSafeFormat;
    for (size_t i = 0; i < strFormat.size(); ++i)
    {
        // A dropped tag that holds a substitution is no tag of the format's own.
        const std::string_view strRest = strFormat.substr(i);
        const size_t uiDropped = MeasureDroppedTag(strRest);
        const bool bDropped = uiDropped != 0 && strRest.substr(0, uiDropped).find('%') == std::string_view::npos;
        const bool bStray = strFormat[i] == '<' && !FindLeadingTag(strRest) && !bDropped;
        strSafeFormat += bStray ? c_strEscapedBracket : strFormat.substr(i, 1);
    }
    return FormatArgumentList(strSafeFormat, arguments, EscapeTags);
}
} // namespace

std::vector<SMessagePiece> ParseMessage(std::string_view strTagged)
{
    std::vector<SMessagePiece> vPieces;
    while (!strTagged.empty())
    {
        if (const size_t uiDropped = MeasureDroppedTag(strTagged))
        {
            strTagged.remove_prefix(uiDropped);
            continue;
        }
        const STagName* pTag = FindLeadingTag(strTagged);
        const EMessageTag eTag = pTag ? pTag->m_eTag : EMessageTag::None;
        if (eTag != EMessageTag::None || vPieces.empty() || vPieces.back().m_eTag != EMessageTag::None)
            vPieces.push_back({eTag, {}});
        // The first character of an escaped bracket is the bracket itself.
        if (eTag == EMessageTag::None)
            vPieces.back().m_strText += strTagged.front();
        strTagged.remove_prefix(pTag ? pTag->m_strName.size() : 1);
    }
    return vPieces;
}

std::string EscapeTags(std::string_view strText)
{
    return ReplaceAll(strText, "<", c_strEscapedBracket);
}

namespace
{
// What a limit on repeated messages has let through and left out, by format.
struct SRepeatCount
{
    int m_nPrinted = 0;
    int64_t m_nLeftOut = 0;
    std::string m_strFirstLeftOut;
};

struct SRepeatedMessageLimit
{
    int m_nShown = 0;
    std::unordered_map<const char*, SRepeatCount> m_mapCounts;
    std::vector<const char*> m_vOrder; // of the formats that had messages left out, as they came
};

// The limit that holds, if any, under its lock: workers may print while it begins and ends.
std::mutex g_repeatLimitMutex;
SRepeatedMessageLimit* g_pRepeatLimit = nullptr;

bool IsAlwaysShown(std::string_view strFormat)
{
    return strFormat.starts_with("<alert>") || strFormat.starts_with("<fatal>");
}

// Whether the message of the format may go out, counting it.
bool PassesRepeatLimit(const char* pszFormat, const std::string& strMessage)
{
    if (IsAlwaysShown(pszFormat))
        return true;
    const std::lock_guard lock(g_repeatLimitMutex);
    SRepeatedMessageLimit* pLimit = g_pRepeatLimit;
    if (!pLimit)
        return true;
    SRepeatCount& count = pLimit->m_mapCounts[pszFormat];
    if (count.m_nPrinted < pLimit->m_nShown)
    {
        ++count.m_nPrinted;
        return true;
    }
    if (count.m_nLeftOut++ == 0)
    {
        count.m_strFirstLeftOut = strMessage;
        pLimit->m_vOrder.push_back(pszFormat);
    }
    return false;
}

// "[WARNING]" stays "<warning>", the text loses its tags and its line break.
std::pair<std::string, std::string> SplitTagAndText(std::string_view strMessage)
{
    std::string strTag;
    std::string strText;
    for (const SMessagePiece& piece : ParseMessage(strMessage))
    {
        if (strTag.empty() && (piece.m_eTag == EMessageTag::Warning || piece.m_eTag == EMessageTag::Error))
            strTag = piece.m_eTag == EMessageTag::Warning ? "<warning>" : "<error>";
        strText += piece.m_strText;
    }
    while (!strText.empty() && strText.back() == '\n')
        strText.pop_back();
    return {strTag, strText};
}
} // namespace

CRepeatedMessageLimit::CRepeatedMessageLimit(int nShown)
{
    const std::lock_guard lock(g_repeatLimitMutex);
    m_bHolds = g_pRepeatLimit == nullptr;
    if (m_bHolds)
        g_pRepeatLimit = new SRepeatedMessageLimit{.m_nShown = nShown};
}

CRepeatedMessageLimit::~CRepeatedMessageLimit()
{
    if (!m_bHolds)
        return;
    std::unique_ptr<SRepeatedMessageLimit> pLimit;
    {
        const std::lock_guard lock(g_repeatLimitMutex);
        pLimit.reset(std::exchange(g_pRepeatLimit, nullptr));
    }
    for (const char* pszFormat : pLimit->m_vOrder)
    {
        const SRepeatCount& count = pLimit->m_mapCounts[pszFormat];
        // A line that counts one would take the place of that one.
        if (count.m_nLeftOut == 1)
        {
            SysApp().Print(count.m_strFirstLeftOut);
            continue;
        }
        const auto [strTag, strText] = SplitTagAndText(count.m_strFirstLeftOut);
        const char* pszSummary = strTag == "<warning>" ? "<warning>Left out: %s more like [%s].\n"
                                 : strTag == "<error>" ? "<error>Left out: %s more like [%s].\n"
                                                       : "Left out: %s more like [%s].\n";
        Printf(pszSummary, FormatIntegerWithCommas(count.m_nLeftOut), ShowInMessage(strText));
    }
}

void PrintArgumentList(const char* pszFormat, std::span<const SFormatArgument> arguments)
{
    if (pszFormat && *pszFormat)
    {
        std::string strMessage = FormatMessage(pszFormat, arguments);
        if (PassesRepeatLimit(pszFormat, strMessage))
            SysApp().Print(strMessage);
    }
}

void PrintAboutObject(const char* pszTag, const RylBase* pObject, const char* pszFormat,
                      std::span<const SFormatArgument> arguments)
{
    std::string strMessage = pszTag + (pObject ? EscapeTags(pObject->GetName()) : "undefined");
    if (pszFormat && *pszFormat)
        strMessage += " - " + FormatMessage(pszFormat, arguments);
    if (!strMessage.ends_with('\n'))
        strMessage += '\n';
    if (PassesRepeatLimit(pszFormat ? pszFormat : pszTag, strMessage))
        SysApp().Print(strMessage + "<flush>");
}

void ReportFailedCheck(const char* pszExpression, const char* pszFile, int nLine)
{
    Printf("<error>[INTERNAL ERROR]Check '%s' failed in %s, line %d\n<flush>", pszExpression, StripPath(pszFile),
           nLine);
}
