// How a window is divided among its viewports, which of them is active, and the borders that the user drags.
// Positions are window pixels, counted from the bottom left.
#pragma once

#include "framework/math/RylColor.h"
#include "gl/CameraView.h"

#include <span>

// Documents store the values of both.
enum EViewportLayout : int
{
    LO_ONE = 0,
    LO_FOUR = 1,
    LO_TWO_HORIZONTAL = 2, // one above the other
    LO_TWO_VERTICAL = 3    // side by side
};

enum EViewportPosition : int
{
    PT_UPPER_LEFT = 0,
    PT_LOWER_LEFT = 1,
    PT_UPPER_RIGHT = 2,
    PT_LOWER_RIGHT = 3
};

constexpr int c_nViewportCount = 4;

// The borders under the pointer; both at their crossing.
struct SSplitterHit
{
    bool m_bUpright = false;
    bool m_bLevel = false;

    explicit operator bool() const { return m_bUpright || m_bLevel; }
};

class CViewportLayout
{
public:
    void SetWindowSize(int nWidth, int nHeight);
    SViewportRect GetWindowRect() const { return {0, 0, m_nWidth, m_nHeight}; }

    EViewportLayout GetLayout() const { return m_eLayout; }
    // A value that is no layout gives LO_ONE.
    void SetLayout(EViewportLayout eLayout);
    // Between the active viewport alone and the last layout of several.
    void ToggleSingleViewport();

    EViewportPosition GetActive() const { return m_eActive; }
    // A viewport that the layout does not have gives PT_UPPER_RIGHT, which all of them have.
    void SetActive(EViewportPosition ePosition);

    // The viewports of the layout, in drawing order.
    std::span<const EViewportPosition> GetViewports() const;
    // Empty when the window is too small to show the viewport.
    SViewportRect GetRect(EViewportPosition ePosition) const;
    EViewportPosition DetermineProjection(const RylVector2& vecPixel) const;
    // The height that divides the window for the heads-up display.
    int GetSplitY() const;

    SSplitterHit HitTestSplitter(const RylVector2& vecPixel) const;
    void MoveSplit(const SSplitterHit& splitter, const RylVector2& vecDelta);
    void ResetSplits() { m_vecSplit = {0.5f, 0.5f}; }

    void DrawBorders(const RylColor& color) const;

private:
    static constexpr int c_nBorderHalfWidth = 2;

    bool HasUprightBorder() const { return m_eLayout == LO_FOUR || m_eLayout == LO_TWO_VERTICAL; }
    bool HasLevelBorder() const { return m_eLayout == LO_FOUR || m_eLayout == LO_TWO_HORIZONTAL; }
    bool IsTooSmall() const;
    int GetBorderX() const { return int(float(m_nWidth) * m_vecSplit.x); }
    int GetBorderY() const { return int(float(m_nHeight) * m_vecSplit.y); }

    int m_nWidth = 1;
    int m_nHeight = 1;
    EViewportLayout m_eLayout = LO_ONE;
    EViewportLayout m_ePreviousLayout = LO_FOUR;
    EViewportPosition m_eActive = PT_UPPER_RIGHT;
    RylVector2 m_vecSplit{0.5f, 0.5f}; // fractions of the window
};
