/*
 * Fills a model from a file and keeps its lengths consistent when the size changes. LoadTree
 * fetches the bytes through the shared file system, lets the parser fill the model, and only then
 * records the path and flag and applies the scale. ApplyScale passes one factor to geometry,
 * billboards, wind, collision objects, extents and detail distances, and repeated calls multiply
 * up.
 */
#include "core/Core.h"

#include "core/ErrorHandler.h"
#include "core/FileSystem.h"
#include "core/Parser.h"

#include <cerrno>
#include <span>

namespace Quercoria
{
namespace
{

void Scale(std::span<float> afValues, float fScale)
{
    for (float& fValue : afValues)
        fValue *= fScale;
}

void ScaleBillboards(SBillboards& billboards, float fScale)
{
    billboards.m_fWidth *= fScale;
    billboards.m_fTop *= fScale;
    billboards.m_fBottom *= fScale;
    if (billboards.m_bHasPoints)
        Scale(billboards.m_afPoints, fScale);
}

// The buffer must go back to the file system that supplied it, not to delete.
struct SFileReleaser
{
    void operator()(uint8_t* pBuffer) const { GetFileSystem().Release(pBuffer); }
};

} // namespace

void ScaleWindParams(SCompiledWindParams& wind, float fScale)
{
    SCompiledWindBlock& block = wind.m_sBlock;
    block.m_fGlobalHeight *= fScale;
    Scale(block.m_afGlobalDistance, fScale);
    for (SCompiledWindBranchGroup& group : block.m_aBranchGroups)
        Scale(group.m_afDistance, fScale);
    for (SCompiledWindLeafGroup& group : block.m_aLeafGroups)
        Scale(group.m_afDistance, fScale);
    Scale(block.m_afTrailingDistance, fScale);
    Scale(wind.m_afDistances, fScale);

    // The rates cannot be divided by a zero scale, so they keep their values.
    if (fScale == 0.0f)
        return;
    // A rate falls as the size grows, which keeps distance times rate constant: at scale 2, 0.005
    // becomes 0.0025.
    for (SCompiledWindLeafGroup& group : block.m_aLeafGroups)
        group.m_fRate /= fScale;
    block.m_fTrailingRate /= fScale;
}

bool CCore::LoadTree(const char* pPath, bool bFlag, float fScale)
{
    ClearErrorMessages();

    // Clears an older error number that the report below could otherwise blame.
    errno = 0;
    size_t uiSize = 0;
    const std::unique_ptr<uint8_t, SFileReleaser> pFile(GetFileSystem().LoadFile(pPath, /*bLongLived=*/true, uiSize));
    if (!pFile)
    {
        // An empty file sets no error number.
        ReportError("CCore::LoadTree, failed to open [%s] : [%s]\n", pPath ? pPath : "",
                    std::strerror(errno ? errno : ENODATA));
        return false;
    }

    if (!CParser::Parse(pFile.get(), uiSize, *this))
        return false;

    m_strPath = pPath;
    m_bLoadFlag = bFlag;
    ApplyScale(fScale);
    return true;
}

bool CCore::SetLodProfile(const SLodProfile& profile)
{
    // Equal neighbours are refused as well, and so is NaN, because each comparison must hold; the
    // old profile then stays.
    if (!(profile.m_fFirstStart < profile.m_fFirstEnd && profile.m_fFirstEnd < profile.m_fSecondStart &&
          profile.m_fSecondStart < profile.m_fSecondEnd))
    {
        ReportError("CCore::SetLodProfile(), one of the near/start values exceeds its corresponding far/end value");
        return false;
    }
    m_sLodProfile = profile;
    return true;
}

void CCore::ApplyScale(float fScale)
{
    if (fScale == 1.0f)
        return;

    for (SLod& lod : m_sGeometry.m_vLods)
        ScaleLodGeometry(lod, fScale);
    ScaleBillboards(m_sGeometry.m_sBillboards, fScale);
    ScaleWindParams(m_sWind, fScale);
    for (SCollisionObject& object : m_vCollisionObjects)
        Scale(object.m_afDimensions, fScale);
    Scale(m_afExtents, fScale);

    m_sLodProfile.m_fFirstStart *= fScale;
    m_sLodProfile.m_fFirstEnd *= fScale;
    m_sLodProfile.m_fSecondStart *= fScale;
    m_sLodProfile.m_fSecondEnd *= fScale;
}

const char* CCore::GetString(int32_t nIndex) const
{
    // A negative index turns into a huge one, so a single comparison covers both ends.
    return size_t(nIndex) < m_vStrings.size() ? m_vStrings[size_t(nIndex)].c_str() : nullptr;
}

} // namespace Quercoria
