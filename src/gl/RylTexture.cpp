#include "gl/RylTexture.h"

#include "framework/app/Memory.h"
#include "framework/app/Messages.h"
#include "framework/files/Paths.h"
#include "framework/image/RylImage.h"
#include "framework/text/Format.h"
#include "gl/Dds.h"
#include "gl/GlState.h"

#include <limits>
#include <map>
#include <variant>

// Where a texture's pixels come from until they are decoded.
struct STextureFile
{
    std::string m_strPath;
    bool m_bDds = false; // else a picture of another format
};

// One file's texture: the file until the texture is first bound, or pixels that were read again and wait for the next
// bind; an OpenGL texture from then on; neither after a purge. A picture is decoded only as its texture is made, so
// that a material that is never drawn holds no pixels, and a window holds those of one picture at a time.
struct STextureEntry
{
    std::variant<std::monostate, STextureFile, RylImage, SDdsImage> m_pixels;
    GLuint m_uiName = 0;
    int m_nWidth = 0; // what the file holds, whatever size the texture is made at
    int m_nHeight = 0;
    bool m_bHasAlpha = false;
    bool m_bSizeOnly = false; // known from the file's header, and never to be drawn
    int64_t m_nBytes = 0;     // what the OpenGL texture takes of the textures' budget

    bool AwaitsUpload() const { return !std::holds_alternative<std::monostate>(m_pixels); }
};

namespace
{

// The cache holds one reference to each entry, and every handle another.
using RylTextureCache = std::map<std::string, std::shared_ptr<STextureEntry>>;

RylTextureCache& GetCache()
{
    static RylTextureCache s_mapCache;
    return s_mapCache;
}

bool& OnlySizesAreRead()
{
    static bool s_bOnlySizes = false;
    return s_bOnlySizes;
}

// What the textures made so far take together.
int64_t& GetTexturesHeld()
{
    static int64_t s_nBytes = 0;
    return s_nBytes;
}

// The textures may take together half of what a file read whole may: the driver keeps them in memory too, and where it
// draws in software, in the memory of the process, and the picture being decoded needs room beside them.
int64_t GetTextureBudget()
{
    return GetReadBudgetBytes() / 2;
}

std::string DescribeBudget()
{
    return FormatString("the textures would take more than the %s that the program gives them",
                        DescribeMemorySize(GetTextureBudget()));
}

// Why the file gives no texture is noted where it is known. A DDS file is read whole to be known whole, and let go of
// again.
std::optional<STextureEntry> Inspect(const std::string& strFilename, std::string& strWhyNot)
{
    if (HasExtension(strFilename, "dds"))
        if (const std::optional<SDdsImage> dds = LoadDdsTexture(strFilename, /*bFlip=*/true))
        {
            const SDdsLevel& largest = dds->m_vLevels.front();
            return STextureEntry{STextureFile{strFilename, true}, 0, largest.m_nWidth, largest.m_nHeight, true};
        }
    const std::optional<SImageHeader> header = RylImage::ReadHeader(strFilename, /*bPadRows=*/true, &strWhyNot);
    if (!header)
        return std::nullopt;
    return STextureEntry{STextureFile{strFilename}, 0, header->m_nWidth, header->m_nHeight, header->m_bAlpha};
}

std::optional<STextureEntry> ReadSize(const std::string& strFilename, std::string& strWhyNot)
{
    std::optional<STextureEntry> entry = Inspect(strFilename, strWhyNot);
    if (entry)
    {
        entry->m_pixels = {};
        entry->m_bSizeOnly = true;
    }
    return entry;
}

// Decodes at once, for a file that was written anew.
std::optional<STextureEntry> Decode(const std::string& strFilename)
{
    if (HasExtension(strFilename, "dds"))
        if (std::optional<SDdsImage> dds = LoadDdsTexture(strFilename, /*bFlip=*/true))
        {
            const int nWidth = dds->m_vLevels.front().m_nWidth;
            const int nHeight = dds->m_vLevels.front().m_nHeight;
            return STextureEntry{std::move(*dds), 0, nWidth, nHeight, true};
        }

    RylImage image;
    if (!image.Load(strFilename, /*bPadRows=*/true))
        return std::nullopt;

    STextureEntry entry{{}, 0, image.GetWidth(), image.GetHeight(), image.HasAlpha()};
    entry.m_pixels = std::move(image);
    return entry;
}

int GetLargestSide()
{
    GLint nLargest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &nLargest);
    return nLargest;
}

