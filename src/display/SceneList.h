// The root objects that a display system draws, in drawing order. It owns none of them.
#pragma once

#include "framework/math/RylBoundingBox.h"

#include <vector>

class Ryl3dCamera;
class RylDisplayObject;

class CSceneList
{
public:
    const std::vector<RylDisplayObject*>& GetObjects() const { return m_vObjects; }
    bool Contains(const RylDisplayObject* pObject) const;
    void Add(RylDisplayObject* pObject, bool bAtFront);
    void Remove(const RylDisplayObject* pObject) { std::erase(m_vObjects, pObject); }

    // Gives every object its world matrix as its display matrix.
    void UpdateObjectTransforms() const;
    // Never flat, and of a tree's usual size when nothing has extents.
    RylBoundingBox ComputeSceneExtents() const;

    // These list parents before children.
    std::vector<RylDisplayObject*> CollectDescendants() const;
    std::vector<RylDisplayObject*> CollectSelected() const;
    std::vector<Ryl3dCamera*> CollectCameras() const;

    // Adds what lies wholly inside a box of the world to the selection.
    void SelectInBox(const RylBoundingBox& box) const;

private:
    std::vector<RylDisplayObject*> m_vObjects;
};
