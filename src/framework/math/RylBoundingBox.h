// Axis-aligned extents in space and in the plane. Both start empty and grow to contain what they are given.
#pragma once

#include "framework/math/RylVector3.h"

struct RylMatrix4;

struct RylBoundingBox
{
    RylVector3 m_vecMin{FLT_MAX, FLT_MAX, FLT_MAX};
    RylVector3 m_vecMax{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    constexpr bool operator==(const RylBoundingBox&) const = default;

    // False for an empty or inverted box.
    constexpr bool IsValid() const
    {
        for (int i = 0; i < 3; ++i)
        {
            if (m_vecMin[i] == FLT_MAX || m_vecMax[i] == -FLT_MAX || m_vecMin[i] > m_vecMax[i])
                return false;
        }
        return true;
    }

    constexpr RylVector3 GetCenter() const { return (m_vecMin + m_vecMax) * 0.5f; }
    constexpr RylVector3 GetSize() const { return m_vecMax - m_vecMin; }

    // Bits 0, 1 and 2 of the index choose the maximum on x, y and z.
    constexpr RylVector3 GetCorner(int i) const
    {
        return {i & 1 ? m_vecMax.x : m_vecMin.x, i & 2 ? m_vecMax.y : m_vecMin.y, i & 4 ? m_vecMax.z : m_vecMin.z};
    }

    constexpr void Grow(const RylVector3& vecPoint) { *this = {Min(m_vecMin, vecPoint), Max(m_vecMax, vecPoint)}; }
    constexpr void Grow(const RylBoundingBox& box)
    {
        *this = {Min(m_vecMin, box.m_vecMin), Max(m_vecMax, box.m_vecMax)};
    }

    // Touching counts for both tests.
    constexpr bool Contains(const RylVector3& vecPoint) const { return Overlaps({vecPoint, vecPoint}); }
    constexpr bool Overlaps(const RylBoundingBox& box) const
    {
        return m_vecMin.x <= box.m_vecMax.x && m_vecMax.x >= box.m_vecMin.x && m_vecMin.y <= box.m_vecMax.y &&
               m_vecMax.y >= box.m_vecMin.y && m_vecMin.z <= box.m_vecMax.z && m_vecMax.z >= box.m_vecMin.z;
    }

    // Becomes the box around its eight transformed corners; a box that is not valid stays as it is.
    void Transform(const RylMatrix4& mat);
};

struct RylRect
{
    RylVector2 m_vecMin{FLT_MAX, FLT_MAX};
    RylVector2 m_vecMax{-FLT_MAX, -FLT_MAX};

    constexpr bool operator==(const RylRect&) const = default;
    constexpr bool IsValid() const { return m_vecMin.x <= m_vecMax.x && m_vecMin.y <= m_vecMax.y; }
    constexpr float GetWidth() const { return m_vecMax.x - m_vecMin.x; }
    constexpr float GetHeight() const { return m_vecMax.y - m_vecMin.y; }
    constexpr RylVector2 GetSize() const { return m_vecMax - m_vecMin; }
    constexpr RylVector2 GetCenter() const { return (m_vecMin + m_vecMax) * 0.5f; }
    constexpr void Grow(const RylVector2& vecPoint) { *this = {Min(m_vecMin, vecPoint), Max(m_vecMax, vecPoint)}; }
    constexpr bool Contains(const RylVector2& v) const
    {
        return v.x >= m_vecMin.x && v.x <= m_vecMax.x && v.y >= m_vecMin.y && v.y <= m_vecMax.y;
    }
};
