// Whole trees of subdivision branches under a cage.
#include "framework/xml/RylXMLInterface.h"
#include "geometry/LightmapCharts.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/subdivision/CageNode.h"
#include "model/operations/CageExport.h"
#include "model/render/RenderResources.h"
#include "support/model/BranchTrees.h"
#include "support/model/DocumentFixture.h"
#include "support/model/ForceFixture.h"
#include "support/model/SubDivTrees.h"

#include <chrono>

namespace
{
class SubDivTree : public CModelTest
{
protected:
    // A limb that was joined holds the rim of the hole cut for it, while a refused one has an
    // empty list. The trunk grows out of no other branch and so does not count.
    long CountJoined() const
    {
        return std::ranges::count_if(GetCageBranches(m_model),
                                     [](const CSubDivNode* p) { return !p->GetJunction().m_vJoinVertices.empty(); });
    }

    // Built from m_model, which belongs to the base class and therefore exists before this member
    // does.
    SSubDivTree m_tree{m_model};
};

using Setting = std::pair<const char*, double>;
using Edit = std::function<void(CTestModel&, const SSubDivTree&)>;

// Grows a tree of its own, applies the edit to the finished model, computes again and returns the
// surface for comparison. Without bWholeCompute only what the edit itself marked is redone, so a
// dependent branch that was not marked shows up as a difference.
std::vector<SSkinVertex> GrowWith(const Edit& edit, bool bWholeCompute)
{
    CTestModel model;
    const SSubDivTree tree(model, 12);
    tree.SpreadLimbs();
    SetProperty(model.Add("SubDiv", tree.m_pLimbs, 2), "Spine:Length style", 1);
    model.ComputeAndCull();
    edit(model, tree);
    if (bWholeCompute)
        model.m_pRootNode->SetDirty();
    model.Invalidate();
    model.ComputeAndCull();
    EXPECT_TRUE(IsSeamless(model));
    return GetSurfaceCorners(model);
}

// Returns the first limb that was joined, ready to take edits of its own. The search has no bound,
// so the generator must hold at least one joined limb and the model must have been computed.
CSubDivNode& FindJoined(const CGenerator* pGenerator)
{
    size_t i = 0;
    while (GetSubDiv(pGenerator, i).HasJoinFailed())
        ++i;
    GetSubDiv(pGenerator, i).EnsureNodeEdits();
    return GetSubDiv(pGenerator, i);
}
} // namespace

TEST_F(SubDivTree, TheDefaultsMakeOneSurfaceAtEveryLevel)
{
    // The same model goes through all three levels, so surfaces left from the previous level must
    // be replaced and not added to.
    for (const int nLevel : {1, 0, 2})
    {
        SetProperty(m_tree.m_pCage, "Subdivision:Level", nLevel);
        m_model.ComputeAndCull();
        EXPECT_TRUE(IsSeamless(m_model, nLevel));
        EXPECT_GT(CountJoined(), 0);
    }
    EXPECT_EQ(m_app.m_strOutput, "");
}

// With cages on show the cage's colours mark the selected branches, and the highlight copies none of them; the
// statistics of the selection count them all the same.
TEST_F(SubDivTree, TheSelectionCountsItsSurfacesWhetherOrNotTheCageMarksThem)
{
    m_model.ComputeAndCull();
    m_tree.m_pTrunk->SetSelected(true);
    const CSkin& surface = *GetSubDiv(m_tree.m_pTrunk).GetSubDivSkin(SUBDIV_BRANCH_SKIN);
    ASSERT_GT(surface.GetFaceCount(), 0u);

    for (const bool bCages : {true, false})
    {
        // Only the cage flag changes between the passes. The batches are then reset and built
        // anew, so the second pass counts nothing from the first.
        m_model.m_uiDrawFlags = bCages ? m_model.m_uiDrawFlags | DRAW_CAGES : m_model.m_uiDrawFlags & ~DRAW_CAGES;
        m_model.ResetRenderBatches();
        m_model.UpdateRenderBatches();
        m_model.BuildRenderBatches(0, /*bHighlight=*/true);
        // The statistics must be the same in both passes, although the highlight copies vertices
        // only when cages are off.
        EXPECT_EQ(m_model.m_sStatisticsSecond.m_anPrimitiveCounts[GEOMETRY_SUBD_BRANCHES],
                  int32_t(surface.GetFaceCount()))
            << bCages;
        size_t uiCopied = 0;
        for (const auto& [key, batch] : m_model.GetRenderResources().m_vRenderBatches.at(0))
            uiCopied += batch.m_cSelected.GetVertices().size();
        EXPECT_EQ(uiCopied == 0, bCages);
    }
}

