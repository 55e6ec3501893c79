// The wind values of a spine. Wind has two levels, the trunk and what grows on it; for each a cross-section carries a
// weight (thousandths, with the phase as the fraction) and a packed direction.
#pragma once

#include "model/graph/NodeTypes.h"
#include "model/nodes/shared/SpineMath.h"

#include <span>

class CNode;
class COffsetProperty;

inline constexpr int c_nDeepestWindLevel = 2;

// What the node's parent has where the node starts.
SNodeWindData GetParentWindData(const CNode& node);

// The values of a node that sways by itself, one level below its parent. The rotation is in turns about the spine.
SNodeWindData ComputeOwnWindData(const SNodeWindData& parent, std::span<const SSpinePoint> spine, float fWeight,
                                 float fRotation);

// Gives every cross-section the node's own values, weighted along the spine by the weight's profile.
void ApplyOwnWindData(const SNodeWindData& own, const COffsetProperty& weight, float fRotation,
                      std::span<SSpinePoint> spine);

// Makes the whole spine move with the spot that it grows from.
void InheritWindData(const SNodeWindData& parent, std::span<SSpinePoint> spine);

// Between two weight values; the phase is that of the first.
float LerpWindWeight(float fFrom, float fTo, float t);

// The values between two cross-sections; zeros where there are none.
SNodeWindData InterpolateWindData(const std::optional<SSpineSegment>& segment, int nLevel);
