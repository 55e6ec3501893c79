// How a preview looks at what it shows.
#pragma once

#include "framework/math/RylVector2.h"

enum class EChannelView
{
    Rgba,
    Rgb,
    Alpha
};

// Where a picture lies in the view. At zoom 1 all of it shows.
struct SPictureView
{
    float m_fZoom = 1.0f;
    RylVector2 m_vecPan;

    bool operator==(const SPictureView&) const = default;
};

struct SMeshViewOptions
{
    bool m_bLit = true;
    bool m_bCullBackfaces = false;
    bool m_bScribed = true;
    bool m_bShowUniqueUvs = false;
};
