// Every number that a generator's properties let the user type, at the ends of its range, still grows a tree that
// stands somewhere: no node and no vertex at infinity or NaN, and no compute that throws.
#include "support/model/MixedTree.h"
#include "support/model/SubDivTrees.h"

#include <climits>
#include <cmath>

namespace
{
// A small tree with a generator of every kind, each with children that its values move.
struct SSmallTree
{
    explicit SSmallTree(CTestModel& model)
    {
        CGenerator* pTree = model.GetTreeGenerator();
        CGenerator* pTrunk = model.Add("Spine", pTree, 1, "Trunk");
        CGenerator* pLimbs = model.Add("Spine", pTrunk, 2, "Limbs");
        SetProperty(pLimbs, "Geometry Types:Frond", 1);
        CGenerator* pLeaves = model.Add("Leaf", pLimbs, 2, "Leaves");
        CGenerator* pZone = model.Add("Zone", pTree, 1, "Zone");
        CGenerator* pProxies = model.Add("Proxy", pZone, 2, "Posts");
        CGenerator* pCage = model.Add("Cage", pTree, 1, "Cage");
        SetProperty(pCage, "Subdivision:Level", 0);
        CGenerator* pStem = model.Add("SubDiv", pCage, 1, "Stem");
        // Short, with few rings: no surface takes longer to build.
        SetProperty(pStem, "Spine:Length", 2);
        SetProperty(pStem, "Segments:Relative length", 2);
        model.Add("Leaf", pStem, 2, "Buds");
        pTree->SetName("Tree");
        m_vGenerators = {pTree, pTrunk, pLimbs, pLeaves, pZone, pProxies, pCage, pStem};
    }

