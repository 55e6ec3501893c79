// CSkin is the geometry of one skinned piece of a node: a branch, a cap, a frond, a leaf or a mesh.
//
// An empty skin owns no memory, and a filled one keeps its memory from one compute to the next. Every const operation
// may run on many threads at once.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "geometry/Intersection.h"
#include "geometry/SkinVertex.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <ranges>
#include <span>
#include <string>
#include <vector>

class COctree;
class RylImmediateModeBuffer;
class RylXMLInterface;
struct RylMatrix4;

// A skin without its degenerate triangles and unused vertices, numbered in order of first use.
struct SCompactMesh
{
    std::vector<SSkinVertex> m_vVertices;
    std::vector<SSkinVertexExtra> m_vExtras;
    std::vector<SSkinShapeSample> m_vShapes;       // empty when the skin keeps none
    std::vector<SSkinVertexLodBlend> m_vLodBlends; // one for each vertex
    std::vector<std::uint32_t> m_vIndices;
};

// What a closest-point query needs of one triangle, from the stored positions.
struct STrianglePlane
{
    SPlane m_sPlane;
    RylVector3 m_vecEdge1; // second corner minus first
    RylVector3 m_vecEdge2; // third corner minus first
};
using STrianglePlaneCache = std::vector<STrianglePlane>;

// A triangle strip being written into a skin: a fresh one starts a strip.
struct STriangleStrip
{
    std::int32_t m_nLast = -1;
    std::int32_t m_nBeforeLast = -1;
    bool m_bForward = true;
};

// Narrows CSkin::IntersectRayTriangles.
struct SRayTriangleOptions
{
    std::uint32_t m_uiFirstPosition = 0;        // where in the triangle list the search starts
    std::uint32_t m_uiEndPosition = UINT32_MAX; // and where it ends
    bool m_bUseAnchor = false;                  // add the anchor to the corners
    bool m_bStopEarly = false;                  // settle for the first hit nearer than m_fStopDistance
    float m_fStopDistance = 0.0f;
    float m_fMaxCosine = 1.0f; // below 1, a triangle counts only when mean normal . direction is less
};

class CSkin
{
public:
    CSkin();
    CSkin(const CSkin& other);
    CSkin(CSkin&& other) noexcept;
    CSkin& operator=(const CSkin& other);
    CSkin& operator=(CSkin&& other) noexcept;
    ~CSkin();

    // Copies the geometry, the anchor, the bone and the pending occlusion, but not the extents, the occlusion display
    // settings, the octree or saved texture coordinates.
    void Assign(const CSkin& other);
    // Copies the vertices with their side, shape and level-of-detail records as they are, dropped ones dropped, and
    // nothing else.
    void AssignVertices(const CSkin& other);

    // Sizes. Memory grows to exactly what is asked for and is released only on request. Elements below the old count
    // stay as they are and further ones get their defaults, so Clear() first to start afresh.
    void ResizeVertices(std::uint32_t uiCount);
    void ResizeIndices(std::uint32_t uiCount);
    void ResizeQuadIndices(std::uint32_t uiCount);
    void ClearVertices(bool bFree);
    void ClearIndices(bool bFree);
    void ClearQuadIndices(bool bFree);
    void Clear();
    void SetIndexCount(std::uint32_t uiCount) { ResizeIndices(uiCount); }
    void DropLastVertices(std::uint32_t uiCount);
    void SetUsedVertexCount(std::uint32_t uiCount);

    // Filling. Vertices that are set stay where they are at the next level of detail and blend nothing.
    void SetVertices(std::span<const SSkinVertex> vertices);
    void SetIndices(std::span<const std::uint32_t> indices);
    // Makes two triangles of each quad; the quads themselves are stored only with bKeep.
    void SetQuadIndices(std::span<const std::uint32_t> quads, bool bKeep);
    void SetAnchor(const RylVector3& vecAnchor, bool bRelative);
    // The bone that moves every vertex; 0 until set, and again once the vertices are cleared.
    void SetBoneId(std::int32_t nBoneId) { m_nBoneId = nBoneId; }
    std::int32_t GetBoneId() const { return m_nBoneId; }
    // A skin keeps a shape record for each vertex unless told not to; without them Shapes() is empty.
    void KeepShapes(bool bKeep);
    bool KeepsShapes() const { return m_bKeepsShapes; }

