/*
 * Builds the form layout of a group box and appends labelled spin box and check box rows, whose
 * widgets Qt's parent ownership deletes along with the group.
 */
#include "tree_window/FormRows.h"

QFormLayout& CreateForm(QWidget& group)
{
    auto* pForm = new QFormLayout(&group);
    pForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    pForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pForm->setHorizontalSpacing(6);
    pForm->setVerticalSpacing(4);
    pForm->setContentsMargins(6, 6, 6, 6);
    return *pForm;
}

CDoubleSpinBox* AddNumberRow(QFormLayout& form, const QString& strLabel, const SNumberRange& range, double dValue)
{
    // Decimals and range come before the value, because the spin box rounds and clamps a value to
    // the settings in force at that moment.
    auto* pwNumber = new CDoubleSpinBox;
    pwNumber->setDecimals(range.m_nDecimals);
    pwNumber->setRange(range.m_dMin, range.m_dMax);
    pwNumber->setSingleStep(range.m_dStep);
    pwNumber->setValue(dValue);
    form.addRow(strLabel, pwNumber);
    return pwNumber;
}

QCheckBox* AddCheckRow(QFormLayout& form, const QString& strLabel, bool bChecked)
{
    auto* pwCheck = new QCheckBox;
    pwCheck->setChecked(bChecked);
    form.addRow(strLabel, pwCheck);
    return pwCheck;
}
