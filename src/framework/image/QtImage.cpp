/*
 * Moves pictures between RylImage and QImage, and has Qt decode, scale and encode them. RylImage
 * keeps its bottom row first and QImage its top row, so each copy between them mirrors the row
 * index. Both decoding functions raise Qt's allocation limit before they read and end in
 * FromQImage, which turns the null image of a failed decode into an empty one. Writing goes
 * through ToQImage into memory and only then to disk.
 */
#include "framework/image/QtImage.h"

#include "framework/files/Files.h"
#include "framework/files/Paths.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cstring>

namespace
{
// On a little-endian machine both formats lay a pixel out as RylImage does.
QImage::Format FormatFor(bool bAlpha)
{
    return bAlpha ? QImage::Format_ARGB32 : QImage::Format_BGR888;
}

QImage ScaleSmoothly(const QImage& image, int nWidth, int nHeight)
{
    // The scaler's answer is brought to RGB32 whatever its format, because ScaleImage reads the
    // rows of the scaled alpha as QRgb.
    return image.scaled(nWidth, nHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// An opaque picture, top row first, of what the function makes of each pixel of the image: its bytes in, 0xRRGGBB out.
// Qt scales this format as it is, so that no converted copy of a large picture is made on the way.
template <typename TFunction>
QImage MapToOpaque(const RylImage& image, TFunction map)
{
    QImage result(image.GetWidth(), image.GetHeight(), QImage::Format_RGB32);
    const int nBytes = image.GetBytesPerPixel();
    for (int y = 0; y < result.height() && !result.isNull(); ++y)
    {
        const uint8_t* pPixel = image.GetPixel(0, result.height() - 1 - y);
        auto* pRow = reinterpret_cast<QRgb*>(result.scanLine(y));
        // qRgb(0, 0, 0) is 0xFF000000, so the OR fills the top byte, which RGB32 expects to be
        // 0xFF.
        for (int x = 0; x < result.width(); ++x, pPixel += nBytes)
            pRow[x] = map(pPixel) | qRgb(0, 0, 0);
    }
    return result;
}
} // namespace

QImage ToQImage(const RylImage& image)
{
    // Only three and four bytes a pixel have a matching format in FormatFor. An empty image has
    // zero bytes a pixel and gives a null QImage here too.
    if (!image.HasAlpha() && image.GetBytesPerPixel() != 3)
        return {};
    QImage result(image.GetWidth(), image.GetHeight(), FormatFor(image.HasAlpha()));
    // Rows are copied one at a time because QImage pads its lines to a multiple of four bytes:
    // five pixels of three bytes fill 15 bytes of a 16-byte line.
    for (int y = 0; y < result.height(); ++y)
        std::memcpy(result.scanLine(result.height() - 1 - y), image.GetPixel(0, y), image.GetRowSize());
    return result;
}

RylImage FromQImage(const QImage& image)
{
    const bool bAlpha = image.hasAlphaChannel();
    // What decoders give most often is copied pixel by pixel, so that a large picture is never held twice over.
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
    {
        RylImage result(image.width(), image.height(), bAlpha ? 4 : 3);
        for (int y = 0; y < result.GetHeight(); ++y)
        {
            const auto* pRow = reinterpret_cast<const QRgb*>(image.constScanLine(result.GetHeight() - 1 - y));
            uint8_t* pPixel = result.GetPixel(0, y);
            // ARGB32 rows already have the four-byte layout of RylImage. RGB32 has an unused
            // fourth byte, which the loop drops.
            if (bAlpha)
                std::memcpy(pPixel, pRow, result.GetRowSize());
            else
                for (int x = 0; x < result.GetWidth(); ++x, pPixel += 3)
                {
                    pPixel[0] = uint8_t(qBlue(pRow[x]));
                    pPixel[1] = uint8_t(qGreen(pRow[x]));
                    pPixel[2] = uint8_t(qRed(pRow[x]));
                }
        }
        return result;
    }
    // Formats such as indexed or premultiplied ones need a converted copy. The size is taken from
    // that copy, so a failed conversion gives an empty image.
    const QImage converted = image.convertToFormat(FormatFor(bAlpha));
    RylImage result(converted.width(), converted.height(), bAlpha ? 4 : 3);
    for (int y = 0; y < result.GetHeight(); ++y)
        std::memcpy(result.GetPixel(0, y), converted.constScanLine(result.GetHeight() - 1 - y), result.GetRowSize());
    return result;
}

RylImage ScaleImage(const RylImage& image, int nWidth, int nHeight)
{
    if (image.IsEmpty() || (!image.HasAlpha() && image.GetBytesPerPixel() != 3) || nWidth < 1 || nHeight < 1)
        return {};
    const auto Color = [](const uint8_t* pPixel) { return qRgb(pPixel[2], pPixel[1], pPixel[0]); };
    if (!image.HasAlpha())
        return FromQImage(ScaleSmoothly(MapToOpaque(image, Color), nWidth, nHeight));

    // Colour and alpha apart, so that transparent pixels keep their colour.
    const QImage color = ScaleSmoothly(MapToOpaque(image, Color), nWidth, nHeight);
    // Alpha travels in the blue channel of an opaque picture, so the scaler treats it as plain
    // colour. An alpha of 128 becomes 0xFF000080, and qBlue takes it out again below.
    const QImage alpha =
        ScaleSmoothly(MapToOpaque(image, [](const uint8_t* pPixel) { return qRgb(0, 0, pPixel[3]); }), nWidth, nHeight);
    if (color.isNull() || alpha.isNull())
        return {};

    // The conversion adds an alpha channel, which makes FromQImage answer with four bytes a pixel.
    // Each alpha is 255 until the loop replaces it.
    RylImage result = FromQImage(color.convertToFormat(QImage::Format_ARGB32));
    for (int y = 0; y < result.GetHeight(); ++y)
    {
        const auto* pAlpha = reinterpret_cast<const QRgb*>(alpha.constScanLine(nHeight - 1 - y));
        for (int x = 0; x < nWidth; ++x)
            result.GetPixel(x, y)[3] = static_cast<uint8_t>(qBlue(pAlpha[x]));
    }
    return result;
}

namespace
{
// Qt's own limit refuses textures above 8192 pixels a side; this one admits 16384.
void RaiseAllocationLimit()
{
    constexpr int c_nLimitMegabytes = int(c_nMostImageBytes >> 20);
    // A local static is initialised once, even when several threads come here together, so later
    // calls do not set the limit again.
    [[maybe_unused]] static const bool s_bLimitRaised = (QImageReader::setAllocationLimit(c_nLimitMegabytes), true);
}
} // namespace

RylImage ReadImageWithQt(const std::string& strPath)
{
    RaiseAllocationLimit();
    return FileExists(strPath) ? FromQImage(QImageReader(QString::fromStdString(strPath)).read()) : RylImage();
}

std::optional<SImageHeader> ReadImageHeaderWithQt(const std::string& strPath, std::string& strWhyNot)
{
    if (!FileExists(strPath))
        return std::nullopt;
    QImageReader reader(QString::fromStdString(strPath));
    const QSize size = reader.size();
    // A size that the format does not tell is -1 x -1, which counts as empty, so such a file is
    // turned away here as well.
    if (!reader.canRead() || size.isEmpty())
    {
        strWhyNot = reader.error() == QImageReader::UnsupportedFormatError
                        ? "it holds no picture in a format that the program reads"
                        : "its picture cannot be read";
        return std::nullopt;
    }
    // Qt decodes most formats into four bytes a pixel.
    constexpr int c_nDecodedBytesPerPixel = 4;
    strWhyNot = RylImage::ExplainTooLarge(size.width(), size.height(), c_nDecodedBytesPerPixel);
    if (!strWhyNot.empty())
        return std::nullopt;
    const bool bAlpha = QImage::toPixelFormat(reader.imageFormat()).alphaUsage() == QPixelFormat::UsesAlpha;
    return SImageHeader{size.width(), size.height(), bAlpha};
}

RylImage DecodeImageWithQt(std::string_view bytes)
{
    RaiseAllocationLimit();
    // fromRawData does not copy, so the caller's bytes must stay alive while the reader runs.
    // FromQImage has made its own pixels before this function returns.
    QByteArray data = QByteArray::fromRawData(bytes.data(), std::ssize(bytes));
    QBuffer buffer(&data);
    return buffer.open(QIODevice::ReadOnly) ? FromQImage(QImageReader(&buffer).read()) : RylImage();
}

bool WriteImageWithQt(const RylImage& image, const std::string& strPath)
{
    QBuffer buffer;
    // Encoding into memory first means that a format Qt cannot write, or an image that ToQImage
    // refuses, fails before the file is touched.
    return buffer.open(QIODevice::WriteOnly) && ToQImage(image).save(&buffer, GetExtension(strPath).c_str()) &&
           WriteFileSafely(strPath, buffer.data().constData(), buffer.data().size());
}
