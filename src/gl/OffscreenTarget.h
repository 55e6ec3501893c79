// A single-sampled drawing surface with colour, alpha, depth and stencil, whose pixels can be read back. Picking,
// ambient occlusion and screenshots draw here, because a multisampled widget cannot be read.
// Contexts do not share framebuffers: use and destroy a target with the context current that created it.
#pragma once

#include <cstdint>
#include <vector>

class RylImage;

class COffscreenTarget
{
public:
    // Sends drawing and reading to the whole target; afterwards framebuffer, viewport and scissor are as before.
    class CScope
    {
    public:
        [[nodiscard]] explicit CScope(const COffscreenTarget& target);
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;
        ~CScope();

    private:
        int m_nPreviousDraw = 0;
        int m_nPreviousRead = 0;
    };

    COffscreenTarget() = default;
    COffscreenTarget(const COffscreenTarget&) = delete;
    COffscreenTarget& operator=(const COffscreenTarget&) = delete;
    ~COffscreenTarget() { Release(); }

    // Costs nothing when the size is already right; otherwise the contents are undefined until cleared.
    // A size that the hardware cannot hold leaves no target.
    bool Create(int nWidth, int nHeight);
    void Release();

    bool IsValid() const { return m_uiFramebuffer != 0; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    // Reading needs no scope. Rows count from the bottom, and packed colours have red in the lowest byte.
    // What lies outside the target reads as colour 0 and depth 1.
    RylImage ReadImage(bool bAlpha = true) const;
    std::vector<uint32_t> ReadPixels(int x, int y, int nWidth, int nHeight) const;
    uint32_t ReadPixel(int x, int y) const { return ReadPixels(x, y, 1, 1).front(); }
    float ReadDepth(int x, int y) const;
    std::vector<float> ReadDepths() const;

private:
    void Read(int x, int y, int nWidth, int nHeight, unsigned int eFormat, unsigned int eType, void* pPixels) const;

    unsigned int m_uiFramebuffer = 0;
    unsigned int m_uiColorBuffer = 0;
    unsigned int m_uiDepthStencilBuffer = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
