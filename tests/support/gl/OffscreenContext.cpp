/*
 * Pairs a Qt context with an offscreen surface to make OpenGL current without a window.
 */
#include "support/gl/OffscreenContext.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

COffscreenContext::COffscreenContext()
    : m_pSurface(std::make_unique<QOffscreenSurface>()), m_pContext(std::make_unique<QOpenGLContext>())
{
    m_pSurface->create();
    // Sharing takes effect only when set before create().
    m_pContext->setShareContext(QOpenGLContext::globalShareContext());
    m_pContext->create();
    MakeCurrent();
}

COffscreenContext::~COffscreenContext() = default;

bool COffscreenContext::MakeCurrent()
{
    return m_pContext->isValid() && m_pContext->makeCurrent(m_pSurface.get());
}
