/*
 * Turns the bytes of a compiled model into a CCore in one forward pass. Parse makes a parser over
 * the buffer, and ParseSections runs the section methods in file order, each moving the shared
 * m_uiCursor past what it reads. Has is asked before storage is sized from a count, so a bad count
 * ends the pass instead of driving a huge allocation. Later sections lean on earlier ones: the
 * platform bytes set m_bSwap, the string table backs string indices, and render states give draw
 * calls their vertex layouts. The caller's model is replaced only when the whole pass succeeds.
 */
#include "core/Parser.h"

#include "core/ErrorHandler.h"

#include <bit>
#include <cstddef>

namespace Quercoria
{
namespace
{

// m_bSwap is copied straight from the file's flag, so on a big-endian host the readers would
// reverse the files that already match it.
static_assert(std::endian::native == std::endian::little, "the byte-order flag of a file is taken as the need to swap");

constexpr const char* c_pHeaderText = "QLW 07.0.0";
constexpr size_t c_uiHeaderSize = 16;
constexpr size_t c_uiSlotSize = 8; // Room that the file reserves for an address.
constexpr size_t c_uiStringEntrySize = 8;
// An eight-byte string slot, then 28 bytes of dimensions.
constexpr size_t c_uiCollisionRecordSize = 36;
constexpr size_t c_uiBillboardImageSize = 17; // A rectangle and, in a list of their own, a rotation byte.
// A 32-bit flag, then m_anValues and m_afPoints, which together take the other 80 bytes.
constexpr size_t c_uiBillboardTailSize = 84;
constexpr size_t c_uiRenderStateSize = 720;
// These slots lie before the settings of a render state; the rest follow its vertex layout.
constexpr size_t c_uiLeadingStringSlots = 8;
// Two 32-bit counts, each followed by a slot: 2 * (4 + 8).
constexpr size_t c_uiLodRecordSize = 24;
// Three slots, three 32-bit values, a flag byte and three skipped bytes: 24 + 12 + 1 + 3.
constexpr size_t c_uiDrawCallSize = 40;

// A string slot that holds more than this names no string.
constexpr int32_t c_nHighestSlotString = 1000;

// Returns false so that a caller can report and fail in one statement.
bool PrematureEnd(const char* pSection)
{
    ReportError("CParser::%s, premature end-of-file\n", pSection);
    return false;
}

// Reverses each of a run of equal-sized values and returns the end of the run.
uint8_t* ReverseValues(uint8_t* pBytes, size_t uiCount, size_t uiValueSize)
{
    // Values of one byte stay as they are, but the pointer still moves past them.
    for (size_t i = 0; i < uiCount; ++i, pBytes += uiValueSize)
        std::reverse(pBytes, pBytes + uiValueSize);
    return pBytes;
}

// Works in three runs because the block mixes widths: 32-bit values, then 16-bit halves, then
// 32-bit values again. Each run starts where the last one ended, so m_fTrailingRate must directly
// follow m_auiHalves with no padding. A field of another width added to the block needs a run of
// its own.
void SwapWindEndian(SCompiledWindBlock& block)
{
    constexpr size_t c_uiHalves = offsetof(SCompiledWindBlock, m_auiHalves);
    constexpr size_t c_uiTail = offsetof(SCompiledWindBlock, m_fTrailingRate);

    uint8_t* pBytes = ReverseValues(reinterpret_cast<uint8_t*>(&block), c_uiHalves / 4, 4);
    pBytes = ReverseValues(pBytes, block.m_auiHalves.size(), 2);
    ReverseValues(pBytes, (sizeof(block) - c_uiTail) / 4, 4);
}

void SwapRenderStateEndian(SRenderSettings& settings)
{
    // Words that hold separate flag bytes have no byte order; reversing them would shuffle the
    // flags.
    for (size_t i = 0; i < settings.m_auiWords.size(); ++i)
        if (!SRenderSettings::HoldsFlagBytes(i))
            ReverseValues(reinterpret_cast<uint8_t*>(&settings.m_auiWords[i]), 1, 4);
}

void SwapGeometryEndian(SDrawCall& call)
{
    // A vertex size of zero also makes the data empty, so the loop still ends.
    for (size_t uiStart = 0; uiStart < call.m_vVertexData.size(); uiStart += call.m_sLayout.m_uiVertexSize)
    {
        uint8_t* pBytes = &call.m_vVertexData[uiStart];
        // Each property is reversed component by component, since formats differ in width: three
        // components of two bytes reverse three pairs and advance six bytes. The properties must
        // stay within the vertex, which is why ParseDrawCall turns down invalid layouts before any
        // data is read.
        for (const SVertexProperty& property : call.m_sLayout.m_aProperties)
            pBytes = ReverseValues(pBytes, property.GetComponentCount(), GetComponentSize(property.m_eFormat));
    }
}

} // namespace

bool CParser::Has(int64_t nCount, size_t uiElementSize) const
{
    // The sign is tested first because a negative count would become a huge unsigned one. Counts
    // are 64-bit, so a 32-bit count times a record size cannot overflow. With 100 bytes and the
    // cursor at 40, seven elements of eight bytes fit (56 of 60) and eight do not (64). The
    // subtraction relies on the cursor never passing the end.
    return nCount >= 0 && uint64_t(nCount) * uiElementSize <= m_bytes.size() - m_uiCursor;
}

bool CParser::SkipPadding()
{
    // Alignment is counted from the start of the buffer, not from its address. At 13 the padding
    // is 3 and the cursor goes to 16; at 16 the outer remainder turns 4 into 0.
    const size_t uiPadding = (4 - m_uiCursor % 4) % 4;
    if (!Has(int64_t(uiPadding)))
        return false;
    m_uiCursor += uiPadding;
    return true;
}

// Copies bytes in file order, whatever m_bSwap says. Callers that copy multi-byte values this way
// must swap them afterwards.
void CParser::ReadBytes(void* pDestination, size_t uiCount)
{
    assert(Has(int64_t(uiCount)));
    std::copy_n(m_bytes.data() + m_uiCursor, uiCount, static_cast<uint8_t*>(pDestination));
    m_uiCursor += uiCount;
}

template <class T>
T CParser::Read()
{
    // Going through a byte array lets a value start at any offset, with no aligned access to the
    // buffer.
    std::array<uint8_t, sizeof(T)> aBytes;
    ReadBytes(aBytes.data(), aBytes.size());
    if (m_bSwap)
        std::ranges::reverse(aBytes);
    return std::bit_cast<T>(aBytes);
}

template <class T, size_t N>
void CParser::ReadArray(std::array<T, N>& aValues)
{
    for (T& value : aValues)
        value = Read<T>();
}

int32_t CParser::ReadInt()
{
    return Read<int32_t>();
}

float CParser::ReadFloat()
{
    return Read<float>();
}

bool CParser::ReadFixedString(size_t uiFieldLength, CBasicFixedString<256>& strText)
{
    // Unlike the other readers, this one checks the remaining length itself.
    if (!Has(int64_t(uiFieldLength)))
        return false;

    std::string strField(uiFieldLength, '\0');
    ReadBytes(strField.data(), uiFieldLength);
    // The text ends at the first zero byte, or at the end of the field if there is none, while the
    // cursor has moved past the whole field.
    strText = strField.c_str();
    return true;
}

bool CParser::CheckStringIndex(int32_t nIndex) const
{
    // Looks in the model being built, so the string table must have been parsed by now.
    if (m_cModel.GetString(nIndex))
        return true;
    ReportError("CParser::Parse, string index %d is out of range\n", nIndex);
    return false;
}

bool CParser::ReadStringIndex(int32_t& nIndex)
{
    nIndex = ReadInt();
    return CheckStringIndex(nIndex);
}

bool CParser::ReadStringSlot(int32_t& nIndex)
{
    nIndex = ReadInt();
    // The index fills only the first four bytes of the slot. The caller's check must have covered
    // all eight.
    m_uiCursor += c_uiSlotSize - sizeof(nIndex);
    // 1000 is still looked up and fails the parse if there is no such string; 1001 becomes
    // c_nNoString and is accepted.
    if (nIndex <= c_nHighestSlotString)
        return CheckStringIndex(nIndex);
    nIndex = c_nNoString;
    return true;
}

bool CParser::Parse(const uint8_t* pBuffer, size_t uiSize, CCore& model)
{
    if (!pBuffer)
    {
        ReportError("CParser::Parse, pMemBlock parameter was NULL");
        return false;
    }
    if (uiSize == 0)
    {
        ReportError("CParser::Parse, buffer passed in is too short (%d bytes)", int(uiSize));
        return false;
    }

    // The parser fills a model of its own, so a failure halfway leaves the caller's model
    // untouched.
    CParser parser({pBuffer, uiSize});
    if (!parser.ParseSections())
        return false;

    parser.ReportWarnings();
    model = std::move(parser.m_cModel);
    // The profile is kept apart until now so that it is applied to the finished model, after the
    // move has replaced the old contents.
    model.SetLodProfile(parser.m_sLodProfile);
    return true;
}

bool CParser::ParseSections()
{
    // The order is that of the file, and the first section to fail stops the chain. Moving a call
    // would make it read another section's bytes.
    return ParseHeader() && ParsePlatform() && ParseExtents() && ParseLOD() && ParseWind() && ParseStringTable() &&
           ParseCollisionObjects() && ParseBillboards() && ParseCustomData() && ParseRenderStates() &&
           Parse3dGeometry() && ParseVertexAndIndexData();
}

void CParser::ReportWarnings()
{
    if (m_eCoordSys != GetCoordSysType())
        ReportError("Warning: QLW compiled with [%s] coord system, but SDK is set to use [%s]",
                    CoordSysDescription(m_eCoordSys), CoordSysDescription(GetCoordSysType()));
    if (m_bSwap)
        ReportError("Performance warning: QLW file was wrong endian format, added brief conversion time");
}

bool CParser::ParseHeader()
{
    CBasicFixedString<256> strHeader;
    if (!ReadFixedString(c_uiHeaderSize, strHeader))
        return PrematureEnd("ParseHeader");
    // Only the text before the first zero byte is compared; the rest of the 16-byte field is
    // ignored.
    if (strHeader == c_pHeaderText)
        return true;

    ReportError("CParser::ParseHeader, expected header [%s] but got [%s]\n", c_pHeaderText, strHeader.GetText());
    return false;
}

bool CParser::ParsePlatform()
{
    if (!Has(8))
        return PrematureEnd("ParsePlatform");

    std::array<uint8_t, 4> auiPlatform;
    // Single bytes read the same in either order, so this works before m_bSwap is known. Every
    // multi-byte read must come after the next line.
    ReadArray(auiPlatform);
    m_bSwap = auiPlatform[0] != 0;
    m_eCoordSys = ECoordSysType(auiPlatform[1]);
    m_cModel.m_bTexCoordsFlipped = auiPlatform[2] == 1;
    return true;
}

bool CParser::ParseExtents()
{
    auto& afExtents = m_cModel.m_afExtents;
    if (!Has(sizeof(afExtents)))
        return PrematureEnd("ParseExtents");

    ReadArray(afExtents);
    // Keeps each of the first three values no greater than its partner three places on: 5 and -5
    // on one axis become -5 and 5.
    for (size_t uiAxis = 0; uiAxis < 3; ++uiAxis)
        if (afExtents[uiAxis] > afExtents[uiAxis + 3])
            std::swap(afExtents[uiAxis], afExtents[uiAxis + 3]);
    return true;
}

bool CParser::ParseLOD()
{
    if (!Has(5, 4))
        return PrematureEnd("ParseLOD");

    m_sLodProfile.m_bEnabled = ReadInt() != 0;
    m_sLodProfile.m_fFirstStart = ReadFloat();
    m_sLodProfile.m_fFirstEnd = ReadFloat();
    m_sLodProfile.m_fSecondStart = ReadFloat();
    m_sLodProfile.m_fSecondEnd = ReadFloat();
    return true;
}

bool CParser::ParseWind()
{
    SCompiledWindParams& wind = m_cModel.m_sWind;
    if (!Has(sizeof(wind.m_sBlock)))
        return PrematureEnd("ParseWind");
    // The block is copied whole, so its layout in memory must be that of the file, byte for byte.
    ReadBytes(&wind.m_sBlock, sizeof(wind.m_sBlock));
    if (m_bSwap)
        SwapWindEndian(wind.m_sBlock);

    // From here on, running out of bytes fails without a text.
    if (!Has(sizeof(wind.m_auiOptions)))
        return false;
    ReadArray(wind.m_auiOptions);

    if (!SkipPadding() || !Has(sizeof(wind.m_afDistances)))
        return false;
    ReadArray(wind.m_afDistances);
    return true;
}

bool CParser::ParseStringTable()
{
    // A missing count becomes -1, which the next check turns down, so one report serves both
    // cases. The other counted sections do the same.
    const int32_t nCount = Has(4) ? ReadInt() : -1;
    if (!Has(nCount, c_uiStringEntrySize))
        return PrematureEnd("ParseStringTable");

    // All the lengths come before the first text, so they have to be kept until the texts are
    // reached.
    std::vector<int32_t> vLengths(nCount);
    for (int32_t& nLength : vLengths)
    {
        m_uiCursor += c_uiStringEntrySize - sizeof(nLength);
        nLength = ReadInt();
    }

    for (const int32_t nLength : vLengths)
    {
        if (!Has(nLength))
            return PrematureEnd("ParseStringTable");

        std::string strText(size_t(nLength), '\0');
        ReadBytes(strText.data(), strText.size());
        const size_t uiTerminator = strText.find('\0');
        // A stored length includes the terminator, so a length of 0 fails here too. Bytes after
        // the first zero are dropped.
        if (uiTerminator == std::string::npos)
        {
            ReportError("CParser::ParseStringTable, string %zu is not terminated\n", m_cModel.m_vStrings.size());
            return false;
        }
        m_cModel.m_vStrings.push_back(strText.substr(0, uiTerminator));
    }
    return true;
}

bool CParser::ParseCollisionObjects()
{
    const int32_t nCount = Has(4) ? ReadInt() : -1;
    if (!Has(nCount, c_uiCollisionRecordSize))
        return PrematureEnd("ParseCollisionObjects");

    // The check above bounds this: the file must hold 36 bytes for each object made.
    m_cModel.m_vCollisionObjects.resize(size_t(nCount));
    for (SCollisionObject& object : m_cModel.m_vCollisionObjects)
    {
        if (!ReadStringSlot(object.m_nString))
            return false;
        ReadArray(object.m_afDimensions);
    }
    return true;
}

bool CParser::ParseBillboards()
{
    SBillboards& billboards = m_cModel.m_sGeometry.m_sBillboards;
    // The three parts share one report, so the two helpers fail silently.
    if (!ParseBillboardImages(billboards) || !ParseBillboardPairs(billboards) || !Has(c_uiBillboardTailSize))
        return PrematureEnd("ParseBillboards");

    billboards.m_bHasPoints = ReadInt() != 0;
    ReadArray(billboards.m_anValues);
    ReadArray(billboards.m_afPoints);
    return true;
}

bool CParser::ParseBillboardImages(SBillboards& billboards)
{
    if (!Has(4, 4))
        return false;
    billboards.m_fWidth = ReadFloat();
    billboards.m_fTop = ReadFloat();
    billboards.m_fBottom = ReadFloat();

    const int32_t nCount = ReadInt();
    if (!Has(nCount, c_uiBillboardImageSize))
        return false;

    billboards.m_vImages.resize(size_t(nCount));
    for (SBillboardImage& image : billboards.m_vImages)
    {
        image.m_fU = ReadFloat();
        image.m_fV = ReadFloat();
        image.m_fWidth = ReadFloat();
        image.m_fHeight = ReadFloat();
    }
    // The rotation bytes follow all the rectangles, hence a second loop. Three images take 48
    // bytes of rectangles and 3 of flags, and the padding then brings the cursor back to a
    // multiple of four.
    for (SBillboardImage& image : billboards.m_vImages)
        image.m_bRotated = Read<uint8_t>() != 0;
    return SkipPadding();
}

bool CParser::ParseBillboardPairs(SBillboards& billboards)
{
    if (!Has(2, 4))
        return false;
    const int64_t nPairs = ReadInt();
    const int64_t nIndices = ReadInt();
    // If either count is zero or negative, neither list is in the file and nothing more is read,
    // not even padding.
    if (nPairs <= 0 || nIndices <= 0)
        return true;
    // The 64-bit counts matter here, as 300 million pairs times 8 would overflow 32 bits. Five
    // pairs and nine indices need 40 + 18 = 58 bytes.
    if (!Has(nPairs * 8 + nIndices * 2))
        return false;

    billboards.m_vPairs.resize(size_t(nPairs));
    for (auto& afPair : billboards.m_vPairs)
        ReadArray(afPair);
    billboards.m_vIndices.resize(size_t(nIndices));
    for (uint16_t& uiIndex : billboards.m_vIndices)
        uiIndex = Read<uint16_t>();
    return SkipPadding();
}

bool CParser::ParseCustomData()
{
    if (!Has(sizeof(m_cModel.m_anCustomStrings)))
        return PrematureEnd("ParseCustomData");
    // Stops at the first bad index, which CheckStringIndex has then reported.
    return std::ranges::all_of(m_cModel.m_anCustomStrings, [this](int32_t& nIndex) { return ReadStringIndex(nIndex); });
}

bool CParser::ParseRenderStates()
{
    if (!Has(4, 4))
        return PrematureEnd("ParseRenderStates");

    auto& aSets = m_cModel.m_sGeometry.m_aRenderStateSets;
    // One count serves every set that is present; the first set has no flag, as it is always
    // there.
    const int32_t nCount = ReadInt();
    aSets[0].m_bPresent = true;
    aSets[1].m_bPresent = ReadInt() == 1;
    aSets[2].m_bPresent = ReadInt() == 1;
    if (!ReadStringIndex(m_cModel.m_sGeometry.m_nRenderStateString))
        return false;

    // The file holds the states of all present sets first and only then their defaults, so the two
    // loops cannot be merged. With two sets and a count of 5, that is 10 states and then 2
    // defaults.
    for (SRenderStateSet& set : aSets)
        if (set.m_bPresent && !ParseRenderStateBlock(set.m_vStates, nCount))
            return false;
    for (SRenderStateSet& set : aSets)
        if (set.m_bPresent && !ParseAndCopyRenderState(set.m_sDefault))
            return false;
    return true;
}

bool CParser::ParseRenderStateBlock(std::vector<SRenderState>& vStates, int32_t nCount)
{
    if (!Has(nCount, c_uiRenderStateSize))
        return PrematureEnd("ParseRenderStateBlock");

    vStates.resize(size_t(nCount));
    return std::ranges::all_of(vStates, [this](SRenderState& state) { return ParseAndCopyRenderState(state); });
}

bool CParser::ParseAndCopyRenderState(SRenderState& state)
{
    // This one check covers every read below, so together they must consume exactly
    // c_uiRenderStateSize bytes. A change to a member's size has to keep that sum.
    if (!Has(c_uiRenderStateSize))
        return PrematureEnd("ParseAndCopyRenderState");

    const auto readSlot = [this](int32_t& nIndex) { return ReadStringSlot(nIndex); };
    const std::span anStrings(state.m_anStrings);
    if (!std::ranges::all_of(anStrings.first(c_uiLeadingStringSlots), readSlot))
        return false;

    // Copied raw, because some words hold flag bytes that Read would reverse along with the rest.
    ReadBytes(state.m_sSettings.m_auiWords.data(), sizeof(state.m_sSettings.m_auiWords));
    if (m_bSwap)
        SwapRenderStateEndian(state.m_sSettings);
    ReadArray(state.m_sSettings.m_auiTrailingFlags);
    // The layout is taken as it stands in both byte orders.
    ReadBytes(&state.m_sLayout, sizeof(state.m_sLayout));
    m_uiCursor += 3; // Unused.

    return std::ranges::all_of(anStrings.subspan(c_uiLeadingStringSlots), readSlot);
}

bool CParser::Parse3dGeometry()
{
    const int32_t nLods = Has(4) ? ReadInt() : -1;
    if (!Has(nLods, c_uiLodRecordSize))
        return PrematureEnd("Parse3dGeometry");

    // The counts of all LODs come first, before the draw calls of any of them.
    std::vector<std::array<int32_t, 2>> vCounts(nLods);
    for (auto& anCounts : vCounts)
        for (int32_t& nCount : anCounts)
        {
            nCount = ReadInt();
            m_uiCursor += c_uiSlotSize;
        }

    for (const auto& [nDrawCalls, nSideRecords] : vCounts)
    {
        SLod& lod = m_cModel.m_sGeometry.m_vLods.emplace_back();
        if (!Has(nDrawCalls, c_uiDrawCallSize))
            return PrematureEnd("Parse3dGeometry");
        for (int32_t i = 0; i < nDrawCalls; ++i)
            if (!ParseDrawCall(lod.m_vDrawCalls.emplace_back()))
                return false;

        if (!Has(nSideRecords, sizeof(SLodSideRecord)))
            return PrematureEnd("Parse3dGeometry");
        lod.m_vSideRecords.resize(size_t(nSideRecords));
        for (SLodSideRecord& record : lod.m_vSideRecords)
        {
            ReadArray(record.m_anValues);
            ReadArray(record.m_afDistances);
            ReadArray(record.m_afScalars);
            ReadArray(record.m_auiBytes);
        }
    }
    // A model without LODs is turned down, without a text.
    return nLods > 0;
}

// Reads one fixed 40-byte record, whose bytes Parse3dGeometry has already checked for. The
// vertices and indices themselves come after all the LODs, so only their sizes are noted here.
bool CParser::ParseDrawCall(SDrawCall& call)
{
    m_uiCursor += c_uiSlotSize;
    const int32_t nRenderState = ReadInt();
    const int32_t nVertices = ReadInt();
    m_uiCursor += c_uiSlotSize;
    const int32_t nIndices = ReadInt();
    const bool bWideIndices = Read<uint8_t>() != 0;
    m_uiCursor += 3 + c_uiSlotSize;

    // Must precede the conversions to size_t below, which would turn -1 into a huge count.
    if (nVertices < 0 || nIndices < 0)
        return PrematureEnd("Parse3dGeometry");

    const auto& vStates = m_cModel.m_sGeometry.m_aRenderStateSets[0].m_vStates;
    // A negative index becomes a huge unsigned value, so the single comparison catches both ends
    // of the range.
    call.m_uiRenderState = size_t(nRenderState);
    if (call.m_uiRenderState >= vStates.size())
    {
        ReportError("CParser::Parse3dGeometry, render state index %d is out of range\n", nRenderState);
        return false;
    }

    // The layout comes from the first set, the one that is always present.
    call.m_sLayout = vStates[call.m_uiRenderState].m_sLayout;
    if (!call.m_sLayout.IsValid())
    {
        ReportError("CParser::Parse3dGeometry, render state %d has an invalid vertex layout\n", nRenderState);
        return false;
    }

    call.m_uiVertexCount = size_t(nVertices);
    // Exactly one entry for each accepted draw call, in file order; ParseVertexAndIndexData pairs
    // them up by position.
    m_vPendingIndices.push_back({size_t(nIndices), bWideIndices});
    return true;
}

bool CParser::ParseVertexAndIndexData()
{
    // Walks the draw calls in the order in which they were parsed, so the iterator needs no check
    // against the end.
    auto itIndices = m_vPendingIndices.begin();
    for (SLod& lod : m_cModel.m_sGeometry.m_vLods)
        for (SDrawCall& call : lod.m_vDrawCalls)
            if (!ParseDrawCallData(call, *itIndices++))
                return PrematureEnd("ParseVertexAndIndexData");
    return true;
}

bool CParser::ParseDrawCallData(SDrawCall& call, const SPendingIndices& indices)
{
    const size_t uiVertexBytes = call.m_uiVertexCount * call.m_sLayout.m_uiVertexSize;
    // Both sizes are checked before either vector grows: 100 vertices of 24 bytes and 150 narrow
    // indices need 2400 + 300 bytes.
    if (!Has(int64_t(uiVertexBytes + indices.m_uiCount * (indices.m_bWide ? 4 : 2))))
        return false;

    call.m_vVertexData.resize(uiVertexBytes);
    ReadBytes(call.m_vVertexData.data(), uiVertexBytes);
    // Vertex data is copied raw and swapped here, while the indices below are swapped by Read as
    // they come in.
    if (m_bSwap)
        SwapGeometryEndian(call);

    call.m_vIndices.resize(indices.m_uiCount);
    // Narrow indices are widened, so the model holds 32-bit ones in either case.
    for (uint32_t& uiIndex : call.m_vIndices)
        uiIndex = indices.m_bWide ? Read<uint32_t>() : Read<uint16_t>();
    return SkipPadding();
}

} // namespace Quercoria
