// The surface format of the views, whose multisampling the application chooses once it knows its renderer: Qt's
// default format can no longer change then, as the shared context has been made with it.
#pragma once

#include <QSurfaceFormat>

// Views made from now on multisample with so many samples, none for 0.
void SetViewSamples(int nSamples);
// The default format with the views' samples.
QSurfaceFormat GetViewFormat();
