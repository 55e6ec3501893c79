/*
 * Brackets each drawing test with a current context and a bound target, then checks the state that
 * the test leaves. SetUp makes the context current before GLEW and the target need it, and
 * TearDown releases in the opposite direction.
 */
#include "support/gl/GlFixture.h"

#include "gl/RylTexture.h"

void CGlTest::SetUp()
{
    ASSERT_TRUE(m_context.MakeCurrent()) << "These tests need a display with OpenGL.";
    ASSERT_TRUE(InitializeGlew()) << m_app.m_strOutput;
    ResizeTarget(64, 64);
}

void CGlTest::TearDown()
{
    // TearDown also runs after a failed SetUp; without a bound target there is nothing to check.
    if (!m_scope)
        return;

    m_context.MakeCurrent();
    // The textures go with the context, and give their room back.
    RylTexture::PurgeCache(true);
    // Unbinding comes before glGetError, so that its errors are caught too.
    m_scope.reset();
    const GLenum eError = glGetError();
    EXPECT_EQ(eError, GLenum(GL_NO_ERROR)) << GetGlErrorText(eError);
    EXPECT_EQ(GetInteger(GL_ATTRIB_STACK_DEPTH), 0);
    EXPECT_EQ(GetInteger(GL_CLIENT_ATTRIB_STACK_DEPTH), 0);
    EXPECT_EQ(GetInteger(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(GetInteger(GL_PROJECTION_STACK_DEPTH), 1);
}

void CGlTest::ResizeTarget(int nWidth, int nHeight)
{
    m_scope.reset();
    ASSERT_TRUE(m_target.Create(nWidth, nHeight));
    m_scope.emplace(m_target);
    Clear();
}

void CGlTest::Clear()
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

std::vector<uint32_t> CGlTest::Pixels() const
{
    return m_target.ReadPixels(0, 0, m_target.GetWidth(), m_target.GetHeight());
}

int CGlTest::CountDrawnPixels() const
{
    return int(std::ranges::count_if(Pixels(), [](uint32_t uiPixel) { return uiPixel != c_uiClear; }));
}

GLint CGlTest::GetInteger(GLenum eName)
{
    // Some names, such as GL_VIEWPORT, write four values; a single GLint would be overrun.
    GLint anValues[4] = {};
    glGetIntegerv(eName, anValues);
    return anValues[0];
}
