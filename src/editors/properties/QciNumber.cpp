/*
 * Edits a number through a combo box when the property lists choices, and otherwise through the
 * spin box of CQciNumeric, joined by a button for a random seed or by a slider or wheel.
 * TakeEditors decides this from the first property, and loading, placing and stepping then go by
 * which widget pointers are set. A picked choice passes through ComboChange, which may import an
 * asset first and then writes one value to the whole selection.
 */
#include "editors/properties/QciNumber.h"

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "framework/math/SmallRandom.h"
#include "model/TreeModel.h"
#include "model/graph/QuercoriaBaseObject.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/NoWheelComboBox.h"
#include "widgets/Shell.h"
#include "widgets/Theme.h"

#include <QPushButton>

#include <optional>
#include <random>

namespace
{
constexpr int c_nRandomizeWidth = 24;

// A last choice that makes a new asset and takes that.
struct SImportChoice
{
    const char* m_pszText;
    int m_nValue;
    std::vector<SAssetListEntry> (CAssets::*m_pfnList)() const;
    void (CShell::*m_pfnImport)();
};

const SImportChoice c_importMaterial{"----Import new material----", -100, &CAssets::ListMaterials,
                                     &CShell::ImportMaterialAsset};
const SImportChoice c_importMesh{"----Import new mesh----", -200, &CAssets::ListMeshes, &CShell::AddMeshAsset};

bool NameContains(const RylProperty& property, const char* pszPart)
{
    return property.GetName().find(pszPart) != std::string::npos;
}

const SImportChoice* FindImportChoice(const RylProperty& property)
{
    // The property's name decides: ":Material" is tested first, and ":Geometry" counts only when
    // "Generation:" is absent.
    if (NameContains(property, ":Material"))
        return &c_importMaterial;
    return NameContains(property, ":Geometry") && !NameContains(property, "Generation:") ? &c_importMesh : nullptr;
}

// The ID of the first new asset; nothing when the user cancels or the document has gone meanwhile.
std::optional<int> ImportAsset(const SImportChoice& choice)
{
    CTreeModel* pModel = Shell().GetActiveModel();
    if (!pModel)
        return std::nullopt;

    // The count before the import tells where new entries begin: with 5 assets before, the one at
    // index 5 is taken. This relies on the list keeping its order and growing at its end.
    const size_t uiCount = (pModel->GetAssets().*choice.m_pfnList)().size();
    (Shell().*choice.m_pfnImport)();
    // Only the address is compared, because the model may no longer exist after the import.
    if (Shell().GetActiveModel() != pModel)
        return std::nullopt;
    const std::vector<SAssetListEntry> vAssets = (pModel->GetAssets().*choice.m_pfnList)();
    return vAssets.size() > uiCount ? std::optional(vAssets[uiCount].m_nId) : std::nullopt;
}

bool IsRandomSeed(const RylProperty& property)
{
    const auto* pObject = dynamic_cast<const CQuercoriaBaseObject*>(property.GetContainer());
    return pObject && pObject->IsRandomSeedProperty(&property);
}
} // namespace

void CQciNumber::Release()
{
    // TakeEditors sets only the pointers of the path it follows, so old ones must go here. A
    // leftover m_pwChoices would make LoadValues treat a plain number as a list of choices.
    m_pwChoices = nullptr;
    m_pwRandomize = nullptr;
    CQciNumeric::Release();
}

void CQciNumber::TakeEditors(const RylProperty& first)
{
    if (first.HasEnumeration())
    {
        // Unlike a change of index, this also reports the first object's choice being picked for the others.
        m_pwChoices = TakeWidget<CNoWheelComboBox>();
        connect(m_pwChoices, &QComboBox::activated, this, &CQciNumber::ComboChange);
        if (NameContains(first, "Masks:"))
            connect(TakeNameButton("MaskLabel"), &QPushButton::clicked, this, &CQciNumber::NameClick);
        return;
    }

    TakeSpinBox(first);
    if (!IsRandomSeed(first))
        return TakeSliderOrWheel(first);
    m_pwRandomize = TakeWidget<QPushButton>("RandomizeButton");
    if (m_pwRandomize->icon().isNull())
        m_pwRandomize->setIcon(AppIcon("Property Bar/RandomizeButton.png"));
    connect(m_pwRandomize, &QPushButton::clicked, this, &CQciNumber::Randomize);
}

void CQciNumber::LoadValues(const std::vector<RylProperty*>& vProperties)
{
    const RylProperty& first = *vProperties.front();
    if (m_pwChoices)
    {
        ShowChoices(first);
        // The first entry counts as neutral and gets no edited tint, but values that differ
        // between the objects are tinted even then.
        Restyle(m_pwChoices, GetValueTint(vProperties, /*bNeutral=*/m_pwChoices->currentIndex() == 0));
        return;
    }
    ShowNumber(first, ENumericField::Value);
    Restyle(GetSpinBox(), GetValueTint(vProperties, /*bNeutral=*/first.GetFloat() == 0.0));
}

