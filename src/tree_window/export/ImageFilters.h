// What is done to the pixels of an exported image after they are drawn. None of it needs OpenGL.
#pragma once

#include "framework/image/RylImage.h"
#include "framework/math/RylVector2.h"

#include <vector>

// Where each of the passes that are averaged is moved to: the middle, then three rings of which the outermost has
// radius 1.
std::vector<RylVector2> GetJitterOffsets(int nPasses);

// Spreads the colours at the edge of what is opaque into the pixels around it, so that a filtered texture shows no
// fringe. The image has alpha; afterwards only its colours mean anything.
void StreakColors(RylImage& image);

// Gives normals, which averaging has shortened, the length 1 again.
void RenormalizeNormals(RylImage& image);

// The colours of the first image with an alpha made from the red of the second, which is as large. Only the whole
// part of the scalar counts.
RylImage MergeTransmission(const RylImage& specular, const RylImage& transmission, float fScalar);

// In the format of the extension, without loss where the format allows it.
bool SaveExportedImage(const RylImage& image, const std::string& strPath);
