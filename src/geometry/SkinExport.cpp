// The compact form of a skin, as columns of text or as raw binary records.
#include "framework/xml/RylXMLInterface.h"
#include "geometry/Skin.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <ostream>

namespace
{
// Compared with the squared length of a cross product, which is twice the triangle's area. The
// limit therefore lies at a double area of about 3.2e-5, or an area of about 1.6e-5.
constexpr float c_fMinDoubleAreaSquared = 1e-9f;

// One vertex as the raw file holds it.
struct SExportRecord
{
    RylVector3 m_vecAnchor;
    RylVector3 m_vecOffset;
    RylVector3 m_vecLodOffset;
    RylVector3 m_vecNormal;
    RylVector3 m_vecTangent;
    RylVector3 m_vecBinormal;
    RylVector2 m_vecBaseUv;
    RylVector2 m_vecDetailUv;
    RylVector2 m_vecUnwrappedUv;
    RylVector4 m_vecWind;
    RylVector3 m_vecWindExtra;
    std::int32_t m_nBoneId;
    float m_fOcclusion;
    RylVector3 m_vecBlend;
    RylVector3 m_vecBlendDetail;
    RylVector3 m_vecGrowth;
    float m_fUOffset;
};
// WriteRaw copies the records byte for byte, so their layout is the file format. 172 bytes are 43
// slots of four bytes with no padding between them. Swapping two fields passes this check but
// still changes the file and the meaning of the slots below.
static_assert(sizeof(SExportRecord) == 172 && std::endian::native == std::endian::little);

// The text form shows a choice of the record's four-byte slots.
struct SColumn
{
    const char* m_pszName;
    // Counted in floats from the start of the record: 18 is the x of m_vecBaseUv, behind six
    // vectors of three. A field put in or taken out shifts the slots of those after it.
    std::size_t m_nSlot;
};
// The one integer among the floats, at slot 31. FormatColumn has to recognise it and print it as
// such.
constexpr std::size_t c_nBoneSlot = offsetof(SExportRecord, m_nBoneId) / sizeof(float);
// clang-format off
constexpr SColumn c_aColumns[] = {
    {"AnchorX", 0}, {"AnchorY", 1}, {"AnchorZ", 2},
    {"OffsetX", 3}, {"OffsetY", 4}, {"OffsetZ", 5},
    {"LodOffsetX", 6}, {"LodOffsetY", 7}, {"LodOffsetZ", 8},
    {"NormalX", 9}, {"NormalY", 10}, {"NormalZ", 11},
    {"TangentX", 12}, {"TangentY", 13}, {"TangentZ", 14},
    {"BinormalX", 15}, {"BinormalY", 16}, {"BinormalZ", 17},
    {"TexcoordU", 18}, {"TexcoordV", 19},
    {"DetailTexcoordU", 20}, {"DetailTexcoordV", 21},
    {"WindBranchX", 24}, {"WindBranchY", 25}, {"WindBranchZ", 26}, {"WindBranchW", 27},
    {"WindNonBranchX", 28}, {"WindNonBranchY", 29}, {"WindNonBranchZ", 30},
    {"AmbientOcclusion", 32},
    {"BoneID", c_nBoneSlot},
    {"UOffset", 42},
    {"BranchBlendTexCoordU", 33},
};
// clang-format on

SExportRecord MakeRecord(const SSkinVertex& vertex, const SSkinVertexExtra& extra, const SSkinShapeSample& shape,
                         const SSkinVertexLodBlend& lod, float fOcclusion, const RylVector3& vecAnchor,
                         std::int32_t nBoneId)
{
    // The bone number is written one lower than the skin holds it, so 1 becomes 0 and 0 becomes
    // -1. The two offsets are taken from the same anchor that the record carries, so a reader gets
    // the positions back by adding it.
    return {.m_vecAnchor = vecAnchor,
            .m_vecOffset = vertex.m_vecPosition - vecAnchor,
            .m_vecLodOffset = lod.m_vecLodPosition - vecAnchor,
            .m_vecNormal = vertex.m_vecNormal,
            .m_vecTangent = vertex.m_vecTangent,
            .m_vecBinormal = vertex.m_vecBinormal,
            .m_vecBaseUv = vertex.m_vecBaseUv,
            .m_vecDetailUv = vertex.m_vecDetailUv,
            .m_vecUnwrappedUv = extra.m_vecUnwrappedUv,
            .m_vecWind = vertex.m_vecWind,
            .m_vecWindExtra = {vertex.m_vecWindExtra.x, vertex.m_vecWindExtra.y, vertex.m_fWindExtra3},
            .m_nBoneId = nBoneId - 1,
            .m_fOcclusion = fOcclusion,
            .m_vecBlend = {vertex.m_vecBlendUv.x, vertex.m_vecBlendUv.y, vertex.m_fBlendWeight},
            .m_vecBlendDetail = {lod.m_vecBlendDetailUv.x, lod.m_vecBlendDetailUv.y, 0.0f},
            .m_vecGrowth = {}, // the skins keep no growth: only mesh forces are written so, and they do not grow
            .m_fUOffset = shape.m_vecRingU.x};
}

// The records show the occlusion as the skin's display settings give it.
std::vector<SExportRecord> MakeRecords(const SCompactMesh& mesh, const CSkin& skin)
{
    std::vector<SExportRecord> vRecords;
    vRecords.reserve(mesh.m_vVertices.size());
    for (std::size_t i = 0; i < mesh.m_vVertices.size(); ++i)
    {
        // ExtractNonDegenerateMesh fills the shapes for every kept vertex or for none, so an empty
        // list means that the whole skin has no shapes. The other lists always run parallel to the
        // vertices.
        const SSkinShapeSample shape = mesh.m_vShapes.empty() ? SSkinShapeSample() : mesh.m_vShapes[i];
        vRecords.push_back(MakeRecord(mesh.m_vVertices[i], mesh.m_vExtras[i], shape, mesh.m_vLodBlends[i],
                                      skin.GetDisplayOcclusion(mesh.m_vExtras[i]), skin.GetAnchor(), skin.GetBoneId()));
    }
    return vRecords;
}

// A float gets the fewest digits, nine at most, that read back as the same value.
template <typename T>
void AppendNumber(std::string& strText, T value)
{
    // The longest shortest-form float, such as -1.17549435e-38, takes 15 characters and a 32-bit
    // integer at most 11, so the conversion cannot run out of room and its error code is not
    // looked at.
    char acDigits[32];
    strText.append(acDigits, std::to_chars(std::begin(acDigits), std::end(acDigits), value).ptr);
    strText += ' ';
}

std::string FormatColumn(const std::vector<SExportRecord>& vRecords, std::size_t nSlot)
{
    std::string strText;
    for (const SExportRecord& record : vRecords)
    {
        // Seen as a float, the bits of bone -1 are a NaN, so this slot is read from its own field.
        // The others are picked from the record recast as an array of 43 floats.
        if (nSlot == c_nBoneSlot)
            AppendNumber(strText, record.m_nBoneId);
        else
            AppendNumber(strText, std::bit_cast<std::array<float, sizeof(record) / sizeof(float)>>(record)[nSlot]);
    }
    return strText;
}

template <typename T>
void WriteCounted(std::ostream& stream, const std::vector<T>& vValues)
{
    // The count comes first as four bytes, then the elements as they lie in memory. An empty list
    // leaves just a zero count.
    const auto nCount = static_cast<std::int32_t>(vValues.size());
    stream.write(reinterpret_cast<const char*>(&nCount), sizeof(nCount));
    stream.write(reinterpret_cast<const char*>(vValues.data()),
                 static_cast<std::streamsize>(vValues.size() * sizeof(T)));
}
} // namespace

