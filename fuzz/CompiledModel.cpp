// Compiled models (.qlw): the parser on a buffer of exactly the input's size, so that the address checks see any read
// beyond it, then the whole path from a file to a mesh asset. Mutations follow the sections as the parser reads them.
#include "BinaryMutator.h"
#include "FuzzInput.h"
#include "assets/formats/CompiledMesh.h"
#include "core/ErrorHandler.h"
#include "core/Parser.h"

#include <vector>

namespace
{

// Walks an input section by section, noting each field, until the input ends or is done.
class CQlwWalker
{
public:
    // Keeps a view of the input, not a copy, so the bytes must outlive the walker.
    explicit CQlwWalker(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    SBinaryLayout Walk()
    {
        // No field is recorded in these first 16 bytes, and a mutation of the body leaves them
        // alone too. An input shorter than that has no fields, so MutateBinary hands it to
        // libFuzzer.
        m_layout.m_uiBodyStart = c_uiHeaderSize;
        if (Need(c_uiHeaderSize))
        {
            Skip(c_uiHeaderSize);
            // The sections have no fixed offsets: each starts where the one before it ended, so
            // the order of the calls is the order in the file. When one answers false, Need has
            // already noted the length to ask for.
            if (WalkHead() && WalkStrings() && WalkCollisionObjects() && WalkBillboards() && WalkRenderStates() &&
                WalkGeometry() && WalkGeometryData())
                m_layout.m_uiWanted = m_uiCursor;
        }
        return std::move(m_layout);
    }

private:
    static constexpr size_t c_uiHeaderSize = 16;
    static constexpr size_t c_uiWindBlockSize = 1332;
    static constexpr size_t c_uiRenderStateSize = 720;

    struct SDrawCall
    {
        uint32_t m_uiRenderState, m_uiVertices, m_uiIndices, m_uiWide;
    };

    // False when the input lacks so many bytes; the length it would need is what the headers ask for.
    bool Need(uint64_t uiBytes)
    {
        // The first test keeps the subtraction from wrapping. With the cursor at 100 and 8 bytes
        // needed, an input of 104 bytes fails and m_uiWanted becomes 108. The cap at half of
        // SIZE_MAX leaves room for MutateBinary to add 1.
        if (m_uiCursor <= m_bytes.size() && uiBytes <= m_bytes.size() - m_uiCursor)
            return true;
        m_layout.m_uiWanted = size_t(std::min<uint64_t>(m_uiCursor + uiBytes, SIZE_MAX / 2));
        return false;
    }

    void Skip(size_t uiBytes) { m_uiCursor += uiBytes; }

    bool Pad()
    {
        // Aligns to 4 bytes from the start of the input: a cursor at 1401 skips 3, one at 1404
        // skips none, thanks to the outer remainder.
        const size_t uiPadding = (4 - m_uiCursor % 4) % 4;
        if (!Need(uiPadding))
            return false;
        Skip(uiPadding);
        return true;
    }

    uint32_t Field(uint8_t uiBytes, EFieldKind eKind, std::vector<uint32_t> vTypes = {})
    {
        // Call only after Need has covered these bytes: Add records nothing for a field outside
        // the input, and back() would then be an earlier field or, on an empty list, undefined.
        m_layout.Add(m_bytes.size(), m_uiCursor, uiBytes, eKind, std::move(vTypes));
        const uint32_t uiValue = ReadField(m_bytes, m_layout.m_vFields.back(), m_layout.m_bBigEndian);
        Skip(uiBytes);
        return uiValue;
    }

    void Floats(size_t uiCount)
    {
        for (size_t i = 0; i < uiCount; ++i)
            Field(4, EFieldKind::Float);
    }

    bool WalkHead()
    {
        if (!Need(4 + 24 + 20))
            return false;
        // Must be read before any wider field, since Field decodes those by this flag. A single
        // byte reads the same in either order.
        m_layout.m_bBigEndian = Field(1, EFieldKind::Type, {0, 1}) != 0;
        Field(1, EFieldKind::Type, {0, 1, 2, 3});
        Field(1, EFieldKind::Type, {0, 1});
        Skip(1);
        Floats(6);                          // extents
        Field(4, EFieldKind::Type, {0, 1}); // levels of detail
        Floats(4);

        if (!Need(c_uiWindBlockSize + 28))
            return false;
        const size_t uiWind = m_uiCursor; // some of its numbers
        // One word in 16 is recorded, 21 of the 333, so that this block does not crowd out the
        // other fields. The cursor jumps about here and is set past the block afterwards.
        for (size_t uiWord = 0; uiWord < c_uiWindBlockSize / 4; uiWord += 16)
        {
            m_uiCursor = uiWind + 4 * uiWord;
            Floats(1);
        }
        m_uiCursor = uiWind + c_uiWindBlockSize + 28;
        if (!Pad() || !Need(16))
            return false;
        Floats(4);
        return true;
    }

    bool WalkStrings()
    {
        const uint32_t uiCount = Need(4) ? Field(4, EFieldKind::Count) : 0;
        // Widened to 64 bits so that the product cannot wrap. This check also bounds the loop: a
        // count of 0xffffffff asks for some 34 GB and ends the walk before anything is allocated.
        if (!Need(uint64_t(uiCount) * 8))
            return false;
        std::vector<uint32_t> vLengths;
        for (uint32_t i = 0; i < uiCount; ++i)
        {
            Skip(4);
            vLengths.push_back(Field(4, EFieldKind::Size));
        }
        // The text of the strings follows the whole table of lengths, hence the second pass.
        for (const uint32_t uiLength : vLengths)
        {
            if (!Need(uiLength))
                return false;
            Skip(uiLength);
        }
        return true;
    }

    bool WalkCollisionObjects()
    {
        const uint32_t uiCount = Need(4) ? Field(4, EFieldKind::Count) : 0;
        if (!Need(uint64_t(uiCount) * 36))
            return false;
        for (uint32_t i = 0; i < uiCount; ++i)
        {
            Field(4, EFieldKind::Index);
            Skip(4);
            Floats(7);
        }
        return true;
    }

    bool WalkBillboards()
    {
        if (!Need(16))
            return false;
        Floats(3);
        const uint32_t uiImages = Field(4, EFieldKind::Count);
        // Four floats and one flag byte for each image; the flags stand together after all the
        // floats, so their number decides the padding.
        if (!Need(uint64_t(uiImages) * 17))
            return false;
        Floats(4 * size_t(uiImages));
        for (uint32_t i = 0; i < uiImages; ++i)
            Field(1, EFieldKind::Type, {0, 1});
        if (!Pad() || !Need(8))
            return false;

        const uint32_t uiPairs = Field(4, EFieldKind::Count);
        const uint32_t uiIndices = Field(4, EFieldKind::Count);
        // Compared as signed numbers: if either count is zero or has its top bit set, such as
        // 0x80000000, neither table is walked and no padding follows.
        if (int32_t(uiPairs) > 0 && int32_t(uiIndices) > 0)
        {
            if (!Need(uint64_t(uiPairs) * 8 + uint64_t(uiIndices) * 2))
                return false;
            Skip(size_t(uiPairs) * 8);
            for (uint32_t i = 0; i < uiIndices; ++i)
                Field(2, EFieldKind::Index);
            if (!Pad())
                return false;
        }
        if (!Need(84 + 20))
            return false;
        Field(4, EFieldKind::Type, {0, 1});
        Skip(32);
        Floats(12);
        for (int i = 0; i < 5; ++i) // custom strings
            Field(4, EFieldKind::Index);
        return true;
    }

    // A render state's strings, settings and vertex layout; answers the size of its vertices.
    uint32_t WalkRenderState()
    {
        // Checks no room itself; the callers do, for c_uiRenderStateSize bytes. The steps below
        // must add up to that: 64 + 165 + 224 + 247 + 4 + 16 = 720.
        const std::vector<uint32_t> vFormats = {0, 1, 2, 255};
        const std::vector<uint32_t> vMarkers = {0, 1, 2, 3, 255};
        for (int i = 0; i < 8; ++i)
        {
            Field(4, EFieldKind::Index);
            Skip(4);
        }
        Skip(160 + 5);
        for (int i = 0; i < 16; ++i) // properties
        {
            Skip(1);
            Field(1, EFieldKind::Type, vFormats);
            for (int j = 0; j < 4; ++j)
                Field(1, EFieldKind::Type, vMarkers);
            Skip(8);
        }
        for (int i = 0; i < 19; ++i) // attributes
        {
            Field(1, EFieldKind::Type, vFormats);
            for (int j = 0; j < 4; ++j)
                Field(1, EFieldKind::Type, vMarkers);
            Skip(4);
            for (int j = 0; j < 4; ++j)
                Field(1, EFieldKind::Size);
        }
        const uint32_t uiVertexSize = Field(1, EFieldKind::Size);
        Skip(3);
        for (int i = 0; i < 2; ++i)
        {
            Field(4, EFieldKind::Index);
            Skip(4);
        }
        return uiVertexSize;
    }

    bool WalkRenderStates()
    {
        if (!Need(16))
            return false;
        const uint32_t uiCount = Field(4, EFieldKind::Count);
        // A braced list is evaluated from left to right, so the two flags are read in file order.
        // Only the value 1 marks a set as present; the first set has no flag.
        const std::array<bool, 3> abPresent = {true, Field(4, EFieldKind::Type, {0, 1}) == 1,
                                               Field(4, EFieldKind::Type, {0, 1}) == 1};
        Field(4, EFieldKind::Index);
        for (size_t uiSet = 0; uiSet < abPresent.size(); ++uiSet)
        {
            if (!abPresent[uiSet])
                continue;
            if (!Need(uint64_t(uiCount) * c_uiRenderStateSize))
                return false;
            for (uint32_t i = 0; i < uiCount; ++i)
            {
                const uint32_t uiVertexSize = WalkRenderState();
                // Draw calls look up their vertex size by position in the first set, so sizes from
                // the other sets would only shift or lengthen the list.
                if (uiSet == 0)
                    m_vVertexSizes.push_back(uiVertexSize);
            }
        }
        // After the full sets comes one more state for each set present. With a count of 2 and one
        // flag set, that makes 2 + 2 + 1 + 1 = 6 states, 4320 bytes.
        for (const bool bPresent : abPresent)
        {
            if (!bPresent)
                continue;
            if (!Need(c_uiRenderStateSize))
                return false;
            WalkRenderState();
        }
        return true;
    }

    bool WalkGeometry()
    {
        const uint32_t uiLods = Need(4) ? Field(4, EFieldKind::Count) : 0;
        // Two counts of 12 bytes each per level. The check must precede the vector, whose size
        // comes straight from the input.
        if (!Need(uint64_t(uiLods) * 24))
            return false;
        std::vector<std::array<uint32_t, 2>> vCounts(uiLods);
        for (auto& auiCounts : vCounts)
            for (uint32_t& uiCount : auiCounts)
            {
                uiCount = Field(4, EFieldKind::Count);
                Skip(8);
            }

        for (const auto& [uiDrawCalls, uiSideRecords] : vCounts)
        {
            // The counts of all levels come first, then level by level the draw calls and side
            // records. A draw call takes 8 + 4 + 4 + 8 + 4 + 1 + 11 = 40 bytes.
            if (!Need(uint64_t(uiDrawCalls) * 40))
                return false;
            for (uint32_t i = 0; i < uiDrawCalls; ++i)
            {
                SDrawCall& call = m_vDrawCalls.emplace_back();
                Skip(8);
                call.m_uiRenderState = Field(4, EFieldKind::Index);
                call.m_uiVertices = Field(4, EFieldKind::Count);
                Skip(8);
                call.m_uiIndices = Field(4, EFieldKind::Count);
                call.m_uiWide = Field(1, EFieldKind::Type, {0, 1});
                Skip(11);
            }
            if (!Need(uint64_t(uiSideRecords) * 48))
                return false;
            Skip(size_t(uiSideRecords) * 48);
        }
        return true;
    }

    bool WalkGeometryData()
    {
        for (const SDrawCall& call : m_vDrawCalls)
        {
            // A link beyond the first set counts its vertices as 0 bytes instead of reading past
            // the list. Otherwise 3 vertices of 20 bytes and 3 narrow indices take 66 bytes, and
            // padding follows the two together.
            const uint64_t uiVertexSize =
                call.m_uiRenderState < m_vVertexSizes.size() ? m_vVertexSizes[call.m_uiRenderState] : 0;
            const uint64_t uiBytes =
                call.m_uiVertices * uiVertexSize + uint64_t(call.m_uiIndices) * (call.m_uiWide ? 4 : 2);
            if (!Need(uiBytes))
                return false;
            Skip(size_t(uiBytes));
            if (!Pad())
                return false;
        }
        return true;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_uiCursor = 0;
    SBinaryLayout m_layout;
    std::vector<uint32_t> m_vVertexSizes;
    std::vector<SDrawCall> m_vDrawCalls;
};

// A walker serves one walk only, as Walk moves its layout out and leaves the cursor where it
// stopped.
SBinaryLayout DescribeQlw(std::span<const uint8_t> bytes)
{
    return CQlwWalker(bytes).Walk();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    const std::vector<uint8_t> vBytes(pData, pData + uiSize);
    Quercoria::CCore model;
    // The outcome is not looked at here or below: a rejected input is no finding, only a crash or
    // a sanitizer's report is.
    Quercoria::CParser::Parse(vBytes.data(), vBytes.size(), model);
    Quercoria::ClearErrorMessages();

    std::string strDetail;
    ReadCompiledModel(WriteFuzzInput(pData, uiSize, "qlw"), strDetail);
    Quercoria::ClearErrorMessages();
    return 0;
}

// libFuzzer calls this in place of its own mutations, which stay in use through MutateBinary.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed)
{
    return MutateBinary(pData, uiSize, uiMaxSize, uiSeed, DescribeQlw);
}
