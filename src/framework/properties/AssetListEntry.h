#pragma once

#include <string>

// One asset as the panes and the choice lists of properties offer it.
struct SAssetListEntry
{
    std::string m_strName;
    int m_nId = 0;

    bool operator==(const SAssetListEntry&) const = default;
};
