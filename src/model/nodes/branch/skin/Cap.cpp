/*
 * Closes the end of a branch with rings of vertices that narrow from the branch's last ring to a
 * single tip. CCap::Build takes a short-lived CCapBuilder through faces, positions, an optional
 * border and frames; the frames need final positions, and the border ring copies the frames. The
 * builder also writes to the branch skin: it moves the last ring and fills the border ring. CCap
 * keeps the spine's end and the start of the last ring, which SetLodPositions uses later.
 */
#include "model/nodes/branch/skin/Cap.h"

#include "model/TreeModel.h"
#include "model/nodes/branch/skin/CapSettings.h"
#include "model/nodes/branch/skin/Tube.h"

namespace
{
constexpr RylVector2 c_vecUvMiddle(0.5f, 0.5f);

// The point at an angle on the circle that fills the unit square.
RylVector2 OnUvCircle(float fAngle)
{
    return {(std::cos(fAngle) + 1.0f) * 0.5f, (std::sin(fAngle) + 1.0f) * 0.5f};
}

class CCapBuilder
{
public:
    // The rim is a view into the branch's vertices, so that skin must not be resized while the
    // builder lives. The rim's last vertex repeats the first, hence one segment less than
    // vertices. There have to be at least two rings, of which the last is the tip.
    CCapBuilder(const SCapSettings& settings, const SSpinePoint& end, CSkin& skin, CSkin& branchSkin)
        : m_sSettings(settings), m_sEnd(end), m_cSkin(skin), m_cBranchSkin(branchSkin), m_rim(GetRing(branchSkin, end)),
          m_nAround(end.m_nRingVertexCount - 1), m_nTipRing(settings.m_nRings - 1),
          m_vecDirection(end.m_matFrame.Row(2))
    {
        // A branch ring of 9 vertices and 3 cap rings give 8 around and tip ring 2: indices 0 to
        // 15 for two rings and 16 for the tip, 17 vertices in all.
        skin.ResizeVertices(GetIndex(m_nTipRing, 0) + 1);
    }

    void BuildTriangles()
    {
        // Each band has two triangles per segment except the one at the tip, which has one. With 8
        // around and 2 bands that is 8 * 3 = 24 triangles.
        m_cSkin.ResizeIndices(3 * m_nAround * (2 * m_nTipRing - 1));
        uint32_t uiCursor = 0;
        for (int nRing = 0; nRing < m_nTipRing; ++nRing)
        {
            STriangleStrip strip;
            for (int i = 0; i <= m_nAround; ++i)
            {
                m_cSkin.AddStripIndex(strip, GetIndex(nRing + 1, i), uiCursor);
                m_cSkin.AddStripIndex(strip, GetIndex(nRing, i), uiCursor);
            }
        }
        m_cSkin.SetIndexCount(uiCursor);
    }

    // Two triangles at the tip make one quad: a branch of quads has an even number of segments.
    void BuildQuads()
    {
        m_cSkin.ResizeQuadIndices(4 * (m_nAround * (m_nTipRing - 1) + m_nAround / 2));
        auto itIndex = m_cSkin.QuadIndices().begin();
        const auto AddQuad = [&](const std::array<uint32_t, 4>& auiQuad) {
            itIndex = std::ranges::copy(auiQuad, itIndex).out;
        };
        const int nInner = m_nTipRing - 1;
        for (int nRing = 0; nRing < nInner; ++nRing)
        {
            for (int i = 0; i < m_nAround; ++i)
                AddQuad(
                    {GetIndex(nRing + 1, i + 1), GetIndex(nRing + 1, i), GetIndex(nRing, i), GetIndex(nRing, i + 1)});
        }
        // Each quad spans two segments and closes on the tip; at the last step i + 2 wraps to the
        // ring's first vertex.
        for (int i = 0; i + 1 < m_nAround; i += 2)
            AddQuad({GetIndex(nInner, i), GetIndex(nInner, i + 1), GetIndex(nInner, i + 2), GetIndex(m_nTipRing, 0)});
    }

