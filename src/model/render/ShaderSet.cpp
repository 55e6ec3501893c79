/*
 * Compiles the programs for drawing a model and finds the one that suits a kind of geometry. The
 * options become a text prefix of defines for each shader stage, and Build passes these to the
 * manager before it creates any program. A probe program decides whether rolling wind stays among
 * the options; after that a table of source files, one row per family and one column per variant,
 * drives the compilation. If building fails, DescribeShaderFailure turns the card's limits into a
 * message for the user.
 */
#include "model/render/ShaderSet.h"

#include "framework/app/Messages.h"
#include "framework/text/Format.h"
#include "gl/ShaderManager.h"

#include <algorithm>

namespace
{
// Both the name looked for among the wind options and the name defined in the shaders.
constexpr const char* c_pszRolling = "ROLLING";

// A row may list fewer fragment shaders than there are variants; those left off the end are null,
// as aggregate initialization fills them.
struct SFamilyFiles
{
    const char* m_pszVertex;
    std::array<const char*, size_t(EShaderVariant::Count)> m_apszFragments; // null for a variant that it lacks
    bool m_bDensity; // the tree's own: the lit program can also show lightmap density, and has a plain variant
};

// In the order of EShaderFamily.
constexpr SFamilyFiles c_aFamilies[] = {
    {"vs_ground_plane.fx", {"fs_ground_plane.fx"}, false},
    {"vs_wind_plane.fx", {"fs_wind_plane.fx"}, false},
    {"vs_branch_standard.fx", {"fs_textured_blended.fx", "fs_pick.fx", "fs_solid.fx"}, true},
    {"vs_frond_standard.fx",
     {"fs_textured.fx", "fs_pick.fx", "fs_solid.fx", "fs_cutout.fx", "fs_cutout_ring.fx"},
     true},
    {"vs_leaf_mesh_1_standard.fx", {"fs_textured.fx", "fs_pick.fx", "fs_solid.fx"}, true},
    {"vs_leaf_mesh_2_standard.fx", {"fs_textured.fx", "fs_pick.fx", "fs_solid.fx"}, true},
    {"vs_leaf_facing_1_standard.fx",
     {"fs_textured.fx", "fs_pick.fx", "fs_solid.fx", "fs_cutout.fx", "fs_cutout_ring.fx"},
     true},
    {"vs_leaf_facing_2_standard.fx",
     {"fs_textured.fx", "fs_pick.fx", "fs_solid.fx", "fs_cutout.fx", "fs_cutout_ring.fx"},
     true},
    {"vs_zone_standard.fx", {"fs_textured.fx", "fs_pick.fx", "fs_solid.fx"}, true},
    {"vs_mesh_standard.fx", {"fs_textured.fx", nullptr, "fs_solid.fx"}, true},
};
// Catches a family added without a row or the reverse, but not rows in the wrong order, which
// would pair a family with another's sources.
static_assert(std::size(c_aFamilies) == size_t(EShaderFamily::Count));

// Branches and caps, subdivided or not, share one family, as do zones, outlines and proxies. A
// kind that is not listed has no program, and GetForKind then returns null.
std::optional<EShaderFamily> GetFamily(EGeometryKind eKind)
{
    switch (eKind)
    {
    case GEOMETRY_BRANCHES:
    case GEOMETRY_SUBD_BRANCHES:
    case GEOMETRY_CAPS:
    case GEOMETRY_SUBD_CAPS:
        return EShaderFamily::Branch;
    case GEOMETRY_FRONDS:
        return EShaderFamily::Frond;
    case GEOMETRY_LEAF_CARDS_1:
        return EShaderFamily::LeafCard1;
    case GEOMETRY_LEAF_MESHES_1:
        return EShaderFamily::LeafMesh1;
    case GEOMETRY_LEAF_CARDS_2:
        return EShaderFamily::LeafCard2;
    case GEOMETRY_LEAF_MESHES_2:
        return EShaderFamily::LeafMesh2;
    case GEOMETRY_ZONES:
    case GEOMETRY_OUTLINES:
    case GEOMETRY_PROXIES:
        return EShaderFamily::Zone;
    default:
        return std::nullopt;
    }
}

// Must open every prefix, because GLSL allows only comments and white space before #version.
std::string BeginPrefix(int nShadowSamples)
{
    return FormatString("#version 120\n#define NUM_SHADOW_SAMPLES %d\n", nShadowSamples);
}

// Gives an empty string when off, so that callers can join the results without a test.
std::string DefineIf(bool bOn, const std::string& strName)
{
    return bOn ? FormatString("#define %s true\n", strName) : std::string();
}

// The prefixes decide what a source compiles to, so the cache is emptied whenever they are set.
void UseOptions(CShaderManager& manager, const SShaderOptions& options)
{
    manager.ClearCache();
    manager.SetPrefixes(options.GetVertexPrefix(), options.GetFragmentPrefix());
}
} // namespace

// The vertex stage gets a define for each wind option. With 4 shadow samples and ROLLING alone,
// the prefix is the version line, then NUM_SHADOW_SAMPLES 4, then ROLLING true.
std::string SShaderOptions::GetVertexPrefix() const
{
    std::string strPrefix = BeginPrefix(m_nShadowSamples);
    for (const std::string& strOption : m_vWindOptions)
        strPrefix += DefineIf(true, strOption);
    return strPrefix + DefineIf(m_bScreenshotAssist, "SCREENSHOT_ASSIST");
}

