/*
 * Draws one frame of the generator graph from a picture of plain values, in immediate-mode OpenGL.
 * CGraphPainter::Draw sets the blending state and then paints from back to front: rows, links,
 * cards, buttons, the dragged icon, the selection box and the hint. With no depth test, that order
 * alone decides what covers what. The small shape helpers take graph units and the current colour,
 * so SetColor has to come before each of them. Sizes that must hold on screen are multiplied by
 * m_fPixelSize, which Draw stores first.
 */
#include "gl/GlState.h"

#include "editors/generation/GraphPainter.h"

#include "framework/files/Paths.h"
#include "model/graph/Generator.h"

#include <QString>

#include <algorithm>
#include <numbers>

namespace
{
// Shifts bind tighter than the mask, so green is (uiHex >> 8) & 0xff. Red is not masked, so the
// value must stay within 0xffffff or red would exceed 1. For example, 0x282c31 gives 40, 44 and
// 49, each divided by 255.
constexpr RylColor Rgb(uint32_t uiHex)
{
    return {float(uiHex >> 16) / 255.0f, float(uiHex >> 8 & 0xff) / 255.0f, float(uiHex & 0xff) / 255.0f};
}

constexpr RylColor c_band = Rgb(0x282c31);
constexpr RylColor c_plate = Rgb(0x383d43);
constexpr RylColor c_hoveredPlate = Rgb(0x42484f);
constexpr RylColor c_selectedPlate = Rgb(0x37493a);
constexpr RylColor c_edge = Rgb(0x50575e);
constexpr RylColor c_link = Rgb(0x707981);
constexpr RylColor c_ink = Rgb(0xf0f3f5);
constexpr RylColor c_dimInk = Rgb(0xa9b0b6);
constexpr RylColor c_green = Rgb(0x7cc05a);
constexpr RylColor c_blue = Rgb(0x62aee8);
constexpr RylColor c_amber = Rgb(0xf0b64b);
constexpr RylColor c_red = Rgb(0xe8705f);

constexpr float c_fCornerRadius = 7.0f;
constexpr float c_fIconSize = 32.0f;
constexpr float c_fMarkSize = 15.0f;
constexpr float c_fNameHeight = 14.0f;
constexpr float c_fCountHeight = 12.0f;
// In pixels of the user interface, unlike the two heights above, which are in graph units.
constexpr float c_fSmallestTextPixels = 11.0f;
constexpr float c_fFadedOpacity = 0.45f;

// The order is also a priority: there are seven marks but only six places, so a card that had them
// all would go without the last.
constexpr std::pair<bool SCard::*, const char*> c_aMarks[] = {
    {&SCard::m_bLoose, "Icons/warning.png"},         {&SCard::m_bHidden, "Icons/hidden.png"},
    {&SCard::m_bLocked, "Icons/lock.png"},           {&SCard::m_bTarget, "Icons/target.png"},
    {&SCard::m_bHasSelectedNodes, "Icons/node.png"}, {&SCard::m_bHasForces, "Tree Window ToolBar/forces_icon.png"},
    {&SCard::m_bHandDrawn, "Icons/rename.png"}};

// From the middle of a card. The marks that it shows take these places beside the icon, in this order.
constexpr RylVector2 c_avecMarkOffsets[] = {{-43.0f, 17.0f}, {-26.0f, 17.0f}, {-43.0f, 1.0f},
                                            {-26.0f, 1.0f},  {26.0f, 1.0f},   {43.0f, 1.0f}};
constexpr RylVector2 c_vecIconOffset{0.0f, 8.0f};
constexpr RylVector2 c_vecNameOffset{0.0f, -17.0f};
constexpr RylVector2 c_vecCountOffset{50.0f, 17.0f}; // of its right end

void SetColor(const RylColor& color, float fOpacity = 1.0f)
{
    glColor4f(color.r, color.g, color.b, fOpacity);
}

// A negative margin shrinks the rectangle, which is how the rounded shapes find their inner edge.
RylRect Grown(const RylRect& rect, float fMargin)
{
    return {rect.m_vecMin - RylVector2(fMargin, fMargin), rect.m_vecMax + RylVector2(fMargin, fMargin)};
}

RylRect Around(const RylVector2& vecCenter, float fHalfWidth, float fHalfHeight)
{
    return {vecCenter - RylVector2(fHalfWidth, fHalfHeight), vecCenter + RylVector2(fHalfWidth, fHalfHeight)};
}

// Walks counterclockwise from the right end of the top right corner. It gives 4 times 7 points
// whatever the radius, even 0, where the points of a corner coincide. StrokeRounded needs that
// fixed count to pair two outlines.
std::vector<RylVector2> GetRoundedOutline(const RylRect& rect, float fRadius)
{
    constexpr int c_nSteps = 6;
    // The arcs turn about the corners of this smaller rectangle, so that they touch the sides of
    // the full one.
    const RylRect inner = Grown(rect, -fRadius);
    const RylVector2 avecCorners[] = {
        inner.m_vecMax, {inner.m_vecMin.x, inner.m_vecMax.y}, inner.m_vecMin, {inner.m_vecMax.x, inner.m_vecMin.y}};
    std::vector<RylVector2> vPoints;
    for (int nCorner = 0; nCorner < 4; ++nCorner)
    {
        for (int i = 0; i <= c_nSteps; ++i)
        {
            // Each corner covers a quarter turn. Corner 1 at step 3 gives 1.5 quarters, or 135
            // degrees, the middle of the top left arc.
            const float fAngle = (float(nCorner) + float(i) / c_nSteps) * std::numbers::pi_v<float> * 0.5f;
            vPoints.push_back(avecCorners[nCorner] + RylVector2(std::cos(fAngle), std::sin(fAngle)) * fRadius);
        }
    }
    return vPoints;
}

void FillRounded(const RylRect& rect, float fRadius)
{
    // The first outline point serves as the hub of the fan, which works because a rounded
    // rectangle is convex.
    const CGlPrimitiveGuard fan(GL_TRIANGLE_FAN);
    for (const RylVector2& vecPoint : GetRoundedOutline(rect, fRadius))
        glVertex2fv(vecPoint.Data());
}

// The stroke lies inside the rectangle.
void StrokeRounded(const RylRect& rect, float fRadius, float fWidth)
{
    const std::vector<RylVector2> vOuter = GetRoundedOutline(rect, fRadius);
    // The inner radius shrinks with the rectangle, so the stroke is equally wide along sides and
    // corners: radius 7 and width 2 leave 5. The lower limit of 0 serves square corners, as on the
    // selection box.
    const std::vector<RylVector2> vInner = GetRoundedOutline(Grown(rect, -fWidth), std::max(fRadius - fWidth, 0.0f));
    const CGlPrimitiveGuard strip(GL_TRIANGLE_STRIP);
    // One step past the end, where the index wraps to 0, so that the strip closes on its first
    // pair.
    for (size_t i = 0; i <= vOuter.size(); ++i)
    {
        glVertex2fv(vOuter[i % vOuter.size()].Data());
        glVertex2fv(vInner[i % vInner.size()].Data());
    }
}

void FillRect(const RylRect& rect)
{
    glRectfv(rect.m_vecMin.Data(), rect.m_vecMax.Data());
}

// From the top of the parent's card to the bottom of the child's, leaving and arriving upright.
void DrawLinkCurve(const RylVector2& vecParent, const RylVector2& vecChild, float fWidth)
{
    constexpr int c_nSteps = 24;
    const RylVector2 vecHalf(0.0f, c_vecCardSize.y * 0.5f);
    // The control points lie straight above the parent's end and straight below the child's, by
    // 0.8 of the gap between two rows. This is what makes both ends upright.
    const RylVector2 vecBend(0.0f, (c_vecCardPitch.y - c_vecCardSize.y) * 0.8f);
    const RylVector2 a = vecParent + vecHalf, d = vecChild - vecHalf, b = a + vecBend, c = d - vecBend;

    const CGlPrimitiveGuard strip(GL_TRIANGLE_STRIP);
    for (int i = 0; i <= c_nSteps; ++i)
    {
        const float t = float(i) / c_nSteps;
        // Repeated interpolation of a cubic curve. The last two points before the final one also
        // give the tangent, so the direction needs no separate derivative. At t = 0 they are a and
        // b, so the curve starts towards b.
        const RylVector2 vecFrom = Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
        const RylVector2 vecTo = Lerp(Lerp(b, c, t), Lerp(c, d, t), t);
        const RylVector2 vecHalfStep = Normalized(vecTo - vecFrom) * (fWidth * 0.5f);
        const RylVector2 vecPoint = Lerp(vecFrom, vecTo, t);
        // Turning the half step by 90 degrees, from (x, y) to (-y, x), gives the offset to one
        // edge of the ribbon, and its opposite the other edge.
        glVertex2f(vecPoint.x - vecHalfStep.y, vecPoint.y + vecHalfStep.x);
        glVertex2f(vecPoint.x + vecHalfStep.y, vecPoint.y - vecHalfStep.x);
    }
}

// The caller binds the texture first. White leaves the colours of the image as they are when the
// texture is multiplied by the current colour.
void DrawBoundTexture(const RylVector2& vecCenter, float fSize, float fOpacity)
{
    const CGlEnableGuard texturing(GL_TEXTURE_2D, true);
    glColor4f(1.0f, 1.0f, 1.0f, fOpacity);
    const CGlPrimitiveGuard quad(GL_QUADS);
    // The unit corners serve twice: as texture coordinates, and, moved by a half and scaled, as
    // positions. A size of 32 reaches 16 units to each side.
    for (const RylVector2 vecCorner : {RylVector2(0, 0), RylVector2(1, 0), RylVector2(1, 1), RylVector2(0, 1)})
    {
        glTexCoord2fv(vecCorner.Data());
        glVertex2fv((vecCenter + (vecCorner - RylVector2(0.5f, 0.5f)) * fSize).Data());
    }
}

// The font has only ASCII: accents are dropped, and any other letter shows as a question mark.
std::string ToFontText(const std::string& strText)
{
    std::string strShown;
    for (const QChar character : QString::fromStdString(strText).normalized(QString::NormalizationForm_KD))
    {
        // Decomposition turns an accented e into a plain e and a mark, and the mark is skipped. A
        // letter outside the 16-bit range takes two units, and skipping the low one leaves a
        // single question mark for it.
        if (!character.isMark() && !character.isLowSurrogate())
            strShown += character.unicode() < 127 ? character.toLatin1() : '?';
    }
    return strShown;
}

// A card can be in several of these states at once. The drop state comes first, then the card's
// own selection, then a selection within it, and a selected force last.
RylColor GetEdgeColor(const SCard& card)
{
    if (card.m_eDropState != EDropState::None)
        return card.m_eDropState == EDropState::Accepted ? c_blue : c_red;
    if (card.m_bSelected)
        return c_green;
    if (card.m_bHoldsSelection)
        return c_amber;
    return card.m_bHasSelectedForce ? c_blue : c_edge;
}
} // namespace

