/*
 * Reads whole files into heap or pooled memory and answers questions about their size, presence
 * and age. LoadFile measures the file, obtains a buffer and has CCore::LoadFileIntoBuffer fill it;
 * Release later works out from the address which kind of memory it was. The existence and size
 * checks open the file, so one that cannot be opened counts as absent or as size 0.
 */
#include "core/FileSystem.h"

#include "core/Core.h"
#include "core/ErrorHandler.h"
#include "core/Memory.h"
#include "core/SharedHeapBlock.h"

#include <cerrno>
#include <filesystem>

namespace Quercoria
{
namespace
{

struct SFileCloser
{
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};
using FilePointer = std::unique_ptr<std::FILE, SFileCloser>;

FilePointer OpenForReading(const char* pPath)
{
    return FilePointer(pPath ? std::fopen(pPath, "rb") : nullptr);
}

// Leaves the file at its start; 0 after reporting a failure.
size_t MeasureFile(std::FILE* pFile, const char* pPath)
{
    const long nSize = std::fseek(pFile, 0, SEEK_END) == 0 ? std::ftell(pFile) : -1;
    if (nSize <= 0)
    {
        ReportError("File [%s] is empty, or ftell() failed", pPath);
        return 0;
    }
    // Without this return to the start, fread would begin at the end and get nothing.
    if (std::fseek(pFile, 0, SEEK_SET) != 0)
    {
        ReportError("fseek() failed to return to the beginning of the file [%s]: [%s]\n", pPath, std::strerror(errno));
        return 0;
    }
    return size_t(nSize);
}

} // namespace

uint8_t* CCore::LoadFileIntoBuffer(const char* pPath, size_t& uiSize, uint8_t* pBuffer, size_t uiCapacity)
{
    uiSize = 0;
    const FilePointer pFile = OpenForReading(pPath);
    if (!pFile)
    {
        ReportError("Failed to open [%s]: [%s]\n", pPath ? pPath : "", std::strerror(errno));
        return pBuffer;
    }

    const size_t uiFileSize = MeasureFile(pFile.get(), pPath);
    if (uiFileSize == 0)
        return pBuffer;

    const bool bOwnBuffer = !pBuffer;
    if (bOwnBuffer)
    {
        pBuffer = static_cast<uint8_t*>(Allocate(uiFileSize, "CCore::LoadFileIntoBuffer"));
        uiCapacity = uiFileSize;
    }

    // The capacity caps the read: with a 100-byte file and room for 60, 60 bytes are read, the
    // counts differ and the call fails with size 0.
    const size_t uiRead = pBuffer ? std::fread(pBuffer, 1, std::min(uiFileSize, uiCapacity), pFile.get()) : 0;
    if (uiRead == uiFileSize)
    {
        uiSize = uiFileSize;
        return pBuffer;
    }

    ReportError("Only read %zu of %zu bytes from %s: [%s]", uiRead, uiFileSize, pPath, std::strerror(errno));
    // A buffer passed in still belongs to the caller.
    if (bOwnBuffer)
        Free(pBuffer);
    return pBuffer;
}

bool CFileSystem::FileExists(const char* pPath)
{
    return OpenForReading(pPath) != nullptr;
}

size_t CFileSystem::GetFileSize(const char* pPath)
{
    return GetFileSizeOnDisk(pPath);
}

uint8_t* CFileSystem::LoadFile(const char* pPath, bool bLongLived, size_t& uiSize)
{
    uiSize = 0;
    const size_t uiExpected = GetFileSizeOnDisk(pPath);
    if (uiExpected == 0)
        return nullptr;

    const CBasicFixedString<256> strLabel("CFileSystem::LoadFile(%s)", pPath);
    int nPoolIndex = -1;
    auto* pBuffer = static_cast<uint8_t*>(bLongLived ? Allocate(uiExpected, strLabel.GetText())
                                                     : GetTmpBuffer(uiExpected, strLabel.GetText(), nPoolIndex));
    if (!pBuffer)
        return nullptr;

    CCore::LoadFileIntoBuffer(pPath, uiSize, pBuffer, uiExpected);
    // The file was opened again for reading, so its size may have changed since it was measured. A
    // shorter file loads without error but with a smaller size, which is why the size is compared
    // here and reset below.
    if (uiSize == uiExpected)
        return pBuffer;

    uiSize = 0;
    Release(pBuffer);
    return nullptr;
}

void CFileSystem::Release(uint8_t* pBuffer)
{
    // The caller need not remember the kind: a buffer found in the pool is unlocked, and another
    // is freed.
    if (const int nPoolIndex = FindTmpBufferIndex(pBuffer); nPoolIndex >= 0)
        CSharedHeapBlock::Unlock(nPoolIndex);
    else
        Free(pBuffer);
}

EFileTimeOrder CFileSystem::CompareFileTimes(const char* pFirst, const char* pSecond)
{
    // With error codes a missing file leads to Unreadable rather than to an exception.
    std::error_code firstError, secondError;
    const auto first = std::filesystem::last_write_time(pFirst, firstError);
    const auto second = std::filesystem::last_write_time(pSecond, secondError);
    if (firstError || secondError)
        return EFileTimeOrder::Unreadable;
    if (first == second)
        return EFileTimeOrder::Equal;
    return first < second ? EFileTimeOrder::FirstOlder : EFileTimeOrder::FirstNewer;
}

CFileSystem& GetFileSystem()
{
    static CFileSystem s_cFileSystem;
    return s_cFileSystem;
}

size_t GetFileSizeOnDisk(const char* pPath)
{
    // Opening proves read access, which file_size alone does not, and turns a null path away
    // before a path is built from it.
    if (!OpenForReading(pPath))
        return 0;

    std::error_code error;
    const auto uiSize = std::filesystem::file_size(pPath, error);
    return error ? 0 : size_t(uiSize);
}

} // namespace Quercoria
