/*
 * Drives the timeline dock and the wind wizard through their widgets, as a user would, and checks
 * what reaches the model or the stored answers. The Timeline fixture is itself the shell that
 * hands its model to the dock, so typed text and steps end up in that model's current frame, which
 * the tests read back.
 */
#include "editors/timeline/TimelineDockWidget.h"
#include "editors/wind/WindWizardDialog.h"
#include "model/TreeModel.h"
#include "support/framework/TestApp.h"
#include "widgets/DoubleSpinBox.h"
#include "widgets/Shell.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace
{
class Timeline : public CAppTest, CShell
{
protected:
    Timeline() { m_dock.UpdateFromTreeWindow(); }
    CTreeModel* GetActiveModel() const override { return m_pModel.get(); }

    uint32_t Frame() const { return m_pModel->m_sTimelineData.m_uiCurrentFrame; }

    void TypeEndFrame(const char* pszText)
    {
        auto* pwEnd = m_dock.findChild<CDoubleSpinBox*>("m_pwEndFrame");
        pwEnd->selectAll();
        QTest::keyClicks(pwEnd, pszText);
        QTest::keyClick(pwEnd, Qt::Key_Return);
    }

    // Declared before the dock, so that the model exists while the dock is built and until it is
    // destroyed.
    std::unique_ptr<CTreeModel> m_pModel = std::make_unique<CTreeModel>();
    CTimelineDockWidget m_dock;
};
} // namespace

TEST_F(Timeline, StaysWithinItsFramesAndLoopsOnRequest)
{
    m_dock.StepFrames(1000);
    TypeEndFrame("2.7");
    EXPECT_EQ(Frame(), 2u);
    EXPECT_EQ(m_app.m_vUndoRecords.size(), 1u);
    m_dock.StepFrames(-5);
    EXPECT_EQ(Frame(), 0u);

    m_dock.SlotPlay();
    // Playing starts at frame 0: two advances reach 1 and 2, and the third finds the end and stops
    // there.
    for (const bool bPlaying : {true, true, false})
        EXPECT_EQ(m_dock.AdvanceFrame(), bPlaying);
    EXPECT_EQ(Frame(), 2u);

    m_dock.findChild<QPushButton*>("m_pwLoop")->click();
    m_dock.SlotPlay();
    EXPECT_TRUE(m_dock.AdvanceFrame());
    EXPECT_EQ(Frame(), 0u);

    // From here on GetActiveModel answers null, which has to end the playing.
    m_pModel.reset();
    EXPECT_FALSE(m_dock.AdvanceFrame());
}

TEST_F(Timeline, ReadsTheWholeNumberThatATypedFrameBeginsWith)
{
    TypeEndFrame("20");
    auto* pwFrame = m_dock.findChild<QLineEdit*>("m_pwFrameBox");
    // The cases run in order on one model. "oak" leaves frame 0, so the 20 after "-3" is a real
    // move to the last frame.
    const std::pair<const char*, uint32_t> aCases[] = {{"7", 7},   {"12.7", 12}, {"5 frames", 5}, {"oak", 0},
                                                       {"-3", 20}, {"25", 20},   {" 9", 9}};
    for (const auto& [pszText, uiExpected] : aCases)
    {
        pwFrame->selectAll();
        QTest::keyClicks(pwFrame, pszText);
        QTest::keyClick(pwFrame, Qt::Key_Return);
        EXPECT_EQ(Frame(), uiExpected) << pszText;
        EXPECT_EQ(pwFrame->text(), QString::number(uiExpected)) << pszText;
    }
}

TEST_F(Timeline, NumbersEveryFrameOfASequenceAndStopsAtAFailure)
{
    TypeEndFrame("2");
    std::vector<std::string> vFiles;
    const auto render = [&](const std::string& strPath) {
        vFiles.push_back(strPath);
        return strPath.ends_with(".tga");
    };
    m_dock.RenderSequence("a.b/tree.tga", 30.0, false, render);
    m_dock.RenderSequence("a.b/tree", 30.0, false, render);

    // An end frame of 2 gives three files. The dot in the folder's name is not taken for an
    // extension, and the second sequence stops after its first file, which the callback refuses.
    const std::vector<std::string> vExpected = {"a.b/tree_00000.tga", "a.b/tree_00001.tga", "a.b/tree_00002.tga",
                                                "a.b/tree_00000"};
    EXPECT_EQ(vFiles, vExpected);
    EXPECT_FALSE(m_pModel->m_bFixedTimeRendering);
}

TEST(WindWizardDialog, SuggestsLeavesAndRemembersOnlyAcceptedAnswers)
{
    SWindWizardAnswers sAnswers;
    sAnswers.m_vLeafGenerators = {{"Apples", ELeafKind::Fruit}};
    const auto answer = [&](EPlantKind ePlant, bool bAccept) {
        CWindWizardDialog dialog(sAnswers);
        dialog.findChild<QComboBox*>()->setCurrentIndex(int(ePlant));
        bAccept ? dialog.accept() : dialog.reject();
    };
    answer(EPlantKind::TallPine, true);
    answer(EPlantKind::Fern, true);
    answer(EPlantKind::Palm, false);

    // A fresh dialog, read without being accepted, shows what was remembered: the fern, not the
    // rejected palm.
    CWindWizardDialog(sAnswers).ReadAnswers(sAnswers);
    EXPECT_EQ(sAnswers.m_ePlant, EPlantKind::Fern);
    EXPECT_EQ(sAnswers.m_eLeafDescription, ELeafDescription::Needles);
    EXPECT_EQ(sAnswers.m_vLeafGenerators[0].m_eKind, ELeafKind::Fruit);
}
