// Decides which properties of the selection receive which of the copied values.

#include "framework/app/RylSysApp.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"
#include "gl/RylDisplaySystem.h"
#include "model/TreeModel.h"
#include "model/forces/RylLight.h"
#include "model/graph/Generator.h"
#include "model/operations/PropertyClipboard.h"
#include "model/wind/Fan.h"

#include <optional>
#include <ranges>

namespace
{
std::vector<RylPropertyContainer*> GetTargets(CTreeModel& model)
{
    std::vector<RylDisplayObject*> vSelected;
    model.GetSelectedObjects(vSelected);
    std::vector<RylPropertyContainer*> vTargets(vSelected.begin(), vSelected.end());
    for (RylPropertyContainer* pObject : std::initializer_list<RylPropertyContainer*>{
             model.GetFan(), model.GetLight(), model.GetAxis(), SysApp().GetActiveDisplaySystem()})
    {
        if (pObject && pObject->IsSelected())
            vTargets.push_back(pObject);
    }
    if (vTargets.empty() && model.GetTreeGenerator())
        vTargets.push_back(model.GetTreeGenerator());
    return vTargets;
}

// A curve and a plain value have no state in common.
bool IsOfSameClass(const RylProperty& property, const SPropertySnapshot& copied)
{
    return copied.m_bCurve == (dynamic_cast<const CSplineProperty*>(&property) != nullptr);
}

bool IsNumber(RylPropertyType eType)
{
    return eType == RylPropertyType::Integer || eType == RylPropertyType::Real;
}

// Whether a value fits a property of any name.
bool Fits(const RylProperty& property, const SPropertySnapshot& copied)
{
    if (copied.m_bCurve)
        return true;

    std::vector<std::string> vNames;
    std::vector<int> vValues;
    if (property.GetEnumeration(vNames, vValues) || copied.m_bHasChoices)
        return vNames == copied.m_vChoiceNames;

    switch (const RylPropertyType eType = property.GetType())
    {
    case RylPropertyType::Integer:
    case RylPropertyType::Real:
        return IsNumber(copied.m_eType);
    case RylPropertyType::String:
        return true;
    case RylPropertyType::Boolean:
    case RylPropertyType::Filename:
    case RylPropertyType::Folder:
    case RylPropertyType::Color:
        return copied.m_eType == eType;
    default:
        return false;
    }
}

std::optional<std::string_view> GetTextAfter(std::string_view strName, std::string_view strLabel)
{
    const size_t uiAt = strName.find(strLabel);
    return uiAt == std::string_view::npos ? std::nullopt : std::optional(strName.substr(uiAt + strLabel.size()));
}

void Apply(const SPropertySnapshot& copied, RylProperty& property)
{
    // The rows' values follow as records of their own.
    if (property.IsMultiProperty())
    {
        auto& list = static_cast<RylMultiProperty&>(property);
        for (int i = list.GetInstanceCount(); i > 0; --i)
            list.RemoveInstance();
        for (int i = 0; i < copied.m_nInstanceCount; ++i)
            list.AddInstance();
    }
    copied.ApplyTo(property);
    property.EnsureUpToDate();
}

class CPropertyPaster
{
public:
    CPropertyPaster(CTreeModel& model, const std::string& strLabel, const RylProperty* pItem, bool bTestOnly)
        : m_model(model), m_strLabel(strLabel), m_bTestOnly(bTestOnly)
    {
        if (pItem && GetPropertyClipboard().m_vSnapshots.size() == 1)
            m_strRowProperty = pItem->GetName();
    }

    // True when something matched.
    bool PasteOnto(RylPropertyContainer& target) const
    {
        bool bMatched = false;
        for (const SPropertySnapshot& copied : GetPropertyClipboard().m_vSnapshots)
        {
            // Each search starts afresh, because pasting may add and remove properties.
            for (const auto pfnMatches : {&CPropertyPaster::MatchesRow, &CPropertyPaster::MatchesName})
            {
                const auto it = std::ranges::find_if(target.GetProperties(), [&](const RylProperty* pProperty) {
                    return (this->*pfnMatches)(*pProperty, copied) && IsOfSameClass(*pProperty, copied) &&
                           !pProperty->IsAction();
                });
                if (it == target.GetProperties().end())
                    continue;
                if (m_bTestOnly)
                    return true;

                RylProperty& property = **it;
                if (!std::exchange(bMatched, true))
                    m_model.GetOwner().RecordUndo(&target, "Paste");
                Apply(copied, property);
            }
        }
        return bMatched;
    }

private:
    // A single value goes to the row through which it is pasted, wherever it came from.
    bool MatchesRow(const RylProperty& property, const SPropertySnapshot& copied) const
    {
        return property.GetName() == m_strRowProperty && Fits(property, copied);
    }

    // The names agree from the label on, or the paths under which the sheet shows them do: a group of the sheet may
    // be named in the paths alone ("Generation:Shared:First" is "Generation:First"). The row's own property is judged
    // by its type alone.
    bool MatchesName(const RylProperty& property, const SPropertySnapshot& copied) const
    {
        const auto AgreeAfterLabel = [&](const std::string& strTarget, const std::string& strCopied) {
            const std::optional<std::string_view> strRest = GetTextAfter(strTarget, m_strLabel);
            return strRest && strRest == GetTextAfter(strCopied, m_strLabel);
        };
        return property.GetName() != m_strRowProperty &&
               (AgreeAfterLabel(property.GetName(), copied.m_strName) ||
                (!m_strLabel.empty() && AgreeAfterLabel(property.GetLabel(), copied.m_strLabel)));
    }

    CTreeModel& m_model;
    const std::string m_strLabel;
    std::optional<std::string> m_strRowProperty;
    const bool m_bTestOnly;
};
} // namespace

SPropertyClipboard& GetPropertyClipboard()
{
    static SPropertyClipboard s_clipboard;
    return s_clipboard;
}

bool CTreeModel::PasteProperties(const std::string& strLabel, const RylProperty* pItemProperty, bool bTestOnly)
{
    // A new generation seed deletes nodes, which may be targets too: they are listed last, so they are served first.
    const CPropertyPaster paster(*this, strLabel, pItemProperty, bTestOnly);
    const std::vector<RylPropertyContainer*> vTargets = GetTargets(*this);
    bool bMatched = false;
    for (RylPropertyContainer* pTarget : vTargets | std::views::reverse)
    {
        pTarget->RefreshIfDirty();
        bMatched |= paster.PasteOnto(*pTarget);
    }

    if (bMatched && !bTestOnly)
    {
        Invalidate();
        SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
        SysApp().RequestRedraw();
    }
    return bMatched;
}
