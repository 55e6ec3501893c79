// The property values that the user last copied. All documents share them.
#pragma once

#include "framework/properties/PropertySnapshot.h"

struct SPropertyClipboard
{
    std::string m_strLabel; // of the row or group that was copied
    std::vector<SPropertySnapshot> m_vSnapshots;
};

SPropertyClipboard& GetPropertyClipboard();
