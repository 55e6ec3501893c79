// What one viewport looks at, as its projection fills it in for each frame.
#pragma once

#include "framework/math/RylMatrix4.h"

struct SViewportRect
{
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

struct SCameraView
{
    SViewportRect m_sViewport; // in pixels
    RylMatrix4 m_matModelView;
    RylMatrix4 m_matProjection;
    RylVector3 m_vecPosition;
    bool m_bPicking = false;
};
