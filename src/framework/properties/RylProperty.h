#pragma once

#include "framework/object/RylBase.h"
#include "framework/properties/RylVariant.h"

#include <cfloat>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RylDisplayObject;
class RylDisplaySystem;
class RylInput;
class RylPropertyContainer;

// The choice list of an Integer property; both vectors have one entry per choice.
struct RylPropertyEnumeration
{
    std::vector<std::string> m_vNames;
    std::vector<int> m_vValues;
    // The choices are all that the property can take, so a stored value that is none of them is not one. Lists that
    // follow what is there (assets, what the hardware offers) stay open: a value may name what comes later.
    bool m_bClosed = false;
};

// One named, typed, editable value of an object.
//
// A change marks the owning container dirty, and the next read of any of its properties lets the container
// recalculate first. Reading a property of a clean container writes nothing, so workers may read at the same
// time, provided that the container was refreshed before they started.
class RylProperty : public RylBase
{
public:
    // Bits of the answer of GetClamp.
    static constexpr int c_nHasMinimum = 1;
    static constexpr int c_nHasMaximum = 2;

    RylProperty(const std::string& strName, RylPropertyContainer* pContainer, RylPropertyType eType, bool bSaved);
    ~RylProperty() override;

    // Refuses a name that another property of the container has.
    bool SetName(const std::string& strName) override;

    // "container.property", for messages.
    std::string GetFullName() const;

    // What the property bar shows: the label when there is one, else the name.
    std::string GetLabel() const;
    void SetLabel(const std::string& strLabel);

    // Null without a container and while the container is being deleted.
    RylPropertyContainer* GetContainer() const;

    RylPropertyType GetType() const { return m_eType; }

    // Changes the declared type only; the stored value keeps its tag.
    void SetType(RylPropertyType eType);
    static const char* GetTypeName(RylPropertyType eType);

    // Reading. Numbers come back clamped.
    void EnsureUpToDate() const;
    const RylVariant& GetValue() const;
    bool GetBool() const;
    int GetInt() const;
    virtual double GetFloat() const;
    uint32_t GetColor() const;
    std::string GetString() const;

    // Writing. A value that differs from the present one is stored under its own tag, whatever the declared type,
    // and the container is told. SetInt and SetFloat clamp.
    bool SetValue(const RylVariant& cValue);
    bool SetBool(bool bValue);
    bool SetInt(int nValue);
    bool SetFloat(double dValue);
    bool SetString(const std::string& strValue);
    bool SetColor(uint32_t uiColor);
    bool SetColorRGBA(float fRed, float fGreen, float fBlue, float fAlpha);
    bool SetInputObject(RylInput* pInput);
    bool SetDisplayObject(RylDisplayObject* pObject);
    bool SetDisplaySystem(RylDisplaySystem* pSystem);

    // An end at -FLT_MAX or FLT_MAX is open.
    int GetClamp(float& fMin, float& fMax) const;
    // The whole-number ends that GetInt and SetInt keep to: those set by the integer version of SetClamp as they are,
    // where a float rounds any above 2^24. The same bits tell the open ends.
    int GetClamp(int& nMin, int& nMax) const;
    void SetClamp(int nMin, int nMax);
    void SetClamp(double dMin, double dMax);

    // Only Integer properties have choices. A choice without a value stands for its position.
    bool HasEnumeration() const;
    bool GetEnumeration(std::vector<std::string>& vNames, std::vector<int>& vValues) const;
    bool SetEnumeration(std::vector<std::string> vNames, std::vector<int> vValues = {}, bool bClosed = false);
    // The closed choice list's value nearest to the given one (the lower of two as near), or nothing when the value is
    // one of them or the list is open.
    std::optional<int> FindNearestChoice(int nValue) const;
    bool ShareEnumeration(std::shared_ptr<const RylPropertyEnumeration> pEnumeration);

    // Changed since the container last refreshed.
    virtual bool IsChanged() const { return m_bChanged; }
    void MarkChanged() { m_bChanged = true; }
    void ClearChanged() { m_bChanged = false; }

    // A disabled property is shown greyed.
    bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }

    // An unmanaged property changes silently, and reading it does not refresh its container.
    bool IsManaged() const { return m_bManaged; }
    void SetManaged(bool bManaged) { m_bManaged = bManaged; }

    // Only saved properties are written to documents.
    bool IsSaved() const { return m_bSaved; }
    void SetSaved(bool bSaved) { m_bSaved = bSaved; }

    // The basic mode of the property bar shows listed properties only.
    bool IsListed() const { return m_bListed; }
    void SetListed(bool bListed) { m_bListed = bListed; }

    // An element of a multi-property.
    bool IsInstanceChild() const { return m_bInstanceChild; }
    void SetInstanceChild(bool bInstanceChild) { m_bInstanceChild = bInstanceChild; }

    // A push button: changing it runs the container's OnPropertyAction.
    bool IsAction() const;
    virtual bool IsMultiProperty() const { return false; }

    // Deletes the companions that exist only for this property; the container calls it before deleting this one.
    virtual void DeleteChildren() {}

protected:
    void SetDeclaredType(RylPropertyType eType) { m_eType = eType; }
    static int DescribeClamp(float fMin, float fMax);

private:
    bool Store(RylVariant cValue);
    bool SetObject(RylPropertyType eType, void* pObject);
    int ClampInt(int nValue) const;
    double ClampFloat(double dValue) const;

    RylVariant m_cValue;
    std::shared_ptr<const RylPropertyEnumeration> m_pEnumeration;
    std::string m_strLabel;
    RylPropertyContainer* m_pContainer;
    float m_fClampMin = -FLT_MAX;
    float m_fClampMax = FLT_MAX;
    int m_nClampMin = -INT_MAX;
    int m_nClampMax = INT_MAX;
    RylPropertyType m_eType;
    bool m_bEnabled = true;
    bool m_bManaged = true;
    bool m_bChanged = true;
    bool m_bListed = true;
    bool m_bInstanceChild = false;
    bool m_bSaved;
};
