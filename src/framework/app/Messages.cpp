#include "framework/app/Messages.h"

#include "framework/app/RylSysApp.h"
#include "framework/files/Paths.h"
#include "framework/object/RylBase.h"
#include "framework/text/Text.h"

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

std::string FormatMessage(std::string_view strFormat, std::span<const SFormatArgument> arguments)
{
    // A bracket of the format that opens no tag is escaped too, or "<%s>" would let its argument name one.
    std::string strSafeFormat;
    for (size_t i = 0; i < strFormat.size(); ++i)
    {
        const bool bStray = strFormat[i] == '<' && !FindLeadingTag(strFormat.substr(i));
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

void PrintArgumentList(const char* pszFormat, std::span<const SFormatArgument> arguments)
{
    if (pszFormat && *pszFormat)
        SysApp().Print(FormatMessage(pszFormat, arguments));
}

void PrintAboutObject(const char* pszTag, const RylBase* pObject, const char* pszFormat,
                      std::span<const SFormatArgument> arguments)
{
    std::string strMessage = pszTag + (pObject ? EscapeTags(pObject->GetName()) : "undefined");
    if (pszFormat && *pszFormat)
        strMessage += " - " + FormatMessage(pszFormat, arguments);
    if (!strMessage.ends_with('\n'))
        strMessage += '\n';
    SysApp().Print(strMessage + "<flush>");
}

void ReportFailedCheck(const char* pszExpression, const char* pszFile, int nLine)
{
    Printf("<error>[INTERNAL ERROR]Check '%s' failed in %s, line %d\n<flush>", pszExpression, StripPath(pszFile),
           nLine);
}
