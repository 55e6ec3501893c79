/*
 * Owns a display system and decides when it may be called. IsBusy is the shared gate: resizing,
 * painting and, through BeginInput, the mouse and key handlers leave the display system alone
 * while a paint runs, the layer is busy or the application simplifies. A paint first brings the
 * viewport size up to date, then repeats DrawPass until no further pass is asked for. Mouse
 * handlers note the pointer in m_cMouse before they pass it on, while keys, drag moves and drops
 * reach only a display system that is also a CQtGuiLayer.
 */
#include "gl/GlState.h"

#include "tree_window/host/DisplaySystemWidget.h"

#include "framework/ScopedValue.h"
#include "gl/GlobalViewport.h"
#include "gl/ViewFormat.h"
#include "tree_window/TreeWindow.h"

#include <QMimeData>
#include <QMouseEvent>

namespace
{
// Bounds the passes of one paint, so a display system that keeps asking for a repeat cannot hang
// the program.
constexpr int c_nMaxPasses = 5;

struct SButton
{
    EMouseButton m_eButton;
    Qt::MouseButton m_eQtButton;
};
// Each m_eButton also indexes m_abButtonDown, so the values of these three must lie between 0 and
// 2.
constexpr SButton c_aButtons[] = {{EMouseButton::Left, Qt::LeftButton},
                                  {EMouseButton::Middle, Qt::MiddleButton},
                                  {EMouseButton::Right, Qt::RightButton}};

constexpr const char* c_apszAssetFormats[] = {"Vq_ColorSet", "Vq_Material", "Vq_Mesh", "Vq_Roughness", "Vq_Mask"};

// It belongs to the main window.
bool IsAltReturn(const QKeyEvent& event)
{
    return event.modifiers().testFlag(Qt::AltModifier) &&
           (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter);
}
} // namespace

// The cast reads m_pDisplaySystem after the move has filled it, which relies on that member being
// declared before m_pLayer. For a display system of another kind m_pLayer is null, and each use of
// it has to allow for that.
CDisplaySystemWidget::CDisplaySystemWidget(std::unique_ptr<RylDisplaySystem> pDisplaySystem, QWidget* pwParent)
    : QOpenGLWidget(pwParent), m_pDisplaySystem(std::move(pDisplaySystem)),
      m_pLayer(dynamic_cast<CQtGuiLayer*>(m_pDisplaySystem.get()))
{
    setFormat(GetViewFormat());
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setUpdateBehavior(PartialUpdate); // a paint that is skipped leaves the last frame standing
    if (m_pLayer)
        m_pLayer->SetHostWidget(this);
}

CDisplaySystemWidget::~CDisplaySystemWidget()
{
    // Whoever asks for the display system while it is being destroyed finds none.
    std::unique_ptr<RylDisplaySystem> pDisplaySystem = std::move(m_pDisplaySystem);
    m_pLayer = nullptr;
    // A widget that never got a context is not valid, and then there is no view to release.
    if (pDisplaySystem && isValid())
    {
        makeCurrent();
        pDisplaySystem->ReleaseView();
    }
    // Destroyed while the context is still current, so that its destructor can delete OpenGL
    // objects.
    pDisplaySystem.reset();
    doneCurrent();
}

QSize CDisplaySystemWidget::GetPixelSize() const
{
    return size() * devicePixelRatio();
}

RylVector2 CDisplaySystemWidget::ToViewPosition(const QPointF& ptWidget) const
{
    // Scaled first, then flipped: in a widget 300 high at a ratio of 2, the point (50, 100)
    // becomes pixel (100, 200) and so the position (100, 400).
    const QPoint ptPixel = (ptWidget * devicePixelRatio()).toPoint();
    return {float(ptPixel.x()), float(GetPixelSize().height() - ptPixel.y())};
}

bool CDisplaySystemWidget::IsBusy() const
{
    // A missing display system counts as busy, so events that arrive during destruction stop here
    // and do not reach a null pointer.
    return !m_pDisplaySystem || m_bPainting || (m_pLayer && m_pLayer->IsBusy()) || SysApp().IsSimplifying();
}

// ---- Painting ----

void CDisplaySystemWidget::initializeGL()
{
    InitializeGlew();
    if (!m_pDisplaySystem)
        return;
    m_pDisplaySystem->InitView();
    m_pDisplaySystem->InitGraphics();
}

