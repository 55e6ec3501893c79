// Grows small trees from seeded random values of all the branch properties.
#include "assets/AssetIds.h"
#include "model/graph/PropertyRecord.h"
#include "support/model/BranchSkins.h"

#include <random>

namespace
{
// Holds two spine generators, the second growing on the first, whose properties come from one
// seeded engine. Each draw moves the engine on, so the same seed and the same calls of Shuffle
// give the same tree, as long as no draw depends on a computed result. ComputeSkins draws nothing
// and may therefore be called between shuffles without changing what follows.
class CRandomTree
{
public:
    explicit CRandomTree(uint32_t uiSeed) : m_engine(uiSeed)
    {
        SetProperty(m_model.GetTreeGenerator(), "Level of Detail:Enabled", OneIn(2));
        m_model.SetBranchQuads(OneIn(4));
        m_model.SetFrondAndLeafQuads(OneIn(4));
        if (OneIn(4))
            m_model.SetTimelineData({.m_bGrowth = true, .m_uiCurrentFrame = Below(300)});
        m_nMesh = AddFrondMesh(m_model, 0.3f);
        m_apGenerators[0] = m_model.Add("Spine", m_model.GetTreeGenerator(), 2);
        m_apGenerators[1] = m_model.Add("Spine", m_apGenerators[0], 3);
    }

    // Gives one property in nRarity a new value.
    void Shuffle(uint32_t uiRarity)
    {
        for (CGenerator* pGenerator : m_apGenerators)
        {
            for (const SPropertyRecord& record : GetBranchPropertyTable().GetRecords())
            {
                // The switches of note are drawn at every shuffle, whatever the rarity, so fronds,
                // welds and forks stay common. OneIn is not reached for them and uses up no draw.
                if (IsSwitchOfNote(record) || OneIn(uiRarity))
                    Randomize(pGenerator, record);
            }
            if (OneIn(3))
                UseFrondMesh(pGenerator, m_nMesh);
        }
    }

    std::vector<const CSkin*> ComputeSkins()
    {
        std::vector<const CSkin*> vSkins;
        for (const CGenerator* pGenerator : m_apGenerators)
        {
            for (const CSpineNode* pNode : ComputeBranches(m_model, pGenerator))
            {
                // The skins stay with their nodes and the list holds bare pointers, so it must not
                // be used once the tree is gone or has been computed again.
                for (int nLod = 0; pNode->IsEffectivelyValid() && nLod < std::ssize(pNode->GetLods()); ++nLod)
                    std::ranges::copy(GetSkins(*pNode, nLod), std::back_inserter(vSkins));
            }
        }
        return vSkins;
    }

private:
    // The standard fixes the numbers of this engine but not those of the library's distributions,
    // so a plain remainder keeps the draws the same everywhere. The count must not be 0.
    uint32_t Below(uint32_t uiCount) { return m_engine() % uiCount; }
    bool OneIn(uint32_t uiCount) { return Below(uiCount) == 0; }

    static bool IsSwitchOfNote(const SPropertyRecord& record)
    {
        const auto eRecord = static_cast<EBranch>(record.m_nIndex);
        return eRecord == EBranch::HasFrond || eRecord == EBranch::WeldEnabled || eRecord == EBranch::ForkChance;
    }

    // Open ends stand at a thousand and counts end at 40, which keeps the trees small.
    double DrawNumber(const SPropertyRecord& record)
    {
        const double dLimit = record.m_eType == RylPropertyType::Integer ? 40.0 : 1000.0;
        const double dMin = std::max<double>(record.m_fMin, -dLimit);
        const double dMax = std::min<double>(record.m_fMax, dLimit);
        // The factor runs from -1 to just below 2, and the added 0.5 keeps a default of 0 from
        // giving nothing but 0. A default of 1.5 with a draw of 2500 gives 2 * 1.5 = 3.
        const double dNearDefault = (record.m_vDefault.ToFloat() + 0.5) * (Below(3000) / 1000.0 - 1.0);
        const double adChoices[] = {dMin, dMax, 0.0, dNearDefault, dNearDefault, dNearDefault};
        // Half of the choices are the value near the default. The clamp is needed because that
        // value and 0 can lie outside the property's range.
        return std::clamp(adChoices[Below(std::size(adChoices))], dMin, dMax);
    }

