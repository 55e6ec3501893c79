// An object that owns named properties and recomputes itself from them lazily: a change marks it dirty, and the next
// read of any of its properties first runs Calculate.
#pragma once

#include "framework/object/RylPlugin.h"
#include "framework/properties/RylPropertyType.h"

#include <memory>
#include <string_view>
#include <vector>

class CSplineProperty;
class RylMultiProperty;
class RylProperty;

// The hidden property through which an input or a display system points to itself.
inline constexpr char c_szThisPropertyName[] = "Reserved:This";

enum class EPropertyChange
{
    Value = 1,
    Structure = 2,
    ValueAndStructure = 3,
    Action = 4 // a push button was pressed
};

class RylPropertyContainer : public RylPlugin
{
public:
    ~RylPropertyContainer() override;
    void ReleaseHeldObjects() override;

    // The container owns what these create. Only properties made with bSaved are written to documents.
    RylProperty* AddProperty(const std::string& strName, RylPropertyType eType, bool bSaved = true);
    RylMultiProperty* AddMultiProperty(const std::string& strName, const std::vector<std::string>& vColumnPatterns,
                                       const std::vector<RylPropertyType>& vColumnTypes, bool bSaved = true);
    RylMultiProperty* AddListProperty(const std::string& strName, RylPropertyType eType, bool bSaved = true);
    CSplineProperty* AddSplineProperty(const std::string& strName);

    // Takes ownership when it answers true.
    virtual bool AddPropertyToList(RylProperty* pProperty);
    virtual void DeleteProperty(RylProperty* pProperty);

    // A linear search: keep the pointer of a property that is read often.
    RylProperty* FindProperty(std::string_view strName) const;
    const std::vector<RylProperty*>& GetProperties() const { return m_pProperties ? *m_pProperties : c_vNoProperties; }
    void GetProperties(std::vector<RylProperty*>& vProperties, bool bSorted) const;

    // Runs Calculate, then clears the dirty mark and every property's changed mark. Does not recurse.
    void Refresh();
    // Writes nothing when the container is clean or already refreshing, so workers may call it.
    void RefreshIfDirty()
    {
        if (m_bDirty)
            Refresh();
    }
    void NotifyPropertyChanged(EPropertyChange eChange, RylProperty* pProperty);
    bool IsDirty() const { return m_bDirty; }
    void MarkDirty() { m_bDirty = true; }
    bool IsRefreshing() const { return m_bRefreshing; }
    bool IsBeingDeleted() const { return m_bBeingDeleted; }

    virtual void Calculate() {}
    virtual void OnPropertyAction(RylProperty* /*pProperty*/) {}
    virtual bool IsActionProperty(const RylProperty* /*pProperty*/) const { return false; }
    virtual bool IsPropertyShown(const RylProperty* /*pProperty*/) const { return true; }
    virtual std::string GetPropertyDescription(const RylProperty* pProperty) const;
    virtual std::string GetPropertyFileFilter(const RylProperty* /*pProperty*/) const { return {}; }

private:
    template <typename TProperty>
    TProperty* Adopt(TProperty* pProperty);

    static const std::vector<RylProperty*> c_vNoProperties;

    bool m_bDirty = false;
    bool m_bRefreshing = false;
    bool m_bBeingDeleted = false;
    // Owned. Made with the first property: nearly all the nodes of a large tree have none of their own.
    std::unique_ptr<std::vector<RylProperty*>> m_pProperties;
};
