// A mutation of text files made of lines of numbers, for libFuzzer: counts, indices and coordinates become extreme
// values or one another, and lines repeat, vanish or move, where byte flips would mostly break the numbers.
#pragma once

#include <cstddef>
#include <cstdint>

// Falls back on libFuzzer's own mutations for an input without numbers, and now and then for one with them.
size_t MutateText(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed);
