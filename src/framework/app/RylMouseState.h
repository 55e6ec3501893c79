// The mouse as a view hands it to display systems and cameras with each event, and the user's choice of directions.
#pragma once

#include "framework/app/RylSysApp.h"
#include "framework/math/RylVector2.h"

enum class EMouseButton
{
    Left = 0,
    Middle = 1,
    Right = 2,
    None = 4
};

class RylMouseState
{
public:
    // The button that caused the event.
    void SetButton(EMouseButton eButton) { m_eButton = eButton; }
    EMouseButton GetButton() const { return m_eButton; }

    // The buttons that were held during the event.
    void SetButtonDown(EMouseButton eButton, bool bDown);
    bool WasButtonDown(EMouseButton eButton) const;

    // Asks the application about this moment, not about the event.
    bool IsButtonDown(EMouseAction eAction) const { return SysApp().IsMouseButtonDown(eAction); }

    // In view pixels, with y counted up from the bottom edge.
    void SetPosition(float x, float y) { m_vecPosition = {x, y}; }
    const RylVector2& GetPosition() const { return m_vecPosition; }
    int GetX() const { return TruncateToInt(m_vecPosition.x); }
    int GetY() const { return TruncateToInt(m_vecPosition.y); }

private:
    bool m_abDown[3] = {};
    RylVector2 m_vecPosition;
    EMouseButton m_eButton = EMouseButton::None;
};

struct SReverseNavigation
{
    bool m_bPanning = false;
    bool m_bRotating = false;
    bool m_bZooming = false;
};

void SetReverseNavigation(bool bPanning, bool bRotating, bool bZooming);
SReverseNavigation GetReverseNavigation();
