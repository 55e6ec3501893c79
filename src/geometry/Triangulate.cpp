/*
 * Feeds contours to the GLU tessellator and collects its output as vertex numbers, three for each
 * triangle. AddVertex stores corners in a deque and hands the tessellator pointers to them.
 * EndPolygon numbers the stored corners by their coordinates and then runs the tessellation,
 * during which the callbacks look those numbers up, add crossings and turn each finished run into
 * triangles. Since the callbacks rely on the map, it must be complete before gluTessEndPolygon is
 * called.
 */
#include "geometry/Triangulate.h"

#include "framework/app/Messages.h"

#include <GL/glew.h>

#include <algorithm>
#include <bit>
#include <new>

namespace
{
// The largest coordinate that the tessellator accepts.
constexpr double c_dMaxCoordinate = 1e150;

// Comparing bits gives the map a strict order for any value, but it keeps 0.0 and -0.0 apart.
std::array<std::uint64_t, 3> BitsOf(const CTriangulator::SVertex& vertex)
{
    return std::bit_cast<std::array<std::uint64_t, 3>>(vertex);
}

template <typename TFunction>
void SetCallback(GLUtesselator* pTessellator, GLenum eWhich, TFunction* pFunction)
{
    gluTessCallback(pTessellator, eWhich, reinterpret_cast<_GLUfuncptr>(pFunction));
}
} // namespace

struct CTriangulator::SCallbacks
{
    static void TessBeginCallback(GLenum ePrimitive, CTriangulator* pSelf)
    {
        pSelf->m_uiPrimitive = ePrimitive;
        pSelf->m_vRun.clear();
    }

    // The number is found by coordinates and not by address, so corners that coincide share one:
    // if corners 0 and 3 are equal, both come out as 3.
    static void TessVertexCallback(const SVertex* pVertex, CTriangulator* pSelf)
    {
        pSelf->m_vRun.push_back(pSelf->m_mapNumbers[BitsOf(*pVertex)]);
    }

    static void TessCombineCallback(const GLdouble* pCoordinates, void**, const GLfloat*, SVertex** ppResult,
                                    CTriangulator* pSelf)
    {
        const SVertex vertex{pCoordinates[0], pCoordinates[1], pCoordinates[2]};
        // The new number is the deque's size before the push, which is the index that the vertex
        // then gets. A crossing that falls exactly on a known vertex reuses it.
        const auto [it, bNew] =
            pSelf->m_mapNumbers.try_emplace(BitsOf(vertex), static_cast<std::uint32_t>(pSelf->m_dqVertices.size()));
        if (bNew)
            pSelf->m_dqVertices.push_back(vertex);
        *ppResult = &pSelf->m_dqVertices[it->second];
    }

    static void TessEndCallback(CTriangulator* pSelf)
    {
        const std::vector<std::uint32_t>& vRun = pSelf->m_vRun;
        const auto Emit = [&](std::size_t a, std::size_t b, std::size_t c) {
            pSelf->m_vTriangles.insert(pSelf->m_vTriangles.end(), {vRun[a], vRun[b], vRun[c]});
        };
        for (std::size_t i = 0; i + 2 < vRun.size(); ++i)
        {
            if (pSelf->m_uiPrimitive == GL_TRIANGLES && i % 3 == 0)
                Emit(i, i + 1, i + 2);
            else if (pSelf->m_uiPrimitive == GL_TRIANGLE_STRIP)
                Emit(i, i + 1 + i % 2, i + 2 - i % 2);
            else if (pSelf->m_uiPrimitive == GL_TRIANGLE_FAN)
                Emit(0, i + 1, i + 2);
        }
    }

    static void TessErrorCallback(GLenum eError)
    {
        Printf("<error> Shapefile - Polygon tessellation error: %s\n",
               reinterpret_cast<const char*>(gluErrorString(eError)));
    }
};

CTriangulator::CTriangulator() : m_pTessellator(gluNewTess())
{
    if (!m_pTessellator)
        throw std::bad_alloc();
    SetCallback(m_pTessellator, GLU_TESS_BEGIN_DATA, SCallbacks::TessBeginCallback);
    SetCallback(m_pTessellator, GLU_TESS_VERTEX_DATA, SCallbacks::TessVertexCallback);
    SetCallback(m_pTessellator, GLU_TESS_COMBINE_DATA, SCallbacks::TessCombineCallback);
    SetCallback(m_pTessellator, GLU_TESS_END_DATA, SCallbacks::TessEndCallback);
    SetCallback(m_pTessellator, GLU_TESS_ERROR, SCallbacks::TessErrorCallback);
    gluTessProperty(m_pTessellator, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
    // With the odd rule a contour inside another cuts a hole whichever way it runs, as the winding
    // there is 0 or 2.
    gluTessProperty(m_pTessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
}

CTriangulator::~CTriangulator()
{
    gluDeleteTess(m_pTessellator);
}

// Ends the life of the addresses given to the tessellator, so it must not be called between
// BeginPolygon and EndPolygon.
void CTriangulator::Reset()
{
    m_dqVertices.clear();
    m_vTriangles.clear();
}

void CTriangulator::BeginPolygon()
{
    gluTessBeginPolygon(m_pTessellator, this);
}

void CTriangulator::BeginContour()
{
    gluTessBeginContour(m_pTessellator);
}

void CTriangulator::AddVertex(double x, double y, double z)
{
    // A deque leaves its elements in place when it grows at the end, so earlier pointers stay
    // valid. The coordinates are corrected in the stored element, so the tessellator and the
    // number map see the same values.
    SVertex& vertex = m_dqVertices.emplace_back(SVertex{x, y, z});
    // A NaN would break the order of the tessellator's sweep.
    for (double& d : vertex)
        d = std::isnan(d) ? 0.0 : std::clamp(d, -c_dMaxCoordinate, c_dMaxCoordinate);
    gluTessVertex(m_pTessellator, vertex.data(), &vertex);
}

void CTriangulator::EndContour()
{
    gluTessEndContour(m_pTessellator);
}

void CTriangulator::EndPolygon()
{
    m_mapNumbers.clear();
    for (std::uint32_t i = 0; i < m_dqVertices.size(); ++i)
        m_mapNumbers[BitsOf(m_dqVertices[i])] = i;
    gluTessEndPolygon(m_pTessellator);
}
