// Growing a spine, and what a branch answers its children, its generator and the property bar.
#include "framework/properties/EditChoices.h"
#include "framework/properties/RylMultiProperty.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/graph/NodeManipulator.h"
#include "model/nodes/shared/SpineMath.h"
#include "support/model/BranchTrees.h"
#include "support/model/ForceFixture.h"

namespace
{
class SpineNode : public CModelTest
{
protected:
    // Computes the model first and looks the branch up afterwards, so the reference describes the
    // tree as it now stands. A compute that reports false fails the test without ending it.
    CSpineNode& Grow()
    {
        EXPECT_TRUE(m_model.ComputeAndCull());
        return GetBranch(m_pTrunk);
    }
    // Sets the property on the branch itself, where SetProperty(m_pTrunk, ...) would set it on the
    // generator. The first Grow makes sure that there is a branch to hold the edits, and the last
    // one applies them. Edits from earlier calls stay, so tests can stack them.
    CSpineNode& EditTrunk(const std::string& strPath, double dValue)
    {
        Grow().EnsureNodeEdits();
        SetProperty(&GetBranch(m_pTrunk), strPath, dValue);
        return Grow();
    }
    void Enable(CForceObject* pForce, float fStrength)
    {
        // The strength curve below is looked up under the force's own name, so the force objects
        // are handed out before that lookup.
        m_model.DistributeForceObjects();
        SetProperty(m_pTrunk, "Forces:Allow forces", 1);
        CSplineProperty& strength = GetCurve(m_pTrunk, "Forces:" + pForce->GetName());
        strength.SetEnabledValue(true);
        strength.SetCurveValue(fStrength);
    }
    // A ceiling, 10 above the trunk's foot.
    CForceObject* AddCeiling(ECollideAction eAction, EKeepAction eKeep)
    {
        CForceObject* pForce = AddForce(m_model, EForceType::Mesh, AddFloorMesh(m_model));
        // Half a turn about x flips the floor over, so that it faces the trunk beneath it.
        pForce->SetRotation({c_vecUnitX, 180.0f});
        pForce->SetTranslation(Grow().GetStartPosition() + RylVector3(1.0f, 2.0f, 10.0f));
        // Without a force action the mesh does not bend the branch, which leaves the collide and
        // keep actions as its effects.
        pForce->Property(EForce::ForceAction).SetInt(static_cast<int>(EMeshForceAction::None));
        pForce->Property(EForce::CollideAction).SetInt(static_cast<int>(eAction));
        pForce->Property(EForce::KeepAction).SetInt(static_cast<int>(eKeep));
        Enable(pForce, 1.0f);
        return pForce;
    }

    CGenerator* m_pTrunk = AddPlainBranches(m_model, m_pTree);
};

// The straight line from the branch's start to the last grown point of a part. It equals the
// length just for a straight branch, and the part must have grown at least one point.
RylVector3 GetReach(const CSpineNode& node, int nPart = c_nMainPart)
{
    return node.GetGrownSpine(nPart).back().m_vecPosition - node.GetStartPosition();
}
} // namespace

TEST_F(SpineNode, GrowsInEqualStepsAtItsStartAngle)
{
    // A start angle is a fraction of half a turn away from straight up, so 0.25 leans the trunk by
    // 45 degrees. With nothing to bend it, the reach is the full length of 20, and its 50 points
    // make 49 steps.
    for (const float fAngle : {0.0f, 0.25f, 0.5f})
    {
        SetProperty(m_pTrunk, "Spine:Start angle", fAngle);
        const CSpineNode& trunk = Grow();
        EXPECT_EQ(trunk.GetGrownSpine(c_nMainPart).size(), 50u);
        EXPECT_NEAR(GetReach(trunk).Length(), 20.0f, 1e-3f);
        EXPECT_NEAR(AngleBetweenVectors(GetReach(trunk), c_vecUnitZ), fAngle * 180.0f, 0.05f);
    }
}

TEST_F(SpineNode, DisturbanceDrawsInItsFixedOrder)
{
    SetProperty(m_pTrunk, "Spine:Perturbance", 1);
    SetProperty(m_pTrunk, "Spine:Jink frequency", 1);
    // With these profiles at their maximum, disturbance and jinks already act in full at the foot,
    // where the one step that is checked lies.
    for (const char* pszPath : {"Spine:Disturbance", "Spine:Jink frequency", "Spine:Jink amount"})
        GetCurve(m_pTrunk, pszPath).SetProfilePreset(ECurvePreset::Max);
    const CSpineNode& trunk = Grow();

    const uint32_t uiSeed = trunk.GetNodeSeed(EBranch::DisturbanceSeed);
    // Both streams read the same random table from places derived from one seed. The expected
    // angles therefore hold just as long as the growth code takes its draws in this order, and an
    // added or dropped draw would reshape existing trees.
    const float* pfWobble = &g_afRandomTable[uiSeed % 9999 + 1];
    const float* pfJink = &g_afRandomTable[7 * uiSeed % 9999 + 2]; // its first draw is the jink test
    RylMatrix3 matExpected = trunk.GetGrownSpine(c_nMainPart)[0].m_matFrame;
    // Maps a draw from 0 to 1 onto -1 to 1, then scales it to at most 45 degrees of wobble and 90
    // of jink before the amounts apply. A wobble draw of 0.75 becomes 0.5, thus 22.5 degrees times
    // the disturbance.
    const auto Angle = [&](int i) {
        return (2 * pfWobble[i] - 1) * 45 * trunk.Edit(EBranch::Disturbance).GetFloat() +
               (2 * pfJink[i] - 1) * 90 * trunk.Edit(EBranch::JinkAmount).GetFloat();
    };
    // Rotations do not commute: the first draw turns about y and the second about x, and swapping
    // them would give another direction.
    matExpected.RotateY(Angle(0));
    matExpected.RotateX(Angle(1));
    // Row 2 is the direction of growth, so a roll about the branch's own axis would not show in
    // this comparison.
    EXPECT_LT(Distance(trunk.GetGrownSpine(c_nMainPart)[1].m_matFrame.Row(2), matExpected.Row(2)), 1e-5f);
}

