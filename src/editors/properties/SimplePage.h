// The start page of the property bar: large buttons that lead to the settings of the whole model, and to the help.
#pragma once

#include <QScrollArea>

class CSimplePage : public QScrollArea
{
    Q_OBJECT

public:
    explicit CSimplePage(QWidget* pParent = nullptr);

    // The buttons that need a model are shown only while one is open.
    void ShowModelButtons(bool bShow) { m_pwModelBox->setVisible(bShow); }

private:
    QWidget* m_pwModelBox;
};
