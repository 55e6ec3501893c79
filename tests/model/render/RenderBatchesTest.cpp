/*
 * Gathers the skins of small test trees into render buffers and batches and checks what they hold,
 * when they are refilled and what the statistics count. Most tests change a node, a draw flag or
 * the selection, run ComputeAndCull where geometry changed, then UpdateRenderBatches, and for the
 * highlight BuildRenderBatches after it. Whether a batch was kept or refilled is told in two ways:
 * by comparing it with a forced full build, or by planting NaN in the source skins, which turns up
 * in a batch only if it copies them again. The last two tests need no model and check the text
 * given to and reported about shaders.
 */
#include "geometry/Skin.h"
#include "model/nodes/branch/SpineNode.h"
#include "model/render/RenderBuffer.h"
#include "model/render/RenderResources.h"
#include "model/render/ShaderSet.h"
#include "support/model/ShapeNode.h"

#include <cmath>
#include <functional>

using RenderBatches = CShapeTest;

namespace
{
// What one buffer of each batch of the first level holds: the positions and the indices, and with bExtents the
// extents where they are valid.
std::vector<std::pair<SRenderBatchKey, std::vector<float>>> ReadBatches(const CTreeModel& model,
                                                                        CRenderBuffer SRenderBatch::*pBuffer,
                                                                        bool bExtents)
{
    // Flattening each batch to one list of floats lets two snapshots be compared with a plain ==.
    // NaN is unequal to itself, so such a comparison has to be made before marks are planted in
    // the skins.
    std::vector<std::pair<SRenderBatchKey, std::vector<float>>> vBatches;
    for (const auto& [key, batch] : model.GetRenderResources().m_vRenderBatches.at(0))
    {
        const CRenderBuffer& buffer = batch.*pBuffer;
        // The reference points into vBatches and holds only until the next emplace_back, which
        // comes in the next round of the loop.
        std::vector<float>& vValues = vBatches.emplace_back(key, std::vector<float>()).second;
        for (const SDrawnVertex& vertex : buffer.GetVertices())
            vValues.insert(vValues.end(), vertex.m_vecPosition.Data(), vertex.m_vecPosition.Data() + 3);
        // A float holds whole numbers exactly up to 16,777,216, so the indices of these small
        // models lose nothing in the conversion.
        for (const uint32_t uiIndex : buffer.GetIndices())
            vValues.push_back(float(uiIndex));
        // An empty buffer has no valid box and adds nothing here. Only x and z of the box are
        // recorded.
        if (const RylBoundingBox& box = buffer.GetExtents(); bExtents && box.IsValid())
            vValues.insert(vValues.end(), {box.m_vecMin.x, box.m_vecMin.z, box.m_vecMax.x, box.m_vecMax.z});
    }
    return vBatches;
}
} // namespace

// Index i belongs to skin i / 6, since a square has six indices, so a skin copied out of order or
// with a wrong vertex offset shows up as a wrong corner. Index 13, for example, has to lead to
// corner 1 of skin 2.
TEST_F(RenderBatches, ABufferHoldsItsSkinsInOrderAtAnyThreadCountAndAfterARefill)
{
    CShapeNode& node = AddShapeNode();
    std::vector<CSkin*> vSkins;
    for (int i = 0; i < 500; ++i)
        vSkins.push_back(&node.AddSquare(GEOMETRY_BRANCHES, {float(i), 0, 0}, 1.0f));

    CRenderBuffer buffer;
    // The larger fill on four threads comes first and the smaller one on a single thread second,
    // so anything that Clear left behind would make the second round's sizes too large.
    for (const int nThreads : {4, 1})
    {
        const CScopedThreadCount threads(nThreads);
        buffer.Clear();
        // One skin goes in alone and the rest in bulk, so the bulk append starts in a buffer that
        // is not empty and has to shift its indices by the four vertices already there.
        buffer.AppendSkin(*vSkins[0], false);
        buffer.AppendSkins(std::span(vSkins).subspan(1), false);

        ASSERT_EQ(buffer.GetVertices().size(), 4 * vSkins.size());
        ASSERT_EQ(buffer.GetPrimitiveCount(), 2 * std::ssize(vSkins));
        for (uint32_t i = 0; i < buffer.GetIndexCount(); ++i)
            ASSERT_EQ(buffer.GetVertices()[buffer.GetIndices()[i]].m_vecPosition, vSkins[i / 6]->GetCorner(0, i % 6));
        // The squares have side 1 and are centred on x = 0, 1, 2 and so on. The last of 500 is
        // centred on 499 and reaches 499.5, and in the second round the last of 100 reaches 99.5.
        EXPECT_EQ(buffer.GetExtents().m_vecMax.x, float(vSkins.size()) - 0.5f);
        // Only the list of pointers shrinks. The node still holds the 500 skins.
        vSkins.resize(100);
    }
}

