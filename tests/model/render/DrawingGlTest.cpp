/*
 * Draws one node made of squares into a 96 by 96 picture and reads the pixels back, so that
 * shaders, buffers, shadows, outlines and wind are judged by what they put on the screen. A test
 * shapes the node, changes the shot or the model's settings, renders, and then probes a pixel,
 * counts pixels or compares whole pictures. Vertices changed after they were drawn need their
 * batches marked for rebuilding. Some tests draw a buffer with their own shader set instead, after
 * one ordinary render that leaves the view and the uniforms in place.
 */
#include "gl/GlState.h"

#include "assets/Assets.h"
#include "gl/ShaderManager.h"
#include "model/render/RenderBuffer.h"
#include "model/render/ShaderSet.h"
#include "model/wind/Fan.h"
#include "model/wind/WindState.h"
#include "support/framework/TempFolder.h"
#include "support/model/ModelRenderer.h"
#include "support/model/ShapeNode.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

namespace
{
// The side of the picture in pixels. Its centre is at 48, and the tests probe 8 or 10 columns to
// either side of it, which lands in the opaque and the clear half of the leaf material.
constexpr int c_nSize = 96;

constexpr EGeometryKind c_aeSurfaceKinds[] = {GEOMETRY_BRANCHES,      GEOMETRY_SUBD_CAPS,    GEOMETRY_FRONDS,
                                              GEOMETRY_LEAF_CARDS_1,  GEOMETRY_LEAF_CARDS_2, GEOMETRY_LEAF_MESHES_1,
                                              GEOMETRY_LEAF_MESHES_2, GEOMETRY_ZONES,        GEOMETRY_PROXIES};

// An empty value is black, the colour of the background, so comparing with SRgb{} asks whether
// anything was drawn.
struct SRgb
{
    int r, g, b;
    bool operator==(const SRgb&) const = default;
};

SRgb GetPixel(const RylImage& image, int x = c_nSize / 2, int y = c_nSize / 2)
{
    // The bytes are stored as blue, green, red, alpha. The order is turned round here and alpha is
    // dropped.
    const uint8_t* pPixel = image.GetPixel(x, y);
    return {pPixel[2], pPixel[1], pPixel[0]};
}

template <typename TTest>
int CountPixels(const RylImage& image, const TTest& test)
{
    // Pixel i is at column i % 96 and row i / 96, so the image has to be at least that large. A
    // test that holds adds 1.
    int nCount = 0;
    for (int i = 0; i < c_nSize * c_nSize; ++i)
        nCount += test(GetPixel(image, i % c_nSize, i / c_nSize));
    return nCount;
}

int CountCovered(const RylImage& image)
{
    // Whatever is drawn in pure black counts as background, so this measures area only where the
    // surface has some colour.
    return CountPixels(image, [](const SRgb& color) { return color != SRgb{}; });
}

std::string GetShaderFolder()
{
    // The slash at the end is needed, as file names are appended directly to a folder given in
    // this form.
    return SysApp().GetApplicationFolder() + "/../standard_shaders/";
}

// Whether the program in use takes the straightening of the simplification's pictures along a bent spine.
bool CurrentProgramBends()
{
    // Goes through the active uniforms of the program now bound, so a program has to be bound
    // first. OpenGL leaves out uniforms that a program declares but does not use. The name is
    // compared by its beginning because an array is reported with [0] after it.
    GLint nProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &nProgram);
    GLint nCount = 0;
    glGetProgramiv(GLuint(nProgram), GL_ACTIVE_UNIFORMS, &nCount);
    for (GLint i = 0; i < nCount; ++i)
    {
        std::array<char, 128> acName = {};
        GLsizei nLength = 0;
        GLint nSize = 0;
        GLenum eType = 0;
        glGetActiveUniform(GLuint(nProgram), GLuint(i), GLsizei(acName.size()), &nLength, &nSize, &eType,
                           acName.data());
        if (std::string_view(acName.data(), size_t(nLength)).starts_with("AA_avShotBendGLSL"))
            return true;
    }
    return false;
}

// One node, seen squarely against black, with the light behind the camera.
class Drawing : public CShapeTest
{
protected:
    CSkin& ShowOnly(EGeometryKind eKind, int nMaterialId = 0)
    {
        // The old shapes go first, so a skin returned by an earlier call must not be used after
        // this one.
        m_node.m_vShapes.clear();
        return m_node.AddSquare(eKind, m_vecCentre, 4.0f, nMaterialId);
    }

    // A material whose diffuse layer is green on its left half and clear on its right.
    SAssetMaterial& AddHalfLeafMaterial() { return AddLeafMaterial(0, 8); }

    // The same, opaque from column nFirst of 16 up to nEnd only.
    SAssetMaterial& AddLeafMaterial(int nFirst, int nEnd)
    {
        // Green is written into the clear texels too and just alpha differs, so filtering across
        // the edge does not mix in another colour.
        RylImage image(16, 16, 4);
        for (int i = 0; i < 16 * 16; ++i)
        {
            image.GetPixel(i % 16, i / 16)[1] = 200;
            image.GetPixel(i % 16, i / 16)[3] = i % 16 >= nFirst && i % 16 < nEnd ? 255 : 0;
        }
        const std::string strPath = m_folder.Path() + "/leaf.tga";
        EXPECT_TRUE(image.Save(strPath));
        CAssets& assets = m_model.GetAssets();
        // Adding a colour set returns its index, while the material is given the set's ID, so the
        // one is looked up from the other.
        const int nColorSet = assets.GetColorSets()[size_t(assets.AddColorSet("Leaf"))].ID;
        const int nId = assets.AddMaterialFromImage(strPath, nColorSet, false);
        assets.RequestTextureUpdate();
        return *assets.FindMaterial(nId);
    }

