// Decides which properties a sheet shows for some objects, under which groups, and which kind of row edits each.
#pragma once

#include "framework/object/RylPropertyContainer.h"
#include "framework/properties/PropertyHandle.h"

#include <QString>

#include <vector>

class CScrollableToolbox;

using ObjectHandles = std::vector<CPropertyHandle<RylPropertyContainer>>;

struct SSheetRules
{
    QString m_strFilter = {}; // a regular expression that paths must match; empty lets all pass
    bool m_bUseLabels = true; // a property's path is its label, where it has one, instead of its name
    bool m_bEditsFileNames = true;
};

// One row of a sheet: the same property of every object, in the objects' order.
struct SCommonProperty
{
    std::string m_strPath;
    std::vector<RylProperty*> m_vProperties;
};

// What every object shows, in the first object's order. The objects must be up to date.
std::vector<SCommonProperty> CollectCommonProperties(const std::vector<RylPropertyContainer*>& vObjects,
                                                     const SSheetRules& rules);

// Replaces the contents of the sheet. Objects that no longer exist are left out.
void AssembleSheet(CScrollableToolbox& sheet, const ObjectHandles& vObjects, const SSheetRules& rules);
