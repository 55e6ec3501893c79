/*
 * Lays out the active model's generator graph as cards, slides cards and view to their new places,
 * and paints the result. LayoutGenerators compares a fresh layout with the one it holds and hands
 * any difference to StartAnimation, whose timer then drives AdvanceAnimation until m_fFraction
 * reaches 1. TakePicture combines layout, fraction and pointer state into a picture; Render keeps
 * the one it painted, and UpdateView asks for a repaint when a new one differs. m_bFollowsGraph
 * decides whether the view keeps framing the graph or stays where the user put it.
 */
#include "editors/generation/GenerationEditor.h"
#include "framework/app/RylSysApp.h"

#include "editors/generation/GenerationCommands.h"
#include "model/graph/Generator.h"
#include "tree_window/TreeWindow.h"
#include "widgets/Shell.h"

#include <QWidget>

namespace
{
// Progress goes by the clock and not by the count of frames, so after a slow frame the cards skip
// ahead instead of arriving late.
constexpr float c_fAnimationMilliseconds = 280.0f;
constexpr int c_nFrameMilliseconds = 15;
constexpr RylVector2 c_vecFitMarginPixels{20.0f, 20.0f};

// The size of a pixel of the user interface, in the graph's units.
constexpr float c_fSmallestPixelSize = 0.4f;
// This limits ZoomAbout. A fitting view of a very large graph may go beyond it.
constexpr float c_fLargestPixelSize = 8.0f;

// A card that is partly outside counts as not enclosed, since both extreme corners must lie
// inside.
bool Encloses(const RylRect& outer, const RylRect& inner)
{
    return outer.Contains(inner.m_vecMin) && outer.Contains(inner.m_vecMax);
}
} // namespace

// The members declared after m_pCommands do not exist yet when the commands are built, so their
// constructor may keep the reference to the editor but must not use its layout, grid or timer.
CGenerationEditor::CGenerationEditor() : m_pCommands(std::make_unique<CGenerationCommands>(*this))
{
    SetName("Generation Editor");
    m_cFrameTimer.setInterval(c_nFrameMilliseconds);
    m_cFrameTimer.callOnTimeout(this, &CGenerationEditor::AdvanceAnimation);
}

// The header merely declares CGenerationCommands, and the unique_ptr needs the full type to delete
// it, so the destructor has to be defined here.
CGenerationEditor::~CGenerationEditor() = default;

// The emptied layout makes the next LayoutGenerators jump to the new places instead of sliding
// there from those of another model.
void CGenerationEditor::Reset()
{
    m_pModel = nullptr;
    m_vLayout.clear();
    m_sPressed = m_sHovered = {};
    m_eGesture = EGesture::None;
    m_bFollowsGraph = true;
}

// The frame timer, UpdateView and the tool tips leave the model alone while this holds.
bool CGenerationEditor::IsBusy() const
{
    const CTreeWindow* pWindow = Shell().GetActiveTreeWindow();
    return (pWindow && pWindow->IsBusy()) || SysApp().IsRestoringObjects() || SysApp().IsApplyingUndo();
}

// ---- Layout and animation ----

void CGenerationEditor::LayoutGenerators()
{
    if (CTreeModel* pModel = Shell().GetActiveModel(); pModel != m_pModel)
    {
        Reset();
        m_pModel = pModel;
    }
    GraphLayout vLayout = m_pModel ? LayOutGraph(*m_pModel) : GraphLayout();
    // An unchanged layout must not disturb an animation that is under way.
    if (vLayout == m_vLayout)
        return;

    // The pressed generator may have been deleted since the press, so the gesture ends here before
    // a later step can follow its pointer.
    if (m_sPressed.m_pGenerator && !FindPlace(vLayout, m_sPressed.m_pGenerator))
    {
        m_sPressed = {};
        m_eGesture = EGesture::None;
    }
    m_sHovered = {};
    StartAnimation(std::move(vLayout), /*bJump=*/m_vLayout.empty());
}

