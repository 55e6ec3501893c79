// The stages that turn the spine of a subdivision branch into its cage polygons, and what they share.
#pragma once

#include "model/nodes/shared/TexCoordSettings.h"
#include "model/nodes/subdivision/SubDivNode.h"

#include <span>

struct SCageBuild
{
    SCageBuild(const CSubDivNode& node, SBranchCage& cage);

    const COffsetProperty& Edit(ESubDiv eRecord) const { return m_cNode.Edit(eRecord); }
    float Value(ESubDiv eRecord) const { return Edit(eRecord).GetFloat(); }
    // The value times its profile.
    float ValueAt(ESubDiv eRecord, float x) const { return Value(eRecord) * Edit(eRecord).EvaluateCurve(x); }

    std::span<SCageVertex> Ring(int nRing) const
    {
        return std::span(m_sCage.m_vRingVertices).subspan(static_cast<size_t>(nRing) * m_nRingSize, m_nRingSize);
    }
    std::span<SCagePolygon> Row(int nRow) const
    {
        return std::span(m_sCage.m_vCageFaces).subspan(static_cast<size_t>(nRow) * m_nRingSize, m_nRingSize);
    }
    int GetRowCount() const { return static_cast<int>(m_sCage.m_vCageFaces.size()) / m_nRingSize; }
    int NextColumn(int nColumn) const { return (nColumn + 1) % m_nRingSize; }
    // Where a column stands around the ring, in turns. The seam is column m_nRingSize.
    float GetTurn(int nColumn) const { return static_cast<float>(nColumn) / static_cast<float>(m_nRingSize); }
    // The most rows that one part of the branch may have.
    int GetRowLimit() const;
    // The smallest radius at which the innermost ring of the cap keeps its vertices m_fGap apart.
    float GetLeastCapRadius() const;
    // Leaves room for the three rows of a rim as well, even when squeezed to half. Most profiles end at radius 0.
    float GetLeastRingRadius() const { return 2.0f * (GetLeastCapRadius() + 3.0f * m_fGap); }

    const CSubDivNode& m_cNode;
    SBranchCage& m_sCage;
    const std::vector<SCageVertex>& m_vJoinVertices; // empty for a trunk and after a refused junction
    const int m_nRingSize;
    const int m_nCapRings;
    // Vertices are kept this far apart, or welding would collapse their polygons.
    const float m_fGap;
    STexCoordSettings m_sBase;
    STexCoordSettings m_sDetail;

    // From BuildRings.
    std::vector<SCageVertex> m_vSeamVertices; // the first vertex of each ring again, a whole turn on
    std::vector<RylVector3> m_vJoinDisplacements;
    float m_fJoinBaseV = 0.0f;
    float m_fJoinDetailV = 0.0f;
};

// The segment points, with their frames, distances, radii and texture V.
void ResampleSpine(const SCageBuild& build, const GrownSpine& vSpine);
// The segment points must have their wind values by now.
void BuildRings(SCageBuild& build);
void BuildCage(const SCageBuild& build);
// Closes the tube. Answers the number of rows, rim included, that belong to the branch skin.
int BuildCap(const SCageBuild& build);
