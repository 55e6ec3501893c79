/*
 * Drives the rows of the property bar with mouse, key and focus events and checks what reaches the
 * selected objects, the undo records and the look of the widgets. A test puts objects on the sheet
 * with Show or one of its wrappers, finds a row's widget by property path through Editor, acts on
 * it, and mostly calls Idle before reading results. The fixture answers the bar's requests for
 * dialogs itself: colours and curves go to dialogs it owns, while the material import and the file
 * chooser run a callback that a test can replace. Undo records are counted per selected object, so
 * one edit of two objects leaves two.
 */
#include "assets/Assets.h"
#include "editors/curves/BezierSplineEditor.h"
#include "editors/curves/SplineButton.h"
#include "editors/curves/SplineEditorDialog.h"
#include "editors/properties/NumericValue.h"
#include "framework/properties/RylMultiProperty.h"
#include "model/forces/ForceObject.h"
#include "support/editors/PropertyBarFixture.h"
#include "support/framework/PropertyOwner.h"
#include "widgets/ColorButton.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/MiniColorDialog.h"
#include "widgets/ThumbWheel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

namespace
{
class PropertyRows : public CPropertyBarTest
{
protected:
    // Forwards to the fixture's own dialog, so that a test can play the user by calling SetColor
    // on it and the row's callback runs.
    void OpenColorDialog(const QString& strTitle, const QColor& color, QObject* pReceiver,
                         std::function<void(const QColor&)> onChange, const QPoint& pt) override
    {
        m_colorDialog.Open(strTitle, color, pReceiver, std::move(onChange), pt);
    }
    void DisconnectColorDialog(QObject* pReceiver) override { m_colorDialog.DisconnectFromReceiver(pReceiver); }
    void EditCurves(const std::vector<CSplineProperty*>& vCurves, ECurveKind eKind, const QPoint& pt, float fMinX,
                    float fMaxX) override
    {
        m_curveDialog.SetCurves(vCurves, eKind, pt, fMinX, fMaxX);
    }
    // The callback stands for whatever happens while the dialog is open, such as a new material or
    // another selection. The bar goes on only when it returns.
    void ImportMaterialAsset() override { m_duringDialog(); }
    QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        m_duringDialog();
        // The path has backslashes on purpose: the text test expects the property to end up with
        // forward slashes.
        return "C:\\data\\bark.png";
    }

    void ShowBranches() { Show({m_pTrunk, m_pLimbs}); }
    // Gives both bare objects the property, and shows them.
    void ShowOwners(const std::string& strPath, RylPropertyType eType, const RylVariant& first,
                    const RylVariant& second)
    {
        m_aOwners[0].AddProperty(strPath, eType)->SetValue(first);
        m_aOwners[1].AddProperty(strPath, eType)->SetValue(second);
        Show({&m_aOwners[0], &m_aOwners[1]});
    }
    // Takes the last property of the owner, so it fits only while the property under test is the
    // one added last. The list must not be empty.
    const RylProperty& Owned(int nOwner) const { return *m_aOwners[nOwner].GetProperties().back(); }

    static double Number(RylPropertyContainer* pObject, const char* pszPath)
    {
        // The result of FindProperty is dereferenced unchecked: the path must exist in the object.
        return GetNumber(*pObject->FindProperty(pszPath), ENumericField::Value);
    }
    // Goes by the style sheet's text, not by the colour drawn. In these tests the tint marks a row
    // whose objects disagree.
    static bool IsTinted(const QWidget* pWidget) { return pWidget->styleSheet().contains("background-color"); }

    CMiniColorDialog m_colorDialog;
    CSplineEditorDialog m_curveDialog;
    // Does nothing by default, which amounts to a dialog closed without any result.
    std::function<void()> m_duringDialog = [] {};
    CPropertyOwner m_aOwners[2];
};
} // namespace

