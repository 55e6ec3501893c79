/*
 * Edits the curve of a spline property by way of m_cPoints, a working copy that also carries the
 * selection. RunEdit tries an edit on a further copy and, if the result is valid, announces it
 * with AboutToChange, takes it over and lets ApplyCurve write it to the property; SyncFromCurve
 * then reloads the points and refreshes what is shown. Keys and menu entries share FindKeyCommand
 * and RunEdit, so the same conditions hold for both. Scaling is a mode of its own: BeginScaling
 * saves the points, and DragScale recomputes the curve from them.
 */
#include "editors/curves/BezierSplineEditor.h"

#include <QKeyEvent>
#include <QMenu>

namespace
{
// Both settings are shared by all curve editors and last until the program ends.
bool g_bScaleHandles = true;
bool g_bAllowNegativeScale = true;

constexpr float c_fScalePerPixel = 0.02f;
constexpr float c_fNearCurve = 0.05f;

struct SInsertEntry
{
    ECurveInsert m_eKind;
    const char* m_pszLabel;
    const char* m_pszRefusal;
};

const SInsertEntry c_aInsertEntries[] = {
    {ECurveInsert::Pulse, "Insert pulse to here", "Cannot insert pulse to here"},
    {ECurveInsert::Step, "Insert step here", "Cannot insert step point here"},
    {ECurveInsert::Point, "Insert point here", "Cannot insert point here"},
    {ECurveInsert::CollapsedPoint, "Insert collapsed point here", "Cannot insert collapsed point here"},
};

bool MakeCyclical(CCurvePoints& points)
{
    RylBezierSpline curve = points.ToCurve();
    const bool bDone = curve.MakeCyclical();
    // The points are loaded even after a failure, which touches only the copy that TryEdit then
    // drops.
    points.Load(curve);
    return bDone;
}

bool FlipHorizontally(CCurvePoints& points)
{
    points.FlipHorizontally();
    return true;
}

bool FlipVertically(CCurvePoints& points)
{
    // A factor of -1 about 0.5 mirrors the values within 0 to 1, so 0.2 becomes 0.8.
    points.ScaleVertically(0.5f, -1.0f, true);
    return true;
}
} // namespace

CBezierSplineEditor::CBezierSplineEditor(QWidget* pParent) : QWidget(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(100, 60);
}

void CBezierSplineEditor::SetCurve(CSplineProperty* pProperty, bool bProfile)
{
    m_pSplineProperty = pProperty;
    m_bProfile = bProfile;
    // Must come before SyncFromCurve, which does nothing in any other mode.
    m_eMode = EMode::Hover;
    ClearSelection();
    SyncFromCurve();
    // Zooms only when a different curve has come in, so setting the same one again keeps the
    // user's view.
    if (pProperty && std::exchange(m_pViewedCurve, &GetCurve()) != &GetCurve())
        Zoom(false);
}

void CBezierSplineEditor::SyncFromCurve()
{
    // During a drag the points may be in a state that ApplyCurve refused; a reload would throw
    // that away and put the last valid curve in its place.
    if (m_eMode != EMode::Hover)
        return;
    m_cPoints.Load(m_pSplineProperty ? GetCurve() : RylBezierSpline());
    UpdateHover();
    UpdateXYBoxes();
    update();
}

void CBezierSplineEditor::ClearSelection()
{
    m_cPoints.SelectAllPoints(false);
}

void CBezierSplineEditor::Zoom(bool bSelectedOnly)
{
    if (const std::optional<RylRect> view = m_cPoints.GetZoomRect(bSelectedOnly))
        SetView(*view);
}

bool CBezierSplineEditor::ApplyCurve()
{
    const RylBezierSpline curve = m_cPoints.ToCurve();
    // An invalid curve is not written, so the property keeps its last valid one.
    if (!m_pSplineProperty || !CCurvePoints::IsValidCurve(curve))
        return false;
    GetCurve() = curve;
    emit CurveChanged(false);
    return true;
}

std::optional<CCurvePoints> CBezierSplineEditor::TryEdit(const CurveEdit& edit) const
{
    // The edit works on a copy, so one that fails or leaves an invalid curve has no effect on
    // m_cPoints.
    CCurvePoints points = m_cPoints;
    return m_pSplineProperty && edit(points) && points.IsValid() ? std::optional(std::move(points)) : std::nullopt;
}

bool CBezierSplineEditor::RunEdit(const CurveEdit& edit)
{
    std::optional<CCurvePoints> points = TryEdit(edit);
    if (!points)
        return false;
    // Sent only once the edit is known to succeed, but before anything changes, so listeners can
    // still read the old curve.
    emit AboutToChange();
    m_cPoints = std::move(*points);
    // The hovered item was found among the old points, which the edit may have removed.
    m_hover.reset();
    ApplyCurve();
    SyncFromCurve();
    return true;
}

