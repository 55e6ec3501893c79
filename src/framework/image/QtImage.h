// Conversions between the framework's images and Qt's. The picture keeps its orientation and its straight alpha.
#pragma once

#include "framework/image/RylImage.h"

class QImage;

QImage ToQImage(const RylImage& image);
// Four bytes a pixel for an image with an alpha channel, else three.
RylImage FromQImage(const QImage& image);

// Scales smoothly. Colour and alpha are scaled apart, because alpha often holds data and not coverage.
RylImage ScaleImage(const RylImage& image, int nWidth, int nHeight);

// For the formats that Qt knows. Reading gives an empty image on failure; the extension chooses the format written.
RylImage ReadImageWithQt(const std::string& strPath);
// From the file's header alone; nothing when it does not tell, or the picture is too large to decode, which the note
// then says.
std::optional<SImageHeader> ReadImageHeaderWithQt(const std::string& strPath, std::string& strWhyNot);
// The format is told by the bytes alone.
RylImage DecodeImageWithQt(std::string_view bytes);
bool WriteImageWithQt(const RylImage& image, const std::string& strPath);
