// The part of an asset pane that depends on the type of its records: their list, the copy buffer and bound fields.
#pragma once

#include "assets/Assets.h"
#include "editors/assets/AssetPane.h"
#include "editors/assets/FieldBinder.h"

#include <algorithm>
#include <optional>
#include <type_traits>

template <class TRecord>
class CAssetRecordPane : public CAssetPane
{
protected:
    using RecordsGetter = std::vector<TRecord>& (CAssets::*)();

    CAssetRecordPane(SAssetPaneKind sKind, RecordsGetter pfnRecords, QWidget* pParent)
        : CAssetPane(std::move(sKind), pParent), m_pfnRecords(pfnRecords)
    {
    }

    // Whatever the bound fields do not show; null while there is no record.
    virtual void ShowDetails(const TRecord* pRecord) = 0;
    // The copy buffer outlives the document, so it lets go of what was read from files; a pasted record reads it again.
    virtual void OnCopied(TRecord& /*copy*/) {}
    virtual void OnPasted(TRecord& /*record*/) {}

    std::vector<TRecord>& Records() const { return (GetAssets().*m_pfnRecords)(); }
    TRecord& Current() const { return Records()[size_t(GetCurrentIndex())]; }

    // Binds a widget to a member of the record. `changed` runs after each store.
    template <class TWidget, class TValue>
    void Bind(TWidget* pwField, const char* pszLabel, TValue TRecord::*pMember, std::function<void()> changed)
    {
        using TShown = std::conditional_t<std::is_enum_v<TValue>, int, TValue>;
        m_cBinder.Bind(
            pwField, pszLabel, [this, pMember] { return TShown(Current().*pMember); },
            [this, pMember, changed](TShown value) {
                Current().*pMember = TValue(value);
                changed();
            });
    }

    void SetCopy(TRecord record)
    {
        OnCopied(record);
        m_sCopy = std::move(record);
    }

    CFieldBinder m_cBinder{{this, [this] { return CanEdit(); }, [this](const char* pszLabel) { RecordUndo(pszLabel); },
                            [this] { return Current().Name; }}};

private:
    std::vector<SAssetListEntry> ListRecords() const override
    {
        std::vector<SAssetListEntry> vEntries;
        for (const TRecord& record : Records())
            vEntries.push_back({record.Name, record.ID});
        return vEntries;
    }

    void ArrangeRecords(const std::vector<SAssetListEntry>& vEntries) override
    {
        std::vector<TRecord>& vRecords = Records();
        for (size_t i = 0; i < vEntries.size(); ++i)
        {
            const auto itPlace = vRecords.begin() + i;
            const auto itRecord = std::ranges::find(itPlace, vRecords.end(), vEntries[i].m_nId, &TRecord::ID);
            if (itRecord != itPlace)
                std::iter_swap(itPlace, itRecord);
            itPlace->Name = vEntries[i].m_strName;
        }
    }

    void CopyRecord() override { SetCopy(Current()); }
    const std::string* GetCopiedName() const override { return m_sCopy ? &m_sCopy->Name : nullptr; }

    void PasteRecord(int nTarget, const std::string& strName) override
    {
        TRecord& target = Records()[size_t(nTarget)];
        const int nId = target.ID;
        target = *m_sCopy;
        target.ID = nId;
        target.Name = strName;
        OnPasted(target);
    }

    void ShowRecord() override
    {
        const bool bAny = GetCurrentIndex() >= 0;
        if (bAny)
            m_cBinder.Load();
        ShowDetails(bAny ? &Current() : nullptr);
    }

    void OnCurrentChanged() override { m_cBinder.DetachColorDialog(); }

    RecordsGetter m_pfnRecords;
    std::optional<TRecord> m_sCopy;
};