TEST_F(SubDivTree, ALevelBeyondMemoryIsLoweredWithAWarning)
{
    SetProperty(m_tree.m_pCage, "Subdivision:Level", 12);
    m_model.ComputeAndCull();

    // The expected level is worked out from the polygons that are left after cutting, over all
    // branches, because the cage is subdivided as a whole. The assertion on nLevel makes sure that
    // the level was lowered and yet more than one level remained.
    size_t uiQuads = 0;
    for (const CSubDivNode* pBranch : GetCageBranches(m_model))
        uiQuads += std::ranges::count(pBranch->GetCage().m_vCageFaces, true, &SCagePolygon::m_bPresent);
    const int nLevel = LimitSubdivisionLevel(uiQuads, 12);
    ASSERT_TRUE(nLevel > 1 && nLevel < 12) << nLevel;
    EXPECT_TRUE(IsSeamless(m_model, nLevel));
    // The whole list is compared, so the warning must come exactly once and name both the level
    // asked for and the one used.
    EXPECT_EQ(m_app.m_vMessages, std::vector<std::string>{FormatString(
                                     "<warning>Subdivision level 12 of 'Cage' needs too much memory; level %d is used "
                                     "instead.\n",
                                     nLevel)});
}

// A cage's rings and polygons, and summing its flares at every ring vertex, count against the compute's budget: a
// branch that would take more is left out at once, with the alert, and what fits is built.
TEST_F(SubDivTree, CagesAndTheirFlaresCountAgainstTheBudget)
{
    const CScopedThreadCount threads(4);
    // Each ring asks for 100,000 vertices with 1000 flares to sum at each, 100 million terms a
    // ring. The time limit below can hold only if the branch is dropped before that work begins.
    SetProperty(m_tree.m_pTrunk, "Segments:Radial", 100000);
    SetProperty(m_tree.m_pTrunk, "Branch:Flares:Number", 1000);
    // 256 shifted by 20 bits is 268,435,456 bytes.
    m_model.m_cComputeBudget.SetMostBytes(int64_t(256) << 20);
    const auto start = std::chrono::steady_clock::now();
    m_model.ComputeAndCull();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(m_model.m_cComputeBudget.WasExceeded());
    EXPECT_TRUE(m_app.Printed("that a compute may take")) << m_app.m_strOutput;
    EXPECT_TRUE(GetSubDiv(m_tree.m_pTrunk).GetCage().m_vCageFaces.empty());

    // The same model with modest numbers must build again: the next compute starts with its budget
    // unspent and the trunk gets its cage back.
    SetProperty(m_tree.m_pTrunk, "Branch:Flares:Number", 6);
    SetProperty(m_tree.m_pTrunk, "Segments:Radial", 16);
    m_app.m_strOutput.clear();
    m_model.ComputeAndCull();
    EXPECT_FALSE(m_model.m_cComputeBudget.WasExceeded());
    EXPECT_FALSE(GetSubDiv(m_tree.m_pTrunk).GetCage().m_vCageFaces.empty());
    EXPECT_TRUE(IsSeamless(m_model));
}

