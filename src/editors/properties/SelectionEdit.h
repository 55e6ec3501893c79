// How an edit in a row reaches that property of every selected object.
#pragma once

#include "framework/properties/PropertyHandle.h"

#include <functional>
#include <vector>

using PropertyHandles = std::vector<CPropertyHandle<>>;

namespace UndoLabel
{
inline constexpr char c_szProperty[] = "property change";
inline constexpr char c_szMultiProperty[] = "multiproperty change";
inline constexpr char c_szRandomize[] = "randomize";
// For a change that has been recorded already, or that records itself.
inline constexpr const char* c_pszNone = nullptr;
} // namespace UndoLabel

void RecordSelection(const PropertyHandles& vProperties, const char* pszUndoLabel);

// Records the objects, changes each property and lets its object react, then asks for a redraw and for fresh values in
// the sheet. A reaction may delete properties or refill the sheet, which is why the list is a copy.
void ApplyToSelection(PropertyHandles vProperties, const char* pszUndoLabel,
                      const std::function<void(RylProperty&)>& change);