    // From the third index of a strip on, writes a triangle at uiCursor in the triangle list and advances the cursor.
    // The strip a, b, c, d gives (a, b, c) and (d, c, b); triangles that repeat an index are left out.
    void AddStripIndex(STriangleStrip& strip, std::uint32_t uiIndex, std::uint32_t& uiCursor);

    // Contents. There is one side record per vertex, and one shape record while the skin keeps them.
    std::span<SSkinVertex> Vertices() { return m_vVertices; }
    std::span<const SSkinVertex> Vertices() const { return m_vVertices; }
    // A skin whose side records are all plain (c_sPlainExtra), as on a branch before any occlusion is computed or
    // lightmap laid out, frees them once built (DropPlainExtras); Extras() then makes them again, and GetExtra reads
    // the plain record.
    std::span<SSkinVertexExtra> Extras();
    // Reading: each record by value, the plain one while they are dropped.
    auto Extras() const
    {
        return std::views::iota(std::uint32_t{0}, GetVertexCount()) |
               std::views::transform([this](std::uint32_t i) { return GetExtra(i); });
    }
    SSkinVertexExtra GetExtra(std::uint32_t i) const { return KeepsExtras() ? m_vExtras[i] : c_sPlainExtra; }
    bool KeepsExtras() const { return m_vExtras.size() == m_vVertices.size(); }
    void DropPlainExtras();
    std::span<SSkinVertexShape> Shapes()
    {
        return m_pShapes ? std::span(m_pShapes->m_vRecords) : std::span<SSkinVertexShape>();
    }
    std::span<const SSkinVertexShape> Shapes() const
    {
        return m_pShapes ? std::span(m_pShapes->m_vRecords) : std::span<const SSkinVertexShape>();
    }
    // Keeps a ring's range of texture u (first and last base u, first and last detail u) and returns the place that
    // its vertices' shape records name (none without shape records). The list lasts until the vertices are cleared.
    std::uint32_t AddRingU(const RylVector4& vecRingU);
    // Makes room for as many more ranges at once.
    void ReserveRingUs(std::size_t uiMore);
    // Of a skin with shape records: the range that vertex i names (zeros where it names none), and its whole record.
    RylVector4 GetRingU(std::uint32_t i) const
    {
        const std::vector<RylVector4>& vRingUs = m_pShapes->m_vRingUs;
        const std::uint32_t uiRingU = m_pShapes->m_vRecords[i].m_uiRingU;
        return uiRingU < vRingUs.size() ? vRingUs[uiRingU] : RylVector4();
    }
    SSkinShapeSample GetShapeSample(std::uint32_t i) const
    {
        return {m_pShapes->m_vRecords[i].m_vecUnclampedDetailUv, GetRingU(i)};
    }
    std::span<std::uint32_t> Indices() { return m_vIndices; }
    std::span<const std::uint32_t> Indices() const { return m_vIndices; }

    // Where each vertex goes at the next level of detail, and what it blends with. A skin that is being built has one
    // record for each vertex; DropPlainLodBlends frees them when every vertex stays where it is and blends nothing,
    // as on most skins, and LodBlends() makes them again from the positions when they are next written.
    std::span<SSkinVertexLodBlend> LodBlends();
    RylVector3 GetLodPosition(std::uint32_t i) const
    {
        return KeepsLodBlends() ? m_vLodBlends[i].m_vecLodPosition : m_vVertices[i].m_vecPosition;
    }
    RylVector2 GetBlendDetailUv(std::uint32_t i) const
    {
        return KeepsLodBlends() ? m_vLodBlends[i].m_vecBlendDetailUv : RylVector2();
    }
    bool KeepsLodBlends() const { return m_vLodBlends.size() == m_vVertices.size(); }
    void DropPlainLodBlends();
    // Every vertex stays where it is at the next level of detail and blends nothing.
    void ClearLodBlends();
    std::span<std::uint32_t> QuadIndices() { return m_vQuadIndices; }
    std::span<const std::uint32_t> QuadIndices() const { return m_vQuadIndices; }