TEST_F(SubDivTree, NormalsAndTexturesRunOnAcrossEdges)
{
    m_tree.SpreadLimbs();
    m_model.ComputeAndCull();
    // Normals can only be compared across the joins if there are joins, so all four limbs must
    // have found a place.
    ASSERT_EQ(CountJoined(), 4);

    std::map<std::array<float, 3>, RylVector3> mapNormals;
    for (CSubDivNode* pBranch : GetCageBranches(m_model))
    {
        for (const SSkinVertex& v : pBranch->GetSubDivSkin(SUBDIV_BRANCH_SKIN)->Vertices())
        {
            const auto [x, y, z] = v.m_vecPosition;
            // The map keeps the first normal seen at a position, and each later vertex there must
            // match it exactly. The key is the exact float triple, so this covers vertices that
            // several branches share as well as those doubled at a texture seam.
            ASSERT_EQ(mapNormals.try_emplace({x, y, z}, v.m_vecNormal).first->second, v.m_vecNormal);
        }
    }

    // A bare tube is a grid whose only split is the seam. The tube and three rim rows have 10 quads each.
    SetCount(m_tree.m_pLimbs, 0);
    SetProperty(m_tree.m_pTrunk, "Displacement:Cap:Amount", 0);
    m_model.ComputeAndCull();
    const CSubDivNode& trunk = GetSubDiv(m_tree.m_pTrunk);
    // Segment points bound the rows of the tube, so there is one row fewer than points, plus the
    // three rim rows.
    const size_t uiRows = trunk.GetCage().m_vSegmentPoints.size() - 1 + 3;
    const CSkin& skin = *GetSubDiv(m_tree.m_pTrunk).GetSubDivSkin(SUBDIV_BRANCH_SKIN);
    // At level 1 each quad is split in two both ways. Ten quads around become 20, with 21 vertices
    // because the seam's are doubled; five segment points, for example, would give 4 + 3 = 7 rows
    // and 15 * 21 = 315 vertices.
    EXPECT_EQ(skin.GetVertexCount(), (2 * uiRows + 1) * 21);
    const SSkinVertex& foot = skin.Vertices().front();
    // The first vertex lies on the foot's ring, so its normal should point away from the spine's
    // start.
    EXPECT_GT(Dot(foot.m_vecNormal, Normalized(foot.m_vecPosition - trunk.GetStartPosition())), 0.9f);

    // Normal maps need the tangent along U and the binormal along V.
    const SSkinVertex& below = skin.Vertices()[skin.GetIndex(2)];
    const SSkinVertex& beside = skin.Vertices()[skin.GetIndex(1)];
    // Fixes the directions first: U rises from beside to foot, and V rises from below to beside.
    // The tangent and binormal are then compared with those same two steps.
    ASSERT_TRUE(foot.m_vecBaseUv.x > beside.m_vecBaseUv.x && beside.m_vecBaseUv.y > below.m_vecBaseUv.y);
    EXPECT_GT(Dot(beside.m_vecTangent, Normalized(foot.m_vecPosition - beside.m_vecPosition)), 0.9f);
    EXPECT_GT(Dot(beside.m_vecBinormal, Normalized(beside.m_vecPosition - below.m_vecPosition)), 0.9f);
}

TEST_F(SubDivTree, NoSettingCollapsesTheCage)
{
    // Each row is applied as a set, to the trunk and the limbs alike, so extremes meet at the
    // joins too. The values go to zero, far beyond the usual, or to numbers such as 1e30 that
    // leave a float no fraction.
    const std::vector<Setting> aCases[] = {
        {{"Cap:Border", 0}},
        {{"Cap:Border", 5}, {"Segments:Cap rings", 9}},
        {{"Cap:Lip sharpness", 1}},
        {{"Cap:Lip", 0}, {"Segments:Cap rings", 1}, {"Cap:Slope", 2}, {"Cap:Offset", -1}},
        {{"Segments:Radial", 3}, {"Segments:Absolute length", 1}, {"Segments:Accuracy", 0}},
        {{"Segments:Length Style", 0}, {"Segments:Relative length", 0}},
        {{"Branch:Absolute radius", 0}, {"Branch:Relative radius", 0}},
        {{"Branch:Intersection:Smooth", 0}},
        {{"Branch:Intersection:Smooth", 100}},
        {{"Branch:Squeeze:Amount", 1}},
        {{"Branch:Flares:Number", 3}, {"Branch:Flares:Style", 1}, {"Branch:Flares:Twist", 1e30}},
        {{"Texture Coordinates:Detail:U offset", 1e30}, {"Texture Coordinates:Detail:Start", 1}},
        {{"Spine:Length", 0.05}},
        {{"Spine:Length", 3000}},
    };
    for (const std::vector<Setting>& vSettings : aCases)
    {
        // A fresh model for each row keeps one row's settings out of the next. On failure the
        // message names only the first setting of the row.
        CTestModel model;
        const SSubDivTree tree(model);
        tree.SpreadLimbs();
        for (const auto& [pszPath, dValue] : vSettings)
        {
            for (CGenerator* pGenerator : {tree.m_pTrunk, tree.m_pLimbs})
                SetProperty(pGenerator, pszPath, dValue);
        }
        model.ComputeAndCull();
        EXPECT_TRUE(IsSeamless(model)) << vSettings.front().first << " " << vSettings.front().second;
    }
}

