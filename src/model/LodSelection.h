// Choosing a level of detail for a view.
#pragma once

#include "model/ModelSettings.h"

#include <string>
#include <vector>

// 0 is full detail. Near and far being equal gives 1.
float GetLodFractionForDistance(const SLodState& sLod, float fDistance);
// fRadius is that of the model's bounding sphere on the screen; both it and the area are in pixels.
float GetLodFractionForScreenSize(const SLodState& sLod, float fRadius, float fViewportArea);

// Stores the fraction with the level and the transition blend that follow from it.
void ApplyLodFraction(SLodState& sLod, float fFraction);

// Appends a message for each pair of distances that is out of order; true when there is none.
bool ValidateLodDistances(const SLodState& sLod, std::vector<std::string>& vErrors);
