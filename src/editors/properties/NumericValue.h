// The number behind a row, whether an Integer, a Real, or the Value or Variance of a curve, and its place on a slider.
#pragma once

#include <QString>

class RylProperty;

enum class ENumericField
{
    Value,
    Variance // of a curve property only
};

bool IsWholeNumber(const RylProperty& property);
double GetNumber(const RylProperty& property, ENumericField eField);
// The property clamps it.
void SetNumber(RylProperty& property, ENumericField eField, double dValue);

inline constexpr int c_nSliderMaximum = 1000;

// A fraction that is bounded at both ends.
bool IsSliderCandidate(const RylProperty& property);
// Without bounds the position is 0, and setting it changes nothing.
int GetSliderPosition(const RylProperty& property);
void ApplySliderPosition(RylProperty& property, int nPosition);

// At most three characters, for the variance button.
QString AbbreviateVariance(double dVariance);
