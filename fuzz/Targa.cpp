// Targa images, decoded from memory.
#include "framework/image/RylImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    RylImage image;
    if (image.DecodeTga({pData, uiSize}))
    {
        image.FlipVertically();
        image.EncodeTga();
    }
    return 0;
}