TEST_F(PropertyRows, EveryGestureEditsTheWholeSelectionAndIsUndoneInOneStep)
{
    struct SCase
    {
        const char* m_pszPath;
        std::function<void(const char*)> m_gesture;
        // Left empty where only a change can be foretold, not the new value, as with a random
        // seed.
        std::optional<double> m_expected = {};
    };
    const auto Typing = [this](const char* pszText) {
        return [=, this](const char* pszPath) { Type(Editor<CDoubleSpinBox>(pszPath), pszText); };
    };
    const auto Wheeling = [this](const char* pszPath) { Drag(Editor<CThumbWheel>(pszPath), {5, 5}, {25, 0}); };
    const auto DoubleClickingLabel = [this](const char* pszPath) {
        Editor<QWidget>(pszPath);
        // The double click goes to the viewport at the height of the row's middle, so the sheet
        // itself receives it and not an editor widget.
        QTest::mouseDClick(m_sheet.viewport(), Qt::LeftButton, {}, {50, FindItem(pszPath)->GetRowRect().center().y()});
    };
    // Each case pairs a row with a gesture. Some push past the range: 9 typed as the break chance
    // must give 1, and so must dragging the break spot's slider 200 pixels on from its centre.
    const SCase aCases[] = {
        {"Segments:Accuracy", Typing("30"), 30},
        {"Segments:Accuracy", Wheeling, 51},
        {"Spine:Length", Typing("7.5"), 7.5},
        {"Spine:Break chance", Typing("9"), 1},
        {"Spine:Disturbance", Wheeling, 0.35},
        {"Segments:Radial", Wheeling, 11},
        {"Spine:Length",
         [&](auto psz) {
             Drag(Editor<CDoubleSpinBox>(psz), {Editor<QDoubleSpinBox>(psz)->width() - 5, 4}, {0, -40});
         }},
        {"Spine:Break spot", [&](auto psz) { Click(Editor<QSlider>(psz)); }, 0.25},
        {"Spine:Break spot",
         [&](auto psz) {
             Drag(Editor<QSlider>(psz), Editor<QSlider>(psz)->rect().center(), {200, 0});
         },
         1},
        {"Spine:Perturbance", [&](auto psz) { Click(Editor<QCheckBox>(psz)); }, 0},
        {"Spine:Perturbance", DoubleClickingLabel, 0},
        {"Generation:Absolute:Align style", [&](auto psz) { QTest::keyClick(Editor<QComboBox>(psz), Qt::Key_Up); }},
        {"Generation:Absolute:Align style", DoubleClickingLabel},
        {"Random Seeds:Spine", [&](auto psz) { Click(Editor<QPushButton>(psz, "RandomizeButton")); }},
    };

    ShowBranches();
    const std::vector<std::string> vBefore = m_document.Describe();
    for (const SCase& test : aCases)
    {
        // The subtraction binds tighter than the shift operators, so this prints the index of the
        // case: for the third element, the address less the start of the array gives 2.
        SCOPED_TRACE(testing::Message() << "case " << &test - aCases << ", " << test.m_pszPath);
        // Shown afresh for each case: the two undo records expected below are those of one
        // gesture, not a running total.
        ShowBranches();
        const double dBefore = Number(m_pTrunk, test.m_pszPath);
        test.m_gesture(test.m_pszPath);
        Idle();

        const double dAfter = Number(m_pTrunk, test.m_pszPath);
        EXPECT_NE(dAfter, dBefore);
        // Without an expected value this compares the result with itself and passes; the check for
        // a change above then carries the case.
        EXPECT_NEAR(dAfter, test.m_expected.value_or(dAfter), 1e-5);
        EXPECT_EQ(Number(m_pLimbs, test.m_pszPath), dAfter);
        // One record for each of the two branches, even where a drag sends a whole series of mouse
        // moves.
        EXPECT_EQ(m_vUndoRecords.size(), 2u);

        m_document.Undo();
        Idle();
        // An assertion, because later cases compare with the same description: a tree left changed
        // would make them fail for the wrong reason.
        ASSERT_TRUE(IsSameTree(m_document.Describe(), vBefore));
    }
}

