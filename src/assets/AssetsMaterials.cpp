// Materials and their textures, short of drawing with them.
#include "assets/AssetFields.h"
#include "assets/Assets.h"

#include "framework/SearchSteps.h"
#include "framework/app/RylSysApp.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_map>

namespace
{

// A record's settings as text, its name and ID aside.
class CFieldText
{
public:
    // Keeps a reference, so the string must outlive the visitor.
    explicit CFieldText(std::string& strText) : m_strText(strText) {}

    // Appends name=value; for each field, with enums written as their integer. The identity type
    // on the last parameter keeps it out of deduction, so T follows from the value alone and the
    // default converts to it.
    template <class T>
    void operator()(const char* pszName, const T& value, std::type_identity_t<T> /*missing*/) const
    {
        m_strText += pszName;
        m_strText += '=';
        if constexpr (std::is_same_v<T, std::string>)
            m_strText += value;
        else
            m_strText += std::to_string(static_cast<std::conditional_t<std::is_enum_v<T>, int, T>>(value));
        m_strText += ';';
    }

    // Paths are left out here. DescribeMaterial adds the filenames of the layers itself.
    void Path(const char* /*pszName*/, std::string& /*strPath*/, const SAssetFile& /*file*/) const {}

private:
    std::string& m_strText;
};

// Two materials with equal text count as the same in MergeMaterials. The colour set is passed
// separately, so that a material from another document can be described with the ID its colour set
// has in this one.
std::string DescribeMaterial(SAssetMaterial material, int nColorSetId)
{
    material.ColorID = nColorSetId;
    // Stays 0 for every material, so it adds the same text to each description and never tells two
    // apart.
    float fRoughnessSmooth = 0.0f;
    std::string strText;
    VisitFields(CFieldText(strText), material, fRoughnessSmooth);
    for (const SMaterialLayer& layer : material.Layers)
        strText += FormatString("%d%s;", static_cast<int>(layer.Enabled), layer.Filename);
    return strText;
}

bool AreAlike(const SAssetColorSet& a, SAssetColorSet b)
{
    CountSearchSteps();
    // The copy takes over the other's name and ID, so the comparison is decided by the remaining
    // settings.
    b.Name = a.Name;
    b.ID = a.ID;
    return a == b;
}

// Equal for colour sets that are alike, so that those alike share a bucket: made of the fields that a document stores.
size_t HashSettings(SAssetColorSet colorSet)
{
    size_t uiHash = 0;
    const auto mix = [&uiHash](const char* /*pszName*/, auto value, const auto& /*missing*/) {
        // Plus and minus zero are equal, and must hash so.
        if constexpr (std::is_floating_point_v<decltype(value)>)
            value = value == 0 ? 0 : value;
        // Multiplication binds tighter than the exclusive or, so each step is (hash * 1000003) ^
        // field. The order of the fields therefore matters, and equal values swapped between two
        // fields normally give another hash.
        uiHash = uiHash * 1000003 ^ std::hash<decltype(value)>()(value);
    };
    SColorSetExtras extras; // left as they are, the same for every colour set
    VisitFields(mix, colorSet, extras);
    return uiHash;
}

constexpr float c_fAssumedTextureSize = 128.0f;

// The layers that a Substance file on the given layer supplies: that one first. Empty for the layers that follow.
std::span<const ETextureLayer> SubstanceGroup(ETextureLayer eLayer)
{
    // Diffuse leads itself, normal and specular; detail leads itself and detail normal. The slice
    // starts at the layer's own number, so this works only while c_aeTextureLayers lists the
    // layers in the order of their enum.
    const size_t uiCount = eLayer == LAYER_DIFFUSE ? 3 : eLayer == LAYER_DETAIL ? 2 : 0;
    return std::span(c_aeTextureLayers).subspan(eLayer, uiCount);
}

// The Substance file beside the layer's image, when there is one to switch to.
std::optional<std::string> FindSubstanceFor(const SAssetMaterial& material, ETextureLayer eLeader)
{
    const std::string& strFilename = material.Layers[eLeader].Filename;
    std::string strSubstance = StripExtension(strFilename) + ".sbsar";
    // For bark.tga the file looked for is bark.sbsar. A layer without a filename, or one that
    // already names a Substance file, has nothing to switch to.
    if (strFilename.empty() || HasExtension(strFilename, "sbsar") || !FileExists(strSubstance))
        return std::nullopt;
    return strSubstance;
}

constexpr ETextureLayer c_aSubstanceLeaders[] = {LAYER_DIFFUSE, LAYER_DETAIL};

bool SwitchToSubstance(SAssetMaterial& material, ETextureLayer eLeader)
{
    std::optional<std::string> strSubstance = FindSubstanceFor(material, eLeader);
    if (!strSubstance)
        return false;

    // Only the leader's filename changes. The followers keep theirs, though their outputs are
    // reset along with the leader's below.
    material.Layers[eLeader].Filename = std::move(*strSubstance);
    for (const ETextureLayer eLayer : SubstanceGroup(eLeader))
    {
        material.ReloadLayer(eLayer);
        material.Layers[eLayer].SubstanceOutput = -1;
        material.Layers[eLayer].SubstanceOutputPending = true;
    }
    return true;
}

// The picture and each companion found beside it, named by the picture's name with the layer's suffix.
MaterialImages FindCompanionImages(const std::string& strPath)
{
    // Of two rows for one layer the first that is found holds.
    constexpr std::pair<ETextureLayer, const char*> c_aCompanions[] = {{LAYER_NORMAL, "_Normal."},
                                                                       {LAYER_SPECULAR, "_Spec."},
                                                                       {LAYER_SPECULAR, "_Specular."},
                                                                       {LAYER_DETAIL, "_Detail."},
                                                                       {LAYER_DETAIL_NORMAL, "_Detail_Normal."}};
    // The picture fills the first element, which is the diffuse layer. The others start empty, and
    // empty means not found.
    MaterialImages astrImages{strPath};
    for (const auto& [eLayer, pszSuffix] : c_aCompanions)
    {
        // From bark.tga this makes bark_Normal.tga: companions must share the picture's folder and
        // its extension.
        const std::string strCompanion = StripExtension(strPath) + pszSuffix + GetExtension(strPath);
        if (astrImages[eLayer].empty() && FileExists(strCompanion))
            astrImages[eLayer] = strCompanion;
    }
    return astrImages;
}

} // namespace

