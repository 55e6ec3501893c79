/*
 * Builds the column of bars and view, and lets each bar appear by itself once something is put in
 * it. Both bars start hidden and watched by the group's event filter, and the first entry
 * schedules a show. Qt's explicit show/hide attribute carries the state: hide() sets it, the first
 * entry clears it, and a later show or hide sets it again.
 */
#include "tree_window/host/DisplaySystemGroupWidget.h"

#include "gl/RylDisplaySystem.h"
#include "tree_window/host/DisplaySystemWidget.h"
#include "widgets/FlowLayout.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QTimer>
#include <QToolBar>

CDisplaySystemGroupWidget::CDisplaySystemGroupWidget(std::unique_ptr<RylDisplaySystem> pDisplaySystem,
                                                     QWidget* pwParent)
    : QWidget(pwParent), m_pwToolBar(new QToolBar(this)), m_pwRibbon(new QWidget(this))
{
    m_pwToolBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pwToolBar->setIconSize({19, 19});
    m_pwToolBar->layout()->setSpacing(1);

    m_pwRibbon->setObjectName("Ribbon");
    (new CFlowLayout(m_pwRibbon))->setContentsMargins(4, 4, 4, 4);
    m_pwRibbon->setContentsMargins(4, 0, 4, 0);
    m_pwRibbon->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* pwFrame = new QFrame(this);
    pwFrame->setFrameStyle(int(QFrame::Box) | int(QFrame::Sunken));
    m_pwView = new CDisplaySystemWidget(std::move(pDisplaySystem), pwFrame);
    m_pwView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* pFrameLayout = new QVBoxLayout(pwFrame);
    pFrameLayout->setContentsMargins(4, 4, 4, 4);
    pFrameLayout->addWidget(m_pwView);
    setFocusProxy(m_pwView);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setSpacing(1);
    pLayout->setContentsMargins(0, 4, 0, 4);
    for (QWidget* pwBar : {static_cast<QWidget*>(m_pwToolBar), m_pwRibbon})
    {
        pLayout->addWidget(pwBar);
        pwBar->hide();
        // The filter goes on last, so the layout given to the ribbon above is not taken for its
        // first entry.
        pwBar->installEventFilter(this);
    }
    pLayout->addWidget(pwFrame);
}

// The display system goes first, while the buttons that it points to are still there.
CDisplaySystemGroupWidget::~CDisplaySystemGroupWidget()
{
    delete std::exchange(m_pwView, nullptr);
}

RylDisplaySystem* CDisplaySystemGroupWidget::GetDisplaySystem() const
{
    // Null while the view is being destroyed, because the destructor clears m_pwView before the
    // delete runs.
    return m_pwView ? m_pwView->GetDisplaySystem() : nullptr;
}

void CDisplaySystemGroupWidget::ShowFilledBars()
{
    for (QWidget* pwBar : {static_cast<QWidget*>(m_pwToolBar), m_pwRibbon})
    {
        // Still set on a bar without entries, from the hide() in the constructor.
        if (!pwBar->testAttribute(Qt::WA_WState_ExplicitShowHide))
            pwBar->show();
    }
}

void CDisplaySystemGroupWidget::closeEvent(QCloseEvent* pEvent)
{
    // An ignored close event makes close() fail, so the group stays visible.
    pEvent->ignore();
}

bool CDisplaySystemGroupWidget::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A bar appears with its first entry, once that is fully constructed, unless its user has hidden it by then.
    const bool bFilled = pEvent->type() == (pWatched == m_pwRibbon ? QEvent::ChildAdded : QEvent::ActionAdded);
    if (auto* pwBar = static_cast<QWidget*>(pWatched); bFilled)
    {
        pwBar->removeEventFilter(this);
        pwBar->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
        // The bar is the timer's context object, so the call is dropped if the bar is destroyed
        // first.
        QTimer::singleShot(0, pwBar, [pwBar] {
            if (!pwBar->testAttribute(Qt::WA_WState_ExplicitShowHide))
                pwBar->show();
        });
    }
    return false;
}
