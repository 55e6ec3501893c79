// A mutation of XML documents by their structure, for libFuzzer: it changes counts, identities, types and links and
// puts NaN and huge values where numbers stand, where byte flips would mostly break the syntax.
#pragma once

#include <cstddef>
#include <cstdint>

// Falls back on libFuzzer's own mutations for an input that is not XML, and now and then for one that is.
size_t MutateXml(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed);
