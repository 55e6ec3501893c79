// What a viewport draws around the tree. Each expects the view's matrices to be loaded.
#pragma once

#include "framework/math/RylBoundingBox.h"

class CTreeModel;
class RylGrid;
class RylTexture;
struct RylBoundingBox;
struct SCameraView;

// A disc under the box that catches the tree's shadow and fades towards its rim.
void DrawGroundShadow(CTreeModel& model, const SCameraView& view, const RylBoundingBox& box);
// A ruler beside the tree with its height, and a human figure for scale. The height's label keeps clear of the axis
// indicator when that is shown.
void DrawHeightIndicator(const CTreeModel& model, const SCameraView& view, const RylGrid& grid,
                         const RylTexture& figure, bool bAxisIndicatorShown);
// The middle of the lower edge of a label of that size, moved from where it would stand to the left of the square
// that it would cover.
RylVector2 KeepLabelClearOf(const RylVector2& vecAnchor, const RylVector2& vecSize, const RylRect& square);
// The point that the wind blows from, while the fan is selected.
void DrawFanMarker(const CTreeModel& model);
