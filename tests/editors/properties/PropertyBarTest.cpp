/*
 * Tests the property bar and the sheet inside it: which rows a selection gets, how tabs and
 * filters narrow them, and how headers stay pinned while the sheet scrolls. Most tests pass
 * objects to Show() and then act through the widgets, as a user would. Smooth scrolling is on, so
 * a scroll started by a click ends some time later and has to be waited for, while a value set on
 * the scroll bar applies at once.
 */
#include "editors/properties/GroupShadow.h"
#include "editors/properties/PropertyContainerWidget.h"
#include "model/wind/Fan.h"
#include "support/editors/PropertyBarFixture.h"
#include "support/framework/PropertyOwner.h"
#include "support/model/ForceFixture.h"
#include "widgets/DoubleSpinBox.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{
class PropertyBar : public CPropertyBarTest
{
protected:
    bool UsesSmoothScrolling() const override { return true; }

    // Hidden buttons are passed over, so null means that none with exactly this text is on show.
    // The text includes any spaces, as in " All ".
    QPushButton* FindButton(const QString& strText) const
    {
        for (QPushButton* pwButton : m_bar.findChildren<QPushButton*>())
        {
            if (pwButton->isVisible() && pwButton->text() == strText)
                return pwButton;
        }
        return nullptr;
    }

    // Answers whether that entry of the item's menu could be chosen.
    bool ChooseFromMenu(const QString& strPath, int nEntry)
    {
        // Called for its effect alone: it brings the row into view, where the right click can hit
        // it.
        Editor<QWidget>(strPath);
        QTest::mouseClick(m_sheet.viewport(), Qt::RightButton, {}, {50, FindItem(strPath)->GetRowRect().center().y()});
        // Children are listed in the order they were made, so the last menu is the one just
        // opened.
        QMenu* pMenu = m_sheet.findChildren<QMenu*>().back();
        QAction* pAction = pMenu->actions()[nEntry];
        // Triggering a disabled action does nothing, which is why the caller is told whether it
        // was enabled.
        pAction->trigger();
        pMenu->close();
        return pAction->isEnabled();
    }

    QScrollBar& m_scrollBar = *m_sheet.verticalScrollBar();
};
} // namespace

TEST(SheetAssembly, KeepsWhatAllObjectsShowInTheOrderOfTheFirst)
{
    CPropertyOwner first;
    CPropertyOwner second;
    // Just two of these survive. "A:Own" and "A:Other" each belong to one object, "A:Curve" has a
    // different type in each, and the reserved path is left out although both have it. "B:Two" is
    // matched by the label of "Renamed", so it drops out when labels are not used.
    for (const char* pszName : {"B:Two", "A:Own", "A:Reserved:Secret", "A:One", "A:Curve"})
        first.AddProperty(pszName, RylPropertyType::Real);
    for (const char* pszName : {"A:One", "A:Reserved:Secret", "A:Other"})
        second.AddProperty(pszName, RylPropertyType::Real);
    second.AddProperty("Renamed", RylPropertyType::Real)->SetLabel("B:Two");
    second.AddSplineProperty("A:Curve");

    const auto Paths = [&](const SSheetRules& rules) {
        std::vector<std::string> vPaths;
        for (const SCommonProperty& row : CollectCommonProperties({&first, &second}, rules))
            vPaths.push_back(row.m_strPath);
        return vPaths;
    };
    EXPECT_THAT(Paths({}), ElementsAre("B:Two", "A:One"));
    // The filter is a regular expression, and here its second alternative matches.
    EXPECT_THAT(Paths({.m_strFilter = "C:|One"}), ElementsAre("A:One"));
    // An expression that cannot be parsed matches nothing and must not fail.
    EXPECT_THAT(Paths({.m_strFilter = "("}), ElementsAre());
    EXPECT_THAT(Paths({.m_bUseLabels = false}), ElementsAre("A:One"));
}

TEST_F(PropertyBar, TabsFilterTheSheetAndAreRememberedByClass)
{
    Show({m_pTrunk});
    EXPECT_EQ(m_bar.windowTitle(), "Properties - Trunk");
    Click(FindButton("LOD"));
    EXPECT_FALSE(FindItem("Spine"));

    // A selection of mixed classes does not take over the trunk's tab.
    Show({m_pTrunk, m_model.GetFan()});
    EXPECT_EQ(m_bar.windowTitle(), "Properties - (2 selected)");
    EXPECT_TRUE(FindButton(" All ")->isChecked());

    // The limbs are of the trunk's class, so the tab chosen for the trunk comes back.
    Show({m_pLimbs});
    EXPECT_TRUE(FindButton("LOD")->isChecked());
    EXPECT_TRUE(FindItem("Segments") && !FindItem("Spine"));
    // A filter set from outside takes the place of the tab's own.
    m_bar.SetFilterAndRebuild("Spine:");
    EXPECT_TRUE(FindItem("Spine") && !FindItem("Segments"));
}

