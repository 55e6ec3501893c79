// What fronds cost: every branch generator of the samples simplified alone with the dialog's defaults, the tree's
// triangles counted as the statistics count them at each level of detail, before and after, with what the fronds
// replace and what they draw.
#include "editors/simplify/OpenGLShotMaker.h"
#include "editors/simplify/Simplification.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/files/ProgramFiles.h"
#include "framework/text/Format.h"
#include "model/TreeModel.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "support/editors/SimplifyFixture.h"
#include "support/editors/TreeViews.h"
#include "support/framework/TempFolder.h"
#include "support/model/ModelFixture.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <numeric>
#include <sstream>

namespace
{
class SimplifyBudget : public CSimplifyTest
{
protected:
    SimplifyBudget() { Show({320, 320}); }

    int CountAt(int nLod)
    {
        m_model.m_sLod.m_nCurrentIndex = nLod;
        m_model.UpdateRenderBatches();
        return m_model.m_sStatistics.GetTreeTriangleCount();
    }

    std::vector<int> CountLevels()
    {
        EXPECT_TRUE(m_model.ComputeAndCull());
        const int nCurrent = m_model.m_sLod.m_nCurrentIndex;
        std::vector<int> vCounts;
        for (int nLod = 0; nLod < std::max(m_model.m_sLod.m_nComputedCount, 1); ++nLod)
            vCounts.push_back(CountAt(nLod));
        m_model.m_sLod.m_nCurrentIndex = nCurrent;
        m_model.UpdateRenderBatches();
        return vCounts;
    }

    // At each level, the generators' nodes that draw anything, with all that grows on them.
    std::vector<int> CountDrawnNodes(const std::vector<CGenerator*>& vGenerators)
    {
        std::vector<int> vDrawn(size_t(std::max(m_model.m_sLod.m_nComputedCount, 1)));
        for (const CGenerator* pGenerator : vGenerators)
        {
            for (const CNode* pNode : pGenerator->GetNodes())
            {
                for (size_t i = 0; i < vDrawn.size() && pNode->IsPresent() && pNode->AreAncestorsPresent(); ++i)
                    vDrawn[i] += int(CountTriangles(*pNode, int(i)) > 0);
            }
        }
        return vDrawn;
    }

    // The names of the samples' branch generators, each with its sample.
    std::vector<std::pair<std::string, std::string>> ListBranchGenerators()
    {
        std::vector<std::pair<std::string, std::string>> vGenerators;
        for (const char* pszSample : {"broadleaf", "conifer", "gnarled", "palm", "patch"})
        {
            EXPECT_TRUE(m_window.Load(GetSamplesFolder() + "/" + pszSample + ".qzh"));
            for (const CGenerator* pGenerator : m_model.m_vGenerators)
            {
                if (!pGenerator->IsRootGenerator() && pGenerator->GetTemplateNode()->GetClassName() == "Spine")
                    vGenerators.emplace_back(pszSample, pGenerator->GetName());
            }
        }
        return vGenerators;
    }

    // Replaces the generator by fronds with the dialog's defaults; answers the fronds' generators, empty on failure.
    std::vector<CGenerator*> SimplifyWithDefaults(CGenerator& generator, const std::string& strFolder)
    {
        m_model.SetAllSelected(false, false);
        generator.SetSelected(true);
        const std::vector<SSimplifyPart> vParts = PlanSimplification(m_model, ChooseGeneratorsToSimplify(m_model));
        if (vParts.size() != 1)
            return {};
        const SSimplifyChoice choice{.m_strTemplate = GetFrondTemplateFolder() + ProposeFrondTemplate(vParts) + ".qnp",
                                     .m_strFolder = strFolder,
                                     .m_strName = generator.GetName() + " frond",
                                     .m_nPasses = 1};
        if (!Simplify(m_window, vParts, choice))
            return {};
        return m_model.GetSelectedGenerators();
    }

    CTempFolder m_folder;
};

// Where a generator's nodes draw at each level of detail, as counts in the cells of a coarse grid over the box in
// which all of them start.
class CCrownCells
{
public:
    static constexpr int c_nSide = 3;

    explicit CCrownCells(const std::vector<CGenerator*>& vGenerators)
    {
        for (const CGenerator* pGenerator : vGenerators)
        {
            for (const CNode* pNode : pGenerator->GetNodes())
            {
                if (pNode->IsPresent() && pNode->AreAncestorsPresent())
                    m_box.Grow(pNode->GetStartPosition());
            }
        }
    }

