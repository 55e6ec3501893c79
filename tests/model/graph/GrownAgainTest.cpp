// The generators whose nodes grow again as new objects when others go or lose a link. A generator that goes is never
// among them: it is freed before what grows again is taken away once more.
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "support/model/DocumentFixture.h"

namespace
{
// Tree > Trunk > Limbs > Leaves, as the fixture has it, and twigs that grow on the limbs and on the trunk, with leaves.
class GrownAgain : public CDocumentTest
{
protected:
    GrownAgain()
    {
        auto pLink = std::make_unique<CLink>(&m_model);
        EXPECT_TRUE(pLink->SetEnds(m_pTrunk, m_pTwigs));
        EXPECT_TRUE(m_model.AddLink(std::move(pLink)));
        m_document.Idle();
    }

    std::vector<std::string> NamesGrownAgain(const std::vector<CGenerator*>& vGone,
                                             const std::vector<const CGenerator*>& vCut) const
    {
        std::vector<std::string> vNames;
        for (const CGenerator* pGenerator : ListGrownAgain(m_model, vGone, vCut))
            vNames.push_back(pGenerator->GetName());
        return vNames;
    }

    CGenerator* m_pTwigs = m_document.Add("Stick", m_pLimbs, 2, "Twigs");
    CGenerator* m_pTwigLeaves = m_document.Add("StickLeaf", m_pTwigs, 2, "Twig leaves");
};
} // namespace

TEST_F(GrownAgain, AreWhatStaysBelowWhatGoesInTheModelsOrder)
{
    const struct
    {
        const char* m_pszName;
        std::vector<CGenerator*> m_vGone;
        std::vector<const CGenerator*> m_vCut;
        std::vector<std::string> m_vWanted;
    } aCases[] = {
        {"the limbs go", {m_pLimbs}, {}, {"Leaves", "Twigs", "Twig leaves"}},
        {"the limbs and the twigs go", {m_pLimbs, m_pTwigs}, {}, {"Leaves", "Twig leaves"}},
        {"the twigs and the limbs go", {m_pTwigs, m_pLimbs}, {}, {"Leaves", "Twig leaves"}},
        {"the twigs lose a link", {}, {m_pTwigs}, {"Twigs", "Twig leaves"}},
        {"the twigs go and lose a link", {m_pTwigs}, {m_pTwigs}, {"Twig leaves"}},
        {"the leaves of the twigs go", {m_pTwigLeaves}, {}, {}},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        EXPECT_EQ(NamesGrownAgain(c.m_vGone, c.m_vCut), c.m_vWanted);
    }
}
