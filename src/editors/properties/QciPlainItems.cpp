/*
 * Implements the rows for check boxes, action buttons, text, paths and colours. Each row connects
 * its widgets in TakeEditors and sends the user's input through ApplyToSelection, so that it
 * reaches the whole selection. The check box, text and colour rows show the first object's value,
 * and the latter two change their style when the values differ. Colours may also arrive from the
 * shared colour dialog, which stays connected to the row until Release.
 */
#include "editors/properties/QciPlainItems.h"

#include "framework/object/RylPropertyContainer.h"
#include "widgets/ColorButton.h"
#include "widgets/Shell.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>

namespace
{
constexpr int c_nCheckBoxWidth = 23;
constexpr int c_nBrowseWidth = 19;
constexpr char c_szMixedStyle[] = "background-color:lightgrey;color:black;";

void ApplyText(const PropertyHandles& vProperties, const QString& strText)
{
    ApplyToSelection(vProperties, UndoLabel::c_szProperty,
                     [strValue = strText.toStdString()](RylProperty& property) { property.SetString(strValue); });
}

QString AskForPath(QWidget* pParent, const RylProperty& property)
{
    const QString strStart = QString::fromStdString(property.GetString());
    if (property.GetType() == RylPropertyType::Folder)
        return QFileDialog::getExistingDirectory(pParent, {}, strStart, QFileDialog::ShowDirsOnly);
    // The object that owns the property supplies the filter of file types.
    const std::string strFilter = property.GetContainer()->GetPropertyFileFilter(&property);
    return Shell().GetOpenFileName(pParent, {}, QString::fromStdString(strFilter), strStart);
}
} // namespace

// ---- Check box ----

void CQciCheckbox::TakeEditors(const RylProperty&)
{
    m_pwCheckBox = TakeWidget<QCheckBox>();
    // Qt sends clicked for the user's clicks and for click(), but not for setChecked, so
    // LoadValues starts no edit.
    connect(m_pwCheckBox, &QCheckBox::clicked, this, &CQciCheckbox::Checked);
}

void CQciCheckbox::LoadValues(const std::vector<RylProperty*>& vProperties)
{
    // Only the first object's state is shown, so a click gives all objects the opposite of that
    // state, whatever they held before.
    m_pwCheckBox->setChecked(vProperties.front()->GetBool());
}

void CQciCheckbox::PlaceEditors(const RylProperty& first)
{
    Place(m_pwCheckBox, Span(GetValueLeft(), GetValueLeft() + c_nCheckBoxWidth), IsEditable(first));
}

void CQciCheckbox::StepValue()
{
    // Goes through the widget, so the step takes the same path as a real click, and a disabled box
    // ignores it.
    if (AreEditorsTaken())
        m_pwCheckBox->click();
}

void CQciCheckbox::Checked(bool bChecked)
{
    ApplyToSelection(GetProperties(), UndoLabel::c_szProperty,
                     [=](RylProperty& property) { property.SetBool(bChecked); });
}

// ---- Button ----

void CQciButton::TakeEditors(const RylProperty&)
{
    m_pwButton = TakeWidget<QPushButton>("ActionButton");
    connect(m_pwButton, &QPushButton::clicked, this, &CQciButton::Pressed);
}

void CQciButton::PlaceEditors(const RylProperty& first)
{
    const QRect rect = GetValueSpan();
    // A single ampersand would mark a shortcut in the button's text. They are doubled only after
    // the label has been cut to fit, so that the extra signs do not count towards its width.
    m_pwButton->setText(ElideLabel(m_pwButton->fontMetrics(), rect.width() - 4).replace('&', "&&"));
    Place(m_pwButton, rect, IsEditable(first));
}

void CQciButton::Pressed()
{
    // Each property flips its own value, so the setter receives a changed value at each press. No
    // undo step is recorded.
    ApplyToSelection(GetProperties(), UndoLabel::c_pszNone,
                     [](RylProperty& property) { property.SetBool(!property.GetBool()); });
}

// ---- Text ----

void CQciString::TakeEditors(const RylProperty& first)
{
    m_pwText = TakeWidget<QLineEdit>();
    // Clears any mark of an earlier edit, so that LoadValues may fill the field.
    m_pwText->setModified(false);
    // Merely leaving the field must not give every object the first one's text.
    connect(m_pwText, &QLineEdit::returnPressed, this, &CQciString::TextChanged);
    connect(m_pwText, &QLineEdit::editingFinished, this, [this] {
        if (m_pwText->isModified())
            TextChanged();
    });

    // A plain string returns below without a browse button, and PlaceEditors goes by this pointer.
    m_pwBrowse = nullptr;
    if (first.GetType() == RylPropertyType::String)
        return;
    m_pwBrowse = TakeWidget<QPushButton>("BrowseButton");
    m_pwBrowse->setText("...");
    connect(m_pwBrowse, &QPushButton::clicked, this, &CQciString::Browse);
}

