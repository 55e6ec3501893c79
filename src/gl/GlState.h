// OpenGL for drawing code: the entry points, and guards that put state back when their scope ends.
// Include this from source files only, and before any Qt OpenGL header.
#pragma once

#include <GL/glew.h>

#include <string>

// Loads the entry points, once per process, with a context current. Prints the reason for a failure.
bool InitializeGlew();

void DrainGlErrors();
std::string GetGlErrorText(GLenum eError);
bool IsGlProgramBound();

// Loads an orthographic projection, or the identity for an empty volume, and an identity model-view matrix.
void LoadGlOrtho(double fLeft, double fRight, double fBottom, double fTop, double fNear = -1.0, double fFar = 1.0);

inline void SetGlEnabled(GLenum eCapability, bool bEnabled)
{
    (bEnabled ? glEnable : glDisable)(eCapability);
}

class CGlGuard
{
public:
    CGlGuard(const CGlGuard&) = delete;
    CGlGuard& operator=(const CGlGuard&) = delete;

protected:
    CGlGuard() = default;
    ~CGlGuard() = default;
};

// Restores the attribute groups of the mask (GL_ENABLE_BIT | GL_LINE_BIT, ...).
class CGlAttribGuard : CGlGuard
{
public:
    [[nodiscard]] explicit CGlAttribGuard(GLbitfield uiMask) { glPushAttrib(uiMask); }
    ~CGlAttribGuard() { glPopAttrib(); }
};

// Restores vertex arrays with their buffer bindings, pixel storage, or both.
class CGlClientAttribGuard : CGlGuard
{
public:
    [[nodiscard]] explicit CGlClientAttribGuard(GLbitfield uiMask) { glPushClientAttrib(uiMask); }
    ~CGlClientAttribGuard() { glPopClientAttrib(); }
};

// Transfers pixels as tightly packed rows, in both directions.
class CGlTightPixelsGuard : CGlClientAttribGuard
{
public:
    [[nodiscard]] CGlTightPixelsGuard();
};

// Restores the stencil test, function and operations by value. Code that changes the stencil function takes this
// beside its attribute guard: drawing into an image's offscreen target, popping GL_STENCIL_BUFFER_BIT was seen to
// keep the function set within (llvmpipe), so that whatever came after, such as the grid, was masked out.
class CGlStencilGuard : CGlGuard
{
public:
    [[nodiscard]] CGlStencilGuard();
    ~CGlStencilGuard();

private:
    GLboolean m_bEnabled;
    GLint m_aiValues[6] = {}; // function, reference, value mask, fail, depth fail, pass
};

// Switches one capability.
class CGlEnableGuard : CGlGuard
{
public:
    [[nodiscard]] CGlEnableGuard(GLenum eCapability, bool bEnabled);
    ~CGlEnableGuard() { SetGlEnabled(m_eCapability, m_bWasEnabled); }

private:
    GLenum m_eCapability;
    bool m_bWasEnabled;
};

// Turns line and point smoothing off while polygons are drawn filled, where it changes no pixel: with either on,
// llvmpipe sends triangles drawn with a polygon offset down a slower path.
class CGlFilledSmoothingGuard : CGlGuard
{
public:
    [[nodiscard]] CGlFilledSmoothingGuard();
    ~CGlFilledSmoothingGuard();

private:
    bool m_bLines = false;
    bool m_bPoints = false;
};

// Selects a matrix stack and restores its matrix. GL_MODELVIEW, which all drawing code expects, is selected at the end.
class CGlMatrixGuard : CGlGuard
{
public:
    [[nodiscard]] explicit CGlMatrixGuard(GLenum eMode = GL_MODELVIEW);
    ~CGlMatrixGuard();

private:
    GLenum m_eMode;
};

// LoadGlOrtho for the length of a scope.
class CGlOrthoGuard : CGlGuard
{
public:
    [[nodiscard]] CGlOrthoGuard(double fLeft, double fRight, double fBottom, double fTop, double fNear = -1.0,
                                double fFar = 1.0);

private:
    CGlMatrixGuard m_cProjection{GL_PROJECTION};
    CGlMatrixGuard m_cModelView{GL_MODELVIEW};
};

// Makes a program current; 0 selects the fixed-function pipeline.
class CGlProgramGuard : CGlGuard
{
public:
    [[nodiscard]] explicit CGlProgramGuard(GLuint uiProgram);
    ~CGlProgramGuard();

private:
    GLint m_nPrevious = 0;
};

// Binds a 2-D texture on the active unit.
class CGlTextureGuard : CGlGuard
{
public:
    [[nodiscard]] explicit CGlTextureGuard(GLuint uiTexture);
    ~CGlTextureGuard();

private:
    GLint m_nPrevious = 0;
};

// A 2-D texture of the pixels, sampled at the nearest texel both ways; the active unit's binding stays as it was.
GLuint MakeNearestTexture(int nWidth, int nHeight, GLenum eFormat, GLenum eType, const void* pPixels);

// Draws into and reads from a framebuffer object. A widget draws into one of its own, so 0 is never the one to restore.
class CGlFramebufferGuard : CGlGuard
{
public:
    [[nodiscard]] explicit CGlFramebufferGuard(GLuint uiFramebuffer);
    ~CGlFramebufferGuard();

private:
    GLint m_nPreviousDraw = 0;
    GLint m_nPreviousRead = 0;
};

// Brackets vertices with glBegin and glEnd.
class CGlPrimitiveGuard : CGlGuard
{
public:
    [[nodiscard]] explicit CGlPrimitiveGuard(GLenum eMode) { glBegin(eMode); }
    ~CGlPrimitiveGuard() { glEnd(); }
};
