/*
 * Holds one typed value for a container and ties its reads and writes to the container's refresh.
 * The getters go through GetValue, which lets a dirty container recalculate first, and GetInt and
 * GetFloat then clamp the result. The setters compare with the stored value directly, without a
 * refresh, and hand a differing one to Store, which replaces it before telling the container.
 * GetContainer hides a container that is being deleted, so from then on reads refresh nothing and
 * writes notify nobody. Choice lists are immutable once built and are shared by pointer.
 */
#include "framework/properties/RylProperty.h"

#include "framework/app/Messages.h"
#include "framework/math/MathUtilities.h"
#include "framework/math/RylColor.h"
#include "framework/object/RylPropertyContainer.h"

#include <algorithm>
#include <cstdlib>

RylProperty::RylProperty(const std::string& strName, RylPropertyContainer* pContainer, RylPropertyType eType,
                         bool bSaved)
    : m_cValue(eType), m_pContainer(pContainer), m_eType(eType), m_bSaved(bSaved)
{
    // Calls the base directly, so the search for a namesake that SetName makes is left out here.
    RylBase::SetName(strName);
    if (eType == RylPropertyType::Boolean)
    {
        // Numbers read from or written to a Boolean keep to 0 and 1: SetInt(5) on a new one stores
        // 1.
        m_fClampMin = 0.0f;
        m_fClampMax = 1.0f;
        m_nClampMin = 0;
        m_nClampMax = 1;
    }
}

RylProperty::~RylProperty() = default;

bool RylProperty::SetName(const std::string& strName)
{
    if (const RylPropertyContainer* pContainer = GetContainer())
    {
        const RylProperty* pNamesake = pContainer->FindProperty(strName);
        // Finding the property itself is no conflict, so setting its present name again passes.
        if (pNamesake && pNamesake != this)
            return false;
    }
    return RylBase::SetName(strName);
}

std::string RylProperty::GetFullName() const
{
    const RylPropertyContainer* pContainer = GetContainer();
    return (pContainer ? pContainer->GetName() : std::string("(no container)")) + "." + GetName();
}

std::string RylProperty::GetLabel() const
{
    return m_strLabel.empty() ? GetName() : m_strLabel;
}

void RylProperty::SetLabel(const std::string& strLabel)
{
    // An empty label is ignored, so a label once set can be replaced here but not taken away.
    if (!strLabel.empty())
        m_strLabel = strLabel;
}

RylPropertyContainer* RylProperty::GetContainer() const
{
    return m_pContainer && !m_pContainer->IsBeingDeleted() ? m_pContainer : nullptr;
}

void RylProperty::SetType(RylPropertyType eType)
{
    // A pending recalculation runs while the old type still stands.
    EnsureUpToDate();
    m_eType = eType;
}

const char* RylProperty::GetTypeName(RylPropertyType eType)
{
    static constexpr std::pair<RylPropertyType, const char*> c_aNames[] = {
        {RylPropertyType::Uninitialized, "Uninitialized"},
        {RylPropertyType::Boolean, "Boolean"},
        {RylPropertyType::Integer, "Integer"},
        {RylPropertyType::Real, "Real"},
        {RylPropertyType::String, "String"},
        {RylPropertyType::Filename, "Filename"},
        {RylPropertyType::Folder, "Folder"},
        {RylPropertyType::Color, "Color"},
        {RylPropertyType::InterpolatedColor, "Interpolated Color"},
        {RylPropertyType::InputObject, "Input Object"},
        {RylPropertyType::DisplayObject, "Display Object"},
        {RylPropertyType::DisplaySystem, "Display System"},
        {RylPropertyType::ManipulatorObject, "Manipulator Object"},
        {RylPropertyType::ContainerObject, "Container Object"},
    };
    for (const auto& [eNamed, pszName] : c_aNames)
    {
        if (eNamed == eType)
            return pszName;
    }
    // Reached by a type that the table lacks, such as Curve.
    return "Unknown";
}

void RylProperty::EnsureUpToDate() const
{
    // A container that is refreshing already returns at once, so reads from its Calculate, and from the workers
    // that it starts, neither recurse nor write.
    RylPropertyContainer* pContainer = GetContainer();
    if (m_bManaged && pContainer)
        pContainer->RefreshIfDirty();
}

const RylVariant& RylProperty::GetValue() const
{
    EnsureUpToDate();
    return m_cValue;
}

