/*
 * Finds the cameras of a 3DS file by descending through its nested chunks: file, scene, object,
 * camera. FindChunks serves each level and returns views into the caller's bytes, so only the
 * names and camera records are copied.
 */
#include "assets/scene/StudioCameras.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

enum class EChunk : uint16_t
{
    File = 0x4d4d,
    Scene = 0x3d3d,
    Object = 0x4000,
    Camera = 0x4700
};

// The contents of the chunks of one kind in a run of chunks.
std::vector<std::string_view> FindChunks(std::string_view bytes, EChunk eWanted)
{
    constexpr size_t c_uiHeaderSize = 6;

    std::vector<std::string_view> vFound;
    while (bytes.size() >= c_uiHeaderSize)
    {
        EChunk eChunk;
        uint32_t uiSize;
        std::memcpy(&eChunk, bytes.data(), sizeof eChunk);
        std::memcpy(&uiSize, bytes.data() + sizeof eChunk, sizeof uiSize);
        // The size includes the header, so a smaller one is malformed; stopping here also
        // guarantees that each pass moves forward.
        if (uiSize < c_uiHeaderSize)
            break;
        // A size beyond the remaining bytes is cut to what is left, which then ends the loop.
        const std::string_view chunk = bytes.substr(0, uiSize);
        if (eChunk == eWanted)
            vFound.push_back(chunk.substr(c_uiHeaderSize));
        bytes.remove_prefix(chunk.size());
    }
    return vFound;
}

// An object is a zero-terminated name followed by chunks.
void ReadObject(std::string_view object, std::map<std::string, SStudioCamera>& mCameras)
{
    const size_t uiNameEnd = object.find('\0');
    if (uiNameEnd == std::string_view::npos)
        return;
    for (const std::string_view camera : FindChunks(object.substr(uiNameEnd + 1), EChunk::Camera))
    {
        // A short chunk adds no entry, and bytes beyond the first 32 are ignored. A later camera
        // of the same name overwrites the earlier one.
        if (camera.size() >= sizeof(SStudioCamera))
            std::memcpy(&mCameras[std::string(object.substr(0, uiNameEnd))], camera.data(), sizeof(SStudioCamera));
    }
}

} // namespace

std::map<std::string, SStudioCamera> ReadStudioCameras(std::string_view file)
{
    std::map<std::string, SStudioCamera> mCameras;
    for (const std::string_view contents : FindChunks(file, EChunk::File))
    {
        for (const std::string_view scene : FindChunks(contents, EChunk::Scene))
        {
            for (const std::string_view object : FindChunks(scene, EChunk::Object))
                ReadObject(object, mCameras);
        }
    }
    return mCameras;
}