    void PlaceVertices()
    {
        // Nodes are built in parallel, so each thread has its own buffer, which lasts from one cap
        // to the next.
        thread_local std::vector<float> vRelief;
        SampleRelief(vRelief);

        const COffsetProperty& amount = m_sSettings.m_cDisplacementAmount;
        const float fAmount = amount.GetFloat() * m_sSettings.m_fSizeScalar;
        const float fRise = std::abs(m_sSettings.m_fSlope * m_sEnd.m_fRadius);
        // From the tip outward: the rim moves with the outermost ring, and the others start from where it was.
        for (int nRing = m_nTipRing; nRing >= 0; --nRing)
        {
            const float fInward = GetInward(nRing);
            const float fProfile = amount.EvaluateCurve(1.0f - fInward);
            for (int i = 0; i < GetCount(nRing); ++i)
            {
                const uint32_t uiIndex = GetIndex(nRing, i);
                const RylVector2 vecOnCircle =
                    nRing < m_nTipRing ? OnUvCircle(GetAngle(i) + m_sSettings.m_fAngle) : c_vecUvMiddle;
                // A slope of 0.5 on a radius of 2 rises by 1: the side at x = 1 goes up by 1, the
                // tip by 0.5, and x = 0 stays. A negative slope raises the opposite side.
                const float fUpSlope = m_sSettings.m_fSlope < 0.0f ? 1.0f - vecOnCircle.x : vecOnCircle.x;
                const float fHeight =
                    (vRelief[uiIndex] * fAmount * fProfile + fRise * fUpSlope) * m_sSettings.m_fGrowthScale;
                const RylVector3 vecFlat = nRing < m_nTipRing
                                               ? Lerp(m_rim[i].m_vecPosition, m_sEnd.m_vecPosition, fInward)
                                               : m_sEnd.m_vecPosition;

                SSkinVertex& vertex = m_cSkin.Vertices()[uiIndex];
                vertex.m_vecPosition = vecFlat + m_vecDirection * fHeight;
                vertex.m_vecBaseUv =
                    Lerp(Lerp(c_vecUvMiddle, vecOnCircle, m_sSettings.m_fUvScale), c_vecUvMiddle, fInward);
                vertex.m_vecDetailUv = vertex.m_vecBaseUv;
                vertex.m_fBlendWeight = 1.0f;
                vertex.m_vecWind = m_rim[0].m_vecWind;
                // At the outermost ring the branch vertex is moved onto the cap vertex, which
                // closes the gap that relief and slope would open.
                if (nRing == 0)
                    ExtendBranch(m_rim[i], vertex.m_vecPosition, fHeight);
            }
        }
        // The loop ends one short of the rim's last vertex, the twin of its first, which has not
        // been moved yet.
        CloseSeam(m_rim);
    }

    // Only the cap is drawn in; the rim stays where PlaceVertices put it, and the border ring
    // later bridges the gap. A border of 0.2 moves each vertex a fifth of the way to the tip.
    void DrawInFromBorder()
    {
        const RylVector3 vecTip = GetVertex(m_nTipRing, 0).m_vecPosition;
        for (SSkinVertex& vertex : m_cSkin.Vertices())
            vertex.m_vecPosition =
                Lerp(vertex.m_vecPosition, vecTip, m_sSettings.m_fBorder) + m_vecDirection * m_sSettings.m_fOffset;
    }

