/*
 * Keeps one process-wide queue of error texts behind a lock, entering new ones at the front and
 * taking them from the back, so that after A and then B the first pop gives A.
 */
#include "core/ErrorHandler.h"

#include <cstdarg>

namespace Quercoria
{
namespace
{

CErrorHandler& GetErrorHandler()
{
    // Built on first use, so code that runs before main can report too.
    static CErrorHandler s_cHandler;
    return s_cHandler;
}

} // namespace

void CErrorHandler::AddMessage(const char* pText)
{
    constexpr size_t c_uiInitialCapacity = 20;

    const std::scoped_lock lock(m_lock);
    m_aMessages.Reserve(c_uiInitialCapacity);
    m_aMessages.Insert(0, pText);
}

const char* CErrorHandler::PopMessage()
{
    const std::scoped_lock lock(m_lock);
    return m_aMessages.IsEmpty() ? nullptr : m_aMessages.PopBack().GetText();
}

void CErrorHandler::Clear()
{
    const std::scoped_lock lock(m_lock);
    m_aMessages.Clear();
}

void ReportError(const char* pFormat, ...)
{
    // Longer texts are cut to 1022 characters and a terminator.
    char aText[1023] = {};
    va_list arguments;
    va_start(arguments, pFormat);
    std::vsnprintf(aText, sizeof(aText), pFormat, arguments);
    va_end(arguments);
    GetErrorHandler().AddMessage(aText);
}

const char* PopErrorMessage()
{
    return GetErrorHandler().PopMessage();
}

void ClearErrorMessages()
{
    GetErrorHandler().Clear();
}

} // namespace Quercoria
