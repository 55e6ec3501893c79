/*
 * Turns matrices about the axes of a convention and hands out the shared converter for each
 * built-in one. The turns build a rotation and multiply it in from the left, so with row vectors
 * it acts before whatever the matrix already held. The choice between the Y and Z turns depends
 * only on which axis is up. Both lookups return static data that the caller must not delete.
 */
#include "core/CoordSys.h"

#include <cmath>

namespace Quercoria
{
namespace
{

template <size_t N>
std::array<float, N * N> Multiply(const std::array<float, N * N>& left, const std::array<float, N * N>& right)
{
    // The sums start from zero and go to a separate array, so the result may be assigned back to
    // either operand.
    std::array<float, N* N> product = {};
    for (size_t i = 0; i < N; ++i)
        for (size_t j = 0; j < N; ++j)
            for (size_t k = 0; k < N; ++k)
                product[i * N + j] += left[i * N + k] * right[k * N + j];
    return product;
}

// The rotation that turns one axis towards another.
template <size_t N>
std::array<float, N * N> Rotation(size_t uiFrom, size_t uiTo, float fRadians)
{
    std::array<float, N* N> rotation = {};
    for (size_t i = 0; i < N; ++i)
        rotation[i * N + i] = 1.0f;
    // Row uiFrom becomes the turned uiFrom axis: for X towards Y by 90 degrees it is (0, 1, 0), up
    // to rounding.
    rotation[uiFrom * N + uiFrom] = rotation[uiTo * N + uiTo] = std::cos(fRadians);
    rotation[uiFrom * N + uiTo] = std::sin(fRadians);
    rotation[uiTo * N + uiFrom] = -std::sin(fRadians);
    return rotation;
}

constexpr size_t c_uiX = 0, c_uiY = 1, c_uiZ = 2;

} // namespace

void CCoordSysBase::RotateAboutUp4x4(Matrix4x4& matrix, float fRadians) const
{
    (HasYAxisUp() ? RotateY4x4 : RotateZ4x4)(matrix, fRadians);
}

void CCoordSysBase::RotateAboutUp3x3(Matrix3x3& matrix, float fRadians) const
{
    (HasYAxisUp() ? RotateY3x3 : RotateZ3x3)(matrix, fRadians);
}

void CCoordSysBase::RotateAboutForward4x4(Matrix4x4& matrix, float fRadians) const
{
    (HasYAxisUp() ? RotateZ4x4 : RotateY4x4)(matrix, fRadians);
}

void CCoordSysBase::RotateAboutForward3x3(Matrix3x3& matrix, float fRadians) const
{
    (HasYAxisUp() ? RotateZ3x3 : RotateY3x3)(matrix, fRadians);
}

const CCoordSysBase* GetCoordSys(ECoordSysType eType)
{
    static const CDefaultCoordinateSystem s_cRightZUp;
    static const CRHCS_Yup s_cRightYUp;
    static const CLHCS_Zup s_cLeftZUp;
    static const CLHCS_Yup s_cLeftYUp;
    // The order must match ECoordSysType. Custom, at 4, falls past the end and a negative value
    // becomes a huge index, so both give null.
    const CCoordSysBase* const apSystems[] = {&s_cRightZUp, &s_cRightYUp, &s_cLeftZUp, &s_cLeftYUp};
    return size_t(eType) < std::size(apSystems) ? apSystems[size_t(eType)] : nullptr;
}

const char* CoordSysDescription(ECoordSysType eType)
{
    constexpr const char* c_apTexts[] = {"right-handed, Z up", "right-handed, Y up", "left-handed, Z up",
                                         "left-handed, Y up", "custom"};
    return size_t(eType) < std::size(c_apTexts) ? c_apTexts[size_t(eType)] : "unknown";
}

Matrix3x3 Multiply3x3(const Matrix3x3& left, const Matrix3x3& right)
{
    return Multiply<3>(left, right);
}

Matrix4x4 Multiply4x4(const Matrix4x4& left, const Matrix4x4& right)
{
    return Multiply<4>(left, right);
}

void RotateY3x3(Matrix3x3& matrix, float fRadians)
{
    // Z towards X is the positive turn about Y, as X towards Y is about Z; exchanging the two
    // would reverse the angle.
    matrix = Multiply3x3(Rotation<3>(c_uiZ, c_uiX, fRadians), matrix);
}

void RotateY4x4(Matrix4x4& matrix, float fRadians)
{
    matrix = Multiply4x4(Rotation<4>(c_uiZ, c_uiX, fRadians), matrix);
}

void RotateZ3x3(Matrix3x3& matrix, float fRadians)
{
    matrix = Multiply3x3(Rotation<3>(c_uiX, c_uiY, fRadians), matrix);
}

void RotateZ4x4(Matrix4x4& matrix, float fRadians)
{
    matrix = Multiply4x4(Rotation<4>(c_uiX, c_uiY, fRadians), matrix);
}

} // namespace Quercoria
