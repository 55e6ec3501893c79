// Whatever can be set on any kind of object must come back from an undo step and from a file.

#include "framework/properties/RylMultiProperty.h"
#include "framework/text/Text.h"
#include "model/wind/Fan.h"
#include "support/model/DocumentFixture.h"
#include "support/model/ForceFixture.h"

#include <random>

namespace
{
// A nearby number that a file's six digits hold exactly.
float GetNextNumber(float fValue)
{
    // Below 100 the result is a multiple of 1/8, which needs no more than three decimals: 0.3
    // gives round(3.4) / 8 = 0.375. From 100 on it is a whole number: 250.4 gives 251.
    return std::abs(fValue) < 100.0f ? std::round(fValue * 8.0f + 1.0f) / 8.0f : std::round(fValue) + 1.0f;
}

// The order of the tests matters: an enumeration is tried before the plain integer, because adding
// one could leave its list of values. A property that fits no branch keeps its value.
void Nudge(RylProperty& property)
{
    std::vector<std::string> vNames;
    std::vector<int> vValues;
    // An enumeration steps to the next listed value and wraps: with {0, 2, 5} and 5 set, (2 + 1) %
    // 3 = 0 picks 0. A value that is not listed counts as index 3, and (3 + 1) % 3 = 1 picks the
    // second entry.
    if (auto* pCurve = dynamic_cast<CSplineProperty*>(&property))
        pCurve->SetCurveValue(GetNextNumber(pCurve->GetCurveValue()));
    else if (property.IsMultiProperty())
        static_cast<RylMultiProperty&>(property).AddInstance();
    else if (property.GetEnumeration(vNames, vValues) && !vValues.empty())
        property.SetInt(
            vValues[(std::ranges::find(vValues, property.GetInt()) - vValues.begin() + 1) % vValues.size()]);
    else if (property.GetType() == RylPropertyType::Boolean)
        property.SetBool(!property.GetBool());
    else if (property.GetType() == RylPropertyType::Integer)
        property.SetInt(property.GetInt() + 1);
    else if (property.GetType() == RylPropertyType::Real)
        property.SetFloat(GetNextNumber(static_cast<float>(property.GetFloat())));
    else if (property.GetType() == RylPropertyType::Color)
        property.SetColor(property.GetColor() ^ 0x00102030);
}

// Some collision settings also cull or spread by hand, which is no part of an undo step.
std::vector<RylProperty*> GetEditableProperties(RylPropertyContainer& object)
{
    object.RefreshIfDirty();
    std::vector<RylProperty*> vProperties = object.GetProperties();
    // The cast to a reference throws for an object that is no CQuercoriaBaseObject, so only such
    // objects may be passed in once a property gets past the first three tests.
    std::erase_if(vProperties, [&](const RylProperty* p) {
        return p->IsAction() || !p->IsSaved() || Contains(p->GetName(), " Collision:") ||
               !dynamic_cast<CQuercoriaBaseObject&>(object).IsPropertyShown(p);
    });
    return vProperties;
}

// Builds a tree in which the edits find a fan, two forces and several kinds of generator, some
// nested: Leaves grow on Limbs, Limbs on Trunk, Trunk on Zone.
void AddOneOfEverything(CTestDocument& document)
{
    CTreeModel& model = document.m_cTreeModel;
    model.GetAssets().AddMaterial("Bark");
    const int nMeshId = AddFloorMesh(model, /*nLods=*/2);
    model.GetAssets().GetMeshes()[0].Embedded = true;

    CGenerator* pZone = document.Add("Zone", model.GetTreeGenerator(), 1, "Zone");
    document.Add("Proxy", pZone, 2, "Proxies");
    document.Add("SubDiv", document.Add("Cage", model.GetTreeGenerator(), 1, "Cage"), 1, "Stump");
    CGenerator* pLimbs = document.Add("Spine", document.Add("Spine", pZone, 1, "Trunk"), 2, "Limbs");
    document.Add("Leaf", pLimbs, 2, "Leaves");
    for (const EForceType eType : {EForceType::Magnet, EForceType::Mesh})
    {
        document.SelectOnly({pLimbs});
        AddForce(model, eType, nMeshId)->SetTranslation({1, 2, 8});
    }
    SetProperty(model.GetFan(), "Presets:Style", static_cast<int>(EWindStyle::Best));
    model.OnMaterialsChanged(/*bGenerators=*/true, /*bNodes=*/true);
}

void EditAnyObject(CTestDocument& document, std::mt19937& random)
{
    const CTreeModel& model = document.m_cTreeModel;
    std::vector<RylPropertyContainer*> vObjects = {model.GetFan()};
    std::ranges::copy(model.m_vForceObjects, std::back_inserter(vObjects));
    // Gathered anew for each edit, since an earlier one may have changed which nodes exist. The
    // node count is tested before the first node is touched, so a generator without nodes adds
    // only itself.
    for (CGenerator* pGenerator : model.m_vGenerators)
    {
        vObjects.push_back(pGenerator);
        if (!pGenerator->IsRootGenerator() && pGenerator->GetNodeCount() > 0 && !pGenerator->GetNodes()[0]->IsDormant())
            vObjects.push_back(pGenerator->GetNodes()[0]);
    }

    RylPropertyContainer& object = *vObjects[random() % vObjects.size()];
    if (auto* pNode = dynamic_cast<CNode*>(&object))
        pNode->EnsureNodeEdits();
    // Recorded once and before the first change, so that a single undo step takes back all four
    // nudges below.
    document.RecordUndo(&object, object.GetName());
    for (int i = 0; i < 4; ++i)
    {
        // The list is fetched again for each nudge, because the one before may have shown or
        // hidden other properties.
        if (const std::vector<RylProperty*> vProperties = GetEditableProperties(object); !vProperties.empty())
            Nudge(*vProperties[random() % vProperties.size()]);
    }
    object.RefreshIfDirty();
}

class RoundTrip : public CAppTest, public testing::WithParamInterface<uint32_t>
{
};
} // namespace

