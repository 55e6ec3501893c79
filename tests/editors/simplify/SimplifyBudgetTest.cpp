// What fronds cost: every branch generator of the samples simplified alone with the dialog's defaults, the tree's
// triangles counted as the statistics count them at each level of detail, before and after, with what the fronds
// replace and what they draw.
#include "editors/simplify/Simplification.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "framework/files/ProgramFiles.h"
#include "framework/text/Format.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "support/framework/TempFolder.h"
#include "support/model/ModelFixture.h"
#include "support/tree_window/WindowFixture.h"

#include <iostream>
#include <map>
#include <sstream>

namespace
{
class SimplifyBudget : public CTreeWindowTest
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

    CTempFolder m_folder;
};

// A generator's row: at each level, the tree's triangles before and after, and those of what the fronds replace and
// of the fronds.
struct SBudgetRow
{
    std::string m_strName; // the sample's and the generator's
    std::vector<int> m_vBefore, m_vAfter, m_vReplaced, m_vFronds;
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
// where what they replace draws nothing. The help page's table gives these figures as they are counted.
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
            const auto it = std::ranges::find(m_model.m_vGenerators, strGenerator, &CGenerator::GetName);
            ASSERT_NE(it, m_model.m_vGenerators.end());
            m_model.SetAllSelected(false, false);
            (*it)->SetSelected(true);
            const std::vector<SSimplifyPart> vParts = PlanSimplification(m_model, ChooseGeneratorsToSimplify(m_model));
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
            for (size_t i = 0; i < vRest.size(); ++i)
            {
                SCOPED_TRACE("level " + std::to_string(i + 1));
                EXPECT_GT(row.m_vFronds[0], 0);
                EXPECT_LE(row.m_vFronds[i], dShare * row.m_vReplaced[i]);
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
    m_model.SetAllSelected(false, false);
    const auto it = std::ranges::find(m_model.m_vGenerators, "Roots", &CGenerator::GetName);
    ASSERT_NE(it, m_model.m_vGenerators.end());
    (*it)->SetSelected(true);
    const std::vector<SSimplifyPart> vParts = PlanSimplification(m_model, ChooseGeneratorsToSimplify(m_model));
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
