#pragma once

#include <string>
#include <vector>

class RylProperty;

// One filter tab of the property bar.
struct SPropertyTab
{
    std::string m_strLabel;
    std::string m_strFilter;    // a regular expression over property paths
    std::string m_strIcon = {}; // a file of the tool bar's icon folder, or empty

    bool operator==(const SPropertyTab&) const = default;
};

// What the property bar asks of the objects it edits; their second base class.
class CQuercoriaBaseObject
{
public:
    virtual ~CQuercoriaBaseObject() = default;

    // Has the signature of RylPropertyContainer::IsPropertyShown, so that one override serves both bases.
    virtual bool IsPropertyShown(const RylProperty* /*pProperty*/) const { return true; }
    virtual bool IsRandomSeedProperty(const RylProperty* /*pProperty*/) const { return false; }

    // A generator passes its properties, in record order, when it asks its template node; the bar passes null.
    virtual void GetPropertyTabs(std::vector<SPropertyTab>& /*vTabs*/,
                                 const std::vector<RylProperty*>* /*pGeneratorProperties*/) const
    {
    }
};