// The profiles run from the foot at 0 to the tip at 1: a roll that rises along the branch turns its last step by
// the whole of it.
TEST_F(SpineNode, RollsEachStepByItsProfileThereUpToTheTip)
{
    SetProperty(m_pTrunk, "Spine:Roll", 0.5); // 90 degrees a step where the profile reaches 1
    GetCurve(m_pTrunk, "Spine:Roll").SetProfilePreset(ECurvePreset::LinearGrowth);
    const GrownSpine& vSpine = Grow().GetGrownSpine(c_nMainPart);
    const size_t uiLast = vSpine.size() - 1;
    ASSERT_EQ(uiLast, 49u);
    for (const size_t k : {size_t(1), uiLast / 2, uiLast})
    {
        // The profile is read at the step's end point: step 24 of 49 turns by 90 * 24 / 49, about
        // 44.1 degrees, and step 49 by the full 90.
        const float fExpected = 90.0f * float(k) / float(uiLast);
        // Row 0 lies across the branch, so on a straight trunk the angle between neighbouring rows
        // is the roll of that step alone.
        EXPECT_NEAR(AngleBetweenVectors(vSpine[k - 1].m_matFrame.Row(0), vSpine[k].m_matFrame.Row(0)), fExpected, 0.1f)
            << "step " << k;
    }
}

TEST_F(SpineNode, ChildrenTakeLengthAndRadiusFromTheirParent)
{
    CGenerator* pLimbs = AddPlainBranches(m_model, m_pTrunk, 3);
    // With this style the limb's length comes from its parent and Spine:Length no longer applies:
    // the limbs get 10, half of the trunk's 20.
    SetProperty(pLimbs, "Spine:Length style", 1);
    SetProperty(pLimbs, "Branch:Radius", 5); // clamped to the parent's
    const CSpineNode& trunk = Grow();

    const CSpineNode& limb = GetBranch(pLimbs, 1);
    // The trunk's radius is taken at the height where this limb leaves, since that is the value to
    // which its own radius of 5 is cut down.
    const float fParentRadius = trunk.GetRadiusAt(limb.GetAbsoluteStartPercent(), 0).m_fRadius;
    EXPECT_FLOAT_EQ(limb.GetLength(), 10.0f);
    EXPECT_FLOAT_EQ(limb.GetShape().m_fRadius, fParentRadius);
    // The spine is longer than the length that the limb reports, by the parent's radius over 0.85.
    // A parent radius of 0.75 would add about 0.88.
    EXPECT_FLOAT_EQ(limb.GetShape().m_fSpineLength, 10.0f + fParentRadius / 0.85f);
    // The generator's template node has to give the same parent-based length as the limbs that
    // were really grown.
    EXPECT_FLOAT_EQ(pLimbs->GetTemplateNode()->GetReferenceLength(*pLimbs), 10.0f);
}

TEST_F(SpineNode, LosesItsSkinsWithItsLength)
{
    // Shows that there was a skin to lose, without which the empty results below would prove
    // little.
    EXPECT_TRUE(Grow().HasSkin());
    SetProperty(m_pTrunk, "Spine:Length", 0);
    EXPECT_TRUE(Grow().GetLods().empty());
    EXPECT_FALSE(Grow().GetExtents().IsValid());
}

TEST_F(SpineNode, ForksAndSendsChildrenToTheArmsByTheirSeeds)
{
    // The fork is asked for on the branch and not on its generator, which is why the branch counts
    // as edited.
    const CSpineNode& trunk = EditTrunk("Bifurcation:Bifurcated", EditChoice::c_nTrue);
    ASSERT_TRUE(trunk.GetShape().m_bForked);
    EXPECT_TRUE(trunk.IsEdited());
    EXPECT_NEAR(trunk.GetShape().m_afForkCosines[0], std::cos(DegToRad(45.0f)), 1e-3f);

    // Places a child and returns the part that received it. The spot has to be passed in, but its
    // contents do not matter here.
    const auto GetPartAt = [&](float fPercent, uint32_t uiSeedId) {
        SSpineLocation location;
        SPlacementSpot spot;
        EXPECT_TRUE(trunk.PlaceChild({.m_fPercent = fPercent, .m_uiSeedId = uiSeedId, .m_pLocation = &location}, spot));
        return location.m_nPart;
    };
    // Below the fork there is just the main part to go to. Above it the seed id decides, here 4
    // for the left arm and 5 for the right, so a child keeps its arm as long as its id stays the
    // same.
    EXPECT_EQ(GetPartAt(0.1f, 1), c_nMainPart);
    EXPECT_EQ(GetPartAt(0.9f, 4), c_nLeftArm);
    EXPECT_EQ(GetPartAt(1.0f, 5), c_nRightArm);

    // The edit still asks for a fork, yet the shape grows without one when the spine has too few
    // segments.
    SetProperty(m_pTrunk, "Segments:Accuracy", 2); // no room after the fork
    EXPECT_FALSE(Grow().GetShape().m_bForked);
}