void CQciString::LoadValues(const std::vector<RylProperty*>& vProperties)
{
    const QString strText = QString::fromStdString(vProperties.front()->GetString());
    // Text that the user has begun to change is kept. Equal text is not set again either, as
    // setText would move the cursor and drop the selection.
    if (!m_pwText->isModified() && m_pwText->text() != strText)
        m_pwText->setText(strText);
    m_pwText->setToolTip(strText);
    Restyle(m_pwText, IsMixed(vProperties, std::mem_fn(&RylProperty::GetString)) ? c_szMixedStyle : "");
}

void CQciString::PlaceEditors(const RylProperty& first)
{
    // A disabled row hides the browse button and gives its room to the text. Otherwise, with a
    // right edge of 300, the text ends at 278 and the button starts at 281.
    const bool bBrowse = m_pwBrowse && first.IsEnabled();
    const int nRight = GetValueRight();
    Place(m_pwText, Span(GetValueLeft(), bBrowse ? nRight - c_nBrowseWidth - 3 : nRight), first.IsEnabled());
    Place(m_pwBrowse, Span(nRight - c_nBrowseWidth, nRight), /*bEnabled=*/true, bBrowse);
}

void CQciString::TextChanged()
{
    // Cleared before the edit, because Qt sends editingFinished right after returnPressed and the
    // text would be applied twice. It also lets LoadValues show what the property made of the
    // text.
    m_pwText->setModified(false);
    ApplyText(GetProperties(), m_pwText->text());
}

void CQciString::Browse()
{
    // A copy, because the row may show something else by the time the dialog closes.
    const PropertyHandles vProperties = GetProperties();
    const RylProperty* pFirst = GetProperty();
    // A cancelled dialog gives an empty path and changes nothing. Backslashes are turned, so
    // C:\a\b is stored as C:/a/b.
    if (QString strPath = pFirst ? AskForPath(&GetToolbox(), *pFirst) : QString(); !strPath.isEmpty())
        ApplyText(vProperties, strPath.replace('\\', '/'));
}

// ---- Colour ----

void CQciColor::Release()
{
    // The dialog's callback refers to this row, so it must be cut off before the row is released.
    // The flag limits this to a row that has opened the dialog, and resets for the next use.
    if (std::exchange(m_bDialogOpened, false))
        Shell().DisconnectColorDialog(this);
    CQciProperty::Release();
}

void CQciColor::TakeEditors(const RylProperty&)
{
    m_pwButton = TakeWidget<CColorButton>();
    connect(m_pwButton, &QPushButton::clicked, this, &CQciColor::ButtonPressed);
    // A colour changed or pasted on the button itself records an undo step each time, unlike the
    // run of colours from the dialog.
    for (const auto pfnSignal : {&CColorButton::colorChanged, &CColorButton::pasteColor})
        connect(m_pwButton, pfnSignal, this, [this](const QColor& color) { ColorChanged(color, /*bRecord=*/true); });
}

void CQciColor::LoadValues(const std::vector<RylProperty*>& vProperties)
{
    m_pwButton->SetPackedColor(vProperties.front()->GetColor());
    Restyle(m_pwButton, IsMixed(vProperties, std::mem_fn(&RylProperty::GetColor)) ? c_szMixedStyle : "");
}

void CQciColor::PlaceEditors(const RylProperty& first)
{
    Place(m_pwButton, GetValueSpan(), IsEditable(first));
}

void CQciColor::ButtonPressed()
{
    m_bDialogOpened = true;
    m_bVisitRecorded = false;
    // The exchange yields false for the first colour of a visit, which therefore records an undo
    // step, and true for the later ones, which record none. One undo thus takes back the whole
    // visit.
    const auto OnChange = [this](const QColor& color) { ColorChanged(color, !std::exchange(m_bVisitRecorded, true)); };
    Shell().OpenColorDialog(GetLabel(), m_pwButton->GetColor(), this, OnChange,
                            m_pwButton->mapToGlobal(m_pwButton->rect().bottomLeft()));
}

void CQciColor::ColorChanged(const QColor& color, bool bRecord)
{
    m_pwButton->SetColor(color);
    ApplyToSelection(GetProperties(), bRecord ? UndoLabel::c_szProperty : UndoLabel::c_pszNone,
                     [uiColor = PackQColor(color)](RylProperty& property) { property.SetColor(uiColor); });
}