// Runs the same skins through AppendSkins and CountSkins and compares the two buffers. The
// counting one has to reach the same counts, primitive kind and extents while its vertex and index
// lists stay empty.
TEST_F(RenderBatches, ABufferThatOnlyCountsCountsAsOneThatCopiesAndHoldsNothing)
{
    CShapeNode& node = AddShapeNode();
    std::vector<CSkin*> vSkins;
    for (int i = 0; i < 100; ++i)
        vSkins.push_back(&node.AddSquare(GEOMETRY_BRANCHES, {float(i), 0, 0}, 1.0f, 0, /*bQuad=*/i % 2 == 1));
    // A buffer reports a single kind of primitive, so the alternating squares are sorted first:
    // the first 50 are made of triangles, the last 50 are quads. The two halves then count
    // differently, 50 skins giving 100 triangles or 50 quads.
    std::ranges::stable_partition(vSkins, [](const CSkin* pSkin) { return pSkin->GetQuadIndexCount() == 0; });

    for (const auto skins : {std::span(vSkins).first(50), std::span(vSkins).last(50)})
    {
        CRenderBuffer copied;
        CRenderBuffer counted;
        copied.AppendSkins(skins, false);
        counted.CountSkins(skins);
        EXPECT_TRUE(counted.GetVertices().empty());
        EXPECT_TRUE(counted.GetIndices().empty());
        // The counting buffer has no vertices to take the size of, so its own count is held
        // against the size of the copied list.
        EXPECT_EQ(counted.GetVertexCount(), copied.GetVertices().size());
        EXPECT_EQ(counted.GetIndexCount(), copied.GetIndexCount());
        EXPECT_EQ(counted.GetPrimitive(), copied.GetPrimitive());
        EXPECT_EQ(counted.GetPrimitiveCount(), copied.GetPrimitiveCount());
        EXPECT_EQ(counted.GetExtents().m_vecMin, copied.GetExtents().m_vecMin);
        EXPECT_EQ(counted.GetExtents().m_vecMax, copied.GetExtents().m_vecMax);

        // The counts of this buffer are not backed by its lists, so Clear has to reset them as
        // well as empty the lists.
        counted.Clear();
        EXPECT_EQ(counted.GetVertexCount(), 0u);
        EXPECT_EQ(counted.GetPrimitiveCount(), 0);
    }
}

TEST_F(RenderBatches, StatisticsCountWhatIsShownWithoutOpenGlWhetherOrNotTheBatchesAreDrawn)
{
    CShapeNode& node = AddShapeNode();
    node.AddSquare(GEOMETRY_BRANCHES, {0, 0, 1}, 2.0f);
    node.AddSquare(GEOMETRY_BRANCHES, {0, 0, 3}, 2.0f, 0, /*bQuad=*/true);
    node.AddSquare(GEOMETRY_LEAF_CARDS_1, {0, 0, 9}, 2.0f);
    // The same numbers are expected in both rounds, so the statistics may not depend on the
    // batches being drawn.
    for (const bool bDrawn : {true, false})
    {
        m_model.m_bBatchesDrawn = bDrawn;
        m_model.SetDrawFlags(m_model.m_uiDrawFlags | DRAW_LEAF_CARDS);
        // Drops what the previous round built, so the second value of bDrawn is tested on a build
        // from nothing.
        m_model.ResetRenderBatches();
        m_model.UpdateRenderBatches();

        // Two triangles and a quad: read as one kind of primitive, their ten indices would give another count.
        const SModelStatistics& statistics = m_model.m_sStatistics;
        EXPECT_EQ(statistics.m_anPrimitiveCounts[GEOMETRY_BRANCHES], 3);
        // A quad counts as one here as well: 2 + 1 for the branches and 2 for the leaf card make
        // 5.
        EXPECT_EQ(statistics.GetTreeTriangleCount(), 5);
        // The leaf card is centred on z = 9 with side 2 and so reaches 10. Once it is hidden, the
        // upper branch square at z = 3 sets the top at 4.
        EXPECT_EQ(m_model.GetExtents().m_vecMax.z, 10.0f);

        // The exclusive or clears the flag because it was set at the start of the round, where it
        // is set again for the next one.
        m_model.SetDrawFlags(m_model.m_uiDrawFlags ^ DRAW_LEAF_CARDS);
        m_model.UpdateRenderBatches();
        EXPECT_EQ(statistics.GetTreeTriangleCount(), 3);
        EXPECT_EQ(m_model.GetExtents().m_vecMax.z, 4.0f);
    }
}