void CQciNumber::ShowChoices(const RylProperty& first)
{
    std::vector<std::string> vNames;
    std::vector<int> vValues;
    first.GetEnumeration(vNames, vValues);
    // Searched from the back, so the last of several entries with the same value is shown. For
    // values 3, 5, 5 and a current 5, the distance to rend() is 3 and the index 2. A value that is
    // not listed shows entry 0.
    const auto itCurrent = std::find(vValues.rbegin(), vValues.rend(), first.GetInt());
    const int nCurrent = itCurrent == vValues.rend() ? 0 : static_cast<int>(vValues.rend() - itCurrent) - 1;
    if (const SImportChoice* pImport = FindImportChoice(first))
    {
        // Added after the search, so that a property which happens to hold this value is not shown
        // as the import entry.
        vNames.emplace_back(pImport->m_pszText);
        vValues.push_back(pImport->m_nValue);
    }

    // The entries are changed in place, since the list may be open.
    const int nCount = static_cast<int>(vNames.size());
    while (m_pwChoices->count() > nCount)
        m_pwChoices->removeItem(nCount);
    for (int i = 0; i < nCount; ++i)
    {
        if (i == m_pwChoices->count())
            m_pwChoices->addItem({});
        m_pwChoices->setItemText(i, QString::fromStdString(vNames[i]));
        m_pwChoices->setItemData(i, vValues[i]);
    }
    // This starts no edit, since the row listens to activated, which Qt sends only for a choice by
    // the user.
    m_pwChoices->setCurrentIndex(nCurrent);
}

void CQciNumber::PlaceEditors(const RylProperty& first)
{
    const bool bEnabled = IsEditable(first);
    // The button's room comes off the right end: with a value edge at 300, the spin box ends at
    // 276 and the button spans 278 to 300.
    const int nRight = GetValueRight() - (m_pwRandomize ? c_nRandomizeWidth : 0);
    Place(m_pwChoices, GetValueSpan(), bEnabled);
    PlaceSpinBox(GetValueLeft(), nRight, 0, bEnabled);
    PlaceSliderOrWheel(GetValueLeft(), nRight, bEnabled);
    Place(m_pwRandomize, Span(nRight + 2, nRight + c_nRandomizeWidth), bEnabled);
}

void CQciNumber::StepValue()
{
    if (!m_pwChoices || !m_pwChoices->isEnabled() || m_pwChoices->count() == 0)
        return;
    // Wraps around, so with 4 entries index 3 is followed by 0. Setting the index does not send
    // activated, hence the direct call of ComboChange.
    m_pwChoices->setCurrentIndex((m_pwChoices->currentIndex() + 1) % m_pwChoices->count());
    ComboChange(m_pwChoices->currentIndex());
}

void CQciNumber::ComboChange(int nIndex)
{
    // A copy, because importing refills the sheet.
    const PropertyHandles vProperties = GetProperties();
    std::optional<int> nValue = m_pwChoices->itemData(nIndex).toInt();
    // Picking what all live objects hold already makes no edit. With no live object left the test
    // is true as well, and nothing happens.
    if (std::ranges::all_of(GetLive(vProperties), [&](const RylProperty* p) { return p->GetInt() == nValue; }))
        return;

    const RylProperty* pFirst = GetProperty();
    // The import entry's value is a marker and must not reach a property, so the new asset's ID
    // replaces it first.
    if (const SImportChoice* pImport = pFirst ? FindImportChoice(*pFirst) : nullptr;
        pImport && nValue == pImport->m_nValue)
        nValue = ImportAsset(*pImport);
    // Without a value the box still shows the import entry, and the rebuild brings back the
    // property's own choice.
    if (nValue)
        ApplyToSelection(vProperties, UndoLabel::c_szProperty,
                         [&](RylProperty& property) { property.SetInt(*nValue); });
    else
        SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/false);
}

void CQciNumber::Randomize()
{
    // Seeded once, on first use, and shared by all rows. The number is drawn as the lambda is
    // made, so all objects get the same one.
    static CSmallRandom s_random(std::random_device{}());
    ApplyToSelection(GetProperties(), UndoLabel::c_szRandomize,
                     [nSeed = s_random.Next()](RylProperty& property) { property.SetInt(nSeed); });
}

void CQciNumber::NameClick()
{
    const RylProperty* pFirst = GetProperty();
    // A value of 0, or no property to ask, opens nothing.
    if (const int nMaskId = pFirst ? pFirst->GetInt() : 0)
        Shell().GotoAsset(EAssetKind::Mask, nMaskId, /*bValueIsIndex=*/false);
}