TEST_F(PropertyRows, MixedValuesAreTintedUntilOneIsGivenToAll)
{
    // Only the limbs are changed, so the two objects disagree in these three rows.
    SetProperty(m_pLimbs, "Spine:Length", 3);
    SetProperty(m_pLimbs, "Segments:Accuracy", 20);
    SetProperty(m_pLimbs, "Generation:Absolute:Align style", 0);
    ShowBranches();

    // Looking at a field is no edit.
    Editor<CDoubleSpinBox>("Spine:Length")->setFocus();
    m_sheet.setFocus();
    EXPECT_TRUE(m_vUndoRecords.empty());

    for (const char* pszPath : {"Spine:Length", "Segments:Accuracy"})
    {
        auto* pwBox = Editor<CDoubleSpinBox>(pszPath);
        EXPECT_TRUE(IsTinted(pwBox)) << pszPath;
        // Return is pressed with nothing typed: confirming the number on show is enough to give it
        // to both objects, and the tint goes.
        QTest::keyClick(pwBox, Qt::Key_Return);
        Idle();
        EXPECT_FALSE(IsTinted(pwBox)) << pszPath;
    }

    auto* pwStyle = Editor<QComboBox>("Generation:Absolute:Align style");
    EXPECT_TRUE(IsTinted(pwStyle));
    // Emitted by hand to pick the entry that is already current. The index does not change, so a
    // row that listened only for index changes would miss this choice.
    emit pwStyle->activated(pwStyle->currentIndex());
    Idle();
    EXPECT_FALSE(IsTinted(pwStyle));
}

TEST_F(PropertyRows, TheVarianceDisplayEditsVariancesAndLocksTheRest)
{
    ShowBranches();
    const double dLength = Number(m_pLimbs, "Spine:Length");
    Click(Editor<QPushButton>("Spine:Length", "VarianceButton"));
    // The keys go to whatever holds the focus, so the click on the button must have moved it to
    // the field for the variance. The closing carriage return commits the entry.
    QTest::keyClicks(QApplication::focusWidget(), "0.25\r");
    Idle();
    // An exact comparison works because a quarter has an exact binary form.
    EXPECT_EQ(GetCurve(m_pLimbs, "Spine:Length").GetVariance(), 0.25f);
    EXPECT_EQ(Number(m_pLimbs, "Spine:Length"), dLength);
    EXPECT_FALSE(Editor<CThumbWheel>("Spine:Length")->isVisible());
    EXPECT_FALSE(Editor<QCheckBox>("Spine:Perturbance")->isEnabled());
    EXPECT_FALSE(Editor<CDoubleSpinBox>("Segments:Radial")->isEnabled());

    // A rebuild goes back to the display of values: the box shows the length again, while the
    // variance stays readable on the button.
    m_bar.RebuildPropertySheet();
    EXPECT_EQ(Editor<QPushButton>("Spine:Length", "VarianceButton")->text(), ".25");
    EXPECT_EQ(Editor<CDoubleSpinBox>("Spine:Length")->value(), dLength);
}

TEST(NumericValue, VariancesAreAbbreviated)
{
    // No text is longer than three characters. The sign and a leading zero are dropped, 0.999
    // rounds up and becomes 1.0 instead of 1.00, 12.6 loses its decimals, and 1000 no longer fits,
    // so it gets the same text as zero.
    const std::pair<double, const char*> aCases[] = {{0, "+/-"},       {0.004, ".00"}, {-0.25, ".25"}, {0.999, "1.0"},
                                                     {3.14159, "3.1"}, {12.6, "13"},   {1000, "+/-"}};
    for (const auto& [dVariance, pszText] : aCases)
        EXPECT_EQ(AbbreviateVariance(dVariance).toStdString(), pszText);
}

