// A compiled real-time model (.qlw), as the separate model compiler writes it.
#pragma once

#include "core/BasicFixedString.h"
#include "core/CompiledGeometry.h"
#include "core/CompiledWind.h"

#include <cfloat>
#include <string>

namespace Quercoria
{

// The viewing distances over which the model changes its level of detail.
struct SLodProfile
{
    float m_fFirstStart = 300.0f;
    float m_fFirstEnd = 1200.0f;
    float m_fSecondStart = 1300.0f;
    float m_fSecondEnd = 1500.0f;
    bool m_bEnabled = true;

    float GetFirstLength() const { return m_fFirstEnd - m_fFirstStart; }
    float GetSecondLength() const { return m_fSecondEnd - m_fSecondStart; }
    bool operator==(const SLodProfile&) const = default;
};

struct SCollisionObject
{
    int32_t m_nString = c_nNoString;
    std::array<float, 7> m_afDimensions = {};

    bool operator==(const SCollisionObject&) const = default;
};

class CCore
{
public:
    // Empties the error queue first, so that PopErrorMessage gives the reason for a failure. A failure leaves the model
    // as it was; a success may queue warnings.
    bool LoadTree(const char* pPath, bool bFlag = false, float fScale = 1.0f);

    // Reads a whole file into the buffer, or into a new core heap block when there is none, and returns that buffer.
    // The size is 0 after a failure.
    static uint8_t* LoadFileIntoBuffer(const char* pPath, size_t& uiSize, uint8_t* pBuffer = nullptr,
                                       size_t uiCapacity = 0);

    // Refuses distances that do not rise strictly.
    bool SetLodProfile(const SLodProfile& profile);
    void ApplyScale(float fScale);

    const char* GetPath() const { return m_strPath.GetText(); }
    bool GetLoadFlag() const { return m_bLoadFlag; }
    const SGeometry& GetGeometry() const { return m_sGeometry; }
    const SBillboards& GetBillboards() const { return m_sGeometry.m_sBillboards; }
    const SLodProfile& GetLodProfile() const { return m_sLodProfile; }
    const SCompiledWindParams& GetWind() const { return m_sWind; }
    const std::vector<SCollisionObject>& GetCollisionObjects() const { return m_vCollisionObjects; }
    const std::array<int32_t, 5>& GetCustomStrings() const { return m_anCustomStrings; }

    // Minimum x, y, z, then maximum x, y, z.
    const std::array<float, 6>& GetExtents() const { return m_afExtents; }

    // When false, a user of the billboard rectangles replaces each v by 1 - v.
    bool AreTexCoordsFlipped() const { return m_bTexCoordsFlipped; }

    // Null for c_nNoString.
    const char* GetString(int32_t nIndex) const;

private:
    friend class CParser;

    CBasicFixedString<256> m_strPath;
    SGeometry m_sGeometry;
    SLodProfile m_sLodProfile;
    std::array<float, 6> m_afExtents = {FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    bool m_bLoadFlag = false;
    bool m_bTexCoordsFlipped = false;
    SCompiledWindParams m_sWind;
    std::vector<SCollisionObject> m_vCollisionObjects;
    std::array<int32_t, 5> m_anCustomStrings = {c_nNoString, c_nNoString, c_nNoString, c_nNoString, c_nNoString};
    std::vector<std::string> m_vStrings;
};

} // namespace Quercoria