void CGenerationEditor::StartAnimation(GraphLayout vLayout, bool bJump)
{
    // The cards set out from where they are now; a new one grows out of its parent, and must come into sight.
    std::vector<RylVector2> vStarts;
    // A parent must come before its children in the layout, because a new child's start is read
    // from vStarts at its parent's index. If the parent now stands at (0, 0) and the new child
    // belongs at (0, 90), the child starts at (0, 0) and slides to (0, 90).
    for (const SGraphPlace& place : vLayout)
    {
        const bool bNew = !FindPlace(m_vLayout, place.m_pGenerator);
        if (bJump || (bNew && place.m_nParent < 0))
            vStarts.push_back(place.m_vecPosition);
        else
            vStarts.push_back(bNew ? vStarts[place.m_nParent] : place.m_pGenerator->GetEditorPosition(m_fFraction));
        // The jump sets where the slide starts and the second call where it ends, so their order
        // matters.
        place.m_pGenerator->SetEditorPosition(vStarts.back(), /*bJump=*/true);
        place.m_pGenerator->SetEditorPosition(place.m_vecPosition, /*bJump=*/false);
        m_bFollowsGraph |= bNew && !Encloses(m_cGrid.GetView(), GetCardRect(place.m_vecPosition));
    }

    m_vLayout = std::move(vLayout);
    m_startView = m_cGrid.GetView();
    m_fFraction = bJump ? 1.0f : 0.0f;
    m_cAnimationClock.invalidate();
    if (bJump)
        m_cGrid.SetView(GetFittingView());
    else
        m_cFrameTimer.start();
}

void CGenerationEditor::AdvanceAnimation()
{
    // The timer keeps running, so the next tick tries again.
    if (IsBusy())
        return;
    LayoutGenerators();
    if (!IsAnimating())
        return m_cFrameTimer.stop();

    // The clock starts with the first frame, which may have had to wait for a compute.
    if (!m_cAnimationClock.isValid())
        m_cAnimationClock.start();
    const float fRemaining = 1.0f - std::min(float(m_cAnimationClock.elapsed()) / c_fAnimationMilliseconds, 1.0f);
    // The slide slows towards its end: after 140 of the 280 milliseconds fRemaining is 0.5, and
    // the fraction is already 0.75.
    m_fFraction = 1.0f - fRemaining * fRemaining;
    for (const SGraphPlace& place : m_vLayout)
    {
        if (place.m_nParent < 0)
            place.m_pGenerator->AnimateEditorLayout(m_fFraction);
    }
    if (m_bFollowsGraph)
    {
        const RylRect target = GetFittingView();
        m_cGrid.SetView({Lerp(m_startView.m_vecMin, target.m_vecMin, m_fFraction),
                         Lerp(m_startView.m_vecMax, target.m_vecMax, m_fFraction)});
    }
    UpdateView();
}

void CGenerationEditor::ToggleCollapsed(const std::vector<CGenerator*>& vGenerators)
{
    // Folding moves cards, so an animation that is under way is first brought to its present state.
    LayoutGenerators();
    StartAnimation(m_vLayout, /*bJump=*/false);
    bool bChanged = false;
    for (CGenerator* pGenerator : vGenerators)
    {
        const bool bWasCollapsed = pGenerator->IsCollapsed();
        pGenerator->ToggleCollapsed(m_fFraction);
        // Toggling may leave a generator as it was, and then the document need not count as
        // modified.
        bChanged |= pGenerator->IsCollapsed() != bWasCollapsed;
    }
    // The document stores the folds, though they are not undone.
    if (bChanged && m_pModel)
        m_pModel->GetOwner().MarkModified();
    UpdateView();
}

// ---- The view ----

void CGenerationEditor::ZoomToFit()
{
    LayoutGenerators();
    m_bFollowsGraph = true;
    // The same layout goes in again, so cards at rest stay put while the view slides to the
    // fitting one.
    StartAnimation(m_vLayout, /*bJump=*/false);
}

// A small graph is not magnified, and stands on the bottom edge.
RylRect CGenerationEditor::GetFittingView() const
{
    if (!GetHostWidget() || GetHostWidget()->size().isEmpty())
        return m_cGrid.GetView();

    const RylVector2 vecPixels(float(GetHostWidget()->width()), float(GetHostWidget()->height()));
    const RylVector2 vecRoom = Max(vecPixels - c_vecFitMarginPixels * 2.0f, {1.0f, 1.0f});
    const RylRect bounds = GetLayoutBounds(m_vLayout);
    // For a widget of 340 by 240 pixels the room is 300 by 200. Bounds of 600 by 200 units then
    // need 2 units per pixel, which makes a view of 680 by 480 units.
    const float fPixelSize = std::max({1.0f, bounds.GetWidth() / vecRoom.x, bounds.GetHeight() / vecRoom.y});
    const RylVector2 vecSize = vecPixels * fPixelSize;
    const RylVector2 vecMin(std::round(bounds.GetCenter().x - vecSize.x * 0.5f),
                            std::round(bounds.m_vecMin.y - c_vecFitMarginPixels.y * 0.6f * fPixelSize));
    return {vecMin, vecMin + vecSize};
}

