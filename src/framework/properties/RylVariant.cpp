/*
 * Stores a value as a type tag beside a std::variant and converts between the two views. Several
 * tags share one kind of storage: Color lies in an int like Integer, the text types share a string
 * and the object types a pointer. The factories and SetType therefore keep tag and storage in
 * step, which the std::get calls rely on, as they throw on a mismatch.
 */
#include "framework/properties/RylVariant.h"

#include "framework/app/Messages.h"
#include "framework/math/MathUtilities.h"
#include "framework/text/Text.h"

namespace
{
// All 32 bits set, so each of the four channels is 255.
constexpr int c_nOpaqueWhite = -1;
}

RylVariant::RylVariant(RylPropertyType eType) : m_eType(eType)
{
    if (eType == RylPropertyType::Boolean)
        m_cValue = false;
    else if (eType == RylPropertyType::Integer)
        m_cValue = 0;
    else if (eType == RylPropertyType::Real)
        m_cValue = 0.0f;
    else if (eType == RylPropertyType::Color)
        m_cValue = c_nOpaqueWhite;
    else if (IsTextType(eType))
        m_cValue = std::string();
    else if (IsObjectType(eType))
        m_cValue = static_cast<void*>(nullptr);
    else
        RYL_CHECK(eType == RylPropertyType::Uninitialized);
}

RylVariant RylVariant::FromColor(uint32_t uiColor)
{
    // Built as an Integer and then retagged; ToColor casts the same bits back.
    RylVariant cResult(static_cast<int>(uiColor));
    cResult.m_eType = RylPropertyType::Color;
    return cResult;
}

RylVariant RylVariant::FromText(RylPropertyType eType, std::string strValue)
{
    RYL_CHECK(IsTextType(eType));
    RylVariant cResult(std::move(strValue));
    cResult.m_eType = eType;
    return cResult;
}

RylVariant RylVariant::FromObject(RylPropertyType eType, void* pObject)
{
    RYL_CHECK(IsObjectType(eType));
    RylVariant cResult(eType);
    cResult.m_cValue = pObject;
    return cResult;
}

void RylVariant::SetType(RylPropertyType eType)
{
    RylVariant cEmpty(eType);
    // Integer 5 turned into a Color keeps its number; turned into a Real it becomes 0.
    if (cEmpty.m_cValue.index() != m_cValue.index())
        m_cValue = std::move(cEmpty.m_cValue);
    m_eType = eType;
}

bool RylVariant::ToBool() const
{
    // Text is matched, not parsed, so "2" is false although ToFloat gives 2.
    if (const auto* pText = std::get_if<std::string>(&m_cValue))
        return *pText == "1" || EqualsIgnoringCase(*pText, "true");
    return ToFloat() != 0.0f;
}

int RylVariant::ToInt() const
{
    // Going through float would round 16777217 to 16777216, and would turn a Color into 0, as
    // ToFloat has no case for it.
    if (const int* pValue = std::get_if<int>(&m_cValue))
        return *pValue;
    return TruncateToInt(ToFloat());
}

float RylVariant::ToFloat() const
{
    switch (m_eType)
    {
    case RylPropertyType::Real:
        return std::get<float>(m_cValue);
    case RylPropertyType::Integer:
        return static_cast<float>(std::get<int>(m_cValue));
    case RylPropertyType::Boolean:
        return std::get<bool>(m_cValue) ? 1.0f : 0.0f;
    default:
        return IsTextType(m_eType) ? ParseFloat(std::get<std::string>(m_cValue)) : 0.0f;
    }
}

void* RylVariant::GetObject(RylPropertyType eType) const
{
    return eType == m_eType && IsObjectType(eType) ? std::get<void*>(m_cValue) : nullptr;
}

std::string RylVariant::FormatScalar() const
{
    switch (m_eType)
    {
    case RylPropertyType::Boolean:
        return std::get<bool>(m_cValue) ? "true" : "false";
    case RylPropertyType::Integer:
        return std::to_string(std::get<int>(m_cValue));
    case RylPropertyType::Real:
        return FormatNumber(std::get<float>(m_cValue));
    default:
        return {};
    }
}

std::string RylVariant::GetString() const
{
    return IsTextType(m_eType) ? std::get<std::string>(m_cValue) : FormatScalar();
}

bool RylVariant::operator==(const RylVariant& cOther) const
{
    if (m_eType != cOther.m_eType)
        return false;
    // std::variant calls two empty values equal; here they differ, so SetValue stores an
    // Uninitialized value again each time.
    if (std::holds_alternative<std::monostate>(m_cValue))
    {
        Printf("<error> Unknown type [%d] in RylVariant::operator==()\n", static_cast<int>(m_eType));
        return false;
    }
    return m_cValue == cOther.m_cValue;
}
