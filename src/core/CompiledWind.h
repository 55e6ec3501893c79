// The wind settings of a compiled model. The modeller only keeps and rescales them, so the fields are named by how
// they follow the model's size: a distance grows with it and a rate shrinks.
#pragma once

#include <array>
#include <cstdint>

namespace Quercoria
{

using CompiledWindCurve = std::array<float, 10>;

struct SCompiledWindBranchGroup
{
    CompiledWindCurve m_afDistance = {};
    std::array<CompiledWindCurve, 2> m_aCurves = {};
    std::array<float, 3> m_afScalars = {0.3f, 0.75f, 0.3f};

    bool operator==(const SCompiledWindBranchGroup&) const = default;
};

struct SCompiledWindLeafGroup
{
    CompiledWindCurve m_afDistance = {};
    std::array<CompiledWindCurve, 4> m_aCurves = {};
    std::array<float, 4> m_afScalars = {20.0f, 1.0f, 1.0f, 0.3f};
    float m_fRate = 0.005f;
    float m_fLastScalar = 1.0f;

    bool operator==(const SCompiledWindLeafGroup&) const = default;
};

// The block as the file stores it.
struct SCompiledWindBlock
{
    std::array<float, 4> m_afLeadingScalars = {5.0f, 2.5f, 0.0f, 1.0f};
    std::array<CompiledWindCurve, 10> m_aLeadingCurves = {};
    float m_fGlobalHeight = 50.0f;
    float m_fGlobalScalar = 2.0f;
    CompiledWindCurve m_afGlobalDistance = {};
    CompiledWindCurve m_afGlobalCurve = {};
    std::array<SCompiledWindBranchGroup, 2> m_aBranchGroups;
    std::array<SCompiledWindLeafGroup, 2> m_aLeafGroups;
    CompiledWindCurve m_afTrailingDistance = {};
    std::array<float, 7> m_afMiddleScalars = {10.0f, 1.0f, 0.005f, 9.0f, 32.0f, 0.4f, 0.05f};
    std::array<uint16_t, 2> m_auiHalves = {0x0000, 0x3800}; // 0 and 0.5
    float m_fTrailingRate = 0.5f;
    std::array<float, 10> m_afTrailingScalars = {-0.5f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f, 4.0f, 1.0f, 1.0f};

    bool operator==(const SCompiledWindBlock&) const = default;
};
static_assert(sizeof(SCompiledWindBlock) == 1332);

struct SCompiledWindParams
{
    SCompiledWindBlock m_sBlock;
    std::array<uint8_t, 28> m_auiOptions = {};
    std::array<float, 4> m_afDistances = {};

    bool operator==(const SCompiledWindParams&) const = default;
};

void ScaleWindParams(SCompiledWindParams& wind, float fScale);

} // namespace Quercoria
