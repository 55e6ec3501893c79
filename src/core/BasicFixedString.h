// A string of at most N - 1 characters that never allocates; longer text is cut.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace Quercoria
{

// Each constructor and assignment leaves a '\0' at m_uiLength, which is where GetText ends for a C
// reader.
template <size_t N>
class CBasicFixedString
{
public:
    CBasicFixedString() = default;
    CBasicFixedString(const char* pText) { *this = pText; }

    // Formats as printf does, into at most N - 2 characters.
    template <class TFirst, class... TRest>
    CBasicFixedString(const char* pFormat, TFirst first, TRest... rest)
    {
        // snprintf returns the length the full text would need, or a negative number on failure.
        // With N = 16 and a text of 40 characters it writes 14 and returns 40, and the length
        // becomes min(40, 14) = 14. A failure gives an empty string.
        const int nWanted = std::snprintf(m_aCharacters, N - 1, pFormat, first, rest...);
        m_uiLength = std::min(size_t(std::max(nWanted, 0)), N - 2);
        m_aCharacters[m_uiLength] = '\0';
    }

    CBasicFixedString& operator=(const char* pText)
    {
        m_uiLength = 0;
        // Null counts as empty text. With N = 4, "abcde" is cut to "abc", leaving room for the
        // terminator.
        for (; pText && m_uiLength < N - 1 && pText[m_uiLength]; ++m_uiLength)
            m_aCharacters[m_uiLength] = pText[m_uiLength];
        m_aCharacters[m_uiLength] = '\0';
        return *this;
    }

    const char* GetText() const { return m_aCharacters; }
    size_t GetLength() const { return m_uiLength; }
    bool IsEmpty() const { return m_uiLength == 0; }
    std::string_view GetView() const { return {m_aCharacters, m_uiLength}; }

    // Characters of an earlier, longer text may remain behind the terminator, so the comparison
    // covers the used part only.
    bool operator==(const CBasicFixedString& other) const { return GetView() == other.GetView(); }
    bool operator<(const CBasicFixedString& other) const { return GetView() < other.GetView(); }

private:
    size_t m_uiLength = 0;
    char m_aCharacters[N] = {};
};

} // namespace Quercoria
