// Runs the stages that build a part's fronds, joins the strip's rows into faces and copies it about the spine.
#include "model/nodes/branch/skin/Frond.h"

#include "assets/Assets.h"
#include "framework/app/Messages.h"
#include "framework/properties/EditChoices.h"
#include "model/TreeModel.h"
#include "model/nodes/branch/skin/BranchBuilders.h"
#include "model/nodes/branch/skin/SkinMath.h"

#include <utility>

namespace
{
// Builds the fronds of one part in a fixed order, driven by BuildFronds. An SFrondBuild settles
// the mesh and the flip and empties the row table below, which the builds of a thread share, so
// two of them must not be in progress at once. BuildFrondStrip fills the table and the vertices,
// and ComputeFrondFrames adds the directions. The part then ends with either a mesh bent along the
// strip or the strip itself, joined into faces and copied.
thread_local SFrondRows s_sRows;

int ResolveMeshId(const CSpineNode& node)
{
    const int nChoice = node.Edit(EBranch::FrondMaterial).GetInheritedChoice();
    if (nChoice != EditChoice::c_nInheritMesh)
        return nChoice;
    const CNode* pParent = node.GetParentNode();
    return pParent ? pParent->GetSecondaryMaterialId(static_cast<int>(EBranch::FrondMaterial)) : 0;
}

// The generator's choice flips every other sibling; a node edit flips that node in any case.
int ResolveFlip(const CSpineNode& node)
{
    const COffsetProperty& flip = node.Edit(EBranch::FrondFlip);
    const int nEdit = flip.GetOffsetInt();
    if (nEdit != EditChoice::c_nGenerated)
    {
        // A choice outside 0 to 3 is reported and then treated as generated. There the own value
        // counts for even seed ids alone: an own value of 3 gives 3 for seed 4 and 0 for seed 5.
        if (const int nChoice = flip.GetChoiceIndex(); nChoice >= 0 && nChoice <= FROND_FLIP_BOTH)
            return nChoice;
        Printf("<error>[INTERNAL ERROR - %s] Invalid flip setting (%d).\n", node.GetName(), nEdit);
    }
    return node.GetSeedId() % 2 == 0 ? flip.GetOwnValue().ToInt() & FROND_FLIP_BOTH : 0;
}

bool HasFrondRange(const SFrondBuild& build)
{
    // The end is inclusive and lies beyond the start, so a range has at least two cross-sections.
    // With 6 samples, 2 to 5 passes, while 2 to 6 and 3 to 3 fail.
    const SSpinePart& part = build.m_sPart;
    return part.m_nFrondStartSample >= 0 && part.m_nFrondStartSample < part.m_nFrondEndSample &&
           part.m_nFrondEndSample < static_cast<int>(part.m_vSamples.size());
}

void DeleteFronds(SSpinePart& part)
{
    part.m_pFrondSkin.reset();
    part.m_pFrondMeshSkin.reset();
}

// Needs the rows packed one after another, with at least two points in each. The last row starts
// no faces. With 4 rows of 3 points it begins at 9, which leaves 9 / 3 * 2 = 6 quads, so 36
// triangle indices and 24 quad indices.
void BuildFrondIndices(const SFrondBuild& build)
{
    CSkin& skin = *build.m_sPart.m_pFrondSkin;
    const auto uiRowCount = static_cast<uint32_t>(build.m_sRows.m_nPoints);
    const uint32_t uiLastRow = skin.GetVertexCount() - uiRowCount;
    const uint32_t uiQuads = uiLastRow / uiRowCount * (uiRowCount - 1);

    skin.ResizeIndices(6 * uiQuads);
    uint32_t uiCursor = 0;
    for (uint32_t uiRow = 0; uiRow < uiLastRow; uiRow += uiRowCount)
    {
        // Each pair of rows gets a fresh strip, or triangles would join the end of one pair to the
        // start of the next.
        STriangleStrip strip;
        for (uint32_t i = uiRow; i < uiRow + uiRowCount; ++i)
        {
            skin.AddStripIndex(strip, i, uiCursor);
            skin.AddStripIndex(strip, i + uiRowCount, uiCursor);
        }
    }

    if (!build.m_cModel.UseQuadsForFrondsAndLeaves())
    {
        skin.ClearQuadIndices(true);
        return;
    }
    skin.ResizeQuadIndices(4 * uiQuads);
    auto itIndex = skin.QuadIndices().begin();
    for (uint32_t uiRow = 0; uiRow < uiLastRow; uiRow += uiRowCount)
    {
        for (uint32_t i = uiRow; i < uiRow + uiRowCount - 1; ++i)
            itIndex = std::ranges::copy(std::array{i + uiRowCount, i + uiRowCount + 1, i + 1, i}, itIndex).out;
    }
}

// The list holds the faces of the first frond and room for the others.
void RepeatFaces(std::span<uint32_t> indices, uint32_t uiFronds, uint32_t uiFrondVertices)
{
    const size_t uiShare = indices.size() / uiFronds;
    // Reads entries that this loop has already shifted, so the offset adds up from frond to frond
    // and the loop must run forward. With 8 vertices in a frond, a 5 becomes 13 in the second and
    // 21 in the third.
    for (size_t i = uiShare; i < indices.size(); ++i)
        indices[i] = indices[i - uiShare] + uiFrondVertices;
}

// Makes the section's row in a later frond from that in the first.
void CopyRow(CSkin& skin, const SSpinePoint& section, int nRowStart, int nRowCount, uint32_t uiFrondStart,
             float fDegrees, bool bMirrorU, bool bCollapses)
{
    RylMatrix3 matTurn = RylMatrix3::Rotation(section.m_matFrame.Row(2), fDegrees);
    matTurn.Orthonormalize();
    const std::span<SSkinVertexLodBlend> lods = skin.LodBlends();
    const std::span<SSkinVertexExtra> extras = skin.Extras();
    const std::span<SSkinVertexShape> shapes = skin.Shapes();
    const std::span<SSkinVertex> vertices = skin.Vertices();
    for (int i = nRowStart; i < nRowStart + nRowCount; ++i)
    {
        // Takes over the whole vertex, wind values included, then replaces what the turn changes.
        // The first frond stays untouched, since each copy starts from it.
        SSkinVertex& vertex = vertices[uiFrondStart + i] = vertices[i];
        vertex.m_vecPosition = section.m_vecPosition + (vertex.m_vecPosition - section.m_vecPosition) * matTurn;
        lods[uiFrondStart + i].m_vecLodPosition = bCollapses ? section.m_vecPosition : vertex.m_vecPosition;
        vertex.m_vecNormal = vertex.m_vecNormal * matTurn;
        vertex.m_vecBinormal = vertex.m_vecBinormal * matTurn;
        vertex.m_vecTangent = vertex.m_vecTangent * matTurn;
        if (bMirrorU)
            vertex.m_vecBaseUv.x = 1.0f - vertex.m_vecBaseUv.x;

        extras[uiFrondStart + i] = extras[i];
        shapes[uiFrondStart + i] = shapes[i];
    }
}

// False when there would be too many vertices.
bool ReplicateFronds(const SFrondBuild& build)
{
    const int nFronds = build.m_sPart.m_nFrondCount;
    if (nFronds <= 1)
        return true;
    CSkin& skin = *build.m_sPart.m_pFrondSkin;
    const uint32_t uiFrondVertices = skin.GetVertexCount();
    // Multiplied in 64 bits so that the product cannot wrap before the check, which comes before
    // the skin grows.
    if (!build.AllowsVertices(int64_t{nFronds} * uiFrondVertices))
        return false;

    skin.ResizeVertices(uiFrondVertices * nFronds);
    skin.ResizeIndices(skin.GetIndexCount() * nFronds);
    skin.ResizeQuadIndices(skin.GetQuadIndexCount() * nFronds);
    RepeatFaces(skin.Indices(), nFronds, uiFrondVertices);
    RepeatFaces(skin.QuadIndices(), nFronds, uiFrondVertices);

    // The fronds that a lower level keeps stay where they are at full detail.
    const auto fFullCount = static_cast<float>(build.m_cNode.GetLods()[0].Part(build.m_nPart).m_nFrondCount);
    const COffsetProperty& spacing = build.Edit(EBranch::FrondSpacing);
    // A strip reaches out on both sides of the spine, so half a turn holds them all. With a
    // spacing of 1 and 3 fronds at full detail the step is 60 degrees, even at a level that keeps
    // just 2.
    const float fStep = spacing.GetFloat() * DivideOrZero(180.0f, fFullCount);
    const bool bAlternates = build.Edit(EBranch::FrondFlip).GetChoiceIndex() != 0;
    const SLodStep& step = build.m_sStep;
    const std::span<SSpinePoint> range = build.GetRange();
    for (size_t uiSection = 0; uiSection < range.size(); ++uiSection)
    {
        if (!build.m_sRows.IsKept(uiSection))
            continue;
        const SSpinePoint& section = range[uiSection];
        const float fProfile = spacing.EvaluateCurve(DivideOrZero(section.m_fPercent - range.front().m_fPercent,
                                                                  range.back().m_fPercent - range.front().m_fPercent));
        for (int nFrond = 1; nFrond < nFronds; ++nFrond)
        {
            // Copies that the next level drops shrink onto the spine: with 5 fronds here and 3
            // there, those numbered 3 and 4 do.
            CopyRow(skin, section, build.m_sRows.m_vStarts[uiSection], build.m_sRows.m_nPoints,
                    nFrond * uiFrondVertices, fStep * static_cast<float>(nFrond) * fProfile,
                    bAlternates && nFrond % 2 == 1, step.m_bNextCullsFronds || nFrond >= step.m_nNextFrondCount);
        }
    }
    return true;
}

// False when there would be too many vertices.
bool FinishStrips(const SFrondBuild& build)
{
    // Copying repeats the first frond's faces, so they must exist before it. Back faces or a flip
    // come last and cover the copies too; two-sided wins when both are on.
    BuildFrondIndices(build);
    if (!ReplicateFronds(build))
        return false;
    if (build.IsOn(EBranch::FrondNormalsTwoSided))
        build.m_sPart.m_pFrondSkin->AppendBackFaces();
    else if (build.IsOn(EBranch::FrondNormalsInvert))
        build.m_sPart.m_pFrondSkin->Flip();
    return true;
}
} // namespace