void CBezierSplineEditor::MoveSelectionTo(float fX, float fY)
{
    // The caller's y is in shown units: with a curve value of 10, an entry of 5 becomes 0.5 on the
    // curve. UpdateXYBoxes multiplies by the same factor.
    m_cPoints.MoveSelectionTo({fX, fY / GetValueScale()});
    ApplyCurve();
    SyncFromCurve();
}

void CBezierSplineEditor::PasteCurve()
{
    if (!m_pSplineProperty || SCurveClipboard::Get().IsEmpty())
        return;
    emit AboutToChange();
    SCurveClipboard::Get().PasteTo(*m_pSplineProperty.Get(), m_bProfile);
    SyncFromCurve();
    emit CurveChanged(true);
}

void CBezierSplineEditor::InsertPointOnCurve()
{
    const RylVector2 vecMouse = ToCurveUnits(m_ptMouse);
    const RylVector2 vecOnCurve(vecMouse.x, GetCurve().Evaluate(vecMouse.x));
    const auto insert = [&](CCurvePoints& points) { return points.Insert(ECurveInsert::CollapsedPoint, vecOnCurve); };
    // The distance is in curve units, not pixels. Too far from the curve, or where the insertion
    // is refused, the view zooms out to the whole curve instead.
    if (Distance(vecMouse, vecOnCurve) >= c_fNearCurve || !RunEdit(insert))
        Zoom(false);
}

void CBezierSplineEditor::BeginScaling(float fPivot)
{
    emit AboutToChange();
    m_eMode = EMode::Scale;
    m_cGhost = m_cPoints;
    m_fScale = 1.0f;
    m_fScalePivot = fPivot;
    m_bSkipScaleStart = true;
    m_bSkipNextMove = false;
    update();
}

void CBezierSplineEditor::DragScale(float fPixelsUp)
{
    // The first movement after BeginScaling is dropped and leaves the scale at 1.
    if (std::exchange(m_bSkipScaleStart, false))
        return;
    // 50 pixels up add 1.0, which doubles the curve; 50 down from the start flatten it to the
    // pivot, and going further mirrors it.
    m_fScale += fPixelsUp * c_fScalePerPixel;
    if (!g_bAllowNegativeScale)
        m_fScale = std::max(m_fScale, 0.0f);
    // Starting from the saved points each time keeps rounding errors from adding up, and lets a
    // curve flattened by scale 0 regain its shape.
    m_cPoints = m_cGhost;
    m_cPoints.ScaleVertically(m_fScalePivot, m_fScale, g_bScaleHandles);
    ApplyCurve();
    m_bSkipNextMove = true;
}

float CBezierSplineEditor::GetValueScale() const
{
    // A value of 0 counts as 1, because MoveSelectionTo divides by the result.
    return m_pSplineProperty && m_pSplineProperty->GetCurveValue() != 0.0f ? m_pSplineProperty->GetCurveValue() : 1.0f;
}

void CBezierSplineEditor::UpdateXYBoxes()
{
    const std::vector<SCurveEditItem> vSelection = m_cPoints.GetSelection();
    const RylVector2 vecShown = vSelection.empty() ? ToCurveUnits(m_ptMouse) : m_cPoints.GetPosition(vSelection[0]);
    // The flag for x needs a single selected item that is not an end; the flag for y needs just
    // some selection. With several items the first one's position is shown, with none the mouse's.
    emit PositionChanged(vSelection.size() == 1 && !m_cPoints.IsEnd(vSelection[0]), vecShown.x, !vSelection.empty(),
                         vecShown.y * GetValueScale());
}

std::function<void()> CBezierSplineEditor::FindKeyCommand(const QKeyEvent& key)
{
    // Returns the command instead of running it, so that event() can ask whether a key is taken
    // without side effects. No key is taken during a drag or without a curve.
    if (!m_pSplineProperty || m_eMode != EMode::Hover)
        return {};
    // Dropping the keypad flag lets the keypad's Delete match; other modifiers must fit exactly.
    switch (key.keyCombination().toCombined() & ~int(Qt::KeypadModifier))
    {
    case (Qt::CTRL | Qt::Key_A).toCombined():
        return [this] { m_cPoints.SelectAllPoints(true); };
    case (Qt::CTRL | Qt::Key_C).toCombined():
        return [this] { SCurveClipboard::Get().CopyFrom(*m_pSplineProperty.Get(), m_bProfile); };
    case (Qt::CTRL | Qt::Key_V).toCombined():
        return [this] { PasteCurve(); };
    case Qt::Key_A:
        return [this] { Zoom(false); };
    case Qt::Key_Z:
        return [this] { Zoom(true); };
    case Qt::Key_H:
        return [this] { RunEdit(&CCurvePoints::ToggleHandles); };
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return [this] { RunEdit(&CCurvePoints::DeleteSelection); };
    default:
        return {};
    }
}

