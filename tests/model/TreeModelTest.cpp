/*
 * Builds small trees from stick and leaf generators and checks the model's bookkeeping: links and
 * the marks derived from them, properties set by name, the timeline, degradation, forces and
 * unique names. Many tests change the graph or a setting, call ComputeAndCull, and then look at
 * node counts or at NeedsCompute. Force changes are queued first and reach the nodes when
 * FlushForceRecomputes runs, so the force tests bring their nodes up to date beforehand to see
 * what marks them again. The name tests need no model.
 */
#include "framework/SearchSteps.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/UniqueNames.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Link.h"
#include "support/model/ModelFixture.h"

#include <gmock/gmock.h>

#include <array>
#include <climits>
#include <random>

using testing::ElementsAre;
using TreeModel = CModelTest;

TEST_F(TreeModel, StartsWithTheTreeGeneratorAndCanBeEmptied)
{
    CTreeModel model;
    ASSERT_EQ(model.m_vGenerators.size(), 1u);
    EXPECT_THAT(model.GetTreeGenerator()->GetNodes(), ElementsAre(model.m_pRootNode));
    EXPECT_TRUE(model.IsComputePending());

    m_model.Add("Stick", m_model.Add("Stick", m_pTree, 2), 3);
    CreateCollisionObject(&m_model);
    m_model.ComputeAndCull();
    // The force is deleted below while its recompute is still queued, so the queue must forget it;
    // a flush that kept the pointer would reach a deleted object.
    m_model.QueueForceRecompute(CreateForce(&m_model));
    const uint32_t uiTemplates = m_model.GetNodeTemplateCount();
    m_model.DeleteContents(/*bObjects=*/true, /*bTemplates=*/false);
    EXPECT_TRUE(m_model.m_vGenerators.empty() && m_model.m_vLinks.empty() && m_model.GetChildren().empty());
    EXPECT_TRUE(m_model.m_vForceObjects.empty() && m_model.m_vCollisionObjects.empty());
    EXPECT_EQ(m_model.GetNodeTemplateCount(), uiTemplates);
    m_model.FlushForceRecomputes(); // no deleted force may be reported
    EXPECT_EQ(m_model.m_pRootNode, nullptr);
    EXPECT_EQ(m_model.GetTreeGenerator(), nullptr);
    EXPECT_TRUE(m_model.Compute());
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(TreeModel, FindsTemplatesByIndexAndByClassName)
{
    const CTreeModel model;
    EXPECT_EQ(model.FindNodeTemplate("Tree"), model.GetNodeTemplate(ENodeKind::Start));
    EXPECT_EQ(model.FindNodeTemplate("Tre"), nullptr);
    // The index -1 wraps to 4294967295 as unsigned; it yields null, and the message shows it
    // signed again beside the valid range, 0 to 6.
    EXPECT_EQ(model.GetNodeTemplate(static_cast<uint32_t>(-1)), nullptr);
    EXPECT_TRUE(m_app.Printed("out of range (-1 not int [0, 7))"));
}

TEST_F(TreeModel, RefusesLinksThatWouldCloseACycle)
{
    CGenerator* pA = m_model.Add("Stick", m_pTree, 1);
    CGenerator* pB = m_model.Add("Stick", pA, 2);
    CGenerator* pC = m_model.Add("Stick", pB, 2);
    CGenerator* pLoose = m_model.Add("Stick", nullptr);
    m_model.ComputeAndCull();
    const std::vector<CLink*> vLinks = m_model.m_vLinks;

    // A on itself, then A below its child B and its grandchild C; the last pair closes no ring,
    // but the tree generator is refused as a target all the same.
    const std::pair<CGenerator*, CGenerator*> c_aRefused[] = {{pA, pA}, {pB, pA}, {pC, pA}, {pLoose, m_pTree}};
    for (const auto& [pSource, pTarget] : c_aRefused)
        EXPECT_EQ(CreateLink(&m_model, pSource, pTarget), nullptr);
    // Moving the end of an existing link passes the same check as making a new one.
    EXPECT_FALSE(vLinks[0]->SetSource(pC));
    EXPECT_EQ(m_model.m_vLinks.Get(), vLinks);
    // One A, two B on it and two C on each B: 1 * 2 * 2 = 4.
    EXPECT_EQ(pC->GetNodeCount(), 4u);

    // Moving a generator up its own line closes none.
    EXPECT_NE(CreateLink(&m_model, pA, pC), nullptr);
    ASSERT_TRUE(m_model.ComputeAndCull());
    // CreateLink replaces the parent that C had: two nodes on the single A remain, where a second
    // parent beside B would give 4 + 2 = 6.
    EXPECT_EQ(pC->GetNodeCount(), 2u);
    EXPECT_TRUE(IsConsistent(m_model));
}

TEST_F(TreeModel, WalksTheGraphChildrenFirst)
{
    CGenerator* pA = m_model.Add("Stick", m_pTree);
    CGenerator* pA1 = m_model.Add("Stick", pA);
    CGenerator* pB = m_model.Add("Stick", m_pTree);
    CGenerator* pB1 = m_model.Add("Stick", pB);
    // A null target is passed on purpose: neither list below may gain an entry from it.
    CreateLink(&m_model, pB1, nullptr);

    std::vector<CGenerator*> vFound;
    m_model.GetDescendantGenerators(m_pTree, vFound);
    EXPECT_THAT(vFound, ElementsAre(pA, pB, pA1, pB1));
    // The walk appends to what the list holds, so A stays in front, and the ancestors follow from
    // the nearest up.
    vFound = {pA};
    m_model.GetAncestorGenerators(pB1, vFound);
    EXPECT_THAT(vFound, ElementsAre(pA, pB, m_pTree));
}

TEST_F(TreeModel, KeepsTheGeneratorsMarksUpToDateFromItsLinks)
{
    CGenerator* pTrunk = m_model.Add("Stick", m_pTree, 1);
    CGenerator* pLeaves = m_model.Add("StickLeaf", pTrunk, 2);
    EXPECT_TRUE(pTrunk->m_bHasDescendants && pTrunk->m_bOnlyLeafDescendants);
    EXPECT_TRUE(!pLeaves->m_bHasDescendants && pLeaves->m_bOnlyLeafDescendants);
    EXPECT_FALSE(m_pTree->m_bOnlyLeafDescendants);

    // A value set by hand must survive the next link, and the newcomer must be ordered after it,
    // not merely by the number of siblings.
    pLeaves->m_nOrderValue = 40;
    CGenerator* pBranches = m_model.Add("Stick", pTrunk, 2);
    EXPECT_FALSE(pTrunk->m_bOnlyLeafDescendants);
    EXPECT_EQ(pLeaves->m_nOrderValue, 40);
    EXPECT_GT(pBranches->m_nOrderValue, 40);

    m_model.ComputeAndCull();
    // Removing the only generator below the trunk that is no leaf must bring the mark back without
    // a compute.
    m_model.RemoveGenerator(pBranches);
    EXPECT_TRUE(pTrunk->m_bOnlyLeafDescendants);
    m_model.RemoveGenerator(pLeaves);
    EXPECT_FALSE(pTrunk->m_bHasDescendants);
    EXPECT_EQ(m_model.m_vLinks.size(), 1u);
    EXPECT_TRUE(IsConsistent(m_model));
}

// However the generators are reached: listed together with what grows on them, selected or not, or below two parents.
TEST_F(TreeModel, CountsEachEditedNodeOnce)
{
    CGenerator* pTrunk = m_model.Add("Stick", m_pTree, 1);
    CGenerator* pBranches = m_model.Add("Stick", pTrunk, 3);
    CGenerator* pTips = m_model.Add("Stick", pBranches, 1);
    // The second parent needs a link built by hand, since CreateLink would move the tips instead
    // of adding a parent. Its ends are set before the model takes ownership of it.
    auto pSecond = std::make_unique<CLink>(&m_model);
    ASSERT_TRUE(pSecond->SetEnds(pTrunk, pTips) && m_model.AddLink(std::move(pSecond)));
    m_model.ComputeAndCull();
    for (CNode* pNode : GetNodesInTreeOrder(m_model))
    {
        pNode->EnsureNodeEdits();
        SetProperty(pNode, "Common:Rotation", 0.1);
    }
    ASSERT_EQ(pTips->GetNodes().size(), 4u);

    EXPECT_EQ(m_model.CountEditedNodes({pTrunk}, /*bWithDescendants=*/false), 1);
    // Three branches and four tips, one tip on each branch and one on the trunk itself; the
    // trunk's own node makes it 8 in the next line.
    EXPECT_EQ(m_model.CountEditedNodes({pBranches}, /*bWithDescendants=*/true), 7);
    EXPECT_EQ(m_model.CountEditedNodes({pTrunk}, /*bWithDescendants=*/true), 8);
    for (const bool bSelected : {false, true})
    {
        pBranches->SetSelected(bSelected);
        // Adding up the subtrees would give 8 + 7 = 15 here, and 8 + 7 + 4 = 19 in the next line.
        EXPECT_EQ(m_model.CountEditedNodes({pTrunk, pBranches}, /*bWithDescendants=*/true), 8);
        EXPECT_EQ(m_model.CountEditedNodes({pTrunk, pBranches, pTips}, /*bWithDescendants=*/true), 8);
        EXPECT_EQ(m_model.CountEditedNodes({pTips, pTips}, /*bWithDescendants=*/false), 4);
    }
}

TEST_F(TreeModel, KeepsOneHandDrawnTargetAmongSiblings)
{
    CGenerator* pA = m_model.Add("Stick", m_pTree);
    CGenerator* pB = m_model.Add("Stick", m_pTree);
    pA->SetHandDrawn(true);
    pB->SetHandDrawn(true);

    m_model.MarkHandDrawnAmongSiblings(pA);
    EXPECT_TRUE(pA->m_bHandDrawnTarget && !pB->m_bHandDrawnTarget);
    pB->SetSelected(true);
    m_model.ToggleTargetSelected();
    EXPECT_TRUE(!pA->m_bHandDrawnTarget && pB->m_bHandDrawnTarget);
    // The selected generator is the target already, so the toggle clears it, and the mark does not
    // fall back to the other one.
    m_model.ToggleTargetSelected();
    EXPECT_FALSE(pA->m_bHandDrawnTarget || pB->m_bHandDrawnTarget);
}

TEST_F(TreeModel, SetsPropertiesFromText)
{
    CGenerator* pTrunk = m_model.Add("Stick", m_pTree, "Trunk");
    EXPECT_TRUE(m_model.SetPropertyByName("Trunk", "Stick:Length", "2.5"));
    EXPECT_TRUE(m_model.SetPropertyByName("Trunk", "Stick:Radius", "+0.25"));
    EXPECT_TRUE(m_model.SetPropertyByName("Trunk", "Stick:Note", "old oak"));
    EXPECT_TRUE(m_model.SetPropertyByName("Trunk", "Generation:Mode", "3"));
    EXPECT_TRUE(m_model.SetPropertyByName("Trunk", "Forces:Allow forces", "false"));
    EXPECT_EQ(GetCurve(pTrunk, "Stick:Length").GetCurveValue(), 2.5f);
    EXPECT_EQ(pTrunk->FindProperty("Stick:Radius")->GetFloat(), 0.25);
    EXPECT_EQ(pTrunk->FindProperty("Stick:Note")->GetString(), "old oak");
    EXPECT_EQ(pTrunk->FindProperty("Generation:Mode")->GetInt(), 3);
    EXPECT_FALSE(pTrunk->FindProperty("Forces:Allow forces")->GetBool());
    EXPECT_TRUE(m_model.SetPropertyByName("Trunk", "Forces:Allow forces", "true"));
    EXPECT_TRUE(pTrunk->FindProperty("Forces:Allow forces")->GetBool());
    // A seed may be any whole number.
    EXPECT_TRUE(m_model.SetPropertyByName("Trunk", "Random Seeds:Generation", "-5"));
    EXPECT_EQ(pTrunk->FindProperty("Random Seeds:Generation")->GetInt(), -5);

    // A value beyond the property's range is held to it, as the property bar holds it.
    EXPECT_TRUE(m_model.SetPropertyByName("Trunk", "Stick:Length", "-3"));
    // The number is finite as a double though beyond a float; it is accepted and held to 0 like
    // other values below the range.
    EXPECT_TRUE(m_model.SetPropertyByName("Trunk", "Stick:Radius", "-1e300"));
    pTrunk->AddProperty("Test:Count", RylPropertyType::Integer);
    EXPECT_TRUE(m_model.SetPropertyByName("Trunk", "Test:Count", "99999999999"));
    EXPECT_EQ(GetCurve(pTrunk, "Stick:Length").GetCurveValue(), 0.0f);
    EXPECT_EQ(pTrunk->FindProperty("Stick:Radius")->GetFloat(), 0.0);
    EXPECT_EQ(pTrunk->FindProperty("Test:Count")->GetInt(), INT_MAX);

    // A whole number that is none of the choices that are all a property can take is refused; one of them is set.
    pTrunk->AddProperty("Test:Choice", RylPropertyType::Integer)->SetEnumeration({"A", "B", "C"}, {0, 2, 5}, true);
    EXPECT_TRUE(m_model.SetPropertyByName("Trunk", "Test:Choice", "5"));
    EXPECT_EQ(pTrunk->FindProperty("Test:Choice")->GetInt(), 5);

    // Each refusal names its cause, and shows the names as a message shows any name.
    pTrunk->AddListProperty("Test:List", RylPropertyType::Integer);
    // Names are matched exactly, so 'trunk' does not find 'Trunk'. Control characters are printed
    // as escapes, so a name cannot steer the terminal, and the 100001 characters of the last value
    // are cut short.
    const std::pair<std::array<std::string, 3>, const char*> aRefused[] = {
        {{"trunk", "Stick:Length", "1"}, "Unable to set property 'Stick:Length': the model has no generator 'trunk'."},
        {{"Trunk", "Stick:Width", "1"},
         "Unable to set property 'Stick:Width' on generator 'Trunk': it has no such "
         "property."},
        {{"Trunk", "Test:List", "2"},
         "Unable to set property 'Test:List' on generator 'Trunk': a list "
         "property cannot be set from text."},
        {{"Trunk", "Test:Choice", "3"},
         "Property 'Test:Choice' on generator 'Trunk' takes one of 0 (A), 2 (B), 5 (C), not '3'."},
        {{"\x1b[2JTrunk", "Stick:Length", "1"}, "no generator '\\x1B[2JTrunk'."},
        {{"Trunk", "Stick:Length", "\x07" + std::string(100000, '9')}, "not '\\x0799999"},
    };
    for (const auto& [asArguments, pszPrinted] : aRefused)
    {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(m_model.SetPropertyByName(asArguments[0], asArguments[1], asArguments[2]));
        const std::string strPrinted = testing::internal::GetCapturedStderr();
        EXPECT_THAT(strPrinted, testing::HasSubstr(pszPrinted));
        EXPECT_EQ(std::ranges::count(strPrinted, '\n'), 1) << strPrinted;
        EXPECT_LT(strPrinted.size(), 400u);
    }
}

// A value that is not whole as the property's type is refused, names itself, and leaves the property as it was.
TEST_F(TreeModel, RefusesATextThatIsNotAValueOfThePropertysType)
{
    CGenerator* pTrunk = m_model.Add("Stick", m_pTree, "Trunk");
    // Reads the four properties at the moment of each call; comparing two such snapshots shows
    // that no refusal wrote anything.
    const auto Values = [&] {
        return std::tuple(
            GetCurve(pTrunk, "Stick:Length").GetCurveValue(), pTrunk->FindProperty("Stick:Radius")->GetFloat(),
            pTrunk->FindProperty("Generation:Mode")->GetInt(), pTrunk->FindProperty("Forces:Allow forces")->GetBool());
    };
    const auto before = Values();
    // The whole text must be a value: a space at either end, a unit, a decimal comma or trailing
    // letters spoil it. 1e999 overflows to infinity, which counts as no number, 1e3 is no text of
    // an integer, and booleans are only the lower-case true and false.
    const std::pair<const char*, std::vector<const char*>> aCases[] = {
        {"Stick:Length", {"abc", "nan", "inf", "-inf", "1e999", "", " ", "12x", "1,5", " 1"}},
        {"Stick:Radius", {"abc", "NaN", "infinity", "-1e999", "", "0.25m"}},
        {"Generation:Mode", {"abc", "", "2.5", "3x", "1e3", "3 "}},
        {"Forces:Allow forces", {"", "True", "FALSE", "yes", "1", "true "}},
    };
    for (const auto& [pszProperty, vValues] : aCases)
    {
        for (const char* pszValue : vValues)
        {
            testing::internal::CaptureStderr();
            EXPECT_FALSE(m_model.SetPropertyByName("Trunk", pszProperty, pszValue)) << pszProperty << " " << pszValue;
            const std::string strPrinted = testing::internal::GetCapturedStderr();
            EXPECT_EQ(std::ranges::count(strPrinted, '\n'), 1) << strPrinted;
            for (const std::string& strNamed :
                 {std::string("'Trunk'"), "'" + std::string(pszProperty) + "'", "'" + std::string(pszValue) + "'"})
                EXPECT_THAT(strPrinted, testing::HasSubstr(strNamed));
        }
    }
    EXPECT_EQ(Values(), before);
}

TEST_F(TreeModel, GrowthAndSeasonFollowTheCurrentFrameThroughTheirCurves)
{
    const STimelineData& timeline = m_model.m_sTimelineData;
    m_model.ComputeAndCull();
    m_model.SetCurrentFrame(75);
    // With growth and season off, the frame is only remembered: it counts once they are switched
    // on.
    EXPECT_FALSE(m_model.IsComputePending());

    STimelineData data = timeline;
    data.m_bGrowth = data.m_bSeason = true;
    // The rate held for the user interface is ten times the one in use: 2.5 becomes 0.25.
    data.m_fBranchRateGUI = 2.5f;
    m_model.SetTimelineData(data);
    m_model.ComputeAndCull();
    EXPECT_TRUE(timeline.m_bGrowth && timeline.m_bSeason && m_model.m_bShadersOutOfDate);
    EXPECT_EQ(timeline.m_fBranchRate, 0.25f);
    EXPECT_EQ(timeline.m_uiTimelineFrame, 75u);

    // Beyond the end, the timeline frame is held to 300, where the season curve has reached 1.
    m_model.SetCurrentFrame(900);
    EXPECT_TRUE(m_model.m_pRootNode->NeedsCompute());
    EXPECT_EQ(timeline.m_uiTimelineFrame, 300u);
    EXPECT_NEAR(timeline.m_fSeasonValue, 1.0f, 0.01f);

    m_model.SetCurrentFrame(100);
    // The curve now falls from 1 to 0: at frame 100 of 300 it gives 2/3, so the tree is grown as
    // for frame 200.
    timeline.m_pGrowthCurve->SetProfilePreset(ECurvePreset::LinearDecay);
    m_model.ComputeAndCull();
    EXPECT_EQ(timeline.m_uiTimelineFrame, 200u);
}

TEST_F(TreeModel, TheTimelineSurvivesXml)
{
    STimelineData data = m_model.m_sTimelineData;
    data.m_bGrowth = true;
    data.m_fBranchRateGUI = 4.0f;
    data.m_uiEndFrame = 120;
    // Falling over 120 frames, the curve stands at 1 - 30 / 120 = 0.75, which makes the timeline
    // frame 90 after reading.
    data.m_uiCurrentFrame = 30;
    data.m_pGrowthCurve->SetProfilePreset(ECurvePreset::LinearDecay);
    m_model.SetTimelineData(data);

    RylXMLInterface xml;
    xml.NewDocument("Extra");
    m_model.WriteXml(xml);
    CTreeModel other;
    other.ReadXml(xml);
    EXPECT_TRUE(other.m_sTimelineData.m_bGrowth);
    EXPECT_FLOAT_EQ(other.m_sTimelineData.m_fBranchRate, 0.4f);
    EXPECT_EQ(other.m_sTimelineData.m_uiTimelineFrame, 90u);

    // A document without timeline settings leaves those already held untouched, so the same frame
    // comes out.
    xml.NewDocument("Extra");
    other.ReadXml(xml);
    EXPECT_EQ(other.m_sTimelineData.m_uiTimelineFrame, 90u);
}

TEST_F(TreeModel, DegradationSettingsLeaveTheComputeStateAlone)
{
    m_model.m_sDegradation.m_bInteractiveEditing = true;
    SDegradationSettings settings;
    settings.m_bInteractiveEnabled = true;
    m_model.SetDegradationSettings(settings, /*bRecompute=*/false);
    m_model.UpdateDegradationState();
    EXPECT_FALSE(m_model.m_sDegradation.m_bFullDetail);
    EXPECT_TRUE(m_model.DefersCurveEdits());
}

TEST_F(TreeModel, HoldsForceChangesBackUntilTheButtonIsReleased)
{
    CGenerator* pTrunk = m_model.Add("Stick", m_pTree, 1);
    m_model.ComputeAndCull();
    CNode* pNode = pTrunk->GetNodes().front();
    CForceObject* pForce = m_model.m_vForceObjects.Add(std::make_unique<CForceObject>(&m_model));
    // The name comes before distribution, because each generator's switch for the force is called
    // after it.
    pForce->SetName("Gravity");
    m_model.DistributeForceObjects();
    GetCurve(pTrunk, "Forces:Gravity").SetEnabledValue(true);
    pTrunk->RefreshIfDirty();
    // The node must be clean here, otherwise the checks on NeedsCompute would answer for an older
    // change.
    pNode->Update(/*bSecondPass=*/false);

    SDegradationOptions options;
    options.m_bInteractiveEnabled = options.m_bDegradeForces = true;
    m_model.SetDegradationSettings(options, /*bRecompute=*/false);
    m_app.m_setButtons = {EMouseAction::Select};
    m_model.QueueForceRecompute(pForce);
    // With the button down, the flush holds the change back and starts the recovery timer, so the
    // node stays clean.
    m_model.FlushForceRecomputes();
    EXPECT_FALSE(pNode->NeedsCompute());
    EXPECT_EQ(m_app.m_mapCalls["StartDegradationRecoveryTimer"], 1);

    // The change arrives even though degradation has ended first.
    m_model.SetDegradationSettings({}, /*bRecompute=*/false);
    m_app.m_setButtons.clear();
    m_model.FlushForceRecomputes();
    EXPECT_TRUE(pNode->NeedsCompute());

    pNode->Update(/*bSecondPass=*/false);
    m_model.RemoveForceObject(pForce);
    EXPECT_TRUE(pNode->NeedsCompute());
    EXPECT_TRUE(pNode->GetForceProperties().empty());
}

namespace
{
// Notes, as it goes, how many forces the model still lists and how many generators it still has.
class CForceThatCountsWhatIsLeft : public CForceObject
{
public:
    CForceThatCountsWhatIsLeft(CTreeModel* pModel, size_t& uiLeft) : CForceObject(pModel), m_uiLeft(uiLeft) {}
    void ReleaseHeldObjects() override
    {
        // Adds what the model's lists still hold at the moment this force goes; a total of zero
        // means that both lists were already empty at each release.
        m_uiLeft += GetTreeModel()->m_vForceObjects.size() + GetTreeModel()->m_vGenerators.size();
        CForceObject::ReleaseHeldObjects();
    }

private:
    size_t& m_uiLeft;
};
} // namespace

// Going through all the forces for each of them, as each changes or goes, would cost their number squared.
TEST_F(TreeModel, ManyChangedForcesReachTheGeneratorsInOnePassAndGoAllAtOnce)
{
    constexpr size_t c_uiCount = 2000;
    // Declared before the model, so it outlives the forces that write to it.
    size_t uiLeft = 0;
    CTestModel model;
    model.Add("Stick", model.Add("Stick", model.GetTreeGenerator(), 2), 3);
    for (size_t i = 0; i < c_uiCount; ++i)
        model.m_vForceObjects.Add(std::make_unique<CForceThatCountsWhatIsLeft>(&model, uiLeft))
            ->RylBase::SetName("F" + std::to_string(i));
    model.DistributeForceObjects();
    CGenerator* pTree = model.GetTreeGenerator();
    EXPECT_EQ(pTree->GetForceGroups().size(), c_uiCount);
    model.ComputeAndCull();
    EXPECT_FALSE(model.m_pRootNode->NeedsCompute());
    // Only the last force is switched on, so only its change is felt.
    GetCurve(pTree, "Forces:F" + std::to_string(c_uiCount - 1)).SetEnabledValue(true);
    pTree->RefreshIfDirty();
    // Leaves the root node clean with the last force in effect, so that only the flush can mark
    // it.
    model.m_pRootNode->Update(/*bSecondPass=*/false);

    // All 2000 are queued together. With three generators the flush may go through 2000 * 4 = 8000
    // forces in all, where a pass for each changed force would take millions.
    for (CForceObject* pForce : model.m_vForceObjects)
        model.QueueForceRecompute(pForce);
    // The model's list once, and once the forces of each generator.
    EXPECT_EQ(model.FlushForceRecomputes(), c_uiCount * (1 + model.m_vGenerators.size()));
    EXPECT_TRUE(model.m_pRootNode->NeedsCompute());

    model.DeleteContents(/*bObjects=*/true, /*bTemplates=*/false);
    EXPECT_TRUE(model.m_vForceObjects.empty());
    EXPECT_EQ(uiLeft, 0u) << "forces and generators left as the forces went";
}

TEST(UniqueNames, NumbersForcesAboveTheHighestAndCollisionObjectsFromOne)
{
    // A taken name gets a number one above the highest in use on the same stem, so Curl 1 becomes
    // Curl 8, and a free name is kept, with case counting. What follows the last space gives way
    // to the number, which turns Wind Force into Wind 2. The number is wider than 32 bits:
    // 4294967295 goes up and does not wrap to 0.
    const struct
    {
        std::string m_strName;
        std::vector<std::string> m_vTaken;
        std::string m_strExpected;
    } c_aCases[] = {
        {"Magnet", {"magnet", "Magnet 2"}, "Magnet"},
        {"Magnet", {"Magnet"}, "Magnet 2"},
        {"Magnet", {"Magnet", "Magnet 2", "Magnet field 9"}, "Magnet 3"},
        {"Curl 1", {"Curl 1", "Curl 7"}, "Curl 8"},
        {"Wind Force", {"Wind Force"}, "Wind 2"},
        {"Curl ", {"Curl "}, "Curl 2"},
        {"A 0", {"A 0", "A 4294967295"}, "A 4294967296"},
    };
    for (const auto& test : c_aCases)
        EXPECT_EQ(MakeUniqueName(test.m_strName, test.m_vTaken), test.m_strExpected);

    // Each name is numbered, from 1, and the first gap is filled: 2 is free although 3 is taken.
    EXPECT_EQ(MakeFirstFreeName("Sphere", {}), "Sphere 1");
    EXPECT_EQ(MakeFirstFreeName("Sphere", {"Sphere 1", "Sphere 3"}), "Sphere 2");
}

// The forces of a document being read are named from the names held so far, not by going through all of them for
// each: the names must come out as they do from going through them, one of them left out or none.
TEST(UniqueNames, ARunOfTakenNamesPastTheNumbersReadIsGoneThroughOnce)
{
    // The numbers past 2^32 - 1 read as 0, so every "A" starts at the first of the run.
    for (const uint64_t uiCount : {2000u, 8000u})
    {
        CTakenNames held;
        held.Add("A 4294967295");
        for (uint64_t i = 0; i < uiCount; ++i)
            held.Add("A " + std::to_string(4294967296 + i));
        // The plain name must be taken too, or MakeUnique would hand it back at once.
        held.Add("A");
        std::string strLast;
        // For 2000 names the bound is 16000 steps; walking the run anew for each would take at
        // least 2000 * 2000 = 4000000.
        const uint64_t uiStart = GetSearchSteps();
        for (uint64_t i = 0; i < uiCount; ++i)
            held.Add(strLast = held.MakeUnique("A", nullptr));
        // The run once and a few names for each, where going through it from its start looks at all taken so far.
        EXPECT_LE(GetSearchSteps() - uiStart, 8 * uiCount) << uiCount << " names";
        // The run ends at offset n - 1 and n more names follow it: for 2000, the last is A
        // 4294971295.
        EXPECT_EQ(strLast, "A " + std::to_string(4294967296 + 2 * uiCount - 1));
    }
}

TEST(UniqueNames, HeldNamesGiveWhatGoingThroughThemGives)
{
    const std::string c_astrNames[] = {"Magnet",       "Magnet 2", "Magnet 02",    "Magnet x",     "Magnet ",
                                       "Wind Force",   "Wind 7",   "Curl 1",       "Curl",         "A 0",
                                       "A 4294967295", "A",        "A 4294967298", "A 4294967297", "A"};
    // The seeds do not vary between runs, so the seed and step printed with a failure lead back to
    // the same names.
    for (unsigned uiSeed = 1; uiSeed <= 200; ++uiSeed)
    {
        std::mt19937 random(uiSeed);
        std::vector<std::string> vNames;
        CTakenNames held;
        for (int nStep = 0; nStep < 100; ++nStep)
        {
            const std::string& strName = c_astrNames[random() % std::size(c_astrNames)];
            // One choice more than there are names: the value past the end means that none is left
            // out.
            const size_t uiLeftOut = vNames.empty() ? 0 : random() % (vNames.size() + 1);
            std::vector<std::string> vOthers = vNames;
            const std::string* pLeftOut = nullptr;
            if (uiLeftOut < vNames.size())
            {
                vOthers.erase(vOthers.begin() + std::ptrdiff_t(uiLeftOut));
                pLeftOut = &vNames[uiLeftOut];
            }
            const std::string strUnique = MakeUniqueName(strName, vOthers);
            ASSERT_EQ(held.MakeUnique(strName, pLeftOut), strUnique) << "seed " << uiSeed << ", step " << nStep;
            // The left-out one is renamed, as a force is; or a new one is added.
            if (pLeftOut)
            {
                // The pointer leads into vNames, so the old name must be removed before that slot
                // is overwritten.
                held.Remove(*pLeftOut);
                vNames[uiLeftOut] = strUnique;
            }
            else
                vNames.push_back(strUnique);
            held.Add(strUnique);
        }
    }
}