    // At each of that many levels, the nodes of the generators that draw anything there, cell by cell.
    std::vector<std::vector<int>> Count(const std::vector<CGenerator*>& vGenerators, int nLevels) const
    {
        std::vector<std::vector<int>> vCounts(size_t(nLevels), std::vector<int>(c_nSide * c_nSide * c_nSide));
        for (const CGenerator* pGenerator : vGenerators)
        {
            for (const CNode* pNode : pGenerator->GetNodes())
            {
                if (!pNode->IsPresent() || !pNode->AreAncestorsPresent())
                    continue;
                for (int nLod = 0; nLod < nLevels; ++nLod)
                    vCounts[size_t(nLod)][FindCell(pNode->GetStartPosition())] += int(CountTriangles(*pNode, nLod) > 0);
            }
        }
        return vCounts;
    }

private:
    size_t FindCell(const RylVector3& vecAt) const
    {
        size_t uiCell = 0;
        for (int nAxis = 0; nAxis < 3; ++nAxis)
        {
            const float fExtent = m_box.m_vecMax[nAxis] - m_box.m_vecMin[nAxis];
            const float fShare = fExtent > 0.0f ? (vecAt[nAxis] - m_box.m_vecMin[nAxis]) / fExtent : 0.0f;
            uiCell = uiCell * c_nSide + size_t(std::clamp(int(fShare * c_nSide), 0, c_nSide - 1));
        }
        return uiCell;
    }

    RylBoundingBox m_box;
};

// A generator's row: at each level, the tree's triangles before and after, and those of what the fronds replace and
// of the fronds.
struct SBudgetRow
{
    std::string m_strName; // the sample's and the generator's
    std::vector<int> m_vBefore, m_vAfter, m_vReplaced, m_vFronds;
    std::vector<int> m_vBranchesDrawn, m_vFrondsDrawn; // the nodes that draw anything
};

std::string FormatCount(int nCount)
{
    std::string strDigits = std::to_string(nCount);
    for (int i = int(strDigits.size()) - 3; i > 0; i -= 3)
        strDigits.insert(size_t(i), ",");
    return strDigits;
}

// The table's columns: the levels of the sample with the most of them.
constexpr size_t c_uiShownLevels = 3;

// The row as the help page's table prints it, with a dash for each level that the sample does not have.
std::string FormatRow(const SBudgetRow& row)
{
    std::string strLine = "| " + row.m_strName + " |";
    for (size_t i = 0; i < std::max(row.m_vBefore.size(), c_uiShownLevels); ++i)
    {
        strLine += i >= row.m_vBefore.size()
                       ? " – | – |"
                       : " " + FormatCount(row.m_vBefore[i]) + " → " + FormatCount(row.m_vAfter[i]) + " | " +
                             FormatCount(row.m_vReplaced[i]) + " → " + FormatCount(row.m_vFronds[i]) + " |";
    }
    return strLine;
}

// The rows of the help page's table of triangles, by their first cell, as the page prints them.
std::map<std::string, std::string> ReadBudgetTable(const std::string& strPage)
{
    std::map<std::string, std::string> mapRows;
    std::istringstream lines(strPage);
    bool bInTable = false;
    for (std::string strLine; std::getline(lines, strLine);)
    {
        if (strLine.starts_with("| generator | tree at the first level"))
            bInTable = true;
        else if (!strLine.starts_with("|"))
            bInTable = false;
        else if (bInTable && !strLine.starts_with("|---"))
            mapRows[strLine.substr(2, strLine.find(" |") - 2)] = strLine;
    }
    return mapRows;
}
} // namespace

