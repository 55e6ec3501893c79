/*
 * Compares the rectangle packer with a plain model that keeps its free cells in a list and
 * searches it from the start for each rectangle. Both get the same rectangles in the same order
 * and must give the same corner, or none, after every insert, since one different cut would change
 * all that follows.
 */
#include "geometry/RectanglePacker.h"
#include "framework/math/SmallRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace
{
// The free cells in order, searched from the first for every rectangle and cut as the packer cuts them.
class CFirstFreeCell
{
public:
    explicit CFirstFreeCell(const RylVector2& vecSize) : m_vCells{{{}, vecSize}} {}

    std::optional<RylVector2> Insert(const RylVector2& vecSize)
    {
        const auto it = std::ranges::find_if(m_vCells, [&](const SCell& cell) {
            return vecSize.x <= cell.m_vecSize.x && vecSize.y <= cell.m_vecSize.y;
        });
        if (it == m_vCells.end())
            return std::nullopt;

        // Copied because the cell is erased from the list before its corner is returned.
        const SCell cell = *it;
        const RylVector2 vecSpare = cell.m_vecSize - vecSize;
        // The axis with more space to spare gets the full cut, and y wins a tie. A 4 by 7
        // rectangle in a 10 by 10 cell leaves 6 and 3, so the pieces are 4 by 3 at (0, 7) and 6 by
        // 10 at (4, 0).
        const int nAxis = vecSpare.x > vecSpare.y ? 0 : 1;
        const int nOther = 1 - nAxis;
        std::vector<SCell> vPieces;
        // Without spare space there is no piece, so cells of zero width do not enter the list.
        if (vecSpare[nOther] > 0)
        {
            RylVector2 vecCut, vecLeft = vecSize;
            vecCut[nOther] = vecSize[nOther];
            vecLeft[nOther] = vecSpare[nOther];
            vPieces.push_back({cell.m_vecCorner + vecCut, vecLeft});
        }
        if (vecSpare[nAxis] > 0)
        {
            RylVector2 vecCut, vecLeft = cell.m_vecSize;
            vecCut[nAxis] = vecSize[nAxis];
            vecLeft[nAxis] = vecSpare[nAxis];
            vPieces.push_back({cell.m_vecCorner + vecCut, vecLeft});
        }
        // The pieces take the place of the cut cell, the small one first. Adding them at the end
        // would change which cell is first for later rectangles.
        m_vCells.insert(m_vCells.erase(it), vPieces.begin(), vPieces.end());
        return cell.m_vecCorner;
    }

private:
    struct SCell
    {
        RylVector2 m_vecCorner, m_vecSize;
    };
    std::vector<SCell> m_vCells;
};
} // namespace

// Rows of equal squares make the longest chains of cuts, and sizes of many kinds leave slivers everywhere.
TEST(RectanglePacker, GivesTheFirstFreeCellThatHoldsEachRectangle)
{
    const struct
    {
        int m_nCount;
        float m_fSmallest, m_fLargest;
        bool m_bWholeTexels, m_bLargestFirst;
        RylVector2 m_vecAtlas;
    } aCases[] = {{4000, 3, 3, true, false, {128, 128}},
                  {3000, 2, 9, true, true, {256, 256}},
                  {3000, 1, 30, true, false, {512, 128}},
                  {2000, 0.5f, 7, false, true, {100, 100}},
                  {500, 10, 90, false, false, {256, 256}}};
    for (const auto& test : aCases)
    {
        SCOPED_TRACE(&test - aCases);
        CSmallRandom random(static_cast<std::uint32_t>(test.m_nCount));
        std::vector<RylVector2> vSizes(test.m_nCount);
        for (RylVector2& vecSize : vSizes)
        {
            vecSize = {random.NextRange(test.m_fSmallest, test.m_fLargest),
                       random.NextRange(test.m_fSmallest, test.m_fLargest)};
            if (test.m_bWholeTexels)
                vecSize = {std::round(vecSize.x), std::round(vecSize.y)};
        }
        // A stable sort keeps rectangles of equal length in drawn order, so the input does not
        // depend on the library's sort.
        if (test.m_bLargestFirst)
            std::ranges::stable_sort(vSizes, std::greater(), &RylVector2::LengthSquared);

        CRectanglePacker packer;
        packer.Reset(test.m_vecAtlas);
        CFirstFreeCell expected(test.m_vecAtlas);
        int nPlaced = 0;
        for (const RylVector2& vecSize : vSizes)
        {
            const std::optional<RylVector2> vecCorner = expected.Insert(vecSize);
            // Corners are compared exactly, which holds only while both sides cut with the same
            // arithmetic.
            ASSERT_EQ(packer.Insert(vecSize), vecCorner) << "rectangle " << &vecSize - vSizes.data();
            nPlaced += vecCorner.has_value();
        }
        EXPECT_GT(nPlaced, 0);
        // Some rectangles must be refused, so that a full atlas is tested as well.
        EXPECT_LT(nPlaced, test.m_nCount);
    }
}
