// The parts of scene files that we read ourselves, before or beside the scene library: the cameras of a 3DS file, the
// check of a Collada file, and the records of an FBX file with their check and cameras. XML is mutated by its elements
// and values, anything else by its chunks.
#include "BinaryMutator.h"
#include "XmlMutator.h"
#include "assets/scene/ColladaCheck.h"
#include "assets/scene/FbxCameras.h"
#include "assets/scene/FbxCheck.h"
#include "assets/scene/StudioCameras.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr size_t c_uiChunkHeaderSize = 6;
constexpr uint16_t c_uiObjectChunk = 0x4000;
constexpr uint16_t c_uiCameraChunk = 0x4700;
const std::vector<uint32_t> c_vChunkIds = {0x4d4d, 0x3d3d, c_uiObjectChunk, c_uiCameraChunk, 0x4100, 0xb000};

// Notes the identity and size of each chunk from uiStart to uiEnd, and what lies inside the containers and cameras.
void DescribeChunks(std::span<const uint8_t> bytes, size_t uiStart, size_t uiEnd, int nDepth, SBinaryLayout& layout)
{
    for (size_t uiOffset = uiStart; uiOffset + c_uiChunkHeaderSize <= uiEnd && layout.m_vFields.size() < 256;)
    {
        layout.Add(bytes.size(), uiOffset, 2, EFieldKind::Type, c_vChunkIds);
        layout.Add(bytes.size(), uiOffset + 2, 4, EFieldKind::Size);
        uint16_t uiId;
        uint32_t uiSize;
        std::memcpy(&uiId, bytes.data() + uiOffset, sizeof uiId);
        std::memcpy(&uiSize, bytes.data() + uiOffset + 2, sizeof uiSize);
        if (uiSize < c_uiChunkHeaderSize || uiSize > uiEnd - uiOffset)
            return;

        size_t uiContents = uiOffset + c_uiChunkHeaderSize;
        const size_t uiChunkEnd = uiOffset + uiSize;
        if (uiId == c_uiCameraChunk)
        {
            for (; uiContents + 4 <= uiChunkEnd; uiContents += 4)
                layout.Add(bytes.size(), uiContents, 4, EFieldKind::Float);
        }
        else if (nDepth < 3)
        {
            if (uiId == c_uiObjectChunk) // its name ends with a zero, and its chunks follow
            {
                const auto itNameEnd = std::find(bytes.begin() + uiContents, bytes.begin() + uiChunkEnd, 0);
                uiContents = std::min<size_t>(itNameEnd - bytes.begin() + 1, uiChunkEnd);
            }
            DescribeChunks(bytes, uiContents, uiChunkEnd, nDepth + 1, layout);
        }
        uiOffset = uiChunkEnd;
    }
}

SBinaryLayout DescribeStudioFile(std::span<const uint8_t> bytes)
{
    SBinaryLayout layout;
    layout.m_uiBodyStart = c_uiChunkHeaderSize;
    DescribeChunks(bytes, 0, bytes.size(), 0, layout);
    if (bytes.size() >= c_uiChunkHeaderSize)
    {
        uint32_t uiSize;
        std::memcpy(&uiSize, bytes.data() + 2, sizeof uiSize);
        layout.m_uiWanted = uiSize;
    }
    return layout;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    const std::string_view file(reinterpret_cast<const char*>(pData), uiSize);
    ReadStudioCameras(file);
    FindColladaFault(file);
    const SFbxFile records = ReadFbxRecords(file);
    FindFbxFault(records);
    if (records.m_root)
        ReadFbxCameraRigs(*records.m_root);
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed)
{
    const bool bXml = uiSize > 0 && pData[0] == '<';
    return bXml ? MutateXml(pData, uiSize, uiMaxSize, uiSeed)
                : MutateBinary(pData, uiSize, uiMaxSize, uiSeed, DescribeStudioFile);
}
