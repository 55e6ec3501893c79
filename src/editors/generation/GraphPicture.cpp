/*
 * Turns the model and its layout into the plain values that the painter draws, and finds which
 * part of a card lies under a point. DescribeGraph makes one card for each place, in the same
 * order, so that an index into the layout is also an index into the cards. It needs every parent
 * to come before its children in the layout. HitCard and the painter both ask GetButtonCenter, so
 * buttons are hit where they are drawn.
 */
#include "editors/generation/GraphPicture.h"

#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"

#include <algorithm>

namespace
{
// A fade counts only if it agrees with the layout. A folded place is invisible unless it is fading
// out, and an unfolded one is opaque unless it is fading in.
float GetOpacity(const SGraphPlace& place, float t)
{
    // Deleting, pasting and undoing change what is folded without telling the generators: the links decide then.
    const float fFade = place.m_pGenerator->GetFadeScalar(t);
    const EFadePolicy ePolicy = place.m_pGenerator->GetFadePolicy();
    if (place.m_bFolded)
        return ePolicy == FADE_OUT ? fFade : 0.0f;
    return ePolicy == FADE_IN ? fFade : 1.0f;
}

// Fills in what the generator and its place tell by themselves. Looseness, children and folded
// counts depend on other cards and are added by DescribeGraph, while hover and drop state keep
// their defaults.
SCard DescribeCard(const SGraphPlace& place, float t)
{
    CGenerator& generator = *place.m_pGenerator;
    const CNode& kind = *generator.GetTemplateNode();
    SCard card;
    card.m_pGenerator = &generator;
    card.m_vecPosition = generator.GetEditorPosition(t);
    card.m_fOpacity = GetOpacity(place, t);
    card.m_strIcon = kind.GetIconFileName(generator.GetKindProperties(), generator);
    card.m_strName = generator.GetName();
    card.m_strNodeCount = generator.IsRootGenerator() ? std::string() : generator.GetNodeCountText();
    card.m_bFolded = place.m_bFolded;
    card.m_bTakesChildren = kind.CanHaveChildren();
    card.m_bSelected = generator.IsSelected();
    // Both start out equal, but CountFoldedCards may later set the first for generators folded
    // into this one. The second stays with the card's own nodes.
    card.m_bHoldsSelection = card.m_bHasSelectedNodes = generator.m_bHasSelectedNodes;
    card.m_bHidden = generator.IsHidden();
    // The test for the root comes first, so its shared properties are not asked for.
    card.m_bHasForces = !generator.IsRootGenerator() && generator.GetSharedProperties().m_pAllowForces->GetBool() &&
                        std::ranges::any_of(generator.GetForceGroups(), &CForceGroup::IsEnabled);
    card.m_bHasSelectedForce = generator.HasSelectedEnabledForce();
    card.m_bHandDrawn = generator.IsHandDrawn();
    card.m_bTarget = generator.IsHandDrawn() && generator.m_bHandDrawnTarget;
    card.m_bLocked = !generator.m_bHandDrawnSource;
    card.m_bDragged = generator.m_bDragged;
    return card;
}

void CountFoldedCards(const GraphLayout& vLayout, std::vector<SCard>& vCards)
{
    // Backwards, so that a card's own count is complete before it is passed on. If C is folded
    // into B and B into A, C adds 1 to B, and B then adds 1 + 1 to A.
    for (size_t i = vLayout.size(); i-- > 0;)
    {
        if (!vLayout[i].m_bFolded)
            continue;
        SCard& parent = vCards[vLayout[i].m_nParent];
        parent.m_nFoldedCount += vCards[i].m_nFoldedCount + 1;
        parent.m_bHoldsSelection |= vCards[i].m_bSelected || vCards[i].m_bHoldsSelection;
    }
}
} // namespace

SGraphPicture DescribeGraph(const CTreeModel& model, const GraphLayout& vLayout, float t)
{
    SGraphPicture picture;
    for (const SGraphPlace& place : vLayout)
    {
        SCard card = DescribeCard(place, t);
        // A generator without a parent is loose unless it is the root. Any other takes the answer
        // from its parent, whose card must already be in the picture.
        card.m_bLoose =
            place.m_nParent < 0 ? !place.m_pGenerator->IsRootGenerator() : picture.m_vCards[place.m_nParent].m_bLoose;
        picture.m_vCards.push_back(std::move(card));
        picture.m_nRowCount = std::max(picture.m_nRowCount, place.m_nRow + 1);
    }
    CountFoldedCards(vLayout, picture.m_vCards);

    for (const CLink* pLink : model.m_vLinks)
    {
        const SGraphPlace* pParent = FindPlace(vLayout, pLink->GetSource());
        const SGraphPlace* pChild = FindPlace(vLayout, pLink->GetTarget());
        // A link with an end that has no place in the layout cannot be drawn, and does not count
        // as a child.
        if (!pParent || !pChild)
            continue;
        // The distance from the start of the layout is the index of the place, and so of its card.
        picture.m_vLinks.push_back({size_t(pParent - vLayout.data()), size_t(pChild - vLayout.data())});
        picture.m_vCards[picture.m_vLinks.back().m_uiParent].m_bHasChildren = true;
    }
    return picture;
}

std::optional<RylVector2> GetButtonCenter(const SCard& card, ECardPart eButton)
{
    const RylRect rect = GetCardRect(card.m_vecPosition);
    // Both buttons straddle the top edge, the fold button in the middle and the add button near
    // the right corner.
    if (eButton == ECardPart::FoldButton && card.m_bHasChildren)
        return RylVector2(card.m_vecPosition.x, rect.m_vecMax.y + 4.0f);
    if (eButton == ECardPart::AddButton && card.m_bTakesChildren)
        return rect.m_vecMax + RylVector2(-6.0f, 3.0f);
    return std::nullopt;
}

ECardPart HitCard(const SCard& card, const RylVector2& vecPoint)
{
    // Folded cards cannot be hit, even while they are still fading out.
    if (card.m_bFolded)
        return ECardPart::None;
    // Buttons overlap the body, so they are tried first. Their reach is 2 units wider than the
    // disc, 10 in all.
    for (const ECardPart eButton : {ECardPart::FoldButton, ECardPart::AddButton})
    {
        const std::optional<RylVector2> vecCenter = GetButtonCenter(card, eButton);
        if (vecCenter && Distance(*vecCenter, vecPoint) <= c_fCardButtonRadius + 2.0f)
            return eButton;
    }
    return GetCardRect(card.m_vecPosition).Contains(vecPoint) ? ECardPart::Body : ECardPart::None;
}
