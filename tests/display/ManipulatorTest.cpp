/*
 * Drags the transform gizmo, selected bodies, node handles and control points with a simulated
 * pointer and checks the objects, the selection and the undo history. The front view makes this
 * calculable: x runs to the right and z upwards on the screen, so lengths convert to pixels by one
 * factor. Selection and mode changes take effect through OnSelectionChanged and a drawn frame,
 * which is why the helpers end with them or the tests draw a frame before going on. Several tests
 * delete an object in the middle of a drag and then keep moving the pointer, to show that nothing
 * still refers to it.
 */
#include "support/display/DisplayFixture.h"

#include "display/cameras/RylFocalPoint.h"
#include "model/forces/CollisionObject.h"
#include "model/nodes/shared/ControlPoint.h"

namespace
{
constexpr RylVector3 c_vecHome(4, 0, 10);

// A selected force seen along +y, where the gizmo's arms are 100 pixels long and its rings 70 in radius.
class Gizmo : public CDisplayTest
{
protected:
    void SetUp() override
    {
        CDisplayTest::SetUp();
        AddTrunk();
        ShowFrontView();
        m_pForce = AddForceAt(c_vecHome);
        m_pForce->SetSelected(true);
        // Adding the trunk and the force must not be counted when a test expects a single undo
        // step.
        m_document->ClearUndoStacks(true, true);
        SetMode(EManipulatorMode::Translate);
        m_vecHome = PixelOf(c_vecHome);
        // Pixels for one unit at the depth of the force, valid only after the front view has been
        // set up.
        m_fUnit = PixelOf(c_vecHome + c_vecUnitX).x - m_vecHome.x;
    }
    void SetMode(EManipulatorMode eMode, ECoordinateSystem eSystem = ECoordinateSystem::Global)
    {
        m_gizmo.SetMode(eMode);
        m_gizmo.SetCoordinateSystem(eSystem);
        m_display.OnSelectionChanged();
        Frame();
    }
    // Offsets are counted from the pixel of c_vecHome stored in SetUp, not from the gizmo, so the
    // selection has to be centred there when this is called.
    void DragBy(const RylVector2& vecFromCenter, const RylVector2& vecDelta)
    {
        Drag(m_vecHome + vecFromCenter, m_vecHome + vecFromCenter + vecDelta);
    }