const char* ImageFileFilter()
{
    return "Images (*.bmp *.dds *.gif *.jpg *.jpeg *.png *.tga *.tif *.tiff);;Bitmap (*.bmp);;"
           "Direct Draw Surface (*.dds);;Compuserve GIF (*.gif);;JPEG (*.jpg *.jpeg);;PNG (*.png);;Targa (*.tga);;"
           "TIFF (*.tif *.tiff);;All (*.*);;";
}

const char* CAssets::TextureLayerName(ETextureLayer eLayer)
{
    constexpr const char* c_apszNames[NUM_TEXTURE_LAYERS] = {"Diffuse", "Normal", "Specular", "Detail", "DetailNormal"};
    // The names are indexed by layer number, so their order must follow ETextureLayer. A number
    // past the end gives an empty string.
    return RYL_CHECK(eLayer < NUM_TEXTURE_LAYERS) ? c_apszNames[eLayer] : "";
}

const SAssetColorSet& CAssets::GetNoneColorSet()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const SAssetColorSet s_none = {.Name = "None",
                                          .ID = c_nNoColorSetId,
                                          .LightScalar = 1.3f,
                                          .ActualAmbient = 0xffffffff,
                                          .Specular = 0xff000000};
    return s_none;
}

const SAssetColorSet& CAssets::GetMaterialColorSet(const SAssetMaterial& material) const
{
    const SAssetColorSet* pColorSet = FindColorSet(material.ColorID);
    return pColorSet ? *pColorSet : GetNoneColorSet();
}

// Returns the new material's ID, or c_nNoAssetId when the path is refused.
int CAssets::AddMaterialFromImage(const std::string& strPath, int nColorSetId, bool bEnableNormalAndSpecular)
{
    if (strPath.empty() || !IsValidFilename(strPath))
        return c_nNoAssetId;
    SAssetMaterial& material = *FindMaterial(AddMaterialFromImages(FindCompanionImages(strPath), nColorSetId));
    // Set whether or not companions were found, so a layer without an image is switched as well.
    material.Layers[LAYER_NORMAL].Enabled = bEnableNormalAndSpecular;
    material.Layers[LAYER_SPECULAR].Enabled = bEnableNormalAndSpecular;
    return material.ID;
}

