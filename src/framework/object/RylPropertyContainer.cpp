/*
 * Owns the properties of an object and decides when the object recomputes itself. The Add methods
 * create a property and pass it to Adopt, which lists it or destroys it. A value or structure
 * change reported to NotifyPropertyChanged marks the container dirty; Refresh then runs Calculate
 * and clears the marks.
 */
#include "framework/object/RylPropertyContainer.h"

#include "framework/ScopedValue.h"
#include "framework/app/Messages.h"
#include "framework/properties/RylInterpColorProperty.h"
#include "framework/properties/RylMultiProperty.h"
#include "framework/properties/SplineProperty.h"

#include <algorithm>

// Constant-initialised, so it is ready before any other static object asks for it.
constinit const std::vector<RylProperty*> RylPropertyContainer::c_vNoProperties;

RylPropertyContainer::~RylPropertyContainer()
{
    // Set first, so that code reached from a property's destructor can ask IsBeingDeleted.
    m_bBeingDeleted = true;
    for (RylProperty* pProperty : GetProperties())
        delete pProperty;
}

void RylPropertyContainer::ReleaseHeldObjects()
{
    for (RylProperty* pProperty : GetProperties())
        pProperty->ReleaseHeldObjects();
    RylPlugin::ReleaseHeldObjects();
}

// AddPropertyToList is virtual and may refuse; the new property is then destroyed and the Add
// method answers null.
template <typename TProperty>
TProperty* RylPropertyContainer::Adopt(TProperty* pProperty)
{
    if (AddPropertyToList(pProperty))
        return pProperty;
    DeleteProperty(pProperty);
    return nullptr;
}

RylProperty* RylPropertyContainer::AddProperty(const std::string& strName, RylPropertyType eType, bool bSaved)
{
    if (eType == RylPropertyType::InterpolatedColor)
        return Adopt(new RylInterpColorProperty(strName, this, bSaved));
    return Adopt(new RylProperty(strName, this, eType, bSaved));
}

RylMultiProperty* RylPropertyContainer::AddMultiProperty(const std::string& strName,
                                                         const std::vector<std::string>& vColumnPatterns,
                                                         const std::vector<RylPropertyType>& vColumnTypes, bool bSaved)
{
    return Adopt(new RylMultiProperty(strName, this, vColumnPatterns, vColumnTypes, bSaved));
}

RylMultiProperty* RylPropertyContainer::AddListProperty(const std::string& strName, RylPropertyType eType, bool bSaved)
{
    // "Look:Layers" gives "Layers" and the column pattern ":Layers %d". Without a colon rfind
    // answers npos, npos + 1 wraps to 0, and the whole name is used.
    const std::string strLastComponent = strName.substr(strName.rfind(':') + 1);
    return AddMultiProperty(strName, {":" + strLastComponent + " %d"}, {eType}, bSaved);
}

CSplineProperty* RylPropertyContainer::AddSplineProperty(const std::string& strName)
{
    return Adopt(new CSplineProperty(strName, this));
}

bool RylPropertyContainer::AddPropertyToList(RylProperty* pProperty)
{
    if (!RYL_CHECK(pProperty))
        return false;
    if (!m_pProperties)
        m_pProperties = std::make_unique<std::vector<RylProperty*>>();
    m_pProperties->push_back(pProperty);
    return true;
}

void RylPropertyContainer::DeleteProperty(RylProperty* pProperty)
{
    if (!pProperty)
    {
        Printf("<warning> RylPropertyContainer - NULL passed to DeleteProperty\n");
        return;
    }
    pProperty->DeleteChildren();
    // Unlisted before it is deleted, so that no later walk of the list meets a freed pointer. A
    // property that was never listed passes through unharmed.
    if (m_pProperties)
        std::erase(*m_pProperties, pProperty);
    pProperty->ReleaseHeldObjects();
    delete pProperty;
}

RylProperty* RylPropertyContainer::FindProperty(std::string_view strName) const
{
    for (RylProperty* pProperty : GetProperties())
    {
        if (pProperty->GetName() == strName)
            return pProperty;
    }
    return nullptr;
}

void RylPropertyContainer::GetProperties(std::vector<RylProperty*>& vProperties, bool bSorted) const
{
    vProperties = GetProperties();
    // Stable, so properties of equal name keep their order in the list.
    if (bSorted)
        std::ranges::stable_sort(vProperties, {}, &RylProperty::GetName);
}

void RylPropertyContainer::Refresh()
{
    if (m_bRefreshing)
        return;
    // While this is set, a property read inside Calculate that asks for a refresh returns at once
    // instead of recursing.
    const CScopedValue refreshing(m_bRefreshing, true);
    Calculate();
    // The marks are cleared only after Calculate, which may ask IsChanged. Changes that Calculate
    // itself makes are cleared with them and do not cause another run.
    m_bDirty = false;
    for (RylProperty* pProperty : GetProperties())
        pProperty->ClearChanged();
}

void RylPropertyContainer::NotifyPropertyChanged(EPropertyChange eChange, RylProperty* pProperty)
{
    if (eChange != EPropertyChange::Action)
    {
        m_bDirty = true;
        // A pure structure change dirties the container but leaves the property's changed mark
        // alone.
        if (eChange != EPropertyChange::Structure)
            pProperty->MarkChanged();
    }
    else if (pProperty->IsAction())
    {
        // An action does not mark the container dirty by itself; what the handler changes has to
        // do that.
        OnPropertyAction(pProperty);
        // The action may have rebuilt the properties, its own button among them.
        if (std::ranges::find(GetProperties(), pProperty) != GetProperties().end())
            pProperty->MarkChanged();
    }
}

std::string RylPropertyContainer::GetPropertyDescription(const RylProperty* pProperty) const
{
    return pProperty && pProperty->GetName() == c_szThisPropertyName ? "Object pointer to this object" : "";
}
