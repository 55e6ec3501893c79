// What a viewport draws around the tree. Each expects the view's matrices to be loaded.
#pragma once

class CTreeModel;
class RylGrid;
class RylTexture;
struct RylBoundingBox;
struct SCameraView;

// A disc under the box that catches the tree's shadow and fades towards its rim.
void DrawGroundShadow(CTreeModel& model, const SCameraView& view, const RylBoundingBox& box);
// A ruler beside the tree with its height, and a human figure for scale.
void DrawHeightIndicator(const CTreeModel& model, const SCameraView& view, const RylGrid& grid,
                         const RylTexture& figure);
// The point that the wind blows from, while the fan is selected.
void DrawFanMarker(const CTreeModel& model);
