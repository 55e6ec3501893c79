// Standard base64, padded and without line breaks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

std::string Base64Encode(const void* pData, size_t uiBytes);

// The most bytes that the text can fill. Check a count read from a file against this before allocating for it.
constexpr size_t Base64Capacity(std::string_view strText)
{
    return strText.size() * 3 / 4;
}

// Fills exactly uiBytes bytes. False for a text that is too short (the buffer is then untouched) or that holds a
// foreign character (the buffer then holds what came before it, followed by zeros).
bool Base64Decode(std::string_view strText, void* pBuffer, size_t uiBytes);
