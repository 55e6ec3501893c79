#pragma once

#include "framework/properties/RylPropertyType.h"

#include <cstdint>
#include <string>
#include <variant>

// The value of a property: a type tag and one number, text or borrowed object pointer.
class RylVariant
{
public:
    RylVariant() = default;

    // The empty value of a type: false, zero, opaque white, no text or no object.
    explicit RylVariant(RylPropertyType eType);

    RylVariant(bool bValue) : m_eType(RylPropertyType::Boolean), m_cValue(bValue) {}
    RylVariant(int nValue) : m_eType(RylPropertyType::Integer), m_cValue(nValue) {}
    RylVariant(float fValue) : m_eType(RylPropertyType::Real), m_cValue(fValue) {}
    RylVariant(double dValue) : RylVariant(static_cast<float>(dValue)) {}
    RylVariant(std::string strValue) : m_eType(RylPropertyType::String), m_cValue(std::move(strValue)) {}
    RylVariant(const char* pszValue) : RylVariant(std::string(pszValue)) {}
    RylVariant(const void*) = delete; // would pass for a Boolean: use FromObject

    static RylVariant FromColor(uint32_t uiColor);
    static RylVariant FromText(RylPropertyType eType, std::string strValue);
    static RylVariant FromObject(RylPropertyType eType, void* pObject);

    RylPropertyType GetType() const { return m_eType; }

    // Keeps the value where the new tag holds the same kind of value; otherwise the value becomes the empty one.
    void SetType(RylPropertyType eType);

    // Each conversion accepts every tag. Texts are parsed; a Real beyond the range of int saturates.
    bool ToBool() const;
    int ToInt() const;
    float ToFloat() const;
    uint32_t ToColor() const { return static_cast<uint32_t>(ToInt()); }

    // The object, or null when the value does not carry that tag.
    void* GetObject(RylPropertyType eType) const;

    // A Boolean, Integer or Real as text; empty for the other tags.
    std::string FormatScalar() const;
    std::string GetString() const;

    // Values of different tags differ, whatever they would convert to.
    bool operator==(const RylVariant& cOther) const;

private:
    RylPropertyType m_eType = RylPropertyType::Uninitialized;
    std::variant<std::monostate, bool, int, float, std::string, void*> m_cValue;
};