    CTransformManipulator& m_gizmo = m_display.GetTransformManipulator();
    CForceObject* m_pForce = nullptr;
    RylVector2 m_vecHome;
    float m_fUnit = 0.0f; // in pixels
};

TEST_F(Gizmo, EachHandleChangesItsPartOfTheTransformAndIsUndoneInOneStep)
{
    const auto Turned = [](const RylVector3& vecAxis, float fDegrees) {
        return RylMatrix4(RylMatrix3::Rotation(vecAxis, fDegrees));
    };
    using enum EManipulatorMode;
    // A handle drops movement across its own direction, such as the 30 pixels beside an arrow. On
    // the lines through the centre a ring turns one degree for each pixel, while the grab at (30,
    // 30) turns 30 degrees for 100. Scaling adds 1 for every 10 pixels upwards, so 20 pixels give
    // a factor of 3.
    const struct
    {
        EManipulatorMode m_eMode;
        RylVector2 m_vecGrab;
        RylVector2 m_vecDelta;
        RylMatrix4 m_matChange;
    } aCases[] = {
        {Translate, {60, 0}, {2 * m_fUnit, 30}, RylMatrix4::Translation({2, 0, 0})},
        {Translate, {0, 60}, {30, -m_fUnit}, RylMatrix4::Translation({0, 0, -1})},
        {Translate, {100, 100}, {m_fUnit, -m_fUnit}, RylMatrix4::Translation({1, 0, -1})},
        {Rotate, {20, 0}, {30, 9}, Turned(c_vecUnitZ, 30)},
        {Rotate, {0, 20}, {9, -40}, Turned(c_vecUnitX, 40)},
        {Rotate, {30, 30}, {100, 0}, Turned(c_vecUnitZ, 30)},
        {Scale, {60, 0}, {0, 20}, RylMatrix4::Scaling({3, 1, 1})},
        {Scale, {100, 100}, {0, 10}, RylMatrix4::Scaling({2, 2, 2})},
    };
    const RylMatrix4 matHome = m_pForce->GetMatrix();
    for (const auto& test : aCases)
    {
        SCOPED_TRACE(&test - aCases);
        m_pForce->SetSelected(true);
        SetMode(test.m_eMode);
        DragBy(test.m_vecGrab, test.m_vecDelta);
        // Row vectors are multiplied from the left, so the change acts after the object's own
        // basis, along the world axes, and before the move to its place, which keeps it centred on
        // the object.
        RylMatrix4 matExpected = RylMatrix4(matHome.GetBasis()) * test.m_matChange * RylMatrix4::Translation(c_vecHome);
        EXPECT_TRUE(IsNear(m_pForce->GetMatrix(), matExpected, 0.01f));
        EXPECT_TRUE(m_pForce->IsSelected());

        // The press, the moves and the release together must leave one entry.
        ASSERT_EQ(m_document->GetUndoCount(), 1u);
        EXPECT_EQ(m_document->GetUndoName(), "manipulation");
        m_document->Undo();
        EXPECT_TRUE(IsNear(m_pForce->GetMatrix(), matHome, 1e-4f));
    }
}

TEST_F(Gizmo, SnappingActsOnThePositionButOnTheChangeOfAngle)
{
    m_display.SetTranslationSnapSpacing(5.0f);
    m_display.SetTranslationSnapEnabled(true);
    m_display.SetRotationSnapEnabled(true);
    m_display.SetRotationSnapUnits(15.0f);
    m_pForce->SetRotation({c_vecUnitZ, 4.0f});
    SetMode(EManipulatorMode::Rotate);
    // The drag of 23 degrees snaps to 30 and is added to the 4 the force already had, giving 34.
    // Snapping the angle itself could never give that.
    DragBy({20, 0}, {23, 0});
    EXPECT_NEAR(m_pForce->GetRotation().m_fAngle, 34.0f, 0.01f);

    SetMode(EManipulatorMode::Translate);
    // Here the result snaps: 4 + 2 = 6 goes to 5. Snapping the change of 2 would have left the
    // force at 4.
    DragBy({60, 0}, {2 * m_fUnit, 0});
    EXPECT_TRUE(IsNear(m_pForce->GetTranslation(), {5, 0, 10}));
}

TEST_F(Gizmo, AChildOfATurnedAndScaledParentFollowsThePointerInEverySystem)
{
    RylFocalPoint parent;
    // The scaling comes first and the turn stands the parent's x axis upright, so a vertical drag
    // runs along a different axis in the parent's system than in the global one.
    parent.SetMatrix(RylMatrix4::Scaling({2, 2, 2}) * RylMatrix4(RylMatrix3::Rotation(c_vecUnitY, -90), c_vecHome));
    RylFocalPoint child;
    child.SetParent(&parent);
    m_display.AddObject(&parent);
    m_document->SelectOnly({&child});

    for (const auto eSystem : {ECoordinateSystem::Global, ECoordinateSystem::Parent, ECoordinateSystem::Local})
    {
        child.SetTranslation({});
        SetMode(EManipulatorMode::Translate, eSystem);
        DragBy({0, 60}, {0, 3 * m_fUnit});
        EXPECT_TRUE(IsNear(child.GetWorldMatrix().GetTranslation(), c_vecHome + c_vecUnitZ * 3.0f, 0.01f));
    }
    // The display was given a pointer to a local object, so it has to be taken out before the
    // object goes.
    m_display.RemoveObject(&parent);
}

// The child of a parent that doubles every length comes first, and must not double the move of the others.
TEST_F(Gizmo, SeveralObjectsEachMoveByTheDragInTheirOwnSystem)
{
    RylFocalPoint parent;
    parent.SetMatrix(RylMatrix4::Scaling({2, 2, 2}) * RylMatrix4::Translation(c_vecHome - c_vecUnitX));
    RylFocalPoint child;
    child.SetParent(&parent);
    RylFocalPoint other;
    m_display.AddObject(&parent);
    m_display.AddObject(&other);

    // A drag of 3 units in the global system is 3 / 2 = 1.5 in the parent's doubled units. In the
    // other two systems each object counts the 3 in its own units, so the child rises by 3.
    const struct
    {
        ECoordinateSystem m_eSystem;
        float m_fChildRise; // in the parent's units
    } aCases[] = {{ECoordinateSystem::Global, 1.5f}, {ECoordinateSystem::Parent, 3}, {ECoordinateSystem::Local, 3}};
    for (const auto& test : aCases)
    {
        SCOPED_TRACE(int(test.m_eSystem));
        child.SetTranslation({});
        // One unit to the right of home, with the child one unit to the left: the common centre,
        // and so the gizmo, falls on the pixel that DragBy starts from.
        other.SetTranslation(c_vecHome + c_vecUnitX);
        m_document->SelectOnly({&child, &other});
        SetMode(EManipulatorMode::Translate, test.m_eSystem);
        DragBy({0, 60}, {0, 3 * m_fUnit});
        EXPECT_TRUE(IsNear(child.GetTranslation(), c_vecUnitZ * test.m_fChildRise, 0.01f));
        EXPECT_TRUE(IsNear(other.GetTranslation(), c_vecHome + c_vecUnitX + c_vecUnitZ * 3.0f, 0.01f));
    }
    m_display.RemoveObject(&other);
    m_display.RemoveObject(&parent);
}

TEST_F(Gizmo, SeveralObjectsTurnAboutTheirCommonCentre)
{
    m_pForce->SetTranslation(c_vecHome + c_vecUnitX);
    m_document->SelectOnly({m_pForce, AddForceAt(c_vecHome - c_vecUnitX)});
    SetMode(EManipulatorMode::Rotate);
    DragBy({20, 0}, {90, 0});
    // Ninety pixels are a quarter turn about the vertical through the midpoint, which takes the
    // force from the +x side to the +y side.
    EXPECT_TRUE(IsNear(m_pForce->GetTranslation(), c_vecHome + c_vecUnitY, 0.01f));
}

TEST_F(Gizmo, ASelectedObjectIsDraggedByItsBodyWithTheSelectedForces)
{
    CCollisionObject* pSphere = CreateCollisionObject(&m_model);
    pSphere->SetShape({-6, 0, 10}, 2.0f, false, {});
    m_document->SelectOnly({pSphere, m_pForce});
    m_display.AddObject(pSphere);
    // Without a gizmo there are no handles to catch the press, so it reaches the body of the
    // sphere.
    SetMode(EManipulatorMode::None);

    Drag(PixelOf({-6, 0, 10}), PixelOf({-7, 0, 13}));
    EXPECT_TRUE(IsNear(pSphere->GetTranslation(), {-7, 0, 13}, 0.01f));
    // The force makes the same move as the sphere, (-1, 0, 3), starting from (4, 0, 10).
    EXPECT_TRUE(IsNear(m_pForce->GetTranslation(), {3, 0, 13}, 0.01f));
    EXPECT_TRUE(pSphere->IsSelected() && m_pForce->IsSelected());
    EXPECT_EQ(m_document->GetUndoName(), "screen space translation");

    Press();
    // The object under the pointer is found while a frame is drawn, so the drag of a body begins
    // here and not at the press.
    Frame();
    ASSERT_TRUE(m_display.IsManipulating());
    m_model.RemoveForceObject(m_pForce);
    // Losing one of the dragged objects ends the drag for the others too, though the sphere still
    // exists.
    EXPECT_FALSE(m_display.IsManipulating());
    MoveTo(m_vecHome);
    Release();
    Frame();
    EXPECT_TRUE(pSphere->IsSelected());
}

TEST_F(Gizmo, DeletingTheObjectUnderADragEndsIt)
{
    MoveTo(m_vecHome + RylVector2(60, 0));
    Press();
    ASSERT_TRUE(m_gizmo.IsDragging());
    m_model.RemoveForceObject(m_pForce);
    EXPECT_FALSE(m_gizmo.IsDragging() || m_gizmo.HasObjects());
    MoveTo(m_vecHome);
    Frame();
    Release();
    Frame();
}

// Two selected limbs in node editing, seen along +y.
class NodeHandles : public CDisplayTest
{
protected:
    void SetUp() override
    {
        CDisplayTest::SetUp();
        m_pTrunk = AddTrunk();
        m_pLimbs = m_document->Add("Spine", m_pTrunk, 2, "Limbs");
        SetProperty(m_pLimbs, "Generation:Last", 0.6);
        // The recompute creates the limbs, so it has to run before Limb() is called.
        m_document->Idle();
        m_model.ToggleNodeEditing();
        m_document->SelectOnly({Limb(0), Limb(1)});
        ShowFrontView();
        m_display.OnSelectionChanged();
    }
    // Looks the node up on every call, because a recompute may remove nodes; at() throws if the
    // index no longer exists.
    CNode* Limb(size_t i) const { return m_pLimbs->GetNodes().at(i); }
    float HeightOfLimb(size_t i) const { return Limb(i)->GetStartPosition().z; }

