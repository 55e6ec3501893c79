// Where the generators stand in the generation editor: in rows by level with the root at the bottom, each centred
// below its children. One unit is one pixel of an unzoomed view, and y points up.
#pragma once

#include "framework/math/RylBoundingBox.h"

#include <vector>

class CGenerator;
class CTreeModel;

inline constexpr RylVector2 c_vecCardSize{110.0f, 56.0f};
inline constexpr RylVector2 c_vecCardPitch{120.0f, 78.0f};

struct SGraphPlace
{
    CGenerator* m_pGenerator = nullptr;
    int m_nParent = -1; // the place of the generator that it stands on; parents come before their children
    int m_nRow = 0;
    RylVector2 m_vecPosition;
    bool m_bFolded = false; // it lies inside a collapsed generator, whose position it shares

    bool operator==(const SGraphPlace&) const = default;
};

using GraphLayout = std::vector<SGraphPlace>;

// Siblings stand in the order of their links. What is not linked to the root stands to the right of it.
GraphLayout LayOutGraph(const CTreeModel& model);

// Compares addresses only, so the generator may be gone. Null when it has no place.
const SGraphPlace* FindPlace(const GraphLayout& vLayout, const CGenerator* pGenerator);
RylRect GetCardRect(const RylVector2& vecPosition);
RylRect GetLayoutBounds(const GraphLayout& vLayout);
