// The end of a subdivision branch: a rim of bark that turns inwards, and within it the cut face.
#include "model/TreeModel.h"
#include "model/nodes/subdivision/CageBuild.h"

namespace
{
using enum ESubDiv;

// A turn of 0 gives (1, 0), and a quarter turn gives (0, 1).
RylVector2 OnUnitCircle(float fTurns)
{
    const float fRadians = c_fTwoPi * ReduceAngle(fTurns, 1.0f);
    return {std::cos(fRadians), std::sin(fRadians)};
}

// Adds the end of the branch to the cage polygons. Call ShapeEdge, AppendRim and AppendFace once
// each and in that order: m_vEdge hands the open edge from one to the next, and each new row is
// joined to it and then takes its place. The rows of the tube must already be in the cage, with
// the last ring's row at the end.
class CCapBuilder
{
public:
    explicit CCapBuilder(const SCageBuild& build)
        : m_sBuild(build), m_sEnd(build.m_sCage.m_vSegmentPoints.back()),
          m_vecEndTexV(build.m_sCage.m_vSegmentTexV.back()), m_fCoverage(Clamp01(build.Value(CapCoverage))),
          m_fTextureAngle(build.Value(CapTextureAngle))
    {
        // Needs two segment points, which ChooseRingPercents provides even for the shortest
        // branch.
        const SSpinePoint& before = build.m_sCage.m_vSegmentPoints.end()[-2];
        m_vecAxis = m_sEnd.m_vecPosition - before.m_vecPosition;
        if (const float fStep = m_vecAxis.Normalize(); fStep != 0.0f)
        {
            const RylVector2& vecBeforeTexV = build.m_sCage.m_vSegmentTexV.end()[-2];
            // The rates let the bark texture run on over the rim at the density it had between the
            // last two rings. If V went from 1.5 to 1.8 over a step of 2, the rate is 0.15. If the
            // two rings coincide, both rates stay at 1.
            m_fBaseVRate = (m_vecEndTexV.x - vecBeforeTexV.x) / fStep;
            m_fDetailVRate = (m_vecEndTexV.y - vecBeforeTexV.y) / fStep;
        }
        m_vecBulge = m_vecAxis * (build.Value(CapOffset) * m_sEnd.m_fRadius);
    }

    // Slopes and roughens the last ring, along the axis.
    void ShapeEdge()
    {
        const std::span<SCageVertex> ring =
            m_sBuild.Ring(static_cast<int>(m_sBuild.m_sCage.m_vSegmentPoints.size()) - 1);
        const std::span<SCagePolygon> row = m_sBuild.Row(m_sBuild.GetRowCount() - 1);
        const std::vector<float> vHeights = ComputeEdgeHeights();
        const int n = m_sBuild.m_nRingSize;
        for (int k = 0; k < n; ++k)
        {
            // Corner 1 is in this column and corner 0 in the next, so each vertex of the ring gets
            // the same height from both of its polygons. With different heights the tube would
            // tear open.
            Raise(row[k].m_asCorners[1], vHeights[k]);
            Raise(row[k].m_asCorners[0], vHeights[m_sBuild.NextColumn(k)]);

            // Copied after the raise, so that the edge, the ring vertices and the polygons agree.
            const SCageCorner& corner = m_vEdge.emplace_back(row[k].m_asCorners[1]);
            ring[k].m_vecPosition = corner.m_vecPosition;
            ring[k].m_vecBaseUv = corner.m_vecBaseUv;
            // The centre is the mean of the displaced vertices, so it follows an uneven edge.
            m_vecCapCentre += corner.m_vecPosition + corner.m_vecPostRelaxOffset;
        }
        // The seam corner has the position of column 0 but keeps its own U, so the texture doesn't
        // run backwards in the last column. The edge now has one corner more than the ring.
        m_vEdge.push_back(row.back().m_asCorners[0]);
        m_vecCapCentre /= static_cast<float>(n);

        const float fRelaxWeight = m_sBuild.ValueAt(RelaxScale, 1.0f) * m_sEnd.m_fRadius;
        // Only the edge gets this weight, and the cap rows copy it from there. The corners in the
        // tube's row keep theirs.
        for (SCageCorner& corner : m_vEdge)
            corner.m_fRelaxWeight = fRelaxWeight;
    }

