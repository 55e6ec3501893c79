// The generation editor's mouse, keys, drops and tool tips.
#include "editors/generation/GenerationEditor.h"

#include "editors/generation/GenerationCommands.h"
#include "editors/generation/GeneratorDrops.h"
#include "editors/generation/GraphEdits.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "tree_window/host/DisplaySystemWidget.h"
#include "widgets/AssetDrag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolTip>

namespace
{
constexpr float c_fZoomPerWheelStep = 1.15f;
// Smaller deltas count as parts of a step, so a delta of 60 zooms by half a step.
constexpr float c_fWheelStep = 120.0f;
constexpr float c_fDragPixelsPerStep = 25.0f;

// Up leads to a child and Down to the parent, in keeping with a tree that grows upwards.
constexpr std::pair<Qt::Key, ESelectionAction> c_aArrowKeys[] = {{Qt::Key_Down, ESelectionAction::Parent},
                                                                 {Qt::Key_Right, ESelectionAction::NextSibling},
                                                                 {Qt::Key_Left, ESelectionAction::PreviousSibling},
                                                                 {Qt::Key_Up, ESelectionAction::Child}};

constexpr std::pair<Qt::Key, EGenerationCommand> c_aCommandKeys[] = {
    {Qt::Key_Delete, EGenerationCommand::Delete}, {Qt::Key_Backspace, EGenerationCommand::Delete},
    {Qt::Key_H, EGenerationCommand::Hide},        {Qt::Key_I, EGenerationCommand::Isolate},
    {Qt::Key_C, EGenerationCommand::Collapse},    {Qt::Key_Z, EGenerationCommand::ZoomToFit}};

// The order here is the order of the lines in the tool tip.
constexpr std::pair<bool SCard::*, const char*> c_aMarkTexts[] = {
    {&SCard::m_bLoose, "Not linked to the tree: drag it onto a generator"},
    {&SCard::m_bHidden, "Hidden"},
    {&SCard::m_bHasSelectedNodes, "Some of its nodes are selected"},
    {&SCard::m_bHasForces, "Forces act on it"},
    {&SCard::m_bHandDrawn, "Hand drawn"},
    {&SCard::m_bTarget, "Target: it receives the branches drawn on its parent"},
    {&SCard::m_bLocked, "Locked: nothing can be drawn on it"}};

bool ExtendsSelection()
{
    return SysApp().IsControlDown() || SysApp().IsShiftDown();
}

// A factor above 1 magnifies. Two steps give 1.15 * 1.15, about 1.32, and with reversed zooming
// the inverse, about 0.76.
float GetZoomFactor(float fSteps)
{
    return std::pow(c_fZoomPerWheelStep, GetReverseNavigation().m_bZooming ? -fSteps : fSteps);
}

// The intersection runs from the larger minimum to the smaller maximum. Spans of 0 to 10 and 8 to
// 20 share 8 to 10, while 0 to 10 and 12 to 20 would give 12 to 10, which is no valid rectangle.
bool Overlap(const RylRect& a, const RylRect& b)
{
    return RylRect{Max(a.m_vecMin, b.m_vecMin), Min(a.m_vecMax, b.m_vecMax)}.IsValid();
}

// The host must be a CDisplaySystemWidget, as the cast is not checked.
RylVector2 ToViewPixel(const QWidget* pwHost, const QPointF& ptWidget)
{
    return static_cast<const CDisplaySystemWidget*>(pwHost)->ToViewPosition(ptWidget);
}
} // namespace

// Besides finding the card, this records the pointer's position and, through TakePicture, lays the
// graph out afresh. Callers rely on both: after it m_pModel is the active model, and a pressed
// generator that has gone has been dropped.
CGenerationEditor::SHit CGenerationEditor::HitTest(const RylVector2& vecPixel)
{
    m_vecPointerPixel = vecPixel;
    // The loop keeps the temporary picture alive because m_vCards is a plain member of it; an
    // accessor that returns a reference would not.
    for (const SCard& card : TakePicture().m_vCards)
    {
        if (const ECardPart ePart = HitCard(card, ToGraph(vecPixel)); ePart != ECardPart::None)
            return {card.m_pGenerator, ePart};
    }
    return {};
}

// ---- The mouse ----

