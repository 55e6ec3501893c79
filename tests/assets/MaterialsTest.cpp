/*
 * Covers how materials are made from picture files, how they are numbered for export, and how
 * their settings turn into shader uniforms. Making a material records only names and layers;
 * UpdateTextures then loads the pictures, which is why sizes and detail use are asked for after
 * it. The files beside a picture matter as much as the picture itself, so each test sets out its
 * folder before adding anything. Expected uniforms depend on the draw flags and the bake pass
 * together.
 */
#include "support/assets/AssetFiles.h"

#include "assets/MaterialShading.h"
#include "gl/ShaderManager.h"

using Materials = CAssetsTest;
using SVector = std::array<float, 4>;
using SSize = std::array<float, 2>;

TEST_F(Materials, AnImageBringsItsCompanions)
{
    // The unusual 8 x 2 size lets the later size check prove that it comes from this picture.
    const std::string strImage = m_folder.Write("leaf.tga", SolidTarga(0xff00ff00, 8, 2));
    for (const char* pszName : {"leaf_Normal.tga", "leaf_Specular.tga", "leaf_Detail.tga"})
        m_folder.Write(pszName, SolidTarga(0xffffffff));

    const int nId = m_assets.AddMaterialFromImage(strImage, 5, false);
    const SAssetMaterial& material = *m_assets.FindMaterial(nId);
    EXPECT_EQ(material.Name, "leaf");
    EXPECT_EQ(material.ColorID, 5);
    EXPECT_EQ(material.Layers[LAYER_SPECULAR].Filename, m_folder.Path("leaf_Specular.tga"));
    // With false as the last argument the normal layer stays disabled, although leaf_Normal.tga
    // lies beside the picture.
    EXPECT_FALSE(material.Layers[LAYER_NORMAL].Enabled);
    EXPECT_FALSE(CAssets::HasTextureFilename(material, LAYER_DETAIL_NORMAL));

    m_assets.UpdateTextures();
    // The second call finds nothing new to load, so the notice below appears once, not twice.
    m_assets.UpdateTextures();
    EXPECT_EQ(m_strNotices, "materials ");
    EXPECT_EQ(m_assets.GetMaterialTextureSize(nId), (SSize{8, 2}));
    EXPECT_TRUE(m_assets.MaterialUsesDetail(nId));

    // The name is cut at the last dot before the folders are dropped: "C:/tex.old/bark" becomes
    // "C:/tex" and then "tex". A dot in a folder name therefore shortens the result when the file
    // has no extension.
    EXPECT_EQ(m_assets.FindMaterial(m_assets.AddMaterialFromImage("C:/tex.old/bark", -1, true))->Name, "tex");
    // The two escaped bytes are one UTF-8 letter outside ASCII, which is enough to refuse the
    // name.
    EXPECT_EQ(m_assets.AddMaterialFromImage("/gr\xc3\xbcn.tga", -1, true), c_nNoAssetId);
    EXPECT_TRUE(m_app.Printed("contains invalid characters"));
}

// Given its pictures, a material wears those and looks for none beside them.
TEST_F(Materials, PicturesGivenAreWornAloneOnTheirLayers)
{
    const std::string strImage = m_folder.Write("leaf.tga", SolidTarga(0xff00ff00, 8, 2));
    const std::string strNormal = m_folder.Write("leaf normal map.tga", SolidTarga(0xffff8080));
    // Decoys with suffixes that a search for companions could pick up; none of them may turn up on
    // a layer below.
    for (const char* pszName : {"leaf_Normal.tga", "leaf_Spec.tga", "leaf_Detail.tga", "leaf_Detail_Normal.tga"})
        m_folder.Write(pszName, SolidTarga(0xffffffff));

    // The list is in layer order, diffuse first and then normal. It may be shorter than the number
    // of layers, and the rest stay empty.
    const int nId = m_assets.AddMaterialFromImages({strImage, strNormal}, 5);
    const SAssetMaterial& material = *m_assets.FindMaterial(nId);
    EXPECT_EQ(material.Name, "leaf");
    EXPECT_EQ(material.ColorID, 5);
    for (const ETextureLayer eLayer : c_aeTextureLayers)
    {
        EXPECT_EQ(material.Layers[eLayer].Filename, eLayer == LAYER_DIFFUSE  ? strImage
                                                    : eLayer == LAYER_NORMAL ? strNormal
                                                                             : "")
            << eLayer;
        // Layers without a picture are enabled too, so Enabled alone does not tell whether a layer
        // has one.
        EXPECT_TRUE(material.Layers[eLayer].Enabled) << eLayer;
    }
    m_assets.UpdateTextures();
    EXPECT_EQ(m_assets.GetMaterialTextureSize(nId), (SSize{8, 2}));
    EXPECT_FALSE(m_assets.MaterialUsesDetail(nId));

    // Without a colour picture, or with a name that a material cannot take on any layer, none is made.
    const size_t uiMaterials = m_assets.GetMaterials().size();
    EXPECT_EQ(m_assets.AddMaterialFromImages({"", strNormal}, -1), c_nNoAssetId);
    // The bad name is in the fourth place, so names are checked on every layer given, not just on
    // the first.
    EXPECT_EQ(m_assets.AddMaterialFromImages({strImage, "", "", "/gr\xc3\xbcn.tga"}, -1), c_nNoAssetId);
    EXPECT_TRUE(m_app.Printed("contains invalid characters"));
    // A refused call must not leave a half-made material in the list.
    EXPECT_EQ(m_assets.GetMaterials().size(), uiMaterials);
}

