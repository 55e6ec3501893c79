// What the simplification takes from those who call it directly.
#include "editors/simplify/OpenGLShotMaker.h"
#include "editors/simplify/Simplification.h"
#include "model/graph/Generator.h"
#include "support/framework/TempFolder.h"
#include "support/tree_window/WindowFixture.h"

namespace
{
// A trunk with branches that carry leaves, never saved.
class SimplifyCallers : public CTreeWindowTest
{
protected:
    SimplifyCallers()
    {
        m_pTrunk = AddTrunk();
        m_pBranches = Add("Spine", m_pTrunk, 2);
        m_pBranches->SetName("Branches");
        SetProperty(m_pBranches, "Generation:First", 0.5);
        m_pLeaves = Add("Leaf", m_pBranches, 4);
        m_pLeaves->SetName("Leaves");
        Show({320, 320});
        EXPECT_TRUE(m_model.ComputeAndCull());
    }

    std::vector<std::string> GeneratorNames() const
    {
        std::vector<std::string> vNames;
        for (const CGenerator* pGenerator : m_model.m_vGenerators)
            vNames.push_back(pGenerator->GetName());
        return vNames;
    }

    CGenerator* m_pTrunk;
    CGenerator* m_pBranches;
    CGenerator* m_pLeaves;
    CTempFolder m_folder;
};
} // namespace

// Given directly, what the menu would not offer is refused with its cause, and nothing is planned.
TEST_F(SimplifyCallers, APlanRefusesWhatTheMenuWouldNotOffer)
{
    struct SCase
    {
        CGenerator* m_pGenerator;
        const char* m_pszCause;
    };
    for (const SCase& c : {SCase{m_pLeaves, "The generator [Leaves] makes no branches"},
                           SCase{m_model.GetTreeGenerator(), "hangs below no other"}})
    {
        SCOPED_TRACE(c.m_pGenerator->GetName());
        m_app.m_strOutput.clear();
        EXPECT_TRUE(PlanSimplification(m_model, {c.m_pGenerator}).empty());
        EXPECT_NE(m_app.m_strOutput.find(c.m_pszCause), std::string::npos) << m_app.m_strOutput;
        // The menu refuses the leaves alone too, and with the branches takes the branches.
        m_model.SetAllSelected(false, false);
        c.m_pGenerator->SetSelected(true);
        EXPECT_TRUE(ChooseGeneratorsToSimplify(m_model).empty());
    }
    // A plan of the branches together with the leaves fails as a whole, so that a run cannot replace the leaves.
    m_app.m_strOutput.clear();
    const std::vector<std::string> vNames = GeneratorNames();
    EXPECT_TRUE(PlanSimplification(m_model, {m_pBranches, m_pLeaves}).empty());
    EXPECT_NE(m_app.m_strOutput.find("[Leaves] makes no branches"), std::string::npos) << m_app.m_strOutput;
    EXPECT_EQ(GeneratorNames(), vNames);
    EXPECT_EQ(PlanSimplification(m_model, {m_pBranches}).size(), 1u) << m_app.m_strOutput;
}

// A picture asked for at fewer pixels than the least side that a map has is made at that least side.
TEST_F(SimplifyCallers, PicturesSmallerThanTheLeastAreMadeAtTheLeast)
{
    const std::vector<SSimplifyPart> vParts = PlanSimplification(m_model, {m_pBranches});
    ASSERT_EQ(vParts.size(), 1u) << m_app.m_strOutput;
    const RylImage least = COpenGLShotMaker(m_window).RenderColor(*vParts[0].m_pNode, vParts[0].m_sFrame, 16, 1);
    ASSERT_FALSE(least.IsEmpty());
    for (const int nLongSide : {8, 1, 0})
    {
        SCOPED_TRACE(nLongSide);
        EXPECT_EQ(COpenGLShotMaker::GetMapSize(vParts[0].m_sFrame, nLongSide), std::pair(16, 16));
        const RylImage image =
            COpenGLShotMaker(m_window).RenderColor(*vParts[0].m_pNode, vParts[0].m_sFrame, nLongSide, 1);
        EXPECT_EQ(image.GetWidth(), least.GetWidth());
        EXPECT_EQ(image.GetHeight(), least.GetHeight());
    }
}
