// A model that is saved and opened again puts every node where it lay, facing the way it faced.
#include "framework/files/ProgramFiles.h"
#include "support/model/DocumentFixture.h"

#include <map>

namespace
{
struct SPlace
{
    RylVector3 m_vecPosition;
    RylMatrix3 m_matFrame;
};

// A node that the compute passes over, as one that the user hid and all below it, keeps what it last grew until it
// is shown again, and a document does not store that.
bool IsKeptUpToDate(const CNode& node)
{
    for (const CNode* pNode = &node; pNode; pNode = pNode->GetParentNode())
    {
        if (!pNode->TakesPartInCompute())
            return false;
    }
    return !node.IsDormant();
}

// Each such node's start and frame, by the path of seeds that names it.
std::map<std::string, SPlace> GetPlaces(const CTreeModel& model)
{
    std::map<std::string, SPlace> mapPlaces;
    for (const CNode* pNode : GetNodesInTreeOrder(model))
    {
        if (!IsKeptUpToDate(*pNode))
            continue;
        std::string strKey = pNode->GetGenerator()->GetName() + ' ' + std::to_string(pNode->GetSeedPathId());
        // Two nodes may share a path of seeds: they are told apart by their order below their parent.
        for (int i = 2; mapPlaces.contains(strKey); ++i)
            strKey += '#' + std::to_string(i);
        mapPlaces[strKey] = {pNode->GetStartPosition(), pNode->GetStartFrame()};
    }
    return mapPlaces;
}

bool IsNear(const RylVector3& a, const RylVector3& b, float fTolerance)
{
    return (a - b).Length() <= fTolerance * std::max(1.0f, std::max(a.Length(), b.Length()));
}

testing::AssertionResult AreSamePlaces(const std::map<std::string, SPlace>& mapSaved,
                                       const std::map<std::string, SPlace>& mapOpened)
{
    constexpr float c_fTolerance = 1e-3f;
    if (mapSaved.size() != mapOpened.size())
        return testing::AssertionFailure() << mapSaved.size() << " nodes saved, " << mapOpened.size() << " opened";
    size_t uiMoved = 0;
    std::string strFirst;
    for (const auto& [strKey, saved] : mapSaved)
    {
        const auto it = mapOpened.find(strKey);
        if (it == mapOpened.end())
            return testing::AssertionFailure() << strKey << " was saved and is not opened";
        const SPlace& opened = it->second;
        bool bSame = IsNear(saved.m_vecPosition, opened.m_vecPosition, c_fTolerance);
        for (int i = 0; i < 3; ++i)
            bSame = bSame && IsNear(saved.m_matFrame.Row(i), opened.m_matFrame.Row(i), c_fTolerance);
        if (!bSame && uiMoved++ == 0)
        {
            std::ostringstream text;
            text << strKey << " lay at (" << saved.m_vecPosition.x << ' ' << saved.m_vecPosition.y << ' '
                 << saved.m_vecPosition.z << ") facing (" << saved.m_matFrame.Row(0).x << ' '
                 << saved.m_matFrame.Row(0).y << ' ' << saved.m_matFrame.Row(0).z << "), opens at ("
                 << opened.m_vecPosition.x << ' ' << opened.m_vecPosition.y << ' ' << opened.m_vecPosition.z
                 << ") facing (" << opened.m_matFrame.Row(0).x << ' ' << opened.m_matFrame.Row(0).y << ' '
                 << opened.m_matFrame.Row(0).z << ')';
            strFirst = text.str();
        }
    }
    if (uiMoved > 0)
        return testing::AssertionFailure()
               << uiMoved << " of " << mapSaved.size() << " nodes moved; first " << strFirst;
    return testing::AssertionSuccess();
}

enum class EChange
{
    None,
    Count,  // the generator places that many nodes on each parent
    Hide,   // its first node is hidden
    Rotate, // its first node is turned by hand
};

struct SReopenCase
{
    const char* m_szSample;
    EChange m_eChange = EChange::None;
    const char* m_szGenerator = nullptr;
    int m_nCount = 0;
};

void Change(CTestDocument& document, const SReopenCase& reopen)
{
    CGenerator* pGenerator = document.Find(reopen.m_szGenerator);
    ASSERT_TRUE(pGenerator && pGenerator->GetNodeCount() > 0) << reopen.m_szGenerator;
    CNode* pNode = pGenerator->GetNodes()[0];
    CTreeModel& model = document.m_cTreeModel;
    switch (reopen.m_eChange)
    {
    case EChange::None:
        break;
    case EChange::Count:
        SetCount(pGenerator, reopen.m_nCount);
        break;
    case EChange::Hide:
        model.m_bNodeEditing = true;
        document.SelectOnly({pNode});
        model.ApplyVisibilityAction(EVisibilityAction::ToggleHidden);
        model.m_bNodeEditing = false;
        document.SelectOnly({});
        break;
    case EChange::Rotate:
        document.Edit(pNode, "Common:Rotation", 0.25);
        break;
    }
    document.Idle();
}

class ReopenPlaces : public CAppTest, public testing::WithParamInterface<SReopenCase>
{
};

std::string NameCase(const testing::TestParamInfo<SReopenCase>& info)
{
    static constexpr const char* c_apszChanges[] = {"", "Count", "Hide", "Rotate"};
    const SReopenCase& reopen = info.param;
    std::string strName = std::string(reopen.m_szSample).substr(0, std::string(reopen.m_szSample).find('.'));
    if (reopen.m_eChange != EChange::None)
        strName += std::string("_") + c_apszChanges[static_cast<int>(reopen.m_eChange)] + reopen.m_szGenerator;
    return strName;
}
} // namespace

