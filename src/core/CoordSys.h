// Axis conventions. The internal frame is right-handed with Z up, X to the right and Y forward.
#pragma once

#include <array>

namespace Quercoria
{

using Float3 = std::array<float, 3>;
using Matrix3x3 = std::array<float, 9>; // Row by row, as is Matrix4x4.
using Matrix4x4 = std::array<float, 16>;

// Compiled models store these values.
enum class ECoordSysType
{
    // The values also index the tables in GetCoordSys and CoordSysDescription, so a reordering
    // must be made there too.
    RightHandedZUp = 0,
    RightHandedYUp = 1,
    LeftHandedZUp = 2,
    LeftHandedYUp = 3,
    Custom = 4
};

// Converts between one convention and the internal frame. A derived class supplies the mapping to
// internal axes, and the axis and component helpers are worked out from it.
class CCoordSysBase
{
public:
    virtual ~CCoordSysBase() = default;

    virtual bool HasLeftHandedAxes() const = 0;
    virtual bool HasYAxisUp() const = 0;
    virtual Float3 MapToInternal(float x, float y, float z) const = 0;
    // Reusing the mapping to internal axes is right only where it undoes itself, as a sign flip or
    // a swap of two axes does; another mapping needs an override.
    virtual Float3 MapFromInternal(float x, float y, float z) const { return MapToInternal(x, y, z); }

    // Maps an internal unit axis outwards; with right-handed Y up, forward comes out as (0, 0,
    // -1).
    Float3 ForwardAxis() const { return MapFromInternal(0, 1, 0); }
    Float3 RightAxis() const { return MapFromInternal(1, 0, 0); }
    Float3 UpAxis() const { return MapFromInternal(0, 0, 1); }

    // The vector is mapped inwards first, so the index follows the internal frame: 1 for forward,
    // 0 for right, 2 for up.
    float ForwardComponent(float x, float y, float z) const { return MapToInternal(x, y, z)[1]; }
    float RightComponent(float x, float y, float z) const { return MapToInternal(x, y, z)[0]; }
    float UpComponent(float x, float y, float z) const { return MapToInternal(x, y, z)[2]; }

    void RotateAboutUp4x4(Matrix4x4& matrix, float fRadians) const;
    void RotateAboutUp3x3(Matrix3x3& matrix, float fRadians) const;
    void RotateAboutForward4x4(Matrix4x4& matrix, float fRadians) const;
    void RotateAboutForward3x3(Matrix3x3& matrix, float fRadians) const;
};

class CDefaultCoordinateSystem final : public CCoordSysBase
{
public:
    bool HasLeftHandedAxes() const override { return false; }
    bool HasYAxisUp() const override { return false; }
    Float3 MapToInternal(float x, float y, float z) const override { return {x, y, z}; }
};

class CRHCS_Yup final : public CCoordSysBase
{
public:
    bool HasLeftHandedAxes() const override { return false; }
    bool HasYAxisUp() const override { return true; }
    // A quarter turn about X, which keeps the handedness: up, (0, 1, 0), becomes (0, 0, 1).
    // Applied twice it would negate y and z, hence the separate inverse below.
    Float3 MapToInternal(float x, float y, float z) const override { return {x, -z, y}; }
    Float3 MapFromInternal(float x, float y, float z) const override { return {x, z, -y}; }
};

class CLHCS_Zup final : public CCoordSysBase
{
public:
    bool HasLeftHandedAxes() const override { return true; }
    bool HasYAxisUp() const override { return false; }
    // Negating one axis changes the handedness and is its own inverse.
    Float3 MapToInternal(float x, float y, float z) const override { return {x, -y, z}; }
};

class CLHCS_Yup final : public CCoordSysBase
{
public:
    bool HasLeftHandedAxes() const override { return true; }
    bool HasYAxisUp() const override { return true; }
    // Exchanging two axes also mirrors the frame, and a second exchange restores it.
    Float3 MapToInternal(float x, float y, float z) const override { return {x, z, y}; }
};

// The convention in which the library works.
constexpr ECoordSysType GetCoordSysType()
{
    return ECoordSysType::RightHandedZUp;
}

// Null for a custom convention.
const CCoordSysBase* GetCoordSys(ECoordSysType eType = GetCoordSysType());
const char* CoordSysDescription(ECoordSysType eType);

// With row vectors the left matrix acts first.
Matrix3x3 Multiply3x3(const Matrix3x3& left, const Matrix3x3& right);
Matrix4x4 Multiply4x4(const Matrix4x4& left, const Matrix4x4& right);

// Each replaces the matrix by rotation x matrix.
void RotateY3x3(Matrix3x3& matrix, float fRadians);
void RotateY4x4(Matrix4x4& matrix, float fRadians);
void RotateZ3x3(Matrix3x3& matrix, float fRadians);
void RotateZ4x4(Matrix4x4& matrix, float fRadians);

} // namespace Quercoria
