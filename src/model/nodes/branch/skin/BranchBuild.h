// What the stages that build a branch's geometry share: the node and the level of detail at work, and a few helpers.
#pragma once

#include "model/nodes/branch/SpineNode.h"

struct STexCoordSettings;

// Segment counts multiply, so properties within their ranges can ask for more vertices than any machine holds.
inline constexpr int64_t c_nMaxSkinVertices = 1000000;

struct SBranchBuild
{
    SBranchBuild(CSpineNode& node, SSpineLod& lod, const SLodStep& step);

    const COffsetProperty& Edit(EBranch eRecord) const { return m_cNode.Edit(eRecord); }
    float Value(EBranch eRecord) const { return Edit(eRecord).GetFloat(); }
    bool IsOn(EBranch eRecord) const { return Edit(eRecord).GetBool(); }
    // The record's profile at this level of detail.
    float LodCurve(EBranch eRecord) const { return Edit(eRecord).EvaluateCurve(m_sStep.m_fFraction); }

    bool IsGrowing() const { return m_cNode.GetGrowth().m_bAnimated; }
    // How much of the part growth animation shows.
    float GetGrownShare(const SSpinePart& part) const;

    // Whether the counts around the branch, and across its fronds and caps, follow its size.
    bool HasRelativeRadialSegments() const;
    // "Segments:Multiplier" as degradation leaves it for those counts.
    float GetRadialMultiplier() const;
    // The size of an arm relative to the main part; 1 for the main part.
    float GetArmScale(int nPart) const;
    // False, with an error message, when a skin of that many vertices is not to be built. Claims them from the
    // compute's budget otherwise.
    bool AllowsVertices(int64_t nCount) const;

    CSpineNode& m_cNode;
    SSpineShape& m_sShape;
    SSpineLod& m_sLod;
    const SLodStep& m_sStep;
    const CTreeModel& m_cModel;
    const float m_fSizeScalar;
};

// One displacement image, looked up once.
class CDisplacementSource
{
public:
    CDisplacementSource(const SBranchBuild& build, EBranch eSource, int nMaterialId);

    // True when every sample is c_fNeutral.
    bool IsFlat() const { return m_bFlat; }
    float Sample(float fU, float fV) const { return m_bFlat ? c_fNeutral : SampleImage(fU, fV); }

    static constexpr float c_fNeutral = 0.5f;

private:
    float SampleImage(float fU, float fV) const;

    const CTreeModel& m_cModel;
    int m_nSourceId;
    int m_nMaterialId;
    bool m_bFlat;
};

STexCoordSettings GetBaseTexCoordSettings(const CSpineNode& node);
STexCoordSettings GetDetailTexCoordSettings(const CSpineNode& node);

// Makes the skin when there is none and empties it, keeping its memory.
CSkin& StartSkin(std::unique_ptr<CSkin>& pSkin, const RylVector3& vecAnchor, bool bRelative);

// Fills the list with the length of the row up to each vertex, and answers the last.
float MeasureRow(std::span<const SSkinVertex> row, std::vector<float>& vLengths);

// Drops the cross-sections at which the part hardly bends.
void OptimizeCrossSections(const SBranchBuild& build, int nPart);

// Cuts the main part of a growing branch at its grown length.
void ApplyGrowthToCrossSections(const SBranchBuild& build);