TEST_F(Materials, ASubstanceReplacesTheImageAndIsReportedOnceAsUnreadable)
{
    const int nId = m_assets.AddMaterialFromImage(m_folder.Write("bark.tga", SolidTarga(0xffffffff)), -1, true);
    m_assets.UpdateTextures();
    // Shares the stem of bark.tga, which is how the switch below finds it. Its contents cannot be
    // read, so the load has to fail.
    m_folder.Write("bark.sbsar", "not an image");

    m_assets.SwitchMaterialsToSubstances();
    m_assets.UpdateTextures();
    // Forces another round of loading, so the failing file comes up again; the single warning
    // counted below shows that it is not reported twice.
    m_assets.RequestTextureUpdate();
    m_assets.UpdateTextures();
    // With nothing readable, the material reports 128 x 128 rather than the size of the earlier
    // image.
    EXPECT_EQ(m_assets.GetMaterialTextureSize(nId), (SSize{128, 128}));
    EXPECT_TRUE(m_app.Printed("bark.sbsar] failed to load"));
    EXPECT_EQ(m_app.GetWarningCount(), 1);
}

TEST_F(Materials, ExportNumbersFollowTheOrderOfFirstRequest)
{
    NewMaterial("Blended", 12);
    // A braced list is evaluated from left to right, which the test needs because a number is
    // given out on first request. Colour 12 has a material, so the last flag earns it a separate
    // number, 3; colour 5 has none and keeps its 2.
    const std::vector<int> vNumbers = {
        m_assets.GetExportMaterialIndex(12, false, false), m_assets.GetExportMaterialIndex(5, false, false),
        m_assets.GetExportMaterialIndex(12, false, false), m_assets.GetExportMaterialIndex(12, false, true),
        m_assets.GetExportMaterialIndex(5, false, true)};
    EXPECT_EQ(vNumbers, (std::vector<int>{1, 2, 1, 3, 2}));
}

TEST_F(Materials, UniformsAnswerToTheRenderModeAndTheBakePass)
{
    using enum EShaderUniformSlot;
    SAssetMaterial material;
    material.UseColorAdjustment = true;
    material.ColorAdjustment = 0xff0000ff;
    material.ColorAdjustmentAmount = 0.25f;
    SAssetColorSet colorSet = CAssets::GetNoneColorSet();
    // Ambient is linked below, so this green is also what the first case expects as the ambient
    // colour.
    colorSet.Diffuse = colorSet.Specular = 0xff00ff00;
    colorSet.LinkedAmbient = true;

    constexpr uint32_t c_uiLit = SMaterialBinding::c_uiLighting | SMaterialBinding::c_uiTextures;
    constexpr uint32_t c_uiWireframe = c_uiLit | SMaterialBinding::c_uiFlatColor;
    // Colours are packed with red in the lowest byte, so 0xff0000ff becomes 1, 0, 0, and the
    // amount 0.25 takes the place of alpha. Flat colour clears the adjustment and turns diffuse
    // white. The specular pass makes specular white and diffuse black, so that only the specular
    // part remains in the bake.
    const struct
    {
        uint32_t uiFlags;
        EBakePass eBakePass;
        EShaderUniformSlot eSlot;
        SVector expected;
    } aCases[] = {{c_uiLit, EBakePass::None, MaterialAmbient, {0, 1, 0, 1}},
                  {c_uiLit, EBakePass::None, MaterialLighting, {1.3f, 13.6f, 0.5f, 0.75f}},
                  {c_uiLit, EBakePass::None, MaterialSurface, {0.5f, 1, 1.5f, 1}},
                  {c_uiLit, EBakePass::None, ColorAdjustment, {1, 0, 0, 0.25f}},
                  {c_uiWireframe, EBakePass::None, ColorAdjustment, {0, 0, 0, 0}},
                  {c_uiWireframe, EBakePass::None, MaterialDiffuse, {1, 1, 1, 1}},
                  {c_uiLit, EBakePass::Specular, MaterialSpecular, {1, 1, 1, 1}},
                  {c_uiLit, EBakePass::Specular, MaterialDiffuse, {0, 0, 0, 1}},
                  {c_uiLit, EBakePass::Transmission, MaterialTransmission, {1, 1, 1, 1}}};
    // Shared by all the cases, so a value that one call failed to write would show as a leftover:
    // the wireframe case expects zeros in the slot that the case before it filled.
    CShaderManager shaders;
    for (const auto& [uiFlags, eBakePass, eSlot, expected] : aCases)
    {
        SetMaterialUniforms(shaders, {.m_uiDrawFlags = uiFlags}, material, colorSet, eBakePass);
        EXPECT_EQ(shaders.GetVector4(eSlot), expected) << "slot " << int(eSlot) << ", flags " << uiFlags;
    }
}
