/*
 * Turns OBJ text into the vertices, triangles and quads of one level, and writes a level back as
 * OBJ text. Reading goes in stages over one SObjFile: the statements fill its lists, unusable
 * faces are dropped, normals are made if the file gave none, and the corners are welded into
 * shared vertices. Only then are the faces cut, because the cutter takes positions from the welded
 * vertices. The welded index list carries no face marks of its own, so it is walked in step with
 * the face list.
 */
#include "assets/formats/ObjMesh.h"

#include "assets/formats/NumberLine.h"
#include "assets/mesh/OutlineBudget.h"
#include "assets/mesh/Welding.h"
#include "framework/app/Messages.h"
#include "framework/text/Format.h"
#include "framework/text/RylTextScanner.h"
#include "geometry/Triangulate.h"

#include <algorithm>
#include <span>

namespace
{

constexpr int c_nNone = -1;

// Indices into the file's lists, from 0.
struct SObjCorner
{
    int m_nPosition = c_nNone;
    int m_nTexCoord = c_nNone;
    int m_nNormal = c_nNone;

    bool operator==(const SObjCorner&) const = default;
};

// A run of m_vCorners. Erasing a face leaves its corners in that list, so the starts of the other
// faces stay right.
struct SObjFace
{
    size_t m_uiFirstCorner;
    size_t m_uiCornerCount;
    int m_nLine; // where it starts
};

struct SObjFile
{
    std::vector<RylVector3> m_vPositions;
    std::vector<RylVector3> m_vNormals;
    std::vector<RylVector2> m_vTexCoords;
    std::vector<SObjCorner> m_vCorners;
    std::vector<SObjFace> m_vFaces;