void CGenerationEditor::OnMousePress(const RylMouseState& mouse)
{
    // A button pressed during another gesture cancels that gesture and starts navigating instead.
    const bool bSecondButton = AbortManipulation();
    const SHit hit = HitTest(mouse.GetPosition());
    if (!m_pModel)
        return;

    // This point stays fixed for the whole gesture: it anchors the drag distance, the selection
    // box and zooming by dragging.
    m_vecPressPixel = mouse.GetPosition();
    if (bSecondButton || mouse.GetButton() == EMouseButton::Middle || SysApp().IsAltDown())
    {
        m_eGesture = EGesture::Navigate;
        return;
    }

    m_sPressed = hit;
    m_eGesture = mouse.GetButton() == EMouseButton::Left ? EGesture::Click : EGesture::ContextClick;
    if (m_eGesture == EGesture::Click && hit.m_ePart == ECardPart::Body)
    {
        LeaveNodeEditing(*m_pModel);
        // A card that is already selected keeps the others selected with it for now; FinishClick
        // narrows the selection if the press turns out to be a click.
        if (!ExtendsSelection() && !hit.m_pGenerator->IsSelected())
            SelectOnly(*hit.m_pGenerator);
    }
    UpdateView();
}

bool CGenerationEditor::OnMouseMove(const RylMouseState& mouse, const RylVector2& vecDelta, bool&)
{
    m_sHovered = HitTest(mouse.GetPosition());
    // Qt gives the distance in the widget's pixels, but positions here are in device pixels. A
    // distance of 10 at a ratio of 2 becomes 20.
    const double dDragPixels = QApplication::startDragDistance() * GetHostWidget()->devicePixelRatio();
    // Once BeginDrag has changed the gesture, moving back towards the press point does not turn it
    // into a click again.
    if (Distance(m_vecPointerPixel, m_vecPressPixel) >= dDragPixels)
        BeginDrag();
    if (m_eGesture == EGesture::Navigate)
        Navigate(vecDelta);
    UpdateView();
    return false;
}

// A press on the root generator stays a click however far the pointer moves, since the root cannot
// be dragged onto another generator.
void CGenerationEditor::BeginDrag()
{
    if (m_eGesture == EGesture::ContextClick)
        m_eGesture = EGesture::Navigate;
    if (m_eGesture != EGesture::Click)
        return;

    if (!m_sPressed.m_pGenerator)
        m_eGesture = EGesture::SelectBox;
    else if (!m_sPressed.m_pGenerator->IsRootGenerator())
        m_eGesture = EGesture::DragGenerator;
}

void CGenerationEditor::Navigate(const RylVector2& vecDelta)
{
    if (SysApp().IsZoomGesture(/*bAlsoPlain=*/true))
    {
        // Moving 30 pixels along x and 20 along y makes 50, which is two steps. Movements in
        // opposite directions cancel out.
        const float fSteps = (vecDelta.x + vecDelta.y) / c_fDragPixelsPerStep;
        return ZoomAbout(m_vecPressPixel, GetZoomFactor(SysApp().IsZoomDragReversed() ? -fSteps : fSteps));
    }
    const RylVector2 vecPan = GetReverseNavigation().m_bPanning ? -vecDelta : vecDelta;
    m_cGrid.Pan(vecPan.x, vecPan.y);
    m_bFollowsGraph = false;
}

void CGenerationEditor::OnMouseWheel(const RylMouseState& mouse, int nDelta)
{
    ZoomAbout(mouse.GetPosition(), GetZoomFactor(float(nDelta) / c_fWheelStep));
    UpdateView();
}

void CGenerationEditor::OnMouseRelease(const RylMouseState& mouse)
{
    // The hit test must come before the switch. Its layout ends the gesture if the pressed
    // generator or the model has gone, so the Finish methods can use m_sPressed and m_pModel.
    m_sHovered = HitTest(mouse.GetPosition());
    // The gesture is cleared first, so a repaint check within a Finish method no longer shows it.
    // m_sPressed is cleared afterwards, because those methods read it.
    switch (std::exchange(m_eGesture, EGesture::None))
    {
    case EGesture::Click:
        FinishClick();
        break;
    case EGesture::DragGenerator:
        FinishDrag();
        break;
    case EGesture::SelectBox:
        FinishBox();
        break;
    case EGesture::ContextClick:
        FinishContextClick();
        break;
    case EGesture::Navigate:
    case EGesture::None:
        break;
    }
    m_sPressed = {};
    UpdateView();
}

