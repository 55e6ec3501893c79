// The commands that move the selection and that hide things.
#pragma once

#include <cstdint>

enum class ESelectionAction : int32_t
{
    Parent = 0,
    NextSibling = 1,
    PreviousSibling = 2,
    AllSiblings = 3,
    Child = 4,
    AllChildren = 5,
    Descendants = 6 // adds to the selection; the others replace it
};

enum class EVisibilityAction : int32_t
{
    ToggleHidden = 0,
    ToggleIsolation = 1,
    ShowAll = 2
};
