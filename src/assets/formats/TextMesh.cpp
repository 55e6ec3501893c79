/*
 * Reads and writes the text form in which each corner of each triangle has a line of its own.
 * Reading gathers the corners first and then welds equal ones into shared vertices; writing undoes
 * the sharing and repeats a vertex for each corner that uses it. The order of the numbers in
 * ReadCorner and FormatTextMesh has to stay the same.
 */
#include "assets/formats/TextMesh.h"

#include "assets/formats/NumberLine.h"
#include "assets/mesh/Welding.h"
#include "framework/app/Messages.h"
#include "framework/text/RylTextScanner.h"

namespace
{

constexpr size_t c_uiRequiredNumbers = 8;

SAssetMeshVertex ReadCorner(RylTextScanner& scanner)
{
    // A line may stop early: the second texture coordinate is then 0, 0 and the last three values
    // are 1.
    std::array<float, 13> af = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};
    size_t uiCount = 0;
    for (const char* pszWord; uiCount < af.size() && (pszWord = scanner.GetWord(false)) && *pszWord;)
        af[uiCount++] = ParseFloat(pszWord);
    // The corner is still returned after the error, filled up with the defaults, so the lines
    // after it keep their places in their triangles.
    if (uiCount < c_uiRequiredNumbers)
        Printf("<error> Invalid mesh vertex data on line %d\n", scanner.GetLineNumber());

    SAssetMeshVertex corner;
    corner.Position = RylVector3::FromArray(&af[0]);
    corner.Normal = RylVector3::FromArray(&af[3]).Normalized();
    corner.TexCoord = {af[6], af[7]};
    corner.TexCoord2 = {af[8], af[9]};
    corner.Extra3 = RylVector3::FromArray(&af[10]);
    return corner;
}

} // namespace

bool OpenMeshScanner(RylTextScanner& scanner, const std::string& strPath)
{
    scanner.SetNumbersAsReal(true);
    scanner.SetBlankIsSeparator(true);
    scanner.SetQuotedStrings(true);
    return scanner.Open(strPath);
}

void ReadTextMesh(RylTextScanner& scanner, SAssetMeshLod& lod)
{
    const char* pszCount = scanner.ReadLine() ? scanner.GetWord(false) : nullptr;
    // Multiplied in 64 bits, since three times a large int would overflow. A missing or negative
    // count reads no corners.
    const int64_t nCorners = pszCount ? 3 * int64_t(TruncateToInt(ParseDouble(pszCount))) : 0;

    std::vector<SAssetMeshVertex> vCorners;
    while (std::ssize(vCorners) < nCorners && scanner.ReadLine())
        vCorners.push_back(ReadCorner(scanner));
    // Drops the corners of an unfinished triangle: 8 corners become 6.
    vCorners.resize(vCorners.size() / 3 * 3);

    const std::vector<uint32_t> vIndices = WeldCorners(std::move(vCorners), lod.Vertices);
    lod.Indices.insert(lod.Indices.end(), vIndices.begin(), vIndices.end());
    lod.OrigExtents = lod.ComputeExtents();
}

bool ReadTextMeshFile(const std::string& strPath, SAssetMesh& mesh)
{
    RylTextScanner scanner;
    if (!OpenMeshScanner(scanner, strPath))
        return false;
    // Cleared only after the file has opened, so a failure leaves the level as it was.
    // ReadTextMesh appends, so without this the old geometry would stay.
    mesh.Lods[0].ClearGeometry();
    ReadTextMesh(scanner, mesh.Lods[0]);
    return true;
}

std::string FormatTextMesh(const SAssetMeshLod& lod, float fScale)
{
    std::string strText = FormatString("%d\n", lod.Indices.size() / 3);
    for (const uint32_t uiVertex : lod.Indices)
    {
        const SAssetMeshVertex& v = lod.Vertices[uiVertex];
        const RylVector3 p = v.Position * fScale;
        AppendNumberLine(strText, {p.x, p.y, p.z, v.Normal.x, v.Normal.y, v.Normal.z, v.TexCoord.x, v.TexCoord.y,
                                   v.TexCoord2.x, v.TexCoord2.y, v.Extra3.x, v.Extra3.y, v.Extra3.z});
    }
    return strText;
}