SFrondBuild::SFrondBuild(CSpineNode& node, SSpineLod& lod, const SLodStep& step, int nPart)
    : SBranchBuild(node, lod, step), m_nPart(nPart), m_sPart(lod.Part(nPart)),
      m_bLeafStyle(IsOn(EBranch::LeafStyleFronds)),
      m_bNamesMesh(Edit(EBranch::FrondMaterial).GetInheritedChoice() != 0), m_nMeshId(ResolveMeshId(node)),
      m_pMesh(m_nMeshId != 0 ? std::as_const(m_cModel.GetAssets()).GetMesh(m_nMeshId) : nullptr),
      m_nFlip(ResolveFlip(node)), m_sRows(s_sRows)
{
    m_sRows.m_vStarts.clear();
    m_sRows.m_nPoints = 0;
}

std::span<SSpinePoint> SFrondBuild::GetRange() const
{
    // Needs HasFrondRange to hold, since a negative start would wrap to a huge offset. The end is
    // included: 2 to 5 gives 4 cross-sections.
    const int nStart = m_sPart.m_nFrondStartSample;
    return std::span(m_sPart.m_vSamples).subspan(nStart, m_sPart.m_nFrondEndSample - nStart + 1);
}

std::span<SSkinVertex> SFrondBuild::GetRow(size_t uiSection) const
{
    return m_sPart.m_pFrondSkin->Vertices().subspan(m_sRows.m_vStarts[uiSection], m_sRows.m_nPoints);
}

