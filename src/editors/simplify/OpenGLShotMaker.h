// Pictures of one branch of a tree with everything that grows on it, seen flat and from the side that a frond in its
// place shows: the maps of a material that the frond can wear.
#pragma once

#include "framework/image/RylImage.h"
#include "framework/math/RylBoundingBox.h"

#include <optional>
#include <utility>
#include <vector>

class CGenerator;
class CNode;
class CTreeWindow;

// Where the camera stands. The picture's x runs across the branch, its y along the branch's start, and the camera looks
// down z; the box holds the branch and all below it in these axes, with the start at x = 0 and at or below y = 0.
struct SShotFrame
{
    RylVector3 m_vecOrigin;
    RylVector3 m_vecAcross;
    RylVector3 m_vecAlong;
    RylVector3 m_vecFacing; // toward the camera
    RylBoundingBox m_box;
    float m_fOwnLength = 0.0f; // how far along the branch's own geometry reaches; 0 when it has none

    float GetWidth() const { return m_box.GetSize().x; }
    float GetHeight() const { return m_box.GetSize().y; }
};

// Empty when the node and what grows on it show no geometry.
std::optional<SShotFrame> MeasureShot(const CNode& node, int nLod);

struct SFrondMaps
{
    RylImage m_cColor;    // with the share of each pixel that the branch covers as alpha
    RylImage m_cNormal;   // in the picture's axes
    RylImage m_cSpecular; // with the transmission as alpha

    bool IsEmpty() const { return m_cColor.IsEmpty() || m_cNormal.IsEmpty() || m_cSpecular.IsEmpty(); }
};

class COpenGLShotMaker
{
public:
    explicit COpenGLShotMaker(CTreeWindow& window) : m_window(window) {}

    // The picture shows nothing but the node and what hangs below it. Its longer side has that many pixels, and each
    // map is the mean of that many passes. Nothing of the model or the view changes. The maps are empty when the user
    // cancels, and after a failure, which is reported.
    SFrondMaps RenderMaps(CNode& node, const SShotFrame& frame, int nLongSide, int nPasses);
    // The colour map alone, as the same call would give it.
    RylImage RenderColor(CNode& node, const SShotFrame& frame, int nLongSide, int nPasses);

    // The size of the maps, which keeps the frame's proportions; both sides are multiples of 4.
    static std::pair<int, int> GetMapSize(const SShotFrame& frame, int nLongSide);

private:
    std::vector<RylImage> Render(CNode& node, const SShotFrame& frame, int nLongSide, int nPasses, int nMaps);

    CTreeWindow& m_window;
};
