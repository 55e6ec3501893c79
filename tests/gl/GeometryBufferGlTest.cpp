/*
 * Fills an immediate mode buffer with textured strips and checks the pixels it draws, once with
 * buffer objects and once without. AddQuad records indices and vertices, Finish closes first the
 * vertices and then the indices, and only then does DrawIndexed draw them. DrawImmediate needs no
 * Finish and so supplies the reference picture. The target is 64 by 64 pixels, so a strip's width
 * in clip units times 32 is its number of columns.
 */
#include "gl/RylImmediateModeBuffer.h"
#include "gl/RylTexture.h"
#include "gl/ShaderManager.h"
#include "support/framework/TempFolder.h"
#include "support/gl/DdsBuilder.h"
#include "support/gl/GlFixture.h"

namespace
{

// Every test runs with buffer objects and without.
class GeometryBufferGl : public CGlTest, public testing::WithParamInterface<bool>
{
protected:
    GeometryBufferGl() { m_app.m_bVertexBuffers = GetParam(); }

    // A strip of the target's full height, textured from 0 to 1 on one layer.
    void AddQuad(float fLeft, float fRight, int nLayer = 0)
    {
        for (const auto& [u, v] : {std::pair(0.0f, 0.0f), {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}})
        {
            // The count before Vertex3 is the index of the vertex about to be added, so this must
            // come first. The texture coordinate also has to be set before the vertex that uses
            // it.
            m_buffer.Index(m_buffer.GetVertexCount());
            m_buffer.TexCoord2(nLayer, u, v);
            m_buffer.Vertex3(std::lerp(fLeft, fRight, u), 2 * v - 1, 0);
        }
    }

    void Finish(RylIndexType eType = RylIndexType::UnsignedInt)
    {
        m_buffer.FinishVertices();
        m_buffer.FinishIndices(eType);
    }

    RylImmediateModeBuffer m_buffer;
    CTempFolder m_folder;
};

INSTANTIATE_TEST_SUITE_P(BufferObjects, GeometryBufferGl, testing::Bool());

} // namespace

TEST_P(GeometryBufferGl, ATexturedQuadLooksAsInImmediateMode)
{
    RylTexture texture;
    texture.Load(m_folder.Write("a.dds", BuildDds("BGR", 2, 2, 0, {"\0\0\xFF\0\xFF\0\xFF\0\0\xFF\xFF\xFF", 12})));
    texture.Bind();
    glEnable(GL_TEXTURE_2D);

    m_buffer.Color4(1, 1, 0.5f, 1);
    AddQuad(-1, 1);
    ASSERT_TRUE(m_buffer.DrawImmediate(RylPrimitive::Quads));
    const std::vector<uint32_t> vImmediate = Pixels();
    // Guards against a blank reference, which would let two empty pictures pass as equal.
    EXPECT_GT(Pixel(16, 48) & 0xFF, 240u);

    Clear();
    Finish();
    m_buffer.DrawIndexed(RylPrimitive::Quads);
    EXPECT_EQ(Pixels(), vImmediate);
    EXPECT_EQ(m_buffer.GetLayout().m_nVertexSize, GetParam() ? 16 + 4 + 8 : -1);
}

TEST_P(GeometryBufferGl, DrawsOnlyTheRangeAskedFor)
{
    for (const RylIndexType eType :
         {RylIndexType::UnsignedByte, RylIndexType::UnsignedShort, RylIndexType::UnsignedInt})
    {
        m_buffer.Reset();
        EXPECT_TRUE(m_buffer.IsEmpty());
        AddQuad(-1, -0.5f);
        AddQuad(-0.5f, 0);
        AddQuad(0, 1);
        Finish(eType);

        // The strips are 16, 16 and 32 columns wide with four indices each. A count of -1 means up
        // to the end, so {4, -1} draws 16 + 32 = 48 columns, and a count of 400 is cut to what is
        // left. A negative start draws nothing at all; clipping {-4, 8} to the first strip would
        // have given 16.
        for (const auto& [nFirst, nCount, nColumns] :
             {std::array{0, -1, 64}, {4, 4, 16}, {4, -1, 48}, {8, 400, 32}, {0, 0, 0}, {12, 4, 0}, {-4, 8, 0}})
        {
            Clear();
            m_buffer.DrawIndexed(RylPrimitive::Quads, nFirst, nCount);
            EXPECT_EQ(CountDrawnPixels(), nColumns * 64) << nFirst << ", " << nCount;
        }
    }
}

