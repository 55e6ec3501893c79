#include "framework/image/RylImage.h"

#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/image/QtImage.h"

#include <algorithm>

uint8_t* RylImage::Allocate(int nWidth, int nHeight, int nBytesPerPixel)
{
    *this = {};
    if (nWidth > 0 && nHeight > 0 && nBytesPerPixel > 0)
    {
        m_vPixels.resize(static_cast<size_t>(nWidth) * nHeight * nBytesPerPixel);
        m_nWidth = nWidth;
        m_nHeight = nHeight;
        m_nBytesPerPixel = nBytesPerPixel;
    }
    return GetData();
}

bool RylImage::Load(const std::string& strPath, bool bPadRows)
{
    if (HasExtension(strPath, "tga"))
    {
        const std::optional<std::string> bytes = ReadWholeFile(strPath);
        if (bytes && DecodeTga({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}))
            return true;
    }
    return SysApp().LoadImageFile(strPath, bPadRows, *this);
}

bool RylImage::Resize(int nNewWidth, int nNewHeight)
{
    return !IsEmpty() && SysApp().ResizeImage(*this, nNewWidth, nNewHeight);
}

bool RylImage::Save(const std::string& strPath) const
{
    if (!HasExtension(strPath, "tga"))
        return WriteImageWithQt(*this, strPath);
    const std::vector<uint8_t> vBytes = EncodeTga();
    return !vBytes.empty() && WriteFileSafely(strPath, vBytes.data(), vBytes.size());
}

void RylImage::FlipVertically()
{
    for (int y = 0; y < m_nHeight / 2; ++y)
        std::swap_ranges(GetPixel(0, y), GetPixel(m_nWidth, y), GetPixel(0, m_nHeight - 1 - y));
}

void RylImage::FlipHorizontally()
{
    for (int y = 0; y < m_nHeight; ++y)
    {
        for (int x = 0; x < m_nWidth / 2; ++x)
            std::swap_ranges(GetPixel(x, y), GetPixel(x + 1, y), GetPixel(m_nWidth - 1 - x, y));
    }
}

std::string GetImageFileFilter()
{
    return "Images (*.tga *.png *.tif *.tiff *.bmp *.jpg *.jpeg *.gif);;Targa (*.tga);;PNG (*.png);;"
           "TIFF (*.tif *.tiff);;Bitmap (*.bmp);;JPEG (*.jpg *.jpeg);;Compuserve GIF (*.gif);;All (*.*);;";
}