TEST_F(SpineNode, BreaksTheTrunkBelowAForkAndTheChosenArmsAboveIt)
{
    EditTrunk("Bifurcation:Bifurcated", EditChoice::c_nTrue);
    EditTrunk("Spine:Broken", EditChoice::c_nTrue);
    // Without variance the break falls exactly at the spot that each case names, on the intended
    // side of the fork.
    GetCurve(m_pTrunk, "Spine:Break spot").SetVariance(0.0f);

    struct SCase
    {
        float m_fSpot;
        EForkBreakStyle m_eStyle;
        // Indexed by part: the main part, the left arm, the right arm.
        std::array<bool, 3> m_abBroken;
    };
    // A spot of 0.1 lies below the fork, so the trunk itself breaks and the style has no say. At
    // 0.7 the style picks the arms that break. A spot of 0 breaks nothing, even with the style set
    // to both.
    for (const SCase& c : {SCase{0.1f, EForkBreakStyle::Both, {true, false, false}},
                           SCase{0.7f, EForkBreakStyle::Left, {false, true, false}},
                           SCase{0.7f, EForkBreakStyle::Both, {false, true, true}},
                           SCase{0.7f, EForkBreakStyle::Neither, {}}, SCase{0.0f, EForkBreakStyle::Both, {}}})
    {
        SetProperty(m_pTrunk, "Spine:Break spot", c.m_fSpot);
        SetProperty(m_pTrunk, "Bifurcation:Break:Style", static_cast<int>(c.m_eStyle));
        const SSpineShape& shape = Grow().GetShape();
        // A trunk that breaks below the fork never reaches it, so the shape must not claim to be
        // forked.
        EXPECT_EQ(shape.m_bForked, !c.m_abBroken[0]);
        for (int i = 0; i < c_nMaxParts; ++i)
            EXPECT_EQ(shape.m_asBreaks[i].m_bBroken, c.m_abBroken[i]) << c.m_fSpot << ", part " << i;
    }
}

// Arms that a force cuts within six start radii of the fork leave no fork; longer ones keep it, and a cut below the
// fork leaves none either.
TEST_F(SpineNode, AForkWhoseArmsAreCutShortIsCancelled)
{
    EditTrunk("Bifurcation:Bifurcated", EditChoice::c_nTrue);
    GetCurve(m_pTrunk, "Bifurcation:Spot").SetVariance(0.0f);                    // at 8 of 20; the radius is 0.75
    CForceObject* pCeiling = AddCeiling(ECollideAction::Stop, EKeepAction::All); // which cuts a branch
    struct SCase
    {
        float m_fHeight; // of the ceiling above the trunk's foot
        bool m_bForked;
    };
    // Six start radii are 4.5. A ceiling at 18 is 10 above the fork and leaves the arms long
    // enough, while one at 10 is just 2 above it and cancels the fork. At 30 nothing is reached,
    // and at 5 the trunk is cut before it can fork.
    for (const SCase& c : {SCase{30, true}, {18, true}, {10, false}, {5, false}})
    {
        pCeiling->SetTranslation(Grow().GetStartPosition() + RylVector3(1.0f, 2.0f, c.m_fHeight));
        m_model.QueueForceRecompute(pCeiling);
        const SSpineShape& shape = Grow().GetShape();
        EXPECT_EQ(shape.m_bForked, c.m_bForked) << "ceiling at " << c.m_fHeight;
        // Between the fork and the full length of 20 the arms are what the ceiling cuts. The stop
        // is recorded even at 10, where the fork itself is given up.
        if (c.m_fHeight > 8 && c.m_fHeight < 20)
        {
            EXPECT_GE(shape.m_afStopPercent[c_nLeftArm], 0.0f) << "ceiling at " << c.m_fHeight;
        }
    }
}

TEST_F(SpineNode, ForcesBendItWithoutStretching)
{
    // At 0.5 the trunk starts out level, so all the height it gains or loses comes from the force.
    SetProperty(m_pTrunk, "Spine:Start angle", 0.5);
    Enable(AddForce(m_model, EForceType::Direction), 1.0f);
    const GrownSpine& vSpine = Grow().GetGrownSpine(c_nMainPart);
    EXPECT_GT(std::abs(GetReach(Grow()).z), 2.0f);
    // Bending may turn a step but not change its size: each of the 49 stays at 20 / 49, about
    // 0.408.
    for (size_t i = 1; i < vSpine.size(); ++i)
        EXPECT_NEAR(Distance(vSpine[i].m_vecPosition, vSpine[i - 1].m_vecPosition), 20.0f / 49, 1e-4f);
}

