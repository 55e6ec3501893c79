// The stages that build the tube of a branch, in the order in which they run. A part's skin holds one ring of vertices
// per cross-section; a ring's last vertex repeats its first, with the texture's other edge.
#pragma once

#include "model/nodes/branch/skin/BranchBuild.h"
#include "model/nodes/branch/skin/SkinMath.h"

// The segment through the crotch of a fork toward which the web between the arms is pulled.
struct SForkAxis
{
    RylVector3 m_vecStart;
    RylVector3 m_vecEnd;
};

// False when the part would have too many vertices.
bool BuildRings(const SBranchBuild& build, int nPart);
// False, with a warning, when the rings at the fork cannot be joined: the fork ring and the first two rings of both
// arms need one odd vertex count.
bool CanJoinFork(const SBranchBuild& build);
void SpreadForkRing(const SBranchBuild& build);
SForkAxis ComputeForkAxis(const SBranchBuild& build);
// False when the parent's surface is not found.
bool WeldToParent(const SBranchBuild& build);
// Where the main part's texture ends, for the arms to carry it on.
struct SForkV
{
    float m_fBase = 0.0f;
    float m_fDetail = 0.0f;
};
// Texture coordinates and displacement. An arm starts from the fork's V; the main part answers its own at its end.
SForkV BuildRingTexCoords(const SBranchBuild& build, int nPart, const SForkV& fork);
void BuildForkWeb(const SBranchBuild& build, const SForkAxis& axis);
void BuildVertexFrames(const SBranchBuild& build, int nPart);
// With bBorder, a band to one more ring that follows the last.
void BuildSkinTriangles(SSpinePart& part, bool bBorder);
void BuildSkinQuads(SSpinePart& part, bool bBorder);
void StitchFork(const SBranchBuild& build);

// The frame in whose x-y plane a cross-section's ring lies, with vertex 0 on the x axis.
RylMatrix3 GetRingFrame(const SBranchBuild& build, const SSpinePoint& section);

inline std::span<SSkinVertex> GetRing(CSkin& skin, const SSpinePoint& section)
{
    return skin.Vertices().subspan(section.m_nRingStart, section.m_nRingVertexCount);
}

inline std::span<SSkinVertexExtra> GetRingExtras(CSkin& skin, const SSpinePoint& section)
{
    return skin.Extras().subspan(section.m_nRingStart, section.m_nRingVertexCount);
}

inline std::span<SSkinVertexShape> GetRingShapes(CSkin& skin, const SSpinePoint& section)
{
    return skin.Shapes().subspan(section.m_nRingStart, section.m_nRingVertexCount);
}

inline std::span<SSkinVertexLodBlend> GetRingLodBlends(CSkin& skin, const SSpinePoint& section)
{
    return skin.LodBlends().subspan(section.m_nRingStart, section.m_nRingVertexCount);
}

// Gives a ring's last vertex all of the first that is not meant to differ.
inline void CloseSeam(std::span<SSkinVertex> ring)
{
    ring.back().m_vecPosition = ring.front().m_vecPosition;
    ring.back().m_vecBaseUv.y = ring.front().m_vecBaseUv.y;
    ring.back().m_vecDetailUv.y = ring.front().m_vecDetailUv.y;
}

// One field of a ring's vertices, or of their side records, at a fraction of the way round.
template <typename TElement, typename TField>
TField SampleRing(std::span<TElement> ring, float fFraction, TField TElement::*pField)
{
    const int nLast = static_cast<int>(ring.size()) - 1;
    const float fIndex = static_cast<float>(nLast) * fFraction;
    const int nBefore = static_cast<int>(fIndex);
    return Lerp(ring[nBefore].*pField, ring[std::min(nBefore + 1, nLast)].*pField,
                fIndex - static_cast<float>(nBefore));
}
