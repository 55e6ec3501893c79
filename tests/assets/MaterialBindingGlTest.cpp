/*
 * Binds materials in a live OpenGL context and reads back what the texture units and the
 * framebuffer then hold. The fixture writes two pictures, makes one material of them and uploads
 * its textures, and each test then binds with different flags and compares colours. Bound
 * textures, the active unit and the last bound material persist between calls, so the order of the
 * steps within a test matters. Drawing is checked without shaders as well, where fixed-function
 * state decides the colour.
 */
#include "support/gl/GlFixture.h"

#include "assets/MeshDisplayList.h"
#include "gl/ShaderManager.h"
#include "support/assets/AssetFiles.h"

namespace
{

constexpr uint32_t c_uiTextured = SMaterialBinding::c_uiTextures | SMaterialBinding::c_uiLighting;

// A material with a red diffuse image and a green detail image.
class MaterialBinding : public CGlTest
{
protected:
    void SetUp() override
    {
        CGlTest::SetUp();
        // Written before the material is made, since AddMaterialFromImage looks for companion
        // pictures beside the one it is given.
        m_folder.Write("a_Detail.tga", SolidTarga(0xff00ff00));
        m_nMaterialId = m_assets.AddMaterialFromImage(m_folder.Write("a.tga", SolidTarga(0xffff0000)),
                                                      m_assets.GetColorSets()[0].ID, true);
        // Without this the layers would have file names but no textures to bind.
        m_assets.UpdateTextures();
    }

    // The first texel of what each of the five material units holds.
    static std::vector<uint32_t> BoundTexels()
    {
        std::vector<uint32_t> vTexels;
        // Runs downwards and inserts at the front, so the result is in unit order while unit 0 is
        // left active. The anisotropy query in the first test relies on that to ask about the
        // diffuse texture.
        for (int nUnit = 4; nUnit >= 0; --nUnit)
        {
            glActiveTexture(GL_TEXTURE0 + nUnit);
            // glGetTexImage writes the whole top level, so a texture larger than 64 x 64 bound
            // here would overrun the buffer.
            std::vector<uint32_t> vImage(64 * 64);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, vImage.data());
            vTexels.insert(vTexels.begin(), vImage[0]);
        }
        return vTexels;
    }

    CTempFolder m_folder;
    CAssets m_assets;
    CShaderManager m_shaders;
    int m_nMaterialId = 0;
};

} // namespace

TEST_F(MaterialBinding, UnitsHoldTheLayersOrTheirDefaults)
{
    // Texels are read as RGBA bytes into an integer, so on a little-endian machine red is the
    // lowest byte, unlike the colours given to SolidTarga. This is red 0x80, green 0x80, blue
    // 0xff: a normal pointing straight out.
    constexpr uint32_t c_uiFlat = 0xffff8080;
    constexpr uint32_t c_uiNoDetail = 0x00ffffff;
    SMaterialBinding binding{.m_nMaterialId = m_nMaterialId, .m_uiDrawFlags = c_uiTextured};
    m_assets.SetAnisotropyLevel(1);
    m_assets.BindMaterialForDrawing(binding, &m_shaders);
    // Units 0 and 2 hold the material's own two pictures; the others have no picture and get
    // defaults.
    EXPECT_EQ(BoundTexels(), (std::vector{c_uiRed, c_uiFlat, c_uiGreen, c_uiFlat, c_uiClear}));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE) && GetInteger(GL_CULL_FACE_MODE) == GL_BACK);
    if (GLEW_EXT_texture_filter_anisotropic)
    {
        GLfloat fAnisotropy = 0.0f;
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &fAnisotropy);
        const std::string_view strRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // Level 1 asks for 2 samples, but the software renderer llvmpipe is expected to stay at 1.
        EXPECT_EQ(fAnisotropy, strRenderer.starts_with("llvmpipe") ? 1.0f : 2.0f);
    }

    binding.m_bLightmapDensity = true;
    // Switching the layer off makes unit 0 fall back to white although the red texture is still
    // loaded, and the density view takes the green picture off unit 2.
    m_assets.FindMaterial(m_nMaterialId)->Layers[LAYER_DIFFUSE].Enabled = false;
    m_assets.BindMaterialForDrawing(binding, &m_shaders);
    EXPECT_EQ(BoundTexels()[0], c_uiWhite);
    EXPECT_NE(BoundTexels()[2], c_uiGreen);

    // The density flag is still set, so this also shows that turning textures off wins over it.
    binding.m_bTexturesOff = true;
    m_assets.BindMaterialForDrawing(binding, &m_shaders);
    EXPECT_EQ(BoundTexels(), (std::vector{c_uiWhite, c_uiFlat, c_uiNoDetail, c_uiFlat, c_uiNoDetail}));
    EXPECT_EQ(m_app.m_strOutput, "");
}

TEST_F(MaterialBinding, WithoutShadersAnIconMeshShowsTheTextureOrTheHighlight)
{
    // One triangle; each corner has a position, a normal and a texture coordinate. It surrounds
    // the origin, and its corners run counterclockwise, so back-face culling keeps it.
    const GLuint uiList =
        LoadModelDisplayList(m_folder.Write("a.qhg", "1\n-3 -1 0 0 0 1 0 0\n3 -1 0 0 0 1 1 0\n0 3 0 0 0 1 0 1\n"));
    // Fixed-function drawing samples a texture only while GL_TEXTURE_2D is enabled.
    const CGlEnableGuard texturing(GL_TEXTURE_2D, true);
    const auto Draw = [&](const SMaterialBinding& binding) {
        Clear();
        m_assets.BindMaterialForDrawing(binding, nullptr);
        glCallList(uiList);
        return Pixel(32, 32);
    };
    EXPECT_EQ(Draw({.m_nMaterialId = m_nMaterialId, .m_uiDrawFlags = c_uiTextured}), c_uiRed);
    EXPECT_EQ(Draw({.m_nMaterialId = m_nMaterialId, .m_bHighlightSelection = true}), c_uiGreen | c_uiBlue);

    // A missing file still yields a valid list, so callers can call it without a check; the
    // failure shows only in the output.
    EXPECT_TRUE(glIsList(LoadModelDisplayList(m_folder.Path("gone.qhg"))));
    EXPECT_TRUE(m_app.Printed("Failed to load model"));
}

TEST_F(MaterialBinding, AnUnknownMaterialIsReportedOnceAndCanBePicked)
{
    // The "no material" id passes silently and 9999 is reported on its first use only, so three
    // binds make one error.
    for (const int nId : {c_nNoMaterialId, 9999, 9999})
        m_assets.BindMaterialForDrawing({.m_nColorSetId = 4, .m_nMaterialId = nId}, &m_shaders);
    EXPECT_EQ(m_app.GetErrorCount(), 1);
    EXPECT_TRUE(m_app.Printed("Unknown material/color id [9999]."));

    // Must come before the next bind, which changes what is bound. The saved pair stays 9999 and 4
    // afterwards, so even an unknown id is remembered as asked for.
    m_assets.SaveBoundMaterial();
    m_assets.BindMaterialDiffuse(1, m_nMaterialId, c_uiTextured, nullptr);
    EXPECT_EQ(BoundTexels()[0], c_uiRed);
    EXPECT_EQ(std::pair(m_assets.GetSavedMaterialId(), m_assets.GetSavedColorSetId()), std::pair(9999, 4));
}