void CGenerationEditor::SetViewportSize(int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return;

    // Centre and scale are read before the grid learns its new size, so that a view the user has
    // placed keeps both.
    const RylVector2 vecCenter = m_cGrid.GetView().GetCenter();
    const RylVector2 vecHalfSize = RylVector2(float(nWidth), float(nHeight)) * (m_cGrid.GetUnitsPerPixel() * 0.5f);
    CQtGuiLayer::SetViewportSize(nWidth, nHeight);
    m_cGrid.SetMapSize(nWidth, nHeight);
    m_cGrid.SetView(m_bFollowsGraph ? GetFittingView() : RylRect{vecCenter - vecHalfSize, vecCenter + vecHalfSize});
    // A slide that is under way goes on from the resized view, not from one with the old
    // proportions.
    m_startView = m_cGrid.GetView();
}

float CGenerationEditor::GetPixelSize() const
{
    // The grid counts device pixels, and this gives the size of one of the widget's own. At 1 unit
    // per device pixel and a ratio of 2 the result is 2.
    return m_cGrid.GetUnitsPerPixel() * float(GetHostWidget()->devicePixelRatio());
}

RylVector2 CGenerationEditor::ToGraph(const RylVector2& vecPixel) const
{
    return m_cGrid.GetView().m_vecMin + vecPixel * m_cGrid.GetUnitsPerPixel();
}

QPoint CGenerationEditor::MapToHost(const CGenerator& generator) const
{
    // The card's goal is used, so the answer does not shift during a slide. The graph's y runs
    // upwards and the widget's downwards, hence the subtraction from the height below.
    const RylVector2 vecPixel = (generator.GetTargetEditorPosition() - m_cGrid.GetView().m_vecMin) / GetPixelSize();
    return QPointF(vecPixel.x, float(GetHostWidget()->height()) - vecPixel.y).toPoint();
}

void CGenerationEditor::ZoomAbout(const RylVector2& vecPixel, float fFactor)
{
    const float fNow = GetPixelSize();
    // A view that is already coarser than the limit may stay so: at 10 units per pixel the upper
    // bound is 10, so zooming out does nothing instead of springing back to 8.
    const float fScale = std::clamp(fNow / fFactor, c_fSmallestPixelSize, std::max(c_fLargestPixelSize, fNow)) / fNow;
    const RylVector2 vecFixed = ToGraph(vecPixel);
    const RylRect& view = m_cGrid.GetView();
    m_cGrid.SetView({Lerp(vecFixed, view.m_vecMin, fScale), Lerp(vecFixed, view.m_vecMax, fScale)});
    m_bFollowsGraph = false;
}

// ---- Painting ----

SGraphPicture CGenerationEditor::TakePicture()
{
    LayoutGenerators();
    const CGenerator* pDragged = m_eGesture == EGesture::DragGenerator ? m_sPressed.m_pGenerator : nullptr;
    for (const SGraphPlace& place : m_vLayout)
        place.m_pGenerator->m_bDragged = place.m_pGenerator == pDragged;

    SGraphPicture picture = m_pModel ? DescribeGraph(*m_pModel, m_vLayout, m_fFraction) : SGraphPicture();
    picture.m_view = m_cGrid.GetView();
    if (m_vLayout.size() == 1)
        picture.m_strHint = "Use Add to give the tree a trunk";
    // This comes last because it may replace the hint and the selection marks set above.
    AddPointerFeedback(picture);
    return picture;
}

void CGenerationEditor::UpdateView()
{
    if (!IsBusy() && GetHostWidget() && GetHostWidget()->isVisible() && TakePicture() != m_sPainted)
        GetHostWidget()->update();
}

void CGenerationEditor::InitGraphics()
{
    RylTextureText::LoadDefaultFont();
    UploadTextures();
}

void CGenerationEditor::UploadTextures()
{
    m_cPainter.UploadMarks();
    if (const CTreeModel* pModel = Shell().GetActiveModel())
        for (const CGenerator* pGenerator : pModel->m_vGenerators)
            pGenerator->UploadIconTexture();
}

void CGenerationEditor::Render()
{
    m_sPainted = TakePicture();
    m_cGrid.ApplyOrtho();
    m_cPainter.Draw(m_sPainted, GetPixelSize());
}