TEST_F(SpineNode, MeshForcesEndKeepOrRemoveIt)
{
    CForceObject* pCeiling = AddCeiling(ECollideAction::Stop, EKeepAction::All);
    // A stop shortens the branch itself: the reported length drops from 20 to about 10, and the
    // skin ends there too.
    EXPECT_NEAR(Grow().GetLength(), 10.0f, 1.0f);
    EXPECT_NEAR(Grow().GetExtents().m_vecMax.z, 10.0f, 1.0f);

    pCeiling->Property(EForce::CollideAction).SetInt(static_cast<int>(ECollideAction::Prune));
    // Pruning reaches the same height by way of a break, which the shape records for the main
    // part.
    EXPECT_TRUE(Grow().GetShape().m_asBreaks[c_nMainPart].m_bBroken);
    EXPECT_NEAR(Grow().GetExtents().m_vecMax.z, 10.0f, 1.0f);

    // The keep action decides whether the branch stays at all. At length 5 the trunk misses the
    // ceiling at 10 and at length 20 it hits it, so Hits keeps just the long one and Misses just
    // the short one.
    for (const EKeepAction eKeep : {EKeepAction::Hits, EKeepAction::Misses})
    {
        pCeiling->Property(EForce::KeepAction).SetInt(static_cast<int>(eKeep));
        for (const double dLength : {5.0, 20.0})
        {
            SetProperty(m_pTrunk, "Spine:Length", dLength);
            EXPECT_EQ(Grow().IsValidPosition(), (dLength > 10.0) == (eKeep == EKeepAction::Hits));
        }
    }
}

TEST_F(SpineNode, AnObstructionTurnsItAside)
{
    // A lean of 18 degrees would carry the tip to about 19 above the foot, well past the ceiling
    // at 10, if nothing turned it.
    SetProperty(m_pTrunk, "Spine:Start angle", 0.1);
    AddCeiling(ECollideAction::Obstruct, EKeepAction::All);
    const CSpineNode& trunk = Grow();
    // Unlike a stop, an obstruction takes nothing off the length; the branch keeps growing below
    // the ceiling.
    EXPECT_EQ(trunk.GetLength(), 20.0f);
    for (const RylVector3& vecPoint : trunk.GetSpinePoints())
        EXPECT_LT(vecPoint.z - trunk.GetStartPosition().z, 10.0f);
}

TEST_F(SpineNode, MasksAdmitChildrenByTheBarkUnderThem)
{
    SetProperty(m_pTrunk, "Texture Coordinates:Base:Style", static_cast<int>(ETexCoordStyle::Absolute));
    // Without random offsets, V runs along the trunk from its foot, so a limb's fraction along the
    // trunk can be compared directly with the mask's limit of 0.5.
    GetCurve(m_pTrunk, "Texture Coordinates:Base:U offset").SetVariance(0.0f);
    GetCurve(m_pTrunk, "Texture Coordinates:Base:V offset").SetVariance(0.0f);
    CGenerator* pLimbs = AddPlainBranches(m_model, m_pTrunk, 10);
    SAssetMask& mask = m_model.GetAssets().GetMasks()[m_model.GetAssets().AddMask("Foot")];
    // The model has to learn of the new mask before a generator can be given its id.
    m_model.OnMasksChanged(true, true);
    pLimbs->ApplyDroppedMask(mask.ID);

    // Both admit the lower half of the texture. Each of the ten limbs leaves through an edge of the trunk's skin.
    mask.MaxV = 0.5f;
    mask.Image = {std::vector(100, 0.0f), /*Width=*/1, /*Height=*/100};
    // The first 50 of the 100 rows are filled with 1 and the others stay 0, which admits the same
    // half as the limit in V.
    std::fill_n(mask.Image.Values.begin(), 50, 1.0f);
    for (const EMaskType eType : {EMaskType::Texcoord, EMaskType::Image})
    {
        mask.Type = eType;
        // Writing to the mask's fields tells the model nothing, so everything is recomputed before
        // the limbs are judged again.
        m_model.RecomputeAll();
        Grow();
        for (const CNode* pLimb : pLimbs->GetNodes())
            EXPECT_EQ(pLimb->IsValidPosition(), pLimb->GetAbsoluteStartPercent() < 0.5f);
    }
}

TEST_F(SpineNode, MasksAdmitChildrenByElevation)
{
    CGenerator* pLimbs = AddPlainBranches(m_model, m_pTrunk, 10);
    SAssetMask& mask = m_model.GetAssets().GetMasks()[m_model.GetAssets().AddMask("Crown")];
    // The limit of 12 is now a height in model units, to be compared with where each limb starts.
    mask.UseRelative = false;
    mask.AbsMinElevation = 12.0f;
    m_model.OnMasksChanged(true, true);
    pLimbs->ApplyDroppedMask(mask.ID);

    for (const bool bExclusive : {false, true})
    {
        mask.Exclusive = bExclusive;
        m_model.RecomputeAll();
        Grow();
        // An exclusive mask turns the answer round: a limb at height 15 is admitted at first and
        // refused once the mask is exclusive.
        for (const CNode* pLimb : pLimbs->GetNodes())
            EXPECT_EQ(pLimb->IsValidPosition(), (pLimb->GetStartPosition().z >= 12.0f) != bExclusive);
    }
}

