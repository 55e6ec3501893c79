// The labelled rows of the tree window's dialogs.
#pragma once

#include "widgets/DoubleSpinBox.h"

#include <QCheckBox>
#include <QFormLayout>

struct SNumberRange
{
    double m_dMin = 0.0;
    double m_dMax = 1.0;
    double m_dStep = 1.0;
    int m_nDecimals = 0;
};

// Gives a group box its layout.
QFormLayout& CreateForm(QWidget& group);
CDoubleSpinBox* AddNumberRow(QFormLayout& form, const QString& strLabel, const SNumberRange& range, double dValue);
QCheckBox* AddCheckRow(QFormLayout& form, const QString& strLabel, bool bChecked);