TEST_F(PropertyRows, ACurveEditChangesTheTree)
{
    Show({m_pLimbs});
    const std::vector<std::string> vBefore = DescribeTree(m_model);
    Click(Editor<CSplineButton>("Spine:Length"));
    auto* pwCanvas = m_curveDialog.findChild<CBezierSplineEditor*>();
    // The canvas is asked where the curve's point (1, 1) lies, because the press has to hit that
    // point for the drag to move it. The drag then goes 40 pixels down.
    const QPoint ptEnd = pwCanvas->ToPixels({1.0f, 1.0f}).toPoint();
    Drag(pwCanvas, ptEnd, {0, 40});
    EXPECT_FALSE(IsSameTree(DescribeTree(m_model), vBefore));

    m_document.Undo();
    Idle();
    EXPECT_TRUE(IsSameTree(DescribeTree(m_model), vBefore));
}

TEST_F(PropertyRows, ForceRowsSwitchTheForceAndLeadToIt)
{
    CForceObject* pForce = CreateForce(&m_model);
    // Deselected first, so that the last check can only pass through the click on the label.
    pForce->SetSelected(false);
    const std::string strPath = "Forces:" + pForce->GetName();
    const QString strRow = QString::fromStdString(strPath);
    ShowBranches();
    EXPECT_FALSE(Editor<CDoubleSpinBox>(strRow)->isEnabled());
    Click(Editor<QCheckBox>(strRow));
    Idle();
    EXPECT_TRUE(GetCurve(m_pLimbs, strPath).GetEnabledValue());
    EXPECT_TRUE(Editor<CDoubleSpinBox>(strRow)->isEnabled());

    CNode* pNode = m_pLimbs->GetNodes().front();
    pNode->EnsureNodeEdits();
    // For a node the row has a combo box where the generator's row has a check box. The End key
    // takes its last entry, which must be the one for off.
    Show({pNode});
    QTest::keyClick(Editor<QComboBox>(strRow), Qt::Key_End);
    EXPECT_EQ(GetCurve(pNode, strPath).GetEnabledCombo(), CSplineProperty::c_nComboOff);
    EXPECT_EQ(m_vUndoRecords.size(), 1u);

    Click(Editor<QPushButton>(strRow, "ForceLabel"));
    EXPECT_TRUE(pForce->IsSelected());
}

TEST_F(PropertyRows, ListsGrowAndShrinkInEveryObject)
{
    const auto CountOf = [](CGenerator* pGenerator) {
        // The cast is unchecked, so the path has to name a list property.
        return static_cast<RylMultiProperty*>(pGenerator->FindProperty("Materials:Branch"))->GetInstanceCount();
    };
    ShowBranches();
    // Each list starts with one entry. The first round makes it two and writes weight 2 into entry
    // 1, the second makes it three and writes 3 into entry 2, so a weight tells which entry it
    // came from.
    for (const char* pszRow : {"Materials:Branch:1:Weight", "Materials:Branch:2:Weight"})
    {
        Click(Editor<QPushButton>("Materials:Branch", "PropertyAdd"));
        Idle();
        Type(Editor<CDoubleSpinBox>(pszRow), QString::number(CountOf(m_pTrunk)));
        Idle();
    }
    Click(Editor<QPushButton>("Materials:Branch:1", "PropertyDelete"));
    Idle();
    EXPECT_EQ(CountOf(m_pLimbs), 2);
    // With entry 1 gone, the former entry 2 has moved down and brought its weight of 3 along.
    EXPECT_EQ(Number(m_pLimbs, "Materials:Branch:1:Weight"), 3);
    m_document.Undo();
    Idle();
    EXPECT_EQ(CountOf(m_pTrunk) + CountOf(m_pLimbs), 6);

    // Until the next idle pass, the sheet still has rows for what was removed.
    auto* pwStale = Editor<CDoubleSpinBox>("Materials:Branch:2:Weight");
    Click(Editor<QPushButton>("Materials:Branch", "PropertyRemove"));
    // Typed without an idle pass in between: the row's entry is already gone, and the edit must do
    // no harm.
    Type(pwStale, "9");
    m_bar.RefreshSheet();
    EXPECT_FALSE(pwStale->isVisible());
    Idle();

    // Both lists hold two entries here and only the trunk's is capped. The add must therefore
    // reach the limbs, which go to three, and be refused with a message for the trunk.
    static_cast<RylMultiProperty*>(m_pTrunk->FindProperty("Materials:Branch"))->SetMaxInstances(2);
    Click(Editor<QPushButton>("Materials:Branch", "PropertyAdd"));
    EXPECT_EQ(std::pair(CountOf(m_pTrunk), CountOf(m_pLimbs)), std::pair(2, 3));
    EXPECT_TRUE(Printed("Max number of children groups"));
}

