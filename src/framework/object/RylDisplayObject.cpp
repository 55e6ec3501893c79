/*
 * Maintains the scene graph as two linked facts, the child's parent pointer and its place in a
 * sibling list, and walks it to collect objects, select them and measure extents. AddChild and
 * SetParent each update their own side and call the other with a flag that stops it from calling
 * back. LinkChild and UnlinkChild alone rewrite the sibling pointers. Ancestor checks and world
 * matrices follow the parent pointers, while downward walks follow the lists.
 */
#include "framework/object/RylDisplayObject.h"

#include "framework/app/RylSysApp.h"

#include <algorithm>

std::vector<RylDisplayObject*> CChildList::ToVector() const
{
    return {begin(), end()};
}

RylDisplayObject::~RylDisplayObject()
{
    if (RylDisplayObject* pOwner = m_pListOwner)
    {
        pOwner->UnlinkChild(this);
        pOwner->OnSceneGraphChanged();
    }
    // Takes the front each time, because unlinking clears the child's sibling pointers. A child
    // whose parent is another object keeps that parent.
    while (RylDisplayObject* pChild = m_children.front())
    {
        UnlinkChild(pChild);
        if (pChild->m_pParent == this)
        {
            pChild->m_pParent = nullptr;
            pChild->OnSceneGraphChanged();
        }
    }
}

void RylDisplayObject::AddChild(RylDisplayObject* pChild, bool bAlsoSetParent)
{
    if (!RYL_CHECK(pChild) || pChild == this)
        return;
    // Walks up from this object. If C is below B and B below A, adding A to C finds A among C's
    // ancestors and is refused.
    if (HasAncestor(pChild))
    {
        PrintWarning(this, "Adding %s to %s would create an invalid scene graph (no link created)\n", pChild->GetName(),
                     GetName());
        return;
    }

    // An object already in the list keeps its place; only its parent may still need setting.
    if (!HasChild(pChild))
    {
        // Restored objects arrive in their saved order already.
        const bool bAtFront = pChild->IsDrawnFirst() && !SysApp().IsRestoringObjects();
        LinkChild(pChild, bAtFront ? m_children.front() : nullptr);
    }
    if (bAlsoSetParent)
        pChild->SetParent(this, /*bUpdateLists=*/false);
    OnSceneGraphChanged();
}

void RylDisplayObject::InsertChild(RylDisplayObject* pChild, RylDisplayObject* pBefore)
{
    // AddChild does the null and cycle checks and takes the child from any other list. If it
    // refuses, HasChild is false and nothing moves.
    AddChild(pChild);
    if (!HasChild(pChild) || pChild == pBefore)
        return;
    UnlinkChild(pChild);
    // The child was unlinked first, so it can't be its own neighbour. A pBefore that is not in
    // this list also means the end.
    LinkChild(pChild, HasChild(pBefore) ? pBefore : nullptr);
    OnSceneGraphChanged();
}

void RylDisplayObject::RemoveChild(RylDisplayObject* pChild, bool bAlsoClearParent)
{
    if (!HasChild(pChild))
        return;
    // Clears only the parent pointer; with bUpdateLists set, SetParent would call back into
    // RemoveChild.
    if (bAlsoClearParent)
        pChild->SetParent(nullptr, /*bUpdateLists=*/false);
    UnlinkChild(pChild);
    OnSceneGraphChanged();
}

void RylDisplayObject::SetParent(RylDisplayObject* pParent, bool bUpdateLists)
{
    if (pParent == m_pParent || pParent == this)
        return;
    if (pParent && pParent->HasAncestor(this))
    {
        PrintWarning(this, "Linking %s to %s would create an invalid scene graph (no link created)\n", GetName(),
                     pParent->GetName());
        return;
    }

    // The parent pointer is cleared before the old parent is called, so its OnSceneGraphChanged
    // already finds this object without a parent.
    if (bUpdateLists && m_pParent)
        std::exchange(m_pParent, nullptr)->RemoveChild(this, /*bAlsoClearParent=*/false);
    // Must be set before AddChild: LinkChild clears the parent only if it is the former list
    // owner, so the new one survives.
    m_pParent = pParent;
    if (bUpdateLists && pParent)
        pParent->AddChild(this, /*bAlsoSetParent=*/false);
    OnSceneGraphChanged();
}

void RylDisplayObject::CollectDescendants(std::vector<RylDisplayObject*>& vObjects, bool bFiltered)
{
    // With filtering, a hidden object is left out but its children are still visited; if it is
    // also excluded, the whole branch is skipped.
    if (!bFiltered || !IsHidden())
        vObjects.push_back(this);
    else if (IsExcluded())
        return;
    for (RylDisplayObject* pChild : m_children)
        pChild->CollectDescendants(vObjects, bFiltered);
}

void RylDisplayObject::CollectSelected(std::vector<RylDisplayObject*>& vObjects)
{
    if (IsSelected())
        vObjects.push_back(this);
    for (RylDisplayObject* pChild : m_children)
        pChild->CollectSelected(vObjects);
}

void RylDisplayObject::GetAncestors(std::vector<RylDisplayObject*>& vAncestors) const
{
    vAncestors.clear();
    for (RylDisplayObject* pAncestor = m_pParent; pAncestor; pAncestor = pAncestor->m_pParent)
        vAncestors.push_back(pAncestor);
    // The walk goes from the parent up to the root, so the order is turned round at the end.
    std::ranges::reverse(vAncestors);
}

