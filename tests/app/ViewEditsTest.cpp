#include "app/EditorDocks.h"
#include "support/app/MainWindowFixture.h"
#include "support/editors/PropertyBarFixture.h"

#include "display/3dDisplaySystem.h"
#include "display/ViewMath.h"
#include "model/forces/CollisionObject.h"
#include "widgets/DoubleSpinBox.h"

#include <QComboBox>

namespace
{
class ViewEdits : public CMainWindowFixture
{
protected:
    // The text that the property bar shows in the row, as the user reads it.
    QString Shown(const QString& strPath) const
    {
        const CScrollableToolboxItem* pItem = FindSheetItem(m_pMain->GetDocks().GetPropertyBar()->GetSheet(), strPath);
        if (!pItem)
            return "no row " + strPath;
        for (QWidget* pWidget : pItem->GetWidgets())
        {
            if (const auto* pwCombo = qobject_cast<QComboBox*>(pWidget))
                return pwCombo->currentText();
            if (const auto* pwNumber = qobject_cast<QDoubleSpinBox*>(pWidget))
                return pwNumber->text();
        }
        return "no field in " + strPath;
    }
};
} // namespace

TEST_F(ViewEdits, TheManipulatorModeShownFollowsEachKey)
{
    m_pMain->ShowWindowProperties();
    Settle();
    QWidget* pwView = Window().GetHostWidget();
    for (const auto& [eKey, pszShown] :
         {std::pair(Qt::Key_W, "None"), {Qt::Key_E, "Rotate"}, {Qt::Key_R, "Scale"}, {Qt::Key_Q, "None"}})
    {
        QTest::keyClick(pwView, eKey);
        Settle();
        EXPECT_EQ(Shown("Manipulator:Mode").toStdString(), pszShown) << eKey;
    }
}

TEST_F(ViewEdits, AnObjectDraggedByItsBodyShowsWhereItWent)
{
    Window().SlotAddCollisionSphere();
    Window().Property(EWindow::ManipulatorMode).SetInt(0);
    Window().RefreshIfDirty();
    Settle();
    const CCollisionObject& sphere = *Model().m_vCollisionObjects.back();
    ASSERT_TRUE(sphere.IsSelected());
    const QString strBefore = Shown("Transform:Translation:X");

    QWidget* pwView = Window().GetHostWidget();
    const RylVector2 vecPixel = ProjectToPixel(Window().GetDisplaySystem().GetActiveView(), sphere.GetTranslation());
    const QPoint ptFrom(int(vecPixel.x), pwView->height() - int(vecPixel.y));
    QTest::mouseMove(pwView, ptFrom);
    Settle();
    // The press is resolved by the next frame, which takes hold of the sphere.
    QTest::mousePress(pwView, Qt::LeftButton, {}, ptFrom);
    WaitForIdlePass(*m_pMain);
    for (int nStep = 1; nStep <= 4; ++nStep)
    {
        QTest::mouseMove(pwView, ptFrom + QPoint(15 * nStep, 0));
        WaitForIdlePass(*m_pMain);
    }
    // Held still, the drag asks for no more passes; its release closes the undo step (Settle waits for that).
    const CIdlePump& pump = m_pMain->GetIdlePump();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pump.IsPassDue(); }, 5000)) << "the passes go on while the button rests";
    const uint64_t uiPasses = pump.GetPassCount();
    QTest::qWait(300);
    EXPECT_EQ(pump.GetPassCount(), uiPasses);
    EXPECT_TRUE(Window().IsUndoStepOpen());
    QTest::mouseRelease(pwView, Qt::LeftButton, {}, ptFrom + QPoint(60, 0));
    Settle();

    ASSERT_GT(std::abs(sphere.GetTranslation().x), 0.1f);
    EXPECT_TRUE(sphere.IsSelected());
    EXPECT_NE(Shown("Transform:Translation:X"), strBefore);
    EXPECT_EQ(Shown("Transform:Translation:X").toDouble(), std::round(sphere.GetTranslation().x * 1000.0) / 1000.0);
}