void CDisplaySystemWidget::resizeGL(int, int)
{
    if (!IsBusy())
        m_pDisplaySystem->SetViewportSize(GetPixelSize().width(), GetPixelSize().height());
}

void CDisplaySystemWidget::paintGL()
{
    if (IsBusy())
        return;
    // GLEW leaves the function pointer null where the driver lacks the call. With an incomplete
    // framebuffer nothing is drawn, and update() asks for another paint.
    if (glCheckFramebufferStatus && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        update();
        return;
    }

    // The widget may have been resized while the display system was busy.
    QSize sizeKnown;
    m_pDisplaySystem->GetViewportSize(sizeKnown.rwidth(), sizeKnown.rheight());
    if (sizeKnown != GetPixelSize())
        resizeGL(width(), height());

    // m_bPainting makes this widget busy, so input and nested paints are turned away; s_nPainting
    // counts over all widgets for IsAnyPainting.
    const CScopedValue painting(m_bPainting, true);
    const CScopedValue anyPainting(s_nPainting, s_nPainting + 1);
    for (int nPass = 0; nPass < c_nMaxPasses; ++nPass)
    {
        DrawPass();
        if (!m_pDisplaySystem->GetRepeatDraw())
            return;
    }
    Printf("<error>INTERNAL ERROR:  Draw bailed out after %d attemps\n", c_nMaxPasses);
}

void CDisplaySystemWidget::DrawPass()
{
    const int nWidth = GetPixelSize().width();
    const int nHeight = GetPixelSize().height();
    SetGlobalViewport(0, 0, nWidth, nHeight, nWidth, nHeight);
    SetViewportRect(0, 0, nWidth, nHeight);
    if (!m_pDisplaySystem->SkipsClear())
    {
        const RylColor color = m_pDisplaySystem->GetBackgroundColor();
        // The scissor test also limits glClear, so a box left enabled would keep old pixels
        // outside it.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(color.r, color.g, color.b, color.a);
        glClear(m_pDisplaySystem->GetClearMask());
    }
    m_pDisplaySystem->Render();

    // Qt copies the frame to the screen under this context's state.
    glDisable(GL_SCISSOR_TEST);
}

// ---- Input ----

bool CDisplaySystemWidget::BeginInput()
{
    if (IsBusy() || !isValid())
        return false;
    makeCurrent();
    // The global viewport is shared state, so it is set to this widget's size before each handler
    // runs.
    const QSize size = GetPixelSize();
    SetGlobalViewport(0, 0, size.width(), size.height(), size.width(), size.height());
    return true;
}

bool CDisplaySystemWidget::event(QEvent* pEvent)
{
    // A disabled widget takes the default branch, where QWidget drops mouse and key input.
    switch (isEnabled() ? pEvent->type() : QEvent::None)
    {
    case QEvent::MouseMove:
        // The motion is reported before the buttons are compared, so a change that comes with a
        // move is dispatched at the new position.
        mouseMoveEvent(static_cast<QMouseEvent*>(pEvent));
        [[fallthrough]];
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        DispatchButtonChanges(*static_cast<QMouseEvent*>(pEvent));
        return true;
    case QEvent::KeyPress: // QWidget would keep the tab key for moving the focus
        pEvent->setAccepted(!IsAltReturn(*static_cast<QKeyEvent*>(pEvent)));
        if (!pEvent->isAccepted())
            return false;
        keyPressEvent(static_cast<QKeyEvent*>(pEvent));
        return true;
    default:
        return QOpenGLWidget::event(pEvent);
    }
}

void CDisplaySystemWidget::UpdateMouseState(const QMouseEvent& event)
{
    const RylVector2 vecPosition = ToViewPosition(event.position());
    m_cMouse.SetPosition(vecPosition.x, vecPosition.y);
    for (const SButton& button : c_aButtons)
        m_cMouse.SetButtonDown(button.m_eButton, event.buttons().testFlag(button.m_eQtButton));
}