// With the dialog's defaults, at every level of detail, the fronds of every branch generator of the samples draw at
// most half the triangles of what they replace, at most a quarter where they stand for the largest of them, and none
// where what they replace draws nothing; wherever that draws anything, some fronds are drawn, and where fewer of the
// branches are drawn than at the level before, fewer fronds are too. The help page's table gives these figures as they
// are counted.
TEST_F(SimplifyBudget, FrondsCostAFractionOfWhatTheyReplaceAtEveryLevel)
{
    const std::optional<std::string> page = ReadWholeFile(SysApp().GetApplicationFolder() + "/../docs/simplify.md");
    ASSERT_TRUE(page);
    const std::map<std::string, std::string> mapShown = ReadBudgetTable(*page);
    const std::map<std::string, double> mapLargest = {
        {"broadleaf Limbs", 0.25}, {"conifer Boughs", 0.25}, {"gnarled Branches", 0.25}};
    std::vector<SBudgetRow> vRows;
    for (const char* pszSample : {"broadleaf", "conifer", "gnarled", "palm", "patch"})
    {
        const std::string strModel = GetSamplesFolder() + "/" + pszSample + ".qzh";
        ASSERT_TRUE(m_window.Load(strModel));
        std::vector<std::string> vBranches;
        for (const CGenerator* pGenerator : m_model.m_vGenerators)
        {
            if (!pGenerator->IsRootGenerator() && pGenerator->GetTemplateNode()->GetClassName() == "Spine")
                vBranches.push_back(pGenerator->GetName());
        }
        for (const std::string& strGenerator : vBranches)
        {
            SBudgetRow& row = vRows.emplace_back(SBudgetRow{.m_strName = std::string(pszSample) + " " + strGenerator});
            SCOPED_TRACE(row.m_strName);
            ASSERT_TRUE(m_window.Load(strModel));
            row.m_vBefore = CountLevels();
            CGenerator* pGenerator = Find(strGenerator);
            ASSERT_TRUE(pGenerator);
            row.m_vBranchesDrawn = CountDrawnNodes({pGenerator});
            const std::vector<SSimplifyPart> vParts = PlanOnly(strGenerator);
            ASSERT_EQ(vParts.size(), 1u);
            const std::string strFolder = m_folder.Path(std::to_string(vRows.size()));
            const SSimplifyChoice choice{.m_strTemplate =
                                             GetFrondTemplateFolder() + ProposeFrondTemplate(vParts) + ".qnp",
                                         .m_strFolder = strFolder,
                                         .m_strName = strGenerator + " frond",
                                         .m_nPasses = 1};
            ASSERT_TRUE(Simplify(m_window, vParts, choice));
            row.m_vAfter = CountLevels();
            // Without their fronds the fronds' generators draw nothing: the rest of the tree is what stays.
            const std::vector<CGenerator*> vFronds = m_model.GetSelectedGenerators();
            ASSERT_FALSE(vFronds.empty());
            row.m_vFrondsDrawn = CountDrawnNodes(vFronds);
            for (CGenerator* pFrond : vFronds)
                SetProperty(pFrond, "Geometry Types:Frond", 0);
            const std::vector<int> vRest = CountLevels();
            ASSERT_EQ(vRest.size(), row.m_vBefore.size());
            ASSERT_EQ(row.m_vAfter.size(), row.m_vBefore.size());
            for (size_t i = 0; i < vRest.size(); ++i)
            {
                row.m_vReplaced.push_back(row.m_vBefore[i] - vRest[i]);
                row.m_vFronds.push_back(row.m_vAfter[i] - vRest[i]);
            }
            const std::string strPrinted = FormatRow(row);
            std::cout << strPrinted << '\n';
            const auto itLargest = mapLargest.find(row.m_strName);
            const double dShare = itLargest != mapLargest.end() ? itLargest->second : 0.5;
            // The fronds thin from level to level no later than the branches do, and never to none while the
            // branches still draw.
            for (size_t i = 0; i < vRest.size(); ++i)
            {
                SCOPED_TRACE("level " + std::to_string(i + 1));
                EXPECT_EQ(row.m_vFronds[i] > 0, row.m_vReplaced[i] > 0);
                EXPECT_LE(row.m_vFronds[i], dShare * row.m_vReplaced[i]);
                EXPECT_EQ(row.m_vFrondsDrawn[i] > 0, row.m_vBranchesDrawn[i] > 0);
                EXPECT_LE(row.m_vFrondsDrawn[i], row.m_vBranchesDrawn[i]);
                if (i > 0 && row.m_vBranchesDrawn[i] < row.m_vBranchesDrawn[i - 1])
                {
                    EXPECT_LT(row.m_vFrondsDrawn[i], row.m_vFrondsDrawn[i - 1]);
                }
            }
            const auto itShown = mapShown.find(row.m_strName);
            EXPECT_TRUE(itShown != mapShown.end() && itShown->second == strPrinted)
                << "the help page's row would now read:\n"
                << strPrinted;
        }
    }
    EXPECT_EQ(vRows.size(), 18u);
    EXPECT_EQ(mapShown.size(), vRows.size());
}

