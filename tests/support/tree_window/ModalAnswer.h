// Stands in for the user of a dialog.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

// Runs once the next dialog is open, and accepts it unless the function has closed it.
inline void AnswerNextDialog(std::function<void(QDialog&)> answer)
{
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* pwDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(pwDialog);
        answer(*pwDialog);
        if (pwDialog->isVisible())
            pwDialog->accept();
    });
}

// The first field below the widget that has that label.
template <typename TField>
TField& FindField(const QWidget& parent, const QString& strLabel)
{
    for (const QFormLayout* pForm : parent.findChildren<QFormLayout*>())
    {
        for (TField* pwField : pForm->parentWidget()->findChildren<TField*>())
        {
            const auto* pwLabel = qobject_cast<QLabel*>(pForm->labelForField(pwField));
            if (pwLabel && pwLabel->text() == strLabel)
                return *pwField;
        }
    }
    throw std::out_of_range("No field is labelled " + strLabel.toStdString());
}
