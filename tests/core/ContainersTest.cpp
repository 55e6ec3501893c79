/*
 * Checks the core containers, heap counters, half floats, temporary buffers and error queue
 * against numbers worked out by hand or against standard library types. The heap, its allocator
 * slot, the buffers and the queue are global, so tests compare a counter with its earlier value,
 * empty the queue before use and unlock what they locked. A small allocator that takes the global
 * slot for one scope plays through running out of memory.
 */
#include "core/Array.h"
#include "core/BasicFixedString.h"
#include "core/ErrorHandler.h"
#include "core/HalfFloat.h"
#include "core/Map.h"
#include "core/SharedHeapBlock.h"

#include <gmock/gmock.h>
#include <random>

using namespace Quercoria;
using testing::ElementsAre;

namespace
{

// Makes allocations fail while it lives; Free still works, so earlier blocks can be given back.
// The destructor empties the slot instead of restoring a previous allocator, so two of these must
// not overlap.
class CExhaustedHeap : public CAllocator
{
public:
    CExhaustedHeap() { GetHeapAllocatorSlot() = this; }
    ~CExhaustedHeap() override { GetHeapAllocatorSlot() = nullptr; }
    void* Alloc(size_t, EAllocationKind) override { return nullptr; }
    void Free(void* pBlock) override { std::free(pBlock); }
};

} // namespace

TEST(CoreHeap, CountsBlocksWithTheirHeaders)
{
    const uint64_t uiBefore = GetHeapBytesInUse();
    void* pBytes = Allocate(100, "test");
    float* pFloats = AllocateArray<float>(10);
    // Each block counts 8 header bytes: 100 + 8 = 108, and 10 * 4 + 8 = 48.
    EXPECT_EQ(GetHeapBytesInUse() - uiBefore, 108u + 48u);
    EXPECT_GE(GetHeapPeakBytes(), GetHeapBytesInUse());
    // With a 64-bit size_t the product wraps to 2^64 - 4 and the header bytes wrap it again to 4,
    // so an unchecked size would ask for a tiny block.
    EXPECT_EQ(AllocateArray<float>(SIZE_MAX / 2), nullptr);

    Free(pBytes);
    Free(pBytes);
    FreeArray(pFloats);
    EXPECT_EQ(GetHeapBytesInUse(), uiBefore);
}

TEST(HalfFloat, TruncatesAndSaturates)
{
    // 0x7BFF is 65504, the largest finite half; rounding to nearest would lift 65535 to infinity.
    // 2^-24 is the smallest subnormal, so 1e-8 becomes zero.
    const std::pair<float, uint16_t> aCases[] = {
        {1.0f, 0x3C00},     {0.5f, 0x3800}, {-2.0f, 0xC000}, {65535.0f, 0x7BFF}, {65536.0f, 0x7C00}, {INFINITY, 0x7C00},
        {0x1p-24f, 0x0001}, {NAN, 0x7FFF},  {1e-8f, 0x0000}, {-1e-11f, 0x8000},  {1e-30f, 0x0000},   {0.0f, 0x0000}};
    for (const auto& [fValue, uiHalf] : aCases)
        EXPECT_EQ(FloatToHalf(fValue), uiHalf) << fValue;
}

TEST(HalfFloat, EveryHalfSurvivesTheRoundTrip)
{
    for (uint32_t uiHalf = 0; uiHalf <= 0xFFFF; ++uiHalf)
    {
        const float fValue = HalfToFloat(uint16_t(uiHalf));
        ASSERT_EQ(std::isnan(fValue), (uiHalf & 0x7FFF) > 0x7C00);
        // A NaN returns with its ten mantissa bits set and its sign kept: 0xFC01 becomes 0xFFFF.
        ASSERT_EQ(FloatToHalf(fValue), std::isnan(fValue) ? uiHalf | 0x3FF : uiHalf);
    }
}

TEST(FixedString, CutsWhatDoesNotFit)
{
    const std::string strLong(300, 'x');
    EXPECT_EQ(CBasicFixedString<256>(strLong.c_str()).GetView(), strLong.substr(0, 255));
    EXPECT_EQ(CBasicFixedString<256>("%s", strLong.c_str()).GetView(), strLong.substr(0, 254));
    EXPECT_STREQ(CBasicFixedString<256>("%d%%", 5).GetText(), "5%");
    EXPECT_TRUE(CBasicFixedString<256>(nullptr).IsEmpty());
}

