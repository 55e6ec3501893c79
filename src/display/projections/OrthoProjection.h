// The views along the world's axes. They pan, zoom and drag rectangles in the viewport's grid.
#pragma once

#include "display/projections/Projection.h"

// Shows the scene straight along one world axis, with the two axes given to the constructor
// pointing right and up. No camera object is supplied here, so the base's camera forwarding has
// nothing to act on and sizing, zooming and mouse handling are overridden instead. The three small
// classes at the end differ only in their axis pair, stored type and name.
class COrthoProjection : public CProjection
{
public:
    void Resize(int nWidth, int nHeight) override;
    void UpdateView() override;
    void SetExtents(const RylBoundingBox& box) override;
    void ZoomExtents(const RylVector3& vecDirection, const RylVector3& vecUp, float fScale) override;
    void ZoomBox(const RylBoundingBox& box, const RylVector3& vecDirection, const RylVector3& vecUp,
                 float fScale) override;

    void Apply() override;
    void DrawExtents() override {} // the grid lies behind the scene instead
    void DrawOverlay(bool bActive, bool bDrawLabel) override;

    void LeftPress(int x, int y, const RylMouseState& mouse) override;
    bool LeftRelease(int x, int y, const RylMouseState& mouse) override;
    void MiddlePress(int x, int y, const RylMouseState& mouse) override;
    void MiddleRelease(const RylMouseState& mouse) override;
    void MouseMove(int x, int y, const RylVector2& vecDelta, const RylMouseState& mouse) override;
    void MouseWheel(int nDelta, const RylMouseState& mouse) override;
    std::optional<RylBoundingBox> GetSelectionBox() const override { return m_selectionBox; }

protected:
    // The world axes, 0 to 2, that point right and up.
    COrthoProjection(RylGrid& grid, SCameraView& view, int nRightAxis, int nUpAxis);

private:
    // Takes viewport pixels and gives a point with two coordinates, one for each of the plane's
    // axes.
    RylVector2 MapToPlane(int x, int y) const;
    RylBoundingBox MakeSelectionBox(const RylVector2& vecFirst, const RylVector2& vecSecond) const;
    void DropRectangle();

    // Axis 0 is x, 1 is y and 2 is z. The axis that neither index names is the one looked along: 0
    // and 2 leave 1, so that view runs along y.
    const int m_nRightAxis;
    const int m_nUpAxis;
    float m_fDepth = 1.0f; // from the origin to either clip plane
    RylVector2 m_vecPress;
    // Empty while there is no rectangle to report; GetSelectionBox hands it out as it stands.
    std::optional<RylBoundingBox> m_selectionBox;
};

class CXYPlane : public COrthoProjection
{
public:
    CXYPlane(RylGrid& grid, SCameraView& view) : COrthoProjection(grid, view, 0, 1) {}
    EProjectionType GetType() const override { return EProjectionType::XYPlane; }
    std::string GetName() const override { return "xy plane"; }
};

class CXZPlane : public COrthoProjection
{
public:
    CXZPlane(RylGrid& grid, SCameraView& view) : COrthoProjection(grid, view, 0, 2) {}
    EProjectionType GetType() const override { return EProjectionType::XZPlane; }
    std::string GetName() const override { return "xz plane"; }
};

class CYZPlane : public COrthoProjection
{
public:
    // Y points right and z up, which leaves x as the viewing axis.
    CYZPlane(RylGrid& grid, SCameraView& view) : COrthoProjection(grid, view, 1, 2) {}
    EProjectionType GetType() const override { return EProjectionType::YZPlane; }
    std::string GetName() const override { return "yz plane"; }
};
