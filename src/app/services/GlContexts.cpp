/*
 * Sets up OpenGL for the whole process and lends out contexts for work outside painting.
 * ConfigureOpenGl fixes the default format and the sharing before the application object exists;
 * FitViewsToRenderer then reads the renderer's name through the shared context and sets the sample
 * count for later views. CSharedGlContext borrows a current context or lazily makes its own in the
 * same share group, and RunInOwn relies on CGlContextGuard to restore what was current.
 */
#include "app/services/GlContexts.h"

#include "app/Preferences.h"
#include "gl/ViewFormat.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

void ConfigureOpenGl()
{
    // GLEW finds its entry points through GLX, which a Wayland session offers only to X11 clients.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapInterval(1);
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

std::string GetRendererName()
{
    QOpenGLContext* pContext = QOpenGLContext::globalShareContext();
    QOffscreenSurface surface;
    surface.create();
    if (!pContext || !pContext->makeCurrent(&surface))
        return {};
    // glGetString may return null, from which a std::string must not be built.
    const auto* pszName = reinterpret_cast<const char*>(pContext->functions()->glGetString(GL_RENDERER));
    std::string strName = pszName ? pszName : "";
    pContext->doneCurrent();
    return strName;
}

std::string FitViewsToRenderer(const std::function<void(SPreferences&)>& fnChoose)
{
    std::string strRenderer = GetRendererName();
    // The defaults have to fit the renderer before the preferences are loaded, and the sample
    // count is read last so that fnChoose's changes already count.
    SPreferences::UseDefaultsFor(strRenderer);
    SPreferences prefs = SPreferences::Load();
    if (fnChoose)
    {
        fnChoose(prefs);
        prefs.Save();
    }
    SetViewSamples(prefs.GetMultisampleCount());
    return strRenderer;
}

CSharedGlContext::CSharedGlContext() = default;

CSharedGlContext::~CSharedGlContext() = default;

bool CSharedGlContext::MakeCurrent(QOpenGLWidget* pwView)
{
    if (!pwView || !pwView->isValid())
        return QOpenGLContext::currentContext() || MakeOwnCurrent();
    if (QOpenGLContext::currentContext() != pwView->context())
        pwView->makeCurrent();
    return true;
}

void CSharedGlContext::RunInOwn(const std::function<void()>& fnRun)
{
    const QOpenGLContext* pCurrent = QOpenGLContext::currentContext();
    // A QOpenGLWidget's context is current on an offscreen surface, so work asked for by a view
    // takes this branch.
    if (!pCurrent || pCurrent->surface()->surfaceClass() == QSurface::Offscreen)
    {
        // Must be constructed before MakeOwnCurrent, or it would record the wrong context. If that
        // call fails, the guard ends with this block, so the earlier context is back before fnRun
        // runs below.
        const CGlContextGuard guard;
        if (MakeOwnCurrent())
        {
            fnRun();
            m_pContext->functions()->glFinish(); // the other contexts may draw with its work at once
            return;
        }
    }
    fnRun();
}

// A context costs time on a machine that draws in software, and the views bring their own.
bool CSharedGlContext::MakeOwnCurrent()
{
    if (!m_pContext)
    {
        m_pSurface = std::make_unique<QOffscreenSurface>();
        m_pSurface->create();
        m_pContext = std::make_unique<QOpenGLContext>();
        m_pContext->setShareContext(QOpenGLContext::globalShareContext());
        m_pContext->create();
    }
    // Both objects are kept even when creation fails, so a failure is not tried again: later calls
    // find an invalid context and return false.
    return m_pContext->isValid() && m_pContext->makeCurrent(m_pSurface.get());
}

CGlContextGuard::CGlContextGuard() : m_pContext(QOpenGLContext::currentContext())
{
    // A context that draws straight to a window is Qt's own, and its window may go.
    if (!m_pContext || m_pContext->surface()->surfaceClass() != QSurface::Offscreen)
        return;
    m_pSurface = m_pContext->surface();
    m_pContext->functions()->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nFramebuffer);
    m_pContext->functions()->glGetIntegerv(GL_VIEWPORT, m_anViewport.data());
}

CGlContextGuard::~CGlContextGuard()
{
    // No surface was recorded when there was no context or it drew to a window; then whatever is
    // current now stays current.
    if (!m_pSurface || !m_pContext->makeCurrent(m_pSurface))
        return;
    QOpenGLFunctions& gl = *m_pContext->functions();
    if (gl.glIsFramebuffer(GLuint(m_nFramebuffer))) // a resize replaces a widget's own
        gl.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_nFramebuffer));
    gl.glViewport(m_anViewport[0], m_anViewport[1], m_anViewport[2], m_anViewport[3]);
}