// The fold and add buttons act on release. Elsewhere a plain click on empty space clears the
// selection, and one with Control or Shift toggles the card.
void CGenerationEditor::FinishClick()
{
    CGenerator* pGenerator = m_sPressed.m_pGenerator;
    if (m_sPressed.m_ePart == ECardPart::FoldButton)
        return ToggleCollapsed({pGenerator});
    if (m_sPressed.m_ePart == ECardPart::AddButton)
    {
        LeaveNodeEditing(*m_pModel);
        SelectOnly(*pGenerator);
        QMenu& menu = CreatePopup();
        FillAddMenu(menu);
        return menu.popup(GetGlobalPointer());
    }

    if (!pGenerator && !ExtendsSelection())
        SysApp().SelectAll(false);
    else if (pGenerator && ExtendsSelection())
    {
        pGenerator->SetSelected(!pGenerator->IsSelected());
        SysApp().OnSelectionChanged();
    }
    else if (pGenerator && m_pModel->GetSelectedObjectCount() > 1)
        SelectOnly(*pGenerator);
}

// A click on a selected card keeps the whole selection for the menu, and one on empty space leaves
// the selection as it is.
void CGenerationEditor::FinishContextClick()
{
    if (CGenerator* pGenerator = m_sPressed.m_pGenerator)
    {
        LeaveNodeEditing(*m_pModel);
        if (!pGenerator->IsSelected())
            SelectOnly(*pGenerator);
    }
    QMenu& menu = CreatePopup();
    FillContextMenu(menu);
    menu.popup(GetGlobalPointer());
}

// Taking the minimum and maximum lets the box be drawn in any direction. The corners are kept in
// pixels, so the box stays put on the screen if the wheel zooms the graph beneath it.
RylRect CGenerationEditor::GetSelectionBox() const
{
    return {ToGraph(Min(m_vecPressPixel, m_vecPointerPixel)), ToGraph(Max(m_vecPressPixel, m_vecPointerPixel))};
}

void CGenerationEditor::FinishBox()
{
    LeaveNodeEditing(*m_pModel);
    if (!ExtendsSelection())
        SysApp().SelectAll(false);
    for (const SGraphPlace& place : m_vLayout)
    {
        // A folded place is skipped, so the box does not select what is tucked away in a collapsed
        // generator.
        if (!place.m_bFolded && Overlap(GetSelectionBox(), GetCardRect(place.m_vecPosition)))
            place.m_pGenerator->SetSelected(true);
    }
    // One notice after the loop covers the whole change.
    SysApp().OnSelectionChanged();
}

void CGenerationEditor::FinishDrag()
{
    // The first argument is the generator dropped on, the second the one dragged. GetLinkRefusal
    // takes them in the same order for the hint.
    if (m_sHovered.m_pGenerator)
        LinkGenerators(*m_sHovered.m_pGenerator, *m_sPressed.m_pGenerator);
}

// The result tells whether there was a gesture to cancel. OnMousePress uses it to spot a second
// button, and KeyPressEvent to decide what Escape does.
bool CGenerationEditor::AbortManipulation()
{
    m_sPressed = {};
    return std::exchange(m_eGesture, EGesture::None) != EGesture::None;
}

void CGenerationEditor::OnMouseDoubleClick(const RylMouseState& mouse)
{
    if (mouse.GetButton() != EMouseButton::Left || ExtendsSelection())
        return;

    const SHit hit = HitTest(mouse.GetPosition());
    if (!hit.m_pGenerator)
        ZoomToFit();
    else if (hit.m_ePart == ECardPart::Body && hit.m_pGenerator->IsSelected())
        m_pCommands->Run(EGenerationCommand::Rename);
}