TEST_F(PropertyBar, ObjectsMayBeDestroyedWhileTheyAreShown)
{
    Show({m_pLeaves, m_pLimbs});
    // The box was made for both objects and is kept while one of them goes. The edit must then
    // reach the limbs alone, which gives one undo record.
    auto* pwBox = Editor<CDoubleSpinBox>("Generation:Absolute:Jumble");
    m_model.RemoveGenerator(m_pLeaves);
    Type(pwBox, "0.5");
    EXPECT_EQ(pwBox->value(), 0.5);
    EXPECT_EQ(m_vUndoRecords.size(), 1u);

    m_model.RemoveGenerator(m_pLimbs);
    // Painted before the sheet is refreshed, while its rows still belong to objects that are gone.
    m_bar.repaint();
    m_bar.RefreshSheet();
    m_bar.RebuildPropertySheet();
    EXPECT_EQ(m_bar.windowTitle(), "Properties");
    EXPECT_FALSE(m_sheet.isVisible());
}

TEST_F(PropertyBar, TheStartPageLeadsToTheModelAndOmitsLinksWithoutAnAddress)
{
    // Nothing has been shown yet; the start page appears once Show() gets an empty selection.
    EXPECT_FALSE(FindButton("Tree properties"));
    Show({});
    EXPECT_FALSE(FindButton("Shop for models"));
    Click(FindButton("Tree properties"));
    EXPECT_TRUE(m_model.GetTreeGenerator()->IsSelected());
    Click(FindButton("Wind properties"));
    EXPECT_TRUE(m_model.GetFan()->IsSelected());
}

TEST_F(PropertyBar, AGroupIsCopiedAndPastedThroughItsMenu)
{
    SetProperty(m_pTrunk, "Spine:Length", 33);
    Show({m_pTrunk});
    // Entry 0 copies the group and entry 1 pastes it.
    ChooseFromMenu("Spine", 0);

    m_document.SelectOnly({m_pLimbs});
    Show({m_pLimbs});
    EXPECT_TRUE(ChooseFromMenu("Spine", 1));
    EXPECT_EQ(GetCurve(m_pLimbs, "Spine:Length").GetCurveValue(), 33.0f);
}

TEST_F(PropertyBar, HeadersStayInViewAndScrollToTheirGroups)
{
    Show({m_pTrunk});
    const auto& vGroups = m_sheet.GetGroups();
    // With revealing off, a click brings the header right up to those pinned above it, however
    // little scrolling would do.
    m_bar.SetGroupClickReveals(false);
    for (const size_t uiGroup : {size_t(6), vGroups.size() - 1})
    {
        Click(vGroups[uiGroup]->GetWidgets().front());
        // Each earlier group keeps one header row at the top, so group 6 comes to rest six rows
        // down.
        const int nTop = static_cast<int>(uiGroup) * CScrollableToolboxItem::s_nRowHeight;
        EXPECT_TRUE(QTest::qWaitFor([&] { return vGroups[uiGroup]->GetGroupRect().top() == nTop; }));

        int nFree = 0;
        for (const CScrollableToolboxItem* pGroup : vGroups)
        {
            // The headers must run down the view in order. bottom() is the last pixel inside a
            // row, so this allows neighbours to share one pixel line.
            EXPECT_GE(pGroup->GetRowRect().top(), nFree);
            nFree = pGroup->GetRowRect().bottom();
        }
        EXPECT_LT(nFree, m_sheet.height());
    }
}

// A click on a header that the view reveals scrolls a group that is mostly out of sight only until its end is seen
// above the headers pinned below it, and any other until its header meets those pinned above it.
TEST_F(PropertyBar, RevealingAGroupScrollsNoFurtherThanItNeeds)
{
    constexpr int c_nRow = CScrollableToolboxItem::s_nRowHeight;
    Show({m_pTrunk});
    const auto& vGroups = m_sheet.GetGroups();
    // Where the end of group k lies once it is seen: each later group has a header pinned below
    // it, which takes one row from the view. With 10 groups and k = 3, that is 6 rows.
    const auto SeenTo = [&](size_t k) {
        return m_sheet.height() + 7 - static_cast<int>(vGroups.size() - k - 1) * c_nRow;
    };

    m_scrollBar.setValue(0);
    size_t k = 1;
    for (; k < vGroups.size(); ++k)
    {
        const QRect& rc = vGroups[k]->GetGroupRect();
        const int nHidden = rc.bottom() - SeenTo(k);
        // Looks for a group that is more than half hidden and whose end comes into view before its
        // header reaches those above. Say rows are 20 high, k is 1, and a group 200 high starts at
        // 201 and ends at 400 while the view reaches to 250. Then 150 pixels are hidden, more than
        // 100, and the header has 181 to go, so the end decides.
        if (nHidden > rc.height() / 2 && nHidden < rc.top() - static_cast<int>(k) * c_nRow)
            break;
    }
    // Without such a group the checks below would prove nothing, and the index would be out of
    // range.
    ASSERT_LT(k, vGroups.size());
    Click(vGroups[k]->GetWidgets().front());
    EXPECT_TRUE(QTest::qWaitFor([&] { return vGroups[k]->GetGroupRect().bottom() == SeenTo(k); }));
    EXPECT_GT(vGroups[k]->GetGroupRect().top(), static_cast<int>(k) * c_nRow);

    // The first group ends in sight: it goes back until its header is at its own place at the top.
    ASSERT_LT(vGroups[0]->GetGroupRect().top(), 0);
    Click(vGroups[0]->GetWidgets().front());
    EXPECT_TRUE(QTest::qWaitFor([&] { return vGroups[0]->GetGroupRect().top() == 0; }));
}

