// Runs the stages that skin one level of detail, and joins the rings into faces.
#include "model/TreeModel.h"
#include "model/graph/HandDrawnData.h"
#include "model/nodes/branch/skin/BranchBuilders.h"
#include "model/nodes/branch/skin/Cap.h"
#include "model/nodes/branch/skin/CapSettings.h"
#include "model/nodes/branch/skin/Tube.h"

namespace
{
struct SRingRange
{
    uint32_t m_uiStart;
    int m_nCount;
};

SRingRange GetRange(const SSpinePoint& section)
{
    return {static_cast<uint32_t>(section.m_nRingStart), section.m_nRingVertexCount};
}

// Calls back with the number of each band and the rings on either side of it.
template <typename TFunction>
void ForEachBand(const SSpinePart& part, bool bBorder, TFunction function)
{
    // The part must have cross-sections, or the subtraction wraps around; BuildAllRings turns away
    // parts with fewer than two.
    const size_t uiLast = part.m_vSamples.size() - 1;
    for (size_t i = 0; i < uiLast; ++i)
        function(i, GetRange(part.m_vSamples[i]), GetRange(part.m_vSamples[i + 1]));
    if (bBorder)
    {
        // The border ring has no cross-section of its own. It is taken to follow the last ring
        // directly, with as many vertices.
        const SRingRange last = GetRange(part.m_vSamples[uiLast]);
        function(uiLast, last, SRingRange{last.m_uiStart + last.m_nCount, last.m_nCount});
    }
}

// A level has the tubes of all its parts or of none. The ring numbers are reset as well, since
// they point into the skins that go.
void DeleteSkins(const SBranchBuild& build)
{
    for (const auto& pPart : build.m_cNode.GetParts(build.m_sLod))
    {
        pPart->m_pBranchSkin.reset();
        pPart->m_pCap.reset();
        for (SSpinePoint& section : pPart->m_vSamples)
        {
            section.m_nRingStart = -1;
            section.m_nRingVertexCount = 0;
        }
    }
}

bool BuildAllRings(const SBranchBuild& build)
{
    for (int nPart = 0; nPart < build.m_sShape.GetPartCount(); ++nPart)
    {
        if (build.m_sLod.Part(nPart).m_vSamples.size() < 2 || !BuildRings(build, nPart))
            return false;
    }
    return true;
}

// The cap comes last because it slants the final ring, which is to keep the frames of a square end.
void FinishPart(const SBranchBuild& build, int nPart)
{
    SSpinePart& part = build.m_sLod.Part(nPart);
    CSkin& skin = *part.m_pBranchSkin;
    const std::optional<SCapSettings> cap = SetUpCap(build, nPart);
    const bool bBorder = cap && cap->m_fBorder != 0.0f;
    // Room for the border ring is made before the frames, faces and cap, because the cap builder
    // holds a view of the branch's vertices that a later resize could leave dangling.
    if (bBorder)
        skin.ResizeVertices(skin.GetVertexCount() + part.m_vSamples.back().m_nRingVertexCount);

    BuildVertexFrames(build, nPart);
    BuildSkinTriangles(part, bBorder);
    if (build.m_cModel.UseQuadsForBranches())
        BuildSkinQuads(part, bBorder);
    else
        skin.ClearQuadIndices(true);

    if (!cap)
    {
        part.m_pCap.reset();
        return;
    }
    // A cap that exists is reused, as its skin may hold the occlusion read from a document, which
    // Build applies.
    if (!part.m_pCap)
        part.m_pCap = std::make_unique<CCap>();
    part.m_pCap->Build(*cap, part.m_vSamples.back(), skin, build.m_cModel);
    part.m_pCap->GetSkin().GrowBox(build.m_cNode.GetGeometryBox());
}
} // namespace

