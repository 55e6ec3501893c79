/*
 * Answers what the geometry stages of a branch ask in common: segment and arm scales, vertex
 * limits, displacement samples and texture settings. SBranchBuild holds references to the node,
 * its shape, the level and the step, so all of them have to outlive it, and a stage that changes
 * the shape changes it for the whole node. The free functions work without it, on a node, a skin
 * pointer or a row of vertices.
 */
#include "model/nodes/branch/skin/BranchBuild.h"

#include "assets/Assets.h"
#include "framework/app/Messages.h"
#include "model/TreeModel.h"
#include "model/nodes/shared/TexCoordSettings.h"

namespace
{
struct SLayerRecords
{
    EBranch m_eStyle;
    EBranch m_eUTile;
    EBranch m_eVTile;
    EBranch m_eUOffset;
    EBranch m_eVOffset;
    EBranch m_eTwist;
};

// The order has to follow the fields of SLayerRecords. They share one type, so two swapped entries
// would still compile.
constexpr SLayerRecords c_sBaseRecords = {EBranch::BaseStyle,   EBranch::BaseUTile,   EBranch::BaseVTile,
                                          EBranch::BaseUOffset, EBranch::BaseVOffset, EBranch::BaseTwist};
constexpr SLayerRecords c_sDetailRecords = {EBranch::DetailStyle,   EBranch::DetailUTile,   EBranch::DetailVTile,
                                            EBranch::DetailUOffset, EBranch::DetailVOffset, EBranch::DetailTwist};

STexCoordSettings ReadLayer(const CSpineNode& node, const SLayerRecords& records)
{
    STexCoordSettings settings;
    settings.m_fUTile = node.Edit(records.m_eUTile).GetFloat();
    settings.m_fVTile = node.Edit(records.m_eVTile).GetFloat();
    settings.m_fUOffset = node.Edit(records.m_eUOffset).GetFloat();
    settings.m_fVOffset = -node.Edit(records.m_eVOffset).GetFloat();
    settings.m_fTwist = node.Edit(records.m_eTwist).GetFloat();
    settings.SetStyle(node.Edit(records.m_eStyle).GetChoiceIndex(), node.GetSizeScalar());
    return settings;
}
} // namespace

SBranchBuild::SBranchBuild(CSpineNode& node, SSpineLod& lod, const SLodStep& step)
    : m_cNode(node), m_sShape(node.GetShape()), m_sLod(lod), m_sStep(step), m_cModel(*node.GetTreeModel()),
      m_fSizeScalar(node.GetSizeScalar())
{
}

float SBranchBuild::GetGrownShare(const SSpinePart& part) const
{
    // With 4 of 10 units grown this is 0.4. A part without length counts as fully shown, which
    // avoids a division by zero.
    return IsGrowing() && part.m_fLength > 0.0f ? part.m_fGrownLength / part.m_fLength : 1.0f;
}

bool SBranchBuild::HasRelativeRadialSegments() const
{
    const auto eStyle = m_cNode.GetChoiceAs<ESegmentStyle>(EBranch::SegmentsStyle);
    return eStyle == ESegmentStyle::Relative || eStyle == ESegmentStyle::RadialRelative;
}

float SBranchBuild::GetRadialMultiplier() const
{
    const SDegradationSettings& degradation = m_cNode.GetComputeState();
    float fMultiplier = Value(EBranch::SegmentsMultiplier);
    // The two reductions are independent and multiply: a multiplier of 2 with both scalars at 0.5
    // leaves 0.5.
    if (degradation.m_bEnabled)
        fMultiplier *= degradation.m_fSegmentsScalar;
    if (degradation.m_bInteractiveEditing && degradation.m_bInteractiveEnabled)
        fMultiplier *= degradation.m_fInteractiveSegmentsScalar;
    return fMultiplier;
}

