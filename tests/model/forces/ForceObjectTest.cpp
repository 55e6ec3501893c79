/*
 * Exercises CForceObject inside a model: the offset it gives to growth, how that offset fades with
 * distance, and how its properties, name, visibility and recompute requests behave. MakeGrowth
 * supplies one fixed growth state, so the expected vectors can be worked out by hand. The offset
 * tests place a force, run m_model.Compute() and then ask that force directly, which keeps other
 * forces in the model out of the result. Several expectations rest on defaults: strength 0.5,
 * attenuation distance 15 and falloff 5.
 */
#include "framework/ScopedValue.h"
#include "support/framework/MathMatchers.h"
#include "support/model/ForceFixture.h"

namespace
{
using Force = CModelTest;

// At (3, 0, 0), growing along (0.6, 0, 0.8), of a node that started at (0, 4, 10) growing along X.
SGrowthState MakeGrowth()
{
    // The third row of each frame is the growth direction. The rows are unit length and
    // perpendicular (0.8 * 0.6 - 0.6 * 0.8 = 0), and must stay so if the numbers change.
    return {.m_vecStartPos = {0, 4, 10},
            .m_matStart = {c_vecUnitY, c_vecUnitZ, c_vecUnitX},
            .m_vecPosition = {3, 0, 0},
            .m_matFrame = {{0.8f, 0, -0.6f}, c_vecUnitY, {0.6f, 0, 0.8f}},
            .m_vecReference = c_vecUnitY};
}
} // namespace

