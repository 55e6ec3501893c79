/*
 * Builds text from a printf-style format and a list of typed arguments. FormatArgumentList copies
 * the plain text, reads each conversion with TakeConversion and hands it to FormatArgument with
 * the next argument. The type held by the argument picks the Convert overload, and the conversion
 * letter then steers how that overload writes the value. Case, sign and padding are added
 * afterwards, in that order, since the padding depends on the length of all the rest.
 */
#include "framework/text/Format.h"

#include "framework/text/Text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace
{
constexpr int c_nMaxField = 4096; // for widths and precisions

// The flags are a view into the format and last only as long as it does. Precision -1 means that
// none was given, whereas a lone point gives 0.
struct SConversion
{
    std::string_view m_strFlags;
    int m_nWidth = 0;
    int m_nPrecision = -1;
    char m_cKind = '\0';

    bool HasFlag(char cFlag) const { return m_strFlags.find(cFlag) != std::string_view::npos; }
    bool IsOneOf(std::string_view strKinds) const { return strKinds.find(m_cKind) != std::string_view::npos; }
};

std::string_view TakeWhile(std::string_view& strText, std::string_view strCharacters)
{
    const std::string_view strTaken = strText.substr(0, strText.find_first_not_of(strCharacters));
    strText.remove_prefix(strTaken.size());
    return strTaken;
}

// ParseInt yields 0 for no digits and saturates for too many, so "99999999999" ends at the cap.
int TakeField(std::string_view& strText)
{
    return std::min(ParseInt(TakeWhile(strText, "0123456789")), c_nMaxField);
}

// Reads what follows a percent sign.
SConversion TakeConversion(std::string_view& strText)
{
    SConversion conversion;
    // The flags go first, so in "%08x" the zero is a flag and the width is 8.
    conversion.m_strFlags = TakeWhile(strText, "-+ 0");
    conversion.m_nWidth = TakeField(strText);
    if (!TakeWhile(strText, ".").empty())
        conversion.m_nPrecision = TakeField(strText);
    TakeWhile(strText, "hlzjtL"); // the argument knows its own size
    if (!strText.empty())
    {
        conversion.m_cKind = strText.front();
        strText.remove_prefix(1);
    }
    return conversion;
}

std::string Convert(const SConversion& conversion, std::string_view strText)
{
    const bool bCut = conversion.m_cKind == 's' && conversion.m_nPrecision >= 0;
    return std::string(bCut ? strText.substr(0, conversion.m_nPrecision) : strText);
}

std::string Convert(const SConversion& conversion, double dValue)
{
    // Adding 0.0 turns a negative zero into a plain one: -0.5 gives "0", not "-0".
    if (conversion.IsOneOf("diu"))
        return Convert(SConversion{.m_nPrecision = 0, .m_cKind = 'f'}, std::trunc(dValue) + 0.0);

    std::chars_format eFormat = std::chars_format::general;
    if (conversion.IsOneOf("fF"))
        eFormat = std::chars_format::fixed;
    else if (conversion.IsOneOf("eE"))
        eFormat = std::chars_format::scientific;

    // The largest double has 309 digits before the point, so a sign, the point and the longest
    // precision fit as well.
    constexpr int c_nLongestWholePart = 320;
    char acText[c_nLongestWholePart + c_nMaxField];
    const int nPrecision = conversion.m_nPrecision < 0 ? 6 : conversion.m_nPrecision;
    return {acText, std::to_chars(acText, std::end(acText), dValue, eFormat, nPrecision).ptr};
}

std::string Convert(const SConversion& conversion, uint64_t uiValue)
{
    if (conversion.IsOneOf("fFeEgG"))
        return Convert(conversion, static_cast<double>(uiValue));
    if (conversion.m_cKind == 'c')
        return std::string(1, static_cast<char>(uiValue));

    char acText[24];
    const int nBase = conversion.IsOneOf("xX") ? 16 : (conversion.m_cKind == 'o' ? 8 : 10);
    std::string strDigits(acText, std::to_chars(acText, std::end(acText), uiValue, nBase).ptr);
    if (conversion.m_nPrecision > std::ssize(strDigits))
        strDigits.insert(0, conversion.m_nPrecision - strDigits.size(), '0');
    return strDigits;
}

std::string Convert(const SConversion& conversion, int64_t nValue)
{
    const auto uiBits = static_cast<uint64_t>(nValue);
    if (nValue >= 0)
        return Convert(conversion, uiBits);
    // Arguments arrive widened to 64 bits, so a negative value in the range of int is cut back to
    // 32: -1 with x gives "ffffffff".
    if (conversion.IsOneOf("uxXoc"))
        return Convert(conversion, nValue >= INT_MIN ? uiBits & UINT_MAX : uiBits);
    // Negating as unsigned also works for INT64_MIN, whose magnitude int64_t cannot hold.
    return "-" + Convert(conversion, 0 - uiBits);
}

std::string FormatArgument(const SConversion& conversion, const SFormatArgument& argument)
{
    std::string strText = std::visit([&](auto value) { return Convert(conversion, value); }, argument.m_value);

    const bool bNumber = !std::holds_alternative<std::string_view>(argument.m_value) && !conversion.IsOneOf("cs");
    if (bNumber && conversion.IsOneOf("XEFG"))
        std::ranges::transform(strText, strText.begin(), [](char c) { return c >= 'a' ? char(c - 'a' + 'A') : c; });
    if (bNumber && strText.front() != '-' && (conversion.HasFlag('+') || conversion.HasFlag(' ')))
        strText.insert(0, 1, conversion.HasFlag('+') ? '+' : ' ');

    // Computed with signs, so that a text longer than the width gets no padding instead of a huge
    // count.
    const auto uiPadding = static_cast<size_t>(std::max<std::ptrdiff_t>(conversion.m_nWidth - std::ssize(strText), 0));
    if (conversion.HasFlag('-'))
        return strText.append(uiPadding, ' ');
    // Zeros go behind the sign: 42 with "%+06d" becomes "+00042".
    if (bNumber && conversion.HasFlag('0'))
        return strText.insert(strText.find_first_not_of("-+ "), uiPadding, '0');
    return strText.insert(0, uiPadding, ' ');
}
} // namespace

std::string FormatArgumentList(std::string_view strFormat, std::span<const SFormatArgument> arguments,
                               std::string (*pfnEscape)(std::string_view))
{
    std::string strResult;
    for (size_t uiPercent; (uiPercent = strFormat.find('%')) != std::string_view::npos;)
    {
        strResult += strFormat.substr(0, uiPercent);
        // Keeps the percent sign within reach, so that a conversion that cannot be served is
        // copied whole. It uses up no argument.
        const char* pConversion = strFormat.data() + uiPercent;
        strFormat.remove_prefix(uiPercent + 1);
        const SConversion conversion = TakeConversion(strFormat);

        if (conversion.m_cKind == '%')
        {
            strResult += '%';
        }
        else if (arguments.empty() || !conversion.IsOneOf("diuxXocsfFeEgG"))
        {
            strResult.append(pConversion, strFormat.data());
        }
        else
        {
            const std::string strText = FormatArgument(conversion, arguments.front());
            strResult += pfnEscape ? pfnEscape(strText) : strText;
            arguments = arguments.subspan(1);
        }
    }
    strResult += strFormat;
    // The result ends at the first NUL, such as one from a c conversion of 0.
    strResult.resize(std::min(strResult.size(), strResult.find('\0')));
    return strResult;
}