TEST_F(SpineNode, FeedsACollectionOnceWhateverIsRebuilt)
{
    CAssets& assets = m_model.GetAssets();
    SAssetMesh& mesh = assets.GetMeshes()[assets.AddMesh("Wood")];
    CAssets::SetMeshCollection(mesh, true);
    // Announces the collection to the generators, which the property named after it on the next
    // line depends on.
    m_model.OnMeshesChanged(true, true);
    SetProperty(m_pTrunk, "Generation:Collections:Wood", 1);
    // The second round builds another skin for the same trunk. The collection must then hold the
    // indices of that skin alone, not those of both added together.
    for (const int nSegments : {10, 6})
    {
        SetProperty(m_pTrunk, "Segments:Radial", nSegments);
        const CSkin& skin = *Grow().GetLods()[0].Part(c_nMainPart).m_pBranchSkin;
        EXPECT_EQ(assets.GetMesh(mesh.ID)->Lods[0].Indices.size(), skin.GetIndexCount());
    }
}

// The boxes are made at the first test, which threads may make at once, and follow the skin that the index was last
// built for.
TEST_F(SpineNode, RaysFindTheSameHitsWithAndWithoutBoxes)
{
    SetProperty(m_pTrunk, "Spine:Perturbance", 1);
    // One index serves both rounds, so the second Build has to discard the boxes made for the
    // first skin.
    CRayIndex index;
    for (const int nSegments : {8, 5})
    {
        SetProperty(m_pTrunk, "Segments:Radial", nSegments);
        const SSpinePart& part = Grow().GetLods()[0].Part(c_nMainPart);
        const CSkin& skin = *part.m_pBranchSkin;
        index.Build(&skin);

        constexpr int c_nRays = 200;
        std::vector<SSurfaceHit> vBoxed(c_nRays), vPlain(c_nRays);
        // The threads write neighbouring results at the same time. Elements of a vector of bool
        // share bytes and would race, whereas each char is a memory location of its own.
        std::vector<char> vBoxedHits(c_nRays), vPlainHits(c_nRays);
        // A fixed seed gives the same rays in each run, so a mismatch can be reproduced.
        CRandomStream random(5);
        std::vector<SRay> vRays;
        for (int i = 0; i < c_nRays; ++i)
        {
            // Each ray starts 3 units away from a sample inside the branch and heads straight for
            // it, so most of them should meet the skin.
            const RylVector3 vecAim = part.m_vSamples[i % part.m_vSamples.size()].m_vecPosition;
            const RylVector3 vecAway = Normalized({random.DrawSigned(), random.DrawSigned(), random.DrawSigned()});
            vRays.push_back({vecAim + 3.0f * vecAway, -vecAway});
        }
#pragma omp parallel for num_threads(8)
        // The boxes do not exist yet when the threads start, so their first calls to Intersect
        // compete to make them.
        for (int i = 0; i < c_nRays; ++i)
        {
            // The options vary by ray so that both searches are compared with differing first
            // positions, from 0 to 120 in steps of 30, and with early stopping on and off.
            const SRayTriangleOptions options{.m_uiFirstPosition = static_cast<uint32_t>(i % 5 * 30),
                                              .m_bStopEarly = i % 2 == 0,
                                              .m_fStopDistance = 4.0f};
            float fBoxed = 0.0f, fPlain = 0.0f;
            vBoxedHits[i] = index.Intersect(skin, vRays[i], vBoxed[i].m_sVertex, vBoxed[i].m_sShape, fBoxed, options);
            vPlainHits[i] =
                skin.IntersectRayTriangles(vRays[i], vPlain[i].m_sVertex, vPlain[i].m_sShape, fPlain, options);
        }
        EXPECT_EQ(vBoxedHits, vPlainHits) << nSegments;
        for (int i = 0; i < c_nRays; ++i)
            EXPECT_EQ(vBoxed[i].m_sVertex, vPlain[i].m_sVertex) << nSegments << " " << i;
        // Two searches that found nothing would agree as well, so more than half of the 200 rays
        // have to hit.
        EXPECT_GT(std::ranges::count(vPlainHits, 1), 100) << nSegments;
    }
}

TEST_F(SpineNode, PickingNamesTheSpotAtWhichAChildWouldFaceThePointer)
{
    const CSpineNode& trunk = Grow();
    // The point lies about 0.36 off the axis and 5 up a trunk of 20, which makes the expected
    // fraction 0.25.
    const RylVector3 vecPoint = trunk.GetStartPosition() + RylVector3(0.3f, -0.2f, 5.0f);
    const std::optional<SSpinePick> pick = trunk.PickSpine({vecPoint, c_vecUnitZ, c_vecUnitX, c_vecUnitY});
    ASSERT_TRUE(pick);
    EXPECT_NEAR(pick->m_fPercent, 0.25f, 1e-4f);

    SPlacementSpot spot;
    // Feeds the pick back into placement: a child put at that fraction with that turn has to face
    // along x, which shows that both methods measure the turn alike.
    ASSERT_TRUE(trunk.PlaceChild({.m_fPercent = pick->m_fPercent, .m_fTurn = pick->m_fTurn}, spot));
    EXPECT_LT(Distance(spot.m_matFrame.Row(1), c_vecUnitX), 1e-3f);
    // Reversing just the last vector is enough for the same point to give no pick.
    EXPECT_FALSE(trunk.PickSpine({vecPoint, c_vecUnitZ, c_vecUnitX, -c_vecUnitY}));
}

