/*
 * Writes a small compiled model byte by byte, in either byte order, and notes where fields begin.
 * Build calls the sections in the order in which they lie in the file. Each only appends, so a
 * change of size shifts all that follows. Counts, string lengths and the vertex layout are written
 * by hand and must agree with the data that goes with them. Many floats hold their own offset, so
 * a misplaced read tells where it came from.
 */
#include "support/core/CompiledModelBuilder.h"

#include "core/HalfFloat.h"

using namespace Quercoria;

namespace
{

class CBuilder
{
public:
    explicit CBuilder(bool bBigEndian) : m_bBigEndian(bBigEndian) {}

    SCompiledModelFile Build()
    {
        // Ten characters and six zeros make 16 bytes; after four single bytes the floats start at
        // 20.
        m_file.m_strBytes = std::string("QLW 07.0.0").append(6, '\0');
        Put<uint8_t>({m_bBigEndian});
        Mark("coordinate system").Put<uint8_t>({0, 1, 0});
        Put<float>({1, 5, -2, 0, 6, -3});
        Put<int32_t>({1}).Mark("lod profile").Put<float>({10, 20, 30, 45});
        Wind();
        Strings();
        Mark("collision count").Put<int32_t>({1}).Mark("collision string").Slot(1).Put<float>({1, 2, 3, 4, 5, 6, 7});
        Billboards();
        Mark("custom string").Put<int32_t>({0, 1, 2, 0, 0});
        RenderStates();
        Geometry();
        return m_file;
    }

private:
    // T fixes the width of each value, so callers name it. The host's own bytes are reversed for a
    // big-endian file, which presumes a little-endian host.
    template <class T>
    CBuilder& Put(std::initializer_list<T> values)
    {
        for (const T& value : values)
        {
            std::string strValue(reinterpret_cast<const char*>(&value), sizeof(T));
            if (m_bBigEndian)
                std::ranges::reverse(strValue);
            m_file.m_strBytes += strValue;
        }
        return *this;
    }

    CBuilder& Fill(size_t uiCount, uint8_t uiByte = 0xEE)
    {
        m_file.m_strBytes.append(uiCount, char(uiByte));
        return *this;
    }

    // Floats that give their own offset from the start of the record.
    CBuilder& OffsetFloats(int nFrom, int nTo)
    {
        for (int nOffset = nFrom; nOffset < nTo; nOffset += 4)
            Put<float>({float(nOffset)});
        return *this;
    }

    // emplace replaces nothing, so a field marked in a loop, such as the string length, keeps its
    // first position.
    CBuilder& Mark(const std::string& strField)
    {
        m_file.m_mapOffsets.emplace(strField, m_file.m_strBytes.size());
        return *this;
    }

    CBuilder& Slot(int32_t nString) { return Put<int32_t>({nString}).Fill(4); }
    // Counts from the start of the file, not of the record. The outer remainder turns 4 into 0
    // when the size already fits.
    CBuilder& Pad() { return Fill((4 - m_file.m_strBytes.size() % 4) % 4); }

    void Wind()
    {
        // The two 16-bit values take bytes 1284 to 1287, so the floats go on at 1288.
        OffsetFloats(0, 1284).Put<uint16_t>({0x1234, 0x5678}).OffsetFloats(1288, 1332);
        Fill(28, 1).Pad().Put<float>({1, 2, 3, 4});
    }

    void Strings()
    {
        Mark("string count").Put<int32_t>({3});
        for (const int32_t nLength : {1, 6, 4})
            Fill(4).Mark("string length").Put<int32_t>({nLength});
        // The lengths include the closing zeros: 1 + 6 + 4 = 11. Without the count, the text would
        // end at its first zero.
        Mark("string data").m_file.m_strBytes.append("\0trunk\0oak\0", 11);
    }

    void Billboards()
    {
        Put<float>({8, 20, -1}).Mark("image count").Put<int32_t>({4});
        for (const float u : {0.0f, 0.25f, 0.5f, 0.75f})
            Put<float>({u, 0, 0.25f, 1});
        Put<uint8_t>({0, 1, 0, 0}).Pad();
        // 258 is 0x0102 and reads as 513 if its bytes are not swapped.
        Mark("pair count").Put<int32_t>({2, 3}).Put<float>({0, 1, 2, 3}).Put<uint16_t>({0, 1, 258}).Pad();
        Put<int32_t>({1, 1, 2, 3, 4, 5, 6, 7, 8}).OffsetFloats(0, 48);
    }

