#include "framework/app/ConsoleApp.h"

#include "framework/files/Paths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

CConsoleApp::CConsoleApp(bool bRegister) : RylSysApp(bRegister ? this : nullptr) {}

void CConsoleApp::Print(const std::string& strTagged)
{
    if (IsQuietMode())
        return;

    const std::lock_guard lock(m_mutex);
    std::string strOutput;
    bool bFatal = false;
    bool bAfterContext = false;
    for (const SMessagePiece& piece : ParseMessage(strTagged))
    {
        AppendText(strOutput, ApplyTag(piece.m_eTag));
        // A message may carry a name from a file or the command line: no control character of it reaches the
        // terminal, which would take it as a command.
        const std::string strEscaped = EscapeControlCharacters(piece.m_strText, "\n\t");
        std::string_view strText = strEscaped;
        // The context ends in a space of its own.
        if (std::exchange(bAfterContext, false) && strText.starts_with(' '))
            strText.remove_prefix(1);
        AppendText(strOutput, strText);
        const bool bReport = piece.m_eTag == EMessageTag::Warning || piece.m_eTag == EMessageTag::Error ||
                             piece.m_eTag == EMessageTag::Alert || piece.m_eTag == EMessageTag::Fatal;
        if (bReport && !m_strContext.empty())
        {
            AppendText(strOutput, EscapeControlCharacters(m_strContext, "\n\t"));
            bAfterContext = true;
        }
        bFatal = bFatal || piece.m_eTag == EMessageTag::Fatal;
    }
    Write(strOutput);

    if (bFatal)
    {
        // Workers may still be running, so no destructors do.
        std::fflush(nullptr);
        std::_Exit(1);
    }
}

void CConsoleApp::SetContext(std::string strContext)
{
    const std::lock_guard lock(m_mutex);
    m_strContext = std::move(strContext);
}

int CConsoleApp::GetErrorCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_nErrors;
}

int CConsoleApp::GetWarningCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_nWarnings;
}

void CConsoleApp::Write(const std::string& strText)
{
    std::fwrite(strText.data(), 1, strText.size(), stderr);
}

void CConsoleApp::AppendText(std::string& strOutput, std::string_view strText)
{
    constexpr size_t c_uiIndentWidth = 4;
    for (const char c : strText)
    {
        if (m_bAtLineStart && c != '\n')
            strOutput.append(m_nIndent * c_uiIndentWidth, ' ');
        strOutput += c;
        m_bAtLineStart = c == '\n';
    }
}

// Answers the text that the tag shows as. Plain output has no styles, and nothing waits to be flushed.
std::string_view CConsoleApp::ApplyTag(EMessageTag eTag)
{
    switch (eTag)
    {
    case EMessageTag::Warning:
        ++m_nWarnings;
        return "[WARNING]";
    case EMessageTag::Error:
        ++m_nErrors;
        return "[ERROR]";
    case EMessageTag::Alert:
        ++m_nErrors;
        return "[ALERT]";
    case EMessageTag::Fatal:
        ++m_nErrors;
        return "[FATAL ERROR]";
    case EMessageTag::Indent:
        ++m_nIndent;
        return {};
    case EMessageTag::Outdent:
        m_nIndent = std::max(m_nIndent - 1, 0);
        return {};
    default:
        return {};
    }
}