    // The stored position of a corner. A triangle is named by the position of its first index in the triangle list.
    const RylVector3& GetCorner(std::uint32_t uiTriangle, std::uint32_t uiCorner) const
    {
        return m_vVertices[m_vIndices[uiTriangle + uiCorner]].m_vecPosition;
    }
    std::uint32_t GetIndex(std::uint32_t i) const { return m_vIndices[i]; }
    std::uint32_t GetQuadIndex(std::uint32_t i) const { return m_vQuadIndices[i]; }
    std::uint32_t GetVertexCount() const { return static_cast<std::uint32_t>(m_vVertices.size()); }
    std::uint32_t GetIndexCount() const { return static_cast<std::uint32_t>(m_vIndices.size()); }
    std::uint32_t GetQuadIndexCount() const { return static_cast<std::uint32_t>(m_vQuadIndices.size()); }
    std::uint32_t GetTriangleCount() const { return GetIndexCount() / 3; }
    std::uint32_t GetFaceCount() const { return m_vQuadIndices.empty() ? GetTriangleCount() : GetQuadIndexCount() / 4; }
    bool HasGeometry() const { return !m_vVertices.empty() && !m_vIndices.empty(); }
    // True until the quad list is freed, even while it is empty.
    bool HasQuadArray() const { return m_vQuadIndices.capacity() > 0; }

    const RylVector3& GetAnchor() const { return m_vecAnchor; }
    bool IsRelative() const { return m_bRelative; }
    // What turns a stored position into a model-space one: the anchor of a relative skin, else zero.
    RylVector3 GetOrigin() const { return m_bRelative ? m_vecAnchor : RylVector3(); }
    const RylBoundingBox& GetExtents() const { return m_boxExtents; }

    // Both return the vertex count, and leave the lists alone when the skin has no geometry.
    std::uint32_t GetVertexPointers(std::vector<SSkinVertex*>& vPointers, std::vector<std::uint32_t>& vIndices);
    std::uint32_t CopyGeometry(std::vector<SSkinVertex>& vVertices, std::vector<std::uint32_t>& vIndices) const;

    // Editing.
    void Flip();
    void FlipWinding();
    void AppendBackFaces();
    void MoveOrigin(const RylVector3& vecPoint);
    void OrientTrianglesToNormals();
    // Writes each vertex's distance to the nearest of the points into its detail v.
    void StoreDistanceToPoints(std::span<const RylVector3> points);

    // Measuring.
    // False when some float of a vertex or of the anchor is infinite or NaN.
    bool IsFinite() const;
    // Empties the skin, and puts its anchor at the origin, unless it is finite. Returns whether it was. A finite skin
    // drops its plain side records and level-of-detail and blend records.
    bool KeepOnlyIfFinite();
    void GrowBox(RylBoundingBox& box) const;
    float ComputeSurfaceArea() const;
    // Gives the mean vertex position and returns its distance from the anchor, the radius that leaves are culled by.
    float ComputeCentroid(RylVector3& vecCentre) const;

    // Lightmap unwrapping. Saving keeps both sets of coordinates, then starts the unwrapped ones from the base ones.
    void SaveTexCoords();
    void RestoreTexCoords();
    void UseUnwrappedAsBaseTexCoords();
    void CollectUnwrappedUvs(std::vector<RylVector2>* pUvs, std::vector<SSkinVertex>* pVertices = nullptr) const;

    // Queries, in model space. The octree and the cache hold until positions or indices change; BuildOctree makes both.
    void BuildOctree(const RylBoundingBox& box);
    void BuildTrianglePlaneCache();
    // From the cache when there is one.
    STrianglePlane GetTrianglePlane(std::uint32_t uiTriangle) const;
    // These two need the octree. A hit fills position, frame, base and detail coordinates, and the unclamped detail
    // coordinates and ring range of the shape record (none of a skin without them).
    bool IntersectRay(const SRay& ray, SSkinVertex& vertex, SSkinShapeSample& shape, float& fDistance) const;
    void IntersectRayAll(const SRay& ray, std::vector<SRayHit>& vHits) const;
    bool IntersectRayTriangles(const SRay& ray, SSkinVertex& vertex, SSkinShapeSample& shape, float& fDistance,
                               const SRayTriangleOptions& options = {}) const;
    // Returns the nearest triangle that faces the point, or -1.
    int ClosestPoint(const RylVector3& vecPoint, RylVector3& vecClosest, float& fDistance) const;
    // The same over every triangle, and in stored coordinates.
    int ClosestPointBruteForce(const RylVector3& vecPoint, RylVector3& vecClosest, float& fDistance) const;

