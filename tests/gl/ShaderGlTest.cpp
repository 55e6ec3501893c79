/*
 * Compiles small shaders from a temporary folder, draws a full-target rectangle with them and
 * reads one pixel to learn which program ran and with which uniforms. Setters on the manager only
 * store values; a shader receives them when it is bound, so the order is set, Bind, draw. Bind
 * also picks the variant, namely density, plain, flat plain or full, from its argument and the
 * stored uniforms. The manager keeps the files it has read, which decides whether rewriting one
 * has an effect.
 */
#include "framework/files/Paths.h"
#include "framework/math/RylMatrix4.h"
#include "gl/ShaderManager.h"
#include "support/framework/TempFolder.h"
#include "support/gl/GlFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <tuple>

using testing::HasSubstr;

namespace
{

class ShaderGl : public CGlTest
{
protected:
    ShaderGl()
    {
        // Put before the sources so that the test shaders need not declare the uniform array
        // themselves; U is its short name in them.
        const std::string strPrefix =
            "#version 120\nuniform vec4 AA_avUniformsGLSL[93];\n#define U AA_avUniformsGLSL\n";
        m_shaders.SetPrefixes(strPrefix, strPrefix);
        // A pass-through vertex shader, which Create pairs with whichever fragment shader a test
        // supplies. A test that needs another one overwrites this file before its first Create.
        m_folder.Write("vs.fx", "attribute vec4 in_vPosition; void main() { gl_Position = in_vPosition; }");
    }

    std::string WriteFragment(const std::string& strName, const std::string& strColor, const std::string& strHead = "")
    {
        // The line break before main lets strHead end in a directive or a line comment.
        return m_folder.Write(strName, strHead + "\nvoid main() { gl_FragColor = " + strColor + "; }");
    }

    std::unique_ptr<CShader> Create(const std::string& strFragmentPath, bool bDensity = false, bool bPlain = false)
    {
        return m_shaders.CreateShader(m_folder.Path("vs.fx"), strFragmentPath, bDensity, bPlain);
    }

    uint32_t DrawnColor()
    {
        glRectf(-1, -1, 1, 1);
        return Pixel(5, 5);
    }

    CTempFolder m_folder;
    CShaderManager m_shaders;
};

} // namespace

TEST_F(ShaderGl, UniformsArriveAtTheNextBind)
{
    ASSERT_TRUE(ShadersSupported());
    // U[60] is the FlatColor slot. U[11].w is the second row of the transposed object matrix,
    // where its y translation lands.
    const auto pShader = Create(WriteFragment("fs.fx", "U[60] + vec4(0, 0, U[11].w, 0)"));
    ASSERT_TRUE(pShader) << m_shaders.GetLastError();

    m_shaders.SetVector4(EShaderUniformSlot::FlatColor, 1, 0, 0, 1);
    // There is no density program here, so asking for one falls back to the normal program and
    // still succeeds.
    EXPECT_TRUE(pShader->Bind(/*bDensity=*/true));
    m_shaders.SetVector2(EShaderUniformSlot::FlatColor, 0, 0);
    m_shaders.SetMatrixTransposed(EShaderUniformSlot::ObjectMatrix, RylMatrix4::Translation({0, 1, 0}));
    // Still red, because the two setters above have not reached the program yet. The next Bind
    // brings both changes at once: red goes to 0 and the translation adds blue.
    EXPECT_EQ(DrawnColor(), c_uiRed);
    pShader->Bind();
    EXPECT_EQ(DrawnColor(), c_uiBlue);

    CShader::Unbind();
    EXPECT_EQ(DrawnColor(), c_uiWhite);
}

