#pragma once

struct RylBoundingBox;

// Marks each corner of a box with three short lines in the current colour. An empty box draws nothing.
void DrawBoxCorners(const RylBoundingBox& box);