    // Handing over to drawing. The box becomes the extents; with bRelativeExport, exported positions lose the anchor.
    void SetAmbientOcclusionDisplay(bool bOff, float fOffset, float fContrast, float fMinimum, float fMaximum,
                                    const RylBoundingBox& box, bool bRelativeExport);
    void SetAmbientOcclusionHidden(bool bHidden) { m_bOcclusionHidden = bHidden; }
    // The occlusion that is shown, from a vertex's stored one and the settings above.
    float GetDisplayOcclusion(const SSkinVertexExtra& extra) const;
    // Makes the drawn vertices, with the anchor and the occlusion shown; pDestination has room for GetVertexCount() of
    // them. The extents are merged into the box.
    void ExportVertices(SDrawnVertex* pDestination, RylBoundingBox& box, bool bUnwrappedAsDetail) const;
    void AppendToGeometryBuffer(RylImmediateModeBuffer* pBuffer) const;
    // Emits vertices into a primitive that the caller has begun: quads when there is a quad array, else triangles.
    void DrawImmediate(bool bWithNormals, bool bWithAnchor) const;
    void DrawVertexFrames(float fLength, bool bUseAnchor = false, const RylMatrix4* pMatrix = nullptr) const;

    // The element strPrefix + "Skin" of a document. Geometry is regenerated after a load, so only the occlusion is
    // read back; it waits for ApplyStoredAmbientOcclusion.
    void Save(bool bFull, RylXMLInterface& xml, const std::string& strPrefix, int nMaterialId, bool bWithDetail,
              bool bWithWindExtra, bool bBlended) const;
    void SaveCompressedAmbientOcclusion(RylXMLInterface& xml, const std::string& strPrefix) const;
    void Load(RylXMLInterface& xml, const std::string& strPrefix, const std::string& strFallbackPrefix = {});
    void ApplyStoredAmbientOcclusion(bool bResetWhenAbsent, bool bClearPending);
    bool HasPendingAmbientOcclusion() const { return m_pPendingOcclusion && !m_pPendingOcclusion->empty(); }

    // Compact export.
    SCompactMesh ExtractNonDegenerateMesh() const;
    void SaveCompactMesh(RylXMLInterface& xml) const;
    // False when the stream did not take all of it.
    bool WriteRaw(std::ostream& stream) const;

private:
    struct SSavedTexCoords
    {
        RylVector2 m_vecBase;
        RylVector2 m_vecUnwrapped;
    };
    // The triangles' planes, and the octree over them when there is one.
    struct SSearchData
    {
        STrianglePlaneCache m_vPlanes;
        std::unique_ptr<COctree> m_pOctree;
    };

    void InterpolateHit(std::uint32_t uiTriangle, const STriangleHit& hit, const RylVector3& vecOrigin,
                        SSkinVertex& vertex, SSkinShapeSample& shape) const;
    void DropSearchData();
    const COctree* GetOctree() const { return m_pSearch ? m_pSearch->m_pOctree.get() : nullptr; }
    void AppendVertexToBuffer(RylImmediateModeBuffer& buffer, std::uint32_t uiVertex) const;
    std::span<const std::uint32_t> DrawnIndices() const { return HasQuadArray() ? QuadIndices() : Indices(); }

    std::vector<SSkinVertex> m_vVertices;
    std::vector<SSkinVertexExtra> m_vExtras;
    std::vector<SSkinVertexLodBlend> m_vLodBlends; // one for each vertex, or none while they are plain
    std::vector<std::uint32_t> m_vIndices;
    std::vector<std::uint32_t> m_vQuadIndices;
    // Only a loaded skin, one being unwrapped and one searched hold these, so a skin carries them as one pointer each.
    std::unique_ptr<std::vector<RylVector4>> m_pPendingOcclusion;
    std::unique_ptr<std::vector<SSavedTexCoords>> m_pSavedTexCoords;
    // The shape records and the rings' ranges of u that they name, held while the skin keeps shapes and has had
    // vertices: a leaf card never does.
    struct SShapes
    {
        std::vector<SSkinVertexShape> m_vRecords;
        std::vector<RylVector4> m_vRingUs;
    };
    SShapes& HoldShapes(); // made at the first need
    std::unique_ptr<SShapes> m_pShapes;
    std::unique_ptr<SSearchData> m_pSearch;

    RylVector3 m_vecAnchor;
    RylBoundingBox m_boxExtents;
    float m_fOcclusionMinimum = 0.0f;
    float m_fOcclusionMaximum = 1.0f;
    float m_fOcclusionOffset = 1.0f;
    float m_fOcclusionContrast = 1.0f;

    std::int32_t m_nBoneId = 0;

    bool m_bKeepsShapes = true;
    bool m_bRelative = false;
    bool m_bRelativeExport = false;
    bool m_bOcclusionOff = false;
    bool m_bOcclusionHidden = false;
};