TEST_F(PropertyBar, PinnedHeadersCastShadowsThatDeepenWithWhatTheyCover)
{
    constexpr int c_nRow = CScrollableToolboxItem::s_nRowHeight;
    constexpr int c_nShadow = CScrollableToolboxItem::s_nShadowHeight;
    Show({m_pTrunk});
    const auto& vGroups = m_sheet.GetGroups();
    // The sheet makes the shadow under the top headers first.
    std::vector<const QGroupShadow*> vShadows;
    for (const QObject* pChild : m_sheet.children())
    {
        if (const auto* pShadow = dynamic_cast<const QGroupShadow*>(pChild))
            vShadows.push_back(pShadow);
    }
    ASSERT_EQ(vShadows.size(), 2u);
    const QGroupShadow& top = *vShadows[0];
    const QGroupShadow& bottom = *vShadows[1];

    m_scrollBar.setValue(0);
    const CScrollableToolboxItem& third = *vGroups[2];
    // Measured with the bar at 0, so it is also the distance from the top of the content, which
    // the scroll values below rely on.
    const int nThirdTop = third.GetGroupRect().top();
    // The group must be tall enough to stay under its pinned header at the largest overlap.
    ASSERT_GT(third.GetGroupRect().height(), 4 * c_nRow);

    // The third header is pushed that far below its own place; the shadow is at its full strength from 40 pixels.
    const std::pair<int, int> aOverlaps[] = {{1, 6}, {10, 63}, {39, 248}, {40, 255}, {60, 255}};
    for (const auto& [nOverlap, nStrength] : aOverlaps)
    {
        // Puts the top of the third group nOverlap pixels above the place of its header, two rows
        // down. With rows of 20, a top at 300 and an overlap of 10, the bar goes to 270 and the
        // group starts at 30, while the header stays at 40.
        m_scrollBar.setValue(nThirdTop - 2 * c_nRow + nOverlap);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(vGroups[size_t(i)]->GetRowRect().top(), i * c_nRow) << nOverlap;
        EXPECT_TRUE(top.isVisible()) << nOverlap;
        EXPECT_EQ(top.GetStrength(), nStrength) << nOverlap;
        EXPECT_EQ(top.geometry().top(), third.GetRowRect().bottom() + 1) << nOverlap;

        // Headers are pinned at the bottom too, and the topmost casts a shadow as tall upwards.
        const auto itPinned = std::ranges::find_if(vGroups, [&](const CScrollableToolboxItem* pGroup) {
            // A header above the start of its group is held up by the bottom edge; one pinned at
            // the top is below that start. The first match is the topmost.
            return pGroup->GetRowRect().top() < pGroup->GetGroupRect().top();
        });
        ASSERT_NE(itPinned, vGroups.end()) << nOverlap;
        const int nCovered = (*itPinned)->GetGroupRect().top() - (*itPinned)->GetRowRect().top();
        EXPECT_TRUE(bottom.isVisible()) << nOverlap;
        // The strength grows over two rows and then stays at 255. With rows of 20, 10 covered
        // pixels give 10 * 255 / 20 = 127, and half of that is 63, as for the top shadow; the
        // order of the divisions matters for the rounding.
        EXPECT_EQ(bottom.GetStrength(), std::min(nCovered, 2 * c_nRow) * 255 / c_nRow / 2) << nOverlap;
        EXPECT_EQ(bottom.geometry().bottom(), (*itPinned)->GetRowRect().top() - 1) << nOverlap;
        EXPECT_EQ(bottom.height(), c_nShadow) << nOverlap;
    }

    // With nothing pinned at the bottom, the shadow says that the last group goes on below the view, across all of it.
    m_scrollBar.setValue(m_scrollBar.maximum() - 2 * c_nRow);
    const CScrollableToolboxItem& last = *vGroups.back();
    // The last header is at its own place, so no header is pinned at the bottom.
    ASSERT_EQ(last.GetRowRect().top(), last.GetGroupRect().top());
    EXPECT_TRUE(bottom.isVisible());
    EXPECT_GT(bottom.GetStrength(), 0);
    EXPECT_EQ(bottom.geometry().left(), last.GetGroupRect().left());
    EXPECT_EQ(bottom.geometry().right(), last.GetGroupRect().right() + 2);
    EXPECT_EQ(bottom.geometry().bottom(), m_sheet.viewport()->rect().bottom());

    // The last group now ends within the view, so nothing is left for a shadow to announce.
    m_scrollBar.setValue(m_scrollBar.maximum());
    EXPECT_FALSE(bottom.isVisible());
}