// With its mip levels, which add a third; drivers keep three bytes a texel in four.
int64_t GetTextureBytes(int nWidth, int nHeight)
{
    return int64_t(nWidth) * nHeight * 4 * 4 / 3;
}

int64_t CountBytes(std::span<const SDdsLevel> levels)
{
    int64_t nBytes = 0;
    for (const SDdsLevel& level : levels)
        nBytes += std::ssize(level.m_vBytes);
    return nBytes;
}

void WarnOfSmallerSize(const std::string& strFilename, int nWidth, int nHeight, int nFileWidth, int nFileHeight)
{
    Printf("<warning> Texture [%s] is made at %d x %d pixels, not %d x %d: %s.\n", strFilename, nWidth, nHeight,
           nFileWidth, nFileHeight, DescribeBudget());
}

// What the other textures leave of the budget. The program's own pictures, its icons, marks and fonts, are few and
// small: they are counted, and always made whole.
int64_t GetRoomFor(const std::string& strFilename)
{
    std::string strProgramFolder = GetAppDataPath("");
    if (!strProgramFolder.ends_with('/'))
        strProgramFolder += '/';
    if (strFilename.starts_with(strProgramFolder))
        return std::numeric_limits<int64_t>::max();
    return GetTextureBudget() - GetTexturesHeld();
}

// Halves the picture until it fits the room, once the hardware takes it. Answers why it cannot be made, or nothing.
std::optional<std::string> ShrinkToFit(RylImage& image, const std::string& strFilename)
{
    const int nTakenWidth = std::min(image.GetWidth(), GetLargestSide());
    const int nTakenHeight = std::min(image.GetHeight(), GetLargestSide());
    const int64_t nRoom = GetRoomFor(strFilename);
    int nWidth = nTakenWidth;
    int nHeight = nTakenHeight;
    while (GetTextureBytes(nWidth, nHeight) > nRoom && (nWidth > 1 || nHeight > 1))
    {
        nWidth = std::max(nWidth / 2, 1);
        nHeight = std::max(nHeight / 2, 1);
    }
    if (GetTextureBytes(nWidth, nHeight) > nRoom)
        return DescribeBudget();
    if (nWidth != nTakenWidth || nHeight != nTakenHeight)
        WarnOfSmallerSize(strFilename, nWidth, nHeight, image.GetWidth(), image.GetHeight());
    if ((nWidth != image.GetWidth() || nHeight != image.GetHeight()) && !image.Resize(nWidth, nHeight))
        return "it cannot be scaled";
    return std::nullopt;
}

// A file's mip levels start at its full size: the largest are left out until the hardware takes the texture and it
// fits the room. Answers why it cannot be made, or nothing.
std::optional<std::string> LeaveOutLargestLevels(SDdsImage& image, const std::string& strFilename)
{
    const auto Side = [&](size_t i) { return std::max(image.m_vLevels[i].m_nWidth, image.m_vLevels[i].m_nHeight); };
    const auto Bytes = [&](size_t i) { return CountBytes(std::span(image.m_vLevels).subspan(i)); };
    const int64_t nRoom = GetRoomFor(strFilename);
    size_t uiTaken = 0;
    while (uiTaken + 1 < image.m_vLevels.size() && Side(uiTaken) > GetLargestSide())
        ++uiTaken;
    size_t uiFirst = uiTaken;
    while (uiFirst + 1 < image.m_vLevels.size() && Bytes(uiFirst) > nRoom)
        ++uiFirst;
    if (Side(uiFirst) > GetLargestSide())
        return "";
    if (Bytes(uiFirst) > nRoom)
        return DescribeBudget();
    if (uiFirst != uiTaken)
        WarnOfSmallerSize(strFilename, image.m_vLevels[uiFirst].m_nWidth, image.m_vLevels[uiFirst].m_nHeight,
                          image.m_vLevels.front().m_nWidth, image.m_vLevels.front().m_nHeight);
    image.m_vLevels.erase(image.m_vLevels.begin(), image.m_vLevels.begin() + std::ptrdiff_t(uiFirst));
    return std::nullopt;
}