TEST_F(SubDivTree, ARefusedBranchStandsFreeAndCarriesNothing)
{
    m_tree.SpreadLimbs();
    // Sixty limbs crowd the trunk so much that some must be refused; with the trunk that makes 61
    // branches. A refused limb still counts as a branch of the cage.
    SetCount(m_tree.m_pLimbs, 60);
    m_model.Add("Stick", m_tree.m_pLimbs, 1);
    m_model.ComputeAndCull();

    EXPECT_TRUE(IsSeamless(m_model));
    EXPECT_EQ(GetCageBranches(m_model).size(), 61u);
    // Both outcomes have to occur, or the comparison below would test only one of them.
    EXPECT_TRUE(CountJoined() > 5 && CountJoined() < 60) << CountJoined();
    // Each limb carries one stick. Its position must be valid exactly when the limb was joined,
    // hence the test for inequality with HasJoinFailed.
    for (const CNode* pLimb : m_tree.m_pLimbs->GetNodes())
        EXPECT_NE(pLimb->GetChildNodes().front()->IsValidPosition(),
                  static_cast<const CSubDivNode*>(pLimb)->HasJoinFailed());
}

TEST_F(SubDivTree, ABranchThatAForceDestroysLeavesNoHole)
{
    m_tree.SpreadLimbs();
    SetProperty(m_tree.m_pLimbs, "Spine:Start angle", 0.9);
    SetProperty(m_tree.m_pLimbs, "Spine:Length", 40);
    CForceObject* pFloor = AddForce(m_model, EForceType::Mesh, AddFloorMesh(m_model));
    // The floor lies at a height of 1 and the limbs are made long and given a new start angle, so
    // that some run into it. A limb that cannot get round the obstacle is destroyed.
    pFloor->SetTranslation({0.0f, 0.0f, 1.0f});
    SetProperty(pFloor, "Mesh:Collide action", static_cast<int>(ECollideAction::Obstruct));
    SetProperty(pFloor, "Mesh:Max angle", 0);
    SetProperty(pFloor, "Mesh:Give up action", static_cast<int>(ECollideAction::Destroy));
    // Forces are distributed before the limbs' force groups are read, because front() on an empty
    // list is undefined.
    m_model.DistributeForceObjects();
    SetProperty(m_tree.m_pLimbs, "Forces:Allow forces", 1);
    CSplineProperty& force = *m_tree.m_pLimbs->GetForceGroups().front().GetProperty();
    force.SetEnabledValue(true);
    force.SetCurveValue(0.0f);
    m_model.ComputeAndCull();

    // The trunk and four limbs would be five, so at least one limb is gone. The surface must still
    // be closed where that limb would have joined.
    EXPECT_LT(GetCageBranches(m_model).size(), 5u);
    EXPECT_TRUE(IsSeamless(m_model));
}

TEST_F(SubDivTree, EditsGiveWhatAWholeComputeGivesAtAnyThreadCount)
{
    // The edits range from one property of all limbs, through one limb's own values, to hiding or
    // deleting a limb and removing the whole generator. Those on a single limb pick a joined one,
    // because only there does the trunk's hole have to follow.
    const Edit aEdits[] = {
        [](auto&, auto& tree) { SetProperty(tree.m_pLimbs, "Segments:Radial", 6); },
        [](auto&, auto& tree) { SetProperty(&FindJoined(tree.m_pLimbs), "Branch:Relative radius", 0.4); },
        [](auto&, auto& tree) { SetProperty(&FindJoined(tree.m_pLimbs), "Branch:Flares:Number", 3); },
        [](auto&, auto& tree) { FindJoined(tree.m_pLimbs).MarkDeleted(); },
        [](auto&, auto& tree) { FindJoined(tree.m_pLimbs).SetHidden(true); },
        [](auto&, auto& tree) { DeleteNode(&FindJoined(tree.m_pLimbs)); },
        [](auto& model, auto& tree) { model.RemoveGenerator(tree.m_pLimbs); },
    };
    for (const Edit& edit : aEdits)
    {
        // The second scoped count takes over for the whole compute below, and both are undone at
        // the end of the pass. The edited tree is thus grown with eight threads and its
        // counterpart with one.
        const CScopedThreadCount many(8);
        const std::vector<SSkinVertex> vEdited = GrowWith(edit, /*bWholeCompute=*/false);
        const CScopedThreadCount one(1);
        // The comparison is exact, so neither the order in which threads finish nor the order of
        // computes may show in a vertex.
        EXPECT_TRUE(vEdited == GrowWith(edit, /*bWholeCompute=*/true)) << &edit - aEdits;
    }
}

