/*
 * Checks how a generator hands values to its nodes and keeps them right as properties, seeds,
 * assets, forces and selection change. The fixture computes a tree with three trunks and a hundred
 * probes on each, and most tests work on the probes. A test typically changes a property,
 * refreshes or recomputes, and compares the nodes' values with a fresh initialization, with a
 * replayed random stream or with a copy taken earlier. The parameterized suite also checks that a
 * value kept once in the generator reads the same as one held by each node.
 */
#include "assets/Assets.h"
#include "framework/ScopedValue.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"
#include "framework/xml/RylXMLInterface.h"
#include "model/forces/ForceObject.h"
#include "support/model/ProbeNode.h"

namespace
{
class Generator : public CProbeTest
{
protected:
    // The generators are members with initializers, so they exist before this body runs, and each
    // test starts from a computed tree of 300 probes.
    Generator() { m_model.Compute(); }

    // The path has to name an existing list: a missing property would be dereferenced as null, and
    // one of another type makes the cast throw.
    RylMultiProperty& List(const char* pszPath) const
    {
        return dynamic_cast<RylMultiProperty&>(*m_pProbes->FindProperty(pszPath));
    }

    std::vector<int> Column(const char* pszPath, int nColumn) const
    {
        std::vector<int> vValues;
        for (int nRow = 0; nRow < List(pszPath).GetInstanceCount(); ++nRow)
            vValues.push_back(List(pszPath).GetElement(nRow, nColumn)->GetInt());
        return vValues;
    }

    // The list only grows: rows beyond the given ids stay as they are. The material is the last
    // column but one, which suits both bark, where it is column 0, and leaves, where the geometry
    // comes before it.
    void SetMaterials(const char* pszPath, const std::vector<int>& vIds)
    {
        RylMultiProperty& list = List(pszPath);
        while (list.GetInstanceCount() < std::ssize(vIds))
            list.AddInstance();
        for (int nRow = 0; nRow < std::ssize(vIds); ++nRow)
            list.GetElement(nRow, list.GetColumnCount() - 2)->SetInt(vIds[nRow]);
        // The rows are written to the lists alone; the refresh at the end passes them on to the
        // nodes.
        m_pProbes->Refresh();
    }

    // Everything that the generator has given its nodes.
    std::vector<float> NodeValues() const
    {
        std::vector<float> vValues;
        for (const CNode* pNode : m_pProbes->GetNodes())
        {
            // The loop relies on Displacement being the last value of the enumeration; one added
            // after it would not be compared.
            for (int i = 0; i <= static_cast<int>(EProbe::Displacement); ++i)
                vValues.push_back(pNode->Edit(i).GetBaseFloat());
            // A disabled force is recorded as -1 whatever its strength, so switching a force on or
            // off shows up in the comparison.
            for (const SForceProperty& force : pNode->GetForceProperties())
                vValues.push_back(force.m_bEnabled ? force.m_fStrength : -1.0f);
        }
        return vValues;
    }

    // Reads the values as the edits left them, then initializes every node again and compares. An
    // update that skipped a node or drew in another order makes the two differ. The nodes keep the
    // fresh values afterwards, so the call is not a pure query despite being const.
    testing::AssertionResult ValuesAreAsIfFresh() const
    {
        const std::vector<float> vEdited = NodeValues();
        for (CNode* pNode : m_pProbes->GetNodes())
            m_pProbes->InitializeNode(pNode);
        return testing::AssertionResult(vEdited == NodeValues());
    }

    static bool Shows(const CGenerator* pGenerator, const char* pszPath)
    {
        const RylProperty* pProperty = pGenerator->FindProperty(pszPath);
        // A missing property is reported as a failure of its own, so a misspelled path does not
        // pass for a hidden property.
        EXPECT_TRUE(pProperty) << pszPath;
        return pGenerator->IsPropertyShown(pProperty);
    }