int CAssets::AddMaterialFromImages(const MaterialImages& astrImages, int nColorSetId)
{
    const std::string& strColor = astrImages[LAYER_DIFFUSE];
    // All paths are checked before anything is added, so a refused call leaves no half-made
    // material behind. Layers may be empty, except diffuse, which also gives the material its
    // name.
    if (strColor.empty() || !std::ranges::all_of(astrImages, [](const std::string& strImage) {
            return strImage.empty() || IsValidFilename(strImage);
        }))
        return c_nNoAssetId;

    // The extension goes first, so a file without one loses the part of a folder's name after its dot.
    const int nIndex = AddMaterial(StripPath(StripExtension(strColor)));
    // AddMaterial returns an index, while this method returns an ID. The reference points into the
    // record list and must not be used after another material is added.
    SAssetMaterial& material = GetMaterials()[nIndex];
    // c_nNoAssetId means that no colour set was asked for, and the one the new material came with
    // stays.
    if (nColorSetId != c_nNoAssetId)
        material.ColorID = nColorSetId;
    for (const ETextureLayer eLayer : c_aeTextureLayers)
    {
        if (!astrImages[eLayer].empty())
            material.SetLayerFilename(eLayer, astrImages[eLayer]);
    }
    // Nothing is loaded here. The layers wait for the next UpdateTextures.
    RequestTextureUpdate();
    return material.ID;
}

void CAssets::SwitchMaterialsToSubstances(SAssetMaterial* pMaterial)
{
    // A null pointer means all materials; otherwise the loop runs over a span of just the one
    // given.
    for (SAssetMaterial& material : pMaterial ? std::span(pMaterial, 1) : std::span(GetMaterials()))
    {
        // The two leaders are tried independently, so one material can switch its diffuse group,
        // its detail group, or both.
        for (const ETextureLayer eLeader : c_aSubstanceLeaders)
        {
            if (SwitchToSubstance(material, eLeader))
                RequestTextureUpdate();
        }
    }
    SysApp().RequestRedraw();
}

// Applies the same test as the switch itself, so the two agree on what can be switched. It looks
// on disk for up to two files per material and stops at the first hit.
bool CAssets::CanSwitchMaterialsToSubstances() const
{
    return std::ranges::any_of(m_cMaterials.Records(), [](const SAssetMaterial& material) {
        return std::ranges::any_of(c_aSubstanceLeaders, [&](ETextureLayer eLeader) {
            return FindSubstanceFor(material, eLeader).has_value();
        });
    });
}

void CAssets::SetMaterialColorSet(int nMaterialId, int nColorSetId)
{
    if (SAssetMaterial* pMaterial = FindMaterial(nMaterialId))
    {
        // Recorded before the change, so that undo has the old colour set to return to. An unknown
        // material records nothing.
        SysApp().RecordUndo(this, "dropped color set");
        pMaterial->ColorID = nColorSetId;
    }
}

bool CAssets::MaterialUsesDetail(int nMaterialId) const
{
    const SAssetMaterial* pMaterial = FindMaterial(nMaterialId);
    // The detail layer's switch governs both textures, but either one being loaded is enough: a
    // detail normal map alone counts.
    return pMaterial && pMaterial->Layers[LAYER_DETAIL].Enabled &&
           (IsTextureLoaded(*pMaterial, LAYER_DETAIL) || IsTextureLoaded(*pMaterial, LAYER_DETAIL_NORMAL));
}

std::array<float, 2> CAssets::GetMaterialTextureSize(int nMaterialId) const
{
    const SAssetMaterial* pMaterial = FindMaterial(nMaterialId);
    // Without a loaded diffuse texture there is no size to read, so callers get 128 by 128 and
    // never a zero that they might divide by.
    if (!pMaterial || !IsTextureLoaded(*pMaterial, LAYER_DIFFUSE))
        return {c_fAssumedTextureSize, c_fAssumedTextureSize};
    return {float(GetTextureWidth(*pMaterial, LAYER_DIFFUSE)), float(GetTextureHeight(*pMaterial, LAYER_DIFFUSE))};
}

float CAssets::GetMaterialUnwrapScale(int nMaterialId) const
{
    const SAssetMaterial* pMaterial = FindMaterial(nMaterialId);
    return pMaterial ? pMaterial->UnwrapScale : 1.0f;
}

bool CAssets::IsMaterialTwoSided(int nMaterialId) const
{
    const SAssetMaterial* pMaterial = FindMaterial(nMaterialId);
    // Only culling of back faces makes a material one-sided. An unknown material counts as
    // two-sided, and so does one that culls front faces.
    return !pMaterial || GetMaterialColorSet(*pMaterial).Culling != EFaceCulling::Back;
}

bool CAssets::GetMaterialBlendBranchIntersections(int nMaterialId) const
{
    const SAssetMaterial* pMaterial = FindMaterial(nMaterialId);
    return pMaterial && pMaterial->BlendBranchIntersections;
}

