#pragma once

#include "framework/properties/RylProperty.h"

#include <string>
#include <vector>

// A growable list of instances, each a row with one property per column. The elements are ordinary properties of
// the container, named by the list's name and the column's pattern, with the row's number in place of "%d".
//
// Either there is one column, or every pattern has its number before its second ':' (":%d:Material"). A list with
// other patterns is invalid: it reports that once and stays empty.
class RylMultiProperty : public RylProperty
{
public:
    static constexpr int c_nLastInstance = -1;
    static constexpr int c_nUnlimited = -1;

    RylMultiProperty(const std::string& strName, RylPropertyContainer* pContainer,
                     const std::vector<std::string>& vPatterns, const std::vector<RylPropertyType>& vTypes,
                     bool bSaved);

    bool IsMultiProperty() const override { return true; }
    bool IsValid() const { return !m_vColumns.empty(); }

    int GetInstanceCount() const { return static_cast<int>(m_vInstances.size()); }
    int GetColumnCount() const { return static_cast<int>(m_vColumns.size()); }

    // Answers the first element of the new row, or null.
    RylProperty* AddInstance();

    // Later rows move up and are renumbered.
    void RemoveInstance(int nInstance = c_nLastInstance);

    // Null or empty outside the list. A row is good until the next AddInstance or RemoveInstance.
    RylProperty* GetElement(int nInstance, int nColumn) const;
    RylProperty* GetElementAt(int nFlatIndex) const;
    const std::vector<RylProperty*>& GetInstance(int nInstance) const;
    std::vector<RylProperty*> GetAllElements() const;

    // One value per column, for the rows added from now on.
    void SetDefaultValues(const std::vector<RylVariant>& vValues);

    // The choices of an Integer column, in present and future rows.
    void SetColumnEnumeration(int nColumn, std::vector<std::string> vNames, std::vector<int> vValues);

    // Passes the state to the present elements.
    void SetEnabled(bool bEnabled) override;

    // What the property bar lets the user do; AddInstance and RemoveInstance obey neither.
    int GetMaxInstances() const { return m_nMaxInstances; }
    void SetMaxInstances(int nMaxInstances) { m_nMaxInstances = nMaxInstances; }
    bool IsUserResizable() const { return m_bUserResizable; }
    void SetUserResizable(bool bUserResizable) { m_bUserResizable = bUserResizable; }

private:
    struct SColumn
    {
        std::string m_strPattern;
        RylPropertyType m_eType = RylPropertyType::Uninitialized;
        RylVariant m_cDefault;
        RylPropertyEnumeration m_sChoices;
    };

    std::string MakeElementName(const SColumn& sColumn, int nInstance) const;
    RylProperty* CreateElement(const SColumn& sColumn, int nInstance);
    void DeleteElements(const std::vector<RylProperty*>& vElements);
    void NotifyStructureChanged();

    std::vector<SColumn> m_vColumns;
    std::vector<std::vector<RylProperty*>> m_vInstances;
    int m_nMaxInstances = c_nUnlimited;
    bool m_bUserResizable = true;
};
