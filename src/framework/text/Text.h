// Numbers to and from text, and small text helpers. Nothing here depends on the locale.
#pragma once

#include "framework/text/Format.h"

struct RylVector3;

// Six significant digits, as "%g" gives.
std::string FormatNumber(double dValue);
void AppendNumber(std::string& strText, double dValue);
void AppendInteger(std::string& strText, int64_t nValue);

// 1234567 gives "1,234,567".
std::string FormatIntegerWithCommas(int64_t nValue);
// "(X:1.5, Y:-2.5, Z:0.25)"
std::string FormatPoint(const RylVector3& vecPoint);

// The parsers skip leading white space, stop at the first character that does not fit, and give 0 without digits.
// ParseFloat is the quick single-precision reader of mesh files and property texts; it may be a few bits off.
float ParseFloat(std::string_view strText);
double ParseDouble(std::string_view strText);
// Saturates at the ends of int.
int ParseInt(std::string_view strText);

// These read one number from the front of the text and remove it; false, and nothing removed, when there is none.
bool ConsumeDouble(std::string_view& strText, double& dValue);
bool ConsumeInteger(std::string_view& strText, int64_t& nValue);

// Letter case is that of ASCII.
std::string ToLower(std::string_view strText);
bool EqualsIgnoringCase(std::string_view strA, std::string_view strB);

std::string_view Trim(std::string_view strText);
std::string ReplaceAll(std::string_view strText, std::string_view strFrom, std::string_view strTo);
inline bool Contains(std::string_view strText, std::string_view strPart)
{
    return strText.find(strPart) != std::string_view::npos;
}
