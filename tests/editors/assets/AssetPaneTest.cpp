/*
 * Drives the asset panes the way a user would, through their fields, menus, drops and dialogs, and
 * then checks two things: what reached the asset model, and which undo steps were recorded. Steps
 * are compared by label and in order, and taking them also empties the record, so a test takes the
 * steps of its own setup before the action it measures. Undo is then used to show that the
 * recorded step holds enough to restore the earlier state.
 */
#include "editors/assets/AssetAddRemoveDialog.h"
#include "support/editors/PaneFixture.h"
#include "widgets/ColorButton.h"
#include "widgets/DoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>

namespace
{
Labels NamesOf(const std::vector<SAssetListEntry>& vEntries)
{
    Labels vNames;
    for (const SAssetListEntry& entry : vEntries)
        vNames.push_back(entry.m_strName);
    return vNames;
}

// Replaces the selection instead of adding to it. Rows must exist when this is called, because
// QListWidget::item() returns null for a row out of range and the result is used unchecked.
void SelectRows(CAssetAddRemoveDialog& dialog, const std::vector<int>& vRows)
{
    auto* pwList = dialog.findChild<QListWidget*>();
    pwList->clearSelection();
    for (const int nRow : vRows)
        pwList->item(nRow)->setSelected(true);
}

// What a field shows, and a way for the user to change it; no way for a widget that is not a field.
std::pair<QVariant, std::function<void()>> Inspect(QWidget* pwField)
{
    if (auto* pwBox = qobject_cast<CDoubleSpinBox*>(pwField))
    {
        // The value is read now, while the change runs only when the caller invokes it. setValue()
        // does not send editingFinished, so the signal is sent by hand to end the edit as Return
        // or a loss of focus would.
        return {pwBox->value(), [=] {
                    pwBox->setValue(0.321);
                    emit pwBox->editingFinished();
                }};
    }
    // Goes to entry 1, or to entry 0 when 1 is already current, so a combo box needs two entries
    // to show a change.
    if (auto* pwCombo = qobject_cast<QComboBox*>(pwField))
        return {pwCombo->currentIndex(), [=] { pwCombo->setCurrentIndex(pwCombo->currentIndex() == 1 ? 0 : 1); }};
    if (auto* pwColor = qobject_cast<CColorButton*>(pwField))
    {
        return {pwColor->GetColor(), [=] {
                    pwColor->SetColor(Qt::magenta);
                    emit pwColor->colorChanged(Qt::magenta);
                }};
    }
    // A group box that gets here must be checkable: otherwise isChecked() stays false and the
    // caller's check for a changed value fails.
    if (auto* pwGroup = qobject_cast<QGroupBox*>(pwField))
        return {pwGroup->isChecked(), [=] { pwGroup->setChecked(!pwGroup->isChecked()); }};
    // Radio buttons are auto-exclusive and are left out, since toggling the checked one of a group
    // does not uncheck it. TheElevationModeIsUndone covers such a pair.
    if (auto* pwButton = qobject_cast<QAbstractButton*>(pwField); pwButton && !pwButton->autoExclusive())
        return {pwButton->isChecked(), [=] { pwButton->toggle(); }};
    // The empty function tells the caller to skip this widget.
    return {};
}
} // namespace

TEST_F(CAssetPanesTest, EveryFieldIsStoredUnderItsOwnStepAndUndone)
{
    // Gives the panes assets to show, so that their fields have something to edit. The steps this
    // records are dropped before the loop.
    m_assets.AddColorSet("Set");
    m_assets.AddMaterial("Material");
    m_assets.AddMask("Mask");
    m_assets.AddDisplacement("Displacement");
    DropFiles(m_meshes, {m_folder.Write("mesh.obj", RectangleObj(1, 2))});
    TakeSteps();

    int nFields = 0;
    for (CAssetPane* pPane : Panes())
    {
        // Matches object names containing a space. Such a name doubles as the label of the undo
        // step its field records, which is what the loop compares.
        for (QWidget* pwField : pPane->findChildren<QWidget*>(QRegularExpression(" ")))
        {
            const auto [before, change] = Inspect(pwField);
            if (!change)
                continue;
            SCOPED_TRACE(pwField->objectName().toStdString());
            ++nFields;
            change();
            const QVariant after = Inspect(pwField).first;
            EXPECT_NE(after, before);
            EXPECT_EQ(TakeSteps(), Labels{pwField->objectName().toStdString()});
            // Refreshing separates a stored value from one that was merely left standing in the
            // widget.
            pPane->Refresh();
            EXPECT_EQ(Inspect(pwField).first, after);
            Undo();
            EXPECT_EQ(Inspect(pwField).first, before);
        }
    }
    // Without a lower bound the test would pass with nothing checked if the names stopped
    // matching.
    EXPECT_GT(nFields, 50);
}

