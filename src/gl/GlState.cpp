/*
 * Saves pieces of OpenGL state, changes them and writes them back. A guard's constructor reads or
 * pushes the current value and its destructor restores it, so nested guards must end in reverse
 * order, as scopes make them do. LoadGlOrtho restores nothing itself; CGlOrthoGuard adds that
 * through its two matrix members. Version checks read GLEW's flags, which are set only once
 * InitializeGlew has succeeded.
 */
#include "gl/GlState.h"

#include "framework/app/Messages.h"

bool InitializeGlew()
{
    static bool s_bInitialized = false;
    if (s_bInitialized)
        return true;

    const GLenum eResult = glewInit();
    // A failure leaves the flag false, so a later call tries again.
    s_bInitialized = eResult == GLEW_OK;
    if (!s_bInitialized)
        Printf("<error> GLEW initialization failed: %s\n", reinterpret_cast<const char*>(glewGetErrorString(eResult)));
    return s_bInitialized;
}

void DrainGlErrors()
{
    // Without a context, some drivers report an error for ever.
    constexpr int c_nMostErrors = 32;
    for (int i = 0; i < c_nMostErrors && glGetError() != GL_NO_ERROR; ++i)
        continue;
}

std::string GetGlErrorText(GLenum eError)
{
    const GLubyte* pText = gluErrorString(eError);
    return pText ? reinterpret_cast<const char*>(pText) : FormatString("error 0x%x", eError);
}

bool IsGlProgramBound()
{
    GLint nProgram = 0;
    // Below OpenGL 2.0 the query is skipped and the answer stays false.
    if (GLEW_VERSION_2_0)
        glGetIntegerv(GL_CURRENT_PROGRAM, &nProgram);
    return nProgram != 0;
}

// The base class pushes the pixel storage state before this body changes it, and pops it at the
// end.
CGlTightPixelsGuard::CGlTightPixelsGuard() : CGlClientAttribGuard(GL_CLIENT_PIXEL_STORE_BIT)
{
    for (const GLenum eName : {GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS, GL_UNPACK_ROW_LENGTH,
                               GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS, GL_UNPACK_LSB_FIRST})
        glPixelStorei(eName, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With the default alignment of 4, a row of three BGR pixels would take 12 bytes; with 1 it
    // takes its real 9.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

namespace
{
// The destructor uses these by position: 0 to 2 go to glStencilFunc and 3 to 5 to glStencilOp, so
// the order must not change.
constexpr GLenum c_aeStencilQueries[] = {
    GL_STENCIL_FUNC,           GL_STENCIL_REF, GL_STENCIL_VALUE_MASK, GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL,
    GL_STENCIL_PASS_DEPTH_PASS};
} // namespace

CGlStencilGuard::CGlStencilGuard() : m_bEnabled(glIsEnabled(GL_STENCIL_TEST))
{
    for (size_t i = 0; i < std::size(c_aeStencilQueries); ++i)
        glGetIntegerv(c_aeStencilQueries[i], &m_aiValues[i]);
}

CGlStencilGuard::~CGlStencilGuard()
{
    SetGlEnabled(GL_STENCIL_TEST, m_bEnabled);
    glStencilFunc(GLenum(m_aiValues[0]), m_aiValues[1], GLuint(m_aiValues[2]));
    glStencilOp(GLenum(m_aiValues[3]), GLenum(m_aiValues[4]), GLenum(m_aiValues[5]));
}

CGlEnableGuard::CGlEnableGuard(GLenum eCapability, bool bEnabled)
    : m_eCapability(eCapability), m_bWasEnabled(glIsEnabled(eCapability))
{
    SetGlEnabled(eCapability, bEnabled);
}

CGlFilledSmoothingGuard::CGlFilledSmoothingGuard()
{
    GLint aiMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, aiMode);
    // If either face is not filled, both flags stay false and the destructor changes nothing.
    if (aiMode[0] != GL_FILL || aiMode[1] != GL_FILL)
        return;
    m_bLines = glIsEnabled(GL_LINE_SMOOTH);
    m_bPoints = glIsEnabled(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
}

CGlFilledSmoothingGuard::~CGlFilledSmoothingGuard()
{
    if (m_bLines)
        glEnable(GL_LINE_SMOOTH);
    if (m_bPoints)
        glEnable(GL_POINT_SMOOTH);
}

CGlMatrixGuard::CGlMatrixGuard(GLenum eMode) : m_eMode(eMode)
{
    glMatrixMode(eMode);
    glPushMatrix();
}

CGlMatrixGuard::~CGlMatrixGuard()
{
    // The code in the scope may have selected another stack, so the right one is chosen again
    // before the pop.
    glMatrixMode(m_eMode);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void LoadGlOrtho(double fLeft, double fRight, double fBottom, double fTop, double fNear, double fFar)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // glOrtho rejects equal planes with an error. A window of width 0, with left and right both 0,
    // keeps the identity instead.
    if (fLeft != fRight && fBottom != fTop && fNear != fFar)
        glOrtho(fLeft, fRight, fBottom, fTop, fNear, fFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// The members are constructed before this body runs, so both matrices are already pushed when the
// new ones replace them.
CGlOrthoGuard::CGlOrthoGuard(double fLeft, double fRight, double fBottom, double fTop, double fNear, double fFar)
{
    LoadGlOrtho(fLeft, fRight, fBottom, fTop, fNear, fFar);
}

CGlProgramGuard::CGlProgramGuard(GLuint uiProgram)
{
    // glUseProgram came with OpenGL 2.0, so an older context must not reach the call, here or in
    // the destructor.
    if (!GLEW_VERSION_2_0)
        return;
    glGetIntegerv(GL_CURRENT_PROGRAM, &m_nPrevious);
    glUseProgram(uiProgram);
}

CGlProgramGuard::~CGlProgramGuard()
{
    if (GLEW_VERSION_2_0)
        glUseProgram(GLuint(m_nPrevious));
}

CGlTextureGuard::CGlTextureGuard(GLuint uiTexture)
{
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_nPrevious);
    glBindTexture(GL_TEXTURE_2D, uiTexture);
}

CGlTextureGuard::~CGlTextureGuard()
{
    glBindTexture(GL_TEXTURE_2D, GLuint(m_nPrevious));
}

CGlFramebufferGuard::CGlFramebufferGuard(GLuint uiFramebuffer)
{
    // Drawing and reading can use different framebuffers, and binding GL_FRAMEBUFFER below
    // replaces both, so each is saved.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_nPreviousDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_nPreviousRead);
    glBindFramebuffer(GL_FRAMEBUFFER, uiFramebuffer);
}

CGlFramebufferGuard::~CGlFramebufferGuard()
{
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(m_nPreviousDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m_nPreviousRead));
}

// The caller owns the returned texture and must delete it.
GLuint MakeNearestTexture(int nWidth, int nHeight, GLenum eFormat, GLenum eType, const void* pPixels)
{
    GLuint uiTexture = 0;
    glGenTextures(1, &uiTexture);
    const CGlTextureGuard bound(uiTexture);
    const CGlTightPixelsGuard tight;
    // Only level 0 is filled. The default minifying filter expects mip-maps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, nWidth, nHeight, 0, eFormat, eType, pPixels);
    return uiTexture;
}