    // Takes the shot as it stands, so a test moves the camera, the light or the time by changing
    // m_shot between calls.
    RylImage Render() { return m_renderer.Render(m_shot); }

    // Declared before the shot, whose framed box is computed from it. The box reaches 3 to each
    // side and the square 2, which leaves a black margin. The light runs along +y, as the camera
    // looks.
    const RylVector3 m_vecCentre{3.0f, 0.0f, 30.0f};
    CTempFolder m_folder;
    CShapeNode& m_node = AddShapeNode();
    CModelRenderer m_renderer{m_model};
    SShot m_shot{.m_nSize = c_nSize,
                 .m_fElevation = 0.0f,
                 .m_boxFramed = {m_vecCentre - RylVector3(3, 3, 3), m_vecCentre + RylVector3(3, 3, 3)},
                 .m_vecLight = c_vecUnitY,
                 .m_colorBackground = {0, 0, 0, 0}};
};
} // namespace

TEST_F(Drawing, EveryKindStandsInTheSamePlaceOnEveryPath)
{
    ShowOnly(GEOMETRY_BRANCHES);
    const int nExpected = CountCovered(Render());
    // A blank reference would let blank pictures pass below, so the square must cover a fair area
    // first.
    ASSERT_GT(nExpected, 1000);

    for (const auto& [bShaders, bBuffers] : {std::pair{true, false}, {true, true}, {false, true}})
    {
        // The reference was drawn before either switch was touched. The three pairs then go
        // through shaders with and without vertex buffers, and drawing without shaders from
        // buffers. A kind may differ by 6 percent in area.
        m_model.SetShadersEnabled(bShaders);
        m_app.m_bVertexBuffers = bBuffers;
        for (const EGeometryKind eKind : c_aeSurfaceKinds)
        {
            ShowOnly(eKind);
            EXPECT_NEAR(CountCovered(Render()), nExpected, 0.06 * nExpected) << eKind << bShaders << bBuffers;
        }
    }
    // Nothing may have been printed on the way, so a path that draws correctly but reports trouble
    // fails as well.
    EXPECT_EQ(m_app.m_strOutput, "");
}

// Still and at one level of detail, the kinds are drawn by their plain programs, to the pixels of the full ones: with
// the flat default normal maps by the programs that leave the tangent frame out, and with a normal map by the others.
TEST_F(Drawing, ThePlainProgramsDrawWhatTheFullOnesDraw)
{
    SAssetMaterial& material = AddHalfLeafMaterial();
    RylImage bumps(16, 16, 4);
    for (int i = 0; i < 16 * 16; ++i)
        std::copy_n(std::array<uint8_t, 4>{150, 128, 230, 255}.data(), 4, bumps.GetPixel(i % 16, i / 16)); // leaning
    const std::string strBumps = m_folder.Path() + "/leaf_normal.tga";
    ASSERT_TRUE(bumps.Save(strBumps));
    // The file is set once and the layer switched on and off below, so both rounds share one
    // material.
    material.SetLayerFilename(LAYER_NORMAL, strBumps);
    CShaderManager& shaders = m_model.GetShaderManager();
    std::map<EGeometryKind, RylImage> mapFlat;
    // The flat round has to come first: it fills mapFlat, from which the bumped round reads with
    // at().
    for (const bool bBumped : {false, true})
    {
        material.Layers[LAYER_NORMAL].Enabled = bBumped;
        m_model.GetAssets().RequestTextureUpdate();
        for (const EGeometryKind eKind : c_aeSurfaceKinds)
        {
            // Texture coordinates run to 0.75 across the square while the leaf is opaque up to
            // 0.5, so about two thirds of the square is drawn and a third is cut out.
            for (SSkinVertex& vertex : ShowOnly(eKind, material.ID).Vertices())
                vertex.m_vecBaseUv = {vertex.m_vecBaseUv.x * 0.75f, vertex.m_vecBaseUv.y}; // some of the cut-out shows
            const RylImage plain = Render();
            // The proxies' draw asks for a weld blend here, which only the full program does.
            EXPECT_EQ(shaders.DrawsPlain(), eKind != GEOMETRY_PROXIES) << eKind;
            // The same scene is drawn again with the plain programs barred. Which kind of program
            // drew the first picture has to be asked before this, and the permission is given back
            // at once for the next kind.
            shaders.AllowPlainPrograms(false);
            const RylImage full = Render();
            shaders.AllowPlainPrograms(true);
            // Two empty pictures would be equal too, so the area is checked beside the comparison.
            EXPECT_GT(CountCovered(full), 1000) << eKind;
            EXPECT_TRUE(plain == full) << eKind << bBumped;
            // The normal map is read where it is bound: the light falls otherwise than on the flat surface.
            if (bBumped)
                EXPECT_FALSE(full == mapFlat.at(eKind)) << eKind;
            else
                mapFlat.emplace(eKind, full);
        }
    }
}

