// Numbered names for new objects. Names are compared byte for byte.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// The name itself when it is free. Otherwise its last word gives way to a number above all that the same base carries:
// beside "Curl 1" and "Curl 7", "Curl 1" becomes "Curl 8".
std::string MakeUniqueName(const std::string& strName, const std::vector<std::string>& vTaken);

// The base with the first free number: beside "Sphere 1" and "Sphere 3", "Sphere" becomes "Sphere 2".
std::string MakeFirstFreeName(const std::string& strBase, const std::vector<std::string>& vTaken);

// Names held for many calls of MakeUniqueName in a row, so that each looks at the names of its base alone.
class CTakenNames
{
public:
    void Add(const std::string& strName);
    void Remove(const std::string& strName);
    // What MakeUniqueName gives for the names held, one of the left-out name taken away.
    std::string MakeUnique(const std::string& strName, const std::string* pLeftOut) const;

private:
    // The numbered names of a base from the first up to the last but one were found taken when last looked for. A
    // long run of them, such as one past the numbers that are read, is gone through once, not once for each name.
    struct SRun
    {
        uint64_t m_uiFrom = 0;
        uint64_t m_uiTo = 0;
    };
    // What is held of the names that are a base, a blank and a word with no blank.
    struct SBase
    {
        std::map<uint32_t, int> m_mapNumbers; // the numbers that the words begin with
        mutable SRun m_sRun;
    };

    bool IsTaken(const std::string& strName, const std::string* pLeftOut) const;

    std::unordered_map<std::string, int> m_mapCounts;
    std::unordered_map<std::string, SBase> m_mapBases;
};