    void ComputeFrames()
    {
        RylMatrix3 matSlope = m_sEnd.m_matFrame;
        matSlope.RotateZ(-RadToDeg(m_sSettings.m_fAngle));
        // The given normal leads, and the binormal and tangent are squared to it along the slope's
        // axes. A vector without length falls back on the end's direction or on those axes.
        const auto SetFrame = [&](SSkinVertex& vertex, const RylVector3& vecNormal) {
            vertex.m_vecNormal = NormalizedOr(vecNormal, m_vecDirection);
            vertex.m_vecBinormal = NormalizedOr(Cross(vertex.m_vecNormal, matSlope.Row(0)), matSlope.Row(1));
            vertex.m_vecTangent = NormalizedOr(Cross(vertex.m_vecBinormal, vertex.m_vecNormal), matSlope.Row(0));
        };

        for (int nRing = 0; nRing < m_nTipRing; ++nRing)
        {
            for (int i = 0; i < m_nAround; ++i)
            {
                // The direction runs from the ring outside to the ring inside; the outermost has
                // none outside and uses itself.
                const RylVector3 vecInward =
                    GetVertex(nRing + 1, i).m_vecPosition - GetVertex(std::max(nRing - 1, 0), i).m_vecPosition;
                // Index i + m_nAround - 1 is the vertex before i, without the negative number that
                // i - 1 would give at 0.
                const RylVector3 vecAround =
                    GetVertex(nRing, i + 1).m_vecPosition - GetVertex(nRing, i + m_nAround - 1).m_vecPosition;
                SetFrame(GetVertex(nRing, i), Cross(Normalized(vecAround), Normalized(vecInward)));
            }
        }

        // Stored models are lit without the first vertex's share.
        RylVector3 vecSum;
        for (int i = 1; i < m_nAround; ++i)
            vecSum += GetVertex(m_nTipRing - 1, i).m_vecNormal;
        SetFrame(GetVertex(m_nTipRing, 0), vecSum);
    }

    // The bark folds over the end of the branch as far as the cap's edge. The further that is lifted, the more the
    // bark is lit like the branch's side.
    void BuildBorderRing()
    {
        const size_t uiStart = m_sEnd.m_nRingStart + m_rim.size();
        const std::span<SSkinVertex> border = m_cBranchSkin.Vertices().subspan(uiStart, m_rim.size());
        const std::span<SSkinVertexShape> rimShapes = GetRingShapes(m_cBranchSkin, m_sEnd);
        const std::span<SSkinVertexShape> borderShapes = m_cBranchSkin.Shapes().subspan(uiStart, m_rim.size());
        for (int i = 0; i <= m_nAround; ++i)
        {
            const SSkinVertex& edge = GetVertex(0, i);
            const RylMatrix3 matTurn =
                RotationToward(edge.m_vecNormal, m_rim[i].m_vecNormal, std::min(m_sSettings.m_fOffset, 1.0f));
            SSkinVertex& vertex = border[i];
            vertex.m_vecNormal = edge.m_vecNormal * matTurn;
            vertex.m_vecBinormal = edge.m_vecBinormal * matTurn;
            vertex.m_vecTangent = edge.m_vecTangent * matTurn;
            vertex.m_vecWind = edge.m_vecWind;
            vertex.m_fBlendWeight = 1.0f;
            vertex.m_vecBaseUv = m_rim[i].m_vecBaseUv;
            vertex.m_vecDetailUv = m_rim[i].m_vecDetailUv;
            // The texture coordinates start as the rim's, already run on by its own move, and go
            // on by the width of the border.
            ExtendBranch(vertex, edge.m_vecPosition, Distance(m_rim[i].m_vecPosition, edge.m_vecPosition));

            borderShapes[i].m_uiRingU = rimShapes[i].m_uiRingU;
        }
    }

private:
    // Vertex numbers wrap around their ring, and all those of the last ring name the tip.
    uint32_t GetIndex(int nRing, int i) const { return nRing * m_nAround + (nRing < m_nTipRing ? i % m_nAround : 0); }
    SSkinVertex& GetVertex(int nRing, int i) const { return m_cSkin.Vertices()[GetIndex(nRing, i)]; }
    int GetCount(int nRing) const { return nRing < m_nTipRing ? m_nAround : 1; }
    float GetInward(int nRing) const { return FractionOfRow(nRing, m_sSettings.m_nRings); }
    float GetAngle(int i) const { return c_fTwoPi * FractionOfRow(i, m_nAround + 1); }