// The view draws by programs that leave out the straightening of the simplification's pictures, and binds none of it:
// full, plain, plain with flat normal maps and density alike. While a picture is taken every program of the tree's
// vertex stages draws by its twin that bends, and afterwards the view's own programs draw again, to the same pixels.
TEST_F(Drawing, OnlyThePicturesOfTheSimplificationBendWhatTheyDraw)
{
    ShowOnly(GEOMETRY_BRANCHES);
    const RylImage before = Render();
    ASSERT_GT(CountCovered(before), 1000);
    CShaderSet set;
    CShaderManager& shaders = m_model.GetShaderManager();
    ASSERT_TRUE(set.Build(shaders, GetShaderFolder(), {})) << shaders.GetLastError();

    // How many of the programs bound bend, and how many of them are the tree's, whose vertices the bend moves.
    const auto CountBending = [&] {
        std::pair<int, int> counts;
        for (int nFamily = 0; nFamily < int(EShaderFamily::Count); ++nFamily)
        {
            const auto eFamily = EShaderFamily(nFamily);
            // Relies on the order of the enumeration: the families from Branch to Zone are those
            // whose vertices the bend moves.
            const bool bTree = eFamily >= EShaderFamily::Branch && eFamily <= EShaderFamily::Zone;
            for (int nVariant = 0; nVariant < int(EShaderVariant::Count); ++nVariant)
            {
                const CShader* pShader = set.Get(eFamily, EShaderVariant(nVariant));
                for (const auto& [fLevel, fFlat, bDensity] :
                     {std::tuple{0.0f, 0.0f, false}, {1.0f, 0.0f, false}, {1.0f, 1.0f, false}, {0.0f, 0.0f, true}})
                {
                    // These values are set before Bind because they steer which program it picks:
                    // level 0 for the full one, level 1 for the plain one, and a 1 in the fourth
                    // component for the one that assumes flat normal maps.
                    shaders.SetFloat(EShaderUniformSlot::LevelOfDetail, fLevel);
                    shaders.SetComponent(EShaderUniformSlot::NormalMapView, 3, fFlat);
                    if (pShader && pShader->Bind(bDensity))
                    {
                        // Counted only after a successful Bind. The first number is of programs
                        // that take the bend, the second of the tree's programs, whether or not
                        // they take it.
                        counts.first += CurrentProgramBends();
                        counts.second += bTree;
                    }
                }
            }
        }
        CShader::Unbind();
        return counts;
    };
    // In the view no program bends. The second number guards the test itself, for with few
    // programs bound the comparison below would mean little.
    const auto [nViewBending, nTree] = CountBending();
    EXPECT_EQ(nViewBending, 0);
    EXPECT_GT(nTree, 50);
    // An empty bend switches to the bending programs without moving anything. Both numbers must
    // then be equal: the tree's programs all bend and no others do.
    shaders.SetShotBend({});
    EXPECT_EQ(CountBending(), std::pair(nTree, nTree));
    shaders.EndShotBend();
    EXPECT_EQ(CountBending().first, 0);
    set.Release();

    // A bend of one straight strip along +z that moves the picture's origin 1.5 to the right.
    std::vector<float> vShift(4 * 10, 0.0f);
    // Slot n is the n-th group of four floats, and ten slots fill the forty floats of the vector.
    const auto Slot = [&](int n, float x, float y, float z, float w) {
        std::copy_n(std::array{x, y, z, w}.data(), 4, vShift.begin() + 4 * n);
    };
    Slot(0, 1, 0, 0, 0);
    Slot(1, 1.5f, 0, 0, 0);
    Slot(2, 1, 0, 0, 0);
    Slot(3, 0, 0, 1, 0);
    for (const float fEnd : {0.0f, 100.0f})
    {
        // The strip has two joins of three slots, 4 to 6 at z 0 and 7 to 9 at z 100. The square
        // reaches from z 28 to 32 and so lies between them.
        const int nJoin = fEnd > 0.0f ? 7 : 4;
        Slot(nJoin, 0, 0, fEnd, fEnd);
        Slot(nJoin + 1, 0, 0, 1, 0);
        Slot(nJoin + 2, 1, 0, 0, 0);
    }
    const auto LeftmostCovered = [](const RylImage& image) {
        // Looks along the middle row from the left. An empty row gives the picture's width, which
        // lies to the right of any covered column.
        for (int x = 0; x < c_nSize; ++x)
            if (GetPixel(image, x) != SRgb{})
                return x;
        return c_nSize;
    };
    m_node.m_vShapes.clear();
    // A square that really stands 1.5 further right shows where the bend should put the first one.
    // It has to differ by more than 5 pixels, so that the tolerance of one pixel below still tells
    // moved from unmoved.
    m_node.AddSquare(GEOMETRY_BRANCHES, m_vecCentre + RylVector3(1.5f, 0.0f, 0.0f), 4.0f, 0);
    const int nMoved = LeftmostCovered(Render());
    ASSERT_GT(nMoved, LeftmostCovered(before) + 5);
    ShowOnly(GEOMETRY_BRANCHES);

    // The empty bend must give the old picture to the pixel, the filled one must move it, and
    // ending the bend must bring the old picture back.
    shaders.SetShotBend({});
    EXPECT_TRUE(Render() == before);
    shaders.SetShotBend(vShift);
    EXPECT_NEAR(LeftmostCovered(Render()), nMoved, 1);
    shaders.EndShotBend();
    EXPECT_TRUE(Render() == before);
    EXPECT_FALSE(shaders.ShotBendFailed());
}

TEST_F(Drawing, CardsFaceTheCameraUpright)
{
    ShowOnly(GEOMETRY_LEAF_CARDS_1, AddHalfLeafMaterial().ID);
    // Unlit drawing keeps the texture's green at exactly 200, so the probes can ask for equality
    // from every direction.
    m_model.SetRenderMode(ERenderMode::Unlit);
    m_model.SetDrawFlags(DRAW_LEAF_CARDS);
    const int nExpected = CountCovered(Render());
    for (const auto& [fAzimuth, fElevation] :
         {std::pair{0.0f, 0.0f}, {70.0f, 30.0f}, {200.0f, -50.0f}, {-90.0f, 89.0f}})
    {
        // The views include one almost straight from above. A card that did not turn would lose
        // area, and one that rolled would carry its opaque half away from the left, where the
        // probe expects green with nothing to the right.
        m_shot.m_fAzimuth = fAzimuth;
        m_shot.m_fElevation = fElevation;
        const RylImage image = Render();
        EXPECT_NEAR(CountCovered(image), nExpected, 60);
        EXPECT_EQ(GetPixel(image, c_nSize / 2 - 10), (SRgb{0, 200, 0}));
        EXPECT_EQ(GetPixel(image, c_nSize / 2 + 10), SRgb{});
    }
}

