// CTriangulator cuts polygons in space into triangles with the GLU tessellator, which needs no OpenGL context.
// Where edges cross it adds vertices, and it keeps the regions of odd winding.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

class GLUtesselator;

class CTriangulator
{
public:
    using SVertex = std::array<double, 3>;

    CTriangulator();
    ~CTriangulator();
    CTriangulator(const CTriangulator&) = delete;
    CTriangulator& operator=(const CTriangulator&) = delete;

    // For each polygon, in this order.
    void Reset();
    void BeginPolygon();
    void BeginContour();
    void AddVertex(double x, double y, double z);
    void EndContour();
    void EndPolygon();

    // The corners in the order added, then the crossings. Of corners that coincide, triangles use the last.
    const std::deque<SVertex>& GetVertices() const { return m_dqVertices; }
    // Three vertex numbers each.
    const std::vector<std::uint32_t>& GetTriangles() const { return m_vTriangles; }

private:
    struct SCallbacks;

    GLUtesselator* m_pTessellator;
    std::deque<SVertex> m_dqVertices; // the tessellator keeps their addresses
    std::vector<std::uint32_t> m_vTriangles;
    std::map<std::array<std::uint64_t, 3>, std::uint32_t> m_mapNumbers; // by the bits of the coordinates
    std::vector<std::uint32_t> m_vRun;
    unsigned int m_uiPrimitive = 0;
};