TEST_F(ShaderGl, TheDensityProgramGetsItsOwnUniformsAndSamplers)
{
    GLuint uiTexture = 0;
    glGenTextures(1, &uiTexture);
    {
        const CGlTextureGuard texture(uiTexture);
        // A single texel is already a complete mipmap chain, so the texture can be sampled with
        // GL's default filter without further levels.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &c_uiWhite);
    }
    CShaderManager::SetTexture(uiTexture, ETextureUnit::NoiseKernel);
    m_shaders.SetVector4(EShaderUniformSlot::FlatColor, 1, 0, 0, 1);
    m_shaders.SetVector4(EShaderUniformSlot::LightmapView, 0, 1, 0, 1);

    // The returned path isn't needed: the manager derives the name fs_density.fx from fs.fx. The
    // file must exist before Create asks for the density program.
    WriteFragment("fs_density.fx", "texture2D(g_samNoiseKernel, vec2(0.5)) * U[70]",
                  "uniform sampler2D g_samNoiseKernel;");
    const auto pShader = Create(WriteFragment("fs.fx", "U[60]"), true);
    ASSERT_TRUE(pShader) << m_shaders.GetLastError();
    pShader->Bind(true);
    EXPECT_EQ(DrawnColor(), c_uiGreen);
    pShader->Bind(false);
    EXPECT_EQ(DrawnColor(), c_uiRed);
}

TEST_F(ShaderGl, ThePlainProgramDrawsOnlyWhereTheUniformsSwitchNothingOn)
{
    // Green shows that the plain program ran and red the full one. U[60] is zero here and is added
    // only so that the programs read the uniform array, as Create refuses a program that doesn't.
    const std::string strFragment =
        m_folder.Write("fs.fx", "void main() {\n#ifdef PLAIN_DRAW\ngl_FragColor = U[60] + vec4(0, 1, 0, 1);\n#else\n"
                                "gl_FragColor = U[60] + vec4(1, 0, 0, 1);\n#endif\n}");
    const auto pPlain = Create(strFragment, false, true);
    const auto pFull = Create(strFragment);
    ASSERT_TRUE(pPlain && pFull) << m_shaders.GetLastError();

    // The level of detail switches something on below 1, unlike the other values, which do so
    // above their edge. It must be 1 before the plain program can be chosen.
    m_shaders.SetFloat(EShaderUniformSlot::LevelOfDetail, 1.0f);
    pPlain->Bind();
    EXPECT_EQ(DrawnColor(), c_uiGreen);
    pFull->Bind();
    EXPECT_EQ(DrawnColor(), c_uiRed);

    // Each of what the plain program leaves out, as "uniforms.fx" tests it: off at its edge and on just past it. A NaN
    // fails every comparison and so switches nothing on.
    struct SSwitch
    {
        EShaderUniformSlot m_eSlot;
        int m_nComponent;
        float m_fEdge;
        float m_fPast;
    };
    // The nextafter values are the closest floats beyond each edge, so a comparison that is off by
    // equality or uses a rounded limit shows up.
    const SSwitch aSwitches[] = {{EShaderUniformSlot::WindTime, 3, 0.5f, std::nextafter(0.5f, 1.0f)},
                                 {EShaderUniformSlot::LevelOfDetail, 0, 1.0f, std::nextafter(1.0f, 0.0f)},
                                 {EShaderUniformSlot::MaterialBlend, 2, 0.0f, std::nextafter(0.0f, 1.0f)},
                                 {EShaderUniformSlot::PassFlags, 2, 0.5f, std::nextafter(0.5f, 1.0f)},
                                 {EShaderUniformSlot::PassFlags, 3, 0.5f, std::nextafter(0.5f, 1.0f)},
                                 {EShaderUniformSlot::NormalMapView, 0, 0.5f, std::nextafter(0.5f, 1.0f)}};
    for (const SSwitch& on : aSwitches)
    {
        const float fWas = m_shaders.GetVector4(on.m_eSlot)[size_t(on.m_nComponent)];
        for (const auto& [fValue, uiExpected] : {std::pair{on.m_fEdge, c_uiGreen},
                                                 {on.m_fPast, c_uiRed},
                                                 {std::numeric_limits<float>::quiet_NaN(), c_uiGreen}})
        {
            m_shaders.SetComponent(on.m_eSlot, on.m_nComponent, fValue);
            pPlain->Bind();
            EXPECT_EQ(DrawnColor(), uiExpected) << int(on.m_eSlot) << " " << on.m_nComponent << " " << fValue;
        }
        // Put back before the next entry; a switch left on would force the full program and hide
        // what the next one does.
        m_shaders.SetComponent(on.m_eSlot, on.m_nComponent, fWas);
    }
    pPlain->Bind(/*bDensity=*/true); // it has no density program
    EXPECT_EQ(DrawnColor(), c_uiRed);

    m_shaders.AllowPlainPrograms(false);
    pPlain->Bind();
    EXPECT_EQ(DrawnColor(), c_uiRed);
    m_shaders.AllowPlainPrograms(true);
    pPlain->Bind();
    EXPECT_EQ(DrawnColor(), c_uiGreen);
}