TEST_F(Drawing, RenderModesShowWhatTheyAreNamedFor)
{
    CSkin& skin = ShowOnly(GEOMETRY_BRANCHES, AddHalfLeafMaterial().ID);
    // Half open, which should show as 128 in the occlusion picture and halve the green from 200 to
    // 100 in the unlit occluded one.
    for (SSkinVertexExtra& extra : skin.Extras())
        extra.m_vecOcclusion.w = 0.5f;

    using enum ERenderMode;
    const std::pair<ERenderMode, SRgb> aCases[] = {
        {Wireframe, {0, 0, 0}}, {GeometryNormalMap, {128, 128, 255}}, {AmbientOcclusion, {128, 128, 128}},
        {Overdraw, {13, 0, 0}}, {NormalMap, {128, 128, 255}},         {UnlitOccluded, {0, 100, 0}}};
    for (const auto& [eMode, expected] : aCases)
    {
        m_model.SetRenderMode(eMode);
        const RylImage image = Render();
        const SRgb color = GetPixel(image, c_nSize / 2 - 10);
        // The three channels together may be off by 3, which leaves room for rounding. The
        // wireframe is black at the probe because that lies between its lines, so the area check
        // after it is what shows that lines were drawn.
        EXPECT_LE(std::abs(color.r - expected.r) + std::abs(color.g - expected.g) + std::abs(color.b - expected.b), 3)
            << int(eMode) << ": " << color.r << " " << color.g << " " << color.b;
        EXPECT_GT(CountCovered(image), 100);
    }
}

TEST_F(Drawing, DensityGoesFromBlueToRedAsAChartGrows)
{
    CSkin& skin = ShowOnly(GEOMETRY_BRANCHES);
    m_model.m_eRenderMode = ERenderMode::LightmapDensity;
    const auto RenderWithChart = [&](float fSide) {
        // The chart is the base mapping scaled to fSide. At 0.001 the square gets very little of
        // the lightmap and shows blue, at 1 it gets the whole and shows red.
        for (size_t i = 0; i < 4; ++i)
            skin.Extras()[i].m_vecUnwrappedUv = skin.Vertices()[i].m_vecBaseUv * fSide;
        // The coordinates of a skin that may already be in a batch were changed, so the batch has
        // to be built again.
        m_model.MarkBatchesForRebuild();
        return GetPixel(Render());
    };
    const SRgb sparse = RenderWithChart(0.001f);
    const SRgb dense = RenderWithChart(1.0f);
    EXPECT_GT(sparse.b, 2 * sparse.r);
    EXPECT_GT(dense.r, 2 * dense.b);
}

TEST_F(Drawing, ShadowsHaveTheShapeOfTheLeafThatCastsThem)
{
    ShowOnly(GEOMETRY_BRANCHES);
    m_node.AddSquare(GEOMETRY_LEAF_CARDS_1, m_vecCentre + RylVector3(0, -8, 8), 3.0f, AddHalfLeafMaterial().ID);
    // The light falls by 1 for each step along +y. The leaf is 8 nearer the camera and 8 higher,
    // so its shadow lands on the centre of the square: -8 + 8 = 0 and 8 - 8 = 0.
    m_shot.m_vecLight = {0.0f, 1.0f, -1.0f};

    const RylImage image = Render();
    // The opaque left half casts a shadow and the clear right half lets the light through. A
    // caster taken as a full square would darken both sides alike.
    EXPECT_LT(GetPixel(image, c_nSize / 2 - 8).r + 40, GetPixel(image, c_nSize / 2 + 8).r);
    // With shadows off, the left side must come up to the brightness that the lit right side had
    // before.
    m_model.SetRenderMode(ERenderMode::RealisticNoShadows);
    EXPECT_NEAR(GetPixel(Render(), c_nSize / 2 - 8).r, GetPixel(image, c_nSize / 2 + 8).r, 4);
}

TEST_F(Drawing, MoreShadowSamplesSoftenTheShadowsEdge)
{
    ShowOnly(GEOMETRY_BRANCHES);
    m_node.AddSquare(GEOMETRY_LEAF_CARDS_1, m_vecCentre + RylVector3(0, -8, 8), 3.0f, AddHalfLeafMaterial().ID);
    m_shot.m_vecLight = {0.0f, 1.0f, -1.0f};
    m_shot.m_nShadowMapSize = 128; // a texel or two across a pixel
    const auto CountPenumbra = [&](int nSamples) {
        m_app.m_nShadowSamples = nSamples;
        // The number of samples takes effect when the shaders are built again, so they are marked
        // out of date after each change.
        m_model.m_bShadersOutOfDate = true;
        const RylImage image = Render();
        const int nShadowed = GetPixel(image, c_nSize / 2 - 8).r;
        const int nLit = GetPixel(image, c_nSize / 2 + 8).r;
        // Shadow and light have to be well apart, or the margins of 5 on both sides would leave no
        // room for values in between.
        EXPECT_GT(nLit, nShadowed + 40) << nSamples;
        int nBetween = 0;
        // Runs through the 17 columns across the shadow's edge and counts those that are neither
        // fully dark nor fully lit. More samples must widen this band by at least two columns.
        for (int x = c_nSize / 2 - 8; x <= c_nSize / 2 + 8; ++x)
        {
            const int r = GetPixel(image, x).r;
            nBetween += r > nShadowed + 5 && r < nLit - 5;
        }
        return nBetween;
    };
    const int nHard = CountPenumbra(1);
    EXPECT_GT(CountPenumbra(25), nHard + 1);
}

