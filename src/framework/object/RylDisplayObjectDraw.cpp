#include "framework/object/RylDisplayObject.h"

#include <GL/gl.h>
#include <algorithm>
#include <string_view>

namespace
{
// Every context of the program runs on the same driver, so one look at the list serves them all.
bool HasGlExtension(std::string_view strWanted)
{
    const auto* pszExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    for (std::string_view strList = pszExtensions ? pszExtensions : ""; !strList.empty();)
    {
        const size_t uiEnd = std::min(strList.find(' '), strList.size());
        if (strList.substr(0, uiEnd) == strWanted)
            return true;
        strList.remove_prefix(std::min(uiEnd + 1, strList.size()));
    }
    return false;
}

// An assembly program that a preview left on would colour what follows.
void DisableAssemblyPrograms()
{
    static const bool s_bVertexPrograms = HasGlExtension("GL_ARB_vertex_program");
    static const bool s_bFragmentPrograms = HasGlExtension("GL_ARB_fragment_program");
    if (s_bVertexPrograms)
        glDisable(GL_VERTEX_PROGRAM_ARB);
    if (s_bFragmentPrograms)
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
}
} // namespace

// An object with no look of its own is a green cube.
void RylDisplayObject::Draw(int /*nPass*/, bool bCulled, const SCameraView& /*view*/)
{
    if (bCulled)
        return;

    constexpr RylBoundingBox c_boxCube{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};
    // Corner indices, counter-clockwise from outside: -x, +x, -y, +y, -z, +z.
    constexpr int c_aanFaces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                      {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};

    glColor4f(0.2f, 1.0f, 0.5f, 1.0f);
    glBegin(GL_QUADS);
    for (const auto& anCorners : c_aanFaces)
    {
        glNormal3fv(Lerp(c_boxCube.GetCorner(anCorners[0]), c_boxCube.GetCorner(anCorners[2]), 0.5f).Data());
        for (const int nCorner : anCorners)
            glVertex3fv(c_boxCube.GetCorner(nCorner).Data());
    }
    glEnd();
}

// Yellow brackets at the corners of the extents.
void RylDisplayObject::DrawSelectionBox(int /*nPass*/, bool bCulled)
{
    const RylBoundingBox& box = GetExtents();
    if (bCulled || !box.IsValid())
        return;

    constexpr float c_fBracketLength = 0.1f; // of the edge
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    DisableAssemblyPrograms();
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    for (int nCorner = 0; nCorner < 8; ++nCorner)
    {
        const RylVector3 vecCorner = box.GetCorner(nCorner);
        for (const int nAxisBit : {1, 2, 4})
        {
            glVertex3fv(vecCorner.Data());
            glVertex3fv(Lerp(vecCorner, box.GetCorner(nCorner ^ nAxisBit), c_fBracketLength).Data());
        }
    }
    glEnd();
    glPopAttrib();
}

// The unit square, each corner in a colour of its own.
void RylDisplayObject::DrawIcon()
{
    struct SCorner
    {
        RylVector2 m_vecPosition;
        RylColor m_color;
    };
    constexpr SCorner c_aCorners[] = {
        {{0, 0}, {1, 0, 0}}, {{0, 1}, {0, 1, 0}}, {{1, 0}, {0, 0, 1}}, {{1, 1}, {0, 1, 1}}};

    glBegin(GL_TRIANGLE_STRIP);
    for (const SCorner& corner : c_aCorners)
    {
        glColor4fv(corner.m_color.Data());
        glVertex2fv(corner.m_vecPosition.Data());
    }
    glEnd();
}