// Where both normal maps are the flat default, a plain draw takes the plain program that leaves the tangent frame out.
TEST_F(ShaderGl, FlatNormalMapsTakeTheirOwnPlainProgram)
{
    const std::string strFragment = m_folder.Write(
        "fs.fx",
        "void main() {\n#if defined(FLAT_NORMALS) && defined(PLAIN_DRAW)\ngl_FragColor = U[60] + vec4(0, 0, 1, 1);\n"
        "#elif defined(PLAIN_DRAW)\ngl_FragColor = U[60] + vec4(0, 1, 0, 1);\n#else\n"
        "gl_FragColor = U[60] + vec4(1, 0, 0, 1);\n#endif\n}");
    const auto pPlain = Create(strFragment, false, true);
    ASSERT_TRUE(pPlain) << m_shaders.GetLastError();
    m_shaders.SetFloat(EShaderUniformSlot::LevelOfDetail, 1.0f);

    // Only a flag of 1 counts as flat, so 0.5 takes the ordinary plain program. Wind of 1 is past
    // its 0.5 edge and calls for the full program, flat or not.
    for (const auto& [fFlat, fWind, uiExpected] :
         {std::tuple{1.0f, 0.0f, c_uiBlue}, {0.0f, 0.0f, c_uiGreen}, {0.5f, 0.0f, c_uiGreen}, {1.0f, 1.0f, c_uiRed}})
    {
        m_shaders.SetComponent(EShaderUniformSlot::NormalMapView, 3, fFlat);
        m_shaders.SetComponent(EShaderUniformSlot::WindTime, 3, fWind);
        pPlain->Bind();
        EXPECT_EQ(DrawnColor(), uiExpected) << fFlat << " " << fWind;
    }
    m_shaders.SetComponent(EShaderUniformSlot::WindTime, 3, 0.0f);
    // The flag is still 1 from the last case, so this shows that the flat variant is disallowed
    // together with the plain one.
    m_shaders.AllowPlainPrograms(false);
    pPlain->Bind();
    EXPECT_EQ(DrawnColor(), c_uiRed);
}

// A program that cannot be built to bend draws nothing while the manager bends, which says so until the next bend; the
// view's programs go on drawing.
TEST_F(ShaderGl, AProgramThatCannotBendFailsOnlyWhileBending)
{
    // Compiles normally but stops at the #error once SHOT_BEND is defined. Create still succeeds
    // below, so failure to bend shows only at Bind.
    m_folder.Write("vs.fx", "#ifdef SHOT_BEND\n#error\n#endif\n"
                            "attribute vec4 in_vPosition; void main() { gl_Position = in_vPosition; }");
    const auto pShader = Create(WriteFragment("fs.fx", "U[60]"), false, true);
    ASSERT_TRUE(pShader) << m_shaders.GetLastError();
    m_shaders.SetVector4(EShaderUniformSlot::FlatColor, 0, 1, 0, 1);
    for (const float fLevel : {0.0f, 1.0f}) // the full program and the plain one
    {
        m_shaders.SetFloat(EShaderUniformSlot::LevelOfDetail, fLevel);
        m_shaders.SetShotBend({});
        EXPECT_FALSE(pShader->Bind()) << fLevel;
        EXPECT_TRUE(m_shaders.ShotBendFailed());
        m_shaders.EndShotBend();
        // Ending the bend keeps the failure on record so that a caller can ask afterwards; the
        // next SetShotBend clears it.
        EXPECT_TRUE(m_shaders.ShotBendFailed());
        EXPECT_TRUE(pShader->Bind());
        EXPECT_EQ(DrawnColor(), c_uiGreen);
    }
    m_shaders.SetShotBend({});
    EXPECT_FALSE(m_shaders.ShotBendFailed());
    m_shaders.EndShotBend();
}

