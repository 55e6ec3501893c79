/*
 * Owns a framebuffer with a colour and a combined depth and stencil renderbuffer, and copies its
 * pixels to memory. Create builds all three, CScope directs drawing to them, and the reading
 * methods go through Read, which binds the target itself. The framebuffer's name doubles as the
 * validity flag: when it is 0, no buffers are held.
 */
#include "gl/OffscreenTarget.h"

#include "framework/image/RylImage.h"
#include "gl/GlState.h"

#include <algorithm>

namespace
{

GLuint AttachRenderbuffer(GLenum eAttachment, GLenum eFormat, int nWidth, int nHeight)
{
    GLuint uiBuffer = 0;
    glGenRenderbuffers(1, &uiBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, uiBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, eFormat, nWidth, nHeight);
    // This attaches to whichever framebuffer is bound, so the caller binds its own first. The
    // attachment outlasts the unbinding below.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, eAttachment, GL_RENDERBUFFER, uiBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return uiBuffer;
}

bool IsSizeSupported(int nWidth, int nHeight)
{
    if (!GLEW_ARB_framebuffer_object)
        return false;
    GLint nLargest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &nLargest);
    // The smaller side rules out zero and negative sizes, the larger one those above the limit.
    return std::min(nWidth, nHeight) > 0 && std::max(nWidth, nHeight) <= nLargest;
}

} // namespace

COffscreenTarget::CScope::CScope(const COffscreenTarget& target)
{
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_nPreviousDraw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_nPreviousRead);
    glPushAttrib(GL_VIEWPORT_BIT | GL_SCISSOR_BIT);

    glBindFramebuffer(GL_FRAMEBUFFER, target.m_uiFramebuffer);
    // Viewport and scissor belong to the context, not the framebuffer, so binding alone would keep
    // the previous surface's sizes.
    glViewport(0, 0, target.m_nWidth, target.m_nHeight);
    glScissor(0, 0, target.m_nWidth, target.m_nHeight);
}

COffscreenTarget::CScope::~CScope()
{
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(m_nPreviousDraw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m_nPreviousRead));
    glPopAttrib();
}

bool COffscreenTarget::Create(int nWidth, int nHeight)
{
    if (IsValid() && nWidth == m_nWidth && nHeight == m_nHeight)
        return true;

    // Releasing first also sets the size to 0, so a failure below leaves an empty target rather
    // than the old one.
    Release();
    if (!IsSizeSupported(nWidth, nHeight))
        return false;

    glGenFramebuffers(1, &m_uiFramebuffer);
    const CGlFramebufferGuard framebuffer(m_uiFramebuffer);
    m_uiColorBuffer = AttachRenderbuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, nWidth, nHeight);
    m_uiDepthStencilBuffer = AttachRenderbuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, nWidth, nHeight);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        // Deleting a bound framebuffer makes OpenGL fall back to 0; the guard then binds the
        // previous one again.
        Release();
        return false;
    }

    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return true;
}

void COffscreenTarget::Release()
{
    if (!IsValid())
        return;

    glDeleteFramebuffers(1, &m_uiFramebuffer);
    glDeleteRenderbuffers(1, &m_uiColorBuffer);
    glDeleteRenderbuffers(1, &m_uiDepthStencilBuffer);
    m_uiFramebuffer = m_uiColorBuffer = m_uiDepthStencilBuffer = 0;
    m_nWidth = m_nHeight = 0;
}

RylImage COffscreenTarget::ReadImage(bool bAlpha) const
{
    RylImage image(m_nWidth, m_nHeight, bAlpha ? 4 : 3);
    Read(0, 0, m_nWidth, m_nHeight, bAlpha ? GL_BGRA : GL_BGR, GL_UNSIGNED_BYTE, image.GetData());
    return image;
}

std::vector<uint32_t> COffscreenTarget::ReadPixels(int x, int y, int nWidth, int nHeight) const
{
    // A negative side counts as 0, because converted directly to size_t it would become enormous.
    // The zero fill is what pixels outside the target return.
    std::vector<uint32_t> vPixels(size_t(std::max(nWidth, 0)) * size_t(std::max(nHeight, 0)));
    Read(x, y, nWidth, nHeight, GL_RGBA, GL_UNSIGNED_BYTE, vPixels.data());
    return vPixels;
}

float COffscreenTarget::ReadDepth(int x, int y) const
{
    // This value remains when the pixel lies outside, since Read then writes nothing.
    float fDepth = 1.0f;
    Read(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &fDepth);
    return fDepth;
}

std::vector<float> COffscreenTarget::ReadDepths() const
{
    std::vector<float> vDepths(size_t(m_nWidth) * size_t(m_nHeight));
    Read(0, 0, m_nWidth, m_nHeight, GL_DEPTH_COMPONENT, GL_FLOAT, vDepths.data());
    return vDepths;
}

// Fills the part of the caller's rectangle that lies inside the target; OpenGL leaves the rest undefined.
void COffscreenTarget::Read(int x, int y, int nWidth, int nHeight, GLenum eFormat, GLenum eType, void* pPixels) const
{
    const int nLeft = std::max(x, 0);
    const int nBottom = std::max(y, 0);
    // The sum is made in 64 bits so that a large x plus nWidth cannot overflow before it is cut to
    // the target.
    const int nRight = int(std::min<int64_t>(int64_t(x) + nWidth, m_nWidth));
    const int nTop = int(std::min<int64_t>(int64_t(y) + nHeight, m_nHeight));
    if (nLeft >= nRight || nBottom >= nTop)
        return;

    const CGlFramebufferGuard framebuffer(m_uiFramebuffer);
    const CGlTightPixelsGuard pixels;
    // These must follow the guard, which sets them to 0. The row length stays the caller's, so
    // clipped rows land in place: for x = -2 and a width of 5, each row skips 2 pixels and
    // receives 3.
    glPixelStorei(GL_PACK_ROW_LENGTH, nWidth);
    glPixelStorei(GL_PACK_SKIP_PIXELS, nLeft - x);
    glPixelStorei(GL_PACK_SKIP_ROWS, nBottom - y);
    glReadPixels(nLeft, nBottom, nRight - nLeft, nTop - nBottom, eFormat, eType, pPixels);
}
