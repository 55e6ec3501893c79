// All that one frame of the generation editor shows, as plain values: two pictures that are equal look the same.
#pragma once

#include "editors/generation/GraphLayout.h"

#include <optional>
#include <string>

enum class ECardPart
{
    None,
    Body,
    FoldButton,
    AddButton
};

// What would happen if the dragged generator or asset were let go over a card.
enum class EDropState
{
    None,
    Accepted,
    Refused
};

struct SCard
{
    CGenerator* m_pGenerator = nullptr;
    RylVector2 m_vecPosition;
    float m_fOpacity = 1.0f;
    std::string m_strIcon;
    std::string m_strName;
    std::string m_strNodeCount;
    int m_nFoldedCount = 0; // the generators that it hides by being collapsed

    bool m_bFolded = false;
    bool m_bLoose = false; // no chain of links leads to it from the root
    bool m_bHasChildren = false;
    bool m_bTakesChildren = false;
    bool m_bSelected = false;
    bool m_bHoldsSelection = false; // its nodes, or generators folded into it, are selected
    bool m_bHasSelectedNodes = false;
    bool m_bHidden = false;
    bool m_bHasForces = false;
    bool m_bHasSelectedForce = false;
    bool m_bHandDrawn = false;
    bool m_bTarget = false;
    bool m_bLocked = false;
    bool m_bDragged = false;
    ECardPart m_eHovered = ECardPart::None;
    EDropState m_eDropState = EDropState::None;

    bool operator==(const SCard&) const = default;
};

struct SCardLink
{
    size_t m_uiParent = 0;
    size_t m_uiChild = 0;

    bool operator==(const SCardLink&) const = default;
};

struct SGraphPicture
{
    std::vector<SCard> m_vCards; // in the order of the layout
    std::vector<SCardLink> m_vLinks;
    int m_nRowCount = 0;
    RylRect m_view;
    std::optional<RylVector2> m_vecDragPosition; // of the dragged card's image
    std::optional<RylRect> m_selectionBox;
    std::string m_strHint;

    bool operator==(const SGraphPicture&) const = default;
};

// The cards and links at the fraction t of an animation, without what the pointer adds.
SGraphPicture DescribeGraph(const CTreeModel& model, const GraphLayout& vLayout, float t);

inline constexpr float c_fCardButtonRadius = 8.0f;
// Nothing when the card has no such button.
std::optional<RylVector2> GetButtonCenter(const SCard& card, ECardPart eButton);
ECardPart HitCard(const SCard& card, const RylVector2& vecPoint);
