/*
 * Keeps the root objects and runs whole-scene work by descending from each of them: world
 * matrices, extents, collecting and box selection. UpdateObjectTransforms() stores its matrices in
 * the objects, while box selection multiplies its own on the way down and so doesn't depend on an
 * earlier update. The list holds bare pointers, so an object must be removed before it is deleted.
 */
#include "display/SceneList.h"

#include "gl/Ryl3dCamera.h"

namespace
{
constexpr RylBoundingBox c_boxEmptyScene{{-20.0f, -20.0f, -5.0f}, {20.0f, 20.0f, 50.0f}};
constexpr float c_fFlatMargin = 0.1f;

void UpdateTransforms(RylDisplayObject& object, const RylMatrix4& matParent)
{
    // The object's own matrix stands on the left, so it applies first and the parent's after it.
    // Swapping them would turn and scale a child's offset wrongly.
    const RylMatrix4 matWorld = object.GetMatrix() * matParent;
    object.SetDisplayMatrix(matWorld);
    // An object that runs its own traversal gets its matrix, but the walk leaves its children's
    // display matrices as they are.
    if (object.OverridesTraversal())
        return;
    for (RylDisplayObject* pChild : object.GetChildren())
        UpdateTransforms(*pChild, matWorld);
}

bool LiesInside(const RylBoundingBox& inner, const RylBoundingBox& outer)
{
    for (int i = 0; i < 3; ++i)
    {
        // The comparison is strict, so a box that touches a face of the outer one is not inside.
        // Written as a negated test, it also rejects NaN.
        if (!(inner.m_vecMin[i] > outer.m_vecMin[i] && inner.m_vecMax[i] < outer.m_vecMax[i]))
            return false;
    }
    return true;
}

void SelectInBoxRecursive(RylDisplayObject& object, const RylMatrix4& matParent, const RylBoundingBox& box)
{
    // A pruned or deleted node keeps its extents, and what hangs below it, without being seen.
    if (object.IsExcluded())
        return;

    const RylMatrix4 matWorld = object.GetMatrix() * matParent;
    // Hiding keeps only the object itself out of the selection; its children are still tested
    // below.
    if (!object.IsHidden())
    {
        RylBoundingBox boxObject = object.GetExtents();
        boxObject.Transform(matWorld);
        if (boxObject.IsValid() && LiesInside(boxObject, box))
            object.SetSelected(true);
        object.SelectInBox(box);
    }
    for (RylDisplayObject* pChild : object.GetChildren())
        SelectInBoxRecursive(*pChild, matWorld, box);
}
} // namespace

bool CSceneList::Contains(const RylDisplayObject* pObject) const
{
    return std::ranges::find(m_vObjects, pObject) != m_vObjects.end();
}

void CSceneList::Add(RylDisplayObject* pObject, bool bAtFront)
{
    m_vObjects.insert(bAtFront ? m_vObjects.begin() : m_vObjects.end(), pObject);
}

void CSceneList::UpdateObjectTransforms() const
{
    for (RylDisplayObject* pObject : m_vObjects)
        UpdateTransforms(*pObject, RylMatrix4());
}

RylBoundingBox CSceneList::ComputeSceneExtents() const
{
    RylBoundingBox box;
    for (const RylDisplayObject* pObject : m_vObjects)
    {
        RylMatrix4 matWorld;
        pObject->AccumulateSceneExtents(box, matWorld, /*bIncludeOrigin=*/false);
    }
    // Covers a scene without extents and one whose size overflows or is NaN.
    if (!box.IsValid() || !std::isfinite(box.GetSize().Length()))
        return c_boxEmptyScene;

    for (int i = 0; i < 3; ++i)
    {
        // Only an exactly flat axis is widened: 3 to 3 becomes 2.9 to 3.1. The other axes keep
        // their values.
        if (box.m_vecMin[i] != box.m_vecMax[i])
            continue;
        box.m_vecMin[i] -= c_fFlatMargin;
        box.m_vecMax[i] += c_fFlatMargin;
    }
    return box;
}

std::vector<RylDisplayObject*> CSceneList::CollectDescendants() const
{
    std::vector<RylDisplayObject*> vObjects;
    for (RylDisplayObject* pObject : m_vObjects)
        pObject->CollectDescendants(vObjects);
    return vObjects;
}

std::vector<RylDisplayObject*> CSceneList::CollectSelected() const
{
    std::vector<RylDisplayObject*> vObjects;
    for (RylDisplayObject* pObject : m_vObjects)
        pObject->CollectSelected(vObjects);
    return vObjects;
}

std::vector<Ryl3dCamera*> CSceneList::CollectCameras() const
{
    std::vector<Ryl3dCamera*> vCameras;
    for (RylDisplayObject* pObject : CollectDescendants())
    {
        if (auto* pCamera = dynamic_cast<Ryl3dCamera*>(pObject))
            vCameras.push_back(pCamera);
    }
    return vCameras;
}

void CSceneList::SelectInBox(const RylBoundingBox& box) const
{
    // Selecting a node may put its control points into the list.
    for (RylDisplayObject* pObject : std::vector(m_vObjects))
    {
        // The loop runs over a copy, because the list may change under it. This check skips a root
        // that has left the list since the copy was made.
        if (Contains(pObject))
            SelectInBoxRecursive(*pObject, RylMatrix4(), box);
    }
}