    // Leaves the pointer on the arrow that slides the second limb along the trunk.
    bool HoverOverPosition()
    {
        // Tries pixels from 3 units above the limb's start downwards in steps of 0.1 and stops at
        // the first one that reports the wanted label.
        for (float z = 3.0f; z > 0.0f && m_handles.GetHoverLabel() != "Common:Position"; z -= 0.1f)
            MoveTo(PixelOf(Limb(1)->GetStartPosition() + c_vecUnitZ * z));
        return m_handles.GetHoverLabel() == "Common:Position";
    }

    CNodeManipulatorSet& m_handles = m_display.GetNodeManipulators();
    CGenerator* m_pTrunk = nullptr;
    CGenerator* m_pLimbs = nullptr;
};

TEST_F(NodeHandles, ADragChangesEverySelectedNodeOfTheKindAndCanBeUndone)
{
    ASSERT_TRUE(HoverOverPosition());
    EXPECT_EQ(m_document->m_eCursor, EViewCursor::SizeAll);
    const float afBefore[] = {HeightOfLimb(0), HeightOfLimb(1)};
    const RylVector2 vecUnit = PixelOf(c_vecUnitZ) - PixelOf({});

    Press();
    MoveTo(m_mouse.GetPosition() + vecUnit * 3.0f);
    // Applies the first move before Shift goes down, otherwise both moves would be taken at the
    // slower rate.
    m_display.UpdateManipulators();
    m_shell.m_bShift = true;
    MoveTo(m_mouse.GetPosition() - vecUnit * 4.0f);
    Release();
    Frame();
    for (const size_t i : {0, 1})
    {
        // Under Shift 4 units count as 1, so the sum is 3 - 1 = 2, for the limb under the pointer
        // and for the other selected one.
        EXPECT_NEAR(HeightOfLimb(i), afBefore[i] + 2.0f, 0.1f);
        EXPECT_TRUE(Limb(i)->IsEdited() && Limb(i)->IsSelected());
    }

    EXPECT_EQ(m_document->GetUndoName(), "node manipulation");
    m_document->Undo();
    Frame();
    EXPECT_NEAR(HeightOfLimb(0), afBefore[0], 1e-3f);
}

TEST_F(NodeHandles, AHandleSeenEndOnKeepsItsValueWhileThePointerMoves)
{
    ASSERT_TRUE(HoverOverPosition());
    Press();
    const float afBefore[] = {HeightOfLimb(0), HeightOfLimb(1)};
    // Seen along z, a unit of height covers no pixels, so a pointer movement cannot be turned into
    // a height and the value has to stay.
    m_display.SetProjectionType(EProjectionType::XYPlane);
    Frame();
    MoveTo(m_mouse.GetPosition() + RylVector2(7, 40));
    Frame();
    EXPECT_TRUE(m_display.IsManipulating());
    for (const size_t i : {0, 1})
        EXPECT_NEAR(HeightOfLimb(i), afBefore[i], 1e-4f);
    Release();
    Frame();
}

TEST_F(NodeHandles, ARecomputeThatDeletesTheDraggedNodeEndsTheDrag)
{
    ASSERT_TRUE(HoverOverPosition());
    Press();
    ASSERT_TRUE(m_display.IsManipulating());
    // Removes the second limb, the one whose arrow is held. The later movement must not pass to
    // the limb that remains.
    SetCount(m_pLimbs, 1);
    m_document->Idle();
    EXPECT_FALSE(m_display.IsManipulating());

    MoveTo(m_mouse.GetPosition() + RylVector2(0, 30));
    Frame();
    Release();
    Frame();
    EXPECT_FALSE(Limb(0)->IsEdited());
}

TEST_F(NodeHandles, AControlPointIsDraggedWithItsTangents)
{
    CNode* pTrunk = m_pTrunk->GetNodes().front();
    m_document->SelectOnly({pTrunk});
    m_model.SetNodeHandDrawn(pTrunk, /*bForce=*/true, /*bOn=*/true, /*bKeepSettings=*/false);
    // Switches the node handles off, so that they cannot take the press meant for the control
    // point.
    m_handles.SetEnabled(false);
    Frame();
    Frame();
    const auto itTip = std::ranges::max_element(m_model.m_vControlPoints, {}, &CControlPoint::GetIndex);
    ASSERT_NE(itTip, m_model.m_vControlPoints.end());
    const RylVector3 vecTip = (*itTip)->GetTranslation();
    const RylVector3 vecTangent = (*itTip)->GetInHandle()->GetTranslation();

    Drag(PixelOf(vecTip), PixelOf(vecTip + c_vecUnitX * 3.0f));
    ASSERT_FALSE(m_model.m_vControlPoints.empty());
    // The point is looked up again because the edit may have rebuilt the list; for the same reason
    // its old position was copied. The check before this line is needed, as max has no result for
    // an empty list.
    const CControlPoint* pTip = std::ranges::max(m_model.m_vControlPoints, {}, &CControlPoint::GetIndex);
    EXPECT_TRUE(IsNear(pTip->GetTranslation(), vecTip + c_vecUnitX * 3.0f, 0.01f));
    EXPECT_TRUE(IsNear(pTip->GetInHandle()->GetTranslation(), vecTangent + c_vecUnitX * 3.0f, 0.01f));
    // The trunk's geometry has to follow its curve, not just the point.
    EXPECT_GT(pTrunk->GetExtents().m_vecMax.x, vecTip.x + 2.5f);
}
} // namespace
