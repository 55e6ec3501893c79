#pragma once

#include "framework/properties/AssetListEntry.h"
#include "framework/properties/RylVariant.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CSplineProperty;
class RylBezierSpline;
class RylMultiProperty;
class RylProperty;
class RylPropertyContainer;
struct SEditRecord;

// What only few nodes need of a property: the user's edit, or a text value. The node's container owns the edit.
struct alignas(16) COffsetLink
{
    const RylBezierSpline* m_pOwnCurve = nullptr; // the generator's, which the property holds until it has a link
    RylProperty* m_pProperty = nullptr;
    CSplineProperty* m_pCurve = nullptr; // the same property, when it is a curve property
    RylMultiProperty* m_pList = nullptr; // the same property, when it is a list
    std::string m_strOwnText;

    bool m_bMaterialChoice = false;
    bool m_bGeometryColumn = false;
    bool m_bCardsEntry = false;
    bool m_bSimpleLeafEntry = false;
    bool m_bInheritedEntry = false;
    bool m_bDisplacementChoice = false;
};

// One property of one node: the value that its generator gave it, combined with the user's edit of that node.
//
// A tree holds millions of these, so an unedited one is two numbers and a borrowed curve, and setting or reading it
// allocates nothing; an edited one holds the curve in its link. The getters write nothing as long as the node has been
// refreshed since its edits last changed, so workers may use them.
class COffsetProperty
{
public:
    COffsetProperty() = default;
    COffsetProperty(COffsetProperty&& other) noexcept
        : m_nOwnBits(other.m_nOwnBits), m_nInheritedBits(other.m_nInheritedBits),
          m_uiPointerAndTags(std::exchange(other.m_uiPointerAndTags, 0))
    {
    }
    COffsetProperty& operator=(COffsetProperty&& other) noexcept
    {
        if (this != &other)
        {
            DeleteLink();
            m_nOwnBits = other.m_nOwnBits;
            m_nInheritedBits = other.m_nInheritedBits;
            m_uiPointerAndTags = std::exchange(other.m_uiPointerAndTags, 0);
        }
        return *this;
    }
    ~COffsetProperty() { DeleteLink(); }

    // The generator's side, without the edit: for a node that takes over a value that its generator kept.
    COffsetProperty CopyValue() const;

    // The generator's side. The curve is borrowed.
    void SetValue(const RylVariant& cValue, const RylBezierSpline* pCurve = nullptr);
    void SetFloat(float fValue, const RylBezierSpline* pCurve = nullptr)
    {
        SetOwn(EKind::Real, std::bit_cast<int32_t>(fValue), pCurve);
    }

    // A second number: the mesh of the chosen row, or the Variance of a property that draws none.
    void SetInheritedValue(const RylVariant& cValue);
    RylVariant GetInheritedValue() const;

    // Numbers: the own value plus the edit.
    float GetFloat() const { return GetLink() ? GetBaseFloat() + GetOffsetFloat() : GetBaseFloat(); }
    int GetInt() const;

    // Overrides: the edit, unless it says "Generated".
    bool GetBool() const;
    int GetChoiceIndex() const;     // a position in the record's choice names
    int GetChoice() const;          // a material ID
    int GetInheritedChoice() const; // a mesh ID; -2 inherits, -3 is the simple leaf
    int GetIntOverride() const;     // a displacement source
    std::string GetString() const;

    // The two halves on their own.
    float GetBaseFloat() const
    {
        return GetKind() == EKind::Real ? std::bit_cast<float>(m_nOwnBits) : GetOwnValue().ToFloat();
    }
    RylVariant GetOwnValue() const;
    const RylBezierSpline* GetOwnCurve() const
    {
        const COffsetLink* pLink = GetLink();
        return pLink ? pLink->m_pOwnCurve : reinterpret_cast<const RylBezierSpline*>(m_uiPointerAndTags & ~c_uiTagMask);
    }
    int GetOffsetInt() const;
    RylVariant GetOffsetValue() const;
    bool HasNoOffset() const;
    bool IsOffsetChanged() const;

    // Curves: the generator's profile plus the edit's.

    // The value at x; 1 without a curve.
    float EvaluateCurve(float fX) const;

    // The x at which that fraction of the area is reached. This is not the curve's value.
    float ComputeDistributionImmediate(float fFraction) const;
    void ComputeDistribution(int nCount, std::vector<float>& vPositions) const;
    float FindX(float fValue) const;

    // The edit. CreateLink adds it to the node's container, once; InitializeLink then makes it neutral.
    RylProperty* GetLinkedProperty() const { return GetLink() ? GetLink()->m_pProperty : nullptr; }
    CSplineProperty* GetLinkedCurve() const { return GetLink() ? GetLink()->m_pCurve : nullptr; }
    RylMultiProperty* GetLinkedList() const { return GetLink() ? GetLink()->m_pList : nullptr; }
    void CreateLink(RylPropertyContainer& cOwner, const SEditRecord& sRecord);
    void InitializeLink(const SEditRecord& sRecord);
    void ResetOffset();

    // The choices of a material, mesh or displacement edit; each leaves other edits alone. An edit whose choice is
    // no longer offered returns to "Generated". Kinds that can have children offer to inherit the material.
    void SetOverrideChoices(const std::vector<SAssetListEntry>& vMaterials, bool bOfferInherit);
    void SetLeafChoices(const std::vector<SAssetListEntry>& vMeshes);
    void SetNoiseChoices(const std::vector<SAssetListEntry>& vDisplacements);

private:
    enum class EKind : uintptr_t
    {
        Real,
        Integer,
        Boolean,
        Text
    };

    // The pointer is the curve's, or the link's once there is one. The tags ride in its low bits, which the
    // alignment of both leaves free: the kinds of the two numbers, and whether the pointer is a link.
    static constexpr uintptr_t c_uiKindMask = 3;
    static constexpr uintptr_t c_uiInheritedIsReal = 4;
    static constexpr uintptr_t c_uiLinked = 8;
    static constexpr uintptr_t c_uiTagMask = c_uiKindMask | c_uiInheritedIsReal | c_uiLinked;

    EKind GetKind() const { return static_cast<EKind>(m_uiPointerAndTags & c_uiKindMask); }
    COffsetLink* GetLink() const
    {
        return m_uiPointerAndTags & c_uiLinked ? reinterpret_cast<COffsetLink*>(m_uiPointerAndTags & ~c_uiTagMask)
                                               : nullptr;
    }
    void SetOwn(EKind eKind, int32_t nBits, const RylBezierSpline* pCurve)
    {
        m_nOwnBits = nBits;
        if (COffsetLink* pLink = GetLink())
            pLink->m_pOwnCurve = pCurve;
        else
            m_uiPointerAndTags = reinterpret_cast<uintptr_t>(pCurve) | (m_uiPointerAndTags & c_uiTagMask);
        m_uiPointerAndTags = (m_uiPointerAndTags & ~c_uiKindMask) | static_cast<uintptr_t>(eKind);
    }
    void DeleteLink() { delete GetLink(); }

    int GetOwnInt() const;
    float GetOffsetFloat() const;
    COffsetLink& EnsureLink();
    RylProperty* GetChoiceElement() const;
    RylProperty* GetGeometryElement() const;

    int32_t m_nOwnBits = 0;
    int32_t m_nInheritedBits = 0;
    uintptr_t m_uiPointerAndTags = 0;
};

static_assert(sizeof(COffsetProperty) <= 16);