// Copies the triangles that have a real area, with only the vertices they use, renumbered in order
// of first use. Triangles (5, 2, 7) and (2, 5, 9) become (0, 1, 2) and (1, 0, 3), and four
// vertices are kept. A vertex used by dropped triangles alone disappears.
SCompactMesh CSkin::ExtractNonDegenerateMesh() const
{
    constexpr std::uint32_t c_uiUnused = UINT32_MAX;
    std::vector<std::uint32_t> vNewIndices(m_vVertices.size(), c_uiUnused);

    SCompactMesh mesh;
    for (std::uint32_t i = 0; i + 3 <= GetIndexCount(); i += 3)
    {
        const RylVector3 vecNormal = Cross(GetCorner(i, 0) - GetCorner(i, 1), GetCorner(i, 0) - GetCorner(i, 2));
        // Written as a negated comparison so that a triangle with NaN in its corners, for which
        // every comparison is false, is dropped too.
        if (!(vecNormal.LengthSquared() > c_fMinDoubleAreaSquared))
            continue;

        for (const std::uint32_t uiOld : Indices().subspan(i, 3))
        {
            if (vNewIndices[uiOld] == c_uiUnused)
            {
                // The new number is the list's size before the push, so it must be taken first.
                // The extras, blends and shapes are pushed in the same step to stay parallel.
                vNewIndices[uiOld] = static_cast<std::uint32_t>(mesh.m_vVertices.size());
                mesh.m_vVertices.push_back(m_vVertices[uiOld]);
                mesh.m_vExtras.push_back(GetExtra(uiOld));
                mesh.m_vLodBlends.push_back({GetLodPosition(uiOld), GetBlendDetailUv(uiOld)});
                if (m_pShapes)
                    mesh.m_vShapes.push_back(GetShapeSample(uiOld));
            }
            mesh.m_vIndices.push_back(vNewIndices[uiOld]);
        }
    }
    return mesh;
}