TEST_F(SpineNode, LevelsOfDetailCullSmallBranchesUnlessTheNodeSaysOtherwise)
{
    SetProperty(m_pTree, "Level of Detail:Enabled", 1);
    // An edit of the length is added to the generator's 20, which leaves a trunk of 1, small
    // enough to be culled.
    EditTrunk("Spine:Length", -19);
    // Left to the generator, the branch keeps its skin at the first level alone. The override
    // keeps it at all three.
    for (const auto& [nEdit, vExpected] : {std::pair{EditChoice::c_nGenerated, std::vector{true, false, false}},
                                           std::pair{EditChoice::c_nTrue, std::vector{true, true, true}}})
    {
        std::vector<bool> vSkinned;
        // A culled level still has its entry in the list and just lacks the skin, so callers must
        // test the pointer and not the size.
        for (const SSpineLod& lod : EditTrunk("Level of Detail:Keep override", nEdit).GetLods())
            vSkinned.push_back(lod.Part(c_nMainPart).m_pBranchSkin != nullptr);
        EXPECT_EQ(vSkinned, vExpected);
    }
}

TEST_F(SpineNode, ChildrenWaitForTheirGrowingParent)
{
    CGenerator* pLimbs = AddPlainBranches(m_model, m_pTrunk, 3);
    // Moves the timeline to a frame, grows the model again and returns how much of the trunk's
    // length is there.
    const auto ShowFrame = [&](uint32_t uiFrame) {
        m_model.SetTimelineData({.m_bGrowth = true, .m_uiCurrentFrame = uiFrame});
        return Grow().GetGrowthLengthRatio();
    };

    // At a tenth of a unit in each frame, the trunk takes 200 frames.
    EXPECT_NEAR(ShowFrame(100), 0.5f, 0.01f);
    // The trunk is half grown at frame 100, and no limb may show before it has finished.
    EXPECT_FALSE(GetBranch(pLimbs).IsValidPosition());
    EXPECT_EQ(ShowFrame(250), 1.0f);
    // The limbs start when the trunk is done at frame 200. By frame 250 they have grown for 50 of
    // their own 200 frames, a quarter.
    EXPECT_NEAR(GetBranch(pLimbs, 1).GetGrowthLengthRatio(), 0.25f, 0.02f);
    // The trunk's 200 frames and the limbs' 200 follow one another, so the limbs' level ends near
    // frame 400.
    EXPECT_NEAR(pLimbs->GetLevelRange().m_nLast, 400, 2);
}

TEST_F(SpineNode, ShowsOnlyThePropertiesThatApply)
{
    struct SCase
    {
        const char* m_pszSwitch;
        int m_nValue;
        const char* m_pszPath;
        bool m_bOnGenerator;
        bool m_bOnNode;
    };
    // The switches are not reset between rows, so each row is judged with those above it still in
    // force. The fronds turned on by the fifth row, for example, stay on to the end, and
    // reordering rows can change their outcome.
    const SCase aCases[] = {
        {"Geometry Types:Cap", 1, "Branch:Cap:Angle", true, true},
        {"Geometry Types:Cap", 0, "Displacement:Cap:Amount", false, false},
        {"Geometry Types:Cap", 0, "Bifurcation:Break:Cap variance", false, true},
        {"Geometry Types:Frond", 0, "Frond:Count", false, false},
        {"Geometry Types:Frond", 1, "Wind:Fronds:Ripple scale", true, true},
        {"Geometry Types:Leaf style fronds", 1, "Wind:Apply", false, false},
        {"Spine:Length style", 1, "Spine:Length", false, false},
        {"Spine:Limit length", 1, "Spine:Length", true, true},
        {"Texture Coordinates:Layer", 1, "Texture Coordinates:Base:U tile", false, true}, // a node keeps its own view
        {"Geometry Types:Branch", 0, "Branch:Welding:Distance", true, false},
        {"Geometry Types:Branch", 1, "Bifurcation:Bifurcated", false, true},
        {"Geometry Types:Branch", 1, "Bifurcation:Chance", true, false},
        {"Geometry Types:Branch", 1, "Materials:Sync index", false, false},
    };
    CSpineNode& trunk = Grow();
    // The branch needs its own edits before its properties can be found and asked whether they
    // show.
    trunk.EnsureNodeEdits();
    for (const SCase& c : aCases)
    {
        // The switch is set on the generator alone, and the branch has to follow it without being
        // grown again.
        SetProperty(m_pTrunk, c.m_pszSwitch, c.m_nValue);
        EXPECT_EQ(m_pTrunk->IsPropertyShown(m_pTrunk->FindProperty(c.m_pszPath)), c.m_bOnGenerator) << c.m_pszPath;
        EXPECT_EQ(trunk.IsPropertyShown(trunk.FindProperty(c.m_pszPath)), c.m_bOnNode) << c.m_pszPath;
    }
}