// Marks are only ever added: a false argument leaves an earlier mark in place. Passing true,
// false, true sets flags 0 and 2. Relaxed order is enough because each flag stands on its own and
// guards no other data.
void CAssets::MarkMaterialUsage(int nMaterialId, bool bFirst, bool bSecond, bool bThird)
{
    SAssetMaterial* pMaterial = FindMaterial(nMaterialId);
    if (!pMaterial)
        return;
    const bool abMarks[] = {bFirst, bSecond, bThird};
    for (size_t i = 0; i < std::size(abMarks); ++i)
    {
        // Workers mark at the same time.
        if (abMarks[i])
            std::atomic_ref(pMaterial->UsageFlags[i]).store(true, std::memory_order_relaxed);
    }
}

void CAssets::ResetUnwrapScales()
{
    for (SAssetMaterial& material : GetMaterials())
        material.UnwrapScale = 1.0f;
}

bool CAssets::HasUnwrapScalesToReset() const
{
    return std::ranges::any_of(m_cMaterials.Records(),
                               [](const SAssetMaterial& material) { return material.UnwrapScale != 1.0f; });
}

int CAssets::GetExportMaterialIndex(int nMaterialId, bool bVariant, bool bUseBlend)
{
    // The blend wish is dropped for a material that does not blend, so calls with and without it
    // share one index.
    const bool bBlend = bUseBlend && nMaterialId != c_nNoMaterialId && GetMaterialBlendBranchIntersections(nMaterialId);
    // Indices start at 1 and follow the order of first request. The size is read before the
    // insertion, and an existing key keeps its number: after two distinct keys a third gets 3, and
    // asking for the first again still gives 1.
    const int nNext = int(m_mExportMaterials.size()) + 1;
    return m_mExportMaterials.try_emplace({nMaterialId, bVariant, bBlend}, nNext).first->second;
}

void CAssets::LoadMaterialTexture(SAssetMaterial& material, ETextureLayer eLayer)
{
    // Loading a leader marks its followers for reloading, since their images may depend on its
    // file. For the normal, specular and detail normal layers the group is empty and the loop does
    // nothing.
    for (const ETextureLayer eFollower : SubstanceGroup(eLayer))
    {
        if (eFollower == eLayer)
            continue;
        material.Layers[eFollower].TextureReload = true;
        material.Layers[eFollower].SubstanceOutput = -1;
        material.Layers[eFollower].SubstanceOutputPending = false;
    }

    SMaterialLayer& layer = material.Layers[eLayer];
    layer.Texture.Load(layer.Filename);
    // Cleared whatever the outcome of the load, so UpdateTextures does not try a broken file again
    // until the layer is marked anew.
    layer.TextureReload = false;
    // The anisotropy setting belongs to the texture object, so a freshly loaded one needs it
    // applied at the next binding.
    m_bAnisotropyPending = true;
}

void CAssets::MarkTextureForReload(const std::string& strFilename)
{
    for (SAssetMaterial& material : GetMaterials())
    {
        for (const ETextureLayer eLayer : c_aeTextureLayers)
        {
            // Filenames are compared as exact text, and every layer of every material that uses
            // the file is marked, not just the first.
            if (material.Layers[eLayer].Filename == strFilename)
                material.ReloadLayer(eLayer);
        }
    }
    RequestTextureUpdate();
}

void CAssets::UpdateTextures()
{
    // The request is cleared before the work, so one made during loading or by the observer
    // survives for the next call.
    if (!std::exchange(m_bTextureUpdatePending, false))
        return;
    for (SAssetMaterial& material : GetMaterials())
    {
        // LoadMaterialTexture can mark the followers of a leader for reloading. They come after it
        // in this order, so the same pass still reaches them.
        for (const ETextureLayer eLayer : c_aeTextureLayers)
        {
            const SMaterialLayer& layer = material.Layers[eLayer];
            if (layer.TextureReload && !layer.Filename.empty() && !layer.Texture.IsLoaded())
                LoadMaterialTexture(material, eLayer);
        }
    }
    // The observer is told whenever a request was pending, even if no texture had to be loaded.
    if (m_pObserver)
        m_pObserver->OnMaterialsChanged(true, true);
}

void CAssets::SetAnisotropyLevel(int nLevel)
{
    // Takes effect at the next binding, when BeginBinding applies it to the textures loaded by
    // then.
    m_nAnisotropyLevel = nLevel;
    m_bAnisotropyPending = true;
}