    void AppendRim()
    {
        // Each step is measured from this outer edge, while m_vEdge moves inwards with each row.
        const Edge vOuter = m_vEdge;
        std::vector<float> vDistances(vOuter.size());
        // Detail V starts again from the last ring's unclamped value, because adding to a V that
        // is already clamped would map it twice.
        for (SCageCorner& corner : m_vEdge)
            corner.m_vecDetailUv.y = m_sBuild.m_sDetail.ClampV(m_vecEndTexV.y);

        for (const SRimStep& step : PlanRim())
        {
            Edge vNext = vOuter;
            for (size_t k = 0; k < vNext.size(); ++k)
            {
                SCageCorner& corner = vNext[k];
                corner.m_vecPosition = Lerp(corner.m_vecPosition, m_vecCapCentre, step.m_fInwards) + step.m_vecRise;
                // Adds up the path of each column over the rim, lip included. It must run before
                // AppendRow replaces m_vEdge.
                vDistances[k] += Distance(corner.m_vecPosition, m_vEdge[k].m_vecPosition);
                corner.m_vecBaseUv.y += vDistances[k] * m_fBaseVRate;
                corner.m_vecDetailUv.y = m_sBuild.m_sDetail.ClampV(m_vecEndTexV.y + vDistances[k] * m_fDetailVRate);
            }
            AppendRow(std::move(vNext), SUBDIV_BRANCH_SKIN);
        }
    }

    void AppendFace()
    {
        const Edge vRim = m_vEdge;
        // Adds no polygons: it puts the face's coordinates on the rim's inner edge, so that the
        // texture can change from bark to cut face there.
        m_vEdge = MakeFaceRing(vRim, 0.0f);
        // With a single cap ring the loop adds nothing, and the closing quads reach from the rim
        // to the centre.
        for (int nRing = 1; nRing < m_sBuild.m_nCapRings; ++nRing)
            AppendRow(MakeFaceRing(vRim, static_cast<float>(nRing) / static_cast<float>(m_sBuild.m_nCapRings)),
                      SUBDIV_CAP_SKIN);

        SCageCorner centre = MakeFaceRing(vRim, 1.0f).front();
        centre.m_vecPosition = m_vecCapCentre + m_vecBulge;
        // Each closing quad covers two columns, so a ring of 8 gets 4 quads. This needs an even
        // ring size, and the last quad ends at the seam corner.
        for (int k = 0; k < m_sBuild.m_nRingSize; k += 2)
            m_sBuild.m_sCage.m_vCageFaces.push_back(
                {{m_vEdge[k + 2], centre, m_vEdge[k], m_vEdge[k + 1]}, SUBDIV_CAP_SKIN});
    }

private:
    // A corner for each column, and one for the seam.
    using Edge = std::vector<SCageCorner>;

    struct SRimStep
    {
        float m_fInwards; // a share of the way to the centre
        RylVector3 m_vecRise;
    };

    std::vector<float> ComputeEdgeHeights() const
    {
        const CTreeModel& model = *m_sBuild.m_cNode.GetTreeModel();
        const int nSourceId = m_sBuild.Edit(CapDisplacementSource).GetIntOverride();
        const int nMaterialId = m_sBuild.m_cNode.GetMaterialId(static_cast<int>(CapMaterial));
        const float fAmount = m_sBuild.ValueAt(CapDisplacementAmount, 0.0f);
        const float fTile = m_fCoverage * m_sBuild.Value(CapDisplacementTile);
        const RylVector2 vecShift(m_sBuild.Value(CapDisplacementUOffset), m_sBuild.Value(CapDisplacementVOffset));
        const RylVector2 vecImageU = OnUnitCircle(m_sBuild.Value(CapDisplacementAngle));
        const RylVector2 vecImageV(-vecImageU.y, vecImageU.x);
        const RylVector2 vecUphill = OnUnitCircle(m_sBuild.Value(CapAngle));
        const float fSlope = m_sBuild.Value(CapSlope);

        std::vector<float> vHeights;
        for (int k = 0; k < m_sBuild.m_nRingSize; ++k)
        {
            const RylVector2 vecOut = OnUnitCircle(m_sBuild.GetTurn(k));
            const RylVector2 vecPlace = vecOut * fTile + vecShift;
            const RylVector2 vecUv = vecImageU * vecPlace.x + vecImageV * vecPlace.y;
            // A displacement value of 0.5 leaves the edge level; lower values sink it and higher
            // ones raise it.
            const float fRelief = model.GetDisplacementValue(nSourceId, nMaterialId, vecUv.x, vecUv.y) - 0.5f;
            // The slope only raises the edge. With a slope of 0.5 and a radius of 2 the uphill
            // side rises by 1, the sides by 0.5 and the downhill side not at all.
            vHeights.push_back((fRelief * fAmount + (Dot(vecUphill, vecOut) + 1.0f) * 0.5f * fSlope) *
                               m_sEnd.m_fRadius);
        }
        return vHeights;
    }

    void Raise(SCageCorner& corner, float fHeight) const
    {
        corner.m_vecPosition += m_vecAxis * fHeight;
        // V moves with the height, so that the bark isn't stretched by the slope.
        corner.m_vecBaseUv.y += fHeight * m_fBaseVRate;
        corner.m_vecDetailUv.y = m_sBuild.m_sDetail.ClampV(corner.m_vecDetailUv.y + fHeight * m_fDetailVRate);
    }

