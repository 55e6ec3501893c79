/*
 * Checks the editing, rebuilding and storing of a node's hand-drawn curve. The control points form
 * a chain of cubic pieces: every third point from 0 on is a knot and the two between are handles,
 * so a path of n pieces has 3n + 1 points. Moves are kept as offsets beside the points until a
 * rebuild folds them into the stroke. Points, offsets and styles are parallel arrays that have to
 * keep one length through every edit.
 */
#include "framework/xml/RylXMLInterface.h"
#include "model/graph/HandDrawnData.h"
#include "support/framework/MathMatchers.h"
#include "support/model/ModelFixture.h"

namespace
{
class NodeHandDrawn : public CModelTest
{
protected:
    NodeHandDrawn()
    {
        m_model.Compute();
        // The second branch has seed id 1, which the document test uses to see that the id is read
        // back too.
        m_pNode = m_pBranches->GetNodes().at(1);
        m_pNode->SetHandDrawn(true, m_pNode->GetStartPosition(), m_pNode->GetStartFrame(), 1.0f);
    }

    SHandDrawnData& Data() const { return *m_pNode->GetHandDrawnData(); }

    // Control point i lies at x = i.
    void SetCurve(int nPoints)
    {
        Data() = {};
        for (int i = 0; i < nPoints; ++i)
            Data().m_vTransformedControlPoints.emplace_back(float(i), 0.0f, 0.0f);
        // Gives the offsets and styles the same length as the points just filled in.
        Data().FitOffsetsAndStyles();
    }

    void ExpectCurve(const std::vector<float>& vExpected) const
    {
        // Stops here on a wrong length, since the loop below indexes by the expected size.
        ASSERT_EQ(Data().m_vTransformedControlPoints.size(), vExpected.size());
        EXPECT_EQ(Data().m_vControlPointOffsets.size(), vExpected.size());
        EXPECT_EQ(Data().m_vControlPointStyles.size(), vExpected.size());
        // Compares the point with its offset applied, so a stored move counts as well as a changed
        // point.
        for (size_t i = 0; i < vExpected.size(); ++i)
            EXPECT_NEAR(Data().GetMovedPoint(i).x, vExpected[i], 1e-5f);
    }

    void DrawArc()
    {
        std::vector<RylVector3> vStroke;
        for (int i = 0; i < 50; ++i)
            vStroke.push_back(m_pNode->GetStartPosition() + RylVector3(0.2f * i, 0.0f, 0.002f * i * i));
        m_pNode->SetHandDrawnStroke(vStroke, 1.0f, 1);
        Data().m_bBuilt = true;
    }

    CGenerator* m_pBranches = m_model.Add("Stick", m_model.Add("Stick", m_pTree, 1), 2);
    CNode* m_pNode = nullptr;
};
} // namespace

TEST_F(NodeHandDrawn, DeletingAKnotLeavesAPathOfAtLeastTwoKnots)
{
    const struct
    {
        std::vector<int> m_vDeleted;
        std::vector<float> m_vLeft;
        bool m_bRefused = false;
    } aCases[] = {
        {{0}, {3, 4, 5, 6}},          {{3}, {0, 1, 5, 6}}, {{6}, {0, 1, 2, 3}}, {{-1, 7}, {0, 1, 2, 3, 4, 5, 6}},
        {{0, 6}, {3, 4, 5, 6}, true},
    };
    for (const auto& c : aCases)
    {
        SetCurve(7);
        for (const int nIndex : c.m_vDeleted)
            m_pNode->MarkControlPointsForDeletion(nIndex);
        m_pNode->DeleteSelectedControlPoints();
        ExpectCurve(c.m_vLeft);
        EXPECT_EQ(m_app.Printed("The last two control points cannot be deleted"), c.m_bRefused);
    }
}

TEST_F(NodeHandDrawn, DeletingNeighbouringKnotsRemovesThreePointsForEach)
{
    // Both orders of marking must end alike. Deleting 0 to 2 and then 3 to 5 leaves 6 to 9; so
    // does deleting 2 to 4 first and then 0, 1 and 5.
    for (const auto& [nFirst, nSecond] : {std::pair(0, 3), std::pair(3, 0)})
    {
        SetCurve(10);
        m_pNode->MarkControlPointsForDeletion(nFirst);
        m_pNode->MarkControlPointsForDeletion(nSecond);
        m_pNode->DeleteSelectedControlPoints();
        ExpectCurve({6, 7, 8, 9});
    }
}

TEST_F(NodeHandDrawn, InsertsAKnotBetweenHandlesOrBeyondTheEnd)
{
    SetCurve(7);
    m_pNode->InsertControlPointKnot(3);
    // The new knot lands at 4.5, midway between handles 4 and 5, and brings its own handles 0.3 to
    // either side.
    ExpectCurve({0, 1, 2, 3, 4, 4.2f, 4.5f, 4.8f, 5, 6});

    SetCurve(4);
    m_pNode->InsertControlPointKnot(3);
    m_pNode->InsertControlPointKnot(99);
    // At the last knot the path is extended by one piece: 3.2 and 3.5 are its handles and 3.8 its
    // new end knot. Index 99 changes nothing.
    ExpectCurve({0, 1, 2, 3, 3.2f, 3.5f, 3.8f});
}