TEST_F(SubDivTree, CoincidentTrunksConflictAndShowTheirCage)
{
    SetCount(m_tree.m_pLimbs, 0);
    // A second trunk under the same cage. With Generation:Last at 0 and no variance in radius and
    // squeeze, both take the same place and the same shape.
    m_model.Add("SubDiv", m_tree.m_pCage, 1);
    for (CGenerator* pGenerator : m_model.m_vGenerators)
    {
        // The cage's generator and others without subdivision branches do not have these
        // properties.
        if (!pGenerator->GetTemplateNode()->IsSubDivNode())
            continue;
        SetProperty(pGenerator, "Generation:Last", 0);
        GetCurve(pGenerator, "Branch:Absolute radius").SetVariance(0.0f);
        GetCurve(pGenerator, "Branch:Squeeze:Amount").SetVariance(0.0f);
    }
    m_model.ComputeAndCull();

    const std::vector<CSubDivNode*> vTrunks = GetCageBranches(m_model);
    ASSERT_EQ(vTrunks.size(), 2u);
    EXPECT_FALSE(vTrunks[0]->HasCageConflict());
    // The conflict is put down to the later trunk, since the first was in order until the second
    // came.
    EXPECT_TRUE(vTrunks[1]->HasCageConflict());
    // With a conflict the cage is shown unrefined: two trunks with two triangles of three corners
    // for each face, 2 * 2 * 3 = 12 times the faces of one trunk.
    EXPECT_EQ(GetSurfaceCorners(m_model).size(), 12 * vTrunks[0]->GetCage().m_vCageFaces.size());
}

TEST_F(SubDivTree, WindWeightsRiseAlongEachLevel)
{
    m_tree.SpreadLimbs();
    for (CGenerator* pGenerator : {m_tree.m_pTrunk, m_tree.m_pLimbs})
        SetProperty(pGenerator, "Wind:Apply", 1);
    m_model.ComputeAndCull();

    CSubDivNode& limb = GetSubDiv(m_tree.m_pLimbs, 2);
    // The first two wind values belong to the parent and are read where the limb starts. The limb
    // must carry them unchanged to its tip, or the two would move apart at the join.
    const SNodeWindData parent = GetSubDiv(m_tree.m_pTrunk).GetWindDataAtPercent(limb.GetAbsoluteStartPercent(), 0);
    const RylVector4 vecTip = limb.GetSubDivSkin(SUBDIV_CAP_SKIN)->Vertices().back().m_vecWind;
    EXPECT_NEAR(vecTip.x, parent.m_afValues[0], 1e-3f);
    EXPECT_EQ(vecTip.y, parent.m_afValues[1]);
    // The third value is the limb's own and rises along it, from below 50 at its foot to about
    // 1000 at the tip.
    EXPECT_NEAR(vecTip.z, 1000.0f, 2.0f);
    EXPECT_LT(limb.GetSubDivSkin(SUBDIV_BRANCH_SKIN)->Vertices().front().m_vecWind.z, 50.0f);
}

TEST_F(SubDivTree, ACollectionGetsTheCageOnce)
{
    m_tree.SpreadLimbs();
    CAssets& assets = m_model.GetAssets();
    SAssetMesh& mesh = assets.GetMeshes()[assets.AddMesh("Wood")];
    CAssets::SetMeshCollection(mesh, true);
    // The model is told of the new mesh before the property is set, because the path used below
    // ends in the mesh's name.
    m_model.OnMeshesChanged(true, true);
    SetProperty(m_tree.m_pCage, "Generation:Collections:Wood", 1);
    // The second compute must replace the content of the collection; if it were appended, the
    // count below would double.
    for (int i = 0; i < 2; ++i)
    {
        m_model.Invalidate();
        m_model.ComputeAndCull();
        EXPECT_TRUE(IsSeamless(m_model));
        // The collection receives the cage before refinement. At level 1 each of its quads becomes
        // four, hence the factor of 4 between its indices and the corners of the surface.
        EXPECT_EQ(4 * assets.GetMesh(mesh.ID)->Lods[0].Indices.size(), GetSurfaceCorners(m_model).size());
    }
}