// This changes the picture and not the model, so an aborted gesture leaves nothing to undo.
void CGenerationEditor::AddPointerFeedback(SGraphPicture& picture) const
{
    const auto itHovered = std::ranges::find(picture.m_vCards, m_sHovered.m_pGenerator, &SCard::m_pGenerator);
    SCard* pHovered = itHovered == picture.m_vCards.end() ? nullptr : &*itHovered;
    if (m_eGesture == EGesture::SelectBox)
    {
        picture.m_selectionBox = GetSelectionBox();
        for (SCard& card : picture.m_vCards)
        {
            // The preview follows the rule of FinishBox: cards outside the box keep their
            // selection while Control or Shift is down, and lose it otherwise.
            card.m_bSelected =
                Overlap(GetSelectionBox(), GetCardRect(card.m_vecPosition)) || (card.m_bSelected && ExtendsSelection());
        }
    }
    else if (m_eGesture == EGesture::DragGenerator)
    {
        // BeginDrag starts this gesture with a pressed generator, and LayoutGenerators clears the
        // two together, so the pointer is not null here.
        const CGenerator& dragged = *m_sPressed.m_pGenerator;
        picture.m_vecDragPosition = ToGraph(m_vecPointerPixel);
        picture.m_strHint = "Drop it on the generator that it should grow on";
        if (!pHovered || pHovered->m_bDragged)
            return;
        const std::string strRefusal = GetLinkRefusal(*pHovered->m_pGenerator, dragged);
        pHovered->m_eDropState = strRefusal.empty() ? EDropState::Accepted : EDropState::Refused;
        picture.m_strHint =
            strRefusal.empty() ? "Grow " + dragged.GetName() + " on " + pHovered->m_strName : strRefusal;
    }
    else if (pHovered && m_eAssetDrop != EDropState::None)
    {
        for (SCard& card : picture.m_vCards)
        {
            // If the card under the pointer is selected, the other selected cards are marked with
            // it; otherwise it is marked alone.
            if (&card == pHovered || (card.m_bSelected && pHovered->m_bSelected))
                card.m_eDropState = m_eAssetDrop;
        }
    }
    else if (pHovered && m_eGesture != EGesture::Navigate)
        pHovered->m_eHovered = m_sHovered.m_ePart;
}

// The menu deletes itself when it closes, so a caller must not keep the reference beyond that.
QMenu& CGenerationEditor::CreatePopup() const
{
    auto* pwMenu = new QMenu(GetHostWidget());
    pwMenu->setAttribute(Qt::WA_DeleteOnClose);
    return *pwMenu;
}

QPoint CGenerationEditor::GetGlobalPointer() const
{
    const QWidget& host = *GetHostWidget();
    // The view counts device pixels from the bottom, the widget its own pixels from the top. With
    // a ratio of 2 and a height of 300, the pointer at (100, 80) becomes (50, 40) from the bottom
    // and (50, 260) in the widget.
    const QPoint ptFromBottom = (QPointF(m_vecPointerPixel.x, m_vecPointerPixel.y) / host.devicePixelRatio()).toPoint();
    return host.mapToGlobal(QPoint(ptFromBottom.x(), host.height() - ptFromBottom.y()));
}

// ---- Keys ----

void CGenerationEditor::KeyPressEvent(QKeyEvent* pEvent)
{
    // The layout brings m_pModel up to date before it is tested and used.
    LayoutGenerators();
    if (!m_pModel || pEvent->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier))
        return;
    // During a gesture Escape merely cancels it; pressed again, it clears the selection.
    if (pEvent->key() == Qt::Key_Escape && !AbortManipulation())
        SysApp().SelectAll(false);

    for (const auto& [eKey, eAction] : c_aArrowKeys)
    {
        if (pEvent->key() != eKey)
            continue;
        std::vector<CGenerator*> vSelected = m_pModel->GetSelectedGenerators();
        // With nothing selected, the first arrow key picks the tree generator as a starting point
        // and moves no further.
        if (vSelected.empty() && !m_pModel->m_bNodeEditing && m_pModel->GetTreeGenerator())
        {
            SelectOnly(*m_pModel->GetTreeGenerator());
            continue;
        }
        // What remains are the collapsed generators, so the toggle below can unfold them but not
        // fold others. They have to open before the selection moves to a child.
        std::erase_if(vSelected, [](const CGenerator* pGenerator) { return !pGenerator->IsCollapsed(); });
        if (eAction == ESelectionAction::Child && !vSelected.empty())
            ToggleCollapsed(vSelected);
        m_pModel->ApplySelectionAction(eAction);
    }
    for (const auto& [eKey, eCommand] : c_aCommandKeys)
    {
        // A held mouse button blocks these keys, so that a generator is not deleted or hidden in
        // the middle of a drag.
        if (pEvent->key() == eKey && m_eGesture == EGesture::None)
            m_pCommands->Run(eCommand);
    }
    UpdateView();
}

// ---- Dropped assets ----

void CGenerationEditor::DragMoveEvent(QDragMoveEvent* pEvent)
{
    const std::optional<SAssetDragData> sDrag = ReadAssetDrag(*pEvent->mimeData());
    m_sHovered = HitTest(ToViewPixel(GetHostWidget(), pEvent->position()));
    const bool bAccepted =
        sDrag && m_sHovered.m_pGenerator && !GetDropParts(*m_sHovered.m_pGenerator, sDrag->m_eKind).empty();
    // A refusal is recorded even over empty space, but AddPointerFeedback shows it only on a
    // hovered card.
    m_eAssetDrop = bAccepted ? EDropState::Accepted : EDropState::Refused;
    pEvent->setAccepted(bAccepted);
    UpdateView();
}