TEST_F(NodeHandDrawn, AMoveIsStoredAtTheSizeOfTheStroke)
{
    SetCurve(4);
    m_pNode->SetLocalSizeScalar(2.0f);
    // At size 2 a move by 2 is stored as 1, so point 3 ends up at x = 4. Index 4 is past the end
    // and is ignored.
    m_pNode->MoveHandDrawnPoint(3, {2, 0, 0});
    m_pNode->MoveHandDrawnPoint(4, {2, 0, 0});
    ExpectCurve({0, 1, 2, 4});
}

TEST_F(NodeHandDrawn, RebuildingFoldsMovedPointsIntoTheStroke)
{
    // At size 1 the move below is stored as given, so the stroke's end should shift by the full 3.
    m_pNode->SetLocalSizeScalar(1.0f);
    DrawArc();
    const RylVector3 vecEnd = m_pNode->GetHandDrawnPoints().back();
    EXPECT_TRUE(IsNear(Data().m_vTransformedControlPoints.front(), {0, 0, 0}));

    m_pNode->MoveHandDrawnPoint(int(Data().m_vTransformedControlPoints.size()) - 1, {0, 3, 0});
    m_pNode->MarkHandDrawnChanged();
    m_pNode->RebuildHandDrawnCurve();
    EXPECT_EQ(m_pNode->GetHandDrawnPoints().size(), 50u);
    // Offsets are in the node's start frame, so a move along y shows up in the model along row 1
    // of that frame.
    EXPECT_TRUE(IsNear(m_pNode->GetHandDrawnPoints().back(), vecEnd + 3.0f * m_pNode->GetStartFrame().Row(1), 1e-2f));
    // The move is now part of the stroke; an offset left behind would count it twice.
    EXPECT_TRUE(Data().m_vControlPointOffsets.empty());
}

TEST_F(NodeHandDrawn, SurvivesADocumentAndTurnsProceduralWithoutItsElement)
{
    CNode& other = *m_pBranches->GetNodes().at(0);
    RylXMLInterface procedural, drawn;
    procedural.NewDocument("Node");
    drawn.NewDocument("Node");
    // Written while the other node is still procedural, so this document has no hand-drawn
    // element.
    other.WriteXml(procedural);
    DrawArc();
    // Where it starts on its parent is found again from these on every compute, so they come back to the bit.
    m_pNode->SetAbsoluteStartPercent(1.0f / 3.0f);
    // Fractions such as 2/7 have no exact short decimal form, so text with too few digits would
    // fail the exact comparisons below.
    m_pNode->SetRelativeStartPercent(2.0f / 7.0f);
    m_pNode->SetAngleStartPercent(0.1581512f);
    m_pNode->WriteXml(drawn);

    other.ReadXml(drawn);
    ASSERT_TRUE(other.IsHandDrawn());
    EXPECT_EQ(other.GetHandDrawnPoints(), m_pNode->GetHandDrawnPoints());
    EXPECT_EQ(other.GetHandDrawnData()->m_vTransformedControlPoints, Data().m_vTransformedControlPoints);
    EXPECT_EQ(other.GetHandDrawnData()->m_matStartInverse, Data().m_matStartInverse);
    EXPECT_EQ(other.GetSeedId(), 1u);
    EXPECT_EQ(other.GetAbsoluteStartPercent(), m_pNode->GetAbsoluteStartPercent());
    EXPECT_EQ(other.GetRelativeStartPercent(), m_pNode->GetRelativeStartPercent());
    EXPECT_EQ(other.GetAngleStartPercent(), m_pNode->GetAngleStartPercent());

    other.ReadXml(procedural);
    EXPECT_FALSE(other.IsHandDrawn());
}

TEST_F(NodeHandDrawn, DamagedCountsAreBoundedAndMadeConsistent)
{
    RylXMLInterface xml;
    xml.NewDocument("Node");
    xml.AddChild("HandDrawn");
    // Taken at its word, this count would ask for gigabytes of points that the document does not
    // hold.
    xml.WriteInt("NumHandDrawnPoints", 2000000000);
    xml.WriteInt("NumControlPoints", 4);
    xml.WriteInt("NumTransformedControlPoints", 6);
    xml.WriteInt("NumControlPointOffsets", -5);
    xml.WriteInt("NumControlPointStyles", 40);
    xml.GoToParent();

    m_pNode->ReadXml(xml);
    EXPECT_TRUE(Data().m_vHandDrawnPoints.empty());
    // A plausible count without any point data yields that many zero points.
    EXPECT_EQ(Data().m_vControlPoints, std::vector<RylVector3>(4));
    // Six transformed points cannot form whole pieces and come back as four; the offsets and
    // styles, given as -5 and 40, are brought to the same four.
    ExpectCurve({0, 0, 0, 0});
}