TEST_F(Drawing, LightPassesThroughLeavesButNotThroughBark)
{
    const int nMaterialId = AddHalfLeafMaterial().ID;
    const auto GetGain = [&](EGeometryKind eKind) {
        ShowOnly(eKind, nMaterialId);
        // The last colour set is the one that the leaf material added. The two pictures differ by
        // its transmission alone, so their difference in green is the light that came through.
        SAssetColorSet& colorSet = m_model.GetAssets().GetColorSets().back();
        colorSet.UseTransmission = false;
        const int nOpaque = GetPixel(Render(), c_nSize / 2 - 10).g;
        colorSet.UseTransmission = true;
        return GetPixel(Render(), c_nSize / 2 - 10).g - nOpaque;
    };
    // The light now comes from behind the square, against the view. The leaf must gain from
    // transmission; a branch with the same material must not change at all.
    m_shot.m_vecLight = -c_vecUnitY;
    EXPECT_GT(GetGain(GEOMETRY_LEAF_MESHES_1), 40);
    EXPECT_EQ(GetGain(GEOMETRY_BRANCHES), 0);
}

TEST_F(Drawing, AWeldShowsTheParentsTexture)
{
    SAssetMaterial& material = AddHalfLeafMaterial();
    for (SSkinVertex& vertex : ShowOnly(GEOMETRY_BRANCHES, material.ID).Vertices())
    {
        // The blend coordinates point into the green half of the texture, and a weight of 0 gives
        // the whole surface to them. The right half, clear by its own coordinates, therefore shows
        // green until blending is switched off.
        vertex.m_vecBlendUv = {0.25f, 0.5f};
        vertex.m_fBlendWeight = 0.0f;
    }
    EXPECT_GT(GetPixel(Render(), c_nSize / 2 + 10).g, 0);
    material.BlendBranchIntersections = false;
    EXPECT_EQ(GetPixel(Render(), c_nSize / 2 + 10).g, 0);
}

