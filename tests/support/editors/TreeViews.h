// Orthographic pictures of a whole tree from the front, from the side and from above, and how much of them a tree
// covers: what a simplified tree is held to against the tree it came from.
#pragma once

#include "editors/simplify/OpenGLShotMaker.h"

#include <array>
#include <string>

class CTreeModel;

enum class ETreeView
{
    Front, // looking along +y
    Side,  // a quarter turn about the vertical from the front: looking along -x
    Above  // looking down
};
inline constexpr std::array c_aeTreeViews{ETreeView::Front, ETreeView::Side, ETreeView::Above};
const char* GetViewName(ETreeView eView);

// The box of all the geometry that the model shows at that level of detail.
RylBoundingBox MeasureTree(const CTreeModel& model, int nLod);
// A view that holds the box, or the same view turned half about the vertical.
SShotFrame FrameTreeView(ETreeView eView, const RylBoundingBox& box, bool bFromBehind = false);
// The whole tree in that view as the window shows it, in the scene's light, its longer side that many pixels, with
// the share of each pixel covered as alpha.
RylImage RenderTreeView(CTreeWindow& window, const SShotFrame& frame, int nLongSide, int nPasses);

// Pixels whose alpha is at least half count as covered.
struct SViewCoverage
{
    double m_dBefore = 0.0; // share of the picture covered
    double m_dAfter = 0.0;
    double m_dIoU = 0.0;              // covered in both over covered in either
    double m_dBrightnessBefore = 0.0; // of the covered pixels
    double m_dBrightnessAfter = 0.0;
};
SViewCoverage CompareCoverage(const RylImage& before, const RylImage& after);
// The mean of red, green and blue over the covered pixels, from 0 to 255.
double MeasureCoveredBrightness(const RylImage& image);

// Of a sample simplified at a generator with the dialog's defaults.
struct SSimplifiedViews
{
    std::array<SViewCoverage, 3> m_aViews;
    std::array<RylImage, 3> m_aBefore;
    std::array<RylImage, 3> m_aAfter;
};

// Loads the model into the window, replaces the generator by fronds with the defaults (the template that suits the
// branches, pictures of 512 pixels), and pictures the tree before and after in the three views at that size. Writes
// the pictures into the pictures' folder too. False, with a failure of the test, when something does not work.
bool SimplifyAndCompare(CTreeWindow& window, const std::string& strModel, const std::string& strGenerator,
                        const std::string& strFolder, int nViewSide, SSimplifiedViews& views);

// One line of the table that the help page shows.
std::string FormatCoverage(const std::string& strSample, const SSimplifiedViews& views);
