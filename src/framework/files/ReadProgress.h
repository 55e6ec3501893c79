// How far a long read has come, for a caller that shows it to the user and lets them stop it.
#pragma once

#include <cstdint>
#include <functional>

enum class EReadStage
{
    Reading,   // bytes of the file
    Unpacking, // compressed bytes taken in
    Parsing,   // the text, once as it begins, with 0 of 0: it cannot tell how far it is
};

// Called now and then, on the thread that asked for the read, while the read runs. Answering false stops the read,
// which then gives nothing; it is not called again.
using ReadProgress = std::function<bool(EReadStage eStage, uint64_t uiDone, uint64_t uiTotal)>;