    std::vector<CGenerator*> m_vGenerators;
};

// At their largest these hold, but a cage takes seconds to build.
bool IsSlow(const RylProperty& property)
{
    static const std::set<std::string> c_setSlow = {"Segments:Radial", "Segments:Cap rings"};
    return c_setSlow.contains(property.GetName());
}

// A number of a property that the property bar shows in a field of its own.
struct SNumber
{
    RylProperty* m_pProperty;
    bool m_bVariance; // of a curve
    int m_nMode;      // the generation mode under which the field is shown
};

bool IsNumber(const RylProperty& property)
{
    if (property.HasEnumeration() || property.IsAction())
        return false;
    return dynamic_cast<const CSplineProperty*>(&property) || property.GetType() == RylPropertyType::Integer ||
           property.GetType() == RylPropertyType::Real;
}

double Get(const SNumber& number)
{
    if (auto* pCurve = dynamic_cast<const CSplineProperty*>(number.m_pProperty))
        return number.m_bVariance ? pCurve->GetVariance() : pCurve->GetCurveValue();
    return number.m_pProperty->GetType() == RylPropertyType::Integer ? number.m_pProperty->GetInt()
                                                                     : number.m_pProperty->GetFloat();
}

// As the property bar sets it: the property clamps what it is given.
void Set(const SNumber& number, double dValue)
{
    auto* pCurve = dynamic_cast<CSplineProperty*>(number.m_pProperty);
    if (pCurve && number.m_bVariance)
        pCurve->SetVariance(static_cast<float>(dValue));
    else if (pCurve)
        pCurve->SetCurveValue(static_cast<float>(dValue));
    else if (number.m_pProperty->GetType() == RylPropertyType::Integer)
        number.m_pProperty->SetInt(static_cast<int>(std::clamp<double>(dValue, -INT_MAX, INT_MAX)));
    else
        number.m_pProperty->SetFloat(dValue);
}

// The ends of the range, which are those of the field where the property leaves them open, and 0 where it lies
// within.
std::vector<double> GetExtremes(const SNumber& number)
{
    float fMin = -FLT_MAX;
    float fMax = FLT_MAX;
    auto* pCurve = dynamic_cast<const CSplineProperty*>(number.m_pProperty);
    if (pCurve && !number.m_bVariance)
        pCurve->GetValueClamp(fMin, fMax);
    else if (!pCurve)
        number.m_pProperty->GetClamp(fMin, fMax);
    std::vector<double> vValues = {fMin, fMax};
    if (fMin < 0.0f && fMax > 0.0f)
        vValues.push_back(0.0);
    return vValues;
}

// What is not finite in the grown tree, or nothing.
std::string FindNonFinite(const CTreeModel& model)
{
    for (const CNode* pNode : GetNodesInTreeOrder(model))
    {
        if (pNode->IsPresent() && !pNode->IsDormant() &&
            !(pNode->GetStartPosition().IsFinite() && pNode->GetStartFrame().IsFinite()))
            return pNode->GetGenerator()->GetName() + " stands nowhere";
    }
    std::string strFound;
    for (int nLod = 0; nLod < model.GetComputedLodCount() && strFound.empty(); ++nLod)
    {
        ForEachShownSkin(model, nLod, [&](RylDisplayObject* pOwner, const CSkin& skin) {
            for (const SSkinVertex& vertex : skin.Vertices())
            {
                const std::array<float, SSkinVertex::c_nSlots> afSlots = vertex.GetSlots();
                const auto itSlot = std::ranges::find_if(afSlots, [](float f) { return !std::isfinite(f); });
                if (itSlot != afSlots.end() && strFound.empty())
                    strFound = pOwner->GetName() + " has a vertex with slot " +
                               std::to_string(itSlot - afSlots.begin()) + " at " + std::to_string(*itSlot);
            }
        });
    }
    return strFound;
}

// What is wrong with the tree that the model grows, or nothing. What a compute leaves out, it says.
std::string TryToGrow(CTreeModel& model, CTestApp& app)
{
    try
    {
        app.m_strOutput.clear();
        model.ComputeAndCull();
        if (model.m_cComputeBudget.WentOutOfReach() && !app.Printed("further out than numbers can place it"))
            return "the compute leaves part of the tree out without a word";
        return FindNonFinite(model);
    }
    catch (const std::exception& error)
    {
        return std::string("the compute throws ") + error.what();
    }
}

// The numbers that the property bar shows for the generator: each algorithm's only while it places the children.
std::vector<SNumber> GetShownNumbers(CGenerator& generator)
{
    std::vector<SNumber> vNumbers;
    for (int nAlgorithm = 0; nAlgorithm < c_nGenerationModeCount; ++nAlgorithm)
    {
        SetProperty(&generator, "Generation:Mode", nAlgorithm);
        for (RylProperty* pProperty : generator.GetProperties())
        {
            const auto* pCurve = dynamic_cast<const CSplineProperty*>(pProperty);
            const bool bNew = std::ranges::find(vNumbers, pProperty, &SNumber::m_pProperty) == vNumbers.end();
            if (!bNew || !IsNumber(*pProperty) || !generator.IsPropertyShown(pProperty))
                continue;
            vNumbers.push_back({pProperty, false, nAlgorithm});
            if (pCurve && pCurve->HasFlag(ESplineFlag::HasVariance))
                vNumbers.push_back({pProperty, true, nAlgorithm});
        }
    }
    return vNumbers;
}

class ExtremeValues : public CModelTest, public testing::WithParamInterface<const char*>
{
};

// One generator of each kind, each its own test, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(OfEachKind, ExtremeValues,
                         testing::Values("Tree", "Trunk", "Limbs", "Leaves", "Zone", "Posts", "Cage", "Stem"),
                         [](const auto& info) { return std::string(info.param); });
} // namespace

TEST_P(ExtremeValues, EveryNumberAtTheEndsOfItsRangeGrowsATreeThatStandsSomewhere)
{
    // So small a tree would only keep workers waiting for one another.
    const CScopedThreadCount threads(1);
    const SSmallTree tree(m_model);
    CGenerator& generator = **std::ranges::find(tree.m_vGenerators, GetParam(), &CGenerator::GetName);
    const std::vector<SNumber> vNumbers = GetShownNumbers(generator);
    ASSERT_EQ(TryToGrow(m_model, m_app), "");

    std::string strFaults;
    for (const SNumber& number : vNumbers)
    {
        if (IsSlow(*number.m_pProperty))
            continue;
        SetProperty(&generator, "Generation:Mode", number.m_nMode);
        const double dKept = Get(number);
        for (const double dValue : GetExtremes(number))
        {
            Set(number, dValue);
            generator.RefreshIfDirty();
            const std::string strFault = TryToGrow(m_model, m_app);
            if (!strFault.empty())
                strFaults += number.m_pProperty->GetName() + (number.m_bVariance ? " variance " : " ") +
                             std::to_string(dValue) + ": " + strFault + '\n';
        }
        Set(number, dKept);
        generator.RefreshIfDirty();
    }
    EXPECT_EQ(strFaults, "");
}