// Where what the fronds replace draws nothing, they draw nothing either, in the saved model as well: the broadleaf's
// roots are gone from its second level on.
TEST_F(SimplifyBudget, FrondsAreLeftOutWhereWhatTheyReplaceDrawsNothingAlsoOnceSaved)
{
    ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/broadleaf.qzh"));
    const std::vector<int> vBefore = CountLevels();
    ASSERT_EQ(vBefore.size(), 3u);
    const std::vector<SSimplifyPart> vParts = PlanOnly("Roots");
    ASSERT_EQ(vParts.size(), 1u);
    ASSERT_TRUE(Simplify(m_window, vParts,
                         {.m_strTemplate = GetFrondTemplateFolder() + ProposeFrondTemplate(vParts) + ".qnp",
                          .m_strFolder = m_folder.Path(),
                          .m_strName = "roots",
                          .m_nPasses = 1}));
    const std::vector<int> vAfter = CountLevels();
    EXPECT_LT(vAfter[0], vBefore[0]);
    EXPECT_EQ(vAfter[1], vBefore[1]);
    EXPECT_EQ(vAfter[2], vBefore[2]);
    ASSERT_TRUE(m_window.Save(m_folder.Path("tree.qzh")));
    ASSERT_TRUE(m_window.Load(m_folder.Path("tree.qzh")));
    EXPECT_EQ(CountLevels(), vAfter);
}

// Thinned to their budget at the lower levels of detail, the fronds stand over the crown as the branches that they
// replace draw there: in each cell of a coarse grid of the crown that holds a fair share of the branches drawn at a
// level, the fronds drawn there hold at least half that share of the fronds drawn, so that no part of the crown goes
// bare where the branches still draw. QUERCORIA_SPREAD_VIEWS names a folder for pictures of every level from four
// sides, before and after, of the generators whose fronds thin.
TEST_F(SimplifyBudget, FrondsThinOverTheWholeCrownAsTheBranchesDraw)
{
    const char* pszKeep = std::getenv("QUERCORIA_SPREAD_VIEWS");
    constexpr double c_dFairShare = 0.04;
    constexpr int c_nFewest = 12;
    for (const auto& [strSample, strGenerator] : ListBranchGenerators())
    {
        const std::string strName = strSample + " " + strGenerator;
        SCOPED_TRACE(strName);
        ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/" + strSample + ".qzh"));
        ASSERT_TRUE(m_model.ComputeAndCull());
        const int nLevels = std::max(m_model.m_sLod.m_nComputedCount, 1);
        CGenerator* pGenerator = Find(strGenerator);
        ASSERT_TRUE(pGenerator);
        const CCrownCells cells({pGenerator});
        const std::vector<std::vector<int>> vBranches = cells.Count({pGenerator}, nLevels);
        std::vector<RylImage> vBefore;
        RylBoundingBox box = MeasureTree(m_model, 0);
        const auto Picture = [&](std::vector<RylImage>& vPictures) {
            m_model.m_sLod.m_ePreviewStyle = ELodPreviewStyle::Manual;
            for (int nLod = 0; nLod < nLevels; ++nLod)
            {
                m_model.m_sLod.m_fManualFraction = nLevels > 1 ? float(nLod) / float(nLevels - 1) : 0.0f;
                for (const bool bBack : {false, true})
                {
                    for (const ETreeView eView : {ETreeView::Front, ETreeView::Side})
                    {
                        vPictures.push_back(RenderTreeView(m_window, FrameTreeView(eView, box, bBack), 256, 1));
                    }
                }
            }
            m_model.m_sLod.m_fManualFraction = 0.0f;
            Frame();
        };
        if (pszKeep)
            Picture(vBefore);

        const std::vector<CGenerator*> vFronds = SimplifyWithDefaults(*pGenerator, m_folder.Path(strName));
        ASSERT_FALSE(vFronds.empty());
        ASSERT_TRUE(m_model.ComputeAndCull());
        const std::vector<std::vector<int>> vDrawn = cells.Count(vFronds, nLevels);
        bool bThins = false;
        for (int nLod = 0; nLod < nLevels; ++nLod)
        {
            SCOPED_TRACE("level " + std::to_string(nLod + 1));
            const std::vector<int>& vB = vBranches[size_t(nLod)];
            const std::vector<int>& vF = vDrawn[size_t(nLod)];
            const int nB = std::accumulate(vB.begin(), vB.end(), 0);
            const int nF = std::accumulate(vF.begin(), vF.end(), 0);
            std::cout << strName << " level " << nLod + 1 << ": " << nF << " fronds for " << nB << " branches;";
            bThins |= nF < nB;
            for (size_t uiCell = 0; uiCell < vB.size(); ++uiCell)
            {
                if (vB[uiCell] == 0)
                    continue;
                const double dBranchShare = double(vB[uiCell]) / nB;
                const double dFrondShare = nF > 0 ? double(vF[uiCell]) / nF : 0.0;
                std::cout << ' ' << vF[uiCell] << '/' << vB[uiCell];
                if (dBranchShare >= c_dFairShare && vB[uiCell] >= c_nFewest)
                {
                    EXPECT_GE(dFrondShare, 0.5 * dBranchShare)
                        << "cell " << uiCell << ": " << vF[uiCell] << " of " << nF << " fronds, " << vB[uiCell]
                        << " of " << nB << " branches";
                }
            }
            std::cout << '\n';
        }
        if (!pszKeep || !bThins)
            continue;
        std::vector<RylImage> vAfter;
        Picture(vAfter);
        for (size_t i = 0; i < vAfter.size(); ++i)
        {
            const std::string strView = strName + " L" + std::to_string(i / 4 + 1) + " " + std::to_string(i % 4);
            vBefore[i].Save(JoinPath(pszKeep, strView + " before.png"));
            vAfter[i].Save(JoinPath(pszKeep, strView + " after.png"));
        }
    }
}

