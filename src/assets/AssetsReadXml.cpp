/*
 * Fills the asset tables from a document, one table for each element name. ReadRecords sets the
 * old table aside, checks the name and ID of each element, and runs the ReadRecord overload for
 * the record's type on those it accepts. Outside an undo step the assets are cleared first. Within
 * one, a record starts from its former contents, so the overloads can compare the settings before
 * and after the fields are read and skip loading where nothing changed. The plain fields come
 * through VisitFields, and the overloads add what needs more work.
 */
#include "assets/Assets.h"

#include "assets/AssetFields.h"
#include "assets/formats/EmbeddedMesh.h"
#include "framework/app/Messages.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Paths.h"
#include "framework/text/Text.h"
#include "framework/xml/RylXMLInterface.h"

#include <climits>
#include <cstring>
#include <optional>
#include <set>

namespace
{

// Transmission colours from before version 6 are darker and more saturated.
uint32_t ConvertOldTransmission(uint32_t uiColor)
{
    // Each channel is scaled by 10/7, capped at 255, and then drawn a third of the way to the mean
    // of the three; the top byte is kept. Channels of 140, 70 and 0 become 200, 100 and 0 with a
    // mean of 100, and end as 166, 100 and 33.
    std::array<uint32_t, 3> auiBrightened;
    for (int i = 0; i < 3; ++i)
        auiBrightened[i] = std::min(255u, (uiColor >> 8 * i & 0xff) * 10 / 7);
    const uint32_t uiMean = (auiBrightened[0] + auiBrightened[1] + auiBrightened[2]) / 3;

    uint32_t uiResult = uiColor & 0xff000000;
    for (int i = 0; i < 3; ++i)
        uiResult |= (uiMean + 2 * auiBrightened[i]) / 3 << 8 * i;
    return uiResult;
}

void ReadRecord(RylXMLInterface& xml, SAssetColorSet& colorSet)
{
    SColorSetExtras extras;
    VisitFields(CAssetFieldReader(xml), colorSet, extras);
    // The ambient from the extras is only a fallback, taken when the set's own field reads as 0.
    if (colorSet.ActualAmbient == 0)
        colorSet.ActualAmbient = extras.m_uiAmbient;
    // A set that gives neither colour is written with the one it shows, and must read so the first time too.
    if (colorSet.ActualAmbient == 0 && colorSet.LinkedAmbient)
        colorSet.ActualAmbient = colorSet.Diffuse;
    if (!extras.m_bCurrentTransmission)
        colorSet.Transmission = ConvertOldTransmission(colorSet.Transmission);
    // The default of -1 stands for a missing value, so the contrast is replaced only by an
    // influence above 0: 0.25 gives a contrast of 0.75.
    if (const float fSkyInfluence = xml.ReadFloat("SkyInfluence", -1.0f); fSkyInfluence > 0.0f)
        colorSet.Contrast = 1.0f - fSkyInfluence;
}

void ReadLayer(RylXMLInterface& xml, SAssetMaterial& material, ETextureLayer eLayer)
{
    // Without an element for the layer, the layer stays as it was.
    const auto element = CXmlScope::Enter(xml, CAssets::TextureLayerName(eLayer));
    if (!element)
        return;
    SMaterialLayer& layer = material.Layers[eLayer];
    layer.Enabled = xml.ReadAttributeBool("Enabled", true);
    layer.SubstanceOutput = xml.ReadAttributeInt("SubstanceOutput", -1);
    // An output of -1, whether stored or taken for a missing attribute, marks the layer as still
    // waiting for one. Any other value leaves the flag alone.
    if (layer.SubstanceOutput == -1)
        layer.SubstanceOutputPending = true;
    material.SetLayerFilename(eLayer, PathFromDocument(xml.GetCurrentText()));
}

void ReadRecord(RylXMLInterface& xml, SAssetMaterial& material)
{
    float fRoughnessSmooth = 0.0f;
    VisitFields(CAssetFieldReader(xml), material, fRoughnessSmooth);
    material.SetRoughnessSmooth(fRoughnessSmooth);

    // Only the two Force attributes are read back. Copy and Atlas, which WriteTextures puts beside
    // them, are worked out again at each save.
    if (const auto textures = CXmlScope::Enter(xml, "Textures"))
    {
        material.ForceCopy = xml.ReadAttributeBool("ForceCopy", false);
        material.ForceAtlas = xml.ReadAttributeBool("ForceAtlas", false);
        for (const ETextureLayer eLayer : c_aeTextureLayers)
            ReadLayer(xml, material, eLayer);
    }
}

bool HaveSameGeometry(const SAssetMeshLod& a, const SAssetMeshLod& b)
{
    return a.Indices == b.Indices && a.QuadIndices == b.QuadIndices &&
           std::ranges::equal(a.Vertices, b.Vertices, [](const SAssetMeshVertex& v, const SAssetMeshVertex& w) {
               // Compares the bytes and not the numbers, so 0.0 and -0.0 count as different, and
               // equal bit patterns that are not numbers count as the same.
               return std::memcmp(&v, &w, sizeof v) == 0;
           });
}

void ReadEmbeddedLod(RylXMLInterface& xml, SAssetMesh& mesh, int nLod)
{
    // Read into a level of its own, so that the present geometry is still there to compare with.
    SAssetMeshLod stored;
    if (!ReadEmbeddedMesh(xml, stored))
        Printf("<warning>Mesh [%s] failed to load%s.\n", mesh.Name, " [its embedded geometry is damaged]");

    // An undo step that leaves the geometry as it is neither checks it nor warns about it again.
    SAssetMeshLod& lod = mesh.Lods[nLod];
    const bool bUnchanged = HaveSameGeometry(stored, lod);
    // The assignment below replaces the whole level, so what the embedded data does not supply is
    // carried over first. The old distances remain right if the geometry is the same; otherwise
    // LoadMesh computes them again.
    stored.Filename = std::move(lod.Filename);
    stored.VertexDistances = std::move(lod.VertexDistances);
    lod = std::move(stored);
    if (nLod == 0)
        mesh.ResetCollection();
    // The mesh is embedded here, so LoadMesh opens no file and only completes the level from its
    // geometry.
    if (!bUnchanged)
        CAssets::LoadMesh(mesh, nLod);
}

// All that decides what level 0 holds.
auto GeometrySettings(const SAssetMesh& mesh)
{
    // The tuple holds copies, not references. A snapshot taken before the fields are read
    // therefore keeps the old values.
    return std::tuple(mesh.Embedded, mesh.FixWinding, mesh.FlipNormals, mesh.Lods[0].Filename, mesh.Flip, mesh.Orient,
                      mesh.SpineStyle, mesh.PivotStyle, mesh.Unitized, mesh.Collection);
}

void ReadRecord(RylXMLInterface& xml, SAssetMesh& mesh)
{
    const auto settings = GeometrySettings(mesh);
    VisitFields(CAssetFieldReader(xml), mesh);
    // Embedded geometry is read each time, since only the comparison in ReadEmbeddedLod can tell
    // whether it changed. A mesh from files reloads level 0 only when a setting differs, so a new
    // record that still equals the blank one loads nothing here.
    if (mesh.Embedded)
        ReadEmbeddedLod(xml, mesh, 0);
    else if (settings != GeometrySettings(mesh))
        CAssets::LoadMesh(mesh, 0);

    for (int nLod = 1; nLod < c_nMeshLodCount; ++nLod)
    {
        const auto element = CXmlScope::Enter(xml, LodElementName(nLod));
        // A level whose element is missing keeps what it has. One that has an element is loaded
        // again without a comparison of settings, unlike level 0.
        if (!element)
            continue;
        CAssetFieldReader(xml).Path("Filename", mesh.Lods[nLod].Filename);
        if (mesh.Embedded)
            ReadEmbeddedLod(xml, mesh, nLod);
        else
            CAssets::LoadMesh(mesh, nLod);
    }
}

void ReadRecord(RylXMLInterface& xml, SAssetDisplacement& displacement)
{
    // Called before and after the fields are read; each call copies the values, so the first
    // result does not follow the changes.
    const auto Settings = [&] { return std::tuple(displacement.Filename, displacement.Channel, displacement.Smooth); };
    const auto before = Settings();
    VisitFields(CAssetFieldReader(xml), displacement);
    if (Settings() != before)
        CAssets::LoadDisplacementImage(displacement);
}

void ReadRecord(RylXMLInterface& xml, SAssetApexEmitter& emitter)
{
    VisitFields(CAssetFieldReader(xml), emitter);
}

void ReadRecord(RylXMLInterface& xml, SAssetMask& mask)
{
    // The same comparison as for displacements, but a mask has no smoothing to compare.
    const auto Settings = [&] { return std::tuple(mask.Filename, mask.Channel); };
    const auto before = Settings();
    VisitFields(CAssetFieldReader(xml), mask);
    if (Settings() != before)
        CAssets::LoadMaskImage(mask);
}

// The record's ID as a whole number; a record without one reads as one of no ID (-1).
std::optional<int> ReadWholeId(const RylXMLInterface& xml)
{
    if (!xml.HasAttribute("ID"))
        return -1;
    // Held in a local because the view below is taken of it.
    const std::string strId = xml.ReadAttributeString("ID");
    std::string_view strText = Trim(strId);
    int64_t nValue = 0;
    // The whole trimmed text has to be one number in the range of int: " 12 " gives 12, while
    // "12a" and 3000000000 give no value.
    if (!ConsumeInteger(strText, nValue) || !strText.empty() || nValue < INT_MIN || nValue > INT_MAX)
        return std::nullopt;
    return static_cast<int>(nValue);
}

// Replaces a table by the elements of one name, in their order. An undo step reads into the records that were there,
// so that files whose settings have not changed are not loaded again.
template <class TRecord>
void ReadRecords(RylXMLInterface& xml, const char* pszElement, int nLowestId, CAssetTable<TRecord>& table,
                 const TRecord& blank = {})
{
    // Stands for a missing name. A record that carries this very text as its name is skipped as
    // well, without a warning.
    static const std::string s_strNoName = "&&Unknown&&";

    // Leaves the table empty for the new records. Former records that no element claims go when
    // this function returns.
    CAssetTable<TRecord> previous = std::exchange(table, {});
    CAssetNames names;
    std::set<int> setReported; // IDs of which a repeat was reported
    xml.ForEachChild(pszElement, [&] {
        const std::string strName = xml.ReadAttributeString("Name", s_strNoName);
        const std::optional<int> nReadId = ReadWholeId(xml);
        if (!nReadId)
        {
            Printf("<warning>The %s [%s] has the ID [%s], which is not a whole number, so it is left out.\n",
                   pszElement, ShowInMessage(strName), ShowInMessage(xml.ReadAttributeString("ID")));
            return;
        }
        const int nId = *nReadId;
        // A record without an ID arrives as -1 and is dropped here without a warning, as the
        // lowest IDs passed in are 0 or 1.
        if (nId < nLowestId || strName == s_strNoName)
            return;
        // A second record of one ID would replace the first, which the objects that name the ID were made with.
        if (const TRecord* pFirst = table.Find(nId))
        {
            // The insertion succeeds once for each ID, so three records of ID 5 give one warning.
            if (setReported.insert(nId).second)
                Printf("<warning>The %s [%s] repeats the ID %d of [%s], so it is left out, and so is every later %s "
                       "of that ID.\n",
                       pszElement, ShowInMessage(strName), nId, ShowInMessage(pFirst->Name), pszElement);
            return;
        }
        // Repeated IDs have been turned away above, so no former record is moved from twice.
        TRecord* pPrevious = previous.Find(nId);
        const int nIndex = table.Add(strName, nId, pPrevious ? std::move(*pPrevious) : TRecord(blank), &names);
        // The record is read in its place in the table, after the move, so that the overload sees
        // the former settings and can compare against them.
        ReadRecord(xml, table.Records()[nIndex]);
    });
}

} // namespace

void CAssets::ReadXml(RylXMLInterface& xml)
{
    if (!SysApp().IsApplyingUndo())
        ClearAssets();

    // The number is the lowest ID accepted: a colour set of ID 0 is skipped, while a material of
    // ID 0 is read.
    ReadRecords(xml, "ColorSet", 1, m_cColorSets);
    ReadRecords(xml, "Material", 0, m_cMaterials);
    ReadRecords(xml, "Mesh", 0, m_cMeshes, MakeNewMesh());
    ReadRecords(xml, "Roughness", 0, m_cDisplacements);
    ReadRecords(xml, "ApexEmitter", 1, m_cApexEmitters);
    ReadRecords(xml, "Mask", 1, m_cMasks);

    // These three steps wait until all the tables are filled, so whoever is notified does not meet
    // half of the assets.
    m_setReportedMaterialIds.clear();
    RequestTextureUpdate();
    NotifyAllChanged();
}
