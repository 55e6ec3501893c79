/*
 * Exercises the chain of base classes behind a scene object: identity, property container, holding
 * of other objects, parent and child links, and the transform built from properties. Two small
 * concrete classes stand in for real objects, one bare and one with transform properties. The
 * fixture's application object collects printed messages and undo records, so several tests check
 * both the resulting links and the exact text reported. Objects mostly live on the stack, which
 * makes their destruction at the end of a scope part of what is tested.
 */
#include "framework/object/RylInput.h"
#include "framework/properties/RylProperty.h"
#include "support/framework/MathMatchers.h"
#include "support/framework/TestApp.h"

namespace
{
using Objects = std::vector<RylDisplayObject*>;

// Makes the display object concrete and turns two of its virtual answers into plain fields, so a
// test can change exclusion and drawing order on a live object.
struct CObject : RylDisplayObject
{
    explicit CObject(const std::string& strName = {}) { SetName(strName); }
    std::string GetClassName() const override { return "Object"; }
    bool IsExcluded() const override { return m_bExcluded; }
    bool IsDrawnFirst() const override { return m_bDrawnFirst; }
    // Dropping the hold in answer to the notice is what lets an object be released while others
    // still hold it; without it the link would stay.
    void OnHeldObjectReleased(RylBase* pObject) override { Release(pObject); }
    void OnTransformChanged(bool bFromParent) override
    {
        // The flag latches: a later change of the object's own transform passes false and must not
        // erase the earlier notice from the parent.
        m_bMovedByParent = m_bMovedByParent || bFromParent;
        RylDisplayObject::OnTransformChanged(bFromParent);
    }

    bool m_bExcluded = false;
    bool m_bDrawnFirst = false;
    bool m_bMovedByParent = false;
};

struct CMovable : CObject
{
    CMovable() { CreateTransformProperties(true, true, true); }
};

using Holds = CAppTest;
using SceneGraph = CAppTest;
using Transform = CAppTest;
} // namespace

TEST(Identity, DiffersAcrossObjectsAndThreads)
{
    // Each thread writes only the slots of its own iterations, so the vector needs no lock. The
    // temporary objects die at once and their addresses can be reused, so an identity derived from
    // the address would repeat here.
    std::vector<SObjectGuid> vGuids(20000);
#pragma omp parallel for num_threads(4)
    for (SObjectGuid& guid : vGuids)
        guid = CObject().GetGuid();
    EXPECT_EQ(std::unordered_set<SObjectGuid>(vGuids.begin(), vGuids.end()).size(), vGuids.size());
}

// The name and the lifetime share storage that most objects never make: each must outlast changes to the other.
TEST(Identity, NameAndLifetimeAreKeptApart)
{
    auto pObject = std::make_unique<CObject>();
    EXPECT_FALSE(pObject->HasName());
    // "undefined" is only the answer given for a missing name; HasName stays false.
    EXPECT_EQ(pObject->GetName(), "undefined");

    // The lifetime is requested before any name exists, so creating the shared storage must not
    // make the object look named.
    const std::weak_ptr<const void> lifetime = pObject->GetLifetime();
    EXPECT_FALSE(pObject->HasName());
    pObject->SetName("Oak");
    EXPECT_EQ(pObject->GetName(), "Oak");
    pObject->SetName("");
    EXPECT_FALSE(pObject->HasName());
    EXPECT_FALSE(lifetime.expired());
    // Clearing the name must keep the same lifetime object; a newly made one would leave earlier
    // weak pointers expired while the object still lives.
    EXPECT_EQ(pObject->GetLifetime().lock(), lifetime.lock());

    pObject.reset();
    EXPECT_TRUE(lifetime.expired());
}