    // The displacement image at every vertex, stretched to run from 0 to 1. The neutral value counts as one of them.
    void SampleRelief(std::vector<float>& vRelief) const
    {
        vRelief.assign(m_cSkin.GetVertexCount(), 0.0f);
        if (m_sSettings.m_cDisplacement.IsFlat())
            return;
        for (int nRing = 0; nRing <= m_nTipRing; ++nRing)
        {
            for (int i = 0; i < GetCount(nRing); ++i)
                vRelief[GetIndex(nRing, i)] =
                    m_sSettings.SampleDisplacement(Lerp(OnUvCircle(GetAngle(i)), c_vecUvMiddle, GetInward(nRing)));
        }
        // Samples from 0.6 to 0.9 are measured from 0.5 and become 0.25 to 1; samples from 0.2 to
        // 0.4 become 0 to 1. Without any range all become 0.
        const float fLowest = std::min(std::ranges::min(vRelief), CDisplacementSource::c_fNeutral);
        const float fRange = std::ranges::max(vRelief) - fLowest;
        for (float& fRelief : vRelief)
            fRelief = DivideOrZero(fRelief - fLowest, fRange);
    }

    // Moves a vertex of the branch, whose textures run on by the given length.
    void ExtendBranch(SSkinVertex& vertex, const RylVector3& vecPosition, float fLength) const
    {
        const STexCoordSettings& detail = m_sSettings.m_sDetailTexCoords;
        vertex.m_vecPosition = vecPosition;
        vertex.m_vecBaseUv.y =
            m_sSettings.m_sBaseTexCoords.AdvanceV(vertex.m_vecBaseUv.y, fLength, m_sSettings.m_fPartLength);
        vertex.m_vecDetailUv.y =
            detail.ClampV(detail.AdvanceV(vertex.m_vecDetailUv.y, fLength, m_sSettings.m_fPartLength));
    }

    const SCapSettings& m_sSettings;
    const SSpinePoint& m_sEnd;
    CSkin& m_cSkin;
    CSkin& m_cBranchSkin;
    std::span<SSkinVertex> m_rim; // the branch's last ring
    int m_nAround;
    int m_nTipRing;
    RylVector3 m_vecDirection;
};

// From the vertex uiFirst on.
void CollapseOrKeep(CSkin& skin, std::uint32_t uiFirst, bool bCollapse, const RylVector3& vecPoint)
{
    // Without a collapse the blend position equals the vertex's own, so the vertex stays put as
    // the levels blend.
    const std::span<SSkinVertexLodBlend> records = skin.LodBlends();
    for (std::uint32_t i = uiFirst; i < skin.GetVertexCount(); ++i)
        records[i].m_vecLodPosition = bCollapse ? vecPoint : skin.Vertices()[i].m_vecPosition;
}
} // namespace

void CCap::Build(const SCapSettings& settings, const SSpinePoint& end, CSkin& branchSkin, const CTreeModel& model)
{
    m_vecSpineEnd = end.m_vecPosition;
    m_uiLastRingStart = static_cast<uint32_t>(end.m_nRingStart);
    m_skin.Clear();
    m_skin.SetAnchor(branchSkin.GetAnchor(), false);

    CCapBuilder builder(settings, end, m_skin, branchSkin);
    builder.BuildTriangles();
    if (model.UseQuadsForBranches())
        builder.BuildQuads();
    else
        m_skin.ClearQuadIndices(true);

    builder.PlaceVertices();
    if (settings.m_fBorder != 0.0f)
        builder.DrawInFromBorder();
    builder.ComputeFrames();
    if (settings.m_fBorder != 0.0f)
        builder.BuildBorderRing();
    m_skin.ApplyStoredAmbientOcclusion(/*bResetWhenAbsent=*/true, /*bClearPending=*/true);
}

void CCap::SetLodPositions(CSkin& branchSkin, bool bCollapseCap, bool bCollapseEnd)
{
    // A collapsing end takes the cap with it, or the cap would stay wide over a closed tube.
    CollapseOrKeep(m_skin, 0, bCollapseCap || bCollapseEnd, m_vecSpineEnd);
    // Everything in the branch skin from the last ring on is treated alike, so a border ring goes
    // with it.
    if (m_uiLastRingStart < branchSkin.GetVertexCount())
        CollapseOrKeep(branchSkin, m_uiLastRingStart, bCollapseEnd, m_vecSpineEnd);
}