// Presses and releases are derived from the buttons that are held, so a release that went to a menu or another window
// arrives with the next event.
void CDisplaySystemWidget::DispatchButtonChanges(const QMouseEvent& event)
{
    UpdateMouseState(event);
    for (const SButton& button : c_aButtons)
    {
        const bool bDown = event.buttons().testFlag(button.m_eQtButton);
        bool& bWasDown = m_abButtonDown[size_t(button.m_eButton)];
        // If input is refused, bWasDown keeps its old value, so the change is still pending and
        // goes out with a later mouse event.
        if (bDown == bWasDown || !BeginInput())
            continue;

        // Noted before the handler is called; otherwise an event that arrives inside the handler
        // would dispatch the same change again.
        bWasDown = bDown;
        m_cMouse.SetButton(button.m_eButton);
        const RylMouseState mouse = m_cMouse; // a menu that the handler opens lets further events in
        if (bDown)
            m_pDisplaySystem->OnMousePress(mouse);
        else
            m_pDisplaySystem->OnMouseRelease(mouse);
    }
}

void CDisplaySystemWidget::mouseMoveEvent(QMouseEvent* pEvent)
{
    const RylVector2 vecPosition = ToViewPosition(pEvent->position());
    const RylVector2 vecDelta = vecPosition - m_cMouse.GetPosition();
    // The position is noted even if the move is then dropped, so the next delta starts here. From
    // (100, 50) to (110, 50) the delta is (10, 0), but after a re-anchor request that one step is
    // swallowed.
    m_cMouse.SetPosition(vecPosition.x, vecPosition.y);
    if (std::exchange(m_bReanchor, false) || vecDelta == RylVector2() || !BeginInput())
        return;

    bool bReanchor = false;
    if (!m_pDisplaySystem->OnMouseMove(m_cMouse, vecDelta, bReanchor))
        return;
    m_bReanchor = bReanchor;
    if (dynamic_cast<CTreeWindow*>(m_pLayer))
        SysApp().RequestRedraw();
    else
        SysApp().RequestGenerationEditorUpdate(/*bAlsoRedrawView=*/false);
}

void CDisplaySystemWidget::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    const auto* pButton = std::ranges::find(c_aButtons, pEvent->button(), &SButton::m_eQtButton);
    // A button outside the table, such as a side button, is passed on as None. m_abButtonDown is
    // not touched here, so if the button is still held at the next move, that move dispatches a
    // press.
    m_cMouse.SetButton(pButton != std::end(c_aButtons) ? pButton->m_eButton : EMouseButton::None);
    UpdateMouseState(*pEvent);
    if (BeginInput())
        m_pDisplaySystem->OnMouseDoubleClick(RylMouseState(m_cMouse));
}

void CDisplaySystemWidget::wheelEvent(QWheelEvent* pEvent)
{
    // With Alt held, Qt reports the wheel as turning sideways.
    const QPoint ptAngle = pEvent->angleDelta();
    // The sum works whichever axis Qt fills: with Alt, an angle of (120, 0) gives 120, just as (0,
    // 120) does without it.
    const int nDelta = pEvent->modifiers().testFlag(Qt::AltModifier) ? ptAngle.x() + ptAngle.y() : ptAngle.y();
    m_cMouse.SetButton(EMouseButton::Middle);
    if (nDelta != 0 && BeginInput())
        m_pDisplaySystem->OnMouseWheel(m_cMouse, nDelta);
}

void CDisplaySystemWidget::keyPressEvent(QKeyEvent* pEvent)
{
    if (m_pLayer && BeginInput())
        m_pLayer->KeyPressEvent(pEvent);
}

void CDisplaySystemWidget::keyReleaseEvent(QKeyEvent* pEvent)
{
    // A held key can produce repeated releases; only the real one is passed on, while repeated
    // presses do go through.
    if (m_pLayer && !pEvent->isAutoRepeat() && BeginInput())
        m_pLayer->KeyReleaseEvent(pEvent);
}

void CDisplaySystemWidget::dragEnterEvent(QDragEnterEvent* pEvent)
{
    const auto IsCarried = [&](const char* pszFormat) { return pEvent->mimeData()->hasFormat(pszFormat); };
    // Qt sends the later moves and the drop only if the enter event is accepted, so one known
    // format is enough here and the layer judges the rest.
    if (m_pDisplaySystem && std::ranges::any_of(c_apszAssetFormats, IsCarried))
        pEvent->acceptProposedAction();
}

void CDisplaySystemWidget::dragMoveEvent(QDragMoveEvent* pEvent)
{
    if (m_pLayer && BeginInput())
        m_pLayer->DragMoveEvent(pEvent);
}

void CDisplaySystemWidget::dropEvent(QDropEvent* pEvent)
{
    if (!m_pLayer || !BeginInput())
        return;
    m_pLayer->DropEvent(pEvent);
    pEvent->acceptProposedAction();
}
