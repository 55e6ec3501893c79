/*
 * Turns a model's statistics into rows of text and draws them in two columns that meet at a fixed
 * x. DescribeStatistics chooses between the figures of the tree and those of the selection and
 * builds the block, which DrawStatistics then draws without looking at the model. One table of
 * geometry kinds feeds both the rows and the total, so that they agree.
 */
#include "tree_window/hud/StatisticsBlock.h"

#include "framework/text/Text.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "tree_window/hud/HudCanvas.h"

namespace
{
constexpr float c_fColumn = 90.0f;

// One row of the block, which may add up several kinds. The list must not be empty, as MakeRows
// looks at its first entry.
struct SCountedKind
{
    const char* m_pszLabel;
    std::vector<EGeometryKind> m_vKinds;
};

// The rows appear in this order. A kind that is missing here is missing from the total too.
const SCountedKind c_aCountedKinds[] = {{"branches:", {GEOMETRY_BRANCHES}},
                                        {"sub-d branches:", {GEOMETRY_SUBD_BRANCHES}},
                                        {"caps:", {GEOMETRY_CAPS}},
                                        {"sub-d caps:", {GEOMETRY_SUBD_CAPS}},
                                        {"fronds:", {GEOMETRY_FRONDS}},
                                        {"leaf cards:", {GEOMETRY_LEAF_CARDS_1, GEOMETRY_LEAF_CARDS_2}},
                                        {"leaf meshes:", {GEOMETRY_LEAF_MESHES_1, GEOMETRY_LEAF_MESHES_2}},
                                        {"zones:", {GEOMETRY_ZONES}},
                                        {"proxies:", {GEOMETRY_PROXIES}},
                                        {"mesh forces:", {GEOMETRY_MESH_FORCES}}};

bool IsWholeTreeMeant(const CTreeModel& model)
{
    const SSelectionCounts& counts = model.m_sSelectionCounts;
    const CGenerator* pTree = model.GetTreeGenerator();
    // Without a tree generator, only an empty selection stands for the whole tree.
    return counts.GetTotal() == 0 || (counts.m_nGenerators == 1 && pTree && pTree->IsSelected());
}

std::vector<SStatisticsRow> MakeRows(const SModelStatistics& statistics)
{
    std::vector<SStatisticsRow> vRows;
    for (const SCountedKind& counted : c_aCountedKinds)
    {
        // Mesh forces have a triangle count of their own besides the one in the array.
        // CountPolygons starts from the same number, and the two must stay in step.
        int64_t nCount = counted.m_vKinds.front() == GEOMETRY_MESH_FORCES ? statistics.m_nMeshForceTriangles : 0;
        bool bQuads = false;
        for (const EGeometryKind eKind : counted.m_vKinds)
        {
            nCount += statistics.m_anPrimitiveCounts[eKind];
            // A single kind that is not made of triangles labels the whole row as quads, even if
            // its own count is zero.
            bQuads = bQuads || statistics.m_aePrimitiveTypes[eKind] != SModelStatistics::c_nTriangles;
        }
        // Kinds with nothing to count get no row, while the total below is shown even at zero.
        if (nCount != 0)
            vRows.push_back({counted.m_pszLabel, FormatIntegerWithCommas(nCount), bQuads ? " quads" : " tris"});
    }
    vRows.push_back({"TOTAL:", FormatIntegerWithCommas(CountPolygons(statistics))});
    // The blank row that sets the total apart; it is there even when neither of the next two rows
    // follows.
    vRows.emplace_back();

    // Branches report their bones, and proxies themselves, as extra vertices and triangles of their batches.
    if (statistics.m_nVertexTotal != 0)
        vRows.push_back({"# bones:", FormatIntegerWithCommas(statistics.m_nVertexTotal)});
    if (statistics.m_nTriangleTotal != 0)
        vRows.push_back({"# proxies:", FormatIntegerWithCommas(statistics.m_nTriangleTotal)});
    return vRows;
}
} // namespace

