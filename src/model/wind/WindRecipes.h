// The motion that the wind wizard gives each kind of plant, in proportion to its size. Which effects run is left to
// the style.
#pragma once

#include "model/wind/WindProperties.h"
#include "model/wind/WindWizard.h"

struct SPlantSize
{
    float m_fHeight = 0.0f;
    float m_fBranchLength = 1.0f; // of the longest first-level branch
    float m_fLeafSize = 0.0f;     // the mean
};

void ApplyWindRecipe(const SWindProperties& sProperties, const SWindWizardAnswers& sAnswers, const SPlantSize& sSize);

EWindStyle ChooseWindStyle(const SWindWizardAnswers& sAnswers);