TEST_F(SubDivTree, OcclusionIsReadBackOnlyFromTheFirstElementOfLevelZero)
{
    m_model.ComputeAndCull();
    CSubDivNode& trunk = GetSubDiv(m_tree.m_pTrunk);
    // A marker in the last cap vertex, so that a value read back can be told from a computed one.
    trunk.GetSubDivSkin(SUBDIV_CAP_SKIN)->Extras().back().m_vecOcclusion.w = 0.25f;
    RylXMLInterface saved;
    saved.NewDocument("Node");
    trunk.WriteXml(saved);
    const std::string strSaved = saved.SaveToString();

    // Changes only the first match. If the text is not found the test fails there and the saved
    // text is returned as it was.
    const auto Replace = [&](const std::string& strFrom, const std::string& strTo) {
        std::string strText = strSaved;
        const size_t uiAt = strText.find(strFrom);
        EXPECT_NE(uiAt, std::string::npos) << strFrom;
        return uiAt == std::string::npos ? strText : strText.replace(uiAt, strFrom.size(), strTo);
    };
    const std::pair<std::string, bool> aCases[] = {
        {strSaved, true},
        {Replace("<Part", "<Note/><Part"), false},
        {Replace("Level=\"0\"", "Level=\"1\""), false},
    };
    for (size_t i = 0; i < std::size(aCases); ++i)
    {
        RylXMLInterface xml;
        ASSERT_TRUE(xml.LoadFromString(aCases[i].first));
        trunk.ReadXml(xml);
        // Reading alone is not enough; the stored values reach the surface when it is built again.
        m_model.ComputeAndCull();
        EXPECT_EQ(trunk.GetSubDivSkin(SUBDIV_CAP_SKIN)->Extras().back().m_vecOcclusion.w == 0.25f, aCases[i].second)
            << i;
        // Overwrites the marker, so that a value left from this case cannot pass as one read in
        // the next.
        trunk.GetSubDivSkin(SUBDIV_CAP_SKIN)->Extras().back().m_vecOcclusion.w = 0.5f;
    }
}

TEST_F(SubDivTree, BranchesThatAvoidACollectionGrowOnceItIsFilled)
{
    m_tree.SpreadLimbs();
    CAssets& assets = m_model.GetAssets();
    SAssetMesh& mesh = assets.GetMeshes()[assets.AddMesh("Wood")];
    CAssets::SetMeshCollection(mesh, true);
    m_model.OnMeshesChanged(true, true);
    // The limbs avoid a collection that no generator here fills. An empty obstacle must not hold
    // them back, so all four are expected to grow and join.
    AddForce(m_model, EForceType::Mesh, mesh.ID);
    m_model.DistributeForceObjects();
    SetProperty(m_tree.m_pLimbs, "Forces:Allow forces", 1);
    m_tree.m_pLimbs->GetForceGroups().front().GetProperty()->SetEnabledValue(true);
    m_model.ComputeAndCull();

    EXPECT_EQ(CountJoined(), 4);
    EXPECT_TRUE(IsSeamless(m_model));
}

TEST_F(SubDivTree, EveryValueThatChangesInOneNoticeIsHeeded)
{
    m_model.ComputeAndCull();
    CSubDivNode& trunk = GetSubDiv(m_tree.m_pTrunk);
    trunk.EnsureNodeEdits();
    // Takes in whatever giving the node its own edits has marked, so that the compute below leaves
    // nothing pending and the final check sees only the two changes made here.
    trunk.Refresh();
    m_model.ComputeAndCull();
    ASSERT_FALSE(trunk.NeedsCompute() || trunk.NeedsGeometry());

    // The first only reshapes the cage; the second regrows the spine.
    for (const char* pszPath : {"Segments:Radial", "Branch:Absolute radius"})
        trunk.FindProperty(pszPath)->MarkChanged();
    // Both changes are met in one call. Stopping at the first, which needs only new geometry,
    // would miss the second and leave the spine as it was.
    trunk.Refresh();
    EXPECT_TRUE(trunk.NeedsCompute());
}

TEST_F(SubDivTree, ADisplacementThatANodeChoosesIsInUse)
{
    CAssets& assets = m_model.GetAssets();
    const int nId = assets.GetDisplacements()[assets.AddDisplacement("Ridges")].ID;
    m_model.OnDisplacementsChanged(/*bGenerators=*/true, /*bNodes=*/true);
    m_model.ComputeAndCull();
    CSubDivNode& trunk = GetSubDiv(m_tree.m_pTrunk);
    trunk.EnsureNodeEdits();
    for (const char* pszPath : {"Displacement:Branch:Source", "Displacement:Cap:Source"})
    {
        SetProperty(&trunk, pszPath, nId);
        // Collected afresh for each path, and the source goes back to -1 afterwards, so the cap's
        // turn cannot pass on account of the branch's.
        SUsedAssets used;
        trunk.CollectUsedAssets(used);
        EXPECT_TRUE(used.Displacements.contains(nId)) << pszPath;
        SetProperty(&trunk, pszPath, -1);
    }
}

