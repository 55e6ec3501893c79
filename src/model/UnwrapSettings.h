// How lightmap charts are laid out. There is one record for the whole process: reading a document changes it for all.
#pragma once

#include <cstdint>
#include <string>

struct SUnwrapSettings
{
    std::string m_strSuffix = "_Unwrapped";
    int32_t m_nTextureSize = 2048;
    float m_fFavor = 0.6f;
    float m_fMargin = 0.05f;
    bool m_bUseDetail = true;
    bool m_bUseBranchBlending = true;
    bool m_bUseAmbientOcclusion = true;

    // The layout mode of each kind of geometry.
    int32_t m_nBranches = 2;
    int32_t m_nFronds = 1;
    int32_t m_nCaps = 2;
    int32_t m_nFacingLeaves = 1;
    int32_t m_nNonFacingLeaves = 1;
    int32_t m_nMeshes = 1;

    int32_t m_nAlgorithm = 0;
};

inline SUnwrapSettings& GetUnwrapSettings()
{
    static SUnwrapSettings s_sSettings;
    return s_sSettings;
}