bool RylProperty::GetBool() const
{
    return GetValue().ToBool();
}

int RylProperty::GetInt() const
{
    // Clamping on reading is needed as well as in SetInt: SetValue stores unclamped, and SetClamp
    // leaves the stored value alone. With 50 stored and a later range of 0 to 10, this answers 10
    // while the value stays 50.
    return ClampInt(GetValue().ToInt());
}

double RylProperty::GetFloat() const
{
    return ClampFloat(GetValue().ToFloat());
}

uint32_t RylProperty::GetColor() const
{
    // Not clamped, because a packed colour may use all 32 bits: 0x80000000 is INT_MIN as an int,
    // which ClampInt would raise to 0x80000001.
    return GetValue().ToColor();
}

std::string RylProperty::GetString() const
{
    return GetValue().GetString();
}

bool RylProperty::SetValue(const RylVariant& cValue)
{
    // True means accepted, not changed: the setters answer it for an equal value too, and Store
    // has no failing path. Equality includes the tag here, so Integer 1 replaces Boolean true.
    return cValue == m_cValue || Store(cValue);
}

bool RylProperty::SetBool(bool bValue)
{
    // Compares after conversion: over a stored Integer 5, which already reads as true,
    // SetBool(true) stores nothing.
    return bValue == m_cValue.ToBool() || Store(bValue);
}

bool RylProperty::SetInt(int nValue)
{
    return nValue == m_cValue.ToInt() || Store(ClampInt(nValue));
}

bool RylProperty::SetFloat(double dValue)
{
    // The value is kept as a float, so the comparison must be made in float. The double 0.1
    // differs from 0.1f, and without the cast setting it again would notify each time.
    return static_cast<float>(dValue) == m_cValue.ToFloat() || Store(ClampFloat(dValue));
}

bool RylProperty::SetString(const std::string& strValue)
{
    return strValue == m_cValue.GetString() || Store(strValue);
}

bool RylProperty::SetColor(uint32_t uiColor)
{
    return uiColor == m_cValue.ToColor() || Store(RylVariant::FromColor(uiColor));
}

bool RylProperty::SetColorRGBA(float fRed, float fGreen, float fBlue, float fAlpha)
{
    return SetColor(RylColor(fRed, fGreen, fBlue, fAlpha).ToPacked());
}

bool RylProperty::SetInputObject(RylInput* pInput)
{
    return SetObject(RylPropertyType::InputObject, pInput);
}

bool RylProperty::SetDisplayObject(RylDisplayObject* pObject)
{
    return SetObject(RylPropertyType::DisplayObject, pObject);
}

bool RylProperty::SetDisplaySystem(RylDisplaySystem* pSystem)
{
    return SetObject(RylPropertyType::DisplaySystem, pSystem);
}

bool RylProperty::SetObject(RylPropertyType eType, void* pObject)
{
    // GetObject answers null for another tag, so passing null leaves a value of another tag in
    // place.
    return pObject == m_cValue.GetObject(eType) || Store(RylVariant::FromObject(eType, pObject));
}

bool RylProperty::Store(RylVariant cValue)
{
    // The value and the changed flag are set before the notification, so whatever the container
    // runs in answer to it already sees the new state.
    m_cValue = std::move(cValue);
    RylPropertyContainer* pContainer = GetContainer();
    if (m_bManaged && pContainer)
    {
        m_bChanged = true;
        pContainer->NotifyPropertyChanged(IsAction() ? EPropertyChange::Action : EPropertyChange::Value, this);
    }
    return true;
}

int RylProperty::DescribeClamp(float fMin, float fMax)
{
    // A range of 0 to FLT_MAX gives 1, the minimum bit alone; 0 to 10 gives 3.
    return (fMin > -FLT_MAX ? c_nHasMinimum : 0) | (fMax < FLT_MAX ? c_nHasMaximum : 0);
}

int RylProperty::GetClamp(float& fMin, float& fMax) const
{
    fMin = m_fClampMin;
    fMax = m_fClampMax;
    return DescribeClamp(fMin, fMax);
}

