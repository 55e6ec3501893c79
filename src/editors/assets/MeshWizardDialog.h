// Asks what a mesh that was just imported is for.
#pragma once

#include "editors/assets/MeshUse.h"

#include <QDialog>

class QButtonGroup;

class CMeshWizardDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CMeshWizardDialog(QWidget* pParent = nullptr);

    EMeshUse GetUse() const;

private:
    QButtonGroup* m_pChoices; // by EMeshUse
};
