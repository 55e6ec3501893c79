// The generator's icon in the generation editor: where it slides to, and how it fades as a subgraph collapses.
#include "model/graph/Generator.h"

#include "framework/app/Messages.h"
#include "framework/text/Text.h"
#include "model/TreeModel.h"
#include "model/graph/Node.h"

// Moves an icon by blending from a previous to a target position, and fades it by a policy that
// settles once t reaches 1. A new target starts from the current position, so an icon redirected
// on its way does not leap unless a jump is asked for. The current position is only as fresh as
// the last GetEditorPosition call. Collapsing gives the icons below the position of the collapsed
// one.
void CGenerator::SetEditorPosition(const RylVector2& vecPosition, bool bJump)
{
    if (bJump)
        m_vecCurrentPosition = vecPosition;
    m_vecPreviousPosition = m_vecCurrentPosition;
    m_vecTargetPosition = vecPosition;
}

RylVector2 CGenerator::GetEditorPosition(float t)
{
    // Stores the result as the start for the next target. Halfway between 10 and 20 it is 15, and
    // a target set then slides on from 15.
    m_vecCurrentPosition = m_vecPreviousPosition + (m_vecTargetPosition - m_vecPreviousPosition) * t;
    return m_vecCurrentPosition;
}

void CGenerator::ToggleCollapsed(float t)
{
    const std::vector<CGenerator*> vChildren = GetChildGenerators();
    if (vChildren.empty())
        return;

    m_bCollapsed = !m_bCollapsed;
    const RylVector2 vecPosition = GetEditorPosition(t);
    for (CGenerator* pChild : vChildren)
        pChild->SetCollapsedState(m_bCollapsed, vecPosition);
}

// Hidden icons slide into the collapsed one; shown icons start from it.
void CGenerator::SetCollapsedState(bool bHide, const RylVector2& vecPosition)
{
    // Compared before the flag is overwritten, so an icon that is already in the wanted state does
    // not fade again.
    if (bHide != m_bHiddenByCollapse)
        m_eFadePolicy = bHide ? FADE_OUT : FADE_IN;
    m_bHiddenByCollapse = bHide;
    SetEditorPosition(vecPosition, /*bJump=*/!bHide);

    // Hiding reaches the whole subgraph, but showing stops at a generator that is itself
    // collapsed, whose children stay hidden.
    if (bHide || !m_bCollapsed)
    {
        for (CGenerator* pChild : GetChildGenerators())
            pChild->SetCollapsedState(bHide, vecPosition);
    }
}

void CGenerator::AnimateEditorLayout(float t)
{
    if (m_bCollapsed)
    {
        const RylVector2 vecPosition = GetEditorPosition(t);
        std::vector<CGenerator*> vDescendants;
        m_pTreeModel->GetDescendantGenerators(this, vDescendants);
        // This runs before the children are visited, so under nested collapsed generators the
        // innermost one sets the final target.
        for (CGenerator* pDescendant : vDescendants)
            pDescendant->SetEditorPosition(vecPosition, /*bJump=*/false);
    }
    for (CGenerator* pChild : GetChildGenerators())
        pChild->AnimateEditorLayout(t);
}

float CGenerator::GetFadeScalar(float t)
{
    // Settling before the switch also keeps t above 1 out of the powers below, where a negative
    // base would give NaN. At t = 0.75, fading in gives 1 - 0.125 = 0.875 and fading out 0.125.
    if (t >= 1.0f && (m_eFadePolicy == FADE_IN || m_eFadePolicy == FADE_OUT))
        m_eFadePolicy = m_eFadePolicy == FADE_IN ? FADE_VISIBLE : FADE_HIDDEN;

    constexpr float c_fFadeExponent = 1.5f;
    switch (m_eFadePolicy)
    {
    case FADE_VISIBLE:
        return 1.0f;
    case FADE_IN:
        return 1.0f - std::pow(1.0f - t, c_fFadeExponent);
    case FADE_HIDDEN:
        return 0.0f;
    case FADE_OUT:
        return std::pow(1.0f - t, c_fFadeExponent);
    }
    Printf("<error>INTERNAL ERROR:  Invalid fade policy for %s.\n", GetName());
    return 1.0f;
}

void CGenerator::BindIconTexture() const
{
    m_pTemplateNode->BindIconTexture(m_vProperties, *this);
}

void CGenerator::UploadIconTexture() const
{
    m_pTemplateNode->UploadIconTexture(m_vProperties, *this);
}

std::string CGenerator::GetNodeCountText() const
{
    return FormatIntegerWithCommas(std::ssize(m_aNodes));
}
