/*
 * Keeps the pixels of an image in one block, and chooses by extension how a file is loaded, saved
 * or has its header read. Targa goes through the class's own functions and the other formats
 * through Qt or the application object. Load and ReadHeader both try Targa first and then fall
 * back, so that the header's answer can match what loading gives.
 */
#include "framework/image/RylImage.h"

#include "framework/ScopedValue.h"
#include "framework/app/Memory.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/image/QtImage.h"
#include "framework/text/Format.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

uint8_t* RylImage::Allocate(int nWidth, int nHeight, int nBytesPerPixel)
{
    *this = {};
    if (nWidth > 0 && nHeight > 0 && nBytesPerPixel > 0)
    {
        // The cast widens the whole product: 30000 x 30000 x 4 would overflow an int. The sizes
        // are set after the resize, so if that throws, the image stays consistently empty.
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
    // A ".tga" file that could not be read or decoded comes here too. Only this way of loading
    // takes bPadRows.
    return SysApp().LoadImageFile(strPath, bPadRows, *this);
}

std::optional<SImageHeader> RylImage::ReadHeader(const std::string& strPath, bool bPadRows, std::string* pWhyNot)
{
    std::string strWhyNot;
    // This hands the note over at each return below. strWhyNot must be declared before it, so that
    // it still exists when the lambda runs.
    const CScopeExit tell([&] {
        if (pWhyNot)
            *pWhyNot = strWhyNot;
    });
    if (!FileExists(strPath))
    {
        // A path where nothing exists leaves the note empty.
        if (QFileInfo::exists(QString::fromStdString(strPath)))
            strWhyNot = "it is a folder, a device or a pipe, not a file";
        return std::nullopt;
    }
    if (HasExtension(strPath, "tga"))
    {
        QFile file(QString::fromStdString(strPath));
        if (file.open(QIODevice::ReadOnly))
        {
            const QByteArray start = file.read(c_nTgaHeaderSize);
            std::optional<SImageHeader> header =
                ReadTgaHeader({reinterpret_cast<const uint8_t*>(start.constData()), size_t(start.size())},
                              uint64_t(file.size()), strWhyNot);
            // A Targa file too large to decode is no other format either.
            if (header || !strWhyNot.empty())
                return header;
        }
    }
    std::optional<SImageHeader> header = ReadImageHeaderWithQt(strPath, strWhyNot);
    // A Targa header has been returned above, so its width is not padded, just as Load does not
    // pad it.
    if (header && bPadRows)
        header->m_nWidth = GetPaddedWidth(header->m_nWidth, header->m_bAlpha ? 4 : 3);
    return header;
}

std::string RylImage::ExplainTooLarge(int64_t nWidth, int64_t nHeight, int nBytesPerPixel)
{
    // 16384 x 16384 x 4 is 1,073,741,824 bytes and passes the limit of 1,153,433,600, while 20000
    // x 20000 x 4 does not. The 64-bit sides keep such products from overflowing.
    if (nWidth * nHeight * nBytesPerPixel <= c_nMostImageBytes)
        return {};
    return FormatString("its %d x %d pixels would take more than the %s that the program decodes of one picture",
                        nWidth, nHeight, DescribeMemorySize(c_nMostImageBytes));
}

int RylImage::GetPaddedWidth(int nWidth, int nBytesPerPixel)
{
    constexpr int c_nRowAlignment = 16;
    // Five pixels of three bytes grow to 16 pixels (48 bytes), and five of four bytes to 8 (32
    // bytes). At most 15 steps are needed, since a width that is a multiple of 16 always fits.
    while (nWidth * nBytesPerPixel % c_nRowAlignment != 0)
        ++nWidth;
    return nWidth;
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
    // EncodeTga gives nothing for an image that the format cannot hold, and the test keeps an
    // empty file from replacing the old one.
    return !vBytes.empty() && WriteFileSafely(strPath, vBytes.data(), vBytes.size());
}

void RylImage::FlipVertically()
{
    // GetPixel(m_nWidth, y) is the end of row y. The middle row of an odd height stays where it
    // is.
    for (int y = 0; y < m_nHeight / 2; ++y)
        std::swap_ranges(GetPixel(0, y), GetPixel(m_nWidth, y), GetPixel(0, m_nHeight - 1 - y));
}

void RylImage::FlipHorizontally()
{
    for (int y = 0; y < m_nHeight; ++y)
    {
        // Whole pixels are swapped, which keeps the order of their channels. With a width of 5,
        // pixel 0 changes places with 4 and 1 with 3.
        for (int x = 0; x < m_nWidth / 2; ++x)
            std::swap_ranges(GetPixel(x, y), GetPixel(x + 1, y), GetPixel(m_nWidth - 1 - x, y));
    }
}

std::string GetImageFileFilter()
{
    return "Images (*.tga *.png *.tif *.tiff *.bmp *.jpg *.jpeg *.gif);;Targa (*.tga);;PNG (*.png);;"
           "TIFF (*.tif *.tiff);;Bitmap (*.bmp);;JPEG (*.jpg *.jpeg);;Compuserve GIF (*.gif);;All (*.*);;";
}