    // The trunks have to be declared before the probes, because members are initialized in this
    // order and the probes are added below the trunks.
    CGenerator* m_pTrunks = AddProbes(m_pTree, 3);
    CGenerator* m_pProbes = AddProbes(m_pTrunks, 100); // enough nodes for the passes to use threads
};

// The test owns these forces on its stack and hands the generators a list of pointers, whose order
// decides each force's index in the nodes.
struct SNamedForce : CForceObject
{
    SNamedForce(CTreeModel& model, const char* pszName) : CForceObject(&model) { SetName(pszName); }
};

constexpr int c_nBark = static_cast<int>(EProbe::Bark);
constexpr int c_nLeaves = static_cast<int>(EProbe::Leaves);
} // namespace

TEST_F(Generator, ShowsOnlyThePropertiesOfItsRole)
{
    for (const char* pszPath : {"Generation:Mode", "Generation:Frequency", "Generation:First", "Generation:Sink",
                                "Forces:Allow forces", "Random Seeds:Generation", "Random Seeds:Randomize all"})
        EXPECT_FALSE(Shows(m_pTree, pszPath)) << pszPath;
    EXPECT_TRUE(Shows(m_pTree, "Generation:Size scalar"));

    // The probes use the absolute mode, so its number is shown and the classic frequency is not.
    EXPECT_TRUE(Shows(m_pProbes, "Generation:Absolute:Number"));
    EXPECT_FALSE(Shows(m_pProbes, "Generation:Frequency"));
    EXPECT_FALSE(Shows(m_pProbes, "Random Seeds:Forces"));
    // Hand-drawn nodes are not placed by the generator, so the settings for number, range and seed
    // disappear, while those that still act on existing nodes, such as the sink, remain.
    m_pProbes->SetHandDrawn(true);
    for (const char* pszPath : {"Generation:Absolute:Number", "Generation:Last", "Random Seeds:Generation"})
        EXPECT_FALSE(Shows(m_pProbes, pszPath)) << pszPath;
    EXPECT_TRUE(Shows(m_pProbes, "Generation:Sink"));
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(Generator, NodesDrawFromTheirSeedAndPath)
{
    SetProperty(m_pProbes, "Random Seeds:Shape", 2000000011);
    const CNode* pNode = m_pProbes->GetNodes()[142];
    // The product of seed and path id is unsigned and wraps around for so large a seed. The node's
    // own stream has to wrap the same way to match.
    CRandomStream stream(2000000011u * pNode->GetSeedPathId());
    // Size takes the first draw of the stream, around 10 with a variance of 2. A property that
    // drew before it would shift every node's size.
    EXPECT_FLOAT_EQ(pNode->Edit(EProbe::Size).GetFloat(), stream.DrawVaried(10.0f, 2.0f));
}

TEST_F(Generator, CascadesOverAncestors)
{
    // The node sits at 0.2 of its trunk and the trunk at 0.5 of the tree. The curve rises evenly
    // to 10, so each result shows which positions went into it.
    CNode* pNode = m_pProbes->GetNodes().front();
    pNode->SetRelativeStartPercent(0.2f);
    pNode->GetParentNode()->SetRelativeStartPercent(0.5f);
    CSplineProperty& size = GetCurve(m_pProbes, "Probe:Size");
    size.SetParentPreset(ECurvePreset::LinearGrowth);

    struct SCase
    {
        int m_nLevel;
        float m_fCascade;
        float m_fForNode, m_fCascaded, m_fShort; // the last two at x = 0.9
    };
    // Level 0 uses the node's own place: 10 x 0.2 = 2. At level 1 without cascade only the trunk
    // counts: 10 x 0.5 = 5. A cascade of 0.5 fits 5 x (1 - 0.5 x 0.8) = 3, and -1 counts the node
    // from the other end: 5 x 0.8 = 4.
    for (const SCase& test : {SCase{0, 1, 2, 9, 9}, {1, 0, 5, 5, 2}, {1, 0.5f, 3, 3, 2}, {1, -1, 4, 9, 2}})
    {
        size.SetParentLevel(test.m_nLevel);
        size.SetParentCascade(test.m_fCascade);
        EXPECT_NEAR(CGenerator::EvaluateForNode(pNode, &size, nullptr), test.m_fForNode, 1e-4f);
        EXPECT_NEAR(CGenerator::EvaluateCascade(pNode, &size, nullptr, 0.9f), test.m_fCascaded, 1e-4f);
        EXPECT_NEAR(CGenerator::EvaluateCascadeShort(pNode, &size, 0.9f), test.m_fShort, 1e-4f);
    }
}

TEST_F(Generator, AChangeCostsOnlyWhatItMust)
{
    // The first flag expects the trunk nodes to place their children again; the other two expect
    // the probes to need a compute or new geometry. The settings in the table range from cheap to
    // expensive, and the last one belongs to a mode that is not selected, so it costs nothing.
    struct SCase
    {
        const char* m_pszPath;
        double m_dValue;
        bool m_bPlacedAgain, m_bComputed, m_bBuilt;
    };
    for (const SCase& test : {SCase{"Probe:Sides", 6, false, false, true},
                              {"Probe:Tint", 2, false, false, true},
                              {"Random Seeds:Look", 5, false, false, true},
                              {"Probe:Size", 3, false, true, true},
                              {"Generation:First", 0.3, true, false, false},
                              {"Generation:Absolute:Roll", 0.3, true, false, false},
                              {"Generation:Proportional:Roll", 0.3, false, false, false}})
    {
        SCOPED_TRACE(test.m_pszPath);
        SetProperty(m_pProbes, test.m_pszPath, test.m_dValue);
        EXPECT_EQ(m_pTrunks->GetNodes()[1]->NeedsChildren(), test.m_bPlacedAgain);
        // No change to the probes may cause the trunks themselves to be built again.
        EXPECT_FALSE(m_pTrunks->GetNodes()[1]->NeedsGeometry());
        EXPECT_EQ(m_pProbes->GetNodes()[1]->NeedsCompute(), test.m_bComputed);
        EXPECT_EQ(m_pProbes->GetNodes()[1]->NeedsGeometry(), test.m_bBuilt);
        EXPECT_TRUE(ValuesAreAsIfFresh());
        // This clears the flags, so the next case sees only its own effects. The property values
        // are not put back and add up over the loop.
        m_model.Compute();
    }
}

TEST_F(Generator, ANewGenerationSeedReplacesTheNodesUnlessItIsUndone)
{
    const std::vector<std::string> vBefore = DescribeTree(m_model);
    const std::vector<float> vValues = NodeValues();
    const int nSeed = m_pProbes->FindProperty("Random Seeds:Generation")->GetInt();
    const float fPosition = m_pProbes->GetNodes()[0]->GetRelativeStartPercent();

    SetProperty(m_pProbes, "Random Seeds:Generation", 1);
    // The nodes go as soon as the seed changes; the new ones appear only with the next compute.
    EXPECT_EQ(m_pProbes->GetNodeCount(), 0u);
    m_model.Compute();
    EXPECT_NE(m_pProbes->GetNodes().at(0)->GetRelativeStartPercent(), fPosition);

    // Under undo the seed change has to leave the 300 nodes in place. The compute that follows
    // moves them back to their first positions, so tree and values match the copies taken at the
    // start.
    const CScopedValue undoing(m_app.GetDocumentActivity().m_bApplyingUndo, true);
    SetProperty(m_pProbes, "Random Seeds:Generation", nSeed);
    EXPECT_EQ(m_pProbes->GetNodeCount(), 300u);
    m_model.Compute();
    EXPECT_EQ(m_pProbes->GetNodes()[0]->GetRelativeStartPercent(), fPosition);
    EXPECT_EQ(DescribeTree(m_model), vBefore);
    EXPECT_EQ(NodeValues(), vValues);
}

TEST_F(Generator, RandomizeSparesHandDrawnNodes)
{
    const std::vector<float> vBefore = NodeValues();
    m_pProbes->SetHandDrawn(true);
    m_pProbes->FindProperty("Random Seeds:Randomize all")->SetBool(true);
    ASSERT_EQ(m_app.m_vUndoRecords.size(), 1u);
    EXPECT_EQ(m_app.m_vUndoRecords[0].m_strLabel, "randomize");
    // New seeds would normally replace the nodes, but hand-drawn ones could not be generated
    // again. They keep their number and only draw new values, all under one undo record.
    EXPECT_EQ(m_pProbes->GetNodeCount(), 300u);
    EXPECT_NE(NodeValues(), vBefore);
}

TEST_F(Generator, MaterialRowsAreChosenByWeightAndCanBeShared)
{
    SetMaterials("Probe:Bark", {1, 2, 3});
    SetMaterials("Probe:Leaves", {11, 12, 13});
    // Rows count from 0, so this is the row of material 2. A negative weight counts as none, which
    // leaves shares of 1 to 3 between materials 1 and 3: about 225 of the 300 nodes take material
    // 3.
    SetProperty(m_pProbes, "Probe:Bark:1:Weight", -4);
    SetProperty(m_pProbes, "Probe:Bark:2:Weight", 3);
    const auto CountBark = [&](int nId) {
        return std::ranges::count(m_pProbes->GetNodes(), nId, [](CNode* p) { return p->Edit(c_nBark).GetChoice(); });
    };
    EXPECT_EQ(CountBark(2), 0);
    EXPECT_NEAR(CountBark(3), 225, 35);

    // With the rows synchronized, leaves take the row that bark drew, so their ids always differ
    // by 10. Both seeds are changed in turn, because a new draw for one list must not break the
    // link to the other.
    SetProperty(m_pProbes, "Probe:Sync", 1);
    for (const char* pszSeed : {"Random Seeds:Shape", "Random Seeds:Look"})
    {
        SetProperty(m_pProbes, pszSeed, 77);
        for (const CNode* pNode : m_pProbes->GetNodes())
            ASSERT_EQ(pNode->Edit(c_nLeaves).GetChoice(), pNode->Edit(c_nBark).GetChoice() + 10);
    }
    EXPECT_EQ(m_pProbes->GetNodes()[0]->Edit(c_nLeaves).GetInheritedChoice(), -3);
}

// Everything that a node reads of each record of its kind, to the bit.
using SReadValue = std::tuple<uint32_t, RylVariant, uint32_t, const RylBezierSpline*>;

std::vector<SReadValue> ReadValues(const CNode& node)
{
    std::vector<SReadValue> vValues;
    for (size_t i = 0; i < node.GetPropertyRecords().size(); ++i)
    {
        const COffsetProperty& value = node.Edit(i);
        // Floats are compared by their bits, so 0 and -0 count as different. Curves are compared
        // by address: the node has to refer to the very same one.
        vValues.emplace_back(std::bit_cast<uint32_t>(value.GetBaseFloat()), value.GetOwnValue(),
                             std::bit_cast<uint32_t>(value.GetInheritedValue().ToFloat()), value.GetOwnCurve());
    }
    return vValues;
}

// A node without a layout holds all its values itself, so nothing counts as shared.
bool IsShared(const CNode& node, EProbe eRecord)
{
    return node.GetValueLayout() &&
           node.GetValueLayout()->GetSlot(static_cast<size_t>(eRecord)) == CNodeValueLayout::c_nShared;
}

// The change takes the base fixture because the derived one is not declared yet. The cases cast it
// back, which holds because the test passes its own object.
struct SLayoutCase
{
    const char* m_pszName;
    std::function<void(Generator&)> m_fnChange;
    bool m_bSizeShared, m_bBarkShared;
};

// Opens protected members of the fixture to the cases, whose lambdas stand outside the class.
class SharedValues : public Generator, public testing::WithParamInterface<SLayoutCase>
{
public:
    void SetMaterialRows(const char* pszPath, const std::vector<int>& vIds) { SetMaterials(pszPath, vIds); }
    CSplineProperty& Size() const { return GetCurve(m_pProbes, "Probe:Size"); }
    CGenerator* Probes() const { return m_pProbes; }
};

// The generator keeps once what no draw or place varies, and the nodes still draw what comes after it as before.
TEST_P(SharedValues, NodesReadWhatTheyWouldHoldThemselves)
{
    GetParam().m_fnChange(*this);
    // The refresh passes the change on to the nodes before the compute, so the values read below
    // already reflect it.
    m_pProbes->Refresh();
    m_model.Compute();

    std::vector<SReadValue> vShared;
    for (const CNode* pNode : m_pProbes->GetNodes())
    {
        ASSERT_EQ(IsShared(*pNode, EProbe::Size), GetParam().m_bSizeShared);
        ASSERT_EQ(IsShared(*pNode, EProbe::Bark), GetParam().m_bBarkShared);
        std::ranges::copy(ReadValues(*pNode), std::back_inserter(vShared));
    }
    std::vector<SReadValue> vOwn;
    for (CNode* pNode : m_pProbes->GetNodes())
    {
        // The node stops reading shared values and is then initialized to hold its own. This runs
        // in a second loop, after all shared readings are taken, so no reading mixes the two
        // states.
        pNode->KeepOwnValues();
        m_pProbes->InitializeNode(pNode);
        std::ranges::copy(ReadValues(*pNode), std::back_inserter(vOwn));
    }
    EXPECT_TRUE(vShared == vOwn);
}

// Size has a variance as made, so each node needs its own, while a single row of bark is the same
// for all. A rising parent curve depends on the node's place and prevents sharing even without
// variance; a flat one does not, at whatever level it is read. Negative zero equals zero in a
// comparison but not in its bits, so it is not shared. Two material rows need a draw for each
// node.
INSTANTIATE_TEST_SUITE_P(
    Generator, SharedValues,
    testing::Values(SLayoutCase{"AsMade", [](Generator&) {}, false, true},
                    SLayoutCase{"NoVariance", [](Generator& t) { static_cast<SharedValues&>(t).Size().SetVariance(0); },
                                true, true},
                    SLayoutCase{"RisingParentCurve",
                                [](Generator& t) {
                                    static_cast<SharedValues&>(t).Size().SetVariance(0);
                                    static_cast<SharedValues&>(t).Size().SetParentPreset(ECurvePreset::LinearGrowth);
                                },
                                false, true},
                    SLayoutCase{"CascadeOfAFlatCurve",
                                [](Generator& t) {
                                    static_cast<SharedValues&>(t).Size().SetVariance(0);
                                    static_cast<SharedValues&>(t).Size().SetParentLevel(2);
                                },
                                true, true},
                    SLayoutCase{"NegativeZero",
                                [](Generator& t) {
                                    static_cast<SharedValues&>(t).Size().SetVariance(0);
                                    static_cast<SharedValues&>(t).Size().SetCurveValue(-0.0f);
                                },
                                false, true},
                    SLayoutCase{"TwoMaterialRows",
                                [](Generator& t) {
                                    static_cast<SharedValues&>(t).SetMaterialRows("Probe:Bark", {1, 2});
                                },
                                false, false},
                    // The leaves take the row that the one row of bark gives every node.
                    SLayoutCase{"RowsTakenFromASharedList",
                                [](Generator& t) {
                                    static_cast<SharedValues&>(t).SetMaterialRows("Probe:Leaves", {11, 12, 13});
                                    SetProperty(static_cast<SharedValues&>(t).Probes(), "Probe:Sync", 1);
                                },
                                false, true}),
    [](const testing::TestParamInfo<SLayoutCase>& info) { return info.param.m_pszName; });

TEST_F(Generator, AnEditedNodeKeepsItsEditAsAPropertyGainsAndLosesAVariance)
{
    CSplineProperty& size = GetCurve(m_pProbes, "Probe:Size");
    size.SetVariance(0);
    m_pProbes->Refresh();
    m_model.Compute();
    CNode& node = *m_pProbes->GetNodes()[7];
    node.EnsureNodeEdits();
    // A value set on the node is an offset to what the generator gives: 10 + 1.5 = 11.5.
    SetProperty(&node, "Probe:Size", 1.5);
    m_model.Compute();
    EXPECT_FLOAT_EQ(node.Edit(EProbe::Size).GetFloat(), 11.5f);

    size.SetVariance(2);
    m_pProbes->Refresh();
    m_model.Compute();
    // The neighbour has no edit of its own, so it shows whether the generator shares the value.
    EXPECT_FALSE(IsShared(*m_pProbes->GetNodes()[8], EProbe::Size));
    const auto uiSeed = static_cast<uint32_t>(m_pProbes->FindProperty("Random Seeds:Shape")->GetInt());
    CRandomStream stream(uiSeed * node.GetSeedPathId());
    // The drawn value replaces the shared 10, and the node's offset of 1.5 is added to it
    // unchanged.
    EXPECT_FLOAT_EQ(node.Edit(EProbe::Size).GetFloat(), stream.DrawVaried(10.0f, 2.0f) + 1.5f);
    EXPECT_TRUE(ValuesAreAsIfFresh());

    size.SetVariance(0);
    m_pProbes->Refresh();
    m_model.Compute();
    EXPECT_TRUE(IsShared(*m_pProbes->GetNodes()[8], EProbe::Size));
    // Without variance the offset applies to the shared value again. The neighbour reads exactly
    // 10, so the edit has not leaked into what the nodes share.
    EXPECT_FLOAT_EQ(node.Edit(EProbe::Size).GetFloat(), 11.5f);
    EXPECT_FLOAT_EQ(m_pProbes->GetNodes()[8]->Edit(EProbe::Size).GetFloat(), 10.0f);
}

TEST_F(Generator, ChoicesOfVanishedAssetsFallBack)
{
    // Of all the ids used here, only mask 6 exists among the assets so far. The lists accept the
    // others as they are, and only the later refresh checks them.
    SetMaterials("Probe:Bark", {1, 2});
    SetMaterials("Probe:Leaves", {0, 0});
    SetProperty(m_pProbes, "Probe:Leaves:1:Geometry", 8);
    SetProperty(m_pProbes, "Probe:Displacement", 4);
    m_model.GetAssets().AddMask("Mask", 6);
    m_pProbes->ApplyDroppedMask(6);

    SUsedAssets used;
    m_pProbes->MarkUsedAssets(used);
    // The ids are collected whether or not such assets exist. Rows with 0 or a negative choice
    // name no asset and are left out.
    EXPECT_EQ(used.Materials, (std::set{1, 2}));
    EXPECT_EQ(used.Meshes, std::set{8});
    EXPECT_EQ(used.Displacements, std::set{4});
    EXPECT_EQ(used.Masks, std::set{6});

    m_model.GetAssets().AddMaterial("Oak", 2);
    // Masks are removed by their index in the list, not by id; the last one is the one added
    // above.
    m_model.GetAssets().RemoveMask(m_model.GetAssets().ListMasks().size() - 1);
    m_pProbes->RefreshAssetChoices();
    // Material 2 exists by now and stays, while 1 falls back to 0. Each kind has its own fallback:
    // the missing mesh becomes 0, the mask -1 and the displacement -2. The -3 in the first row of
    // leaves was never an asset and is kept.
    EXPECT_EQ(Column("Probe:Bark", 0), (std::vector{0, 2}));
    EXPECT_EQ(Column("Probe:Leaves", 0), (std::vector{-3, 0}));
    EXPECT_EQ(Column("Generation:Masks", 0), std::vector{-1});
    EXPECT_EQ(m_pProbes->FindProperty("Probe:Displacement")->GetInt(), -2);
}

TEST_F(Generator, DroppedAssetsReplaceRowsOrAddOne)
{
    SetMaterials("Probe:Bark", {1, 0, 1});
    // All rows with the old material change, not just the first: both 1s become 5.
    m_pProbes->ApplyDroppedMaterial(1, 5, c_nBark, false, false);
    EXPECT_EQ(Column("Probe:Bark", 0), (std::vector{5, 0, 5}));
    m_pProbes->ApplyDroppedMaterial(1, 6, c_nBark, false, false); // no row has the old one: an empty row takes it
    m_pProbes->ApplyDroppedMaterial(1, 7, c_nBark, false, false); // nor is one empty
    EXPECT_EQ(Column("Probe:Bark", 0), (std::vector{5, 6, 5, 7}));

    // With Alt held the mesh goes into a new row although the first row matches the old choice of
    // -3. Without it that row is replaced, which gives 9 and 4.
    m_app.m_bAlt = true;
    m_pProbes->ApplyDroppedMesh(0, -3, 4, c_nLeaves, false, false);
    m_app.m_bAlt = false;
    m_pProbes->ApplyDroppedMesh(0, -3, 9, c_nLeaves, false, false);
    EXPECT_EQ(Column("Probe:Leaves", 0), (std::vector{9, 4}));

    // Sides is a plain property without rows, so the drop is turned down with a message.
    m_pProbes->ApplyDroppedMaterial(0, 1, static_cast<int>(EProbe::Sides), true, false);
    EXPECT_TRUE(m_app.Printed("should be a multiproperty"));
}

TEST_F(Generator, ForceGroupsFollowTheModelsForces)
{
    SNamedForce a(m_model, "A"), b(m_model, "B"), c(m_model, "C");
    // A force that is new to a generator starts enabled where the generator is selected and
    // disabled elsewhere. The selection therefore has to come before the sync.
    m_pProbes->SetSelected(true);
    m_pProbes->SyncForceGroups({&a, &b, &c});
    m_pTrunks->SyncForceGroups({&a, &b, &c});
    EXPECT_TRUE(m_pProbes->GetNodes()[0]->GetForceProperties().at(2).IsEnabled());
    EXPECT_FALSE(m_pTrunks->GetNodes()[0]->GetForceProperties().at(2).IsEnabled());

    GetCurve(m_pProbes, "Forces:C").SetVariance(0.1f);
    // Groups follow the force object, not its name: the variance set under the old name is found
    // under the new one after the sync.
    c.SetName("Gravity");
    m_pProbes->SyncForceGroups({&a, &c});
    EXPECT_FALSE(m_pProbes->FindProperty("Forces:B"));
    EXPECT_EQ(GetCurve(m_pProbes, "Forces:Gravity").GetVariance(), 0.1f);
    // Leaving out one force removes its property from the nodes as well, so the remaining one
    // moves up from index 2 to 1.
    EXPECT_EQ(m_pProbes->GetNodes()[0]->GetForceProperties().size(), 2u);
    EXPECT_TRUE(ValuesAreAsIfFresh());
    EXPECT_TRUE(m_pProbes->CheckBeforeSave(m_pProbes->FindProperty("Forces:A")));

    // Disallowing forces disables both the generator's group and the property that each node
    // holds.
    SetProperty(m_pProbes, "Forces:Allow forces", 0);
    EXPECT_FALSE(m_pProbes->FindProperty("Forces:A")->IsEnabled());
    EXPECT_FALSE(m_pProbes->GetNodes()[0]->GetForceProperties()[0].IsEnabled());
}

TEST_F(Generator, APastedCopyKeepsItsOwnPlaceInTheGraph)
{
    // Three values are made to differ from those of the trunks, so each one shows whether it
    // travels with the copy.
    m_pProbes->SetHandDrawn(true);
    m_pProbes->m_bHandDrawnSource = false;
    m_pProbes->m_nOrderValue = 17;
    RylXMLInterface xml;
    xml.NewDocument("Extra");
    m_pProbes->WriteXml(xml);

    m_pTrunks->ReadXml(xml);
    EXPECT_TRUE(m_pTrunks->IsHandDrawn());
    EXPECT_EQ(m_pTrunks->m_nOrderValue, 17);
    // An ordinary paste takes over the hand-drawn state and the order value but leaves this flag
    // alone. Only while a document is loading, as below, is the stored flag read back.
    EXPECT_TRUE(m_pTrunks->m_bHandDrawnSource);

    const CScopedValue loading(m_app.GetDocumentActivity().m_bLoading, true);
    m_pTrunks->ReadXml(xml);
    EXPECT_FALSE(m_pTrunks->m_bHandDrawnSource);
}

TEST_F(Generator, RememberedSelectionSurvivesFewerNodes)
{
    m_model.m_bNodeEditing = true;
    m_pProbes->GetNodes()[3]->SetSelected(true);
    m_pProbes->GetNodes()[10]->SetSelected(true);
    // The selection has to be remembered before the nodes are dropped, because it is stored apart
    // from them.
    m_pProbes->RememberSelectedNodes();
    m_pProbes->CollectSelectedNodes();
    EXPECT_TRUE(m_pProbes->IsSelected());

    std::vector<CNode*> vSelected;
    m_pProbes->RegenerateFromScratch();
    // There are no nodes at this point, so nothing is selected, but the remembered places must
    // survive for the next call.
    m_pProbes->ApplySelectionToNodes(vSelected);
    EXPECT_TRUE(vSelected.empty());

    SetCount(m_pProbes, 2);
    m_model.Compute();
    m_pProbes->ApplySelectionToNodes(vSelected);
    // Two probes on each of three trunks make 6 nodes. Index 3 still exists, and 10 wraps around
    // to 10 mod 6 = 4.
    EXPECT_EQ(vSelected, (std::vector{m_pProbes->GetNodes().at(3), m_pProbes->GetNodes().at(4)}));
}

TEST_F(Generator, CollapsingSlidesAndFadesTheSubgraph)
{
    m_pProbes->ToggleCollapsed(1.0f);
    EXPECT_FALSE(m_pProbes->IsCollapsed()); // there is nothing below it

    m_pTree->SetEditorPosition({4.0f, 2.0f}, /*bJump=*/true);
    m_pTree->ToggleCollapsed(1.0f);
    // Collapsing pulls the subgraph towards the collapsed generator: at half time the probes are
    // halfway to its position of (4, 2).
    EXPECT_EQ(m_pProbes->GetEditorPosition(0.5f), RylVector2(2.0f, 1.0f));
    EXPECT_FLOAT_EQ(m_pProbes->GetFadeScalar(0.75f), 0.125f);
    EXPECT_EQ(m_pProbes->GetFadeScalar(1.0f), 0.0f);

    // The trunks are collapsed while the tree still hides them, so expanding the tree brings back
    // the trunks but not what lies below them.
    m_pTrunks->ToggleCollapsed(1.0f);
    m_pTree->ToggleCollapsed(1.0f);
    EXPECT_EQ(m_pTrunks->GetFadePolicy(), FADE_IN);
    EXPECT_EQ(m_pProbes->GetFadePolicy(), FADE_HIDDEN); // its own parent is still collapsed
}