bool UploadImage(const RylImage& image)
{
    const CGlTightPixelsGuard pixels;
    const GLint nInternalFormat = image.HasAlpha() ? GL_RGBA8 : GL_RGB8;
    const GLenum eFormat = image.HasAlpha() ? GL_BGRA : GL_BGR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);

    // GLU is slow, but makes the levels on any context.
    if (!GLEW_VERSION_1_4)
        return gluBuild2DMipmaps(GL_TEXTURE_2D, nInternalFormat, image.GetWidth(), image.GetHeight(), eFormat,
                                 GL_UNSIGNED_BYTE, image.GetData()) == 0;

    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, nInternalFormat, image.GetWidth(), image.GetHeight(), 0, eFormat, GL_UNSIGNED_BYTE,
                 image.GetData());
    return true;
}

// The file's pixels take its place.
bool DecodeFile(STextureEntry& entry)
{
    const STextureFile file = std::get<STextureFile>(entry.m_pixels);
    if (file.m_bDds)
    {
        std::optional<SDdsImage> dds = LoadDdsTexture(file.m_strPath, /*bFlip=*/true);
        if (dds)
            entry.m_pixels = std::move(*dds);
        return dds.has_value();
    }
    RylImage image;
    if (!image.Load(file.m_strPath, /*bPadRows=*/true))
        return false;
    // The file may have changed since its header was read.
    entry.m_nWidth = image.GetWidth();
    entry.m_nHeight = image.GetHeight();
    entry.m_bHasAlpha = image.HasAlpha();
    entry.m_pixels = std::move(image);
    return true;
}

// Answers why the texture could not be made, or nothing when it was; "" when the reason is unknown.
std::optional<std::string> UploadPixels(STextureEntry& entry, const std::string& strFilename)
{
    if (std::holds_alternative<STextureFile>(entry.m_pixels) && !DecodeFile(entry))
        return "";

    const CGlTextureGuard texture(entry.m_uiName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    if (auto* pImage = std::get_if<RylImage>(&entry.m_pixels))
    {
        if (std::optional<std::string> strWhy = ShrinkToFit(*pImage, strFilename))
            return strWhy;
        entry.m_nBytes = GetTextureBytes(pImage->GetWidth(), pImage->GetHeight());
        return UploadImage(*pImage) ? std::nullopt : std::optional<std::string>("");
    }

    SDdsImage& dds = std::get<SDdsImage>(entry.m_pixels);
    if (std::optional<std::string> strWhy = LeaveOutLargestLevels(dds, strFilename))
        return strWhy;
    entry.m_nBytes = CountBytes(dds.m_vLevels);
    return CreateTextureFromDds(dds) ? std::nullopt : std::optional<std::string>("");
}

void Empty(STextureEntry& entry)
{
    if (entry.m_uiName != 0)
        glDeleteTextures(1, &entry.m_uiName);
    GetTexturesHeld() -= entry.m_nBytes;
    entry = {};
}

void WarnOfFailure(const std::string& strFilename, const std::string& strWhy = {})
{
    Printf("<warning> Texture [%s] failed to load%s\n", strFilename, strWhy.empty() ? strWhy : ": " + strWhy + ".");
}

RylTexture::Uploader& GetUploader()
{
    static RylTexture::Uploader s_fnUploader;
    return s_fnUploader;
}

void UploadHere(STextureEntry& entry)
{
    // Without a context there is no name, and the pixels wait. A file read again keeps the name it had.
    if (entry.m_uiName == 0)
        glGenTextures(1, &entry.m_uiName);
    if (entry.m_uiName == 0)
        return;

    // Pixels read again replace the texture under its name, and what it took.
    GetTexturesHeld() -= std::exchange(entry.m_nBytes, 0);
    const auto it = std::ranges::find_if(GetCache(), [&](const auto& pair) { return pair.second.get() == &entry; });
    const std::string strFilename = it != GetCache().end() ? it->first : std::string();
    const std::optional<std::string> strFailure = UploadPixels(entry, strFilename);
    if (!strFailure)
    {
        entry.m_pixels = {};
        GetTexturesHeld() += entry.m_nBytes;
        return;
    }
    // Once: the handles keep an empty texture, which is not made again; a new load of the file tries again.
    WarnOfFailure(strFilename, *strFailure);
    Empty(entry);
    if (it != GetCache().end())
        GetCache().erase(it);
}

void Upload(STextureEntry& entry)
{
    if (GetUploader())
        GetUploader()([&] { UploadHere(entry); });
    else
        UploadHere(entry);
}

} // namespace