TEST_F(PropertyBar, AScrollEndsWhenItsTargetGoesOutOfRange)
{
    Show({m_pTrunk});
    // Starts a scroll and leaves it running while the next line replaces the rows it was heading
    // for.
    m_sheet.ScrollToItem(m_sheet.GetGroups().back());
    Show({m_model.GetFan()});
    QTest::qWait(200);
    Show({m_pTrunk});
    // A scroll that had survived the change would move the bar again during the wait that follows.
    const int nPosition = m_scrollBar.value();
    QTest::qWait(120);
    EXPECT_EQ(m_scrollBar.value(), nPosition);
}

TEST_F(PropertyBar, RowsAreReusedAndCatchUpWhenTheyComeIntoView)
{
    Show({m_pTrunk});
    Editor<CDoubleSpinBox>("Spine:Length");
    // Takes the row out of view before its value changes, so the refresh may pass over it.
    // Editor() then brings it back, and it must show 12 by that time.
    m_scrollBar.setValue(0);
    SetProperty(m_pTrunk, "Spine:Length", 12);
    m_bar.RefreshSheet();
    EXPECT_EQ(Editor<CDoubleSpinBox>("Spine:Length")->value(), 12);

    const qsizetype nWidgets = m_sheet.findChildren<QWidget*>().size();
    Show({m_pLimbs});
    // Trunk and limbs have the same rows, so changing between them must create no widgets and
    // leave none behind.
    EXPECT_EQ(m_sheet.findChildren<QWidget*>().size(), nWidgets);
}

TEST_F(PropertyBar, TabGoesDownTheRows)
{
    // Rows are reused, so after the leaves the trunk's widgets may have been made in another order
    // than they now stand in. Tab has to follow the rows.
    Show({m_pLeaves});
    Show({m_pTrunk});
    Editor<CDoubleSpinBox>("Spine:Length")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Noted before Editor() is called, which may scroll the sheet.
    QWidget* pFocus = QApplication::focusWidget();
    EXPECT_EQ(pFocus, Editor<CDoubleSpinBox>("Spine:Start angle"));
}

TEST_F(PropertyBar, AnEmbeddedSheetShowsFileNamesAsLabels)
{
    CPropertyOwner owner;
    owner.AddProperty("Input:Text", RylPropertyType::String);
    owner.AddProperty("Input:File", RylPropertyType::Filename);
    // Declared after the owner, so it is destroyed first and never outlives the properties it
    // shows.
    CPropertyContainerWidget widget;
    widget.resize(300, 200);
    widget.SetPropertyContainers({&owner});
    widget.show();
    EXPECT_EQ(widget.GetSheet().GetGroups().front()->GetChildren().size(), 2u);
    // Both rows exist, but just the text has a line edit; the file name is a plain label.
    EXPECT_EQ(std::ranges::count_if(widget.findChildren<QLineEdit*>(), &QWidget::isVisible), 1);

    widget.SetPropertyContainers({});
    EXPECT_TRUE(widget.GetSheet().GetGroups().empty());
}

// A force takes the name of its kind when its type changes, and the title follows.
TEST_F(PropertyBar, TheTitleFollowsTheNameThatAnEditGivesTheObject)
{
    CForceObject* pForce = AddForce(m_model, EForceType::Magnet);
    Show({pForce});
    const std::string strBefore = m_bar.windowTitle().toStdString();
    EXPECT_EQ(strBefore, "Properties - " + pForce->GetName());

    pForce->SetForceType(EForceType::Twist);
    // The new type is set on the force directly, not through the bar, so the title catches up when
    // the application idles.
    Idle();
    // Makes sure that the name did change; otherwise the next check would pass with a title that
    // was never updated.
    EXPECT_NE(m_bar.windowTitle().toStdString(), strBefore);
    EXPECT_EQ(m_bar.windowTitle().toStdString(), "Properties - " + pForce->GetName());
}
