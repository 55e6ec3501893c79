// The OpenGL contexts of the application. All of them share their textures, buffers and programs.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLWidget;
class QSurface;
struct SPreferences;

// Must run before the application object exists.
void ConfigureOpenGl();
// The name that OpenGL gives its renderer (GL_RENDERER), read in the shared context; empty without OpenGL. Needs the
// application object.
std::string GetRendererName();
// Fits the preferences' defaults to that renderer (SPreferences::UseDefaultsFor), and has the views made from now on
// multisample as the preferences then say. fnChoose, when given, changes the preferences before that, and they are
// stored as the user's choice. Needs the application object, and comes before the first view. Returns the renderer's
// name.
std::string FitViewsToRenderer(const std::function<void(SPreferences&)>& fnChoose = {});

// Provides a context for work outside painting, also while no document is open. It makes its own only when no other
// is current.
class CSharedGlContext
{
public:
    CSharedGlContext();
    ~CSharedGlContext();

    // Prefers the view's own, and leaves its framebuffer alone when that is current already. Without a view,
    // any current context will do. False when the system has no OpenGL to offer.
    bool MakeCurrent(QOpenGLWidget* pwView);
    // Runs the function with its own context current, and then brings back the one that was, framebuffer and viewport
    // included. Where its own cannot be made, or a context that draws to a window is current, it runs in the current
    // one.
    void RunInOwn(const std::function<void()>& fnRun);

private:
    bool MakeOwnCurrent();

    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLContext> m_pContext;
};

// Brings back the current context with its framebuffer and viewport, all of which change when widgets get to paint.
class [[nodiscard]] CGlContextGuard
{
public:
    CGlContextGuard();
    ~CGlContextGuard();
    CGlContextGuard(const CGlContextGuard&) = delete;
    CGlContextGuard& operator=(const CGlContextGuard&) = delete;

private:
    QOpenGLContext* m_pContext;
    QSurface* m_pSurface = nullptr;
    int m_nFramebuffer = 0;
    std::array<int, 4> m_anViewport{};
};
