#include "editors/generation/GraphLayout.h"

#include "model/TreeModel.h"
#include "model/graph/Generator.h"

#include <algorithm>
#include <map>

namespace
{
constexpr float c_fLooseGap = 0.25f; // columns between the tree and what is not linked to it

// The leftmost and the rightmost column that a group of generators takes in each of its rows.
using Outline = std::map<int, std::pair<float, float>>;

// Moves the group as near to the right side of the others as it fits, joins it to them and answers the shift.
float PlaceBeside(Outline& others, const Outline& group, float fGap)
{
    float fShift = 0.0f;
    for (const auto& [nRow, span] : group)
    {
        if (const auto it = others.find(nRow); it != others.end())
            fShift = std::max(fShift, it->second.second + 1.0f + fGap - span.first);
    }
    for (const auto& [nRow, span] : group)
        others.try_emplace(nRow, span.first + fShift, 0.0f).first->second.second = span.second + fShift;
    return fShift;
}

class CLayoutBuilder
{
public:
    explicit CLayoutBuilder(const CTreeModel& model) : m_model(model) {}

    GraphLayout Build()
    {
        if (CGenerator* pRoot = m_model.GetTreeGenerator())
            AddTop(*pRoot, 0);
        for (CGenerator* pGenerator : m_model.m_vGenerators)
        {
            std::vector<CGenerator*> vParents;
            m_model.GetParentGenerators(pGenerator, vParents);
            const int nFreeRow = m_outline.empty() ? 1 : m_outline.rbegin()->first + 1;
            if (vParents.empty() && !pGenerator->IsRootGenerator())
                AddTop(*pGenerator, std::clamp(pGenerator->GetLevel(), 1, nFreeRow));
        }

        for (SGraphPlace& place : m_vPlaces)
            place.m_vecPosition = ComponentProduct(place.m_vecPosition, c_vecCardPitch);
        return std::move(m_vPlaces);
    }

private:
    void AddTop(CGenerator& generator, int nRow)
    {
        const size_t uiFirst = m_vPlaces.size();
        const Outline outline = AddSubgraph({&generator, -1, nRow, {0.0f, float(nRow)}});

        // A loose generator on top of the tree would look like a part of it.
        if (!m_outline.empty())
            m_outline.try_emplace(nRow, m_outline.rbegin()->second);
        ShiftFrom(uiFirst, PlaceBeside(m_outline, outline, c_fLooseGap));
    }

    // The generator ends up in column 0.
    Outline AddSubgraph(const SGraphPlace& place)
    {
        const int nIndex = int(m_vPlaces.size());
        m_vPlaces.push_back(place);
        const bool bFolds = place.m_bFolded || place.m_pGenerator->IsCollapsed();
        const int nChildRow = bFolds ? place.m_nRow : place.m_nRow + 1;

        std::vector<CGenerator*> vChildren;
        m_model.GetChildGenerators(place.m_pGenerator, vChildren);
        Outline children;
        for (CGenerator* pChild : vChildren)
        {
            // A generator with several parents stands on the first that is met.
            if (FindPlace(m_vPlaces, pChild))
                continue;
            const size_t uiFirst = m_vPlaces.size();
            const Outline child = AddSubgraph({pChild, nIndex, nChildRow, {0.0f, float(nChildRow)}, bFolds});
            if (!bFolds)
                ShiftFrom(uiFirst, PlaceBeside(children, child, 0.0f));
        }

        Outline outline = {{place.m_nRow, {0.0f, 0.0f}}};
        if (children.empty())
            return outline;
        const float fMiddle = (children[nChildRow].first + children[nChildRow].second) * 0.5f;
        ShiftFrom(nIndex + 1, -fMiddle);
        for (const auto& [nRow, span] : children)
            outline[nRow] = {span.first - fMiddle, span.second - fMiddle};
        return outline;
    }

    void ShiftFrom(size_t uiFirst, float fColumns)
    {
        for (size_t i = uiFirst; i < m_vPlaces.size(); ++i)
            m_vPlaces[i].m_vecPosition.x += fColumns;
    }

    const CTreeModel& m_model;
    GraphLayout m_vPlaces; // in columns and rows until the end
    Outline m_outline;
};
} // namespace

GraphLayout LayOutGraph(const CTreeModel& model)
{
    return CLayoutBuilder(model).Build();
}

const SGraphPlace* FindPlace(const GraphLayout& vLayout, const CGenerator* pGenerator)
{
    const auto it = std::ranges::find(vLayout, pGenerator, &SGraphPlace::m_pGenerator);
    return it == vLayout.end() ? nullptr : &*it;
}

RylRect GetCardRect(const RylVector2& vecPosition)
{
    return {vecPosition - c_vecCardSize * 0.5f, vecPosition + c_vecCardSize * 0.5f};
}

RylRect GetLayoutBounds(const GraphLayout& vLayout)
{
    RylRect bounds = GetCardRect({});
    for (const SGraphPlace& place : vLayout)
    {
        const RylRect card = GetCardRect(place.m_vecPosition);
        bounds.Grow(card.m_vecMin);
        bounds.Grow(card.m_vecMax);
    }
    return bounds;
}