void RylDisplayObject::SetSelectedRecursive(bool bSelected)
{
    SetSelected(bSelected);
    for (RylDisplayObject* pChild : m_children)
        pChild->SetSelectedRecursive(bSelected);
}

RylBoundingBox RylDisplayObject::GetWorldExtents(bool bIncludeOrigin) const
{
    RylBoundingBox box = GetExtents();
    // The origin is added in local space, before the transform, so it ends up at the object's own
    // position in the world.
    if (bIncludeOrigin)
        box.Grow(RylVector3());
    if (box.IsValid())
        box.Transform(GetWorldMatrix());
    return box;
}

RylMatrix4 RylDisplayObject::GetWorldMatrix() const
{
    // The local matrix stands on the left because it acts first. A child moved by (1, 0, 0) under
    // a parent that scales by 2 has its origin at (2, 0, 0).
    return m_pParent ? GetMatrix() * m_pParent->GetWorldMatrix() : GetMatrix();
}

void RylDisplayObject::AccumulateSceneExtents(RylBoundingBox& box, RylMatrix4& matWorld, bool bIncludeOrigin) const
{
    // Computes the local matrix times the parent's world matrix, in place; Multiply allows the
    // result to be an operand.
    matWorld.Multiply(GetMatrix(), matWorld);
    // A hidden object adds no box of its own, but the walk still goes on to its children.
    if (!IsHidden() && ContributesToExtents() && GetExtents().IsValid())
    {
        RylBoundingBox boxOwn = GetExtents();
        if (bIncludeOrigin)
            boxOwn.Grow(RylVector3());
        boxOwn.Transform(matWorld);
        if (boxOwn.IsValid())
            box.Grow(boxOwn);
    }

    if (OverridesTraversal())
        return;
    for (const RylDisplayObject* pChild : m_children)
    {
        // Each child gets its own copy, because the call overwrites the matrix and would otherwise
        // shift the next sibling.
        RylMatrix4 matChild = matWorld;
        pChild->AccumulateSceneExtents(box, matChild, /*bIncludeOrigin=*/true);
    }
}

void RylDisplayObject::SetDisplayMatrix(const RylMatrix4& mat)
{
    // AcceptsDisplayMatrix is asked only before the first allocation; once a matrix is stored, it
    // is updated without asking.
    if (m_pDisplayMatrix)
        *m_pDisplayMatrix = mat;
    else if (AcceptsDisplayMatrix())
        m_pDisplayMatrix = std::make_unique<RylMatrix4>(mat);
}

RylColor RylDisplayObject::GetIconColor() const
{
    return IsHidden() ? RylColor(0.75f, 0.87f, 1.0f) : RylColor(0.5f, 0.75f, 1.0f);
}

void RylDisplayObject::OnTransformChanged(bool /*bFromParent*/)
{
    // Children are told with true, whatever this object was told. An override has to call this
    // version or pass the change down itself.
    for (RylDisplayObject* pChild : m_children)
        pChild->OnTransformChanged(true);
}

bool RylDisplayObject::HasAncestor(const RylDisplayObject* pObject) const
{
    // Starts at the parent, so an object is not its own ancestor; callers test for that case
    // separately.
    for (const RylDisplayObject* pAncestor = m_pParent; pAncestor; pAncestor = pAncestor->m_pParent)
    {
        if (pAncestor == pObject)
            return true;
    }
    return false;
}

// Takes the child out of any other object's list first.
void RylDisplayObject::LinkChild(RylDisplayObject* pChild, RylDisplayObject* pBefore)
{
    if (RylDisplayObject* pOwner = pChild->m_pListOwner)
        pOwner->RemoveChild(pChild, /*bAlsoClearParent=*/pChild->m_pParent == pOwner);

    // To put X before B in the list A, B, pAfter is A: X points to both, then A's next and B's
    // previous become X. Where a neighbour is missing, the list's first or last pointer is set
    // instead.
    RylDisplayObject* pAfter = pBefore ? pBefore->m_pPreviousSibling : m_children.m_pLast;
    pChild->m_pListOwner = this;
    pChild->m_pPreviousSibling = pAfter;
    pChild->m_pNextSibling = pBefore;
    (pAfter ? pAfter->m_pNextSibling : m_children.m_pFirst) = pChild;
    (pBefore ? pBefore->m_pPreviousSibling : m_children.m_pLast) = pChild;
    ++m_children.m_uiCount;
}

void RylDisplayObject::UnlinkChild(RylDisplayObject* pChild)
{
    // The child must be in this object's list, or the ends and the count would go wrong. Its
    // parent pointer is left to the caller.
    RylDisplayObject* pPrevious = std::exchange(pChild->m_pPreviousSibling, nullptr);
    RylDisplayObject* pNext = std::exchange(pChild->m_pNextSibling, nullptr);
    (pPrevious ? pPrevious->m_pNextSibling : m_children.m_pFirst) = pNext;
    (pNext ? pNext->m_pPreviousSibling : m_children.m_pLast) = pPrevious;
    pChild->m_pListOwner = nullptr;
    --m_children.m_uiCount;
}