    std::span<SObjCorner> CornersOf(const SObjFace& face)
    {
        return {m_vCorners.data() + face.m_uiFirstCorner, face.m_uiCornerCount};
    }
};

// The statement's next word; empty at its end. A comment ends a statement, and a backslash continues it.
std::string_view NextWord(RylTextScanner& scanner)
{
    while (const char* pszWord = scanner.GetWord(false))
    {
        // The scanner is already past the '#', so callers stop at the first empty word; asking
        // again could return words of the comment.
        if (pszWord[0] == '#')
            break;
        // Only a backslash that stands alone as a word continues the statement on the next line.
        if (pszWord[0] != '\\' || pszWord[1] != '\0')
            return pszWord;
        if (!scanner.ReadLine())
            break;
    }
    return {};
}

// Missing numbers keep the vector's initial value, and infinities and NaN become 0, so one bad
// number cannot spread through sums and extents.
RylVector3 ReadVector(RylTextScanner& scanner)
{
    RylVector3 vec;
    for (int i = 0; i < 3; ++i)
    {
        const std::string_view strWord = NextWord(scanner);
        if (strWord.empty())
            break;
        const float fValue = ParseFloat(strWord);
        vec[i] = std::isfinite(fValue) ? fValue : 0.0f;
    }
    return vec;
}

// Takes the index before the next slash off the word. Negative ones count back from the end of the list.
int TakeIndex(std::string_view& strWord, size_t uiListSize)
{
    const size_t uiSlash = strWord.find('/');
    const int nIndex = ParseInt(strWord.substr(0, uiSlash));
    // After the last slash the word is used up whole, so a further call works on an empty word.
    strWord.remove_prefix(uiSlash == std::string_view::npos ? strWord.size() : uiSlash + 1);
    // A file index of 1 becomes 0, and 0 becomes -1, which is c_nNone. With 8 entries read so far,
    // -1 gives 7, while -9 would give -1 and is held at 0 so that it does not pass for c_nNone.
    return nIndex < 0 ? std::max(int(uiListSize) + nIndex, 0) : nIndex - 1;
}

// The list size is the one reached when the face is read, so a texture coordinate or normal that
// the file gives only later counts as none. Positions are not limited this way: DropUnusableFaces
// checks them once the whole list is known.
int TakeOptionalIndex(std::string_view& strWord, size_t uiListSize)
{
    const int nIndex = TakeIndex(strWord, uiListSize);
    return nIndex < int(uiListSize) ? nIndex : c_nNone;
}

void ReadFace(RylTextScanner& scanner, SObjFile& file)
{
    // Taken before the words are read, since a continued face moves the scanner on to later lines.
    const int nLine = scanner.GetLineNumber();
    const size_t uiFirst = file.m_vCorners.size();
    for (std::string_view strWord = NextWord(scanner); !strWord.empty(); strWord = NextWord(scanner))
    {
        SObjCorner& corner = file.m_vCorners.emplace_back();
        corner.m_nPosition = TakeIndex(strWord, file.m_vPositions.size());
        corner.m_nTexCoord = TakeOptionalIndex(strWord, file.m_vTexCoords.size());
        corner.m_nNormal = TakeOptionalIndex(strWord, file.m_vNormals.size());
    }
    file.m_vFaces.push_back({uiFirst, file.m_vCorners.size() - uiFirst, nLine});
}

SObjFile ReadStatements(RylTextScanner& scanner)
{
    constexpr std::string_view c_strByteOrderMark = "\xEF\xBB\xBF";

    SObjFile file;
    while (scanner.ReadLine())
    {
        std::string_view strKeyword = NextWord(scanner);
        // Without this the mark would stick to the first keyword, and a file that starts with a
        // vertex would lose it and shift all later indices.
        if (scanner.GetLineNumber() == 1 && strKeyword.starts_with(c_strByteOrderMark))
            strKeyword.remove_prefix(c_strByteOrderMark.size());

        if (EqualsIgnoringCase(strKeyword, "f"))
            ReadFace(scanner, file);
        else if (EqualsIgnoringCase(strKeyword, "v"))
            file.m_vPositions.push_back(ReadVector(scanner));
        else if (EqualsIgnoringCase(strKeyword, "vn"))
            file.m_vNormals.push_back(ReadVector(scanner).Normalized());
        else if (EqualsIgnoringCase(strKeyword, "vt"))
        {
            // A third texture coordinate is read along with the others and dropped.
            const RylVector3 vec = ReadVector(scanner);
            file.m_vTexCoords.emplace_back(vec.x, vec.y);
        }
    }
    return file;
}

void DropUnusableFaces(SObjFile& file)
{
    const auto IsOutside = [&](const SObjCorner& corner) {
        // The cast turns c_nNone into a huge number, so one comparison catches both missing and
        // too large indices.
        return size_t(corner.m_nPosition) >= file.m_vPositions.size();
    };
    // Must run before MakeNormals and WeldFaces, which index the positions without a check.
    std::erase_if(file.m_vFaces, [&](const SObjFace& face) {
        return face.m_uiCornerCount < 3 || std::ranges::any_of(file.CornersOf(face), IsOutside);
    });
}

// Gives each position the mean of its faces' unit normals.
void MakeNormals(SObjFile& file)
{
    // Normals run parallel to positions here, so a corner's position index serves as its normal
    // index too.
    file.m_vNormals.resize(file.m_vPositions.size());
    for (const SObjFace& face : file.m_vFaces)
    {
        const std::span<SObjCorner> corners = file.CornersOf(face);
        const auto Point = [&](size_t i) { return file.m_vPositions[corners[i].m_nPosition]; };
        RylVector3 vecNormal;
        // Sums the cross products of successive edges. For (0,0,0), (1,0,0), (0,1,0) the single
        // step is (-1,0,0) x (1,-1,0) = (0,0,1).
        for (size_t i = 1; i + 1 < corners.size(); ++i)
            vecNormal += Cross(Point(i - 1) - Point(i), Point(i) - Point(i + 1));
        // Made unit length before it is added, so a large face weighs no more than a small one at
        // a shared position.
        vecNormal.Normalize();

        for (SObjCorner& corner : corners)
        {
            corner.m_nNormal = corner.m_nPosition;
            file.m_vNormals[corner.m_nNormal] += vecNormal;
        }
    }
    for (RylVector3& vecNormal : file.m_vNormals)
        vecNormal.Normalize();
}

SAssetMeshVertex MakeVertex(const SObjFile& file, const SObjCorner& corner)
{
    SAssetMeshVertex vertex;
    vertex.Position = file.m_vPositions[corner.m_nPosition];
    // A corner without a normal, in a file that has some, points along Z.
    vertex.Normal = corner.m_nNormal != c_nNone ? file.m_vNormals[corner.m_nNormal] : c_vecUnitZ;
    if (corner.m_nTexCoord != c_nNone)
        vertex.TexCoord = file.m_vTexCoords[corner.m_nTexCoord];
    return vertex;
}

// Returns the vertex index of every corner of every face, in order.
std::vector<uint32_t> WeldFaces(SObjFile& file, SAssetMeshLod& lod)
{
    // Most corners repeat the last one at their position, and need not be sorted again.
    struct SLastUse
    {
        SObjCorner m_sCorner;
        uint32_t m_uiCandidate = 0;
    };
    std::vector<SLastUse> vLastUses(file.m_vPositions.size());
    std::vector<SAssetMeshVertex> vCandidates;
    std::vector<uint32_t> vIndices;
    for (const SObjFace& face : file.m_vFaces)
    {
        for (const SObjCorner& corner : file.CornersOf(face))
        {
            // The initial corner has no position, so the first use of each position differs from
            // it and makes a candidate.
            SLastUse& last = vLastUses[corner.m_nPosition];
            if (last.m_sCorner != corner)
            {
                // Only the latest corner is remembered. If a position is used with normals A, B,
                // A, it makes three candidates, and welding is left to join the first and third.
                last = {corner, uint32_t(vCandidates.size())};
                vCandidates.push_back(MakeVertex(file, corner));
            }
            vIndices.push_back(last.m_uiCandidate);
        }
    }

    const std::vector<uint32_t> vWelded = WeldCorners(std::move(vCandidates), lod.Vertices);
    // Up to here the indices count candidates; this turns them into indices of the level's
    // vertices.
    for (uint32_t& uiIndex : vIndices)
        uiIndex = vWelded[uiIndex];
    return vIndices;
}

void AddFan(std::span<const uint32_t> corners, SAssetMeshLod& lod)
{
    // Gives two triangles fewer than there are corners: five corners make (0,1,2), (0,2,3) and
    // (0,3,4).
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        lod.Indices.insert(lod.Indices.end(), {corners[0], corners[i], corners[i + 1]});
}

// Cuts a face of five or more corners along its outline. The triangulator is shared between faces
// to reuse it, so it is reset first.
void AddPolygon(std::span<const uint32_t> corners, CTriangulator& triangulator, SAssetMeshLod& lod)
{
    triangulator.Reset();
    triangulator.BeginPolygon();
    triangulator.BeginContour();
    for (const uint32_t uiVertex : corners)
    {
        const RylVector3& p = lod.Vertices[uiVertex].Position;
        triangulator.AddVertex(p.x, p.y, p.z);
    }
    triangulator.EndContour();
    triangulator.EndPolygon();

    // An outline that yields no triangles still gets a fan, so the face is not lost.
    if (triangulator.GetTriangles().empty())
    {
        AddFan(corners, lod);
        return;
    }

    // Vertices made where edges cross take all but their position from the last corner.
    const size_t uiFirstCrossing = lod.Vertices.size();
    // A copy, because adding vertices to the level may move the ones already there.
    SAssetMeshVertex crossing = lod.Vertices[corners.back()];
    for (size_t i = corners.size(); i < triangulator.GetVertices().size(); ++i)
    {
        const auto [x, y, z] = triangulator.GetVertices()[i];
        crossing.Position = {float(x), float(y), float(z)};
        lod.Vertices.push_back(crossing);
    }
    // The triangulator numbers the outline's corners first and the made vertices after them. With
    // 5 corners and 100 vertices in the level before the crossings, its index 6 becomes 100 + 6 -
    // 5 = 101.
    for (const uint32_t i : triangulator.GetTriangles())
        lod.Indices.push_back(i < corners.size() ? corners[i] : uint32_t(uiFirstCrossing + i - corners.size()));
}

// FormatObjMesh writes one position, texture coordinate and normal per vertex, so the same number
// serves three times: vertex 0 gives " 1/1/1".
void AppendFaceLine(std::string& strText, std::span<const uint32_t> corners)
{
    strText += 'f';
    for (const uint32_t uiVertex : corners)
    {
        for (const char cSeparator : {' ', '/', '/'})
        {
            strText += cSeparator;
            AppendInteger(strText, int64_t(uiVertex) + 1);
        }
    }
    strText += '\n';
}

} // namespace