// A quad counts as one, just like a triangle, so the total is one of primitives and not of
// triangles.
int64_t CountPolygons(const SModelStatistics& statistics)
{
    int64_t nTotal = statistics.m_nMeshForceTriangles;
    for (const SCountedKind& counted : c_aCountedKinds)
    {
        for (const EGeometryKind eKind : counted.m_vKinds)
            nTotal += statistics.m_anPrimitiveCounts[eKind];
    }
    return nTotal;
}

SStatisticsBlock DescribeStatistics(const CTreeModel& model)
{
    const bool bWholeTree = IsWholeTreeMeant(model);
    const bool bDegraded = model.m_sDegradation.m_bEnabled;
    const bool bIsolated = model.m_bIsolationActive;

    SStatisticsBlock block{bWholeTree ? "POLYGONS - TREE" : "POLYGONS - SELECTED", bDegraded || bIsolated,
                           MakeRows(bWholeTree ? model.m_sStatistics : model.m_sStatisticsSecond)};
    if (block.m_bPartial)
    {
        // With both set, the title ends in " (DEGRADATION ENABLED, ISOLATION 'I')". At least one
        // is set here, so the brackets are never empty. The first piece has to be a std::string,
        // because two character pointers cannot be added.
        block.m_strTitle += std::string(" (") + (bDegraded ? "DEGRADATION ENABLED" : "") +
                            (bDegraded && bIsolated ? ", " : "") + (bIsolated ? "ISOLATION 'I'" : "") + ")";
    }
    return block;
}

// Goes over the rows twice: first to measure them, as the one backing must be complete before any
// text is drawn on it, then to draw them.
void DrawStatistics(CHudCanvas& canvas, const SStatisticsBlock& block)
{
    const float fTitleY = canvas.GetHeight() - 29.0f;
    // In a window 800 high the title is at 771, the first row at 756.6 and the second at 743.4.
    const RylVector2 vecFirstRow(c_fColumn, fTitleY - 14.4f);
    const auto RowAt = [&](size_t i) { return vecFirstRow - RylVector2(0.0f, 13.2f * float(i)); };

    // The rows stand on one backing; a title in a colour of its own has a backing of its own.
    RylRect panel;
    const auto Cover = [&](const RylRect& rect) {
        panel.Grow(rect.m_vecMin);
        panel.Grow(rect.m_vecMax);
    };
    if (!block.m_bPartial)
        Cover(canvas.GetTextRect(block.m_strTitle, {c_fColumn, fTitleY}, ETextAnchor::TopCenter));
    for (size_t i = 0; i < block.m_vRows.size(); ++i)
    {
        const SStatisticsRow& row = block.m_vRows[i];
        // The test looks at the bare label; with the space added, a blank row would be measured as
        // text.
        if (!row.m_strLabel.empty())
            Cover(canvas.GetTextRect(row.m_strLabel + " ", RowAt(i), ETextAnchor::TopRight));
        if (!row.m_strCount.empty())
            Cover(canvas.GetTextRect(row.m_strCount + row.m_strUnit, RowAt(i), ETextAnchor::TopLeft));
    }
    canvas.Backing(panel);

    if (block.m_bPartial)
        canvas.BackedText(block.m_strTitle, {5.0f, fTitleY}, ETextAnchor::TopLeft, {1.0f, 1.0f, 0.5f, 0.95f});
    else
        canvas.Text(block.m_strTitle, {c_fColumn, fTitleY}, ETextAnchor::TopCenter);

    // Steps down by the same 13.2 as RowAt. If one changes, the other must too, or the rows leave
    // their backing.
    RylVector2 vecAt = vecFirstRow;
    for (const SStatisticsRow& row : block.m_vRows)
    {
        canvas.Text(row.m_strLabel + " ", vecAt, ETextAnchor::TopRight);
        // Drawn twice, the digits stand out.
        canvas.Text(row.m_strCount, vecAt, ETextAnchor::TopLeft);
        // Only this second pass has the unit, so the unit stays fainter than the digits.
        canvas.Text(row.m_strCount + row.m_strUnit, vecAt, ETextAnchor::TopLeft);
        vecAt.y -= 13.2f;
    }
}