// Branches all of one length thin to what the fronds' share of their triangles holds, not to none: where each branch
// draws only a few triangles, fewer fronds stand for them, yet some do at every level at which the branches draw. The
// conifer's sprays, each of one length, draw two triangles apiece at the last level.
TEST_F(SimplifyBudget, BranchesOfOneLengthThinToTheBudgetAndNotToNone)
{
    ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/conifer.qzh"));
    CGenerator* pBranches = Find("Sprays");
    ASSERT_TRUE(pBranches);
    CSplineProperty& length = GetCurve(pBranches, "Spine:Length");
    length.SetVariance(0.0f);
    length.SetParentPreset(ECurvePreset::Max);
    const std::vector<int> vBefore = CountLevels();
    const int nLevels = int(vBefore.size());
    ASSERT_GE(nLevels, 2);
    const std::vector<int> vBranchesDrawn = CountDrawnNodes({pBranches});
    const std::vector<CGenerator*> vFronds = SimplifyWithDefaults(*pBranches, m_folder.Path());
    ASSERT_FALSE(vFronds.empty());
    const std::vector<int> vAfter = CountLevels();
    const std::vector<int> vFrondsDrawn = CountDrawnNodes(vFronds);
    for (CGenerator* pFrond : vFronds)
        SetProperty(pFrond, "Geometry Types:Frond", 0);
    const std::vector<int> vRest = CountLevels();
    bool bThinned = false;
    for (int nLod = 0; nLod < nLevels; ++nLod)
    {
        SCOPED_TRACE("level " + std::to_string(nLod + 1));
        const int nReplaced = vBefore[size_t(nLod)] - vRest[size_t(nLod)];
        const int nFronds = vAfter[size_t(nLod)] - vRest[size_t(nLod)];
        std::cout << "level " << nLod + 1 << ": " << vFrondsDrawn[size_t(nLod)] << " fronds, "
                  << vBranchesDrawn[size_t(nLod)] << " branches, " << nFronds << " triangles for " << nReplaced << '\n';
        EXPECT_EQ(vFrondsDrawn[size_t(nLod)] > 0, vBranchesDrawn[size_t(nLod)] > 0);
        EXPECT_LE(nFronds, nReplaced / 4);
        bThinned |= vFrondsDrawn[size_t(nLod)] > 0 && vFrondsDrawn[size_t(nLod)] < vBranchesDrawn[size_t(nLod)];
    }
    EXPECT_TRUE(bThinned);
}

