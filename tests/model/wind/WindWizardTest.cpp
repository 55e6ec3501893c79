/*
 * Runs the wind wizard on a small plant of sticks and reads back what it wrote to the fan, the
 * wind state and the generators. Two node kinds route the wind weight, the switch and the leaf
 * group into plain stick properties, where a test can read them. A test grows generators with Add,
 * then either presses the wizard's button through Run or hands its own answers to the fan. The
 * model has to be computed before that, since the expected distances follow from the measured
 * plant and leaves.
 */
#include "model/wind/WindShapes.h"
#include "support/model/WindFixture.h"

namespace
{
// Sticks that take part in the wind. Their length doubles as the wind weight, their flag as the switch of a branch,
// and their note as the group of a leaf.
class CWindBranch : public CStickNode
{
public:
    std::string GetClassName() const override { return "WindBranch"; }
    SObjectGuid GetKindId() const override { return {0x571C4, 7, 8, 9}; }
    std::unique_ptr<CNode> CreateInstance() const override { return std::make_unique<CWindBranch>(); }
    int GetWindGroupPropertyIndex() const override { return static_cast<int>(EStick::Length); }
    bool HasWindApply() const override { return true; }
    // Writes to the list that is passed in, not to the node. Sways reads the same flag back from
    // the generator.
    void SetWindApply(bool bApply, const PropertyList& v) const override
    {
        PropertyOf(v, EStick::Flag)->SetBool(bApply);
    }
};

class CWindLeaf : public CStickLeafNode
{
public:
    std::string GetClassName() const override { return "WindLeaf"; }
    SObjectGuid GetKindId() const override { return {0x571C4, 10, 11, 12}; }
    std::unique_ptr<CNode> CreateInstance() const override { return std::make_unique<CWindLeaf>(); }
    int GetWindGroupPropertyIndex() const override { return static_cast<int>(EStick::Length); }
    bool UsesWind(const PropertyList&) const override { return true; }
    // Groups count from 0, so the first one leaves the note "0".
    void AdjustWindProperties(const PropertyList& v, int nGroup, bool) const override
    {
        PropertyOf(v, EStick::Note)->SetString(std::to_string(nGroup));
    }
};

class WindWizard : public CWindTest
{
protected:
    // The templates come first, because Add asks for a kind by its class name and the trunk is
    // already one of them.
    WindWizard()
    {
        m_model.AddNodeTemplate(std::make_unique<CWindBranch>());
        m_model.AddNodeTemplate(std::make_unique<CWindLeaf>());
        m_pTrunk = Add("WindBranch", m_pTree, 100);
    }

    // Without variance the length is exactly the one given. Computing the model at once gives the
    // generator nodes that can be measured.
    CGenerator* Add(const std::string& strKind, CGenerator* pParent, float fLength, const std::string& strName = {})
    {
        CGenerator* pGenerator = m_model.Add(strKind, pParent, 1, strName);
        GetCurve(pGenerator, "Stick:Length").SetVariance(0.0f);
        SetProperty(pGenerator, "Stick:Length", fLength);
        m_model.ComputeAndCull();
        return pGenerator;
    }

    // The plant set here is the owner's answer. Pressing the button before a plant is set counts
    // as cancelling, which the undo test uses.
    void Run(EPlantKind ePlant)
    {
        m_owner.m_ePlant = ePlant;
        Press("Presets:Wind wizard...");
    }

    static bool Sways(CGenerator* pGenerator) { return pGenerator->FindProperty("Stick:Flag")->GetBool(); }
    // The weight is the length property, so its shape is the profile of that curve.
    static bool HasWeight(CGenerator* pGenerator, EWindShape eShape)
    {
        return GetCurve(pGenerator, "Stick:Length").EnsureProfileSpline() == MakeWindShape(eShape);
    }

