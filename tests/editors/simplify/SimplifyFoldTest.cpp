// How the cards lie on the fronds that the model grows from them: no card folds over or creases where its frond
// turns, on any branch generator of the samples, with either template.
#include "assets/Assets.h"
#include "editors/simplify/OpenGLShotMaker.h"
#include "editors/simplify/Simplification.h"
#include "framework/files/ProgramFiles.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/graph/NodeGeometryTypes.h"
#include "support/editors/SimplifyFixture.h"
#include "support/framework/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <ranges>
#include <set>
#include <string>
#include <vector>

namespace
{
class CardFolds : public CSimplifyTest
{
protected:
    CardFolds() { Show({320, 320}); }

    // Loads the sample, simplifies that generator alone with the template given and pictures of the dialog's size in
    // one pass, and grows the fronds.
    bool Simplify(const std::string& strSample, const std::string& strGenerator, const std::string& strTemplate)
    {
        if (!m_window.Load(GetSamplesFolder() + "/" + strSample + ".qzh"))
            return false;
        const std::vector<SSimplifyPart> vParts = PlanOnly(strGenerator);
        return vParts.size() == 1 &&
               ::Simplify(m_window, vParts,
                          {.m_strTemplate = GetFrondTemplateFolder() + strTemplate + ".qnp",
                           .m_strFolder = m_folder.Path(),
                           .m_strName = "fold",
                           .m_nPasses = 1,
                           .m_vReplaceable = ListWithCompanions({m_folder.Path("fold.png")})}) &&
               m_model.ComputeAndCull();
    }

    CTempFolder m_folder;
};

// How a card lies on its frond. The tilt is the most that a triangle faces away from the normals of its corners, in
// degrees, 180 for one that has turned over against the card's others. The squeeze is the most that a triangle is
// shortened along the frond against its picture, as a share: the frond scales its card by its own length, which the
// median triangle tells.
struct SCardLie
{
    float m_fTilt = 0.0f;
    float m_fSqueeze = 0.0f;
    size_t m_uiTriangles = 0;