// Where a level draws only a share of the fronds, those drawn grow wider, as the tree's own leaves thin and grow, so
// that the crown covers about as much of each view at the lower levels, against the original at the same level, as
// at the first: the conifer's sprays keep a quarter of their fronds at the last level, the broadleaf's twigs a half.
// From above, the one plane of the coarsest cards of the twigs stands on edge, and covers less.
TEST_F(SimplifyBudget, ThinnedFrondsCoverAtEachLevelAboutWhatTheOriginalCoversThere)
{
    constexpr double c_dLeastSide = 0.85, c_dLeastAbove = 0.75, c_dMost = 1.35;
    for (const auto& [strSample, strGenerator] :
         std::vector<std::pair<std::string, std::string>>{{"conifer", "Sprays"}, {"broadleaf", "Twigs"}})
    {
        SCOPED_TRACE(strSample + " " + strGenerator);
        ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/" + strSample + ".qzh"));
        ASSERT_TRUE(m_model.ComputeAndCull());
        const int nLevels = std::max(m_model.m_sLod.m_nComputedCount, 1);
        ASSERT_EQ(nLevels, 3);
        const RylBoundingBox box = MeasureTree(m_model, 0);
        const auto Picture = [&]() {
            std::vector<RylImage> vPictures;
            m_model.m_sLod.m_ePreviewStyle = ELodPreviewStyle::Manual;
            for (int nLod = 0; nLod < nLevels; ++nLod)
            {
                m_model.m_sLod.m_fManualFraction = float(nLod) / float(nLevels - 1);
                for (const ETreeView eView : c_aeTreeViews)
                    vPictures.push_back(RenderTreeView(m_window, FrameTreeView(eView, box), 256, 1));
            }
            m_model.m_sLod.m_fManualFraction = 0.0f;
            Frame();
            return vPictures;
        };
        const std::vector<RylImage> vBefore = Picture();
        const auto it = std::ranges::find(m_model.m_vGenerators, strGenerator, &CGenerator::GetName);
        ASSERT_NE(it, m_model.m_vGenerators.end());
        ASSERT_FALSE(SimplifyWithDefaults(**it, m_folder.Path(strSample)).empty());
        ASSERT_TRUE(m_model.ComputeAndCull());
        const std::vector<RylImage> vAfter = Picture();
        const size_t uiViews = c_aeTreeViews.size();
        for (size_t i = uiViews; i < vAfter.size(); ++i)
        {
            const ETreeView eView = c_aeTreeViews[i % uiViews];
            SCOPED_TRACE("level " + std::to_string(i / uiViews + 1) + ", " + GetViewName(eView));
            const SViewCoverage first = CompareCoverage(vBefore[i % uiViews], vAfter[i % uiViews]);
            const SViewCoverage level = CompareCoverage(vBefore[i], vAfter[i]);
            const double dKept = (level.m_dAfter / level.m_dBefore) / (first.m_dAfter / first.m_dBefore);
            std::cout << strSample << " " << strGenerator << " level " << i / uiViews + 1 << " " << GetViewName(eView)
                      << ": covers " << level.m_dBefore << " -> " << level.m_dAfter << ", " << dKept
                      << " of the first level's share\n";
            EXPECT_GE(dKept, eView == ETreeView::Above ? c_dLeastAbove : c_dLeastSide);
            EXPECT_LE(dKept, c_dMost);
        }
    }
}

// With the degradation's "Use lowest LOD mesh" on, every level wears the coarsest card level that draws anything: the
// broadleaf's roots draw nothing at the last level, where their card keeps no face, and their fronds still show at the
// first level, as the roots do, and at no other.
TEST_F(SimplifyBudget, TheLowestCardLevelThatDrawsServesEveryLevelUnderDegradation)
{
    ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/broadleaf.qzh"));
    ASSERT_TRUE(m_model.ComputeAndCull());
    const auto it = std::ranges::find(m_model.m_vGenerators, "Roots", &CGenerator::GetName);
    ASSERT_NE(it, m_model.m_vGenerators.end());
    const std::vector<CGenerator*> vFronds = SimplifyWithDefaults(**it, m_folder.Path());
    ASSERT_EQ(vFronds.size(), 1u);
    const auto CountFronds = [&](int nLod) {
        int nTriangles = 0;
        for (const CNode* pNode : vFronds[0]->GetNodes())
            nTriangles += CountTriangles(*pNode, nLod);
        return nTriangles;
    };
    ASSERT_TRUE(m_model.ComputeAndCull());
    const int nFull = CountFronds(0);
    ASSERT_GT(nFull, 0);
    CGenerator* pTree = m_model.GetTreeGenerator();
    SetProperty(pTree, "Degradation:Enabled", 1);
    SetProperty(pTree, "Degradation:Use lowest LOD mesh", 1);
    ASSERT_TRUE(m_model.ComputeAndCull());
    const int nCoarsest = CountFronds(0);
    EXPECT_GT(nCoarsest, 0);
    EXPECT_LE(nCoarsest, nFull);
    EXPECT_EQ(CountFronds(1), 0);
    EXPECT_EQ(CountFronds(2), 0);
}