bool CAssets::IsTextureLoaded(const SAssetMaterial& material, ETextureLayer eLayer)
{
    return material.Layers[eLayer].Texture.IsLoaded();
}

bool CAssets::TextureHasAlpha(const SAssetMaterial& material, ETextureLayer eLayer)
{
    return material.Layers[eLayer].Texture.HasAlpha();
}

int CAssets::GetTextureWidth(const SAssetMaterial& material, ETextureLayer eLayer)
{
    return material.Layers[eLayer].Texture.GetWidth();
}

int CAssets::GetTextureHeight(const SAssetMaterial& material, ETextureLayer eLayer)
{
    return material.Layers[eLayer].Texture.GetHeight();
}

bool CAssets::HasTextureFilename(const SAssetMaterial& material, ETextureLayer eLayer)
{
    return !material.Layers[eLayer].Filename.empty();
}

// Returns, for each material ID of the other document, the ID that stands for it here. Colour sets
// are merged first, because materials can be compared only once their colour set IDs are
// translated.
std::map<int, int> CAssets::MergeMaterials(const CAssets& other)
{
    // Each brought colour set is matched with the first own one alike, found among those of its hash.
    std::map<int, int> mapColorSets = {{c_nNoColorSetId, c_nNoColorSetId}};
    CAssetNames colorSetNames(m_cColorSets.List());
    std::unordered_map<size_t, std::vector<size_t>> mapOwnByHash;
    // Filled in record order, so a search through a bucket meets the earliest colour set first.
    for (size_t i = 0; i < m_cColorSets.Records().size(); ++i)
        mapOwnByHash[HashSettings(m_cColorSets.Records()[i])].push_back(i);
    for (const SAssetColorSet& colorSet : other.m_cColorSets.Records())
    {
        // Refers to the list itself and not to an element, so it can still be indexed after Add
        // has made the list grow.
        const auto& vOwn = m_cColorSets.Records();
        std::vector<size_t>& vSameHash = mapOwnByHash[HashSettings(colorSet)];
        // An equal hash only narrows the search. AreAlike decides, since different settings can
        // share a hash.
        const auto itSame =
            std::ranges::find_if(vSameHash, [&](size_t uiOwn) { return AreAlike(vOwn[uiOwn], colorSet); });
        if (itSame != vSameHash.end())
            mapColorSets[colorSet.ID] = vOwn[*itSame].ID;
        else
        {
            const int nAdded = m_cColorSets.Add(colorSet.Name, c_nNewAssetId, colorSet, &colorSetNames);
            // Puts the new colour set in its bucket, so that a second one alike in the other
            // document is matched with it and not added again.
            vSameHash.push_back(static_cast<size_t>(nAdded));
            mapColorSets[colorSet.ID] = vOwn[nAdded].ID;
        }
    }

    // The first of several alike materials is the one that others are matched with.
    std::map<std::string, int> mapOwnByDescription;
    for (const SAssetMaterial& own : m_cMaterials.Records())
        mapOwnByDescription.try_emplace(DescribeMaterial(own, own.ColorID), own.ID);

    std::map<int, int> mapMaterials;
    CAssetNames materialNames(m_cMaterials.List());
    bool bAdded = false;
    for (const SAssetMaterial& material : other.m_cMaterials.Records())
    {
        const auto it = mapColorSets.find(material.ColorID);
        // A material whose colour set does not exist in its own document gets the none colour set.
        const int nColorSetId = it == mapColorSets.end() ? c_nNoColorSetId : it->second;
        // Described with the translated ID: if the other document's colour set 7 became 3 here,
        // its material equals an own one that uses 3. The 0 is a placeholder, replaced below by
        // the ID of the added material, so later materials with the same description find the
        // right one.
        const auto [itOwn, bNew] = mapOwnByDescription.try_emplace(DescribeMaterial(material, nColorSetId), 0);
        if (bNew)
        {
            // The reference into the record list is used only within this turn, before another Add
            // can move the records.
            SAssetMaterial& added =
                GetMaterials()[m_cMaterials.Add(material.Name, c_nNewAssetId, material, &materialNames)];
            added.ColorID = nColorSetId;
            itOwn->second = added.ID;
            bAdded = true;
        }
        // Several materials of the other document may map to the same ID here.
        mapMaterials[material.ID] = itOwn->second;
    }
    // One request and one notification serve the whole merge, and both are left out when every
    // material found a match.
    if (bAdded)
    {
        RequestTextureUpdate();
        NotifyAllChanged();
    }
    return mapMaterials;
}