TEST_F(CAssetPanesTest, ADragIsOneStepAndAnUnchangedValueIsNone)
{
    m_assets.AddColorSet("Set");
    // Compared exactly further down, so a rounded value written back from the box would be
    // noticed.
    m_assets.GetColorSets()[0].Contrast = 0.123456f;
    UpdateAssetPanes();
    auto* pwBox = m_colorSets.findChild<CDoubleSpinBox*>("contrast change");

    // A drag that moves nothing, followed by Return on an unedited field, must leave neither a
    // step nor a changed value.
    emit pwBox->StartSpin();
    emit pwBox->EndSpin();
    QTest::keyClick(pwBox, Qt::Key_Return);
    EXPECT_EQ(TakeSteps(), Labels{});
    EXPECT_EQ(m_assets.GetColorSets()[0].Contrast, 0.123456f);

    emit pwBox->StartSpin();
    // Both numbers are exact in binary, so float and double compare equal. The model follows each
    // move, yet the whole drag yields a single step.
    for (const float fValue : {0.25f, 0.75f})
    {
        pwBox->setValue(fValue);
        EXPECT_EQ(m_assets.GetColorSets()[0].Contrast, fValue);
    }
    emit pwBox->EndSpin();
    EXPECT_EQ(TakeSteps(), Labels{"contrast change"});

    // The field and the asset use different scales: 1 typed here is stored as 127.
    Type(m_colorSets.findChild<CDoubleSpinBox*>("shininess change"), "1");
    EXPECT_EQ(m_assets.GetColorSets()[0].Shininess, 127.0f);
}

TEST_F(CAssetPanesTest, PickedColorsAreOneStepAndNeverReachAnotherAsset)
{
    m_assets.AddColorSet("First");
    m_assets.AddColorSet("Second");
    // While linked, the ambient button shows the diffuse colour, but the stored ActualAmbient
    // keeps its default.
    m_assets.GetColorSets()[0].LinkedAmbient = true;
    UpdateAssetPanes();

    m_colorSets.findChild<CColorButton*>("diffuse change")->click();
    m_pickColor(Qt::green);
    m_pickColor(Qt::red);
    EXPECT_EQ(TakeSteps(), Labels{"diffuse change"});
    // Red sits in the lowest byte and blue in the third: red is 0xff0000ff here, and the blue
    // picked later is 0xffff0000.
    EXPECT_EQ(m_assets.GetColorSets()[0].Diffuse, 0xff0000ffu);
    EXPECT_EQ(m_colorSets.findChild<CColorButton*>("ambient change")->GetColor(), QColor(Qt::red));
    EXPECT_EQ(m_assets.GetColorSets()[0].ActualAmbient, SAssetColorSet().ActualAmbient);

    // Unlocking the ambient colour leaves the dialog with the diffuse one.
    m_colorSets.findChild<QAbstractButton*>("linked ambient change")->click();
    ASSERT_TRUE(m_pickColor);
    m_pickColor(Qt::blue);
    EXPECT_EQ(m_assets.GetColorSets()[0].Diffuse, 0xffff0000u);
    EXPECT_FALSE(m_assets.GetColorSets()[0].LinkedAmbient);

    // Switching to the second colour set must let go of the picker, or a later pick would land in
    // the wrong asset.
    m_colorSets.findChild<QComboBox*>("m_pwNameCombo")->setCurrentIndex(1);
    EXPECT_FALSE(m_pickColor);
}

TEST_F(CAssetPanesTest, PastingKeepsIdsAndMakesNamesUnique)
{
    for (const char* pszName : {"Oak", "Ash", "Elm"})
        m_assets.AddMask(pszName);
    m_assets.GetMasks()[0].Fuzziness = 0.5f;
    const std::vector<SAssetListEntry> vBefore = m_assets.ListMasks();
    UpdateAssetPanes();

    // Pasting Oak over itself keeps its name. Over the second mask it becomes "Oak Copy", pasting
    // into the third keeps "Elm", and the new mask gets "Oak Copy 2" because the first suffix is
    // taken.
    Trigger(m_masks, "Copy mask");
    Trigger(m_masks, "Paste over this mask");
    // With true the number is a position in the list; with false, as below, it is an asset id.
    m_masks.GotoAsset(1, true);
    Trigger(m_masks, "Paste over this mask");
    m_masks.GotoAsset(vBefore[2].m_nId, false);
    Trigger(m_masks, "Paste into this mask");
    Trigger(m_masks, "Paste to new mask");

    EXPECT_EQ(NamesOf(m_assets.ListMasks()), (Labels{"Oak", "Oak Copy", "Elm", "Oak Copy 2"}));
    EXPECT_EQ(m_masks.GetCurrentIndex(), 3);
    // Old ids must still lead to the same slots, as pasting replaces the contents and not the
    // identity.
    for (size_t i = 0; i < vBefore.size(); ++i)
        EXPECT_EQ(m_assets.FindMask(vBefore[i].m_nId), &m_assets.GetMasks()[i]);
    for (const SAssetMask& mask : m_assets.GetMasks())
        EXPECT_EQ(mask.Fuzziness, 0.5f);
}

