// A property bar on the screen, over a real document, with the least of a main window around the two.
#pragma once

#include "editors/properties/PropertyBar.h"
#include "editors/properties/ScrollableToolboxItem.h"
#include "support/model/DocumentFixture.h"
#include "widgets/Shell.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

// The entry of a sheet by its labels, such as "Spine:Length"; null when the sheet has none.
inline CScrollableToolboxItem* FindSheetItem(const CScrollableToolbox& sheet, const QString& strPath)
{
    // Goes down one level per label: "Spine:Length" looks for Spine among the groups, then for
    // Length among its children. Where siblings share a label, the first one is taken.
    CScrollableToolboxItem* pItem = nullptr;
    for (const QString& strLabel : strPath.split(':'))
    {
        const auto& vItems = pItem ? pItem->GetChildren() : sheet.GetGroups();
        const auto it = std::ranges::find(vItems, strLabel, &CScrollableToolboxItem::GetLabel);
        if (it == vItems.end())
            return nullptr;
        pItem = *it;
    }
    return pItem;
}

// The test is the application and the shell that the bar calls. Requests to rebuild the sheet are
// gathered in m_bRebuild and served by Idle, unless they are immediate, so a test has to call Idle
// before it looks at the result of a change.
class CPropertyBarTest : public testing::Test, public CTestApp, public CShell
{
public:
    void RecordUndo(RylPropertyContainer* pObject, const std::string& strLabel, bool bCreated) override
    {
        CTestApp::RecordUndo(pObject, strLabel, bCreated);
        // CTestApp records every call, but only display objects reach the document's undo.
        if (dynamic_cast<RylDisplayObject*>(pObject))
            m_document.RecordUndo(pObject, strLabel, bCreated);
    }
    void UpdatePropertyBar(bool bRebuild, bool bImmediate) override
    {
        if (bRebuild && bImmediate)
            m_bar.RebuildPropertySheet();
        else
            m_bRebuild |= bRebuild;
    }
    CTreeModel* GetActiveModel() const override { return &m_model; }

protected:
    CPropertyBarTest()
    {
        // The style sheet belongs to the application and outlasts a test, so it is applied only
        // once.
        if (qApp->styleSheet().isEmpty())
            ApplyTheme();
        m_bar.resize(460, 700);
        m_bar.show();
        m_bar.activateWindow();
        // Keyboard focus needs an active window, so the typing helpers depend on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_bar));
    }

    void Show(const std::vector<RylPropertyContainer*>& vObjects)
    {
        m_bar.SetSelectedPlugins(vObjects);
        Idle();
        // Cleared after the idle pass, so that a test counts only the records of its own edits.
        m_vUndoRecords.clear();
    }

    void Idle()
    {
        // The document goes first because its work may request a rebuild. The flag is reset before
        // the rebuild, so a request made during it is kept for the next pass.
        m_document.Idle();
        if (std::exchange(m_bRebuild, false))
            m_bar.RebuildPropertySheet();
        m_bar.RefreshSheet();
        QApplication::processEvents();
    }

    CScrollableToolboxItem* FindItem(const QString& strPath) const { return FindSheetItem(m_sheet, strPath); }

    // Scrolls the entry into view. Throws when it has no such widget.
    template <typename TWidget>
    TWidget* Editor(const QString& strPath, const QString& strObjectName = {})
    {
        if (const CScrollableToolboxItem* pItem = FindItem(strPath))
        {
            QScrollBar& bar = *m_sheet.verticalScrollBar();
            // Brings the top of the entry to the middle of the sheet. With the bar at 100, the top
            // at 400 and a height of 600, the bar goes to 200 and the top to 300. Near either end
            // the bar clamps the value.
            bar.setValue(bar.value() + pItem->GetGroupRect().top() - m_sheet.height() / 2);
            for (QWidget* pWidget : pItem->GetWidgets())
            {
                auto* pEditor = qobject_cast<TWidget*>(pWidget);
                // Without an object name, the first widget of the requested type is returned.
                if (pEditor && (strObjectName.isEmpty() || pEditor->objectName() == strObjectName))
                    return pEditor;
            }
        }
        throw std::runtime_error("No such editor in " + strPath.toStdString());
    }

    static void Click(QWidget* pWidget) { QTest::mouseClick(pWidget, Qt::LeftButton, {}, {7, pWidget->height() / 2}); }

    static void Type(QWidget* pWidget, const QString& strText)
    {
        pWidget->setFocus();
        QTest::keyClick(pWidget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pWidget, strText);
        QTest::keyClick(pWidget, Qt::Key_Return);
    }

    // Moves in two halves, with an idle pass after each.
    void Drag(QWidget* pWidget, const QPoint& ptFrom, const QPoint& offset)
    {
        QTest::mousePress(pWidget, Qt::LeftButton, {}, ptFrom);
        for (const QPoint& pt : {ptFrom + offset / 2, ptFrom + offset})
        {
            // Built by hand so that it reports the left button as held. A move has no button of
            // its own, hence NoButton, while the held ones come next. Dragging by (40, 0) from
            // (10, 10) sends (30, 10) and then (50, 10).
            QMouseEvent move(QEvent::MouseMove, pt, pWidget->mapToGlobal(pt), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(pWidget, &move);
            Idle();
        }
        QTest::mouseRelease(pWidget, Qt::LeftButton, {}, ptFrom + offset);
    }

    bool m_bRebuild = false;
    CPropertyBar m_bar;
    CScrollableToolbox& m_sheet = m_bar.GetSheet();
    CTestDocument m_document;
    CTreeModel& m_model = m_document.m_cTreeModel;
    // Each generator is added under the one before it, so these three must stay in this order and
    // after the document and the model.
    CGenerator* m_pTrunk = m_document.Add("Spine", m_model.GetTreeGenerator(), 1, "Trunk");
    CGenerator* m_pLimbs = m_document.Add("Spine", m_pTrunk, 2, "Limbs");
    CGenerator* m_pLeaves = m_document.Add("Leaf", m_pLimbs, 2, "Leaves");
};
