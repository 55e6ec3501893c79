// The fixture of tests that draw. Each starts with a fresh context and a cleared offscreen target bound, and fails when
// it leaves an OpenGL error or an unbalanced stack behind.
#pragma once

#include "framework/image/RylImage.h"
#include "gl/GlState.h"
#include "gl/OffscreenTarget.h"
#include "support/framework/TestApp.h"
#include "support/gl/OffscreenContext.h"

#include <optional>

class CGlTest : public CAppTest
{
protected:
    // Packed colours, as ReadPixel gives them.
    static constexpr uint32_t c_uiClear = 0x00000000;
    static constexpr uint32_t c_uiBlack = 0xFF000000;
    static constexpr uint32_t c_uiRed = 0xFF0000FF;
    static constexpr uint32_t c_uiGreen = 0xFF00FF00;
    static constexpr uint32_t c_uiBlue = 0xFFFF0000;
    static constexpr uint32_t c_uiWhite = 0xFFFFFFFF;

    // The target starts at 64 x 64 pixels, and both matrices as the identity.
    void SetUp() override;
    void TearDown() override;

    void ResizeTarget(int nWidth, int nHeight);
    void Clear();

    uint32_t Pixel(int x, int y) const { return m_target.ReadPixel(x, y); }
    std::vector<uint32_t> Pixels() const;
    int CountDrawnPixels() const;

    static GLint GetInteger(GLenum eName);

    COffscreenContext m_context;
    COffscreenTarget m_target;

private:
    std::optional<COffscreenTarget::CScope> m_scope;
};