TEST_P(GeometryBufferGl, LateAttributesAreFilledBackAndColoursClamped)
{
    // These vertices are recorded before any colour or normal is set and with only two texture
    // components. The later calls widen the layout, and the earlier vertices must get black rather
    // than the new colour.
    AddQuad(-1, 0);
    // Clamps to (1, 0, 0, 1): 7 becomes 1, while -1 and the NaN become 0.
    m_buffer.Color4(7, -1, NAN, 1);
    m_buffer.Normal3(1, 0, 0);
    m_buffer.TexCoord4(0, 0, 0, 0, 1);
    AddQuad(0, 1);
    Finish();
    m_buffer.DrawIndexed(RylPrimitive::Quads);

    EXPECT_EQ(Pixel(10, 10), c_uiBlack);
    EXPECT_EQ(Pixel(50, 10), c_uiRed);
}

TEST_P(GeometryBufferGl, FeedsTheNamedAttributesOfAShader)
{
    CShaderManager shaders;
    const auto pShader = shaders.CreateShader(m_folder.Write("vs.fx", R"(
        uniform vec4 AA_avUniformsGLSL[93];
        attribute vec4 in_vPosition, in_vColor, in_vMultiTexCoord5;
        attribute vec3 in_vNormal;
        void main() {
            gl_Position = in_vPosition + AA_avUniformsGLSL[39];
            gl_FrontColor = vec4(in_vColor.r, in_vNormal.y, in_vMultiTexCoord5.z, in_vMultiTexCoord5.w);
        })"),
                                              m_folder.Write("fs.fx", "void main() { gl_FragColor = gl_Color; }"));
    ASSERT_TRUE(pShader) << shaders.GetLastError();

    m_buffer.Color4(0.2f, 0, 0, 0);
    m_buffer.Normal3(0, 0.4f, 0);
    // AddQuad later sets only two components of layer 5, and the third must keep this 0.6.
    m_buffer.TexCoord3(5, 0, 0, 0.6f);
    AddQuad(-1, 1, 5);
    Finish();
    pShader->Bind();
    m_buffer.DrawIndexed(RylPrimitive::Quads);
    // From the low byte up: 0.2 * 255 = 0x33, 0.4 * 255 = 0x66, 0.6 * 255 = 0x99, and a fourth
    // texture component that defaults to 1.
    EXPECT_EQ(Pixel(32, 32), 0xFF996633);
}

TEST_P(GeometryBufferGl, KeepsDrawingWhenTheApplicationChangesItsMind)
{
    AddQuad(-1, 1);
    m_buffer.FinishVertices();
    // Flipped between the two finishing steps, so vertices and indices are finished under
    // different settings and the draw has to cope with the mix.
    m_app.m_bVertexBuffers = !GetParam();
    m_buffer.FinishIndices();
    m_buffer.DrawIndexed(RylPrimitive::Quads);
    EXPECT_EQ(CountDrawnPixels(), 64 * 64);
}

TEST_P(GeometryBufferGl, ReportsBadArguments)
{
    m_buffer.TexCoord2(8, 0, 0);
    EXPECT_TRUE(m_app.Printed("Texture layer 8 passed to TexCoord2 exceeds range of [0,7]"));

    AddQuad(-1, 1);
    Finish();
    m_buffer.DrawIndexed(RylPrimitive(9));
    // Only the buffer object path reports the bad primitive and draws nothing; the other path
    // prints no such message and still draws.
    EXPECT_EQ(m_app.Printed("Invalid primitive"), GetParam());
    EXPECT_EQ(CountDrawnPixels() == 0, GetParam());
}