void CSkin::SaveCompactMesh(RylXMLInterface& xml) const
{
    const SCompactMesh mesh = ExtractNonDegenerateMesh();
    const std::vector<SExportRecord> vRecords = MakeRecords(mesh, *this);
    {
        const auto vertices = CXmlScope::Add(xml, "Vertices");
        xml.WriteAttributeInt("Count", static_cast<int>(vRecords.size()));
        for (const SColumn& column : c_aColumns)
            xml.WriteString(column.m_pszName, FormatColumn(vRecords, column.m_nSlot));
    }
    // An empty mesh still gets its Vertices element with a count of 0, but no Indices. Leaving
    // here also keeps the maximum below from being taken over an empty range, which is undefined.
    if (mesh.m_vIndices.empty())
        return;

    std::string strIndices;
    for (const std::uint32_t uiIndex : mesh.m_vIndices)
        AppendNumber(strIndices, uiIndex);
    // The text goes in first, and the element is then entered by name to receive its attributes.
    // Max equals the vertex count less one, since each kept vertex is used by some index.
    xml.WriteString("Indices", strIndices);
    const auto indices = CXmlScope::Enter(xml, "Indices");
    xml.WriteAttributeInt("Count", static_cast<int>(mesh.m_vIndices.size()));
    xml.WriteAttributeInt("Max", static_cast<int>(std::ranges::max(mesh.m_vIndices)));
}

bool CSkin::WriteRaw(std::ostream& stream) const
{
    // Three counted lists follow one another: records, indices, quads. Four vertices and six
    // indices give 692 + 28 + 4 = 724 bytes.
    const SCompactMesh mesh = ExtractNonDegenerateMesh();
    WriteCounted(stream, MakeRecords(mesh, *this));
    WriteCounted(stream, mesh.m_vIndices);
    WriteCounted(stream, std::vector<std::uint32_t>()); // the format's quad list, which a compact mesh never has
    // A failed write leaves its mark on the stream, so one check at the end covers them all.
    // Flushing first brings out errors that would otherwise wait in the buffer.
    return stream.flush().good();
}
