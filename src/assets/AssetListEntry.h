#pragma once

#include <string>

// One asset as the panes and the property choices list it.
struct SAssetListEntry
{
    std::string Name;
    int ID = -1;

    bool operator==(const SAssetListEntry&) const = default;
};