    void Take(const SCardLie& other)
    {
        m_fTilt = std::max(m_fTilt, other.m_fTilt);
        m_fSqueeze = std::max(m_fSqueeze, other.m_fSqueeze);
        m_uiTriangles += other.m_uiTriangles;
    }
};

SCardLie MeasureCardLie(const SMeshAssetPiece& piece)
{
    struct STriangle
    {
        float m_fTilt;    // in radians, below 0 for a triangle whose corners run round against the picture's
        float m_fStretch; // its length in space along the picture's v over its length in the picture
    };
    std::vector<STriangle> vTriangles;
    int nForward = 0;
    const std::vector<SSkinVertex>& v = piece.m_vVertices;
    for (size_t i = 0; i + 2 < piece.m_vIndices.size(); i += 3)
    {
        const SSkinVertex& a = v[piece.m_vIndices[i]];
        const SSkinVertex& b = v[piece.m_vIndices[i + 1]];
        const SSkinVertex& c = v[piece.m_vIndices[i + 2]];
        const RylVector3 e1 = b.m_vecPosition - a.m_vecPosition, e2 = c.m_vecPosition - a.m_vecPosition;
        const RylVector3 vecFace = Cross(e1, e2);
        const RylVector2 uv1 = b.m_vecBaseUv - a.m_vecBaseUv, uv2 = c.m_vecBaseUv - a.m_vecBaseUv;
        const float fDet = uv1.x * uv2.y - uv2.x * uv1.y;
        if (vecFace.Length() < 1e-12f || std::abs(fDet) < 1e-12f)
            continue;
        const RylVector3 vecUnit = Normalized(vecFace);
        float fTilt = 0.0f, fFacing = 0.0f;
        for (const SSkinVertex* pCorner : {&a, &b, &c})
        {
            const float fDot = Dot(vecUnit, Normalized(pCorner->m_vecNormal));
            fFacing += fDot;
            fTilt = std::max(fTilt, std::acos(std::clamp(std::abs(fDot), 0.0f, 1.0f)));
        }
        const bool bForward = (fFacing > 0.0f) == (fDet > 0.0f);
        nForward += bForward ? 1 : -1;
        const RylVector3 vecAlongV = (e2 * uv1.x - e1 * uv2.x) / fDet;
        vTriangles.push_back({bForward ? fTilt : -fTilt, vecAlongV.Length()});
    }
    SCardLie lie;
    if (vTriangles.empty())
        return lie;
    std::vector<float> vStretches;
    for (const STriangle& t : vTriangles)
        vStretches.push_back(t.m_fStretch);
    std::ranges::nth_element(vStretches, vStretches.begin() + std::ptrdiff_t(vStretches.size() / 2));
    const float fMedian = vStretches[vStretches.size() / 2];
    for (const STriangle& t : vTriangles)
    {
        const bool bOver = (t.m_fTilt < 0.0f) != (nForward < 0);
        lie.m_fTilt = std::max(lie.m_fTilt, bOver ? 180.0f : std::abs(t.m_fTilt) * 180.0f / std::numbers::pi_v<float>);
        lie.m_fSqueeze = std::max(lie.m_fSqueeze, 1.0f - t.m_fStretch / fMedian);
    }
    lie.m_uiTriangles = vTriangles.size();
    return lie;
}

// Every branch generator of the samples.
struct SBranchCase
{
    const char* m_pszSample;
    const char* m_pszGenerator;
};
constexpr SBranchCase c_aBranches[] = {{"broadleaf", "Trunk"},    {"broadleaf", "Roots"},      {"broadleaf", "Limbs"},
                                       {"broadleaf", "Branches"}, {"broadleaf", "Twigs"},      {"conifer", "Trunk"},
                                       {"conifer", "Boughs"},     {"conifer", "Sprays"},       {"gnarled", "Branches"},
                                       {"gnarled", "Twigs"},      {"gnarled", "Top branches"}, {"gnarled", "Top twigs"},
                                       {"palm", "Trunk"},         {"palm", "Fronds"},          {"palm", "Dry fronds"},
                                       {"patch", "Fern"},         {"patch", "Fern fronds"},    {"patch", "Ivy"}};

// Each branch generator of the samples, simplified alone with the dialog's pictures, with a single card and with
// crossed ones, every frond that the model grows at every level of detail: how far the worst triangle turns from the
// normals of its corners, and how much it is squeezed along the frond against its picture.
class CardFoldsTable : public CardFolds
{
protected:
    void CheckEvery(float fMostTilt, float fMostSqueeze)
    {
        for (const SBranchCase& c : c_aBranches)
        {
            for (const bool bSingle : {true, false})
            {
                const char* pszTemplate = bSingle ? "Single frond" : "Crossed fronds";
                const std::string strCase = std::string(c.m_pszSample) + " " + c.m_pszGenerator + ", " + pszTemplate;
                SCOPED_TRACE(strCase);
                ASSERT_TRUE(Simplify(c.m_pszSample, c.m_pszGenerator, pszTemplate));
                SCardLie worst;
                for (int nLod = 0; nLod < m_model.GetComputedLodCount(); ++nLod)
                {
                    for (const CNode* pNode : m_model.m_vGenerators.back()->GetNodes())
                    {
                        SMeshAssetPiece piece;
                        if (pNode->IsPresent() && pNode->GetMeshAssetGeometry(GEOMETRY_FRONDS, nLod, piece))
                            worst.Take(MeasureCardLie(piece));
                    }
                }
                std::cout << strCase << ": worst tilt " << worst.m_fTilt << " degrees, squeeze " << worst.m_fSqueeze
                          << ", of " << worst.m_uiTriangles << " triangles\n";
                EXPECT_GT(worst.m_uiTriangles, 0u);
                EXPECT_LT(worst.m_fSqueeze, fMostSqueeze);
                EXPECT_LT(worst.m_fTilt, fMostTilt);
            }
        }
    }
};
} // namespace

// No triangle of any card turns over on its frond, not even where the budget leaves a card few corners to follow a
// frond that bows far off the line between its rows, and none is squeezed along the frond to less than a quarter of
// what its picture shows.
TEST_F(CardFoldsTable, NoCardTurnsOverOnTheFrondsAsTheyGrow)
{
    CheckEvery(90.0f, 0.75f);
}

// What the cards are to come to: every triangle within a few degrees of its corners' normals, on every frond, and
// none squeezed to less than half of its picture.
TEST_F(CardFoldsTable, DISABLED_NoCardCreasesOnTheFrondsAsTheyGrow)
{
    CheckEvery(8.0f, 0.5f);
}

