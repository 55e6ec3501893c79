// A line edit that tells its buddy when it receives the focus.
#pragma once

#include <QLineEdit>

class CCMyLineEditBuddy
{
public:
    virtual ~CCMyLineEditBuddy() = default;
    virtual void OnLineEditFocusIn(QLineEdit* pwEdit) = 0;
};

class CMyLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    void SetBuddy(CCMyLineEditBuddy* pBuddy) { m_pBuddy = pBuddy; }

protected:
    void focusInEvent(QFocusEvent* pEvent) override
    {
        QLineEdit::focusInEvent(pEvent);
        if (m_pBuddy)
            m_pBuddy->OnLineEditFocusIn(this);
    }

private:
    CCMyLineEditBuddy* m_pBuddy = nullptr;
};