void ReadObjMesh(RylTextScanner& scanner, SAssetMeshLod& lod)
{
    SObjFile file = ReadStatements(scanner);
    DropUnusableFaces(file);
    // Normals are made only when the file has none at all; a file with a few keeps them, and
    // MakeVertex fills the gaps.
    if (file.m_vNormals.empty())
        MakeNormals(file);

    const std::vector<uint32_t> vIndices = WeldFaces(file, lod);
    CTriangulator triangulator;
    // Tracing an outline takes far longer than a fan of triangles where its corners lie on top of each other.
    COutlineBudget budget;
    const SObjFace* pFirstFanned = nullptr;
    size_t uiFanned = 0;
    const uint32_t* pCorners = vIndices.data();
    for (const SObjFace& face : file.m_vFaces)
    {
        const size_t uiCount = face.m_uiCornerCount;
        std::vector<uint32_t>& vTarget = uiCount == 4 ? lod.QuadIndices : lod.Indices;
        if (uiCount <= 4)
            vTarget.insert(vTarget.end(), pCorners, pCorners + uiCount);
        else if (budget.Take(uiCount))
            AddPolygon({pCorners, uiCount}, triangulator, lod);
        else
        {
            AddFan({pCorners, uiCount}, lod);
            uiFanned++;
            if (!pFirstFanned)
                pFirstFanned = &face;
        }
        // Every branch must come through here, or the following faces would take the wrong
        // corners.
        pCorners += uiCount;
    }
    if (pFirstFanned)
    {
        // Only the first fanned face is named and the rest are counted, so one mesh gives one
        // warning.
        const std::string strMore =
            uiFanned > 1 ? FormatString(", and so are %d faces after it", uiFanned - 1) : std::string();
        Printf("<warning>Mesh [%s]: the face on line %d has %d corners, more than the program cuts along their outline "
               "in one mesh besides its other faces: it is cut into a fan from its first corner, which may cross its "
               "outline%s.\n",
               lod.Filename, pFirstFanned->m_nLine, pFirstFanned->m_uiCornerCount, strMore);
    }
    lod.OrigExtents = lod.ComputeExtents();
}

std::string FormatObjMesh(const SAssetMeshLod& lod, float fScale, bool bQuads)
{
    std::string strText;
    for (const SAssetMeshVertex& vertex : lod.Vertices)
    {
        const RylVector3 p = vertex.Position * fScale;
        AppendNumberLine(strText += "v ", {p.x, p.y, p.z});
        AppendNumberLine(strText += "vn ", {vertex.Normal.x, vertex.Normal.y, vertex.Normal.z});
        AppendNumberLine(strText += "vt ", {vertex.TexCoord.x, vertex.TexCoord.y});
    }

    if (bQuads && !lod.QuadIndices.empty())
    {
        for (size_t i = 0; i + 4 <= lod.QuadIndices.size(); i += 4)
        {
            const uint32_t* pQuad = &lod.QuadIndices[i];
            // A quad that repeats its third corner as its fourth stands for a triangle: 7, 8, 9, 9
            // is written with three corners.
            AppendFaceLine(strText, {pQuad, pQuad[3] != pQuad[2] ? 4u : 3u});
        }
    }
    else
    {
        for (size_t i = 0; i + 3 <= lod.Indices.size(); i += 3)
            AppendFaceLine(strText, {&lod.Indices[i], 3});
    }
    return strText;
}
