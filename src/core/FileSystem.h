// The core library's only way to files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Quercoria
{

enum class EFileTimeOrder
{
    Equal = 0,
    FirstOlder = 1,
    FirstNewer = 2,
    Unreadable = 3
};

class CFileSystem
{
public:
    virtual ~CFileSystem() = default;

    virtual bool FileExists(const char* pPath);
    virtual size_t GetFileSize(const char* pPath);

    // The whole file and its size, or null for a missing, empty or unreadable one. A buffer that is not long-lived
    // comes from the pool of temporary buffers. Either kind goes back through Release.
    virtual uint8_t* LoadFile(const char* pPath, bool bLongLived, size_t& uiSize);
    virtual void Release(uint8_t* pBuffer);

    virtual EFileTimeOrder CompareFileTimes(const char* pFirst, const char* pSecond);
};

CFileSystem& GetFileSystem();

// 0 for anything but a regular file that can be read.
size_t GetFileSizeOnDisk(const char* pPath);

} // namespace Quercoria
