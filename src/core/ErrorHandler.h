// The core library neither prints nor throws: it queues a text, which the caller of a failed operation takes.
#pragma once

#include "core/Array.h"
#include "core/BasicFixedString.h"

#include <mutex>

namespace Quercoria
{

class CErrorHandler
{
public:
    void AddMessage(const char* pText);
    const char* PopMessage();
    void Clear();

private:
    CArray<CBasicFixedString<1024>, false> m_aMessages; // The newest comes first.
    std::mutex m_lock;
};

[[gnu::format(printf, 1, 2)]] void ReportError(const char* pFormat, ...);

// The oldest queued text, or null. It stays readable until the next one is queued.
const char* PopErrorMessage();

void ClearErrorMessages();

} // namespace Quercoria
