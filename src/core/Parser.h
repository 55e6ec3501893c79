// Reads the bytes of a compiled model, in either byte order, checking every count and index against what is there.
#pragma once

#include "core/CoordSys.h"
#include "core/Core.h"

#include <span>

namespace Quercoria
{

class CParser
{
public:
    // Replaces the model on success. A failure queues at most one text; warnings are queued only for a sound file.
    static bool Parse(const uint8_t* pBuffer, size_t uiSize, CCore& model);

private:
    // The sizes of a draw call's data, known from its record before the data is reached.
    struct SPendingIndices
    {
        size_t m_uiCount;
        bool m_bWide;
    };

    explicit CParser(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool ParseSections();
    void ReportWarnings();

    bool ParseHeader();
    bool ParsePlatform();
    bool ParseExtents();
    bool ParseLOD();
    bool ParseWind();
    bool ParseStringTable();
    bool ParseCollisionObjects();
    bool ParseBillboards();
    bool ParseBillboardImages(SBillboards& billboards);
    bool ParseBillboardPairs(SBillboards& billboards);
    bool ParseCustomData();
    bool ParseRenderStates();
    bool ParseRenderStateBlock(std::vector<SRenderState>& vStates, int32_t nCount);
    bool ParseAndCopyRenderState(SRenderState& state);
    bool Parse3dGeometry();
    bool ParseDrawCall(SDrawCall& call);
    bool ParseVertexAndIndexData();
    bool ParseDrawCallData(SDrawCall& call, const SPendingIndices& indices);

    // Whether so many elements remain. A negative count never fits.
    bool Has(int64_t nCount, size_t uiElementSize = 1) const;
    bool SkipPadding();

    // The readers below do not look at the end of the file: Has comes first.
    template <class T>
    T Read();
    template <class T, size_t N>
    void ReadArray(std::array<T, N>& aValues);
    int32_t ReadInt();
    float ReadFloat();
    void ReadBytes(void* pDestination, size_t uiCount);
    bool ReadFixedString(size_t uiFieldLength, CBasicFixedString<256>& strText);
    bool ReadStringIndex(int32_t& nIndex);
    bool ReadStringSlot(int32_t& nIndex);
    bool CheckStringIndex(int32_t nIndex) const;

    std::span<const uint8_t> m_bytes;
    size_t m_uiCursor = 0;
    bool m_bSwap = false;
    ECoordSysType m_eCoordSys = GetCoordSysType();
    SLodProfile m_sLodProfile;
    std::vector<SPendingIndices> m_vPendingIndices;
    CCore m_cModel;
};

} // namespace Quercoria
