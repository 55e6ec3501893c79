// What one viewport looks at, as its projection fills it in for each frame.
#pragma once

#include "framework/math/RylMatrix4.h"

// When the 3D icons (light, fan, axis) are drawn. Documents store these values.
enum class EIconMode
{
    None = 0,
    SelectedOnly = 1,
    All = 2
};

struct SViewportRect
{
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;

    constexpr bool operator==(const SViewportRect&) const = default;
};

struct SCameraView
{
    SViewportRect m_sViewport; // in pixels

    float m_fFieldOfView = 45.0f; // vertical, in degrees
    float m_fNear = 0.1f;
    float m_fFar = 100.0f;
    bool m_bOrthographic = false;
    RylMatrix4 m_matProjection;

    RylMatrix4 m_matCamera;    // from the camera into the world
    RylMatrix4 m_matModelView; // its inverse
    RylVector3 m_vecPosition;
    RylVector3 m_vecDirection{0.0f, -1.0f, 0.0f};
    RylVector3 m_vecRight{1.0f, 0.0f, 0.0f};
    RylVector3 m_vecUp{0.0f, 0.0f, 1.0f};

    float m_fIconSize = 1.0f;  // world units per unit of an icon
    float m_fIconScale = 1.0f; // the user's factor alone, without the size of the scene
    EIconMode m_eIconMode = EIconMode::All;
    bool ShowsIcon(bool bSelected) const
    {
        return m_eIconMode == EIconMode::All || (m_eIconMode == EIconMode::SelectedOnly && bSelected);
    }

    int m_nDrawPosition = 0;    // among the viewports of a frame; icons are animated in the first only
    bool m_bSquarePass = false; // the shadow map is being drawn
    bool m_bPicking = false;    // objects are being drawn in their identifying colours
};