TEST_F(Force, EachTypeGivesItsHandWorkedOffset)
{
    // Weight 4 and strength 0.5 give the length 2. The force stands at (0, 4, 0) with its axis down.
    const std::pair<EForceType, RylVector3> aCases[] = {
        {EForceType::Direction, {0, 0, -2}},   {EForceType::Magnet, {-1.2f, 1.6f, 0}},
        {EForceType::Gnarl, {0, 2, 0}},        {EForceType::Twist, {0, -0.8f, 0}},
        {EForceType::Curl, {0, -2, 0}},        {EForceType::Planar, {2, 0, 0}},
        {EForceType::Mesh, {0, 0, 0}},         {EForceType::Return, {0, 2, 0}},
        {EForceType::SeasonLight, {0, 0, -2}},
    };
    // The forces pile up in one model, but only the new one is asked, so earlier ones add nothing.
    // For the magnet, the way from (3, 0, 0) to (0, 4, 0) is (-3, 4, 0), of length 5; brought to
    // length 2 it is (-1.2, 1.6, 0).
    for (const auto& [eType, vecExpected] : aCases)
    {
        CForceObject* pForce = AddForce(m_model, eType);
        pForce->SetTranslation({0, 4, 0});
        m_model.Compute();
        EXPECT_TRUE(IsNear(pForce->ComputeOffset(4, MakeGrowth()), vecExpected)) << pForce->GetName();

        SetProperty(pForce, "Force:Enabled", false);
        EXPECT_EQ(pForce->ComputeOffset(4, MakeGrowth()), RylVector3());
    }
    // The valid types, mesh without a mesh included, must not print a message.
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(Force, TheOffsetFollowsRotationStrengthAndDistanceButNotScale)
{
    // The turn takes the axis from (0, 0, -1) to (0, 1, 0), and strength -2 makes that (0, -2, 0).
    // The force is 12.5 away, halfway through the fade from 10 to 15, so half is left: (0, -1, 0).
    // Scale 3 must not show up in the result.
    CForceObject* pForce = AddForce(m_model, EForceType::Direction);
    pForce->SetRotation({c_vecUnitX, 90});
    pForce->SetScale({3, 3, 3});
    pForce->SetTranslation({3, 0, 12.5f});
    SetProperty(pForce, "Force:Strength", -2);
    SetProperty(pForce, "Attenuation:Type", 1);
    m_model.Compute();
    EXPECT_TRUE(IsNear(pForce->ComputeOffset(1, MakeGrowth()), {0, -1, 0}));
}

TEST_F(Force, AttenuationFallsBetweenItsTwoDistances)
{
    // With the default distance of 15 and falloff 5, the fade runs from 10 to 15. At 12.5, type 1
    // gives (15 - 12.5) / 5 = 0.5 and type 2 its square, 0.25; type 3 cuts off just past 15. A
    // falloff of 40 is limited to the distance, so 7.5 gives 0.5, and a falloff of 0 must not
    // divide by zero.
    const struct
    {
        int m_nType;
        float m_fFalloff, m_fDistance, m_fExpected;
    } aCases[] = {{0, 5, 99, 1}, {1, 5, 9, 1},     {1, 5, 12.5f, 0.5f}, {1, 5, 20, 0}, {2, 5, 12.5f, 0.25f},
                  {3, 5, 15, 1}, {3, 5, 15.1f, 0}, {1, 40, 7.5f, 0.5f}, {1, 0, 15, 1}, {2, 0, 16, 0}};
    CForceObject* pForce = AddForce(m_model, EForceType::Magnet);
    // The loop must bind by reference: the failure message gets the case index by subtracting
    // aCases from the address of test.
    for (const auto& test : aCases)
    {
        SetProperty(pForce, "Attenuation:Type", test.m_nType);
        SetProperty(pForce, "Attenuation:Falloff distance", test.m_fFalloff);
        EXPECT_FLOAT_EQ(pForce->ComputeAttenuation(test.m_fDistance), test.m_fExpected) << &test - aCases;
    }
}

TEST_F(Force, ChoicesThatDoNotExistAreReportedAndDoNothing)
{
    // The cast makes a type outside the known ones. With no type to be named after, the force
    // keeps the name Force, which the messages below quote.
    CForceObject* pForce = AddForce(m_model, static_cast<EForceType>(9));
    SetProperty(pForce, "Mesh:Collide action", 7);
    m_model.Compute();

    SGrowthStep sStep;
    EXPECT_EQ(pForce->ComputeOffset(1, MakeGrowth()), RylVector3());
    EXPECT_EQ(pForce->TestCollision(sStep), ECollideAction::None);
    EXPECT_TRUE(m_app.Printed("'Force']Invalid force type."));
    EXPECT_TRUE(m_app.Printed("'Force']Invalid collision type."));
}

TEST_F(Force, IsNamedAfterItsTypeAndSelectedUnlessItIsBeingRestored)
{
    EXPECT_EQ(AddForce(m_model, EForceType::Magnet)->GetName(), "Magnet");
    EXPECT_EQ(AddForce(m_model, EForceType::Magnet)->GetName(), "Magnet 2");
    EXPECT_TRUE(CreateForce(&m_model)->IsSelected());

    // The flag has to hold during both the creation and the type change: a restored object must
    // neither take over the selection nor lose its name to the new type.
    const CScopedValue restoring(m_app.GetDocumentActivity().m_bRestoringObjects, true);
    CForceObject* pRestored = CreateForce(&m_model);
    EXPECT_FALSE(pRestored->IsSelected());
    SetProperty(pRestored, "Force:Type", 2);
    EXPECT_EQ(pRestored->GetName(), "Force 2");
}

TEST_F(Force, OnlyChangesThatCanBendTheTreeRecomputeIt)
{
    CGenerator* pSticks = m_model.Add("Stick", m_pTree, 1);
    CForceObject* pForce = AddForce(m_model, EForceType::Magnet);
    m_model.Compute();
    // The stick must respond to the magnet, or moving the force would have no reason to recompute
    // it.
    GetCurve(pSticks, "Forces:Magnet").SetEnabledValue(true);
    m_model.Compute();
    // Reads the counter and sets it back to 0, so each result covers only the changes since the
    // previous call.
    const auto Computes = [&] {
        m_model.Compute();
        return std::exchange(static_cast<CStickNode*>(pSticks->GetNodes().at(0))->m_nComputes, 0);
    };
    // Throws away the computes caused by the setup above.
    Computes();

    SetProperty(pForce, "Force:Indicator scale", 2);
    EXPECT_EQ(Computes(), 0);
    pForce->SetTranslation({1, 2, 3});
    EXPECT_EQ(Computes(), 1);

    // Both in one refresh, as an undo makes them.
    pForce->Property(EForce::IndicatorScale).SetFloat(3);
    // The harmless indicator change comes first and must not hide the strength change, nor may the
    // two cost two computes.
    pForce->Property(EForce::Strength).SetFloat(3);
    EXPECT_EQ(Computes(), 1);

    // Removal bends the tree as well, and it also takes away the generator's property for this
    // force. pForce must not be used after this.
    m_model.RemoveForceObject(pForce);
    EXPECT_EQ(Computes(), 1);
    EXPECT_EQ(pSticks->FindProperty("Forces:Magnet"), nullptr);
}

TEST_F(Force, ShowsAndEnablesOnlyThePropertiesThatApply)
{
    CForceObject* pForce = AddForce(m_model, EForceType::Direction);
    const auto Shown = [&](const char* pszName) { return pForce->IsPropertyShown(pForce->FindProperty(pszName)); };
    const auto Enabled = [&](const char* pszName) { return pForce->FindProperty(pszName)->IsEnabled(); };
    EXPECT_FALSE(Shown("Mesh:Include in model") || Shown("Mesh:Material:Ambient Occlusion:Max"));
    EXPECT_TRUE(Shown("Mesh:Material:Lightmap:Scale") && Shown("Transform:Scale:X") && Shown("Force:Indicator scale"));
    EXPECT_FALSE(Enabled("Attenuation:Distance") || Enabled("Mesh:Max angle"));

    // Type 6 brings up the mesh properties. Attenuation type 3 is the hard cutoff, which needs a
    // distance but no falloff, and collide action 1 is the steering one that uses the angle limit.
    SetProperty(pForce, "Force:Type", 6);
    SetProperty(pForce, "Attenuation:Type", 3);
    SetProperty(pForce, "Mesh:Collide action", 1);
    EXPECT_TRUE(Shown("Mesh:Include in model") && Enabled("Attenuation:Distance") && Enabled("Mesh:Max angle"));
    EXPECT_FALSE(Enabled("Attenuation:Falloff distance"));
}

TEST_F(Force, ScalingChangesLengthsOnly)
{
    for (const EForceType eType : {EForceType::Magnet, EForceType::Mesh})
    {
        CForceObject* pForce = AddForce(m_model, eType);
        pForce->SetTranslation({1, 2, 3});
        pForce->Scale(2);
        EXPECT_EQ(pForce->GetTranslation(), RylVector3(2, 4, 6));
        // The distance doubles from its default of 15, while strength is not a length and stays
        // 0.5. Object scale counts as a size only for a mesh force.
        EXPECT_EQ(pForce->Property(EForce::AttenuationDistance).GetFloat(), 30);
        EXPECT_EQ(pForce->Property(EForce::Strength).GetFloat(), 0.5);
        EXPECT_EQ(pForce->GetMaxScale(), eType == EForceType::Mesh ? 2 : 1);
    }
}

TEST_F(Force, IconsAndMeshesAreHiddenSeparatelyAndSelectingShowsAForce)
{
    CForceObject* pMagnet = AddForce(m_model, EForceType::Magnet);
    CForceObject* pMesh = AddForce(m_model, EForceType::Mesh);
    m_model.ToggleMeshForceVisibility();
    EXPECT_TRUE(pMesh->IsHidden() && !pMagnet->IsHidden());
    // The meshes are already hidden here, so hiding the remaining forces leaves none visible until
    // one is selected.
    m_model.ToggleForceVisibility();
    EXPECT_FALSE(m_model.AnyForceVisible());
    pMagnet->SetSelected(true);
    EXPECT_TRUE(m_model.AnyForceVisible());
}
