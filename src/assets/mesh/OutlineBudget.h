#pragma once

#include <cstdint>

// Cutting a face into triangles along its outline takes up to the square of its corners. The faces of one mesh, or of
// one scene, may take this much together; a face past it is cut into a fan from its first corner instead, which takes
// no longer than reading it did. No mesh that anyone drew comes near.
class COutlineBudget
{
public:
    // Whether a face of this many corners may still be cut along its outline; if it may, its share is taken.
    bool Take(uint64_t uiCorners)
    {
        const uint64_t uiWork = uiCorners * uiCorners;
        if (m_uiTaken + uiWork > c_uiMostCornersSquared)
            return false;
        m_uiTaken += uiWork;
        return true;
    }

private:
    static constexpr uint64_t c_uiMostCornersSquared = 1'000'000'000;
    uint64_t m_uiTaken = 0;
};