TEST_F(SpineNode, NodeEditsDirtyNoMoreThanTheyMust)
{
    CGenerator* pLimbs = AddPlainBranches(m_model, m_pTrunk);
    CSpineNode& trunk = Grow();
    const std::vector<std::string> vBefore = DescribeTree(m_model);
    trunk.EnsureNodeEdits();
    // Having edits is not the same as being edited: until one of them changes something the branch
    // counts as untouched and must grow exactly as before.
    EXPECT_FALSE(trunk.IsEdited());
    m_model.RecomputeAll();
    Grow();
    EXPECT_EQ(DescribeTree(m_model), vBefore);

    SetProperty(&trunk, "Texture Coordinates:Layer", 1);
    // The layer just selects which coordinates the property bar shows, so choosing one must not
    // cost a rebuild.
    EXPECT_FALSE(trunk.NeedsGeometry());
    SetProperty(&trunk, "Texture Coordinates:Base:U offset", 0.5);
    // Moving the texture changes the skin but not the spine, so the geometry is rebuilt without a
    // new compute, and the limbs on the trunk stay as they are.
    EXPECT_TRUE(trunk.NeedsGeometry() && !trunk.NeedsCompute());
    trunk.Update(false);
    EXPECT_FALSE(GetBranch(pLimbs).NeedsCompute());
    SetProperty(&trunk, "Spine:Length", 1);
    // A new length moves the spine and whatever stands on it, which takes the full compute.
    EXPECT_TRUE(trunk.NeedsCompute());
}

TEST_F(SpineNode, HandlesFollowTheBranch)
{
    std::vector<CNodeManipulator> vHandles;
    // A roll of 0 changes nothing and serves to give the branch its edits before the handles are
    // made.
    EditTrunk("Spine:Roll", 0).AddManipulators(vHandles);
    ASSERT_EQ(vHandles.size(), 5u);
    EXPECT_EQ(vHandles[3].m_pProperty->GetName(), "Spine:Length");

    CSpineNode& trunk = EditTrunk("Common:X", 3);
    // The handles were made before the trunk moved. Updating them must carry the same five along,
    // the first to the trunk's new start.
    trunk.UpdateManipulators(vHandles);
    EXPECT_EQ(vHandles[0].m_vecPosition, trunk.GetStartPosition());
}

TEST_F(SpineNode, CopiesFrondMaterialsAndNotTheirMeshes)
{
    const int nMaterialId = m_model.GetAssets().GetMaterials()[m_model.GetAssets().AddMaterial("Fern")].ID;
    m_model.OnMaterialsChanged(true, true);
    SetProperty(m_pTrunk, "Geometry Types:Frond", 1);
    auto& from = dynamic_cast<RylMultiProperty&>(*m_pTrunk->FindProperty("Materials:Frond"));
    // The material needs a first instance to go into, and one is added just when the list starts
    // out empty.
    if (from.GetInstanceCount() == 0)
        from.AddInstance();
    from.GetElement(0, 1)->SetInt(nMaterialId);

    CGenerator* pTarget = m_model.Add("Spine", m_pTrunk);
    auto& to = dynamic_cast<RylMultiProperty&>(*pTarget->FindProperty("Materials:Frond"));
    // Emptied first, so that the copy has to create the instance itself and cannot pass by filling
    // one already there.
    while (to.GetInstanceCount() > 0)
        to.RemoveInstance();
    CSpineNode::CopyMaterialSettings(*m_pTrunk, *pTarget, /*bTexCoords=*/true);
    // Stops the test here if nothing was copied, since the next line reads the first instance.
    ASSERT_EQ(to.GetInstanceCount(), 1);
    EXPECT_EQ(to.GetElement(0, 1)->GetInt(), nMaterialId);
}

TEST_F(SpineNode, AdjustingTheWindKeepsTheGroupAmongItsChoices)
{
    const CSpineNode& trunk = Grow();
    const PropertyList& vProperties = m_pTrunk->GetKindProperties();
    CSplineProperty& weight = GetCurve(m_pTrunk, "Wind:Weight");
    // The group follows the level up to 1 and stays there for deeper levels, instead of becoming 2
    // or 3. The weight holds at 1 until level 3 turns it off.
    for (const auto& [nLevel, nGroup, fWeight] : {std::tuple{0, 0, 1.0f}, {1, 1, 1.0f}, {2, 1, 1.0f}, {3, 1, 0.0f}})
    {
        // Called on the branch, but it writes to the properties passed in, which belong to the
        // generator and are read back below.
        trunk.AdjustWindProperties(vProperties, nLevel, /*bIndividualLeaves=*/false);
        EXPECT_EQ(m_pTrunk->FindProperty("Wind:Group")->GetInt(), nGroup) << nLevel;
        EXPECT_EQ(weight.GetCurveValue(), fWeight) << nLevel;
    }
}

