// Drawing branches, converting grown ones, and editing them through their control points.
#include "assets/AssetIds.h"
#include "assets/Assets.h"
#include "model/graph/HandDrawnData.h"
#include "model/nodes/branch/BranchProperties.h"
#include "model/nodes/shared/ControlPoint.h"
#include "support/model/BranchTrees.h"
#include "support/model/DocumentFixture.h"

namespace
{
// End of a stroke relative to its start: mostly upwards with a lean along x, about 20.9 long.
constexpr RylVector3 c_vecReach(6.0f, 0.0f, 20.0f);

// Stands in for a view and records what the model shows. The model makes control points only for
// an owner that has a view.
class CViewOwner : public CModelOwner
{
public:
    bool HasView() const override { return true; }
    void AddSceneObject(RylDisplayObject* pObject) override { m_setShown.insert(pObject); }
    void RemoveSceneObject(RylDisplayObject* pObject) override { m_setShown.erase(pObject); }

    // Holds addresses only, so it can be compared with the model's list to find a point that was
    // deleted without being taken out of the view.
    std::set<RylDisplayObject*> m_setShown;
};

class HandDrawnBranch : public CModelTest
{
protected:
    HandDrawnBranch()
    {
        m_model.SetOwner(&m_cOwner);
        m_model.m_bNodeEditing = true;
        m_model.ComputeAndCull();
    }
    // The owner is a member of this class and is destroyed before the model in the base class.
    // Without this the model could still call a dead owner while it clears its control points.
    ~HandDrawnBranch() override { m_model.SetOwner(nullptr); }

    // The cast to a reference throws if the stroke made some other kind of node, so callers can
    // use the result without a check.
    CSpineNode& Draw(CNode* pParent, float fPercent, int nPart = 0)
    {
        return dynamic_cast<CSpineNode&>(*DrawStroke(m_model, pParent, fPercent, c_vecReach, nPart));
    }
    CSpineNode& DrawAndSelectTrunk()
    {
        CSpineNode& trunk = Draw(m_model.m_pRootNode, 0.0f);
        trunk.SetSelected(true);
        // Ten points are three segments: knots at 0, 3, 6 and 9, with two handles between
        // neighbours. The tests rely on the indices up to 6.
        EXPECT_GE(m_model.m_vControlPoints.size(), 10u);
        return trunk;
    }
    CControlPoint& Point(size_t i) { return *m_model.m_vControlPoints.at(i); }
    // Lists knots only. Handles can be selected along with their knot and would blur the
    // comparison.
    std::vector<int> GetSelectedKnots() const
    {
        std::vector<int> vIndices;
        for (const CControlPoint* pPoint : m_model.m_vControlPoints)
        {
            if (pPoint->IsMainPoint() && pPoint->IsSelected())
                vIndices.push_back(pPoint->GetIndex());
        }
        return vIndices;
    }

    CViewOwner m_cOwner;
};

// A button is a boolean property, and flipping it makes each press a change of value, whatever it
// held before.
void Press(RylPropertyContainer& object, const std::string& strButton)
{
    RylProperty* pButton = object.FindProperty(strButton);
    pButton->SetBool(!pButton->GetBool());
}
} // namespace