TEST_P(ReopenPlaces, EveryNodeLiesWhereItLayWhenSaved)
{
    const SReopenCase& reopen = GetParam();
    CTempFolder folder;
    CTestDocument document;
    ASSERT_TRUE(document.Load(GetSamplesFolder() + "/" + reopen.m_szSample));
    document.Idle();
    if (reopen.m_eChange != EChange::None)
        Change(document, reopen);
    const std::map<std::string, SPlace> mapSaved = GetPlaces(document.m_cTreeModel);
    const std::string strPath = folder.Path("reopened.qzh");
    ASSERT_TRUE(document.Save(strPath));

    CTestDocument again;
    ASSERT_TRUE(again.Load(strPath));
    again.Idle(); // the compute that the application runs as soon as it has opened a document
    EXPECT_TRUE(AreSamePlaces(mapSaved, GetPlaces(again.m_cTreeModel)));

    // What was hidden grows again where it lay.
    if (reopen.m_eChange == EChange::Hide)
    {
        for (CTestDocument* pDocument : {&document, &again})
        {
            pDocument->Find(reopen.m_szGenerator)->RevealHiddenNodes();
            pDocument->Idle();
        }
        EXPECT_TRUE(AreSamePlaces(GetPlaces(document.m_cTreeModel), GetPlaces(again.m_cTreeModel)));
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, ReopenPlaces,
                         testing::Values(SReopenCase{"broadleaf.qzh"}, SReopenCase{"conifer.qzh"},
                                         SReopenCase{"gnarled.qzh"}, SReopenCase{"palm.qzh"}, SReopenCase{"patch.qzh"},
                                         SReopenCase{"gnarled.qzh", EChange::Count, "Cage", 2},
                                         SReopenCase{"gnarled.qzh", EChange::Hide, "Cage"},
                                         SReopenCase{"gnarled.qzh", EChange::Rotate, "Cage"},
                                         SReopenCase{"broadleaf.qzh", EChange::Hide, "Limbs"},
                                         SReopenCase{"broadleaf.qzh", EChange::Rotate, "Limbs"}),
                         NameCase);
