#include "editors/properties/SheetAssembly.h"

#include "editors/properties/QciMultiGroup.h"
#include "editors/properties/QciNumber.h"
#include "editors/properties/QciPlainItems.h"
#include "editors/properties/QciSpline.h"
#include "framework/ScopedValue.h"
#include "framework/app/RylSysApp.h"
#include "framework/properties/SplineProperty.h"

#include <QRegularExpression>

#include <unordered_map>

namespace
{
bool IsCurve(const RylProperty* pProperty)
{
    return dynamic_cast<const CSplineProperty*>(pProperty) != nullptr;
}

// Makes the entries of one sheet, with a group for every prefix of a path.
class CItemBuilder
{
public:
    CItemBuilder(CScrollableToolbox& sheet, const SSheetRules& rules) : m_sheet(sheet), m_rules(rules) {}

    // The first request for a path decides the kind of its entry.
    CQciProperty* AddPropertyItems(const std::string& strPath, const RylProperty* pProperty)
    {
        if (const auto it = m_mapItems.find(strPath); it != m_mapItems.end())
            return it->second;

        CQciProperty* pItem = m_mapItems[strPath] = TakeItem(pProperty);
        const size_t uiColon = strPath.rfind(':');
        pItem->SetLabel(QString::fromStdString(strPath.substr(uiColon + 1)));
        if (uiColon == std::string::npos)
            m_sheet.AddItem(pItem);
        else
            AddPropertyItems(strPath.substr(0, uiColon), nullptr)->AddChild(pItem);
        return pItem;
    }

private:
    CQciProperty* TakeItem(const RylProperty* pProperty)
    {
        using enum RylPropertyType;
        const RylPropertyType eType = pProperty ? pProperty->GetType() : Uninitialized;
        if (pProperty && pProperty->IsMultiProperty())
            return m_sheet.GetPooledItem<CQciMultiGroup>();
        if (IsCurve(pProperty))
            return m_sheet.GetPooledItem<CQciSpline>();
        if (eType == Boolean && pProperty->IsAction())
            return m_sheet.GetPooledItem<CQciButton>();
        if (eType == Boolean)
            return m_sheet.GetPooledItem<CQciCheckbox>();
        if (eType == Integer || eType == Real)
            return m_sheet.GetPooledItem<CQciNumber>();
        if (eType == String || (IsTextType(eType) && m_rules.m_bEditsFileNames))
            return m_sheet.GetPooledItem<CQciString>();
        if (eType == Color)
            return m_sheet.GetPooledItem<CQciColor>();
        return m_sheet.GetPooledItem<CQciProperty>();
    }

    CScrollableToolbox& m_sheet;
    const SSheetRules& m_rules;
    std::unordered_map<std::string, CQciProperty*> m_mapItems;
};
} // namespace

std::vector<SCommonProperty> CollectCommonProperties(const std::vector<RylPropertyContainer*>& vObjects,
                                                     const SSheetRules& rules)
{
    const QRegularExpression filter(rules.m_strFilter);
    if (vObjects.empty() || !filter.isValid())
        return {};
    const auto PathOf = [&](const RylProperty* p) { return rules.m_bUseLabels ? p->GetLabel() : p->GetName(); };

    std::vector<SCommonProperty> vRows;
    std::unordered_map<std::string, size_t> mapRowByPath;
    for (RylProperty* pProperty : vObjects.front()->GetProperties())
    {
        const std::string strPath = PathOf(pProperty);
        if (strPath.find("Reserved:") != std::string::npos || !vObjects.front()->IsPropertyShown(pProperty) ||
            !filter.match(QString::fromStdString(strPath)).hasMatch())
            continue;
        const auto [itRow, bNew] = mapRowByPath.try_emplace(strPath, vRows.size());
        if (bNew)
            vRows.push_back({strPath, {}});
        vRows[itRow->second].m_vProperties.push_back(pProperty);
    }

    for (size_t i = 1; i < vObjects.size(); ++i)
    {
        for (RylProperty* pProperty : vObjects[i]->GetProperties())
        {
            const auto itRow = mapRowByPath.find(PathOf(pProperty));
            if (itRow == mapRowByPath.end())
                continue;
            // One row cannot edit a curve and a plain value of the same name.
            std::vector<RylProperty*>& vProperties = vRows[itRow->second].m_vProperties;
            if (IsCurve(pProperty) == IsCurve(vProperties.front()) && vObjects[i]->IsPropertyShown(pProperty))
                vProperties.push_back(pProperty);
        }
    }

    std::erase_if(vRows, [&](const SCommonProperty& row) { return row.m_vProperties.size() != vObjects.size(); });
    return vRows;
}

void AssembleSheet(CScrollableToolbox& sheet, const ObjectHandles& vObjects, const SSheetRules& rules)
{
    if (sheet.m_bBusy)
        return SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
    {
        const CScopedValue busy(sheet.m_bBusy, true);
        sheet.Clear();

        // One object's recalculation may delete another, so the list is read afterwards.
        for (const CPropertyHandle<RylPropertyContainer>& object : ObjectHandles(vObjects))
        {
            if (object)
                object->RefreshIfDirty();
        }

        CItemBuilder builder(sheet, rules);
        for (const SCommonProperty& row : CollectCommonProperties(GetLive(vObjects), rules))
            builder.AddPropertyItems(row.m_strPath, row.m_vProperties.front())->SetProperties(row.m_vProperties);
    }
    sheet.Relayout();
}
