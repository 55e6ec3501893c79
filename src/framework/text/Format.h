// printf-style formatting that is type-safe and ignores the locale. Arguments may be numbers, enums, C strings,
// std::string and std::string_view. One that does not suit its conversion is converted or shown in its natural form,
// and a conversion without an argument is copied as it stands.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// One argument of a format. It borrows its text.
struct SFormatArgument
{
    std::variant<int64_t, uint64_t, double, std::string_view> m_value;

    template <std::signed_integral T>
    SFormatArgument(T n) : m_value(static_cast<int64_t>(n))
    {
    }
    template <std::unsigned_integral T>
    SFormatArgument(T ui) : m_value(static_cast<uint64_t>(ui))
    {
    }
    template <std::floating_point T>
    SFormatArgument(T f) : m_value(static_cast<double>(f))
    {
    }
    template <typename T>
    requires std::is_enum_v<T> SFormatArgument(T e) : m_value(static_cast<int64_t>(e)) {}
    SFormatArgument(const char* pszText) : m_value(std::string_view(pszText ? pszText : "(null)")) {}
    SFormatArgument(const std::string& strText) : m_value(std::string_view(strText)) {}
    SFormatArgument(std::string_view strText) : m_value(strText) {}
};

template <typename... TArgs>
using FormatArguments = std::array<SFormatArgument, sizeof...(TArgs)>;

// pfnEscape, when given, is applied to the text of every substituted argument.
std::string FormatArgumentList(std::string_view strFormat, std::span<const SFormatArgument> arguments,
                               std::string (*pfnEscape)(std::string_view) = nullptr);

template <typename... TArgs>
std::string FormatString(std::string_view strFormat, const TArgs&... args)
{
    return FormatArgumentList(strFormat, FormatArguments<TArgs...>{SFormatArgument(args)...});
}