void CGenerationEditor::DropEvent(QDropEvent* pEvent)
{
    // The mark is cleared before the hit test, as the drag is over whatever comes of the drop.
    m_eAssetDrop = EDropState::None;
    const std::optional<SAssetDragData> sDrag = ReadAssetDrag(*pEvent->mimeData());
    CGenerator* pGenerator = HitTest(ToViewPixel(GetHostWidget(), pEvent->position())).m_pGenerator;
    if (sDrag && pGenerator)
    {
        const std::vector<std::string> vParts = GetDropParts(*pGenerator, sDrag->m_eKind);
        // With several possible parts the user is asked, with one it is used at once, and with
        // none the drop has no effect.
        if (vParts.size() > 1)
            AskForDropPart(*pGenerator, *sDrag, vParts);
        else if (!vParts.empty())
            DropOnGenerator(*pGenerator, *sDrag, vParts.front(), SysApp().IsAltDown());
    }
    UpdateView();
}

void CGenerationEditor::AskForDropPart(CGenerator& generator, const SAssetDragData& sDrag,
                                       const std::vector<std::string>& vParts)
{
    QMenu& menu = CreatePopup();
    for (const std::string& strPart : vParts)
    {
        menu.addAction("Apply to " + QString::fromStdString(strPart).toLower(), this,
                       [this, pGenerator = &generator, sDrag, strPart, bAdd = SysApp().IsAltDown()] {
                           // The generator may have gone while the menu was open. It is used only
                           // if a fresh layout still holds it.
                           LayoutGenerators();
                           if (FindPlace(m_vLayout, pGenerator))
                               DropOnGenerator(*pGenerator, sDrag, strPart, bAdd);
                       });
    }

    // The drag holds the pointer until the drop has been handled.
    QTimer::singleShot(0, &menu, [&menu, ptGlobal = GetGlobalPointer()] { menu.popup(ptGlobal); });
}

// ---- Tool tips ----

bool CGenerationEditor::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Leave || pEvent->type() == QEvent::DragLeave)
    {
        // No mouse move follows once the pointer has left, so without this the last card would
        // stay highlighted.
        m_sHovered = {};
        m_eAssetDrop = EDropState::None;
        UpdateView();
    }
    else if (pEvent->type() == QEvent::ToolTip && !IsBusy())
    {
        const auto& help = static_cast<const QHelpEvent&>(*pEvent);
        // Qt hides the tip when the pointer leaves the given rectangle, here 16 by 16 pixels
        // around it, so a neighbouring part can show its own text. An empty text hides a tip that
        // is showing.
        QToolTip::showText(help.globalPos(), GetToolTip(HitTest(ToViewPixel(GetHostWidget(), help.pos()))),
                           GetHostWidget(), QRect(help.pos() - QPoint(8, 8), QSize(16, 16)));
        return true;
    }
    return QObject::eventFilter(pWatched, pEvent);
}

QString CGenerationEditor::GetToolTip(const SHit& hit) const
{
    // The text comes from the picture last painted, so it agrees with what the user sees. A card
    // that has not been painted yet gets no tip.
    const auto itCard = std::ranges::find(m_sPainted.m_vCards, hit.m_pGenerator, &SCard::m_pGenerator);
    if (itCard == m_sPainted.m_vCards.end())
        return {};
    if (hit.m_ePart == ECardPart::AddButton)
        return "Add a generator that grows on this one";
    if (hit.m_ePart == ECardPart::FoldButton)
        return itCard->m_nFoldedCount > 0 ? "Expand" : "Collapse";

    // The name is escaped because the tip is rich text, where a name such as "a<b" would be read
    // as markup.
    QStringList vLines = {"<b>" + QString::fromStdString(itCard->m_strName).toHtmlEscaped() + "</b>",
                          QString::fromStdString(hit.m_pGenerator->GetClassName())};
    if (!itCard->m_strNodeCount.empty())
        vLines << "Nodes: " + QString::fromStdString(itCard->m_strNodeCount);
    for (const auto& [pbShown, pszText] : c_aMarkTexts)
    {
        if ((*itCard).*pbShown)
            vLines << pszText;
    }
    return "<p style='white-space:pre'>" + vLines.join("<br>") + "</p>";
}