// Children on a trunk of the largest length would stand at infinity: they are left out, with all that grows on them,
// keep a name that a document can store, and the compute says so once; the same tree at a length it can place grows
// whole and says nothing.
using FarPlacement = CModelTest;

TEST_F(FarPlacement, LeavesOutNodesThatNoFloatCanPlaceAndSaysSo)
{
    const SSmallTree tree(m_model);
    CGenerator* pTrunk = tree.m_vGenerators[1];
    CGenerator* pLimbs = tree.m_vGenerators[2];
    for (const float fLength : {FLT_MAX, 20.0f})
    {
        SCOPED_TRACE(fLength);
        SetProperty(pTrunk, "Spine:Length", fLength);
        m_app.m_strOutput.clear();
        ASSERT_TRUE(m_model.ComputeAndCull());
        const bool bTooFar = fLength == FLT_MAX;
        EXPECT_EQ(m_app.Printed("further out than numbers can place it"), bTooFar);
        EXPECT_EQ(m_model.m_cComputeBudget.WentOutOfReach(), bTooFar);
        for (const CGenerator* pGenerator : {pLimbs, tree.m_vGenerators[3]})
        {
            for (const CNode* pNode : GetNodesInTreeOrder(m_model))
            {
                if (pNode->GetGenerator() == pGenerator)
                {
                    EXPECT_EQ(pNode->IsPresent() && !pNode->IsDormant(), !bTooFar) << pGenerator->GetName();
                    // A document stores the name, which tells where the node stands.
                    EXPECT_EQ(pNode->GetName().find("nan"), std::string::npos);
                }
            }
        }
        EXPECT_EQ(pLimbs->GetNodeCount(), 2u);
    }
}

// A trunk whose bark would repeat more often than a float can count has no skin, and the compute says so; the limbs on
// it, which stand where they did, keep theirs.
TEST_F(FarPlacement, LeavesOutSkinsThatNoFloatCanHoldAndSaysSo)
{
    const SSmallTree tree(m_model);
    const CGenerator* pTrunk = tree.m_vGenerators[1];
    const CGenerator* pLimbs = tree.m_vGenerators[2];
    for (const float fTile : {FLT_MAX, 1.0f})
    {
        SCOPED_TRACE(fTile);
        SetProperty(tree.m_vGenerators[1], "Texture Coordinates:Base:V tile", fTile);
        m_app.m_strOutput.clear();
        ASSERT_TRUE(m_model.ComputeAndCull());
        const bool bTooFar = fTile == FLT_MAX;
        EXPECT_EQ(m_app.Printed("further out than numbers can place it"), bTooFar);
        EXPECT_EQ(FindNonFinite(m_model), "");

        std::map<const CGenerator*, int> mapSkins;
        ForEachShownSkin(m_model, 0, [&](RylDisplayObject* pOwner, const CSkin&) {
            if (const auto* pNode = dynamic_cast<const CNode*>(pOwner))
                ++mapSkins[pNode->GetGenerator()];
        });
        EXPECT_EQ(mapSkins[pTrunk] == 0, bTooFar);
        EXPECT_GE(mapSkins[pLimbs], 2);
    }
}

// A subdivision branch whose bark would wrap around it more often than a float can count loses its tube's skin once
// the cage has subdivided; its extents keep to what remains, not to the rings that the tube was built on.
TEST_F(FarPlacement, ASubdivisionBranchKeepsTheExtentsOfTheSkinsThatRemain)
{
    const SSmallTree tree(m_model);
    CGenerator* pStem = tree.m_vGenerators[7];
    SetProperty(pStem, "Texture Coordinates:Base:U tile", FLT_MAX);
    ASSERT_TRUE(m_model.ComputeAndCull());
    EXPECT_TRUE(m_app.Printed("further out than numbers can place it"));

    CSubDivNode& stem = GetSubDiv(pStem);
    EXPECT_EQ(stem.GetSubDivSkin(SUBDIV_BRANCH_SKIN)->GetVertexCount(), 0u);
    RylBoundingBox box;
    for (const int nSkin : {SUBDIV_BRANCH_SKIN, SUBDIV_CAP_SKIN})
        stem.GetSubDivSkin(nSkin)->GrowBox(box);
    EXPECT_EQ(stem.GetExtents(), box);
}