    void RenderStates()
    {
        Mark("render state count").Put<int32_t>({1, 0, 1, 2});
        for (int i = 0; i < 4; ++i) // The first and third sets, then their defaults.
            RenderState();
    }

    void RenderState()
    {
        Mark("render state string");
        // Eight slots of 8 bytes fill offsets 0 to 63, so the floats start at 64. Further on,
        // groups of four flags fill the gaps between the floats, such as 88 to 91.
        for (int i = 0; i < 8; ++i)
            Slot(i % 3);

        const std::initializer_list<uint8_t> flags = {1, 0, 2, 3};
        OffsetFloats(64, 88).Put(flags).OffsetFloats(92, 108).Put(flags).OffsetFloats(112, 172).Put(flags);
        OffsetFloats(176, 180).Put(flags).OffsetFloats(184, 188).Put(flags).Put(flags).Put(flags);
        OffsetFloats(200, 208).Put(flags).OffsetFloats(212, 224).Fill(5, 1);

        // Must match what Vertices writes: four floats at 0 to 15, three halves at 16 to 21 and
        // two bytes at 22 and 23, 24 bytes in all.
        SVertexLayout layout;
        layout.m_aProperties[0] = {0, EVertexFormat::Float, {0, 1, 2, 3}};
        layout.m_aProperties[2] = {0, EVertexFormat::Half, {0, 1, c_uiAbsent, 2}};
        layout.m_aProperties[3] = {0, EVertexFormat::Byte, {0, 1, c_uiAbsent, c_uiAbsent}};
        layout.m_aAttributes[0] = {EVertexFormat::Float, {0, 1, 2, 3}, {}, {0, 4, 8, 12}};
        layout.m_aAttributes[1] = {EVertexFormat::Byte, {0, 1, c_uiAbsent, c_uiAbsent}, {}, {22, 23}};
        layout.m_aAttributes[3] = {EVertexFormat::Half, {0, 1, 2, c_uiAbsent}, {}, {16, 18, 20}};
        layout.m_uiVertexSize = 24;
        Mark("vertex layout").m_file.m_strBytes.append(reinterpret_cast<const char*>(&layout), sizeof(layout));
        Fill(3).Slot(1).Slot(2);
    }

    void Geometry()
    {
        Mark("lod count").Put<int32_t>({2});
        for (int i = 0; i < 2; ++i)
            Mark("draw call count").Put<int32_t>({1}).Fill(8).Mark("side record count").Put<int32_t>({1}).Fill(8);

        // The first draw call has 32-bit indices, the second 16-bit ones. The data after the loop
        // keeps that order.
        for (const uint8_t uiWide : {1, 0})
        {
            Fill(8).Mark("render state index").Put<int32_t>({0}).Mark("vertex count").Put<int32_t>({3}).Fill(8);
            Mark("index count").Put<int32_t>({3}).Put<uint8_t>({uiWide}).Fill(11);
            Put<int32_t>({1, 2}).OffsetFloats(8, 44).Put<uint8_t>({1, 2, 3, 4});
        }

        Vertices().Put<uint32_t>({0, 1, 2}).Pad();
        Vertices().Put<uint16_t>({2, 1, 0}).Pad();
    }

    CBuilder& Vertices()
    {
        for (const float i : {0.0f, 1.0f, 2.0f})
        {
            Put<float>({i, i + 1, i + 2, 7});
            Put<uint16_t>({FloatToHalf(0.5f), FloatToHalf(1.0f), FloatToHalf(1.5f)}).Put<uint8_t>({0, 255});
        }
        return *this;
    }

    bool m_bBigEndian;
    SCompiledModelFile m_file;
};

} // namespace

SCompiledModelFile BuildCompiledModel(bool bBigEndian)
{
    return CBuilder(bBigEndian).Build();
}