    CGenerator* m_pTrunk;
};

TEST_F(WindWizard, GuessesWhatLeavesAreFromTheirName)
{
    // The name speaks of a fruit and of a flower, and the fruit wins.
    EXPECT_EQ(GuessLeafKind("Cherry Blossoms"), ELeafKind::Fruit);
    EXPECT_EQ(GuessLeafKind("PETALS"), ELeafKind::Flowers);
    EXPECT_EQ(GuessLeafKind("big thorns"), ELeafKind::Stationary);
    EXPECT_EQ(GuessLeafKind("Needles"), ELeafKind::Leaves);
}

TEST_F(WindWizard, ChangesNothingWhenCancelledAndIsOneUndoStepOtherwise)
{
    // Emptied so that the records counted below are the wizard's own.
    m_app.m_vUndoRecords.clear();
    Press("Presets:Wind wizard...");
    EXPECT_TRUE(m_app.m_vUndoRecords.empty());
    EXPECT_FALSE(m_fan.IsEnabled());

    Run(EPlantKind::TallPine);
    ASSERT_EQ(m_app.m_vUndoRecords.size(), 3u);
    EXPECT_EQ(m_app.m_vUndoRecords.back().m_pObject, &m_fan);
    EXPECT_TRUE(m_fan.IsEnabled());
    EXPECT_FLOAT_EQ(Get("Global Motion:Distance"), 0.45f * std::sqrt(m_model.GetExtents().m_vecMax.z));
    EXPECT_EQ(Get("Leaf Motion:Ripple 1:Distance"), 0.0f); // there are no leaves to measure
    EXPECT_EQ(m_state.GetParams().Settings.StrengthResponse, 6.0f);
}

TEST_F(WindWizard, ChoosesTheStyleByPlantAndFavor)
{
    struct SCase
    {
        EPlantKind m_ePlant;
        int m_nFavor;
        EWindStyle m_eStyle;
    };
    // The cases share one fan, so each must also replace the choices of the one before. Better
    // follows Palm here and must not have the whip of the first branch level on.
    for (const SCase& s : {SCase{EPlantKind::Ornamental, 3, EWindStyle::Best},
                           {EPlantKind::Palm, 2, EWindStyle::Palm},
                           {EPlantKind::Bush, 3, EWindStyle::Palm},
                           {EPlantKind::Fern, 2, EWindStyle::Better},
                           {EPlantKind::Grass, 2, EWindStyle::Better},
                           {EPlantKind::ShadeTree, 0, EWindStyle::Fastest}})
    {
        SWindWizardAnswers sAnswers;
        sAnswers.m_ePlant = s.m_ePlant;
        sAnswers.m_nFavor = s.m_nFavor;
        m_fan.ApplyWindWizard(sAnswers);
        EXPECT_EQ(GetStyle(), s.m_eStyle);
        EXPECT_TRUE(m_state.m_abEffectOptions[WIND_GLOBAL_WIND]);
        EXPECT_FALSE(s.m_eStyle == EWindStyle::Better && m_state.m_abEffectOptions[WIND_BRANCH_1_WHIP]);
    }
}

TEST_F(WindWizard, SortsLeafGeneratorsIntoGroupsAndMeasuresOnlyTheLeaves)
{
    // Petals and thorns are 15 times as long as the leaves, so a size that took them in would miss
    // the expected distances by far.
    CGenerator* pLeaves = Add("WindLeaf", m_pTrunk, 2, "Leaves");
    CGenerator* pPetals = Add("WindLeaf", m_pTrunk, 30, "Petals");
    CGenerator* pThorns = Add("WindLeaf", m_pTrunk, 30, "Thorns");
    const RylVector3 vecLeaf = pLeaves->GetNodes().at(0)->GetExtents().GetSize();
    const float fSize = std::max({vecLeaf.x, vecLeaf.y, vecLeaf.z});
    Run(EPlantKind::ShadeTree);

    EXPECT_EQ(pLeaves->FindProperty("Stick:Note")->GetString(), "0");
    EXPECT_EQ(pPetals->FindProperty("Stick:Note")->GetString(), "1");
    EXPECT_EQ(GetCurve(pThorns, "Stick:Length").GetCurveValue(), 0.0f);
    // With a size of 0 the distances below would match without anything being measured.
    EXPECT_GT(fSize, 0.0f);
    // The property names count groups from 1, so group 0 is Ripple 1.
    EXPECT_FLOAT_EQ(Get("Leaf Motion:Ripple 1:Distance"), 0.15f * 0.5f * fSize);
    EXPECT_FLOAT_EQ(Get("Leaf Motion:Ripple 2:Distance"), 0.2f * fSize);

    SWindWizardAnswers sAnswers = m_fan.PrepareWindWizard();
    sAnswers.m_vLeafGenerators.at(2).m_eKind = ELeafKind::Fruit;
    sAnswers.m_bIndividualLeaves = true;
    sAnswers.m_eLeafDescription = ELeafDescription::Needles;
    sAnswers.m_nFavor = 2;
    // The plant is unchanged, so fSize still holds. Individual needles ripple by 0.1 of it, where
    // the first run gave 0.15 * 0.5 = 0.075.
    m_fan.ApplyWindWizard(sAnswers);
    EXPECT_EQ(Get("Leaf Motion:Ripple 2:Distance"), 0.0f);
    EXPECT_FLOAT_EQ(Get("Leaf Motion:Ripple 1:Distance"), 0.1f * fSize);
    EXPECT_FLOAT_EQ(Get("Leaf Motion:Ripple 1:Frequency"), 3.75f);
    EXPECT_FLOAT_EQ(Get("Leaf Motion:Tumble 1:Flip"), 13.0f);
    EXPECT_FLOAT_EQ(Get("Leaf Motion:Tumble 1:Frequency"), 3.0f);
}

TEST_F(WindWizard, LetsTheFirstAndTheOutermostBranchesSway)
{
    Run(EPlantKind::ShadeTree);
    EXPECT_TRUE(Sways(m_pTrunk)); // there is nothing else to move

    // The chain is trunk, limbs, middle, twigs, with the stubs beside the limbs. The twigs carry
    // the leaf and are the outermost branches.
    CGenerator* pStubs = Add("WindBranch", m_pTrunk, 10);
    CGenerator* pLimbs = Add("WindBranch", m_pTrunk, 16);
    CGenerator* pMiddle = Add("WindBranch", pLimbs, 4);
    CGenerator* pTwigs = Add("WindBranch", pMiddle, 2);
    Add("WindLeaf", pTwigs, 1);
    Run(EPlantKind::ShadeTree);
    // The first run switched the trunk on, so this one has to switch it off, not just pass it by.
    EXPECT_FALSE(Sways(m_pTrunk));
    EXPECT_FALSE(Sways(pStubs));
    EXPECT_TRUE(Sways(pLimbs));
    EXPECT_FALSE(Sways(pMiddle));
    EXPECT_TRUE(Sways(pTwigs));
    EXPECT_TRUE(HasWeight(pLimbs, EWindShape::StillBase));

    // On the same plant, a palm brings in the middle level too and gives the limbs another shape,
    // so the earlier flags and profiles must be overwritten.
    Run(EPlantKind::Palm);
    EXPECT_TRUE(Sways(pMiddle));
    EXPECT_TRUE(HasWeight(pLimbs, EWindShape::Rise));
}
} // namespace
