// What a test can tell of a rendered picture without comparing it with another.
#pragma once

#include <QImage>

// A picture of a tree, not of the background alone: one pixel in a hundred differs from the corner.
inline bool ShowsSomething(const QImage& image)
{
    const QRgb corner = image.pixel(0, 0);
    int nOther = 0;
    for (int y = 0; y < image.height(); y += 4)
    {
        for (int x = 0; x < image.width(); x += 4)
            nOther += image.pixel(x, y) != corner;
    }
    return nOther > image.width() * image.height() / 16 / 100;
}
