// The canvas of the curve editor. It edits one curve of one property and writes every valid change back at once; the
// dialog around it records the undo steps and passes the change on to the other selected properties.
#pragma once

#include "editors/curves/CurveAccess.h"
#include "editors/curves/CurvePoints.h"

#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

class CBezierSplineEditor : public QWidget
{
    Q_OBJECT

public:
    explicit CBezierSplineEditor(QWidget* pParent = nullptr);

    // Without a property the canvas is empty and ignores the user. The view stays when the same curve comes again.
    void SetCurve(CSplineProperty* pProperty, bool bProfile);
    // Shows the property's curve again, after something else has changed it.
    void SyncFromCurve();
    void ClearSelection();
    void Zoom(bool bSelectedOnly);
    // Takes the values as the boxes show them (y times the property's Value), and asks for no undo step.
    void MoveSelectionTo(float fX, float fY);

    void FillContextMenu(QMenu& menu);
    QPointF ToPixels(const RylVector2& vecCurve) const;
    QSize sizeHint() const override { return {300, 200}; }

signals:
    void AboutToChange();
    // bWithValues: the parent level and cascade were replaced too.
    void CurveChanged(bool bWithValues);
    void PositionChanged(bool bEnableX, float fX, bool bEnableY, float fY);

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    enum class EMode
    {
        Hover,
        Pressed, // the left button is down and has not moved yet
        DragItems,
        DragBox,
        Pan,
        ZoomDrag,
        Scale
    };

    enum class EAxisLock
    {
        None,
        Horizontal,
        Vertical
    };

    // Reshapes a copy of the points and answers whether there was anything to do.
    using CurveEdit = std::function<bool(CCurvePoints&)>;

    // Editing
    RylBezierSpline& GetCurve() const { return EnsureCurve(*m_pSplineProperty.Get(), m_bProfile); }
    bool ApplyCurve();
    std::optional<CCurvePoints> TryEdit(const CurveEdit& edit) const;
    bool RunEdit(const CurveEdit& edit);
    void PasteCurve();
    void InsertPointOnCurve();
    void BeginScaling(float fPivot);
    float GetValueScale() const;
    void UpdateXYBoxes();
    std::function<void()> FindKeyCommand(const QKeyEvent& key);
    void FillScaleMenu(QMenu& menu);

    // The mouse
    RylVector2 ToCurveUnits(const QPointF& ptPixels) const;
    void SetView(const RylRect& view);
    void ZoomView(float fAmount);
    void UpdateHover();
    void SelectHovered(bool bToggle, bool bKeepOthers);
    void BeginLeftDrag(Qt::KeyboardModifiers modifiers);
    void DragItems(bool bLockAxis);
    void DragScale(float fPixelsUp);
    RylRect GetBox() const;
    void ReleaseLeft(Qt::KeyboardModifiers modifiers);
    void ShowContextMenu();

    // Painting
    QPolygonF SampleCurve(const RylBezierSpline& curve, float fRaise = 0.0f) const;
    void PaintGrid(QPainter& painter) const;
    void PaintReference(QPainter& painter) const;
    void PaintVariance(QPainter& painter) const;
    void PaintShadows(QPainter& painter, const QPolygonF& line) const;
    void PaintItems(QPainter& painter) const;

    CPropertyHandle<CSplineProperty> m_pSplineProperty;
    bool m_bProfile = true;
    const RylBezierSpline* m_pViewedCurve = nullptr; // what m_rectView was set up for; only ever compared
    RylRect m_rectView{{0.0f, 0.0f}, {1.0f, 1.0f}};

    CCurvePoints m_cPoints;
    CCurvePoints m_cGhost; // as they were before the drag or the scaling
    std::optional<SCurveEditItem> m_hover;

    EMode m_eMode = EMode::Hover;
    EAxisLock m_eAxisLock = EAxisLock::None;
    QPointF m_ptMouse;
    QPointF m_ptPress;
    float m_fScale = 1.0f;
    float m_fScalePivot = 0.0f;
    bool m_bSkipScaleStart = false; // the first move comes from the menu entry, not from the canvas
    bool m_bSkipNextMove = false;   // each scale step lets the move after it pass unused
};