    // One step inwards, or three that climb over a lip. No step, and no face within them, may shrink to nothing.
    std::vector<SRimStep> PlanRim() const
    {
        // The vertex nearest the centre decides, since there a given share of the way is the
        // shortest.
        float fRadius = FLT_MAX;
        for (const SCageCorner& corner : m_vEdge)
            fRadius = std::min(fRadius, Distance(corner.m_vecPosition, m_vecCapCentre));
        // This floor is the least cap radius plus three gaps, which keeps the range of the clamp
        // below from turning upside down.
        fRadius = std::max(fRadius, 0.5f * m_sBuild.GetLeastRingRadius());

        const float fLeastStep = m_sBuild.m_fGap / fRadius;
        const float fWanted = Clamp01(m_sBuild.Value(CapBorder));
        // The rim has room for three least steps and leaves the face its least radius. A border of
        // 0 therefore still gets a narrow rim.
        const float fBorder = Clamp(fWanted, 3.0f * fLeastStep, 1.0f - m_sBuild.GetLeastCapRadius() / fRadius);
        // The lip is scaled by the border that was asked for, so a border of 0 has no lip and
        // takes the single step.
        const float fLip = m_sBuild.Value(CapLip) * m_sEnd.m_fRadius * fWanted;
        const auto Step = [&](float fShare, float fRise) {
            return SRimStep{fShare * fBorder, m_vecBulge * fShare + m_vecAxis * fRise};
        };
        if (fLip == 0.0f)
            return {Step(1.0f, 0.0f)};

        const float fSharpness = fLip > 0.0f ? Clamp01(m_sBuild.Value(CapLipSharpness)) : 0.0f;
        // At sharpness 0 the two flanks and the top each take a third of the rim. At sharpness 1
        // the flanks shrink to the least step and become steep. As the border holds at least three
        // least steps, a flank is at most a third, and the top never vanishes. A negative lip,
        // which makes a groove, ignores the sharpness.
        const float fFlank = std::max((1.0f - fSharpness) / 3.0f, fLeastStep / fBorder);
        return {Step(fFlank, fLip), Step(1.0f - fFlank, fLip), Step(1.0f, 0.0f)};
    }

    // The face is mapped from above, and the displacement of the bark fades towards its centre.
    Edge MakeFaceRing(Edge vRing, float fInwards) const
    {
        const float fOutwards = 1.0f - fInwards;
        for (int k = 0; k < std::ssize(vRing); ++k)
        {
            SCageCorner& corner = vRing[k];
            // The seam corner takes the angle of column 0, because the face's texture is laid flat
            // and has no seam.
            const RylVector2 vecOut = OnUnitCircle(m_sBuild.GetTurn(k % m_sBuild.m_nRingSize) + m_fTextureAngle);
            corner.m_vecPosition = Lerp(corner.m_vecPosition, m_vecCapCentre + m_vecBulge, fInwards);
            corner.m_vecPostRelaxOffset *= fOutwards;
            // At full coverage the rim lies on a circle of radius 0.5 round the middle of the
            // texture, at a coverage of 0.5 on one of radius 0.25. The centre is always at (0.5,
            // 0.5).
            corner.m_vecBaseUv = (vecOut * (m_fCoverage * fOutwards) + RylVector2(1.0f, 1.0f)) * 0.5f;
            corner.m_vecDetailUv = {};
        }
        return vRing;
    }

    void AppendRow(Edge vNext, ESubDivSkin eSkin)
    {
        // The new edge counts as the one nearer the tip and so provides corners 0 and 1. Swapping
        // the edges would turn the polygons inside out.
        for (int k = 0; k < m_sBuild.m_nRingSize; ++k)
            m_sBuild.m_sCage.m_vCageFaces.push_back({{vNext[k + 1], vNext[k], m_vEdge[k], m_vEdge[k + 1]}, eSkin});
        m_vEdge = std::move(vNext);
    }

    const SCageBuild& m_sBuild;
    const SSpinePoint& m_sEnd;
    const RylVector2 m_vecEndTexV; // its base and detail V
    const float m_fCoverage;
    const float m_fTextureAngle; // in turns
    RylVector3 m_vecAxis;
    RylVector3 m_vecBulge; // of the face, above the last ring
    RylVector3 m_vecCapCentre;
    float m_fBaseVRate = 1.0f; // per unit of length
    float m_fDetailVRate = 1.0f;
    Edge m_vEdge; // where the polygons end so far
};
} // namespace

int BuildCap(const SCageBuild& build)
{
    CCapBuilder builder(build);
    builder.ShapeEdge();
    builder.AppendRim();
    // Has to be counted between the rim and the face, as only the rows up to here belong to the
    // branch skin.
    const int nBranchRows = build.GetRowCount();
    builder.AppendFace();
    return nBranchRows;
}