TEST_F(PropertyRows, AnImportedMaterialGoesToTheObjectsThatAskedForIt)
{
    const char* pszPath = "Materials:Branch:0:Material";
    ShowBranches();
    const double dBefore = Number(m_pLimbs, pszPath);
    // The End key reaches the entry that starts the import. The callback is still empty, so
    // nothing is imported, and both the property and the combo box must return to the old
    // material.
    QTest::keyClick(Editor<QComboBox>(pszPath), Qt::Key_End);
    Idle();
    EXPECT_EQ(Number(m_pLimbs, pszPath), dBefore);
    EXPECT_EQ(Editor<QComboBox>(pszPath)->currentData(), dBefore);

    const int nMaterial = 17;
    m_duringDialog = [&] {
        m_model.GetAssets().AddMaterial("Bark", nMaterial);
        m_model.OnMaterialsChanged(/*bGenerators=*/true, /*bNodes=*/true);
        // The selection moves to the leaves while the dialog is open. The new material must still
        // go to the two branches, and not to what is selected when the dialog closes.
        m_bar.SetSelectedPlugins({m_pLeaves});
    };
    QTest::keyClick(Editor<QComboBox>(pszPath), Qt::Key_End);
    EXPECT_EQ(Number(m_pTrunk, pszPath), nMaterial);
    EXPECT_EQ(Number(m_pLimbs, pszPath), nMaterial);
}

TEST_F(PropertyRows, TextIsWrittenOnlyAfterAnEdit)
{
    ShowOwners("File:Image", RylPropertyType::Filename, "a.png", "b.png");
    auto* pwText = Editor<QLineEdit>("File:Image");
    EXPECT_TRUE(IsTinted(pwText));
    pwText->setFocus();
    m_sheet.setFocus();
    EXPECT_EQ(Owned(1).GetString(), "b.png");

    pwText->setFocus();
    QTest::keyClicks(pwText, "x");
    Idle();
    m_sheet.setFocus();
    // The field showed the first object's text, so the typed letter extends a.png, and the second
    // object gets that result in place of its own b.png.
    EXPECT_EQ(Owned(1).GetString(), "a.pngx");
    EXPECT_EQ(m_vUndoRecords.size(), 2u);

    m_duringDialog = [&] { m_bar.SetSelectedPlugins({m_pLeaves}); };
    Click(Editor<QPushButton>("File:Image", "BrowseButton"));
    EXPECT_EQ(Owned(1).GetString(), "C:/data/bark.png");
}

TEST_F(PropertyRows, OneVisitToTheColorDialogIsOneStepAndEndsWithTheRow)
{
    ShowOwners("Look:Tint", RylPropertyType::Color, RylVariant::FromColor(0xff000001),
               RylVariant::FromColor(0xff000002));
    EXPECT_TRUE(IsTinted(Editor<CColorButton>("Look:Tint")));
    Click(Editor<CColorButton>("Look:Tint"));
    m_colorDialog.SetColor(Qt::green);
    m_colorDialog.SetColor(Qt::red);
    // Red sits in the lowest byte and alpha in the highest, so opaque red reads ff0000ff.
    EXPECT_EQ(Owned(1).GetColor(), 0xff0000ffu);
    // Two colours were set on two objects, yet there are two records and not four: the whole visit
    // counts as one step.
    EXPECT_EQ(m_vUndoRecords.size(), 2u);

    Show({&m_aOwners[1]});
    // The row that opened the dialog went with the old selection. The second owner is still shown,
    // but must stay red because the dialog no longer has a receiver.
    m_colorDialog.SetColor(Qt::blue);
    EXPECT_EQ(Owned(1).GetColor(), 0xff0000ffu);
}