TEST_F(SpineNode, KeepsInUseTheDisplacementsThatOnlyItsEditsChoose)
{
    CAssets& assets = m_model.GetAssets();
    std::vector<int> vIds;
    for (const char* pszName : {"Bark", "Scar", "Veins"})
        vIds.push_back(assets.GetDisplacements()[assets.AddDisplacement(pszName)].ID);
    m_model.OnDisplacementsChanged(/*bGenerators=*/true, /*bNodes=*/true);
    SetProperty(m_pTrunk, "Geometry Types:Frond", 1);
    CSpineNode& trunk = Grow();
    trunk.EnsureNodeEdits();
    // The generator names none of these displacements, so a collector that looked at the generator
    // alone would miss all three.
    SetProperty(&trunk, "Displacement:Branch:Source", vIds[0]);
    SetProperty(&trunk, "Displacement:Cap:Source", vIds[1]);
    SetProperty(&trunk, "Displacement:Frond:Source", vIds[2]);

    SUsedAssets used;
    trunk.CollectUsedAssets(used);
    for (const int nId : vIds)
        EXPECT_TRUE(used.Displacements.contains(nId)) << nId;
}

TEST_F(SpineNode, ReportsItsLightmapCoordinatesBranchFrondsThenCap)
{
    SetProperty(m_pTrunk, "Geometry Types:Frond", 1);
    GetCurve(m_pTrunk, "Branch:Radius").SetProfilePreset(ECurvePreset::Max); // a blunt end, which keeps its cap
    const CSpineNode& trunk = Grow();
    // The coordinates and their owners are filled by this call and have to exist before they are
    // compared.
    ASSERT_TRUE(m_model.EnsureLightmapUvs(false));

    const SSpinePart& part = trunk.GetLods().front().Part(c_nMainPart);
    std::vector<RylVector2> vExpected;
    // The order of this list is the expected order of the report. Changing it in one place and not
    // in the other would give coordinates to the wrong skin.
    for (const CSkin* pSkin : {part.m_pBranchSkin.get(), part.GetFrondGeometry(), part.GetCapSkin()})
    {
        // A missing or empty skin would add nothing to the expectation and hide a part that was
        // never reported.
        ASSERT_TRUE(pSkin && pSkin->GetIndexCount() > 0);
        pSkin->CollectUnwrappedUvs(&vExpected, nullptr);
    }
    std::vector<RylVector2> vReported;
    for (size_t i = 0; i < m_model.m_vLightmapUvs.size(); ++i)
    {
        // The two lists run in parallel, one owner for each coordinate. Picking out the trunk's
        // entries keeps their order, which the comparison depends on.
        if (m_model.m_vLightmapUvOwners.at(i) == &trunk)
            vReported.push_back(m_model.m_vLightmapUvs[i]);
    }
    EXPECT_EQ(vReported, vExpected);
}

// The materials that a file lists as in use are those of the branches that grow, whatever they grew before.
TEST_F(SpineNode, UsesTheMaterialsOfItsParentAndNoneOnceItStopsGrowing)
{
    CAssets& assets = m_model.GetAssets();
    for (const char* pszName : {"Oak", "Ash"})
        assets.AddMaterial(pszName);
    m_model.OnMaterialsChanged(true, true);
    const int nBark = static_cast<int>(EBranch::BranchMaterial);
    // The trunk gets Ash, the second material added. The limbs get none of their own yet and so
    // take it over.
    m_pTrunk->ApplyDroppedMaterial(c_nNoMaterialId, assets.GetMaterials()[1].ID, nBark, true, false);
    CGenerator* pLimbs = AddPlainBranches(m_model, m_pTrunk, 2);
    // Turns the ids in use into names, in a set so that their order does not matter. The atlased
    // ids are collected because the call asks for both sets, and are then ignored.
    const auto Used = [&] {
        std::set<int> setCopied, setAtlased;
        m_model.CollectUsedMaterialIds(setCopied, setAtlased);
        std::set<std::string> setNames;
        for (const SAssetMaterial& material : assets.GetMaterials())
        {
            if (setCopied.contains(material.ID))
                setNames.insert(material.Name);
        }
        return setNames;
    };

    Grow();
    EXPECT_EQ(GetBranch(pLimbs, 1).GetMaterialId(nBark), GetBranch(m_pTrunk).GetMaterialId(nBark)); // inherited
    pLimbs->ApplyDroppedMaterial(c_nNoMaterialId, assets.GetMaterials()[0].ID, nBark, true, false);
    Grow();
    EXPECT_EQ(Used(), (std::set<std::string>{"Ash", "Oak"}));

    // Limbs that the compute passes over, that it grows to nothing, and that are left over from children that could
    // no longer be placed.
    const struct
    {
        const char* m_pszPath;
        double m_dValue;
        double m_dBefore;
    } aCases[] = {{"Generation:Pruning", 0, 1}, {"Spine:Length", 0, 20}, {"Generation:Absolute:Number", 1e9, 2}};
    // Each case takes the limbs away and brings them back. Without them Oak must leave the list
    // although their generator still names it, and afterwards it must return, so the list follows
    // the present growth both ways.
    for (const auto& [pszPath, dValue, dBefore] : aCases)
    {
        SetProperty(pLimbs, pszPath, dValue);
        Grow();
        EXPECT_EQ(Used(), std::set<std::string>{"Ash"}) << pszPath;
        SetProperty(pLimbs, pszPath, dBefore);
        Grow();
        EXPECT_EQ(Used(), (std::set<std::string>{"Ash", "Oak"})) << pszPath;
    }
}