TEST_F(SubDivTree, ThePassesVisitEachVertexOnceForAllLevelsOfDetail)
{
    m_model.ComputeAndCull();
    for (const int nLod : {0, 1})
    {
        SOcclusionPoints points;
        m_model.m_pRootNode->CollectOcclusionGeometry(nLod, 1, points);
        std::vector<RylVector4> vValues;
        for (const RylVector3& vec : points.m_vPositions)
            vValues.emplace_back(vec.x, vec.y, vec.z, 0.5f);
        SOcclusionResults results{vValues};
        // Results are handed out in the order in which the points were collected, so both passes
        // must walk the vertices alike.
        m_model.m_pRootNode->ApplyOcclusionResults(nLod, 1, results);

        CLightmapChartTable table;
        SLightmapGather gather{table, nLod};
        m_model.m_pRootNode->GatherLightmapCharts(gather);
        // A branch has two charts, one for its tube and one for its cap. Level 1 adds none, as the
        // surface is shared by all levels and must be visited once.
        EXPECT_EQ(std::ranges::distance(table), nLod == 0 ? 2 * std::ssize(GetCageBranches(m_model)) : 0);
        EXPECT_EQ(vValues.empty(), nLod != 0);
    }
    const CSkin& skin = *GetSubDiv(m_tree.m_pTrunk).GetSubDivSkin(SUBDIV_CAP_SKIN);
    // x of the occlusion equals x of the position only if the last cap vertex got its own result
    // and the pass for level 1 did not overwrite it.
    EXPECT_EQ(skin.Extras().back().m_vecOcclusion.x, skin.Vertices().back().m_vecPosition.x);
}

TEST_F(SubDivTree, StylesChooseWhichPropertiesAndHandlesAreOffered)
{
    m_model.ComputeAndCull();
    CSubDivNode& trunk = GetSubDiv(m_tree.m_pTrunk);
    trunk.EnsureNodeEdits();
    m_model.m_iManipulatorMode = 1;
    for (const bool bRelative : {false, true})
    {
        SetProperty(m_tree.m_pTrunk, "Spine:Length style", bRelative);
        SetProperty(m_tree.m_pTrunk, "Spine:Perturbance:Enabled", bRelative);
        m_model.ComputeAndCull();
        // The style is set on the generator only, yet the node with edits of its own must offer
        // the same choice.
        for (const RylPropertyContainer* pObject :
             std::initializer_list<RylPropertyContainer*>{m_tree.m_pTrunk, &trunk})
        {
            const auto IsShown = [&](const char* psz) { return pObject->IsPropertyShown(pObject->FindProperty(psz)); };
            EXPECT_EQ(IsShown("Spine:Length %"), bRelative);
            EXPECT_NE(IsShown("Spine:Length"), bRelative);
            EXPECT_TRUE(IsShown("Segments:Absolute length") && !IsShown("Segments:Relative length"));
            EXPECT_TRUE(IsShown("Spine:Perturbance:Disturbance") && !IsShown("Physics:Breakable chance"));
            // Disturbance stays in view with either style and is merely greyed out while
            // perturbance is off.
            EXPECT_EQ(pObject->FindProperty("Spine:Perturbance:Disturbance")->IsEnabled(), bRelative);
        }

        std::vector<CNodeManipulator> vHandles;
        trunk.AddManipulators(vHandles);
        ASSERT_EQ(vHandles.size(), 4u);
        // The last handle must edit the length that the current style uses; otherwise dragging it
        // would change a value without effect.
        EXPECT_EQ(vHandles.back().m_pProperty->GetName(), bRelative ? "Spine:Length %" : "Spine:Length");
    }
}