TEST(Array, KeepsItsElementsAsItGrows)
{
    const uint64_t uiBefore = GetHeapBytesInUse();
    {
        CArray<std::string> array;
        array.PushBack(std::string(40, 'a'));
        EXPECT_EQ(array.GetCapacity(), 17u);
        // The argument refers into the array's own storage. The last call adds element 18 to a
        // capacity of 17, so the value must survive the move to a larger block.
        for (int i = 0; i < 17; ++i)
            array.PushBack(array[0]);
        EXPECT_EQ(array.GetCapacity(), 35u);

        array.Insert(1, "b");
        EXPECT_EQ(array[1], "b");
        EXPECT_EQ(std::ranges::count(array, std::string(40, 'a')), 18);
    }
    EXPECT_EQ(GetHeapBytesInUse(), uiBefore);
}

TEST(Array, RefusesElementsThatHaveNoRoom)
{
    unsigned int auiBuffer[2];
    CArray<unsigned int> array;
    array.PushBack(9);
    array.SetExternalBuffer(auiBuffer, sizeof(auiBuffer));
    EXPECT_TRUE(array.PushBack(1) && array.Insert(0, 2));
    EXPECT_FALSE(array.PushBack(3) || array.Insert(0, 3) || array.Reserve(3));
    EXPECT_THAT(auiBuffer, ElementsAre(2, 1));

    array.SetExternalBuffer(nullptr, 0);
    ASSERT_TRUE(array.Resize(3));
    // Declared after the array, so it is destroyed first and the slot is empty again when the
    // array releases its block.
    const CExhaustedHeap heap;
    EXPECT_FALSE(array.PushBack(4));
    EXPECT_EQ(array.GetSize(), 3u);
}

TEST(Map, AgreesWithTheStandardMapWhileItsPoolGrows)
{
    CMap<int, int> map(1);
    std::map<int, int> expected;
    std::mt19937 random(1);
    for (int i = 0; i < 500; ++i)
    {
        const int nKey = int(random() % 300);
        map.Insert(nKey, expected[nKey] = i);
    }

    EXPECT_EQ(map.GetSize(), expected.size());
    for (int nKey = 0; nKey < 300; ++nKey)
        EXPECT_EQ(map.Find(nKey) ? *map.Find(nKey) : -1, expected.contains(nKey) ? expected[nKey] : -1);

    map.Clear();
    EXPECT_EQ(map.Find(expected.begin()->first), nullptr);
    const uint64_t uiAllocations = GetHeapAllocationCount();
    for (const auto& [nKey, nValue] : expected)
        map.Insert(nKey, nValue);
    EXPECT_EQ(GetHeapAllocationCount(), uiAllocations);
}

TEST(TmpBuffers, RunOutAndAreReused)
{
    ClearErrorMessages();
    int nIndex = -1;
    for (int i = 0; i < c_nTmpBufferCount; ++i)
    {
        const void* pBuffer = GetTmpBuffer(1000, "test", nIndex);
        ASSERT_NE(pBuffer, nullptr);
        EXPECT_EQ(FindTmpBufferIndex(pBuffer), nIndex);
    }
    EXPECT_EQ(GetTmpBuffer(1, "test", nIndex), nullptr);
    EXPECT_EQ(PopErrorMessage(), nullptr);
    for (int i = 0; i < c_nTmpBufferCount; ++i)
        EXPECT_TRUE(CSharedHeapBlock::Unlock(i));

    // An unlocked entry keeps its 1000 bytes, so a request for 100 needs no allocation.
    const uint64_t uiAllocations = GetHeapAllocationCount();
    EXPECT_NE(GetTmpBuffer(100, "test", nIndex), nullptr);
    EXPECT_EQ(GetHeapAllocationCount(), uiAllocations);
    EXPECT_TRUE(CSharedHeapBlock::Unlock(nIndex));
    EXPECT_FALSE(CSharedHeapBlock::Unlock(nIndex));
    EXPECT_STREQ(PopErrorMessage(), "CSharedHeapBlock::Unlock() called when buffer was not locked");
}

TEST(TmpBuffers, AFailedAllocationLeavesTheEntryFree)
{
    const CExhaustedHeap heap;
    CSharedHeapBlock entry;
    EXPECT_EQ(entry.Lock(5000, "test"), nullptr);
    EXPECT_FALSE(entry.IsLocked());
    EXPECT_EQ(entry.GetCapacity(), 0u);
}

TEST(ErrorQueue, GivesTheOldestTextFirstAndDropsNone)
{
    ClearErrorMessages();
    for (int i = 0; i < 50; ++i)
        ReportError("%d", i);
    ReportError("%1500d", 0);

    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(PopErrorMessage(), std::to_string(i));
    EXPECT_EQ(std::strlen(PopErrorMessage()), 1022u);
    EXPECT_EQ(PopErrorMessage(), nullptr);
}
