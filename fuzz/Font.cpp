// Bitmap font files.
#include "gl/BitmapFont.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    ParseBitmapFont(std::string_view(reinterpret_cast<const char*>(pData), uiSize));
    return 0;
}