// A change that leaves the branches as they were copies none of them into the batches again, and so sends none of them
// to the graphics card: marks put into the branches' skins behind the batches' back do not reach them.
TEST_F(RenderBatches, HidingTheLeavesOrALeafOnlyEditCopiesNoBranchAgain)
{
    CGenerator* pTrunk = m_model.Add("Spine", m_pTree, 1);
    CGenerator* pLeaves = m_model.Add("Leaf", pTrunk, 30);
    ASSERT_TRUE(m_model.ComputeAndCull());
    m_model.UpdateRenderBatches();

    // Collects the vertices of the branch batches of the first level as they stand now, without
    // causing an update, so it shows what the last update left there.
    const auto GetBranchBatch = [&] {
        std::vector<SDrawnVertex> vVertices;
        for (const auto& [key, batch] : m_model.GetRenderResources().m_vRenderBatches.at(0))
        {
            if (key.m_eKind == GEOMETRY_BRANCHES)
                std::ranges::copy(batch.m_cPlain.GetVertices(), std::back_inserter(vVertices));
        }
        return vVertices;
    };
    // NaN compares unequal even to itself, so the marks can only be found with isnan.
    const auto HoldsMarks = [](const std::vector<SDrawnVertex>& vVertices) {
        return std::ranges::any_of(vVertices, [](const SDrawnVertex& v) { return std::isnan(v.m_vecPosition.x); });
    };
    const auto LeafTriangles = [&] {
        const auto& anCounts = m_model.m_sStatistics.m_anPrimitiveCounts;
        return anCounts[GEOMETRY_LEAF_CARDS_1] + anCounts[GEOMETRY_LEAF_MESHES_1] + anCounts[GEOMETRY_LEAF_CARDS_2] +
               anCounts[GEOMETRY_LEAF_MESHES_2];
    };
    const std::vector<SDrawnVertex> vBranches = GetBranchBatch();
    const int nLeafTriangles = LeafTriangles();
    ASSERT_FALSE(vBranches.empty());
    ASSERT_GT(nLeafTriangles, 0);

    const auto& trunk = static_cast<const CSpineNode&>(*pTrunk->GetNodes().front());
    for (const SSpineLod& lod : trunk.GetLods())
    {
        // A skin can be null or without vertices, and both are skipped. One marked vertex in each
        // of the others is enough, since copying a skin takes its first vertex along.
        for (const auto& pPart : trunk.GetParts(lod))
        {
            for (CSkin* pSkin : pPart->GetSkins())
            {
                if (pSkin && pSkin->GetVertexCount() > 0)
                    pSkin->Vertices()[0].m_vecPosition.x = std::nanf("");
            }
        }
    }
    m_model.SetDrawFlags(m_model.m_uiDrawFlags & ~(DRAW_LEAF_CARDS | DRAW_LEAF_MESHES));
    m_model.UpdateRenderBatches();
    EXPECT_FALSE(HoldsMarks(GetBranchBatch())) << "hiding the leaves copied the branches again";
    // The counts have to drop to zero although no batch of branches was touched, so statistics and
    // kept batches are checked in the same update.
    EXPECT_EQ(LeafTriangles(), 0);
    m_model.SetDrawFlags(m_model.m_uiDrawFlags | DRAW_LEAF_CARDS | DRAW_LEAF_MESHES);
    m_model.UpdateRenderBatches();
    EXPECT_EQ(LeafTriangles(), nLeafTriangles);

    SetProperty(pLeaves, "Leaves:Size", 2.0);
    ASSERT_TRUE(m_model.ComputeAndCull());
    m_model.UpdateRenderBatches();
    EXPECT_FALSE(HoldsMarks(GetBranchBatch())) << "a leaf-only edit copied the branches again";
    // The size changes where the corners of the leaves lie but not how many leaves there are, so
    // the count stays the same.
    EXPECT_EQ(LeafTriangles(), nLeafTriangles);

    // An edit of the branches fills their batch anew.
    SetProperty(pTrunk, "Spine:Length", 12.0);
    ASSERT_TRUE(m_model.ComputeAndCull());
    m_model.UpdateRenderBatches();
    const std::vector<SDrawnVertex> vLonger = GetBranchBatch();
    // Computing the longer trunk writes its vertices anew, which removes the marks. This has to be
    // checked before the comparison below, because a leftover NaN would make the lists differ
    // whatever the length did.
    EXPECT_FALSE(HoldsMarks(vLonger));
    EXPECT_FALSE(std::ranges::equal(vLonger, vBranches, [](const SDrawnVertex& a, const SDrawnVertex& b) {
        return a.m_vecPosition == b.m_vecPosition;
    }));
}