TEST_F(PropertyRows, AnActionRunsOnEveryObjectEvenWhenItRefillsTheSheet)
{
    for (CPropertyOwner& owner : m_aOwners)
    {
        owner.m_pButton = owner.AddProperty("Tools:Reset", RylPropertyType::Boolean);
        // The calculation asks for an immediate rebuild, which can strike while the click on the
        // row is still being handled.
        owner.m_fnCalculate = [] { SysApp().UpdatePropertyBar(/*bRebuild=*/true, /*bImmediate=*/true); };
        owner.MarkDirty();
    }
    Show({&m_aOwners[0], &m_aOwners[1]});
    m_aOwners[0].MarkDirty();
    Click(Editor<QPushButton>("Tools:Reset"));
    // Exactly one press each: the refill must neither cut the round short before the second owner
    // nor repeat it for the first.
    EXPECT_EQ(std::pair(m_aOwners[0].m_nPresses, m_aOwners[1].m_nPresses), std::pair(1, 1));
    EXPECT_TRUE(m_vUndoRecords.empty());

    // The same request, in the middle of a layout pass.
    m_aOwners[1].MarkDirty();
    m_bar.RefreshSheet();
    // A rebuild cannot run inside the layout pass, so the request has to be left pending in this
    // flag.
    EXPECT_TRUE(m_bRebuild);
}

TEST_F(PropertyRows, ADragCutShortByANewSheetDoesNotSwallowLaterUndoSteps)
{
    ShowBranches();
    auto* pwSlider = Editor<QSlider>("Spine:Break spot");
    // Pressed and never released: the rebuild itself has to end the drag.
    QTest::mousePress(pwSlider, Qt::LeftButton);
    ASSERT_TRUE(pwSlider->isSliderDown());
    m_bar.RebuildPropertySheet();
    EXPECT_FALSE(pwSlider->isSliderDown());

    m_vUndoRecords.clear();
    Type(Editor<CDoubleSpinBox>("Spine:Break spot"), "0.1");
    // If the drag still counted as open, this edit would be taken for a part of it and leave no
    // records of its own.
    EXPECT_EQ(m_vUndoRecords.size(), 2u);
}

TEST_F(PropertyRows, TheWheelOfARowWithoutValueMovesTheVariance)
{
    for (CPropertyOwner& owner : m_aOwners)
    {
        CSplineProperty* pCurve = owner.AddSplineProperty("Spine:Spread");
        // Leaves a curve with a variance but no value, so the variance is the one number that the
        // wheel can move. The value must stay at 1.
        pCurve->SetFlag(ESplineFlag::HasValue, false);
        pCurve->SetFlag(ESplineFlag::HasVariance);
    }
    Show({&m_aOwners[0], &m_aOwners[1]});
    Drag(Editor<CThumbWheel>("Spine:Spread"), {5, 5}, {25, 0});
    Idle();

    for (const CPropertyOwner& owner : m_aOwners)
    {
        const auto& curve = static_cast<const CSplineProperty&>(*owner.GetProperties().back());
        EXPECT_GT(curve.GetVariance(), 0.0f);
        EXPECT_EQ(curve.GetCurveValue(), 1.0f);
    }
    const auto& first = static_cast<const CSplineProperty&>(*m_aOwners[0].GetProperties().back());
    // The box shows three decimals, so the variance is rounded likewise: 0.12345 becomes 123.45,
    // then 123, then 0.123.
    EXPECT_FLOAT_EQ(float(Editor<CDoubleSpinBox>("Spine:Spread")->value()),
                    std::round(first.GetVariance() * 1000) / 1000);
    EXPECT_EQ(m_vUndoRecords.size(), 2u);
}
