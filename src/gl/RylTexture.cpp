#include "gl/RylTexture.h"

#include "framework/app/Messages.h"
#include "framework/files/Paths.h"
#include "framework/image/RylImage.h"
#include "gl/Dds.h"
#include "gl/GlState.h"

#include <map>
#include <variant>

// One file's texture: decoded pixels until it is first bound, an OpenGL texture from then on, neither after a purge.
struct STextureEntry
{
    std::variant<std::monostate, RylImage, SDdsImage> m_pixels;
    GLuint m_uiName = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bHasAlpha = false;
    bool m_bSizeOnly = false; // known from the file's header, and never to be drawn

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

std::optional<STextureEntry> ReadSize(const std::string& strFilename, std::string& strWhyNot)
{
    if (HasExtension(strFilename, "dds"))
        if (const std::optional<SDdsImage> dds = LoadDdsTexture(strFilename, /*bFlip=*/true))
            return STextureEntry{{}, 0, dds->m_vLevels.front().m_nWidth, dds->m_vLevels.front().m_nHeight, true, true};
    const std::optional<SImageHeader> header = RylImage::ReadHeader(strFilename, /*bPadRows=*/true, &strWhyNot);
    if (!header)
        return std::nullopt;
    return STextureEntry{{}, 0, header->m_nWidth, header->m_nHeight, header->m_bAlpha, true};
}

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

bool ShrinkToFit(RylImage& image)
{
    const int nWidth = std::min(image.GetWidth(), GetLargestSide());
    const int nHeight = std::min(image.GetHeight(), GetLargestSide());
    return (nWidth == image.GetWidth() && nHeight == image.GetHeight()) || image.Resize(nWidth, nHeight);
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

bool UploadPixels(STextureEntry& entry)
{
    const CGlTextureGuard texture(entry.m_uiName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    if (auto* pImage = std::get_if<RylImage>(&entry.m_pixels))
        return ShrinkToFit(*pImage) && UploadImage(*pImage);
    return std::max(entry.m_nWidth, entry.m_nHeight) <= GetLargestSide() &&
           CreateTextureFromDds(std::get<SDdsImage>(entry.m_pixels));
}

void Empty(STextureEntry& entry)
{
    if (entry.m_uiName != 0)
        glDeleteTextures(1, &entry.m_uiName);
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

    if (UploadPixels(entry))
    {
        entry.m_pixels = {};
        return;
    }

    const auto it = std::ranges::find_if(GetCache(), [&](const auto& pair) { return pair.second.get() == &entry; });
    WarnOfFailure(it->first);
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
    else if (std::optional<STextureEntry> entry =
                 OnlySizesAreRead() ? ReadSize(strFilename, strWhyNot) : Decode(strFilename))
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
    std::optional<STextureEntry> read = Decode(strFilename);
    if (!read)
    {
        WarnOfFailure(strFilename);
        return;
    }
    STextureEntry& entry = *it->second;
    read->m_uiName = entry.m_uiName;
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