// Takes a snapshot after an update that may keep batches, then forces a full build of the
// unchanged model and expects the same keys, vertices and indices in the same order.
TEST_F(RenderBatches, BatchesKeptThroughALeafOnlyEditHoldWhatAFullBuildWould)
{
    CGenerator* pTrunk = m_model.Add("Spine", m_pTree, 1);
    CGenerator* pBranches = m_model.Add("Spine", pTrunk, 6);
    CGenerator* pLeaves = m_model.Add("Leaf", pBranches, 12);
    ASSERT_TRUE(m_model.ComputeAndCull());
    m_model.UpdateRenderBatches();
    const auto GetBatches = [&] { return ReadBatches(m_model, &SRenderBatch::m_cPlain, /*bExtents=*/false); };

    // The leaves first grow and then shrink. The second edit starts from batches that the forced
    // build of the first round has filled.
    for (const auto& [pszPath, dValue] : {std::pair("Leaves:Size", 2.0), std::pair("Leaves:Size", 0.5)})
    {
        SetProperty(pLeaves, pszPath, dValue);
        ASSERT_TRUE(m_model.ComputeAndCull());
        m_model.UpdateRenderBatches();
        const auto vKept = GetBatches();
        m_model.MarkBatchesForRebuild();
        m_model.UpdateRenderBatches();
        EXPECT_TRUE(GetBatches() == vKept) << pszPath;
    }
}

