/*
 * Tests the curve editor with real mouse, wheel and key events, and its point list without a
 * window. In the fixture two properties share one dialog, so an edit made in the view must reach
 * both curves and leave one undo record for each owner. Positions are given in curve coordinates
 * and turned into pixels by the editor's current view. The CurvePoints tests load a preset, change
 * the points and check that the result is still a valid curve.
 */
#include "editors/curves/BezierSplineEditor.h"
#include "editors/curves/SplineEditorDialog.h"
#include "support/framework/PropertyOwner.h"
#include "support/framework/TestApp.h"
#include "widgets/DoubleSpinBox.h"

#include <QTest>

namespace
{
// Two owners with a rising parent curve each, both open in the editor.
class CurveEditor : public CAppTest
{
protected:
    CurveEditor()
    {
        for (auto& pOwner : m_apOwners)
        {
            pOwner = std::make_unique<CPropertyOwner>();
            CSplineProperty* pCurve = m_vCurves.emplace_back(pOwner->AddSplineProperty("Length"));
            pCurve->SetFlag(ESplineFlag::HasParentCurve);
            pCurve->SetParentPreset(ECurvePreset::LinearGrowth);
            // Curve heights run from 0 to 1 and are scaled by this value, so a height of 0.8 reads
            // as 8 in the property's units.
            pCurve->SetCurveValue(10.0f);
        }
        m_dialog.SetCurves(m_vCurves, ECurveKind::Parent, {}, 0.0f, 1.0f);
    }

    const RylBezierSpline& Curve(int nOwner) const { return *m_vCurves[nOwner]->GetParentSpline(); }
    // Uses the view as it is at the time of the call, so a point computed before a zoom no longer
    // fits after it.
    QPoint At(float fX, float fY) const { return m_editor.ToPixels({fX, fY}).toPoint(); }

    // The press carries no modifiers; they take effect from the first move on. The path needs at
    // least one point, because the release happens at its last one.
    void Drag(const QPoint& ptFrom, std::initializer_list<QPoint> path, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(&m_editor, Qt::LeftButton, {}, ptFrom);
        for (const QPoint& pt : path)
        {
            // Built by hand so that the event says the left button is held during the move.
            QMouseEvent move(QEvent::MouseMove, pt, pt, Qt::NoButton, Qt::LeftButton, modifiers);
            QApplication::sendEvent(&m_editor, &move);
        }
        QTest::mouseRelease(&m_editor, Qt::LeftButton, modifiers, std::rbegin(path)[0]);
    }

    void InsertMiddlePoint()
    {
        QTest::mouseDClick(&m_editor, Qt::LeftButton, {}, At(0.5f, 0.5f));
        ASSERT_EQ(Curve(0).GetControlPoints().size(), 3u);
        // Drops the records of the insertion, so that tests count just their own edit.
        m_app.m_vUndoRecords.clear();
    }

    // The order of these members matters: the dialog is destroyed before the owners whose
    // properties it edits, and m_editor can be bound only once the dialog exists.
    std::unique_ptr<CPropertyOwner> m_apOwners[2];
    std::vector<CSplineProperty*> m_vCurves;
    CSplineEditorDialog m_dialog;
    CBezierSplineEditor& m_editor = *m_dialog.findChild<CBezierSplineEditor*>();
};
} // namespace

TEST_F(CurveEditor, ADragChangesEveryCurveInOneUndoStep)
{
    EXPECT_EQ(m_dialog.windowTitle(), "Curve - (2 selected).Parent");
    // An end point moves up and down only, so the 0.3 is ignored and the height becomes 0.6.
    Drag(At(0, 0), {At(0.1f, 0.2f), At(0.3f, 0.6f)});

    EXPECT_EQ(Curve(0).GetControlPoints().front().X, 0.0f);
    EXPECT_NEAR(Curve(0).Evaluate(0.0f), 0.6f, 0.01f);
    EXPECT_EQ(Curve(1), Curve(0));
    // Two moves on two curves still give two records, one per owner, not four.
    ASSERT_EQ(m_app.m_vUndoRecords.size(), 2u);
    EXPECT_EQ(m_app.m_vUndoRecords[1].m_pObject, m_apOwners[1].get());
}

TEST_F(CurveEditor, KeepsTheLastValidShapeAndHoldsAnAxisWithShift)
{
    InsertMiddlePoint();
    // The first move goes further sideways than up, so Shift holds the height at 0.5 even when the
    // pointer rises to 0.9. The last move would put the point past the end of the curve at 1, so
    // it stays at 0.7.
    Drag(At(0.5f, 0.5f), {At(0.6f, 0.52f), At(0.7f, 0.9f), At(1.05f, 0.9f)}, Qt::ShiftModifier);
    EXPECT_NEAR(Curve(0).GetControlPoints()[1].X, 0.7f, 0.01f);
    EXPECT_NEAR(Curve(0).GetControlPoints()[1].Y, 0.5f, 0.01f);
}

TEST_F(CurveEditor, ATypedHeightIsInThePropertysUnitsAndCanBeUndone)
{
    InsertMiddlePoint();
    // Read back instead of taken as 0.5, since the double click landed on a whole pixel.
    const float fX = Curve(0).GetControlPoints()[1].X;
    QTest::mouseClick(&m_editor, Qt::LeftButton, {}, At(0.5f, 0.5f));
    auto* pwY = m_dialog.findChild<CDoubleSpinBox*>("m_pwY");
    pwY->selectAll();
    QTest::keyClicks(pwY, "8\r");

    EXPECT_FLOAT_EQ(Curve(1).GetControlPoints()[1].Y, 0.8f);
    EXPECT_EQ(Curve(1).GetControlPoints()[1].X, fX);
    EXPECT_EQ(m_app.m_vUndoRecords.size(), 2u);
}

