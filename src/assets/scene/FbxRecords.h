// The records of an FBX file, binary or text, read without the scene library: the checks that keep a damaged file
// from it, and the camera values that it leaves out, read these.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using SFbxValue = std::variant<int64_t, double, std::string, std::vector<double>>;

// One record of either form of the file: a name, its values, and the records inside it.
struct SFbxRecord
{
    std::string m_strName;
    std::vector<SFbxValue> m_vValues;
    std::vector<SFbxRecord> m_vChildren;

    const SFbxRecord* FindChild(std::string_view strName) const
    {
        const auto it = std::ranges::find(m_vChildren, strName, &SFbxRecord::m_strName);
        return it != m_vChildren.end() ? &*it : nullptr;
    }

    std::optional<int64_t> IntegerAt(size_t i) const
    {
        if (i < m_vValues.size())
        {
            if (const int64_t* pn = std::get_if<int64_t>(&m_vValues[i]))
                return *pn;
        }
        return std::nullopt;
    }

    std::optional<double> NumberAt(size_t i) const
    {
        if (i < m_vValues.size())
        {
            if (const double* pd = std::get_if<double>(&m_vValues[i]))
                return *pd;
        }
        const std::optional<int64_t> n = IntegerAt(i);
        return n ? std::optional<double>(double(*n)) : std::nullopt;
    }

    std::string_view TextAt(size_t i) const
    {
        const std::string* pstr = i < m_vValues.size() ? std::get_if<std::string>(&m_vValues[i]) : nullptr;
        return pstr ? std::string_view(*pstr) : std::string_view();
    }

    // A list of numbers: one value of the binary form, or the values of the text form's "a".
    std::vector<double> Numbers() const
    {
        std::vector<double> vNumbers;
        const SFbxRecord* pList = FindChild("a");
        for (const SFbxValue& value : (pList ? pList : this)->m_vValues)
        {
            if (const auto* pv = std::get_if<std::vector<double>>(&value))
                vNumbers.insert(vNumbers.end(), pv->begin(), pv->end());
            else if (const int64_t* pn = std::get_if<int64_t>(&value))
                vNumbers.push_back(double(*pn));
            else if (const double* pd = std::get_if<double>(&value))
                vNumbers.push_back(*pd);
        }
        return vNumbers;
    }
};

// The file's top records as the children of an unnamed one. Only the values that our own readers use are kept (see
// FbxRecords.cpp), so that a large file does not take much memory twice.
struct SFbxFile
{
    std::optional<SFbxRecord> m_root; // none when the file is damaged
    bool m_bTooDeep = false;          // its records are nested deeper than anyone reads
};

SFbxFile ReadFbxRecords(std::string_view file);