TEST_F(CAssetPanesTest, TheAddRemoveDialogRearrangesTheListAndSparesWhatIsInUse)
{
    for (const char* pszName : {"Unused", "Used", "Color set 4"})
        m_assets.AddColorSet(pszName);
    const std::vector<SAssetListEntry> vBefore = m_assets.ListColorSets();
    m_assets.AddMaterial("Bark");
    m_assets.GetMaterials()[0].ColorID = vBefore[1].m_nId;
    m_colorSets.GotoAsset(2, true);

    // The actions are registered before the click that opens the dialog. Add() appends "Color set
    // 5", since 4 is taken. Remove() drops "Unused" but spares "Used", which a material refers to.
    // Moving rows 1 and 2 up then leaves "Used" last, where it is renamed.
    InNextDialog<CAssetAddRemoveDialog>([](CAssetAddRemoveDialog& dialog) {
        dialog.Add();
        SelectRows(dialog, {0, 1});
        dialog.Remove();
        SelectRows(dialog, {1, 2});
        dialog.MoveUp();
        dialog.findChild<QListWidget*>()->item(2)->setText("Renamed");
    });
    m_colorSets.findChild<QPushButton*>("m_pwAddRemove")->click();

    EXPECT_EQ(NamesOf(m_assets.ListColorSets()), (Labels{"Color set 4", "Color set 5", "Renamed"}));
    EXPECT_EQ(m_assets.GetMaterialColorSet(m_assets.GetMaterials()[0]).Name, "Renamed");
    // The current set was at position 2 and is followed to its new place at 0.
    EXPECT_EQ(m_colorSets.GetCurrentIndex(), 0);
    // One undo reverts adding, removing, moving and renaming together.
    Undo();
    EXPECT_EQ(m_assets.ListColorSets(), vBefore);
}

TEST_F(CAssetPanesTest, WithoutAModelNothingIsAdded)
{
    const std::string strImage = m_folder.Write("a.tga", SolidTarga(0xff808080));
    for (CAssetPane* pPane : Panes())
    {
        pPane->SetTreeModel(nullptr);
        Import(*pPane, {strImage});
        EXPECT_FALSE(DropFiles(*pPane, {strImage}));
        EXPECT_FALSE(pPane->widget()->isEnabled());
        EXPECT_EQ(pPane->GetCurrentIndex(), -1);
    }
    EXPECT_EQ(TakeSteps(), Labels{});
}

TEST_F(CAssetPanesTest, ImageFilesBecomeDisplacementsAndMasks)
{
    const std::string strDark = m_folder.Write("dark.tga", SolidTarga(0xff000000));
    const std::string strLight = m_folder.Write("light.TGA", SolidTarga(0xffffffff));
    // One file of the wrong kind refuses the whole drop, including the usable image beside it.
    EXPECT_FALSE(DropFiles(m_masks, {strDark, m_folder.Path("notes.txt")}));
    // The middle file is named but not written, so it yields no mask while the others still load.
    // The upper-case extension counts as well.
    EXPECT_TRUE(DropFiles(m_masks, {strDark, m_folder.Path("\u00e4.tga"), strLight}));
    EXPECT_EQ(TakeSteps(), Labels{"add mask"});
    ASSERT_EQ(NamesOf(m_assets.ListMasks()), (Labels{"dark", "light"}));
    EXPECT_EQ(m_assets.GetMasks()[1].Type, EMaskType::Image);

    Import(m_displacements, {strDark});
    TakeSteps();
    auto* pwFile = m_displacements.findChild<CMyLineEdit*>();
    // Confirming an unchanged path does not load the file again as a new step.
    QTest::keyClick(pwFile, Qt::Key_Return);
    EXPECT_EQ(TakeSteps(), Labels{});
    Type(pwFile, QString::fromStdString(strLight));
    EXPECT_EQ(TakeSteps(), Labels{"load displacement"});
    EXPECT_FLOAT_EQ(m_assets.GetDisplacements()[0].Image.Values.at(0), 1.0f);
}

TEST_F(CAssetPanesTest, TheElevationModeIsUndone)
{
    m_assets.AddMask("Mask");
    UpdateAssetPanes();
    const QList<QRadioButton*> vpwModes = m_masks.findChildren<QRadioButton*>();
    // Button 1 selects absolute elevation, and the absolute limits are enabled only in that mode.
    vpwModes[1]->click();
    EXPECT_FALSE(m_assets.GetMasks()[0].UseRelative);
    EXPECT_TRUE(m_masks.findChild<QWidget*>("abs min elevation change")->isEnabled());
    Undo();
    EXPECT_TRUE(m_assets.GetMasks()[0].UseRelative);
    EXPECT_TRUE(vpwModes[0]->isChecked());
    EXPECT_FALSE(m_masks.findChild<QWidget*>("abs min elevation change")->isEnabled());
}
