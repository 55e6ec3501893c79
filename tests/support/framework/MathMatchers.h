// Printing and approximate comparison of vectors and matrices: `EXPECT_TRUE(IsNear(vecActual, {0, 1, 0}));`
#pragma once

#include "framework/math/RylMatrix4.h"

#include <gtest/gtest.h>

// Compares vectors and matrices float by float, so that a failed expectation shows both sets of
// numbers. The IsNear overloads pass their values as plain arrays of 3, 9 or 16 floats to AreNear,
// which does the work for them.
inline void PrintTo(const RylVector3& v, std::ostream* pStream)
{
    *pStream << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline testing::AssertionResult AreNear(const float* pfActual, const float* pfExpected, int nCount, float fTolerance)
{
    for (int i = 0; i < nCount; ++i)
    {
        // The negated test also fails on NaN, since a comparison with NaN is false; a plain
        // "greater than" would let NaN pass. A difference equal to the tolerance still counts as
        // near.
        if (!(std::abs(pfActual[i] - pfExpected[i]) <= fTolerance))
        {
            return testing::AssertionFailure()
                   << testing::PrintToString(std::vector(pfActual, pfActual + nCount)) << " is not near "
                   << testing::PrintToString(std::vector(pfExpected, pfExpected + nCount));
        }
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult IsNear(const RylVector3& actual, const RylVector3& expected, float fTolerance = 1e-4f)
{
    return AreNear(actual.Data(), expected.Data(), 3, fTolerance);
}
inline testing::AssertionResult IsNear(const RylMatrix3& actual, const RylMatrix3& expected, float fTolerance = 1e-4f)
{
    return AreNear(actual.m, expected.m, 9, fTolerance);
}
inline testing::AssertionResult IsNear(const RylMatrix4& actual, const RylMatrix4& expected, float fTolerance = 1e-4f)
{
    return AreNear(actual.m, expected.m, 16, fTolerance);
}
