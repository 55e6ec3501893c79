/*
 * Writes and reads numbers independently of the locale and offers small text helpers that know
 * only ASCII letters and white space. ConsumeDouble and ConsumeInteger read a number from the
 * front of a view and move the view past it, so calls can be chained. ParseDouble and ParseInt
 * build on them and give 0 where no number is found. ParseFloat has its own reader, which
 * ConsumeDouble uses to tell overflow from underflow.
 */
#include "framework/text/Text.h"

#include "framework/math/RylVector3.h"

#include <charconv>

namespace
{
constexpr std::string_view c_strWhiteSpace = " \t\n\r\f\v";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char LowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view TrimFront(std::string_view strText)
{
    // With nothing but white space the search gives npos, and the smaller size yields an empty
    // view at the end of the same text.
    return strText.substr(std::min(strText.find_first_not_of(c_strWhiteSpace), strText.size()));
}

// std::from_chars takes neither white space nor a plus sign.
std::string_view SkipToNumber(std::string_view strText)
{
    strText = TrimFront(strText);
    // from_chars would accept the minus in "+-5", so that plus stays and the text is refused.
    return strText.starts_with('+') && !strText.starts_with("+-") ? strText.substr(1) : strText;
}
} // namespace

void AppendNumber(std::string& strText, double dValue)
{
    // With six significant digits, 1234567 becomes "1.23457e+06".
    char acText[32];
    strText.append(acText, std::to_chars(acText, std::end(acText), dValue, std::chars_format::general, 6).ptr);
}

void AppendInteger(std::string& strText, int64_t nValue)
{
    char acText[24];
    strText.append(acText, std::to_chars(acText, std::end(acText), nValue).ptr);
}

std::string FormatNumber(double dValue)
{
    std::string strText;
    AppendNumber(strText, dValue);
    return strText;
}

std::string FormatIntegerWithCommas(int64_t nValue)
{
    std::string strText = std::to_string(nValue);
    const std::ptrdiff_t nFirstDigit = nValue < 0 ? 1 : 0;
    // Works from the back, so the positions still to come stay valid: 1234567 becomes "1234,567",
    // then "1,234,567". The bound keeps a comma from following the minus sign of -123456.
    for (std::ptrdiff_t i = std::ssize(strText) - 3; i > nFirstDigit; i -= 3)
        strText.insert(i, 1, ',');
    return strText;
}

std::string FormatPoint(const RylVector3& vecPoint)
{
    return "(X:" + FormatNumber(vecPoint.x) + ", Y:" + FormatNumber(vecPoint.y) + ", Z:" + FormatNumber(vecPoint.z) +
           ")";
}

float ParseFloat(std::string_view strText)
{
    strText = TrimFront(strText);
    const char* p = strText.data();
    const char* const pEnd = p + strText.size();
    // Steps over the character if it is next, and says whether it was.
    const auto Take = [&](char c) { return p != pEnd && *p == c && ++p; };

    const bool bNegative = Take('-');
    if (!bNegative)
        Take('+');

    float fValue = 0.0f;
    for (; p != pEnd && IsDigit(*p); ++p)
        fValue = fValue * 10.0f + static_cast<float>(*p - '0');
    if (Take('.'))
    {
        float fFraction = 0.0f;
        for (float fStep = 0.1f; p != pEnd && IsDigit(*p); ++p, fStep *= 0.1f)
            fFraction += static_cast<float>(*p - '0') * fStep;
        fValue += fFraction;
    }
    // Zero and infinity ignore the exponent, whose power may be the other of the two.
    if ((Take('e') || Take('E')) && fValue != 0.0f && std::isfinite(fValue))
        fValue = static_cast<float>(fValue * std::pow(10.0, ParseInt({p, pEnd})));
    return bNegative ? -fValue : fValue;
}

bool ConsumeDouble(std::string_view& strText, double& dValue)
{
    const std::string_view strRest = SkipToNumber(strText);
    const auto [pEnd, eError] = std::from_chars(strRest.data(), strRest.data() + strRest.size(), dValue);
    if (eError == std::errc::invalid_argument)
        return false;
    // from_chars leaves dValue alone here and does not say which way it failed. ParseFloat
    // decides: "1e-999" reads as 0 and "1e999" as infinity.
    if (eError == std::errc::result_out_of_range)
    {
        const std::string_view strNumber(strRest.data(), pEnd);
        dValue = std::abs(ParseFloat(strNumber)) < 1.0f ? 0.0 : (strNumber.starts_with('-') ? -HUGE_VAL : HUGE_VAL);
    }
    // Both views share one buffer, so this also drops the white space and the plus sign skipped
    // before the number.
    strText.remove_prefix(pEnd - strText.data());
    return true;
}

bool ConsumeInteger(std::string_view& strText, int64_t& nValue)
{
    const std::string_view strRest = SkipToNumber(strText);
    const auto [pEnd, eError] = std::from_chars(strRest.data(), strRest.data() + strRest.size(), nValue);
    if (eError == std::errc::invalid_argument)
        return false;
    if (eError == std::errc::result_out_of_range)
        nValue = strRest.starts_with('-') ? INT64_MIN : INT64_MAX;
    strText.remove_prefix(pEnd - strText.data());
    return true;
}

double ParseDouble(std::string_view strText)
{
    double dValue = 0.0;
    ConsumeDouble(strText, dValue);
    return dValue;
}

int ParseInt(std::string_view strText)
{
    int64_t nValue = 0;
    ConsumeInteger(strText, nValue);
    // A number that is too large ends at the limit instead of wrapping: "3000000000" gives
    // INT_MAX.
    return static_cast<int>(Clamp<int64_t>(nValue, INT_MIN, INT_MAX));
}

std::string ToLower(std::string_view strText)
{
    std::string strLower(strText);
    std::ranges::transform(strLower, strLower.begin(), LowerCase);
    return strLower;
}

bool EqualsIgnoringCase(std::string_view strA, std::string_view strB)
{
    return std::ranges::equal(strA, strB, {}, LowerCase, LowerCase);
}

std::string_view Trim(std::string_view strText)
{
    strText = TrimFront(strText);
    // If nothing is left, npos + 1 wraps to 0 and the result is empty.
    return strText.substr(0, strText.find_last_not_of(c_strWhiteSpace) + 1);
}

std::string ReplaceAll(std::string_view strText, std::string_view strFrom, std::string_view strTo)
{
    std::string strResult;
    // The search goes on behind each match, so inserted text is not searched again. An empty
    // strFrom would match forever without moving on, hence the check.
    for (size_t uiFound; !strFrom.empty() && (uiFound = strText.find(strFrom)) != std::string_view::npos;)
    {
        strResult.append(strText.substr(0, uiFound)).append(strTo);
        strText.remove_prefix(uiFound + strFrom.size());
    }
    strResult += strText;
    return strResult;
}
