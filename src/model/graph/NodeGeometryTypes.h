// The records through which skinned geometry leaves a node, and results come back to it.
#pragma once

#include "geometry/SkinVertex.h"

#include <cstdint>
#include <vector>

class CLightmapChartTable;
class RylDisplayObject;

// Where a ray meets a node's surface.
struct SSurfaceHit
{
    SSkinVertex m_sVertex;
    SSkinShapeSample m_sShape;
    int m_nPart = 0; // 1 or 2 on the arms of a fork
};

// Which surfaces an ambient occlusion pass is about.
enum EOcclusionMask : uint32_t
{
    OCCLUDE_BRANCHES = 0x1, // with their caps
    OCCLUDE_FRONDS = 0x2,
    OCCLUDE_FACING_LEAVES = 0x4,
    OCCLUDE_ORIENTED_LEAVES = 0x8, // and the meshes of zones
    OCCLUDE_MESHES = 0x20,
    OCCLUDE_ALL = 0x2F
};

// The points of one level of detail that ambient occlusion is computed for.
struct SOcclusionPoints
{
    void Add(const RylVector3& vecPosition, const RylVector3& vecNormal, bool bTwoSided)
    {
        m_vPositions.push_back(vecPosition);
        m_vNormals.push_back(vecNormal);
        m_vTwoSided.push_back(bTwoSided);
    }

    std::vector<RylVector3> m_vPositions;
    std::vector<RylVector3> m_vNormals;
    std::vector<bool> m_vTwoSided;
};

// Hands the results back in the order in which the points were collected.
struct SOcclusionResults
{
    const RylVector4& Next() { return m_uiCursor < m_vValues.size() ? m_vValues[m_uiCursor++] : c_vecResetOcclusion; }

    const std::vector<RylVector4>& m_vValues;
    size_t m_uiCursor = 0;
};

struct SLightmapGather
{
    CLightmapChartTable& m_cTable;
    int m_nLod = 0;
    bool m_bSelectedOnly = false;
};

// Besides placing their skins in the charts, the objects report the coordinates to those lists that are given.
struct SLightmapApply
{
    bool WantsLists() const { return m_nLod == 0 || !m_bFirstLodOnly; }

    CLightmapChartTable& m_cTable;
    int m_nLod = 0;
    bool m_bSelectedOnly = false;
    bool m_bFirstLodOnly = false;
    std::vector<RylVector2>* m_pUvs = nullptr;
    std::vector<RylDisplayObject*>* m_pOwners = nullptr; // one per entry of m_pUvs
    std::vector<SSkinVertex>* m_pVertices = nullptr;
};

// One node's triangles of one geometry kind, in model space.
struct SMeshAssetPiece
{
    std::vector<SSkinVertex> m_vVertices;
    std::vector<uint32_t> m_vIndices;
    int m_nMaterialId = 0;
};