void BuildSkinTriangles(SSpinePart& part, bool bBorder)
{
    uint32_t uiCapacity = 0;
    ForEachBand(part, bBorder, [&](size_t, SRingRange lower, SRingRange upper) {
        // Between rings of 9 and 5 vertices lie 8 + 4 = 12 triangles, hence 3 * (9 + 5 - 2) = 36
        // indices.
        uiCapacity += 3 * (lower.m_nCount + upper.m_nCount - 2);
    });
    CSkin& skin = *part.m_pBranchSkin;
    skin.ResizeIndices(uiCapacity);

    // The ring with fewer vertices repeats some, which the strip leaves out.
    uint32_t uiCursor = 0;
    const auto AddBand = [&](size_t uiBand, SRingRange lower, SRingRange upper) {
        // With a border the last cross-section gets the start of the border band; without one it
        // is not written here.
        part.m_vSamples[uiBand].m_nFirstTriangleIndex = static_cast<int>(uiCursor);
        STriangleStrip strip;
        const int nSteps = std::max(lower.m_nCount, upper.m_nCount);
        for (int i = 0; i < nSteps; ++i)
        {
            const float fFraction = FractionOfRow(i, nSteps);
            skin.AddStripIndex(strip, upper.m_uiStart + NearestInRow(fFraction, upper.m_nCount), uiCursor);
            skin.AddStripIndex(strip, lower.m_uiStart + NearestInRow(fFraction, lower.m_nCount), uiCursor);
        }
    };
    ForEachBand(part, bBorder, AddBand);
    skin.SetIndexCount(uiCursor);
}

void BuildSkinQuads(SSpinePart& part, bool bBorder)
{
    uint32_t uiCapacity = 0;
    ForEachBand(part, bBorder, [&](size_t, SRingRange lower, SRingRange) { uiCapacity += 4 * (lower.m_nCount - 1); });
    CSkin& skin = *part.m_pBranchSkin;
    skin.ResizeQuadIndices(uiCapacity);

    auto itIndex = skin.QuadIndices().begin();
    const auto AddBand = [&](size_t, SRingRange lower, SRingRange upper) {
        // Bands between unequal rings get no quads, so the list is cut at the end to what was
        // written.
        if (lower.m_nCount != upper.m_nCount)
            return;
        for (int i = 0; i < lower.m_nCount - 1; ++i)
        {
            const uint32_t uiLower = lower.m_uiStart + i;
            const uint32_t uiUpper = upper.m_uiStart + i;
            itIndex = std::ranges::copy(std::array{uiUpper + 1, uiUpper, uiLower, uiLower + 1}, itIndex).out;
        }
    };
    ForEachBand(part, bBorder, AddBand);
    skin.ResizeQuadIndices(static_cast<uint32_t>(itIndex - skin.QuadIndices().begin()));
}

void BuildBranchSkin(CSpineNode& node, SSpineLod& lod, const SLodStep& step)
{
    const SBranchBuild build(node, lod, step);
    SSpineShape& shape = build.m_sShape;
    // Cleared first, so that a level left without skins does not keep an old value.
    lod.m_bBlendsIntoParent = false;
    if (!BuildAllRings(build))
    {
        DeleteSkins(build);
        return;
    }

    // A fork whose rings do not match keeps its gaps.
    const bool bJoinsFork = shape.m_bForked && CanJoinFork(build);
    SForkAxis forkAxis;
    if (bJoinsFork)
    {
        SpreadForkRing(build);
        forkAxis = ComputeForkAxis(build);
    }
    // The shape belongs to the node, so a weld that fails here is switched off for the levels
    // built after this one too.
    if (shape.m_bWelded)
        lod.m_bBlendsIntoParent = shape.m_bWelded = WeldToParent(build);

    SForkV forkV;
    for (int nPart = 0; nPart < shape.GetPartCount(); ++nPart)
    {
        OptimizeCrossSections(build, nPart);
        // The main part is number 0 and so runs first; its end value is what the arms are then
        // given.
        const SForkV endV = BuildRingTexCoords(build, nPart, forkV);
        if (nPart == c_nMainPart)
            forkV = endV;
    }
    if (bJoinsFork)
        BuildForkWeb(build, forkAxis);
    for (int nPart = 0; nPart < shape.GetPartCount(); ++nPart)
        FinishPart(build, nPart);
    // FinishPart rewrites the frames and index lists of its part, so the stitching waits until all
    // parts are done.
    if (bJoinsFork)
        StitchFork(build);

    // What concerns the whole node is settled by full detail alone. A level that lost its skins
    // has returned above, so hand-drawn changes stay marked.
    if (step.m_nLod == 0)
    {
        node.SetHasSkin(true);
        if (SHandDrawnData* pHandDrawn = node.GetHandDrawnData())
            pHandDrawn->m_bChanged = false;
    }
}
