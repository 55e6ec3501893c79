// Asks how collision primitives are to be fitted to the tree.
#pragma once

#include "model/ModelSettings.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;

// The widgets are the dialog's only state; no copy of the settings is kept. A new setting
// therefore needs a widget here, a starting value in the constructor and a line in GetSettings.
class CCollisionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCollisionDialog(const SCollisionDialogSettings& settings, QWidget* pwParent = nullptr);

    SCollisionDialogSettings GetSettings() const;

private:
    QCheckBox* m_pwClear;
    QGroupBox* m_pwCapsules;
    QDoubleSpinBox* m_pwNumCapsules;
    QDoubleSpinBox* m_pwCapsulePercentage;
    QGroupBox* m_pwSpheres;
    QCheckBox* m_pwLeaves;
    QCheckBox* m_pwForces;
    QCheckBox* m_pwZones;
    QDoubleSpinBox* m_pwNumSpheres;
    QDoubleSpinBox* m_pwSpherePercentage;
};
