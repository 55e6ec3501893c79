/*
 * Overlays the chosen sample count on a copy of Qt's default format, which itself stays unchanged.
 */
#include "gl/ViewFormat.h"

namespace
{
int s_nViewSamples = -1; // the default format's
} // namespace

void SetViewSamples(int nSamples)
{
    s_nViewSamples = nSamples;
}

QSurfaceFormat GetViewFormat()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    if (s_nViewSamples >= 0)
        format.setSamples(s_nViewSamples);
    return format;
}
