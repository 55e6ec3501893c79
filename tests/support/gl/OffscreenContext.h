// An OpenGL context without a window, current while it lives. It shares textures, lists, buffers and programs with
// every other context, as the application's do.
#pragma once

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

class COffscreenContext
{
public:
    COffscreenContext();
    ~COffscreenContext();

    bool MakeCurrent();

private:
    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLContext> m_pContext;
};
