/*
 * Draws text through the texture font and compares the letters with Qt's rendering of the
 * typeface, then checks how far drawing moves the modelview matrix. A font must be loaded first,
 * and BeginDraw comes before Draw.
 */
#include "gl/RylTextureText.h"
#include "support/gl/GlFixture.h"

#include <QFont>
#include <QImage>
#include <QPainter>

namespace
{

using TextGl = CGlTest;
using Coverage = std::vector<double>;

// The letter as Qt draws it from the same typeface, rows from the bottom up.
Coverage DrawnByQt(char cLetter)
{
    QFont font("DejaVu Sans");
    font.setPixelSize(42);
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(0);
    QPainter painter(&image);
    painter.setFont(font);
    // Puts the pen 8 pixels from the left and 16 from the bottom, the point where LoadGlOrtho(-8,
    // 56, -16, 48) puts the origin in the GL picture.
    painter.drawText(8, 64 - 16, QString(cLetter));

    Coverage coverage;
    for (int i = 0; i < 64 * 64; ++i)
        coverage.push_back(qAlpha(image.pixel(i % 64, 63 - i / 64)));
    return coverage;
}

double Similarity(const Coverage& a, const Coverage& b)
{
    const auto dot = [](const Coverage& p, const Coverage& q) {
        return std::inner_product(p.begin(), p.end(), q.begin(), 0.0);
    };
    // The cosine of the angle between the two pictures: 1 for the same shape whatever its
    // brightness. A blank picture gives 0 / 0, a NaN, which fails the comparison with 0.9.
    return dot(a, b) / std::sqrt(dot(a, a) * dot(b, b));
}

} // namespace

TEST_F(TextGl, LettersHaveTheirShapeAndStandOnTheBaseline)
{
    ASSERT_TRUE(RylTextureText::LoadDefaultFont());
    RylTextureText text;
    text.SetHeight(48.0f);
    text.SetAnchor(ETextAnchor::BaselineLeft);
    // Without this each letter would move the matrix and the next would start further right.
    text.SetLeaveTransform(false);
    LoadGlOrtho(-8, 56, -16, 48);
    RylTextureText::BeginDraw();

    for (const char cLetter : std::string("FLPgqa47?"))
    {
        Clear();
        text.Draw(std::string(1, cLetter));
        Coverage drawn;
        for (const uint32_t uiPixel : Pixels())
            drawn.push_back(uiPixel & 0xFF);
        EXPECT_GT(Similarity(drawn, DrawnByQt(cLetter)), 0.9) << cLetter;
    }
}

TEST_F(TextGl, ThePenAdvancesByTheMeasuredWidth)
{
    ASSERT_TRUE(RylTextureText::LoadDefaultFont());
    RylTextureText text;
    text.SetHeight(12.0f);
    RylTextureText::BeginDraw();
    // The control character must neither draw nor advance. The space after it also ends the hex
    // escape, which would otherwise take in a following b.
    text.Draw("Big\x01 branch");

    GLfloat afMatrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, afMatrix);
    // Element 12 of the column-major matrix is the x translation, which is where the pen has ended
    // up.
    EXPECT_NEAR(afMatrix[12], text.GetTextWidth("Big branch"), 1e-3f);
}