void RylProperty::SetClamp(int nMin, int nMax)
{
    // A mismatch of type is reported, but the range is set all the same.
    if (m_eType != RylPropertyType::Integer)
        Printf("<warning> Integer version of RylProperty::SetClamp called on property [%s] of type [%s]\n",
               GetFullName(), GetTypeName(m_eType));
    // After this both ends count as present, even INT_MIN and INT_MAX, since DescribeClamp judges
    // the floats and these lie well inside -FLT_MAX to FLT_MAX.
    m_fClampMin = static_cast<float>(nMin);
    m_fClampMax = static_cast<float>(nMax);
    m_nClampMin = std::max(nMin, -INT_MAX);
    m_nClampMax = nMax;
}

void RylProperty::SetClamp(double dMin, double dMax)
{
    if (m_eType != RylPropertyType::Real)
        Printf("<warning> Double/float version of RylProperty::SetClamp called on property [%s] of type [%s]\n",
               GetFullName(), GetTypeName(m_eType));
    // Brings infinities and doubles too large for a float back to the float limits before the
    // cast; those limits mark an open end.
    m_fClampMin = static_cast<float>(std::max<double>(dMin, -FLT_MAX));
    m_fClampMax = static_cast<float>(std::min<double>(dMax, FLT_MAX));
    // The whole-number ends lose their fractions: 0.5 to 2.7 becomes 0 to 2 for GetInt and SetInt.
    m_nClampMin = std::max(TruncateToInt(m_fClampMin), -INT_MAX);
    m_nClampMax = TruncateToInt(m_fClampMax);
}

int RylProperty::GetClamp(int& nMin, int& nMax) const
{
    nMin = m_nClampMin;
    nMax = m_nClampMax;
    return DescribeClamp(m_fClampMin, m_fClampMax);
}

int RylProperty::ClampInt(int nValue) const
{
    return Clamp(nValue, m_nClampMin, m_nClampMax);
}

double RylProperty::ClampFloat(double dValue) const
{
    return Clamp<double>(dValue, m_fClampMin, m_fClampMax);
}

bool RylProperty::HasEnumeration() const
{
    // A list outlives a change of type: SetType leaves it in place, and it counts again once the
    // type is Integer.
    return m_eType == RylPropertyType::Integer && m_pEnumeration && !m_pEnumeration->m_vNames.empty();
}

bool RylProperty::GetEnumeration(std::vector<std::string>& vNames, std::vector<int>& vValues) const
{
    if (!HasEnumeration())
        return false;
    vNames = m_pEnumeration->m_vNames;
    vValues = m_pEnumeration->m_vValues;
    return true;
}

bool RylProperty::SetEnumeration(std::vector<std::string> vNames, std::vector<int> vValues, bool bClosed)
{
    // Missing values are filled with their positions and surplus ones cut off: three names with
    // the value 5 give 5, 1, 2.
    while (vValues.size() < vNames.size())
        vValues.push_back(static_cast<int>(vValues.size()));
    vValues.resize(vNames.size());
    return ShareEnumeration(std::make_shared<RylPropertyEnumeration>(
        RylPropertyEnumeration{std::move(vNames), std::move(vValues), bClosed}));
}

std::optional<int> RylProperty::FindNearestChoice(int nValue) const
{
    // HasEnumeration looks at the names, while front() below needs a value, so a shared list must
    // keep both vectors equally long.
    if (!HasEnumeration() || !m_pEnumeration->m_bClosed ||
        std::ranges::find(m_pEnumeration->m_vValues, nValue) != m_pEnumeration->m_vValues.end())
        return std::nullopt;
    // Widened to 64 bits, since the difference of two distant ints can overflow an int.
    const auto Distance = [nValue](int nChoice) { return std::abs(int64_t{nChoice} - nValue); };
    int nNearest = m_pEnumeration->m_vValues.front();
    for (const int nChoice : m_pEnumeration->m_vValues)
    {
        // The second condition settles ties whatever the order of the list: for 6 among 1, 4 and
        // 8, both 4 and 8 are 2 away, and 4 is kept.
        if (Distance(nChoice) < Distance(nNearest) || (Distance(nChoice) == Distance(nNearest) && nChoice < nNearest))
            nNearest = nChoice;
    }
    return nNearest;
}

bool RylProperty::ShareEnumeration(std::shared_ptr<const RylPropertyEnumeration> pEnumeration)
{
    // On an Integer property a null list is accepted and removes the choices.
    if (m_eType != RylPropertyType::Integer)
        return false;
    m_pEnumeration = std::move(pEnumeration);
    return true;
}

bool RylProperty::IsAction() const
{
    const RylPropertyContainer* pContainer = GetContainer();
    return pContainer && pContainer->IsActionProperty(this);
}