TEST_F(Drawing, ATurningLeafShowsItsDetailLayerAsFarAsItHasTurned)
{
    SAssetMaterial& material = AddHalfLeafMaterial();
    RylImage autumn(16, 16, 4);
    for (int i = 0; i < 16 * 16; ++i)
    {
        // Red and opaque all over, so it cannot be taken for the green of the diffuse layer.
        autumn.GetPixel(i % 16, i / 16)[2] = 200;
        autumn.GetPixel(i % 16, i / 16)[3] = 255;
    }
    ASSERT_TRUE(autumn.Save(m_folder.Path() + "/autumn.tga"));
    material.SetLayerFilename(LAYER_DETAIL, m_folder.Path() + "/autumn.tga");
    m_model.GetAssets().RequestTextureUpdate();
    m_model.SetRenderMode(ERenderMode::Unlit);
    // Changed on a copy and handed back through the setter, so the model learns of the new season
    // setting.
    STimelineData timeline = m_model.m_sTimelineData;
    timeline.m_bSeason = true;
    m_model.SetTimelineData(timeline);

    CSkin& skin = ShowOnly(GEOMETRY_LEAF_MESHES_1, material.ID);
    for (const auto& [fTurned, expected] : {std::pair{0.0f, SRgb{0, 200, 0}}, {1.0f, SRgb{200, 0, 0}}})
    {
        // The detail coordinates carry how far the leaf has turned, and a mark that says so.
        for (SSkinVertex& vertex : skin.Vertices())
            vertex.m_vecDetailUv = {fTurned, -1000.0f};
        m_model.MarkBatchesForRebuild();
        EXPECT_EQ(GetPixel(Render(), c_nSize / 2 - 10), expected) << fTurned;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Drawing, GeometryShrinksTowardsTheNextLevelOfDetail)
{
    m_model.SetLodEnabled(true);
    m_model.SetLodCount(2);
    m_model.m_sLod.m_ePreviewStyle = ELodPreviewStyle::Manual;
    m_model.m_sLod.m_fTransitionWidth = 1.0f;
    for (const EGeometryKind eKind : {GEOMETRY_BRANCHES, GEOMETRY_LEAF_CARDS_1})
    {
        ShowOnly(eKind);
        m_model.m_sLod.m_fManualFraction = 0.0f;
        const int nFull = CountCovered(Render());
        // Halfway through the transition the square's sides are half as long, which leaves a
        // quarter of its area.
        m_model.m_sLod.m_fManualFraction = 0.5f;
        EXPECT_NEAR(CountCovered(Render()), nFull / 4, 60);
    }
}

TEST_F(Drawing, TheSelectionAndTheEditTargetAreOutlined)
{
    ShowOnly(GEOMETRY_BRANCHES);
    const auto CountColor = [&](SRgb wanted) {
        return CountPixels(Render(), [&](const SRgb& color) { return color == wanted; });
    };
    m_node.GetGenerator()->SetSelected(true);
    // Selecting alone does not go into the next picture by itself here; the highlight is asked to
    // be rebuilt.
    m_model.RequestHighlightRebuild();
    for (const int nStyle : {1, 2, 4})
    {
        m_model.SetHighlightStyle(nStyle);
        const int nCyan = CountColor({0, 255, 255});
        // The upper bound tells an outline from a fill, as the square itself covers more than 1000
        // pixels.
        EXPECT_TRUE(nCyan > 30 && nCyan < 500) << nStyle << ": " << nCyan;
    }

    // An edit keeps the outline, unless the preference asks that an edit hide it.
    m_model.OnObjectRecalculated();
    EXPECT_GT(CountColor({0, 255, 255}), 30);
    // The preference is looked at when an object is recalculated, so that call is made again
    // before the outline is counted.
    m_app.m_bHighlightSelectedGeneratorsNodes = false;
    m_model.OnObjectRecalculated();
    EXPECT_EQ(CountColor({0, 255, 255}), 0);
    EXPECT_EQ(CountColor({255, 255, 255}), 0);
    // The node being edited by hand is outlined in white even though the outline of the selection
    // is hidden. The count of white pixels was 0 just before.
    m_model.SetHandDrawnEditNode(&m_node);
    EXPECT_GT(CountColor({255, 255, 255}), 100);
}

// Only a band left of the card's middle is drawn: the outline keeps to it, and does not run along the card's edges.
TEST_F(Drawing, TheSelectionOutlinesWhatACutOutCardDraws)
{
    // Columns 3 to 5 of 16 are opaque, which is from 3/16 to 6/16 of the card's width and so
    // wholly left of the middle.
    const int nMaterial = AddLeafMaterial(3, 6).ID;
    m_node.GetGenerator()->SetSelected(true);
    for (const EGeometryKind eKind : {GEOMETRY_FRONDS, GEOMETRY_LEAF_CARDS_1, GEOMETRY_LEAF_CARDS_2})
    {
        ShowOnly(eKind, nMaterial);
        m_model.RequestHighlightRebuild();
        const RylImage image = Render();
        int nLeft = 0;
        int nRight = 0;
        for (int i = 0; i < c_nSize * c_nSize; ++i)
        {
            if (GetPixel(image, i % c_nSize, i / c_nSize) == SRgb{0, 255, 255})
                ++(i % c_nSize < c_nSize / 2 ? nLeft : nRight);
        }
        // An outline along the card's own edges would put about as many pixels on the right as on
        // the left. A few may stray over, but fewer than a quarter.
        EXPECT_GT(nLeft, 60) << eKind;
        EXPECT_LT(nRight, nLeft / 4) << eKind;
    }
}

TEST_F(Drawing, OnlyTheNodesDrawForPicking)
{
    ShowOnly(GEOMETRY_BRANCHES);
    Render();
    // A copy of the view that the render before has set up, so the picking flag does not stay in
    // the renderer.
    SCameraView view = m_renderer.GetView();
    view.m_bPicking = true;
    const COffscreenTarget& target = m_renderer.GetTarget();
    const COffscreenTarget::CScope scope(target);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Drawing the whole model leaves the pixel at its cleared value in a picking view, so the node
    // is drawn by its own call after the pick colour is set.
    m_model.Draw(0, false, view);
    EXPECT_EQ(target.ReadPixel(c_nSize / 2, c_nSize / 2), 0u);
    m_model.GetShaderManager().SetVector4(EShaderUniformSlot::PickColor, 7 / 255.0f, 1 / 255.0f, 0.0f, 0.0f);
    m_node.Draw(0, false, view);
    // Red is in the lowest byte: 7 + 1 * 256 is 0x107. The highest byte reads FF although the
    // fourth component was set to 0.
    EXPECT_EQ(target.ReadPixel(c_nSize / 2, c_nSize / 2), 0xFF000107u);
}

// ---- Wind ----

TEST_F(Drawing, WindMovesTheTreeAndCalmLeavesItStill)
{
    ShowOnly(GEOMETRY_BRANCHES);
    SetProperty(m_model.GetFan(), "Presets:Style", 256);
    const auto Moves = [&] {
        // Time is moved on before the first picture, so a change of the setting has a while to
        // take hold. The two pictures are then half a unit apart, and any difference between them
        // is motion.
        m_shot.m_fTime += 20.0f;
        const RylImage before = Render();
        m_shot.m_fTime += 0.5f;
        return Render() != before;
    };
    SetProperty(m_model.GetFan(), "Settings:Enabled", 1);
    EXPECT_TRUE(Moves());
    SetProperty(m_model.GetFan(), "Settings:Enabled", 0);
    EXPECT_FALSE(Moves());
}

TEST_F(Drawing, EveryWindOptionBuildsAndChangesThePicture)
{
    // Each option is tried on top of those that it refines.
    struct SCase
    {
        std::string m_strOption;
        // The options that have to be on for this one to show. The picture drawn with them alone
        // is what the option must change.
        std::vector<std::string> m_vBase;
        EGeometryKind m_eKind = GEOMETRY_BRANCHES;
    };
    std::vector<SCase> vCases = {{"GLOBAL_WIND", {}},
                                 {"GLOBAL_PRESERVE_SHAPE", {"GLOBAL_WIND"}},
                                 {"FROND_RIPPLE_ONE_SIDED", {}, GEOMETRY_FRONDS},
                                 {"FROND_RIPPLE_TWO_SIDED", {"FROND_RIPPLE_ONE_SIDED"}, GEOMETRY_FRONDS},
                                 {"FROND_RIPPLE_ADJUST_LIGHTING", {"FROND_RIPPLE_ONE_SIDED"}, GEOMETRY_FRONDS},
                                 {"ROLLING", {"BRANCH_1_SIMPLE"}}};
    // Adds eleven cases for each of the two levels, 22 in all, which with the six above makes 28.
    for (const std::string n : {"1", "2"})
    {
        const std::string strBranch = "BRANCH_" + n + "_";
        vCases.push_back({strBranch + "SIMPLE", {}});
        for (const char* pszOption : {"DIRECTIONAL", "DIRECTIONAL_FROND", "WHIP", "OSC_COMPLEX"})
            vCases.push_back({strBranch + pszOption, {strBranch + "SIMPLE"}});
        vCases.push_back({strBranch + "TURBULENCE", {strBranch + "DIRECTIONAL"}});

        const EGeometryKind eKind = n == "1" ? GEOMETRY_LEAF_MESHES_1 : GEOMETRY_LEAF_CARDS_2;
        for (const char* pszOption :
             {"LEAF_RIPPLE_VERTEX_NORMAL_", "LEAF_RIPPLE_COMPUTED_", "LEAF_TUMBLE_", "LEAF_TWITCH_"})
            vCases.push_back({pszOption + n, {}, eKind});
        vCases.push_back({"LEAF_OCCLUSION_" + n, {"LEAF_TUMBLE_" + n}, eKind});
    }
    // An option added to the enumeration without a case here stops the test.
    ASSERT_EQ(vCases.size(), size_t(WIND_OPTION_COUNT));

    // The wind's values are set by hand, to a moment at which every motion is under way.
    ShowOnly(GEOMETRY_BRANCHES);
    m_model.SetRenderMode(ERenderMode::RealisticNoShadows);
    // This render sets the uniforms of the view. The wind's values are written after it, and the
    // draws below go past the model, so they find the values set here.
    Render();
    CShaderManager& shaders = m_model.GetShaderManager();
    shaders.SetComponent(EShaderUniformSlot::WindTime, 3, 1.0f);
    for (auto eSlot = EShaderUniformSlot::WindFirst; eSlot <= EShaderUniformSlot::WindLast; eSlot = eSlot + 1)
        shaders.SetVector4(eSlot, 0.4f, 0.45f, 0.3f, 0.35f);
    // These single values go over the ones that the loop has just given to the whole range, so
    // they must follow it.
    shaders.SetVector4(EShaderUniformSlot::WindFirst, 1.0f, 0.0f, 0.0f, 1.0f);
    shaders.SetVector4(EShaderUniformSlot::WindFirst + 1, 0.4f, 1.0f, 1.0f / 30.0f, 2.0f);
    shaders.SetVector3(EShaderUniformSlot::WindFirst + 5, 5.0f, 0.0f, 30.0f);
    shaders.SetFloat(EShaderUniformSlot::WindFirst + 6, 0.1f);

    const auto RenderWith = [&](const std::vector<std::string>& vOptions, EGeometryKind eKind) {
        CShaderSet set;
        // Each picture has a shader set and a buffer of its own, released when the lambda ends. If
        // the build fails, nothing is drawn, and the area check catches the black picture.
        EXPECT_TRUE(set.Build(shaders, GetShaderFolder(), {5, vOptions, true, true})) << shaders.GetLastError();
        CRenderBuffer buffer;
        buffer.AppendSkin(ShowOnly(eKind), false);
        const COffscreenTarget::CScope scope(m_renderer.GetTarget());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (const CShader* pShader = set.GetForKind(eKind, EShaderVariant::Lit); pShader && pShader->Bind())
            buffer.Draw();
        CShader::Unbind();
        return m_renderer.GetTarget().ReadImage();
    };
    std::map<std::pair<std::vector<std::string>, EGeometryKind>, RylImage> mapBases;
    for (SCase& test : vCases)
    {
        // Cases with the same base and kind share one picture. The entry starts empty and is drawn
        // on first use. The key is copied before the option is added to m_vBase, and a map does
        // not move its entries when others join.
        RylImage& base = mapBases[{test.m_vBase, test.m_eKind}];
        if (base.IsEmpty())
            base = RenderWith(test.m_vBase, test.m_eKind);
        test.m_vBase.push_back(test.m_strOption);
        const RylImage image = RenderWith(test.m_vBase, test.m_eKind);
        EXPECT_TRUE(image != base) << test.m_strOption;
        EXPECT_GT(CountCovered(image), 500) << test.m_strOption;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Drawing, WithoutVertexTexturesOnlyRollingWindIsDropped)
{
    const std::string strFolder = m_folder.Path() + "/";
    // The test works on a copy of the folder, since the next lines damage two of its files.
    std::filesystem::copy(GetShaderFolder(), strFolder);

    CShaderSet set;
    CShaderManager& shaders = m_model.GetShaderManager();
    // Each stream is a temporary that closes at the end of its line, so the text is on disk before
    // the build reads it. The unreadable rolling file must do no harm, because without vertex
    // textures rolling is dropped.
    std::ofstream(strFolder + "rolling.fx") << "not a shader\n";
    std::ofstream(strFolder + "fs_pick.fx", std::ios::app) << "#ifndef SEASON_BLENDING\n#error\n#endif\n";
    EXPECT_TRUE(set.Build(shaders, strFolder, {1, {"ROLLING"}, false, true})) << shaders.GetLastError();
    EXPECT_TRUE(set.LacksVertexTextures() && m_app.Printed("VTF unavailable"));

    // The default options do not define SEASON_BLENDING, so the added lines stop this build. It
    // leaves no program of the earlier, successful build in the set, and the error names the file
    // at fault.
    EXPECT_FALSE(set.Build(shaders, strFolder, {}));
    EXPECT_EQ(set.Get(EShaderFamily::GroundPlane, EShaderVariant::Lit), nullptr);
    EXPECT_NE(shaders.GetLastError().find("fs_pick.fx"), std::string::npos);
}

// Leaf cards go a run at a time, the nearest first, whatever their order in the buffer: the picture is the one that the
// buffer's order draws, and of a stack stored from the back the depth test lets through little more than the front.
// One buffer is drawn again as the view turns, from buffer objects and from memory, in triangles and in quads.
TEST_F(Drawing, LeafCardsGoNearestFirstToThePictureOfTheBuffersOrder)
{
    m_model.SetRenderMode(ERenderMode::Unlit);
    ShowOnly(GEOMETRY_LEAF_CARDS_1);
    Render(); // for the view and the programs' uniforms
    const SCameraView& view = m_renderer.GetView();
    CShaderSet set;
    CShaderManager& shaders = m_model.GetShaderManager();
    ASSERT_TRUE(set.Build(shaders, GetShaderFolder(), {})) << shaders.GetLastError();

    // The picture, and the fragments that passed the depth test. Without a direction, the buffer's own order.
    const auto DrawCards = [&](CRenderBuffer& buffer, std::optional<RylVector3> oDirection) {
        const COffscreenTarget::CScope scope(m_renderer.GetTarget());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The depth test is switched on for this draw and off again after it. The query counts the
        // samples that pass, which shows how much was drawn over; reading its result waits until
        // the drawing is done.
        glEnable(GL_DEPTH_TEST);
        GLuint uiQuery = 0;
        glGenQueries(1, &uiQuery);
        glBeginQuery(GL_SAMPLES_PASSED, uiQuery);
        if (const CShader* pShader = set.GetForKind(GEOMETRY_LEAF_CARDS_1, EShaderVariant::Lit);
            pShader && pShader->Bind())
            oDirection ? buffer.DrawNearestFirst(view.m_vecPosition, *oDirection) : buffer.Draw();
        CShader::Unbind();
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint uiPassed = 0;
        glGetQueryObjectuiv(uiQuery, GL_QUERY_RESULT, &uiPassed);
        glDeleteQueries(1, &uiQuery);
        glDisable(GL_DEPTH_TEST);
        return std::pair{m_renderer.GetTarget().ReadImage(), int(uiPassed)};
    };

    // The camera looks along +y: each list goes from the back to the front, in runs of many cards. The stack's nearest
    // run holds its four front cards, in triangles (32 cards a run) and in quads (64) alike.
    std::vector<RylVector3> vStack;
    // The cards go from 2 behind the centre to about 1.93 in front of it. 132 is 4 * 32 + 4 and
    // also 2 * 64 + 4, so the last run has four cards either way.
    for (int i = 0; i < 132; ++i)
        vStack.push_back(m_vecCentre + RylVector3(0.0f, 2.0f - 0.03f * float(i), 0.0f));
    std::vector<RylVector3> vSpread; // side by side, so that every card shows
    // Twelve cards a row at a spacing of 0.45, more than their side of 0.4. 145 leaves a last run
    // of 17 after runs of 32 or of 64.
    for (int i = 0; i < 145; ++i)
        vSpread.push_back(m_vecCentre +
                          RylVector3(0.45f * float(i % 12 - 6), 2.0f - 0.02f * float(i), 0.45f * float(i / 12 - 6)));

    for (const auto& [bBuffers, bQuads] : {std::pair{true, false}, {true, true}, {false, false}, {false, true}})
    {
        m_app.m_bVertexBuffers = bBuffers;
        CRenderBuffer buffer;
        const auto Fill = [&](const std::vector<RylVector3>& vCentres, float fSide) {
            // The buffer is filled from empty each time, so the second filling also shows that
            // nothing of the first is left behind.
            m_node.m_vShapes.clear();
            buffer.Clear();
            for (const RylVector3& vecCentre : vCentres)
                buffer.AppendSkin(m_node.AddSquare(GEOMETRY_LEAF_CARDS_1, vecCentre, fSide, 0, bQuads), false);
        };

        Fill(vStack, 4.0f);
        const auto [stored, nStoredPassed] = DrawCards(buffer, std::nullopt);
        EXPECT_GT(CountCovered(stored), 1000);
        for (const float fTurn : {1.0f, -1.0f, 1.0f}) // the view turned round and back: the runs go again
        {
            // With the direction reversed, the runs come in the order in which they are stored, so
            // as many samples pass as without sorting. In the true direction the four front cards
            // go first and hide nearly all of the other 128, hence fewer than a tenth.
            const auto [image, nPassed] = DrawCards(buffer, view.m_vecDirection * fTurn);
            EXPECT_TRUE(image == stored) << bBuffers << bQuads << fTurn;
            if (fTurn > 0.0f)
                EXPECT_LT(nPassed * 10, nStoredPassed) << bBuffers << bQuads;
            else
                EXPECT_EQ(nPassed, nStoredPassed) << bBuffers << bQuads;
        }

        Fill(vSpread, 0.4f); // the same buffer refilled, with a short last run
        const RylImage spread = DrawCards(buffer, std::nullopt).first;
        // At least 12 pixels a card on average, so the spread cards do show and a wrong order of
        // runs could not hide behind an empty picture.
        EXPECT_GT(CountCovered(spread), 145 * 12);
        EXPECT_TRUE(DrawCards(buffer, view.m_vecDirection).first == spread) << bBuffers << bQuads;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The leaves may be drawn before the branches; whatever the order, a branch behind a leaf card shows through its
// cut-out, and blending, which would then have nothing behind the card to blend with, keeps the batches' order.
TEST_F(Drawing, ABranchBehindALeafShowsThroughItsCutOutInEveryTransparencyStyle)
{
    m_model.SetRenderMode(ERenderMode::Unlit);
    m_node.m_vShapes.clear();
    m_node.AddSquare(GEOMETRY_BRANCHES, m_vecCentre + RylVector3(0.0f, 1.0f, 0.0f), 4.0f);
    // The branch's colour is measured while it stands alone. It must be neither black nor the
    // leaf's green, or the probes below could not tell the branch from the background or the leaf.
    const SRgb branch = GetPixel(Render(), c_nSize / 2 + 10);
    ASSERT_NE(branch, SRgb{});
    ASSERT_NE(branch, (SRgb{0, 200, 0}));
    m_node.AddSquare(GEOMETRY_LEAF_CARDS_1, m_vecCentre, 4.0f, AddHalfLeafMaterial().ID);

    using enum ETransparencyStyle;
    for (const ETransparencyStyle eStyle : {AlphaToCoverage, AlphaTest, Blend, BlendAndAlphaTest})
    {
        m_model.m_eTransparencyStyle = eStyle;
        const RylImage image = Render();
        // The opaque half of the card must cover the branch and the clear half must show it
        // unchanged, in blending as well as in the styles that cut the leaf out.
        EXPECT_EQ(GetPixel(image, c_nSize / 2 - 10), (SRgb{0, 200, 0})) << int(eStyle);
        EXPECT_EQ(GetPixel(image, c_nSize / 2 + 10), branch) << int(eStyle);
    }
}