TEST_F(CurveEditor, DeletesBoxedPointsButNeverTheEnds)
{
    InsertMiddlePoint();
    // The box starts and ends outside the curve and so encloses all three points. The first Delete
    // removes the middle one; the second finds nothing it may remove and must add no undo record.
    Drag(At(-0.08f, 1.08f), {At(0.5f, 0.9f), At(1.08f, -0.08f)});
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(&m_editor, Qt::Key_Delete);
    EXPECT_EQ(Curve(1).GetControlPoints().size(), 2u);
    EXPECT_EQ(m_app.m_vUndoRecords.size(), 2u);
}

TEST_F(CurveEditor, PasteBringsTheParentLevel)
{
    m_vCurves[0]->SetParentLevel(3);
    QTest::keyClick(&m_editor, Qt::Key_C, Qt::ControlModifier);
    // Gives both curves another shape, so the paste has something to bring back.
    emit m_dialog.findChild<QComboBox*>("m_pwPresets")->activated(int(ECurvePreset::Bell));
    EXPECT_EQ(Curve(1), RylBezierSpline(ECurvePreset::Bell));

    QTest::keyClick(&m_editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Curve(1), RylBezierSpline(ECurvePreset::LinearGrowth));
    EXPECT_EQ(m_vCurves[1]->GetParentLevel(), 3);
}

TEST_F(CurveEditor, SurvivesItsPropertyAndAnyZoom)
{
    // Far more wheel travel than the view can follow. The scale has to stay positive, or 0 would
    // no longer lie to the left of 1.
    for (const int nDelta : {-5000, 5000})
    {
        for (int i = 0; i < 40; ++i)
        {
            QWheelEvent wheel({}, {}, {}, {0, nDelta}, {}, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&m_editor, &wheel);
        }
        EXPECT_LT(m_editor.ToPixels({0, 0}).x(), m_editor.ToPixels({1, 0}).x());
        m_editor.repaint();
    }

    // A box without height, drawn to zoom into, leaves the view as it was.
    QTest::keyClick(&m_editor, Qt::Key_A);
    const QPointF ptOrigin = m_editor.ToPixels({0, 0});
    Drag(At(0.2f, 0.9f), {At(0.5f, 0.9f), At(0.8f, 0.9f)}, Qt::AltModifier);
    EXPECT_EQ(m_editor.ToPixels({0, 0}), ptOrigin);
    // Pixels count downwards, so height 0 has the larger y.
    EXPECT_GT(m_editor.ToPixels({0, 0}).y(), m_editor.ToPixels({0, 1}).y());

    // From here on m_vCurves[0] dangles, so Curve(0) must not be called. The editor has to cope
    // with a drag, a key and a refresh, after which the title names the one property left.
    m_apOwners[0].reset();
    Drag(At(0, 0), {At(0, 0) + QPoint(5, 5)});
    QTest::keyClick(&m_editor, Qt::Key_H);
    m_dialog.Refresh();
    EXPECT_EQ(m_dialog.windowTitle(), "Curve - Owner.Length.Parent");
}

TEST(CurvePoints, FlipsMirrorEveryPreset)
{
    for (int nPreset = 1; nPreset <= RylBezierSpline::c_nPresetCount; ++nPreset)
    {
        const RylBezierSpline curve{ECurvePreset(nPreset)};
        CCurvePoints points;
        points.Load(curve);
        points.FlipHorizontally();
        // A factor of -1 about 0.5 turns a height of 0.2 into 0.8. Together with the horizontal
        // flip, the new height at x is 1 minus the old height at 1 - x.
        points.ScaleVertically(0.5f, -1.0f, true);
        EXPECT_TRUE(points.IsValid()) << nPreset;
        for (const float fX : {0.2f, 0.5f, 0.7f})
            EXPECT_NEAR(points.ToCurve().Evaluate(fX), 1.0f - curve.Evaluate(1.0f - fX), 0.01f) << nPreset;
    }
}

TEST(CurvePoints, InsertsOnlyWhereTheCurveStaysAFunction)
{
    struct SCase
    {
        ECurveInsert m_eKind;
        float m_fX;
        size_t m_nPoints; // 0 when refused
    };
    // The curve starts with two points: a pulse adds four, a step two and a point one. The refused
    // cases lie too close to an end or beyond it.
    const SCase aCases[] = {{ECurveInsert::Pulse, 0.5f, 6},   {ECurveInsert::Step, 0.5f, 4},
                            {ECurveInsert::Point, 0.5f, 3},   {ECurveInsert::Point, 0.99f, 0},
                            {ECurveInsert::Pulse, 0.005f, 0}, {ECurveInsert::CollapsedPoint, 1.2f, 0}};
    for (const auto& [eKind, fX, nPoints] : aCases)
    {
        CCurvePoints points;
        points.Load(RylBezierSpline(ECurvePreset::LinearGrowth));
        // A case counts as refused if Insert() says so or if the points it leaves are not valid.
        const bool bDone = points.Insert(eKind, {fX, 0.9f}) && points.IsValid();
        EXPECT_EQ(bDone ? points.GetPoints().size() : 0, nPoints) << int(eKind) << " at " << fX;
    }
}