// Most containers never hold a property; the list is made with the first and answers empty before it.
TEST(Input, PropertiesComeAndGo)
{
    CObject object;
    EXPECT_TRUE(object.GetProperties().empty());
    EXPECT_EQ(object.FindProperty("Size"), nullptr);

    RylProperty* pSize = object.AddProperty("Size", RylPropertyType::Real);
    RylProperty* pAge = object.AddProperty("Age", RylPropertyType::Real);
    EXPECT_EQ(object.GetProperties(), (std::vector<RylProperty*>{pSize, pAge}));
    EXPECT_EQ(object.FindProperty("Age"), pAge);

    std::vector<RylProperty*> vSorted;
    object.GetProperties(vSorted, /*bSorted=*/true);
    // Sorting by name applies to the copy handed out; the container itself keeps the order of
    // creation, Size before Age.
    EXPECT_EQ(vSorted, (std::vector<RylProperty*>{pAge, pSize}));

    object.DeleteProperty(pSize);
    EXPECT_EQ(object.GetProperties(), (std::vector<RylProperty*>{pAge}));
    EXPECT_EQ(object.FindProperty("Size"), nullptr);
}

TEST(Input, PointsToItselfThroughAHiddenProperty)
{
    struct CInput : RylInput
    {
        std::string GetClassName() const override { return "Input"; }
    } input;
    ASSERT_EQ(input.GetProperties().size(), 1u);
    const RylProperty* pThis = input.FindProperty("Reserved:This");
    // The property that refers to its own container is there from construction, which is why the
    // count is 1 before anything is added.
    EXPECT_FALSE(pThis->IsEnabled());
    EXPECT_EQ(pThis->GetValue().GetType(), RylPropertyType::InputObject);
}

