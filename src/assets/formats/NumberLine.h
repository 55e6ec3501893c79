#pragma once

#include "framework/text/Text.h"

#include <initializer_list>

// Appends the numbers, parted by blanks, and ends the line.
inline void AppendNumberLine(std::string& strText, std::initializer_list<float> numbers)
{
    for (const float fNumber : numbers)
    {
        AppendNumber(strText, fNumber);
        strText += ' ';
    }
    strText.back() = '\n';
}