// Of the wind options only ROLLING reaches the fragment stage, whereas season blending is defined
// here and not in the vertex prefix.
std::string SShaderOptions::GetFragmentPrefix() const
{
    return BeginPrefix(m_nShadowSamples) +
           DefineIf(std::ranges::count(m_vWindOptions, c_pszRolling) > 0, c_pszRolling) +
           DefineIf(m_bScreenshotAssist, "SCREENSHOT_ASSIST") + DefineIf(m_bSeasonBlending, "SEASON_BLENDING");
}

// Takes the options by value, since it may strike one out without touching the caller's.
bool CShaderSet::Build(CShaderManager& manager, const std::string& strFolder, SShaderOptions options)
{
    Release();
    UseOptions(manager, options);
    // A probe: only whether it could be created matters, and the program itself is not kept. It
    // runs before the real programs because its outcome can change their prefixes.
    m_bLacksVertexTextures = !manager.CreateShader(strFolder + "vs_vtf_check.fx", strFolder + "fs_solid.fx");
    if (m_bLacksVertexTextures)
    {
        Printf("<warning>Rolling wind effects are not supported on this hardware configuration and have been disabled "
               "(VTF unavailable).\n");
        std::erase(options.m_vWindOptions, c_pszRolling);
        // The prefixes already handed over still define ROLLING, so they must be set again after
        // the option is removed.
        UseOptions(manager, options);
    }

    for (size_t uiFamily = 0; uiFamily < m_aapShaders.size(); ++uiFamily)
    {
        const SFamilyFiles& files = c_aFamilies[uiFamily];
        for (size_t uiVariant = 0; uiVariant < files.m_apszFragments.size(); ++uiVariant)
        {
            // A missing variant is no failure. Its slot stays null, as with the Pick variant of
            // Mesh, and Get returns that null.
            if (!files.m_apszFragments[uiVariant])
                continue;
            std::unique_ptr<CShader>& pShader = m_aapShaders[uiFamily][uiVariant];
            // The tree's own lit programs, which draw nearly every pixel of a frame, get a plain variant.
            const bool bTreeLit = files.m_bDensity && EShaderVariant(uiVariant) == EShaderVariant::Lit;
            pShader = manager.CreateShader(strFolder + files.m_pszVertex, strFolder + files.m_apszFragments[uiVariant],
                                           bTreeLit, bTreeLit);
            if (!pShader)
            {
                // Drops the programs built so far, so that callers find either a full set or an
                // empty one.
                Release();
                return false;
            }
        }
    }
    return true;
}

const CShader* CShaderSet::GetForKind(EGeometryKind eKind, EShaderVariant eVariant) const
{
    // Lines have no surface to light.
    if (eKind == GEOMETRY_OUTLINES && eVariant == EShaderVariant::Lit)
        eVariant = EShaderVariant::Flat;
    const std::optional<EShaderFamily> eFamily = GetFamily(eKind);
    // An outline asked for as Lit thus ends up with the Flat program of the Zone family.
    return eFamily ? Get(*eFamily, eVariant) : nullptr;
}

std::string DescribeShaderFailure(const std::string& strRenderer, int nVaryingVectors, int nVertexUniformComponents)
{
    // The least values that count as enough: a card that reports exactly 7 and 368 misses neither.
    constexpr int c_nVaryingVectors = 7;
    constexpr int c_nVertexUniformComponents = 368;

    // Stays empty when no limit is missed, which selects the general list of causes below. A card
    // with 6 varying vectors and 1024 uniform components gets the first line only.
    std::string strLimits;
    if (nVaryingVectors < c_nVaryingVectors)
        strLimits += FormatString("-Must have GL_MAX_VARYING_VECTORS value of %d or higher, this card has [%d]\n",
                                  c_nVaryingVectors, nVaryingVectors);
    if (nVertexUniformComponents < c_nVertexUniformComponents)
        strLimits += FormatString("-Must have GL_MAX_VERTEX_UNIFORM_COMPONENTS of %d or higher, this card has [%d]",
                                  c_nVertexUniformComponents, nVertexUniformComponents);

    // Carries its own leading space, so that the sentence closes up when the renderer is unknown.
    const std::string strCard = strRenderer.empty() ? std::string() : " (" + strRenderer + ")";
    std::string strMessage = "The Quercoria shaders have failed to load and the app will now exit.\n";
    if (strLimits.empty())
        strMessage += FormatString("This is likely due to one of the following reasons:\n\n"
                                   "1. Inadequate graphics card%s\n"
                                   "2. Out of date graphics card drivers\n"
                                   "3. Modified or corrupted shaders\n",
                                   strCard);
    else
        strMessage += FormatString("This graphics card%s did not meet the following minimum requirements:\n\n%s",
                                   strCard, strLimits);
    // The text may or may not end with a line break, as the second limit has none while the first
    // has. Either way one blank line follows it.
    return strMessage + (strMessage.ends_with('\n') ? "\n" : "\n\n") +
           "Please write to support@quercoria.example for more information.\n";
}
