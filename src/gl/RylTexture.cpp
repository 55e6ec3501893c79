#include "gl/RylTexture.h"

#include "framework/app/Memory.h"
#include "framework/app/Messages.h"
#include "framework/files/Paths.h"
#include "framework/image/RylImage.h"
#include "framework/text/Format.h"
#include "gl/Dds.h"
#include "gl/GlState.h"

#include <map>
#include <variant>

// Where a texture's pixels come from until they are decoded.
struct STextureFile
{
    std::string m_strPath;
    bool m_bDds = false; // else a picture of another format
};

// One file's texture: the file whose pixels it is made of until it is first bound, an OpenGL texture from then on,
// neither after a purge. The pixels are decoded only as the texture is made, so that a compute, which never draws,
// holds none, and a window holds those of one file at a time.
struct STextureEntry
{
    std::variant<std::monostate, STextureFile> m_pixels;
    GLuint m_uiName = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bHasAlpha = false;
    int64_t m_nBytes = 0; // that the OpenGL texture holds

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

// What the textures made so far hold together.
int64_t& GetTextureBytes()
{
    static int64_t s_nBytes = 0;
    return s_nBytes;
}

// The textures may hold together what a file read whole may: the driver keeps them in memory too, and where it draws
// in software, in the memory of the process.
int64_t GetTextureBudget()
{
    return GetReadBudgetBytes();
}

// Why the file gives no texture is noted where it is known.
std::optional<STextureEntry> Inspect(const std::string& strFilename, std::string& strWhyNot)
{
    // A DDS file is read whole to be known whole, and let go of again.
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

// Halves the sides until the texture fits what the others leave of the budget.
std::pair<int, int> FitToBudget(int nWidth, int nHeight)
{
    const int64_t nLeft = GetTextureBudget() - GetTextureBytes();
    while (GetTextureBytes(nWidth, nHeight) > nLeft && (nWidth > 1 || nHeight > 1))
    {
        nWidth = std::max(nWidth / 2, 1);
        nHeight = std::max(nHeight / 2, 1);
    }
    return {nWidth, nHeight};
}

// Answers why the image cannot be made, or nothing.
std::string ShrinkToFit(RylImage& image, const std::string& strFilename)
{
    const int nWidth = std::min(image.GetWidth(), GetLargestSide());
    const int nHeight = std::min(image.GetHeight(), GetLargestSide());
    const auto [nFitWidth, nFitHeight] = FitToBudget(nWidth, nHeight);
    const std::string strBudget = DescribeMemorySize(GetTextureBudget());
    if (GetTextureBytes(nFitWidth, nFitHeight) > GetTextureBudget() - GetTextureBytes())
        return FormatString("the textures would take more than the %s that the program gives them", strBudget);
    if (nFitWidth != nWidth || nFitHeight != nHeight)
        Printf("<warning> Texture [%s] is made at %d x %d pixels, not %d x %d: the textures would take more than the "
               "%s that the program gives them.\n",
               strFilename, nFitWidth, nFitHeight, image.GetWidth(), image.GetHeight(), strBudget);
    const bool bSame = nFitWidth == image.GetWidth() && nFitHeight == image.GetHeight();
    return bSame || image.Resize(nFitWidth, nFitHeight) ? std::string() : std::string("it cannot be scaled");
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

int64_t CountBytes(const SDdsImage& image)
{
    int64_t nBytes = 0;
    for (const SDdsLevel& level : image.m_vLevels)
        nBytes += std::ssize(level.m_vBytes);
    return nBytes;
}

// Answers why the texture could not be made, or nothing when it was; "" when the reason is unknown.
std::optional<std::string> UploadPixels(STextureEntry& entry, const std::string& strFilename)
{
    const CGlTextureGuard texture(entry.m_uiName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    const STextureFile& file = std::get<STextureFile>(entry.m_pixels);
    if (!file.m_bDds)
    {
        RylImage image;
        if (!image.Load(file.m_strPath, /*bPadRows=*/true))
            return "";
        if (const std::string strWhy = ShrinkToFit(image, strFilename); !strWhy.empty())
            return strWhy;
        entry.m_bHasAlpha = image.HasAlpha();
        entry.m_nBytes = GetTextureBytes(image.GetWidth(), image.GetHeight());
        return UploadImage(image) ? std::nullopt : std::optional<std::string>("");
    }

    const std::optional<SDdsImage> dds = LoadDdsTexture(file.m_strPath, /*bFlip=*/true);
    if (!dds)
        return "";
    const int64_t nBytes = CountBytes(*dds);
    if (nBytes > GetTextureBudget() - GetTextureBytes())
        return FormatString("the textures would take more than the %s that the program gives them",
                            DescribeMemorySize(GetTextureBudget()));
    const SDdsLevel& largest = dds->m_vLevels.front();
    if (std::max(largest.m_nWidth, largest.m_nHeight) > GetLargestSide() || !CreateTextureFromDds(*dds))
        return "";
    entry.m_nBytes = nBytes;
    return std::nullopt;
}

void Empty(STextureEntry& entry)
{
    if (entry.m_uiName != 0)
        glDeleteTextures(1, &entry.m_uiName);
    GetTextureBytes() -= entry.m_nBytes;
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
    // Without a context there is no name, and the pixels wait.
    glGenTextures(1, &entry.m_uiName);
    if (entry.m_uiName == 0)
        return;

    const auto it = std::ranges::find_if(GetCache(), [&](const auto& pair) { return pair.second.get() == &entry; });
    const std::optional<std::string> strFailure = UploadPixels(entry, it->first);
    if (!strFailure)
    {
        entry.m_pixels = {};
        GetTextureBytes() += entry.m_nBytes;
        return;
    }
    WarnOfFailure(it->first, *strFailure);
    Empty(entry);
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
    else if (std::optional<STextureEntry> entry = Inspect(strFilename, strWhyNot))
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
    return m_pEntry && (m_pEntry->m_uiName != 0 || m_pEntry->AwaitsUpload());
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
