/*
 * Holds one process-wide area and adds its origin to positions given relative to it.
 * SetViewportRect shifts its corner through ToGlobalViewport before it sets OpenGL's boxes.
 */
#include "gl/GlobalViewport.h"

#include "gl/GlState.h"

namespace
{

struct SGlobalViewport
{
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bEnabled = false;
};

SGlobalViewport g_sViewport;

} // namespace

void SetGlobalViewport(int x, int y, int nWidth, int nHeight, int nEnableWidth, int nEnableHeight)
{
    g_sViewport = {x, y, nWidth, nHeight, nEnableWidth != 0 && nEnableHeight != 0};
}

void GetGlobalViewport(int& x, int& y, int& nWidth, int& nHeight)
{
    x = g_sViewport.m_nX;
    y = g_sViewport.m_nY;
    nWidth = g_sViewport.m_nWidth;
    nHeight = g_sViewport.m_nHeight;
}

void SetViewportRect(int x, int y, int nWidth, int nHeight)
{
    // The flag stops only this function; ToGlobalViewport shifts positions regardless.
    if (!g_sViewport.m_bEnabled)
        return;
    // The inputs are passed by value, so they may also be the outputs: with an origin of (100,
    // 50), (10, 20) becomes (110, 70).
    ToGlobalViewport(x, y, x, y);
    glViewport(x, y, nWidth, nHeight);
    glScissor(x, y, nWidth, nHeight);
}

void ToGlobalViewport(int x, int y, int& nGlobalX, int& nGlobalY)
{
    nGlobalX = x + g_sViewport.m_nX;
    nGlobalY = y + g_sViewport.m_nY;
}