bool RylTexture::Load(const std::string& strFilename, bool bWarnOnFailure)
{
    Release();
    if (strFilename.empty())
        return false;

    std::string strWhyNot;
    if (const auto it = GetCache().find(strFilename); it != GetCache().end())
        m_pEntry = it->second;
    else if (std::optional<STextureEntry> entry =
                 OnlySizesAreRead() ? ReadSize(strFilename, strWhyNot) : Inspect(strFilename, strWhyNot))
        m_pEntry = GetCache()[strFilename] = std::make_shared<STextureEntry>(std::move(*entry));
    else if (bWarnOnFailure)
        WarnOfFailure(strFilename, strWhyNot);
    return IsLoaded();
}

int RylTexture::Release()
{
    const int nRemaining = std::max(GetReferenceCount() - 1, 0);
    m_pEntry.reset();
    return nRemaining;
}

bool RylTexture::IsLoaded() const
{
    return m_pEntry && (m_pEntry->m_uiName != 0 || m_pEntry->AwaitsUpload() || m_pEntry->m_bSizeOnly);
}

int RylTexture::GetWidth() const
{
    return m_pEntry ? m_pEntry->m_nWidth : 0;
}

int RylTexture::GetHeight() const
{
    return m_pEntry ? m_pEntry->m_nHeight : 0;
}

bool RylTexture::HasAlpha() const
{
    return m_pEntry && m_pEntry->m_bHasAlpha;
}

int RylTexture::GetReferenceCount() const
{
    return IsLoaded() ? int(m_pEntry.use_count()) - 1 : 0;
}

bool RylTexture::Bind() const
{
    const GLuint uiName = GetGlName();
    glBindTexture(GL_TEXTURE_2D, uiName);
    return uiName != 0;
}

unsigned int RylTexture::GetGlName() const
{
    if (!m_pEntry)
        return 0;
    if (m_pEntry->AwaitsUpload())
        Upload(*m_pEntry);
    return m_pEntry->m_uiName;
}

void RylTexture::SetUploader(Uploader fnUploader)
{
    GetUploader() = std::move(fnUploader);
}

void RylTexture::ReadAgain(const std::string& strFilename)
{
    const auto it = GetCache().find(strFilename);
    if (it == GetCache().end())
        return;
    std::string strWhyNot;
    std::optional<STextureEntry> read = OnlySizesAreRead() ? ReadSize(strFilename, strWhyNot) : Decode(strFilename);
    if (!read)
    {
        WarnOfFailure(strFilename, strWhyNot);
        return;
    }
    STextureEntry& entry = *it->second;
    read->m_uiName = entry.m_uiName;
    read->m_nBytes = entry.m_nBytes; // until the next bind makes the texture again
    entry = std::move(*read);
}

void RylTexture::PurgeCache(bool bPurgeAll)
{
    std::erase_if(GetCache(), [=](const auto& pair) {
        const bool bPurge = bPurgeAll || pair.second.use_count() == 1;
        if (bPurge)
            Empty(*pair.second);
        return bPurge;
    });
}

void UnbindTextures()
{
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

void RylTexture::ReadOnlySizes(bool bOnlySizes)
{
    OnlySizesAreRead() = bOnlySizes;
}
