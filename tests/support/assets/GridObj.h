// An OBJ mesh of a square grid, for tests and benchmarks of mesh loading.
#pragma once

#include "framework/text/Format.h"

#include <string>

// A square of n x n cells, two triangles each, as exporters write it: shared corners, one texture unwrap.
inline std::string GridObj(int n)
{
    std::string strText;
    for (int y = 0; y <= n; ++y)
    {
        for (int x = 0; x <= n; ++x)
            strText += FormatString("v %d %d 0\nvt %g %g\nvn 0 0 1\n", x, y, double(x) / n, double(y) / n);
    }
    for (int y = 0; y < n; ++y)
    {
        for (int x = 0; x < n; ++x)
        {
            const int a = y * (n + 1) + x + 1;
            const int b = a + 1;
            const int c = b + n + 1;
            const int d = a + n + 1;
            strText += FormatString("f %d/%d/%d %d/%d/%d %d/%d/%d\nf %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c,
                                    c, c, a, a, a, c, c, c, d, d, d);
        }
    }
    return strText;
}