CRandomStream SFrondBuild::MakeWindStream() const
{
    // Summed in double, because a float near 2^31 has no room for a small seed id. Equal inputs
    // give the same seed and so the same draws.
    constexpr double c_dSeedRange = 2147483648.0;
    return CRandomStream(FloatToSeed(Value(EBranch::WindRotation) * c_dSeedRange + m_cNode.GetSeedId()));
}

// False comes from BuildMeshFronds alone. A part without samples, without a usable range or with
// too many vertices loses its fronds and still answers true.
bool BuildFronds(CSpineNode& node, SSpineLod& lod, const SLodStep& step, int nPart)
{
    const SFrondBuild build(node, lod, step, nPart);
    SSpinePart& part = build.m_sPart;
    if (part.m_vSamples.empty() || (build.IsGrowing() && part.m_fFrondLength == 0.0f))
    {
        DeleteFronds(part);
        return true;
    }

    node.SetHasSkin(true);
    // Building the branch skin thins them otherwise.
    if (!part.m_pBranchSkin)
        OptimizeCrossSections(build, nPart);
    if (!HasFrondRange(build) || !BuildFrondStrip(build))
    {
        DeleteFronds(part);
        return true;
    }

    // Must run before the copies exist: it takes the skin's last row for the end of the frond, and
    // CopyRow turns the directions it leaves in the first one.
    ComputeFrondFrames(build);
    if (build.m_pMesh)
        return BuildMeshFronds(build);
    part.m_pFrondMeshSkin.reset();
    if (!FinishStrips(build))
        DeleteFronds(part);
    return true;
}
