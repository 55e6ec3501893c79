// DDS textures, decoded from memory in both row orders.
#include "gl/Dds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uiSize)
{
    DecodeDds({pData, uiSize}, /*bFlip=*/false);
    DecodeDds({pData, uiSize}, /*bFlip=*/true);
    return 0;
}