TEST_F(ShaderGl, CachedFilesOutliveFailedAndDestroyedShaders)
{
    const std::string strFragment = WriteFragment("fs.fx", "U[60]");
    // The shader is destroyed at once, but both of its files stay in the cache. Later Create calls
    // therefore use the good vertex shader although the file on disk is overwritten next.
    EXPECT_TRUE(Create(strFragment));
    m_folder.Write("vs.fx", "no longer a shader");

    EXPECT_FALSE(Create(WriteFragment("bad.fx", "undefined")));
    EXPECT_THAT(m_shaders.GetLastError(), testing::StartsWith("[bad.fx] "));
    // Declared but not defined, so this compiles and fails only when linked; the linker's message
    // has to reach GetLastError too.
    EXPECT_FALSE(Create(WriteFragment("unlinked.fx", "U[60] * Missing()", "float Missing();")));
    EXPECT_THAT(m_shaders.GetLastError(), HasSubstr("Missing"));
    // Valid GLSL, but it reads nothing from the uniform array, and such a program is refused.
    EXPECT_FALSE(Create(WriteFragment("plain.fx", "vec4(1)")));
    EXPECT_FALSE(Create(strFragment, /*bDensity=*/true));
    EXPECT_THAT(m_shaders.GetLastError(), HasSubstr("fs_density.fx"));

    const auto pShader = Create(strFragment);
    ASSERT_TRUE(pShader);
    m_shaders.ClearCache();
    // With the cache empty the spoilt vs.fx is read at last and creation fails. The shader made
    // earlier has its own program and goes on drawing.
    EXPECT_FALSE(Create(strFragment));
    m_shaders.SetVector4(EShaderUniformSlot::FlatColor, 0, 1, 0, 1);
    pShader->Bind();
    EXPECT_EQ(DrawnColor(), c_uiGreen);
}

TEST_F(ShaderGl, EachGroupOfShadowOffsetsIsCentred)
{
    const std::string strHead = ReadWholeFile(GetAppDataPath("../standard_shaders/shadow_offsets.fx")).value() + R"(
        vec2 Sum() {
            vec2 vSum = vec2(0.0);
            for (int i = 0; i < int(U[37].x); ++i)
                vSum += c_avShadowOffsets[i];
            return abs(vSum);
        })";
    const auto pShader = Create(WriteFragment("fs.fx", "vec4(Sum(), 0, 1)", strHead));
    ASSERT_TRUE(pShader) << m_shaders.GetLastError();

    for (const int nSamples : {1, 2, 5, 9, 17, 25})
    {
        m_shaders.SetFloat(EShaderUniformSlot::ShadowParameters, float(nSamples));
        pShader->Bind();
        // The offsets of a whole group cancel out, so their sum is black. Two samples cut a group
        // short and serve as the control: the sum must then show.
        EXPECT_EQ(DrawnColor() == c_uiBlack, nSamples != 2) << nSamples;
    }
}

TEST_F(ShaderGl, TheUniformsStartWithTheShadowOffsetsThatTheShadersUse)
{
    const std::string strHead = ReadWholeFile(GetAppDataPath("../standard_shaders/shadow_offsets.fx")).value() + R"(
        float Mismatches() {
            float fCount = 0.0;
            for (int i = 0; i < 25; ++i)
                fCount += U[68 + i].xy == c_avShadowOffsets[i] && U[68 + i].zw == vec2(0.0) ? 0.0 : 1.0;
            return fCount;
        })";
    const auto pShader =
        Create(WriteFragment("fs.fx", "vec4(Mismatches(), 1.0 - min(Mismatches(), 1.0), 0, 1)", strHead));
    ASSERT_TRUE(pShader) << m_shaders.GetLastError();
    pShader->Bind();
    EXPECT_EQ(DrawnColor(), c_uiGreen);
    // LightmapView is U[70] and so starts out as the third shadow offset. Setting that slot
    // overwrites the offset.
    EXPECT_EQ(m_shaders.GetVector4(EShaderUniformSlot::LightmapView), (std::array<float, 4>{-1, 1, 0, 0}));
}
