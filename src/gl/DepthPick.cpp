/*
 * Follows one pixel through a scene's drawing in file-wide state, so there is one pick at a time.
 * BeginDepthPick records the starting depth, then each UpdateDepthPick reads the same pixel again
 * and credits the object if the value differs.
 */
#include "gl/DepthPick.h"

#include "gl/GlobalViewport.h"

#include <GL/glew.h>

namespace
{
struct SDepthPick
{
    int m_nX = 0;
    int m_nY = 0;
    float m_fDepth = 1.0f;
    RylDisplayObject* m_pObject = nullptr;
};

SDepthPick g_sPick;

float ReadDepth()
{
    float fDepth = 1.0f;
    glReadPixels(g_sPick.m_nX, g_sPick.m_nY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &fDepth);
    return fDepth;
}
} // namespace

void BeginDepthPick(int x, int y)
{
    ClearDepthPick();
    ToGlobalViewport(x, y, g_sPick.m_nX, g_sPick.m_nY);
    g_sPick.m_fDepth = ReadDepth();
}

bool UpdateDepthPick(RylDisplayObject* pObject)
{
    const float fDepth = ReadDepth();
    // An exact comparison is enough: a pixel that nothing wrote to reads back as the same float.
    if (fDepth == g_sPick.m_fDepth)
        return false;
    g_sPick.m_fDepth = fDepth;
    g_sPick.m_pObject = pObject;
    return true;
}

void ClearDepthPick()
{
    // The pixel and its last depth stay, so GetDepthPickDepth still answers after a clear.
    g_sPick.m_pObject = nullptr;
}

RylDisplayObject* GetDepthPickObject()
{
    return g_sPick.m_pObject;
}

float GetDepthPickDepth()
{
    return g_sPick.m_fDepth;
}

void DisableClipPlanes()
{
    for (GLenum ePlane = GL_CLIP_PLANE0; ePlane <= GL_CLIP_PLANE5; ++ePlane)
        glDisable(ePlane);
}
