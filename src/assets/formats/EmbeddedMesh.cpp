/*
 * Stores one mesh level inside an XML document as binary blocks and reads it back. Writing uses
 * the newest form, while reading takes the first form that is present, from the newest to the
 * oldest. ReadForm checks counts, block sizes and indices before it accepts the geometry, then
 * sanitizes the vertices and falls back to measured extents and a scale of 1 where the stored ones
 * are unusable. A level without geometry is no failure, but a damaged one is, and leaves the level
 * unloaded.
 */
#include "assets/formats/EmbeddedMesh.h"

#include "framework/xml/RylXMLInterface.h"

#include <algorithm>
#include <cstring>

namespace
{

// The boxes are stored as raw bytes, so padding or a new member would change the format.
static_assert(sizeof(RylBoundingBox) == 6 * sizeof(float));

struct SEmbeddedForm
{
    const char* m_pszElement;
    size_t m_uiVertexFloats; // the leading floats of SAssetMeshVertex
    bool m_bHasQuads;
};

// The newest first; only that one is written.
constexpr SEmbeddedForm c_aForms[] = {
    {"EmbeddedData_v7", 37, true}, {"EmbeddedData_v6", 19, false}, {"EmbeddedData", 14, false}};

template <class T>
void WriteBlock(RylXMLInterface& xml, const char* pszName, const std::vector<T>& vItems)
{
    xml.WriteBinary(pszName, vItems.data(), vItems.size() * sizeof(T));
}

template <class T>
bool ReadBlock(const RylXMLInterface& xml, const char* pszName, int64_t nCount, std::vector<T>& vItems)
{
    // The count comes from the document. It is compared with the bytes that are there before the
    // vector grows, and by division, so that no product can overflow.
    if (nCount < 0 || size_t(nCount) > xml.GetBinarySize(pszName) / sizeof(T))
        return false;
    vItems.resize(nCount);
    // A block of zero items need not exist.
    return nCount == 0 || xml.ReadBinary(pszName, vItems.data(), vItems.size() * sizeof(T));
}

bool ReadVertices(const RylXMLInterface& xml, const SEmbeddedForm& form, int nCount,
                  std::vector<SAssetMeshVertex>& vVertices)
{
    const size_t uiStoredSize = form.m_uiVertexFloats * sizeof(float);
    if (uiStoredSize == sizeof(SAssetMeshVertex))
        return ReadBlock(xml, "Vertices", nCount, vVertices);

    std::vector<std::byte> vStored;
    // The product is taken in 64 bits, since a large count times the vertex size may not fit an
    // int.
    if (!ReadBlock(xml, "Vertices", nCount * int64_t(uiStoredSize), vStored))
        return false;
    vVertices.resize(nCount);
    // Older vertices are shorter: 19 floats are 76 bytes, so vertex 2 starts at byte 152. The
    // members after them keep the values that resize gave them.
    for (size_t i = 0; i < vVertices.size(); ++i)
        std::memcpy(static_cast<void*>(&vVertices[i]), &vStored[i * uiStoredSize], uiStoredSize);
    return true;
}

bool ReadFaces(const RylXMLInterface& xml, const char* pszName, int nCount, int nCorners, size_t uiVertices,
               std::vector<uint32_t>& vIndices)
{
    // The indices must form whole triangles or quads and refer to vertices that exist, or later
    // lookups would go out of bounds.
    return nCount % nCorners == 0 && ReadBlock(xml, pszName, nCount, vIndices) &&
           std::ranges::all_of(vIndices, [=](uint32_t uiIndex) { return uiIndex < uiVertices; });
}

RylBoundingBox ReadBox(const RylXMLInterface& xml, const char* pszName, const RylBoundingBox& boxDefault)
{
    RylBoundingBox box;
    const bool bRead = xml.ReadBinary(pszName, &box, sizeof box);
    return bRead && box.IsValid() && box.m_vecMin.IsFinite() && box.m_vecMax.IsFinite() ? box : boxDefault;
}

bool ReadForm(const RylXMLInterface& xml, const SEmbeddedForm& form, SAssetMeshLod& lod)
{
    const int nVertices = xml.ReadAttributeInt("NumVertices", 0);
    const int nIndices = xml.ReadAttributeInt("NumIndices", 0);
    const int nQuadIndices = form.m_bHasQuads ? xml.ReadAttributeInt("NumQuadIndices", 0) : 0;
    if (nVertices == 0 || nIndices == 0)
        return true;
    if (!ReadVertices(xml, form, nVertices, lod.Vertices) ||
        !ReadFaces(xml, "Indices", nIndices, 3, nVertices, lod.Indices) ||
        !ReadFaces(xml, "QuadIndices", nQuadIndices, 4, nVertices, lod.QuadIndices))
        return false;

    // Comes before the measuring, so that the extents are those of the sanitized vertices.
    for (SAssetMeshVertex& vertex : lod.Vertices)
        vertex.Sanitize();
    const RylBoundingBox boxMeasured = lod.ComputeExtents();
    lod.Extents = ReadBox(xml, "Extents", boxMeasured);
    lod.OrigExtents = ReadBox(xml, "OrigExtents", boxMeasured);
    const float fScale = xml.ReadFloat("OrigScale", 1.0f);
    lod.OrigScale = std::isfinite(fScale) ? fScale : 1.0f;
    return true;
}

} // namespace

void WriteEmbeddedMesh(RylXMLInterface& xml, const SAssetMeshLod& lod)
{
    // A level with quads but no triangles is not written either.
    if (lod.Vertices.empty() || lod.Indices.empty())
        return;

    const auto element = CXmlScope::Add(xml, c_aForms[0].m_pszElement);
    xml.WriteAttributeInt("NumVertices", int(lod.Vertices.size()));
    xml.WriteAttributeInt("NumIndices", int(lod.Indices.size()));
    xml.WriteAttributeInt("NumQuadIndices", int(lod.QuadIndices.size()));
    WriteBlock(xml, "Vertices", lod.Vertices);
    WriteBlock(xml, "Indices", lod.Indices);
    WriteBlock(xml, "QuadIndices", lod.QuadIndices);
    xml.WriteBinary("Extents", &lod.Extents, sizeof lod.Extents);
    xml.WriteBinary("OrigExtents", &lod.OrigExtents, sizeof lod.OrigExtents);
    xml.WriteFloat("OrigScale", lod.OrigScale);
}

bool ReadEmbeddedMesh(RylXMLInterface& xml, SAssetMeshLod& lod)
{
    lod.Unload();
    for (const SEmbeddedForm& form : c_aForms)
    {
        if (const auto element = CXmlScope::Enter(xml, form.m_pszElement))
        {
            if (ReadForm(xml, form, lod))
                return true;
            // Blocks read before the failure must not stay behind. An older form is not tried
            // after a damaged newer one.
            lod.Unload();
            return false;
        }
    }
    return true;
}