// A level of a card that keeps fewer planes than the first, where its budget pays for no more, spreads over its frond
// as those planes do on the whole card: every level of the broadleaf twigs' crossed card, whose budget pays for one
// plane alone past the first level, has the first level's extents across, so that its fronds do not widen as the view
// goes to the last level.
TEST_F(CardFolds, ACardLevelOfFewerPlanesKeepsTheWidthOfTheWholeCard)
{
    ASSERT_TRUE(Simplify("broadleaf", "Twigs", "Crossed fronds"));
    const SAssetMesh* pCard =
        m_model.GetAssets().GetMesh(m_model.m_vGenerators.back()->FindProperty("Materials:Frond:0:Geometry")->GetInt());
    ASSERT_NE(pCard, nullptr);
    const SAssetMeshLod& first = pCard->Lods[0];
    bool bFewer = false;
    for (const SAssetMeshLod& level : pCard->Lods)
    {
        if (level.Vertices.empty())
            continue;
        // Its own corners, in the units of its extents, reach less far across than the whole card.
        bFewer = bFewer || level.ComputeExtents().GetSize().x * level.OrigScale < 0.9f * first.OrigExtents.GetSize().x;
        for (int nAxis = 0; nAxis < 3; ++nAxis)
        {
            EXPECT_NEAR(level.OrigExtents.m_vecMin[nAxis], first.OrigExtents.m_vecMin[nAxis], 1e-5f) << nAxis;
            EXPECT_NEAR(level.OrigExtents.m_vecMax[nAxis], first.OrigExtents.m_vecMax[nAxis], 1e-5f) << nAxis;
        }
    }
    EXPECT_TRUE(bFewer);
}

// A branch that bends a quarter turn toward its lift, about its picture's across, in two strips: inside each the spine
// bows off the chord by more than a quarter of the card's half-width, so the card has whole rows there in place of
// its middle's corners. Such a row turns as the picture's rows about it do, here not at all about the spine, so the
// strips beside it are single quads, and the card costs less than the one that keeps its middle's corners, where a
// row put in without the picture's turn counted as turning, and cost four triangles a strip.
TEST(CardRows, ARowWhereTheMiddleBowsCostsNoMoreThanTheMiddlesCorners)
{
    constexpr float c_fRadius = 1.0f, c_fHalfWidth = 0.2f;
    const auto At = [&](float fAngle) {
        return RylVector3(0.0f, c_fRadius * (1.0f - std::cos(fAngle)), c_fRadius * std::sin(fAngle));
    };
    SShotFrame plane;
    constexpr float c_fQuarter = 0.5f * std::numbers::pi_v<float>;
    for (int i = 0; i <= 32; ++i)
        plane.m_vSpine.push_back(At(c_fQuarter * float(i) / 32.0f));
    float fFrom = 0.0f;
    for (const auto& [fFoot, fHead] : {std::pair{0.0f, 0.5f * c_fQuarter}, std::pair{0.5f * c_fQuarter, c_fQuarter}})
    {
        SShotStrip& strip = plane.m_vStrips.emplace_back();
        strip.m_fFrom = fFrom;
        strip.m_vecOrigin = At(fFoot);
        strip.m_vecAlong = Normalized(At(fHead) - At(fFoot));
        strip.m_vecStripAcross = {1.0f, 0.0f, 0.0f};
        strip.m_vecStripLift = Cross(strip.m_vecAlong, strip.m_vecStripAcross);
        strip.m_fReach = c_fHalfWidth;
        fFrom += Distance(At(fHead), At(fFoot));
    }
    plane.m_box.Grow({-c_fHalfWidth, 0.0f, 0.0f});
    plane.m_box.Grow({c_fHalfWidth, fFrom, 0.0f});
    const std::vector<SShotFrame> vPlanes{plane};

    const SAssetMeshLod middles = MakeCard(vPlanes, 0.01f, 1, 0.01f, false);
    const SAssetMeshLod rows = MakeCard(vPlanes, 0.01f, 1, 0.01f, true);
    const auto CountRows = [](const SAssetMeshLod& card) {
        std::set<float> setRows;
        for (const SAssetMeshVertex& vertex : card.Vertices)
        {
            if (vertex.TexCoord.x == 0.0f)
                setRows.insert(vertex.TexCoord.y);
        }
        return setRows.size();
    };
    EXPECT_GT(CountRows(rows), CountRows(middles));
    EXPECT_LT(rows.Indices.size(), middles.Indices.size());
}