// With the branches selected, the highlight too keeps them through a change that leaves them as they were, and what it
// keeps is what a full build would give.
TEST_F(RenderBatches, TheHighlightRefillsOnlyTheKindsThatChanged)
{
    CGenerator* pTrunk = m_model.Add("Spine", m_pTree, 1);
    CGenerator* pBranches = m_model.Add("Spine", pTrunk, 6);
    CGenerator* pLeaves = m_model.Add("Leaf", pBranches, 12);
    ASSERT_TRUE(m_model.ComputeAndCull());
    pBranches->SetSelected(true);
    pLeaves->SetSelected(true);
    // The selection was set on the generators directly, so the highlight has to be told that it is
    // out of date.
    m_model.RequestHighlightRebuild();
    // Brings the plain batches up to date first and then the highlight of level 0, which is what
    // the second argument asks for.
    const auto Refresh = [&] {
        m_model.UpdateRenderBatches();
        m_model.BuildRenderBatches(0, true);
    };
    const auto GetHighlight = [&] { return ReadBatches(m_model, &SRenderBatch::m_cSelected, /*bExtents=*/true); };
    const auto Count = [](const auto& vBatches, bool bLeaves) {
        size_t uiValues = 0;
        for (const auto& [key, vValues] : vBatches)
            uiValues += (key.m_eKind == GEOMETRY_BRANCHES) != bLeaves ? vValues.size() : 0;
        // With bLeaves false the branch batches are counted, with true the others: a branch key
        // gives true != false and adds its size, while a leaf key gives false != false and adds 0.
        return uiValues;
    };
    const uint32_t uiLeafFlags = DRAW_LEAF_CARDS | DRAW_LEAF_MESHES;
    const auto HideLeaves = [&] { m_model.SetDrawFlags(m_model.m_uiDrawFlags & ~uiLeafFlags); };
    const auto ShowLeaves = [&] { m_model.SetDrawFlags(m_model.m_uiDrawFlags | uiLeafFlags); };
    const auto EditLeaves = [&](double dSize) {
        SetProperty(pLeaves, "Leaves:Size", dSize);
        ASSERT_TRUE(m_model.ComputeAndCull());
    };
    // The order matters, as each change starts from the state the one before it left: the leaves
    // are shown again before they are edited. The last size, 0.5, differs from the first, 2.0, so
    // running the list again still makes real edits.
    const std::vector<std::pair<const char*, std::function<void()>>> vChanges = {
        {"hiding the leaves", HideLeaves},
        {"showing them", ShowLeaves},
        {"a leaf-only edit", [&] { EditLeaves(2.0); }},
        {"another", [&] { EditLeaves(0.5); }},
    };

    for (const ESelectionStyle eStyle : {ESelectionStyle::Outline, ESelectionStyle::Box})
    {
        m_model.SetHighlightStyle(int(eStyle));
        Refresh();
        for (const auto& [pszChange, fnChange] : vChanges)
        {
            fnChange();
            Refresh();
            const auto vKept = GetHighlight();
            // Only the highlight is forced to refill here. The tree has not changed since the
            // snapshot, so any difference comes from what was kept.
            m_model.MarkOverlaysForRebuild();
            m_model.BuildRenderBatches(0, true);
            EXPECT_TRUE(GetHighlight() == vKept) << pszChange << ", style " << int(eStyle);
            // Two empty highlights would compare equal too, so both kinds must be present. This
            // includes the round that hides the leaves: selected leaves stay in the highlight
            // while they are not shown.
            ASSERT_GT(Count(vKept, false), 0u);
            ASSERT_GT(Count(vKept, true), 0u);
        }
    }

    // Marks put into the selected branches' skins behind the highlight's back reach it only when it is filled anew.
    m_model.SetHighlightStyle(int(ESelectionStyle::Outline));
    // The loop ended in the box style. The outline has to be filled before the marks are planted,
    // or it would pick them up in its first build.
    Refresh();
    for (const CNode* pNode : pBranches->GetNodes())
    {
        const auto& branch = static_cast<const CSpineNode&>(*pNode);
        for (const SSpineLod& lod : branch.GetLods())
            for (const auto& pPart : branch.GetParts(lod))
                for (CSkin* pSkin : pPart->GetSkins())
                    if (pSkin && pSkin->GetVertexCount() > 0)
                        pSkin->Vertices()[0].m_vecPosition.x = std::nanf("");
    }
    // Searches the flattened values of the selected branches, where a mark arrives as a NaN among
    // the positions.
    const auto HoldsMarks = [&] {
        return std::ranges::any_of(GetHighlight(), [](const auto& batch) {
            return batch.first.m_eKind == GEOMETRY_BRANCHES &&
                   std::ranges::any_of(batch.second, [](float f) { return std::isnan(f); });
        });
    };
    for (const auto& [pszChange, fnChange] : vChanges)
    {
        fnChange();
        Refresh();
        EXPECT_FALSE(HoldsMarks()) << pszChange << " copied the selected branches again";
    }
    // Selecting the trunk too forces the branches to be copied again. Finding the marks now also
    // proves that they were still in the skins during the changes above, so their absence there
    // meant that nothing was copied.
    pTrunk->SetSelected(true);
    m_model.RequestHighlightRebuild();
    Refresh();
    EXPECT_TRUE(HoldsMarks()) << "a change of the selection left the highlight as it was";
}

// Empties the node between the builds of the two levels. Level 0 then still has to report its 2
// triangles, which can only come from the batches kept for it, as a new build would count 0.
TEST_F(RenderBatches, StatisticsFollowTheLevelOfDetailBackToOneThatIsAlreadyBuilt)
{
    CShapeNode& node = AddShapeNode();
    m_model.SetLodEnabled(true);
    m_model.SetLodCount(2);
    // Switches the level by setting the index directly, so UpdateRenderBatches has to notice the
    // change by itself.
    const auto CountAt = [&](int nLod) {
        m_model.m_sLod.m_nCurrentIndex = nLod;
        m_model.UpdateRenderBatches();
        return m_model.m_sStatistics.GetTreeTriangleCount();
    };

    node.AddSquare(GEOMETRY_BRANCHES, {}, 1.0f);
    EXPECT_EQ(CountAt(0), 2);
    node.m_vShapes.clear();
    EXPECT_EQ(CountAt(1), 0);
    EXPECT_EQ(CountAt(0), 2);
}