float SBranchBuild::GetArmScale(int nPart) const
{
    if (nPart == c_nMainPart)
        return 1.0f;
    const float fSide = Value(nPart == c_nLeftArm ? EBranch::ForkLeftRadiusScale : EBranch::ForkRightRadiusScale);
    // The arm's own entry is added to the shared scale, not multiplied: 0.8 and 0.1 with a side
    // factor of 0.5 give 0.45. The array holds only the arms, so the left one is at 0.
    return (Value(EBranch::ForkRadiusScale) + m_sShape.m_afArmRadiusScale[nPart - c_nLeftArm]) * fSide;
}

bool SBranchBuild::AllowsVertices(int64_t nCount) const
{
    CComputeBudget& budget = m_cNode.GetTreeModel()->m_cComputeBudget;
    // A count of exactly the limit still goes to the budget. A larger one claims nothing and is
    // only noted there.
    if (nCount <= c_nMaxSkinVertices)
        return budget.ClaimVertices(nCount);
    budget.NoteTooLarge();
    Printf("<error>Node '%s' would need more than %d vertices in one piece, which is left out. Lower its counts.\n",
           m_cNode.GetName(), c_nMaxSkinVertices);
    return false;
}

// A source id of 0 or more without an image makes the source flat. A negative id does not: the
// model then gets it along with the material. m_bFlat reads m_nSourceId, so it has to stay
// declared after it.
CDisplacementSource::CDisplacementSource(const SBranchBuild& build, EBranch eSource, int nMaterialId)
    : m_cModel(build.m_cModel), m_nSourceId(build.Edit(eSource).GetIntOverride()), m_nMaterialId(nMaterialId),
      m_bFlat(m_nSourceId >= 0 && !m_cModel.GetAssets().FindDisplacement(m_nSourceId))
{
}

float CDisplacementSource::SampleImage(float fU, float fV) const
{
    return m_cModel.GetDisplacementValue(m_nSourceId, m_nMaterialId, fU, fV);
}

STexCoordSettings GetBaseTexCoordSettings(const CSpineNode& node)
{
    STexCoordSettings settings = ReadLayer(node, c_sBaseRecords);
    // Every other sibling twists the other way.
    if (node.Edit(EBranch::BaseFlipTwist).GetBool() && node.GetSeedId() % 2 == 0)
        settings.m_fTwist = -settings.m_fTwist;
    return settings;
}

STexCoordSettings GetDetailTexCoordSettings(const CSpineNode& node)
{
    STexCoordSettings settings = ReadLayer(node, c_sDetailRecords);
    settings.SetClampStyle(node.Edit(EBranch::DetailClampStyle).GetChoiceIndex());
    settings.m_fClampLeft = node.Edit(EBranch::DetailClampLeft).GetFloat();
    settings.m_fClampRight = node.Edit(EBranch::DetailClampRight).GetFloat();
    settings.m_fClampBottom = node.Edit(EBranch::DetailClampBottom).GetFloat();
    settings.m_fClampTop = node.Edit(EBranch::DetailClampTop).GetFloat();
    return settings;
}

CSkin& StartSkin(std::unique_ptr<CSkin>& pSkin, const RylVector3& vecAnchor, bool bRelative)
{
    if (!pSkin)
        pSkin = std::make_unique<CSkin>();
    pSkin->Clear();
    pSkin->SetAnchor(vecAnchor, bRelative);
    return *pSkin;
}

float MeasureRow(std::span<const SSkinVertex> row, std::vector<float>& vLengths)
{
    // The row must hold at least one vertex. Vertices 2 and then 3 units apart give 0, 2 and 5,
    // and the answer is 5.
    vLengths.resize(row.size());
    vLengths[0] = 0.0f;
    for (size_t i = 1; i < row.size(); ++i)
        vLengths[i] = vLengths[i - 1] + Distance(row[i].m_vecPosition, row[i - 1].m_vecPosition);
    return vLengths.back();
}
