// Thins dense foliage: of two spheres that lie too close together, a weighted draw culls one. Only spheres that share
// a leaf of the octree are compared.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "framework/math/RylVector3.h"

#include <vector>

struct SCullSphere
{
    RylVector3 m_vecCentre;
    float m_fRadius = 0.0f;
    bool m_bCulled = false;
    float m_fDraw = 0.5f;   // from the random table
    float m_fWeight = 1.0f; // the heavier of two spheres is the likelier to go
    bool m_bProtected = false;
};

class CCullOctreeNode
{
public:
    explicit CCullOctreeNode(const RylBoundingBox& box) : m_box(box) {}

    void Insert(SCullSphere& sphere, int nDepth);
    void CullOverlaps();

private:
    RylBoundingBox m_box;
    std::vector<CCullOctreeNode> m_vChildren; // none or eight
    std::vector<SCullSphere*> m_vSpheres;
};

class CCullOctree
{
public:
    explicit CCullOctree(const RylBoundingBox& box);

    // The sphere stays the caller's, and must not move while the octree lives.
    void Insert(SCullSphere& sphere, int nDepth = 0) { m_root.Insert(sphere, nDepth); }
    void CullOverlaps() { m_root.CullOverlaps(); }

private:
    CCullOctreeNode m_root;
};
