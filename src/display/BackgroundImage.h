// The picture behind the scene.
#pragma once

#include "display/DisplaySettings.h"
#include "gl/RylTexture.h"

class CBackgroundImage
{
public:
    // The file is read when the picture is next drawn. An empty name removes it.
    void SetFile(const std::string& strFilename);
    // Into the current viewport, which has that size.
    void Draw(int nWidth, int nHeight, EBackgroundStyle eStyle);

private:
    std::string m_strPendingFile;
    RylTexture m_cTexture;
};