bool CBezierSplineEditor::event(QEvent* pEvent)
{
    // The main window's shortcuts reach its tool windows too: Delete must remove a point, not the selected generator.
    if (pEvent->type() != QEvent::ShortcutOverride || !FindKeyCommand(static_cast<QKeyEvent&>(*pEvent)))
        return QWidget::event(pEvent);
    // Once the override is accepted, Qt sends the key on as an ordinary press, which reaches
    // keyPressEvent.
    pEvent->accept();
    return true;
}

void CBezierSplineEditor::keyPressEvent(QKeyEvent* pEvent)
{
    if (const std::function<void()> command = FindKeyCommand(*pEvent))
    {
        command();
        // Selecting all changes only m_cPoints, so the repaint and the position boxes depend on
        // this call.
        SyncFromCurve();
    }
}

void CBezierSplineEditor::FillContextMenu(QMenu& menu)
{
    const auto addKey = [&](const char* pszLabel, Qt::Key eKey, Qt::KeyboardModifiers modifiers = {}) {
        return menu.addAction(pszLabel, this, [=, this] {
            // The entry replays its key, so key and modifiers must match a case in FindKeyCommand.
            QKeyEvent key(QEvent::KeyPress, eKey, modifiers);
            keyPressEvent(&key);
        });
    };
    const auto addEdit = [&](const char* pszLabel, const CurveEdit& edit, const char* pszRefusal = nullptr) {
        // A trial run, whose result is dropped, decides whether the entry is enabled. RunEdit
        // repeats the edit when it is chosen.
        const bool bPossible = TryEdit(edit).has_value();
        menu.addAction(bPossible || !pszRefusal ? pszLabel : pszRefusal, this, [=, this] { RunEdit(edit); })
            ->setEnabled(bPossible);
    };

    addKey("Select all control points\tCtrl-A", Qt::Key_A, Qt::ControlModifier);
    addKey("Copy curve\tCtrl-C", Qt::Key_C, Qt::ControlModifier);
    addKey("Paste curve\tCtrl-V", Qt::Key_V, Qt::ControlModifier)
        ->setEnabled(CCurvePoints::IsValidCurve(SCurveClipboard::Get().m_cCurve));
    menu.addSeparator();
    addKey("Zoom all\tA", Qt::Key_A);
    addKey("Zoom selected\tZ", Qt::Key_Z);
    menu.addSeparator();
    addEdit("Collapse/expand handles\tH", &CCurvePoints::ToggleHandles, "Cannot collapse/expand handles\tH");
    addEdit("Make cyclical", MakeCyclical, "Could not make curve cyclical");
    addEdit("Flip curve horizontally", FlipHorizontally);
    addEdit("Flip curve vertically", FlipVertically);
    FillScaleMenu(*menu.addMenu("Scale curve"));
    menu.addSeparator();
    addEdit("Delete selected control points\tDEL", &CCurvePoints::DeleteSelection);
    menu.addSeparator();

    // Taken now and copied into the entries, because the mouse moves on to reach one of them.
    const RylVector2 vecMouse = ToCurveUnits(m_ptMouse);
    for (const SInsertEntry& entry : c_aInsertEntries)
    {
        const auto insert = [=](CCurvePoints& points) { return points.Insert(entry.m_eKind, vecMouse); };
        addEdit(entry.m_pszLabel, insert, entry.m_pszRefusal);
    }
}

void CBezierSplineEditor::FillScaleMenu(QMenu& menu)
{
    const auto addSwitch = [&](const char* pszLabel, bool& bSetting) {
        QAction* pAction = menu.addAction(pszLabel, this, [&bSetting] { bSetting = !bSetting; });
        pAction->setCheckable(true);
        // setChecked does not emit triggered, so setting the tick leaves the setting as it is.
        pAction->setChecked(bSetting);
    };
    addSwitch("Apply scale to handles", g_bScaleHandles);
    addSwitch("Allow negative scaling", g_bAllowNegativeScale);
    menu.addSeparator();

    RylRect bounds;
    float fAverage = 0.0f;
    for (const SCurveEditPoint& point : m_cPoints.GetPoints())
    {
        bounds.Grow(point.m_vecPosition);
        // Averages the control points, not the curve between them: values 0, 0.2 and 1 give 0.4.
        // Without points the loop never runs, so nothing is divided by 0.
        fAverage += point.m_vecPosition.y / float(m_cPoints.GetPoints().size());
    }

    const std::pair<const char*, float> aPivots[] = {{"From min", 0.0f},
                                                     {"From middle", 0.5f},
                                                     {"From max", 1.0f},
                                                     {"From curve min", bounds.m_vecMin.y},
                                                     {"From curve middle", bounds.GetCenter().y},
                                                     {"From curve average", fAverage},
                                                     {"From curve max", bounds.m_vecMax.y},
                                                     {"From here", ToCurveUnits(m_ptMouse).y}};
    for (const auto& pivot : aPivots)
        menu.addAction(pivot.first, this, [this, pivot] { BeginScaling(pivot.second); });
}