TEST_F(Holds, HoldersLetGoOfAReleasedObjectAndOfItsProperties)
{
    CObject holder("Holder");
    CMovable held;
    RylBase* pProperty = held.GetProperties().front();
    holder.Hold(&held);
    // Holding twice must not need two releases: the single ReleaseHeldObjects below ends both
    // holds, and the hold on the object's property as well.
    holder.Hold(&held);
    holder.Hold(pProperty);
    held.ReleaseHeldObjects();
    EXPECT_TRUE(held.IsReleased());
    EXPECT_FALSE(holder.IsHolding(&held) || holder.IsHolding(pProperty));
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(Holds, BrokenDisciplineIsReportedForNamedObjectsAndLeavesNoLink)
{
    // Both rounds break the rules in the same way, but only the one with the name Oak may print.
    // The unnamed round has to stay silent, so the expected output holds one pair of messages.
    for (const std::string strName : {"", "Oak"})
    {
        CObject holder(strName);
        CObject other;
        auto pHeld = std::make_unique<CObject>(strName);
        holder.Hold(pHeld.get());
        holder.Hold(&other);
        // The object dies while the holder still has a link to it. The release that follows must
        // cope with that and still let go of the other, living object.
        pHeld.reset();
        holder.ReleaseHeldObjects();
        EXPECT_FALSE(holder.IsHolding(&other));
    }
    EXPECT_EQ(m_app.m_strOutput, "[ERROR] Object [Oak] was deleted without being released by holders correctly.\n"
                                 "[ERROR] Object [Oak] was deleted without releasing held objects correctly.\n");
}

TEST_F(SceneGraph, ChildrenKeepTheirOrderThroughMoves)
{
    CObject root, other, a, b, c;
    c.m_bDrawnFirst = true;
    // Adding a second time leaves it where it is, otherwise the order would be b, a. The child
    // that is drawn first goes to the front although it is added last.
    for (CObject* pChild : {&a, &b, &a, &c})
        root.AddChild(pChild);
    EXPECT_EQ(root.GetChildren().ToVector(), (Objects{&c, &a, &b}));

    root.InsertChild(&b, &a);
    EXPECT_EQ(root.GetChildren().ToVector(), (Objects{&c, &b, &a}));

    other.AddChild(&b);
    // While objects are being restored the given order counts: c lands behind b although it is
    // drawn first.
    m_app.GetDocumentActivity().m_bRestoringObjects = true;
    c.SetParent(&other);
    // By now b belongs to the other parent, so removing it from root must change nothing.
    root.RemoveChild(&b);
    EXPECT_EQ(root.GetChildren().ToVector(), Objects{&a});
    EXPECT_EQ(other.GetChildren().ToVector(), (Objects{&b, &c}));
    EXPECT_EQ(b.GetParent(), &other);
}

TEST_F(SceneGraph, CyclesAreRefused)
{
    CObject a("A"), b("B"), c("C");
    a.AddChild(&b);
    b.AddChild(&c);
    // The links a to b to c exist, so making a a child of c would close a ring. AddChild and
    // SetParent word their warnings differently, and adding an object to itself is refused without
    // a message.
    c.AddChild(&a);
    a.SetParent(&c);
    a.AddChild(&a);
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_TRUE(c.GetChildren().empty());
    EXPECT_EQ(m_app.m_strOutput, "[WARNING]C - Adding A to C would create an invalid scene graph (no link created)\n"
                                 "[WARNING]A - Linking A to C would create an invalid scene graph (no link created)\n");
}

TEST_F(SceneGraph, ADestroyedObjectUnlinksItself)
{
    CObject root, before, after, grandchild;
    {
        // The inner scope ends the life of the middle child while its parent, siblings and child
        // live on. It has to leave the parent's list without disturbing the order and clear its
        // own child's parent pointer.
        CObject middle;
        for (CObject* pChild : {&before, &middle, &after})
            root.AddChild(pChild);
        middle.AddChild(&grandchild);
    }
    EXPECT_EQ(root.GetChildren().ToVector(), (Objects{&before, &after}));
    EXPECT_EQ(grandchild.GetParent(), nullptr);
}

TEST_F(SceneGraph, FilteringSkipsHiddenObjectsAndExcludedSubtrees)
{
    CObject root, hidden, shown, excluded, lost;
    root.AddChild(&hidden);
    hidden.AddChild(&shown);
    root.AddChild(&excluded);
    excluded.AddChild(&lost);
    // The two cases differ in depth: a hidden object is left out but its children are still
    // visited, while an excluded one takes its whole subtree with it, so "lost" is missing from
    // the filtered list.
    hidden.SetIsolateHidden(true);
    excluded.ToggleHidden();
    excluded.m_bExcluded = true;
    hidden.SetSelectedRecursive(true);

    Objects vAll, vFiltered, vSelected, vAncestors;
    root.CollectDescendants(vAll, false);
    root.CollectDescendants(vFiltered, true);
    root.CollectSelected(vSelected);
    shown.GetAncestors(vAncestors);
    EXPECT_EQ(vAll, (Objects{&root, &hidden, &shown, &excluded, &lost}));
    EXPECT_EQ(vFiltered, (Objects{&root, &shown}));
    EXPECT_EQ(vSelected, (Objects{&hidden, &shown}));
    // Ancestors come from the root downwards and do not include the object itself.
    EXPECT_EQ(vAncestors, (Objects{&root, &hidden}));
}

TEST_F(SceneGraph, ExtentsPassThroughEveryAncestor)
{
    CMovable parent, child;
    parent.AddChild(&child);
    parent.SetScale({2, 2, 2});
    EXPECT_TRUE(child.m_bMovedByParent);
    child.SetTranslation({1, 0, 0});
    // Without extents of its own the child has no valid box. With true it falls back to a point at
    // its origin: translation 1 times the parent's scale 2 gives x = 2.
    EXPECT_FALSE(child.GetWorldExtents(false).IsValid());
    EXPECT_EQ(child.GetWorldExtents(true), (RylBoundingBox{{2, 0, 0}, {2, 0, 0}}));

    child.SetExtents({{-2, 1, 1}, {-1, 2, 1}});
    // The radius is measured from the local origin to the farthest corner: (-2, 2, 1) has length
    // sqrt(4 + 4 + 1) = 3. In the world x runs from (-2 + 1) * 2 = -2 to (-1 + 1) * 2 = 0.
    EXPECT_EQ(child.GetBoundingRadius(), 3);
    EXPECT_EQ(child.GetWorldExtents(false), (RylBoundingBox{{-2, 2, 2}, {0, 4, 2}}));

    parent.SetExtents({{-9, -9, -9}, {9, 9, 9}});
    // A hidden parent adds no box of its own, so the large extents must not show up, yet its scale
    // still reaches the visible child.
    parent.SetHidden(true);
    RylBoundingBox box;
    RylMatrix4 mat;
    parent.AccumulateSceneExtents(box, mat, false);
    EXPECT_EQ(box, child.GetWorldExtents(true));
}

TEST_F(Transform, ScalesThenRotatesThenTranslatesAndFollowsItsProperties)
{
    CMovable object;
    object.SetTranslation({0, 0, 5});
    // The axis has length 3, so it must be normalised before use. The unit X vector becomes (2, 0,
    // 0) by scaling, (0, 2, 0) by the quarter turn and (0, 2, 5) by translation.
    object.SetRotation({{0, 0, 3}, 90});
    object.SetScale({2, 1, 1});
    EXPECT_TRUE(IsNear(object.GetMatrix().TransformPoint(c_vecUnitX), {0, 2, 5}));

    // Another read comes between the edit and the matrix, and takes the container's dirty mark.
    object.FindProperty("Transform:Scale:Uniform")->SetFloat(-2);
    // The uniform factor multiplies the scale of each axis: -2 * 2 = -4. The maximum is taken from
    // absolute values and gives 4, while the matrix keeps the sign.
    EXPECT_EQ(object.GetMaxScale(), 4);
    EXPECT_TRUE(IsNear(object.GetMatrix().TransformPoint(c_vecUnitX), {0, -4, 5}));

    // This property acts as a button: setting it returns both the uniform and the axis scale to 1
    // and leaves one undo record.
    object.FindProperty("Transform:Scale:Reset scaling")->SetBool(true);
    EXPECT_TRUE(IsNear(object.GetMatrix().TransformPoint(c_vecUnitX), {0, 1, 5}));
    ASSERT_EQ(m_app.m_vUndoRecords.size(), 1u);
    EXPECT_EQ(m_app.m_vUndoRecords[0].m_strLabel, "reset scaling");
}

TEST_F(Transform, AMatrixComesBackFromItsProperties)
{
    CMovable object;
    // At half a turn a rotation matrix is symmetric, so the usual difference of opposite elements
    // yields no axis. The zero scale in the list is a similar edge: one basis vector has no
    // direction left to read a rotation from.
    const RylMatrix4 matPlace(RylMatrix3::Rotation(Normalized(RylVector3(1, -2, 3)), 180), {4, 5, 6});
    for (const RylMatrix4& mat :
         {RylMatrix4(), RylMatrix4::Scaling({3, 0, 2}), matPlace, RylMatrix4::Scaling({2, 3, 4}) * matPlace})
    {
        object.SetMatrix(mat);
        EXPECT_TRUE(IsNear(object.GetMatrix(), mat));
    }

    object.SetMatrix(RylMatrix4::Scaling({2, 2, 4}));
    // The uniform factor comes out as 4, the largest of the three axis scales.
    EXPECT_EQ(object.FindProperty("Transform:Scale:Uniform")->GetFloat(), 4);
    object.SetMatrix(RylMatrix4::Scaling({-1, 1, 1}));
    EXPECT_NEAR(object.GetMatrix().GetBasis().Determinant(), 1, 1e-5) << "a mirror becomes a rotation";
}

TEST_F(Transform, MissingGroupsStayNeutral)
{
    CObject plain, turning;
    turning.CreateTransformProperties(false, true, false);
    const RylMatrix3 matRotation = RylMatrix3::Rotation(c_vecUnitY, 30);
    for (CObject* pObject : {&plain, &turning})
        pObject->SetMatrix(RylMatrix4::Scaling({2, 2, 2}) * RylMatrix4(matRotation, {1, 2, 3}));
    // Without transform properties there is nowhere to store a matrix, so it stays the identity.
    // The object with rotation alone keeps the 30 degrees and drops scale and translation.
    EXPECT_EQ(plain.GetMatrix(), RylMatrix4());
    EXPECT_TRUE(IsNear(turning.GetMatrix(), RylMatrix4(matRotation)));
}