TEST_F(HandDrawnBranch, AStrokeMakesItsGeneratorOnceAndTheSpineFollowsIt)
{
    CSpineNode& trunk = Draw(m_model.m_pRootNode, 0.0f);
    EXPECT_EQ(trunk.GetGenerator()->GetName(), "Trunk");
    EXPECT_LT(Distance(trunk.GetSpinePoints().back(), trunk.GetStartPosition() + c_vecReach), 0.6f);
    // The length goes back into the generator's curve, so that the property shows what was drawn.
    EXPECT_EQ(GetCurve(trunk.GetGenerator(), "Spine:Length").GetCurveValue(), trunk.GetLength());

    // The second stroke must find the generator that the first one made. The arm is kept in the
    // parity of the seed, even for the left and odd for the right.
    const CSpineNode& left = Draw(&trunk, 0.4f, c_nLeftArm);
    const CSpineNode& right = Draw(&trunk, 0.6f, c_nRightArm);
    EXPECT_EQ(left.GetGenerator(), right.GetGenerator());
    EXPECT_EQ(left.GetGenerator()->GetName(), "Branches");
    EXPECT_EQ(left.GetGenerator()->GetLevel(), 2);
    EXPECT_EQ(left.GetSeedId() % 2, 0u);
    EXPECT_EQ(right.GetSeedId() % 2, 1u);
    EXPECT_LT(Distance(right.GetSpinePoints().back(), right.GetStartPosition() + c_vecReach), 0.6f);
    EXPECT_TRUE(IsConsistent(m_model));
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(HandDrawnBranch, AStrokeThatFindsNoSpotMakesNoNode)
{
    CGenerator* pTrunk = AddPlainBranches(m_model, m_pTree);
    m_model.ComputeAndCull();
    m_model.m_pHandDrawParent = &GetBranch(pTrunk);
    m_model.ConvertToHandDrawn(2.0f, 0.0f, 0);
    // A stroke that fails must leave neither a child on the trunk nor a pointer to a node that was
    // not kept.
    EXPECT_EQ(m_model.m_pHandDrawnNode, nullptr);
    EXPECT_TRUE(GetBranch(pTrunk).GetChildren().empty());
}

TEST_F(HandDrawnBranch, ConvertingKeepsTheShapeAndConvertingBackRestoresIt)
{
    CGenerator* pTrunk = AddPlainBranches(m_model, m_pTree);
    SetProperty(pTrunk, "Spine:Perturbance", 1);
    SetProperty(pTrunk, "Spine:Start angle", 0.2);
    m_model.ComputeAndCull();
    CSpineNode& trunk = GetBranch(pTrunk);
    // A copy, as the conversion regrows the spine that is compared with it.
    const GrownSpine vGrown = trunk.GetGrownSpine(c_nMainPart);

    // The button belongs to the node's edits, so these have to exist before Press looks it up.
    trunk.EnsureNodeEdits();
    Press(trunk, "Hand Drawn:Toggle hand drawn");
    m_model.ComputeAndCull();
    ASSERT_TRUE(trunk.IsHandDrawn());
    EXPECT_LT(Distance(trunk.GetSpinePoints().back(), vGrown.back().m_vecPosition), 0.6f);
    // The first frame may turn by no more than about 18 degrees, the angle whose cosine is 0.95; a
    // larger turn would visibly twist the skin.
    EXPECT_GT(Dot(trunk.GetGrownSpine(c_nMainPart)[0].m_matFrame.Row(0), vGrown[0].m_matFrame.Row(0)), 0.95f);

    Press(trunk, "Hand Drawn:Toggle hand drawn");
    m_model.ComputeAndCull();
    // Compared for equality, without a tolerance: going back has to grow the spine from its
    // properties again and not from the drawing.
    EXPECT_EQ(trunk.GetSpinePoints(), GetPositions(vGrown));
}

TEST_F(HandDrawnBranch, ConvertingAGeneratorKeepsItsBranchesWhateverTheirSize)
{
    CGenerator* pLimbs = AddPlainBranches(m_model, AddPlainBranches(m_model, m_pTree), 3);
    SetProperty(pLimbs, "Spine:Start angle", 0.35);
    // At half size, a conversion that left the scalar out, or applied it twice, would put the tips
    // far outside the tolerance of 0.1.
    SetProperty(pLimbs, "Generation:Size scalar", 0.5);
    m_model.ComputeAndCull();
    std::vector<RylVector3> vTips;
    for (const CNode* pLimb : pLimbs->GetNodes())
        vTips.push_back(pLimb->GetSpinePoints().back());

    m_model.ToggleHandDrawn(pLimbs);
    m_model.ComputeAndCull();
    for (size_t i = 0; i < vTips.size(); ++i)
    {
        EXPECT_TRUE(GetBranch(pLimbs, i).IsHandDrawn());
        EXPECT_LT(Distance(GetBranch(pLimbs, i).GetSpinePoints().back(), vTips[i]), 0.1f);
    }
}

TEST_F(HandDrawnBranch, ADrawingWithoutAWholeSegmentGrowsNothing)
{
    CSpineNode& trunk = Draw(m_model.m_pRootNode, 0.0f);
    // A cubic segment needs four points. Six hold one whole segment and two spare points, so there
    // is still a skin; three and none hold no segment. The counts fall, so each resize just cuts
    // points off.
    for (const size_t uiCount : {6, 3, 0})
    {
        trunk.GetHandDrawnData()->m_vTransformedControlPoints.resize(uiCount);
        // The points were changed directly in the data, which does not tell the node, so it has to
        // be marked for the compute.
        trunk.SetDirty();
        m_model.ComputeAndCull();
        EXPECT_EQ(trunk.HasSkin(), uiCount >= 4);
    }
}

TEST_F(HandDrawnBranch, ShowingControlPointsChangesNothingAndDraggingOneMovesTheSpine)
{
    CSpineNode& trunk = DrawAndSelectTrunk();
    // Reading the matrices is part of showing the points and must not count as an edit.
    for (const CControlPoint* pPoint : m_model.m_vControlPoints)
        pPoint->GetMatrix();
    // Moving the first point does not count as one either: the trunk asks for no compute
    // afterwards.
    Point(0).SetTranslation({5.0f, 5.0f, 5.0f});
    EXPECT_FALSE(trunk.NeedsCompute());

    CControlPoint& tip = *m_model.m_vControlPoints.back();
    const RylVector3 vecBefore = tip.GetTranslation();
    tip.SetTranslation(vecBefore + RylVector3(0.0f, 2.0f, 0.0f));
    m_model.ComputeAndCull();
    // The spine only approximates the drawn curve, hence the wide tolerance; the control point
    // itself must stay where it was dragged.
    EXPECT_NEAR(trunk.GetSpinePoints().back().y, vecBefore.y + 2.0f, 0.5f);
    EXPECT_NEAR(tip.GetTranslation().y, vecBefore.y + 2.0f, 1e-4f);
    EXPECT_FALSE(trunk.NeedsCompute());

    Press(tip, "Transform:Translation:Reset translation");
    m_model.ComputeAndCull();
    // Resetting undoes the drag and returns to the drawn position, not to the origin.
    EXPECT_LT(Distance(tip.GetTranslation(), vecBefore), 1e-4f);
}

TEST_F(HandDrawnBranch, HandlesFollowEachOtherAsTheirKnotsStyleAsks)
{
    // Point 3 is a knot, and 2 and 4 are its handles. Handle 2 is moved last, so it is the one
    // that handle 4 follows.
    DrawAndSelectTrunk();
    const RylVector3 vecKnot = Point(3).GetTranslation();
    Point(4).SetTranslation(vecKnot + RylVector3(0, 0, 3));
    Point(2).SetTranslation(vecKnot + RylVector3(2, 0, 0));
    // The styles run one after another on the same handles. Style 0 leaves handle 4 at (0, 0, 3),
    // style 1 turns it opposite handle 2 but keeps its length of 3, and style 2 mirrors handle 2
    // with its length of 2.
    for (const auto& [nStyle, vecExpected] :
         {std::pair{0, RylVector3(0, 0, 3)}, std::pair{1, RylVector3(-3, 0, 0)}, std::pair{2, RylVector3(-2, 0, 0)}})
    {
        SetProperty(&Point(3), "Settings:Style", nStyle);
        m_model.ComputeAndCull();
        EXPECT_LT(Distance(Point(4).GetTranslation() - vecKnot, vecExpected), 1e-3f) << nStyle;
    }

    // Both handles go from length 2 to 3, so the argument is not a plain factor.
    Point(3).ScaleHandles(5.0f);
    EXPECT_NEAR(Distance(Point(2).GetTranslation(), vecKnot), 3.0f, 1e-3f);
    EXPECT_NEAR(Distance(Point(4).GetTranslation(), vecKnot), 3.0f, 1e-3f);
}

TEST_F(HandDrawnBranch, TheSelectionStepsGrowsAndShrinksByKnots)
{
    DrawAndSelectTrunk();
    Point(0).SetSelected(true);
    // Next moves the selection from knot 0 to knot 3 instead of adding to it, and the knot brings
    // its handles 2 and 4 along.
    Press(Point(0), "Select:Next");
    EXPECT_EQ(GetSelectedKnots(), std::vector{3});
    EXPECT_TRUE(Point(2).IsSelected() && Point(4).IsSelected());
    // Growing adds the neighbouring knots 0 and 6; shrinking drops the knots at both ends of the
    // selection again.
    m_model.GrowControlPointSelection();
    EXPECT_EQ(GetSelectedKnots(), (std::vector{0, 3, 6}));
    m_model.ShrinkControlPointSelection();
    EXPECT_EQ(GetSelectedKnots(), std::vector{3});
    Press(Point(3), "Select:To end (Alt + click)");
    // With 3n + 1 points the whole division gives n, which is every knot but the first. Ten points
    // give 3: knots 3, 6 and 9.
    EXPECT_EQ(GetSelectedKnots().size(), m_model.m_vControlPoints.size() / 3);
}

TEST_F(HandDrawnBranch, TheViewNeverKeepsAControlPointThatIsGone)
{
    CSpineNode& trunk = DrawAndSelectTrunk();
    const size_t uiBefore = m_model.m_vControlPoints.size();
    Point(3).SetSelected(true);
    Press(Point(3), "Add Control Point:After");
    m_model.ComputeAndCull();
    // A new knot comes with two handles, hence three more points. Comparing the view's set with
    // the model's list then finds points that were left in the view as well as points it was not
    // told of.
    EXPECT_EQ(m_model.m_vControlPoints.size(), uiBefore + 3);
    EXPECT_EQ(m_cOwner.m_setShown,
              std::set<RylDisplayObject*>(m_model.m_vControlPoints.begin(), m_model.m_vControlPoints.end()));

    m_model.RemoveGenerator(trunk.GetGenerator());
    EXPECT_TRUE(m_model.m_vControlPoints.empty());
    EXPECT_TRUE(m_cOwner.m_setShown.empty());
}

TEST_F(HandDrawnBranch, ControlPointsStayWhileOneOfThemIsSelectedUnlessForced)
{
    CSpineNode& trunk = DrawAndSelectTrunk();
    const size_t uiShown = m_model.m_vControlPoints.size();
    Point(3).SetSelected(true);
    // The first call spares the points because one is selected, and the second changes nothing as
    // it names no node, even though it is forced.
    m_model.RemoveControlPointsOfNode(&trunk, /*bForce=*/false);
    m_model.RemoveControlPointsOfNode(nullptr, /*bForce=*/true);
    EXPECT_EQ(m_model.m_vControlPoints.size(), uiShown);
    EXPECT_EQ(m_model.CountSelectedControlPoints(), 1);

    m_model.RemoveControlPointsOfNode(&trunk, /*bForce=*/true);
    EXPECT_TRUE(m_model.m_vControlPoints.empty());
    EXPECT_TRUE(m_cOwner.m_setShown.empty());

    // Without a view there is nobody to show them to.
    m_model.SetOwner(nullptr);
    // Selecting is what brings the points up, so the trunk has to be deselected before it can be
    // selected anew.
    trunk.SetSelected(false);
    trunk.SetSelected(true);
    EXPECT_TRUE(m_model.m_vControlPoints.empty());
}

TEST_F(HandDrawnBranch, ADocumentDrawsFromTemplatesAndKeepsTheDrawings)
{
    CTestDocument document;
    CTreeModel& model = document.m_cTreeModel;
    // The document does pending work when idle, so each step is followed by a call before the next
    // one builds on its result.
    document.Idle();
    CNode* pTrunk = DrawStroke(model, model.m_pRootNode, 0.0f, {1.0f, 0.0f, 20.0f});
    document.Idle();
    const auto& limb = dynamic_cast<CSpineNode&>(*DrawStroke(model, pTrunk, 0.4f, {8.0f, 1.0f, 4.0f}));
    document.Idle();
    // The flares and the weld come with the templates; the strokes themselves say nothing about
    // either.
    EXPECT_EQ(GetCurve(document.Find("Trunk"), "Branch:Flares:Number").GetCurveValue(), 5.0f);
    EXPECT_TRUE(limb.GetShape().m_bWelded);

    const CTempFolder folder;
    CTestDocument loaded;
    ASSERT_TRUE(document.Save(folder.Path("drawn.qzh")) && loaded.Load(folder.Path("drawn.qzh")));
    loaded.Idle();
    // Has to come before the undo below, which takes the drawn limb and its generator out of the
    // model, so limb must not be read after it.
    EXPECT_LT(Distance(GetBranch(loaded.Find("Branches")).GetSpinePoints().back(), limb.GetSpinePoints().back()),
              1e-3f);

    document.Undo();
    document.Idle();
    EXPECT_EQ(document.Find("Branches"), nullptr);
    EXPECT_TRUE(IsConsistent(model));
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(HandDrawnBranch, ADrawnBranchWearsTheMaterialsOfTheBranchesOfItsTreeAndAddsNone)
{
    for (const char* pszTemplate : {"Trunks/Broadleaf.qnp", "Subdivision/Trunk.qnp"})
    {
        SCOPED_TRACE(pszTemplate);
        CTestDocument document;
        CTreeModel& model = document.m_cTreeModel;
        const std::string strTemplates = SysApp().GetApplicationFolder() + "/../templates/";
        // The template is attached to what is selected, here the tree.
        document.SelectOnly({model.GetTreeGenerator()});
        ASSERT_TRUE(document.LoadTemplate(strTemplates + pszTemplate, /*bInternal=*/false, /*bNoSelect=*/true));
        document.Idle();
        CGenerator* pTrunk = document.Find("Trunk");
        ASSERT_TRUE(pTrunk && !pTrunk->GetNodes().empty());
        // Counted once the trunk has its materials, so that a stroke or template that brings in
        // its own shows at the end.
        const size_t uiMaterials = model.GetAssets().GetMaterials().size();
        const auto MaterialOf = [](const CGenerator* pGenerator, const char* pszRow) {
            const RylProperty* pRow = pGenerator->FindProperty(pszRow);
            return pRow ? pRow->GetInt() : c_nNoMaterialId; // a list may have no rows
        };
        // A fatal assertion returns from this lambda only, not from the test, so the loops that
        // call it carry on.
        const auto ExpectBarkOfTrunk = [&](const CGenerator* pDrawn) {
            ASSERT_TRUE(pDrawn && pDrawn != pTrunk && pDrawn->IsHandDrawn());
            for (const char* pszRow : {"Materials:Branch:0:Material", "Materials:Cap:0:Material"})
                EXPECT_EQ(MaterialOf(pDrawn, pszRow), MaterialOf(pTrunk, pszRow)) << pszRow;
        };
        // MaterialOf gives the same number for two missing rows, so the comparisons would also
        // hold if neither side had a material. This rules that out for the bark.
        ASSERT_NE(MaterialOf(pTrunk, "Materials:Branch:0:Material"), c_nNoMaterialId);

        // Strokes beside the trunk (on the tree, or on its cage), on the trunk, and again on the trunk.
        std::vector<CNode*> vDrawn = {DrawStroke(model, model.m_pRootNode, 0.0f, {1.0f, 0.0f, 20.0f})};
        document.Idle();
        // The first of these strokes makes a generator below the trunk and the second one draws
        // into it, so both ways of getting a material are covered.
        for (const float fPercent : {0.4f, 0.6f})
        {
            vDrawn.push_back(DrawStroke(model, pTrunk->GetNodes().front(), fPercent, {8.0f, 1.0f, 4.0f}));
            document.Idle();
        }
        for (const CNode* pNode : vDrawn)
        {
            ExpectBarkOfTrunk(pNode->GetGenerator());
            // Depending on the template, a drawn node need not be a spine node. Where it is one,
            // the material that the node itself uses is checked too, and not just the generator's
            // row.
            if (const auto* pBranch = dynamic_cast<const CSpineNode*>(pNode))
            {
                EXPECT_EQ(pBranch->GetMaterialId(int(EBranch::BranchMaterial)),
                          MaterialOf(pTrunk, "Materials:Branch:0:Material"));
            }
        }

        // A generator of drawn branches added from the menu below the trunk, through undo and redo.
        const auto DrawnGenerators = [&] {
            // Collected anew at each call, since undo and redo may replace the generators that an
            // older list points to.
            std::vector<const CGenerator*> vDrawnGenerators;
            std::ranges::copy_if(model.m_vGenerators, std::back_inserter(vDrawnGenerators), &CGenerator::IsHandDrawn);
            return vDrawnGenerators;
        };
        const size_t uiDrawnGenerators = DrawnGenerators().size();
        const char* pszAdded = pTrunk->GetTemplateNode()->IsSubDivNode() ? "_SubD Branch.qnp" : "Branch.qnp";
        document.SelectOnly({pTrunk});
        ASSERT_TRUE(document.LoadTemplate(strTemplates + "_Hand Drawn/" + pszAdded));
        // Ends the step that holds the loaded template, so that the undo takes back this step and
        // the redo restores it whole.
        document.CloseUndoStep();
        document.Undo();
        document.Redo();
        document.Idle();
        // One more than before shows that the redo brought the generator back; its materials must
        // have survived the round trip too.
        ASSERT_EQ(DrawnGenerators().size(), uiDrawnGenerators + 1);
        for (const CGenerator* pDrawn : DrawnGenerators())
            ExpectBarkOfTrunk(pDrawn);

        EXPECT_EQ(model.GetAssets().GetMaterials().size(), uiMaterials);
        EXPECT_EQ(m_app.m_strOutput, "");
    }
}