TEST_F(SubDivTree, DrawnBranchesJoinAndSurviveSavingAndUndo)
{
    CTestDocument document;
    CTreeModel& model = document.m_cTreeModel;
    document.Add("Cage", model.GetTreeGenerator(), 1, "Cage");
    document.Idle();
    CNode* pTrunk = DrawStroke(model, model.m_pRootNode, 0.0f, {1.0f, 0.0f, 20.0f});
    document.Idle();
    const std::vector<SSkinVertex> vTrunkOnly = GetSurfaceCorners(model);
    // Drawn on the trunk at 0.4 of its length. The cast to a reference throws if the stroke made
    // any other kind of node.
    auto& limb = dynamic_cast<CSubDivNode&>(*DrawStroke(model, pTrunk, 0.4f, {1.0f, 8.0f, 4.0f}));
    document.Idle();
    EXPECT_FALSE(limb.HasJoinFailed());
    EXPECT_GT(limb.GetRadiusAt(1.0f, 0).m_fRadius, 0.02f);
    EXPECT_TRUE(IsSeamless(model));

    // A marker on the limb's last vertex that has to survive the trip through the file. The loaded
    // value may differ by 0.01, so it need not be stored at full precision.
    limb.GetSubDivSkin(SUBDIV_BRANCH_SKIN)->Extras().back().m_vecOcclusion.w = 0.25f;
    const CTempFolder folder;
    CTestDocument loaded;
    ASSERT_TRUE(document.Save(folder.Path("drawn.qzh")) && loaded.Load(folder.Path("drawn.qzh")));
    loaded.Idle();
    EXPECT_TRUE(IsSeamless(loaded.m_cTreeModel));
    // The limb was drawn after the trunk and is therefore the second branch of the cage, index 1.
    const CSkin& skin = *GetCageBranches(loaded.m_cTreeModel).at(1)->GetSubDivSkin(SUBDIV_BRANCH_SKIN);
    EXPECT_NEAR(skin.Extras().back().m_vecOcclusion.w, 0.25f, 0.01f);

    document.Undo();
    document.Idle();
    // Undo removes the limb, and the trunk must close its hole again. The limb reference is not
    // used from here on.
    EXPECT_EQ(GetSurfaceCorners(model).size(), vTrunkOnly.size());
    EXPECT_TRUE(IsSeamless(model));
    EXPECT_EQ(m_app.m_strOutput, "");
}

// An exported cage is the cages that the model shows: of no cage node that the user deleted or that found no place.
TEST(CageExport, WritesOnlyTheCagesOfNodesThatArePresent)
{
    CTestModel model;
    CGenerator* pSticks = model.Add("Stick", model.GetTreeGenerator(), 3);
    CGenerator* pCages = model.Add("Cage", pSticks, 1);
    model.Add("SubDiv", pCages, 1);
    // Counts the quads of one cage node by itself, whether or not the node is present. That gives
    // the measure for the exported totals.
    const auto CountQuads = [&](size_t uiCage) {
        SAssetMeshLod lod;
        static_cast<const CCageNode*>(pCages->GetNodes().at(uiCage))->AppendWeldedCage(lod);
        return lod.QuadIndices.size();
    };
    const auto CountExported = [&] {
        // Computes first, so that each count reflects the edit made just before it.
        EXPECT_TRUE(model.ComputeAndCull());
        return GatherCageMeshes(model).Lods[0].QuadIndices.size();
    };
    ASSERT_TRUE(model.ComputeAndCull());
    ASSERT_EQ(pCages->GetNodeCount(), 3u);
    const size_t uiEach = CountQuads(0);
    // All three cages must be of equal size, because the checks below count in whole cages: three,
    // then two, then one.
    ASSERT_TRUE(uiEach > 0 && CountQuads(1) == uiEach && CountQuads(2) == uiEach);
    EXPECT_EQ(CountExported(), 3 * uiEach);

    // In node editing the deletion applies to the selected cage node and not to its generator. The
    // selection is emptied first so that nothing else goes with it.
    model.m_bNodeEditing = true;
    model.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
    pCages->GetNodes()[0]->SetSelected(true);
    model.DeleteSelected();
    EXPECT_EQ(CountExported(), 2 * uiEach);
    // A deleted node keeps its place in the list, so the export has to look at the flag and index
    // 1 still means the second stick.
    ASSERT_TRUE(pCages->GetNodes().at(0)->IsDeleted());

    // A stick shortened to nothing has no spot for the cage on it, which keeps what it last built but shows nothing.
    CNode& stick = *pSticks->GetNodes()[1];
    stick.EnsureNodeEdits();
    SetProperty(&stick, "Stick:Length", -100);
    // Cage 0 is deleted and cage 1 has lost its spot, which leaves the third.
    EXPECT_EQ(CountExported(), uiEach);
}