void CGraphPainter::Draw(const SGraphPicture& picture, float fPixelSize)
{
    m_fPixelSize = fPixelSize;
    m_cText.SetLeaveTransform(false);
    // Labels are placed by their middle, so a caller that aligns text to one end must allow for
    // half its width.
    m_cText.SetAnchor(ETextAnchor::MiddleCenter);

    // The groups cover what is changed below: the switches, the blend function and colour mask,
    // the current colour, and the texture bias and binding. A new kind of state change in this
    // painter may need a further group here, or it would leak to whatever draws next.
    const CGlAttribGuard state(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_LIST_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blending would otherwise change the alpha of the target wherever something translucent is
    // drawn.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, -0.6f); // keeps small text and icons sharp

    DrawRows(picture);
    DrawLinks(picture);
    // Backwards, so that children slide out from behind their parents.
    std::for_each(picture.m_vCards.rbegin(), picture.m_vCards.rend(), [this](const SCard& card) { DrawCard(card); });
    // A second pass, because the buttons jut out over the edge of their card and a card drawn
    // later could cover them.
    for (const SCard& card : picture.m_vCards)
        DrawButtons(card);
    DrawDraggedCard(picture);
    if (picture.m_selectionBox)
    {
        SetColor(c_green, 0.12f);
        FillRect(*picture.m_selectionBox);
        SetColor(c_green);
        StrokeRounded(*picture.m_selectionBox, 0.0f, m_fPixelSize);
    }
    DrawHint(picture);
}

void CGraphPainter::DrawRows(const SGraphPicture& picture)
{
    const RylRect& view = picture.m_view;
    // Row 0 gets neither a band nor a number.
    for (int nRow = 1; nRow < picture.m_nRowCount; ++nRow)
    {
        const float y = float(nRow) * c_vecCardPitch.y;
        SetColor(c_band);
        // The view's full width is passed as half the width, so the band reaches past both sides
        // of the view.
        if (nRow % 2 == 1)
            FillRect(Around({view.GetCenter().x, y}, view.GetWidth(), c_vecCardPitch.y * 0.5f));
        SetColor(c_link);
        // The number keeps its size on screen while the rows draw closer, so it is left out once
        // they are no more than 24 pixels apart.
        if (c_vecCardPitch.y > 2.0f * c_fCountHeight * m_fPixelSize)
            DrawLabel(std::to_string(nRow), {view.m_vecMin.x + 9.0f * m_fPixelSize, y}, c_fCountHeight * m_fPixelSize);
    }
}

void CGraphPainter::DrawLinks(const SGraphPicture& picture) const
{
    // The links of selected generators lie on top.
    for (const bool bSelected : {false, true})
    {
        for (const SCardLink& link : picture.m_vLinks)
        {
            // Links hold indices into m_vCards, so the cards must keep the order in which the
            // picture was made.
            const SCard& parent = picture.m_vCards[link.m_uiParent];
            const SCard& child = picture.m_vCards[link.m_uiChild];
            if (child.m_bSelected != bSelected)
                continue;
            const float fFade = child.m_bLoose || child.m_bDragged ? c_fFadedOpacity : 1.0f;
            // The fainter end decides, so a link vanishes together with a card that folds away.
            SetColor(bSelected ? c_green : c_link, std::min(parent.m_fOpacity, child.m_fOpacity) * fFade);
            DrawLinkCurve(parent.m_vecPosition, child.m_vecPosition, GetLineWidth(2.0f));
        }
    }
}

void CGraphPainter::DrawCard(const SCard& card)
{
    // Cards that are fully folded away stay in the picture at opacity 0, and cost nothing here.
    if (card.m_fOpacity <= 0.0f)
        return;

    const bool bFaded = card.m_bHidden || card.m_bLoose || card.m_bDragged;
    // Only the icon fades this far. On a hidden card at full opacity the icon gets 0.45 and the
    // text 0.65, which keeps the name readable, while the plate stays at 1.
    const float fOpacity = card.m_fOpacity * (bFaded ? c_fFadedOpacity : 1.0f);
    DrawPlate(card);
    card.m_pGenerator->BindIconTexture();
    // A dragged card leaves a plate without text or marks behind, so its icon moves to the middle.
    DrawBoundTexture(card.m_vecPosition + (card.m_bDragged ? RylVector2() : c_vecIconOffset), c_fIconSize, fOpacity);
    if (card.m_bDragged)
        return;
    DrawLabels(card, bFaded ? card.m_fOpacity * 0.65f : card.m_fOpacity);
    DrawMarks(card);
}

void CGraphPainter::DrawPlate(const SCard& card) const
{
    const RylRect rect = GetCardRect(card.m_vecPosition);

    // A collapsed generator is the front of a stack. The cards that slide into it are not, or the fold would show a
    // pile of stacks until they have gone.
    for (int nSheet = card.m_bFolded ? 0 : std::min(card.m_nFoldedCount, 2); nSheet > 0; --nSheet)
    {
        const float fInset = 5.0f * float(nSheet);
        // Raised and narrowed by the same inset, so only an upper edge shows: the second sheet
        // sits 10 units higher and is 20 units narrower than the card.
        const RylRect sheet = Around(card.m_vecPosition + RylVector2(0.0f, fInset), rect.GetWidth() * 0.5f - fInset,
                                     rect.GetHeight() * 0.5f);
        SetColor(c_band, card.m_fOpacity);
        FillRounded(sheet, c_fCornerRadius);
        SetColor(c_edge, card.m_fOpacity);
        StrokeRounded(sheet, c_fCornerRadius, GetLineWidth(1.0f));
    }

    const RylColor idle = card.m_bLoose || card.m_bHidden ? c_band : c_plate;
    SetColor(card.m_bSelected                     ? c_selectedPlate
             : card.m_eHovered != ECardPart::None ? c_hoveredPlate
                                                  : idle,
             card.m_fOpacity);
    FillRounded(rect, c_fCornerRadius);

    const bool bMarked =
        card.m_bSelected || card.m_bHoldsSelection || card.m_bHasSelectedForce || card.m_eDropState != EDropState::None;
    SetColor(GetEdgeColor(card), card.m_fOpacity);
    // The width is doubled after the minimum of one pixel is applied, so a marked card stands out
    // at any zoom.
    StrokeRounded(rect, c_fCornerRadius, GetLineWidth(1.0f) * (bMarked ? 2.0f : 1.0f));
}

// Zoomed out, the name keeps a size that can be read, at the cost of the count and then of its own last letters.
void CGraphPainter::DrawLabels(const SCard& card, float fOpacity)
{
    // Normally 14 units, but at least 11 pixels: when a pixel measures 2 units, the name is 22
    // units high.
    const float fHeight = std::max(c_fNameHeight, c_fSmallestTextPixels * m_fPixelSize);
    // Past 30.8 units, when a pixel measures more than 2.8 units, the card shows no text at all.
    // The count already goes past 18.9 units, below.
    if (fHeight > 2.2f * c_fNameHeight)
        return;

    SetColor(c_ink, fOpacity);
    DrawLabel(card.m_strName, card.m_vecPosition + c_vecNameOffset, fHeight, c_vecCardSize.x - 3.0f);
    if (fHeight > 1.35f * c_fNameHeight)
        return;

    // A long count shrinks to stay clear of the icon.
    constexpr float c_fRoom = c_vecCountOffset.x - c_fIconSize * 0.4f;
    // At height 1 the measured width is the width for each unit of height, so the room divided by
    // it is the greatest height that fits. With 37.2 units of room, a text 4 wide at height 1 may
    // be 9.3 high. The lower limit of 1 avoids a division by zero for an empty count, as the root
    // has.
    m_cText.SetHeight(1.0f);
    const float fCountHeight = std::min(std::max(c_fCountHeight, 0.9f * c_fSmallestTextPixels * m_fPixelSize),
                                        c_fRoom / std::max(m_cText.GetTextWidth(card.m_strNodeCount), 1.0f));
    m_cText.SetHeight(fCountHeight);
    // The offset names the right end of the count while labels are centred, hence the step back by
    // half the width. It has to be measured at the final height, set just before.
    const RylVector2 vecHalfWidth(m_cText.GetTextWidth(card.m_strNodeCount) * 0.5f, 0.0f);
    SetColor(c_dimInk, fOpacity);
    DrawLabel(card.m_strNodeCount, card.m_vecPosition + c_vecCountOffset - vecHalfWidth, fCountHeight);
}

// Loads the file on the first request only. The entry stays even if loading fails, so a missing
// file is not tried again in every frame. The reference stays valid as more marks are added,
// because a map does not move its elements.
const RylTexture& CGraphPainter::GetMark(const char* pszFile)
{
    const auto [it, bFirstUse] = m_mapMarks.try_emplace(pszFile);
    if (bFirstUse)
        it->second.Load(GetAppDataPath(pszFile));
    return it->second;
}

void CGraphPainter::UploadMarks()
{
    // The name itself is not needed; asking for it is what makes the texture.
    for (const auto& [pbShown, pszFile] : c_aMarks)
        GetMark(pszFile).GetGlName();
}

void CGraphPainter::DrawMarks(const SCard& card)
{
    size_t uiPlace = 0;
    for (const auto& [pbShown, pszFile] : c_aMarks)
    {
        if (!(card.*pbShown) || uiPlace == std::size(c_avecMarkOffsets))
            continue;
        // A place is used up only when the texture binds, so a mark that cannot be shown leaves no
        // gap. A card that is only locked and has forces shows these two in the first two places.
        if (GetMark(pszFile).Bind())
            DrawBoundTexture(card.m_vecPosition + c_avecMarkOffsets[uiPlace++], c_fMarkSize, card.m_fOpacity);
    }
}

// A fold button with a count always shows, since it tells what is hidden. Otherwise buttons appear
// while the card is hovered, and the add button also on a selected card without children. Folded
// and dragged cards show none.
void CGraphPainter::DrawButtons(const SCard& card)
{
    for (const ECardPart eButton : {ECardPart::FoldButton, ECardPart::AddButton})
    {
        const std::optional<RylVector2> vecCenter = GetButtonCenter(card, eButton);
        const bool bAdds = eButton == ECardPart::AddButton;
        const bool bCounts = !bAdds && card.m_nFoldedCount > 0;
        const bool bOffered = card.m_eHovered != ECardPart::None || (bAdds && !card.m_bHasChildren && card.m_bSelected);
        if (!vecCenter || card.m_bFolded || card.m_bDragged || !(bCounts || bOffered))
            continue;

        const RylRect disc = Around(*vecCenter, c_fCardButtonRadius, c_fCardButtonRadius);
        const bool bHot = card.m_eHovered == eButton;
        SetColor(bHot ? c_green : c_graphBackground);
        FillRounded(disc, c_fCardButtonRadius);
        SetColor(bHot || bAdds ? c_green : c_dimInk);
        StrokeRounded(disc, c_fCardButtonRadius, GetLineWidth(1.2f));

        SetColor(bHot ? c_graphBackground : c_ink);
        if (bCounts)
            DrawLabel(std::to_string(card.m_nFoldedCount), *vecCenter, c_fCountHeight);
        else
            FillRect(Around(*vecCenter, 4.0f, 0.9f));
        // The first bar alone is a minus, for folding. This second one across it makes a plus.
        if (bAdds)
            FillRect(Around(*vecCenter, 0.9f, 4.0f));
    }
}

void CGraphPainter::DrawDraggedCard(const SGraphPicture& picture)
{
    const auto itDragged = std::ranges::find_if(picture.m_vCards, &SCard::m_bDragged);
    // Both are needed: a position from the pointer and a card that is marked as dragged.
    if (!picture.m_vecDragPosition || itDragged == picture.m_vCards.end())
        return;

    // Only the icon travels, beside the pointer, so that the card below stays in sight.
    const RylVector2 vecCenter = *picture.m_vecDragPosition + RylVector2(0.7f, -0.7f) * c_fIconSize;
    const RylRect plate = Around(vecCenter, c_fIconSize * 0.62f, c_fIconSize * 0.62f);
    SetColor(c_selectedPlate, 0.9f);
    FillRounded(plate, c_fCornerRadius);
    SetColor(c_green);
    StrokeRounded(plate, c_fCornerRadius, GetLineWidth(1.5f));
    itDragged->m_pGenerator->BindIconTexture();
    DrawBoundTexture(vecCenter, c_fIconSize, 1.0f);
}

void CGraphPainter::DrawHint(const SGraphPicture& picture)
{
    if (picture.m_strHint.empty())
        return;

    const RylRect& view = picture.m_view;
    // The strip is 24 pixels high and lies along the top edge of the view, whatever the zoom.
    const RylVector2 vecCenter(view.GetCenter().x, view.m_vecMax.y - 12.0f * m_fPixelSize);
    SetColor(c_graphBackground, 0.85f);
    FillRect(Around(vecCenter, view.GetWidth(), 12.0f * m_fPixelSize));
    SetColor(c_dimInk);
    DrawLabel(picture.m_strHint, vecCenter, c_fNameHeight * m_fPixelSize, view.GetWidth());
}

void CGraphPainter::DrawLabel(const std::string& strText, const RylVector2& vecCenter, float fHeight, float fMaxWidth)
{
    const CGlEnableGuard texturing(GL_TEXTURE_2D, true);
    // Keeps the shift to the label's place from adding up over the labels that follow.
    const CGlMatrixGuard matrix;
    glTranslatef(vecCenter.x, vecCenter.y, 0.0f);
    RylTextureText::BeginDraw();
    // All labels share one text object, which keeps the height last set, so each label sets its
    // own.
    m_cText.SetHeight(fHeight);
    m_cText.Draw(ToFontText(strText), fMaxWidth);
}