    void Randomize(CGenerator* pGenerator, const SPropertyRecord& record)
    {
        const auto eRecord = static_cast<EBranch>(record.m_nIndex);
        if (record.m_bMaterialChoice || eRecord == EBranch::ToggleHandDrawn || eRecord == EBranch::EditGlobalWind)
            return;
        // A relative count times a size of a thousand would only meet the limit on vertices.
        if (eRecord == EBranch::SegmentsStyle)
            SetProperty(pGenerator, record.m_strName, OneIn(2) ? 1 : 3);
        else if (record.m_bDisplacementChoice)
            SetProperty(pGenerator, record.m_strName, OneIn(2) ? c_nNoiseDisplacementId : c_nMaterialDisplacementId);
        else if (record.m_eType == RylPropertyType::Boolean)
            SetProperty(pGenerator, record.m_strName, Below(2));
        else if (!record.m_vChoiceNames.empty())
            SetProperty(pGenerator, record.m_strName, Below(static_cast<uint32_t>(record.m_vChoiceNames.size())));
        else
            SetProperty(pGenerator, record.m_strName, DrawNumber(record));

        // Preset 0 is left out, as the draw starts at 1.
        if (record.m_bProfileCurve && OneIn(2))
            SetProfile(pGenerator, record.m_strName,
                       static_cast<ECurvePreset>(1 + Below(RylBezierSpline::c_nPresetCount - 1)));
    }

    std::mt19937 m_engine;
    CTestModel m_model;
    std::array<CGenerator*, 2> m_apGenerators = {};
    int m_nMesh = 0;
};

// Compares without a tolerance, as neither the number of threads nor the history of edits may
// change a single value.
bool IsSameSkin(const CSkin* pFirst, const CSkin* pSecond)
{
    return std::ranges::equal(pFirst->Vertices(), pSecond->Vertices()) &&
           std::ranges::equal(pFirst->Extras(), pSecond->Extras()) &&
           std::ranges::equal(pFirst->Indices(), pSecond->Indices()) &&
           std::ranges::equal(pFirst->QuadIndices(), pSecond->QuadIndices());
}

using RandomSkins = CBranchSkinTest;
} // namespace

TEST_F(RandomSkins, AreFiniteWithUnitFramesAndIndicesInRange)
{
    const CScopedThreadCount threads(1);
    size_t uiSkins = 0;
    for (uint32_t uiSeed = 0; uiSeed < 200; ++uiSeed)
    {
        CRandomTree tree(uiSeed);
        // The rarity runs from 1, where every property that Randomize accepts is drawn anew, to 8.
        tree.Shuffle(1 + uiSeed % 8);
        for (const CSkin* pSkin : tree.ComputeSkins())
        {
            ASSERT_TRUE(IsSound(*pSkin)) << "seed " << uiSeed;
            ++uiSkins;
        }
    }
    // Without this count the test would also pass if the trees grew no skins.
    EXPECT_GT(uiSkins, 1000u);
    EXPECT_FALSE(m_app.Printed("INTERNAL")) << m_app.m_strOutput;
}

TEST_F(RandomSkins, AreTheSameAfterEditsOnEightThreadsAsAfreshOnOne)
{
    for (uint32_t uiSeed = 0; uiSeed < 15; ++uiSeed)
    {
        CRandomTree edited(uiSeed);
        std::vector<const CSkin*> vEdited;
        // Computing after each shuffle gives the next round earlier results to build on, while the
        // fresh tree goes through the same three shuffles and is computed once. The rising rarity
        // makes later rounds change less.
        for (const uint32_t uiRarity : {8, 30, 100})
        {
            const CScopedThreadCount threads(8);
            edited.Shuffle(uiRarity);
            vEdited = edited.ComputeSkins();
        }

        const CScopedThreadCount threads(1);
        CRandomTree fresh(uiSeed);
        for (const uint32_t uiRarity : {8, 30, 100})
            fresh.Shuffle(uiRarity);
        EXPECT_TRUE(std::ranges::equal(vEdited, fresh.ComputeSkins(), IsSameSkin)) << "seed " << uiSeed;
    }
}

TEST_F(RandomSkins, OfDefaultBranchesFaceOutward)
{
    CGenerator* pTrunks = m_model.Add("Spine", m_pTree, 60);
    int nForks = 0;
    for (const CSpineNode* pTrunk : ComputeBranches(m_model, pTrunks))
    {
        nForks += pTrunk->GetShape().m_bForked;
        for (const CSkin* pSkin : GetSkins(*pTrunk))
            EXPECT_TRUE(FacesItsNormals(*pSkin))
                << pTrunk->GetName() << (pTrunk->GetShape().m_bForked ? ", forked" : "");
    }
    // Makes sure that forked trunks were among those checked.
    EXPECT_GT(nForks, 3);
}