// The highlight's figures go to m_sStatisticsSecond, apart from those of the whole tree, so both
// can be checked after one reset.
TEST_F(RenderBatches, AHighlightBuildCountsTheSelectionAndLeavesAPendingBuildPending)
{
    CShapeNode& selected = AddShapeNode();
    AddShapeNode().AddSquare(GEOMETRY_FRONDS, {9, 0, 0}, 2.0f);
    selected.AddSquare(GEOMETRY_FRONDS, {}, 2.0f);
    selected.GetGenerator()->SetSelected(true);

    for (const ESelectionStyle eStyle : {ESelectionStyle::Outline, ESelectionStyle::Box})
    {
        m_model.SetHighlightStyle(int(eStyle));
        // Leaves the plain build pending. The highlight build that follows must not mark it as
        // done, or the update at the end would not reach 4 triangles.
        m_model.ResetRenderBatches();
        m_model.BuildRenderBatches(0, true);
        EXPECT_EQ(m_model.m_sStatisticsSecond.GetTreeTriangleCount(), 2);
        // The selected square has side 2 around the origin and ends at x = 1. Had the other one at
        // x = 9 been counted too, the extents would reach 10.
        EXPECT_EQ(m_model.m_sStatisticsSecond.m_cExtents.m_vecMax.x, 1.0f);
        m_model.UpdateRenderBatches();
        EXPECT_EQ(m_model.m_sStatistics.GetTreeTriangleCount(), 4);
    }
}

TEST_F(RenderBatches, StylesAndModesAreStoredAsTheKeysExpect)
{
    // The stored values are 1, 2 and 4, so a request of 3 becomes 4, and requests outside the
    // range end at the nearest limit: 0 gives 1 and 5 gives 4.
    for (const auto& [nAsked, nStored] : {std::pair{0, 1}, {2, 2}, {3, 4}, {1, 1}, {5, 4}})
    {
        m_model.SetHighlightStyle(nAsked);
        EXPECT_EQ(int(m_model.m_eHighlightStyle), nStored);
    }

    m_model.SetRenderMode(ERenderMode::Unlit);
    m_model.ToggleRenderMode();
    EXPECT_EQ(m_model.m_eRenderMode, ERenderMode::Wireframe);
    // Sets the mode that already stands. The toggle after it still has to lead back to Unlit.
    m_model.SetRenderMode(ERenderMode::Wireframe);
    m_model.ToggleRenderMode();
    EXPECT_EQ(m_model.m_eRenderMode, ERenderMode::Unlit);
}

// GLOBAL_WIND goes to the vertex stage only and SEASON_BLENDING to the fragment stage only, while
// the others go to both. The version line has to stay first, since GLSL allows nothing but white
// space and comments before it.
TEST(ShaderSet, EachStageGetsOnlyItsOwnDefines)
{
    const SShaderOptions options{9, {"GLOBAL_WIND", "ROLLING"}, true, true};
    EXPECT_EQ(options.GetVertexPrefix(), "#version 120\n#define NUM_SHADOW_SAMPLES 9\n#define GLOBAL_WIND true\n"
                                         "#define ROLLING true\n#define SCREENSHOT_ASSIST true\n");
    EXPECT_EQ(options.GetFragmentPrefix(), "#version 120\n#define NUM_SHADOW_SAMPLES 9\n#define ROLLING true\n"
                                           "#define SCREENSHOT_ASSIST true\n#define SEASON_BLENDING true\n");
}

TEST(ShaderSet, AFailureNamesOnlyTheLimitsThatAreNotMet)
{
    // The value 6 misses its limit and 512 meets the other, so the text names the 6 and says
    // nothing of uniforms.
    const std::string strLimited = DescribeShaderFailure("Card", 6, 512);
    EXPECT_NE(strLimited.find("(Card) did not meet"), std::string::npos);
    EXPECT_NE(strLimited.find("this card has [6]"), std::string::npos);
    EXPECT_EQ(strLimited.find("UNIFORM"), std::string::npos);
    // With 8 and 512 both limits are met, and the text gives a general cause instead of a number.
    EXPECT_NE(DescribeShaderFailure("", 8, 512).find("1. Inadequate graphics card\n"), std::string::npos);
}