TEST_P(RoundTrip, EditsOfEveryKindAreUndoneRedoneAndLoadedExactly)
{
    constexpr size_t c_uiEdits = 12;
    CTestDocument document;
    AddOneOfEverything(document);
    document.Idle();
    // Building the tree must leave no undo steps behind: the undo count has to start at 0 to serve
    // as an index into vStates.
    document.ClearUndoStacks(/*bUndo=*/true, /*bRedo=*/true);

    std::mt19937 random(GetParam());
    std::vector<std::vector<std::string>> vStates = {document.Describe()};
    for (size_t i = 0; i < c_uiEdits; ++i)
    {
        EditAnyObject(document, random);
        document.Idle();
        vStates.push_back(document.Describe());
    }

    // After k edits the undo count is k and vStates[k] describes the document. The first undo
    // leaves 11 steps and is compared with vStates[11], the twelfth with vStates[0]; the redos
    // then climb back to vStates[12], which is also what the saved file must match.
    for (size_t i = 0; i < 2 * c_uiEdits; ++i)
    {
        const bool bUndo = i < c_uiEdits;
        SCOPED_TRACE(bUndo ? "undo " + document.GetUndoName() : "redo " + document.GetRedoName());
        bUndo ? document.Undo() : document.Redo();
        document.Idle();
        ASSERT_TRUE(IsSameTree(document.Describe(), vStates[document.GetUndoCount()]));
    }

    const CTempFolder folder;
    CTestDocument loaded;
    ASSERT_TRUE(document.Save(folder.Path("all.qzh")));
    ASSERT_TRUE(loaded.Load(folder.Path("all.qzh")));
    loaded.Idle();
    EXPECT_TRUE(IsSameTree(loaded.Describe(), vStates.back()));
}

// Range leaves out its end, so the seeds are 1 to 4. A seed fixes the sequence of random numbers,
// which lets a failing case be repeated.
INSTANTIATE_TEST_SUITE_P(Seeds, RoundTrip, testing::Range(1u, 5u));
