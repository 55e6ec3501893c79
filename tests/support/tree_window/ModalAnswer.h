// Stands in for the user of a dialog.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

// Runs once the next dialog is open, and accepts it unless the function has closed it. What comes before the dialog
// may turn the event loop (a picture rendered for it, a busy machine), so it looks again until the dialog is there.
inline void AnswerNextDialog(std::function<void(QDialog&)> answer, int nLooksLeft = 500)
{
    constexpr int c_nLookIntervalMs = 10;
    QTimer::singleShot(nLooksLeft == 500 ? 0 : c_nLookIntervalMs, [answer = std::move(answer), nLooksLeft]() mutable {
        auto* pwDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pwDialog && nLooksLeft > 0)
            return AnswerNextDialog(std::move(answer), nLooksLeft - 1);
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
