// A user who does at random whatever the main window offers, from a seed, and checks after every step that the
// documents still hold together: that undo and redo give back what was, and that a saved file loads as it was saved.
// QUERCORIA_RANDOM_USER_SEED and QUERCORIA_RANDOM_USER_STEPS make a longer run of it, to be run by hand:
//   QUERCORIA_RANDOM_USER_SEED=7 QUERCORIA_RANDOM_USER_STEPS=5000 build-sanitize/bin/app_tests --gtest_filter='Random*'
#include "app/console/Console.h"
#include "app/documents/DocumentTabs.h"
#include "assets/Assets.h"
#include "editors/properties/ScrollableToolboxItem.h"
#include "framework/files/Files.h"
#include "framework/properties/SplineProperty.h"
#include "support/app/MainWindowFixture.h"
#include "support/model/DocumentFixture.h"
#include "tree_window/TreeWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace
{
int GetSetting(const char* pszName, int nDefault)
{
    const QByteArray value = qgetenv(pszName);
    bool bNumber = false;
    const int nValue = value.toInt(&bNumber);
    return bNumber ? nValue : nDefault;
}

// A line that holds one element and its value, "<Tag>value</Tag>", indented. The lines of skins run to megabytes, too
// long for std::regex, which recurses once a character.
struct SElementLine
{
    std::string_view m_strOpening; // with the indent
    std::string_view m_strTag;
    std::string_view m_strValue;
    std::string_view m_strClosing;
};

std::optional<SElementLine> SplitElementLine(std::string_view strLine)
{
    const size_t uiOpen = strLine.find_first_not_of(" \t");
    const size_t uiTagEnd = strLine.find('>');
    const size_t uiClose = strLine.rfind("</");
    if (uiOpen == std::string_view::npos || strLine[uiOpen] != '<' || uiTagEnd == std::string_view::npos ||
        uiClose == std::string_view::npos || uiClose < uiTagEnd || !strLine.ends_with('>'))
        return std::nullopt;
    const std::string_view strTag = strLine.substr(uiOpen + 1, uiTagEnd - uiOpen - 1);
    if (strTag.empty() || strTag.find_first_of(" /") != std::string_view::npos)
        return std::nullopt;
    return SElementLine{.m_strOpening = strLine.substr(0, uiTagEnd + 1),
                        .m_strTag = strTag,
                        .m_strValue = strLine.substr(uiTagEnd + 1, uiClose - uiTagEnd - 1),
                        .m_strClosing = strLine.substr(uiClose)};
}

// Curve offsets that are all zero, and the names of nodes.
bool IsLeftOut(const SElementLine& element)
{
    const std::string_view strValue = element.m_strValue;
    if (element.m_strTag == "NumControlPointOffsets")
        return !strValue.empty() && std::ranges::all_of(strValue, [](char c) { return std::isdigit(c) != 0; });
    if (element.m_strTag == "ControlPointOffsets")
        return strValue.starts_with('A') &&
               strValue.find_first_not_of('=', strValue.find_first_not_of('A')) == std::string_view::npos;
    if (element.m_strTag == "Name")
    {
        const size_t uiNode = strValue.find("_node_(");
        return uiNode != std::string_view::npos && strValue.ends_with(')') && uiNode + 7 < strValue.size();
    }
    return false;
}

bool IsSpreadList(std::string_view strTag)
{
    static const std::set<std::string_view> c_setTags = {"CollisionOffset", "Positions", "Normals",
                                                         "Binormals",       "Tangents",  "LodPositions"};
    return c_setTags.contains(strTag);
}

bool IsAnchor(std::string_view strTag)
{
    return strTag == "AnchorX" || strTag == "AnchorY" || strTag == "AnchorZ";
}

// The lines of a model file but what a load need not give back: the wind's parameters, which are written for the
// compiler, never read, and brought up to date when a view hands the fan over; the identities of links, forces and
// collision objects, which a load gives anew; curve offsets that are all zero, which a node writes as none or as
// zeros; and the names of nodes, which tell where a node first stood, and which a node that grows anew after a load
// takes before it is placed (an open question).
// A leaf's collision offset is written to the bit, but the spread that a load runs again starts from positions read
// to six digits: the offsets, and the skins' positions, frames and anchors that they move, go to their own list, to be
// compared to that precision.
std::vector<std::string> ReadLines(const std::string& strPath, std::vector<float>* pvOffsets = nullptr)
{
    std::vector<std::string> vLines;
    std::istringstream text(ReadGzipFile(strPath).value_or(""));
    bool bInWind = false;
    bool bNewIdentity = false;
    for (std::string strLine; std::getline(text, strLine);)
    {
        const bool bIdentity = strLine.find("<GUID>") != std::string::npos;
        bInWind = (bInWind || strLine == "\t<Wind>") && strLine != "\t</Wind>";
        const std::optional<SElementLine> element = SplitElementLine(strLine);
        if (!bInWind && !(bIdentity && bNewIdentity) && !(element && IsLeftOut(*element)))
        {
            if (pvOffsets && element && IsSpreadList(element->m_strTag))
            {
                const QByteArray bytes = QByteArray::fromBase64(
                    QByteArray(element->m_strValue.data(), qsizetype(element->m_strValue.size())));
                std::vector<float> vValues(size_t(bytes.size()) / sizeof(float));
                std::memcpy(vValues.data(), bytes.data(), vValues.size() * sizeof(float));
                pvOffsets->insert(pvOffsets->end(), vValues.begin(), vValues.end());
                strLine = std::string(element->m_strOpening).append(element->m_strClosing);
            }
            else if (pvOffsets && element && IsAnchor(element->m_strTag))
            {
                pvOffsets->push_back(std::stof(std::string(element->m_strValue)));
                strLine = std::string(element->m_strOpening).append(element->m_strClosing);
            }
            vLines.push_back(strLine);
        }
        bNewIdentity = strLine.ends_with("<Force>") || strLine.ends_with("<CollisionObject>") ||
                       strLine.ends_with("<Link>") || (bNewIdentity && !bIdentity);
    }
    return vLines;
}

// How near a spread leaf's position comes back, in the tree's units, from positions read to six digits.
constexpr float c_fSpreadPrecision = 1e-4f;

// A tree that grows fast enough for a step to take a moment, whatever the user does to it.
constexpr size_t c_uiMostGenerators = 12;
constexpr int c_nMostNodes = 3000;

// A document without a view culls its leaves in space, while the window culls them in its view when the tree asks
// for that: loaded to be checked, a file takes the view of the window that saved it.
class CDocumentInView : public CTreeDocument
{
public:
    explicit CDocumentInView(const CTreeWindow& window) : m_window(window) {}
    const SCameraView* GetActiveView() const override { return m_window.GetActiveView(); }

private:
    const CTreeWindow& m_window;
};

class RandomUserTest : public CMainWindowFixture
{
protected:
    void SetUp() override
    {
        // New generators draw their seeds from the clock, which no replay could repeat.
        CGenerator::SetSeedSource(uint32_t(m_nSeed));
        CMainWindowFixture::SetUp();
        // A menu or a dialog that opens is answered at random, as it may run an event loop of its own.
        // The answer comes after the timer's turn, since a timer does not fire again in the loop of a dialog that its
        // own answer opens.
        m_cAnswers.callOnTimeout([this] {
            if (std::exchange(m_bAnswering, true))
                return;
            // The timer is the answer's context, so that an answer still waiting when the test ends is dropped.
            QTimer::singleShot(0, &m_cAnswers, [this] {
                m_bAnswering = false;
                if (auto* pwMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                    AnswerMenu(*pwMenu);
                else if (auto* pwDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    AnswerDialog(*pwDialog);
            });
        });
        m_cAnswers.start(20);
    }

    // Errors are what the log is for.
    void TearDown() override {}

    static int Pick(int nCount, std::mt19937& random)
    {
        return nCount <= 1 ? 0 : std::uniform_int_distribution<int>(0, nCount - 1)(random);
    }
    int Pick(int nCount) { return Pick(nCount, m_random); }
    bool Chance(double dProbability) { return std::bernoulli_distribution(dProbability)(m_random); }
    QPoint Anywhere(const QWidget& widget) { return {Pick(widget.width()), Pick(widget.height())}; }

    CGenerator* AnyGenerator()
    {
        const auto& vGenerators = Model().m_vGenerators;
        return vGenerators.empty() ? nullptr : vGenerators[size_t(Pick(int(vGenerators.size())))];
    }

    // The menu entry whose text starts so, when it is enabled.
    QAction* FindEntry(const QString& strStart) const
    {
        for (const QMenu* pMenu : m_pMain->menuBar()->findChildren<QMenu*>())
        {
            for (QAction* pAction : pMenu->actions())
            {
                const QString strText = pAction->text().remove('&').section('\t', 0, 0);
                if (!pAction->menu() && pAction->isEnabled() && strText.startsWith(strStart))
                    return pAction;
            }
        }
        return nullptr;
    }

    // A random entry, with the keys: a submenu that it opens is answered next.
    void AnswerMenu(QMenu& menu)
    {
        QList<QAction*> vEntries;
        for (QAction* pAction : menu.actions())
        {
            if (pAction->isEnabled() && pAction->isVisible() && !pAction->isSeparator() && IsAllowed(pAction->text()))
                vEntries.append(pAction);
        }
        if (vEntries.isEmpty())
        {
            menu.close();
            return;
        }
        QAction* pChosen = vEntries[Pick(int(vEntries.size()), m_answers)];
        Log("  chose " + pChosen->text().toStdString());
        menu.setActiveAction(pChosen);
        QTest::keyClick(&menu, pChosen->menu() ? Qt::Key_Right : Qt::Key_Return);
    }

    // Any of its buttons, or closed.
    void AnswerDialog(QDialog& dialog)
    {
        QList<QAbstractButton*> vButtons;
        for (QAbstractButton* pwButton : dialog.findChildren<QAbstractButton*>())
        {
            if (pwButton->isVisible() && pwButton->isEnabled() && !qobject_cast<QCheckBox*>(pwButton))
                vButtons.append(pwButton);
        }
        Log("  answered " + dialog.windowTitle().toStdString());
        const int nChoice = Pick(int(vButtons.size()) + 1, m_answers);
        if (nChoice < vButtons.size())
            vButtons[nChoice]->click();
        else
            dialog.close();
    }

    // Waits until every menu and dialog is answered, including the box of an alert that the console raises with its
    // next update, so that the next step finds the same window whatever the timing.
    void Answered()
    {
        const auto IsAnswered = [this] {
            return !QApplication::activePopupWidget() && !QApplication::activeModalWidget() &&
                   !m_pMain->GetConsole().IsUpdatePending();
        };
        do
        {
            EXPECT_TRUE(QTest::qWaitFor(IsAnswered, 10000));
            Settle();
        } while (!IsAnswered() && !HasFailure());
    }

    // Some entries only grow the tree beyond what a step may take.
    bool IsAllowed(const QString& strEntry) const
    {
        return Model().m_vGenerators.size() < c_uiMostGenerators ||
               !(strEntry.contains("generator") || strEntry.contains("Template") || strEntry.contains("template"));
    }

    // Keeps the last steps, to be shown when one fails.
    void Log(std::string strLine)
    {
        m_vLog.push_back(std::move(strLine));
        if (m_vLog.size() > 40)
            m_vLog.pop_front();
    }

    // ---- What the user does ----

    void ClickCard()
    {
        if (CGenerator* pGenerator = AnyGenerator())
            Click(At(pGenerator), Chance(0.3) ? Qt::ControlModifier : Qt::NoModifier);
    }

    void ClickEditor() { Click(Anywhere(*View())); }

    void DragCard()
    {
        CGenerator* pFrom = AnyGenerator();
        CGenerator* pTo = AnyGenerator();
        if (pFrom && pTo)
            Drag(At(pFrom), Chance(0.7) ? At(pTo) : Anywhere(*View()), Chance(0.8) ? Qt::LeftButton : Qt::MiddleButton);
    }

    void OpenCardMenu()
    {
        if (CGenerator* pGenerator = AnyGenerator())
        {
            m_pMain->m_strPath = QString::fromStdString(m_folder.Path("bough.qnp"));
            QTest::mouseClick(View(), Qt::RightButton, {}, At(pGenerator));
            Answered();
        }
    }

    void DragInView()
    {
        QWidget& view = *Window().GetHostWidget();
        const Qt::MouseButton aeButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        const Qt::MouseButton eButton = aeButtons[Pick(3)];
        const Qt::KeyboardModifiers aeModifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                                     Qt::AltModifier};
        const Qt::KeyboardModifiers eModifiers = aeModifiers[Pick(4)];
        const QPoint ptFrom = Anywhere(view);
        QTest::mousePress(&view, eButton, eModifiers, ptFrom);
        for (int nMove = 0; nMove < 3; ++nMove)
        {
            QMouseEvent move(QEvent::MouseMove, Anywhere(view), view.mapToGlobal(ptFrom), Qt::NoButton, eButton,
                             eModifiers);
            QApplication::sendEvent(&view, &move);
            QTest::qWait(5);
        }
        QTest::mouseRelease(&view, eButton, eModifiers, Anywhere(view));
        if (eButton == Qt::RightButton)
            Answered();
        Settle();
    }

    void ClickInView()
    {
        QWidget& view = *Window().GetHostWidget();
        QTest::mouseClick(&view, Qt::LeftButton, Chance(0.3) ? Qt::ControlModifier : Qt::NoModifier, Anywhere(view));
        Settle();
    }

    // Types a value into a field of the property bar, picks a choice or flips a switch.
    void EditProperty()
    {
        QWidget* pwBar = m_pMain->findChild<QDockWidget*>("Properties");
        QList<QWidget*> vFields;
        for (QWidget* pwField : pwBar->findChildren<QWidget*>())
        {
            const bool bField = qobject_cast<QAbstractSpinBox*>(pwField) || qobject_cast<QComboBox*>(pwField) ||
                                qobject_cast<QCheckBox*>(pwField);
            if (bField && pwField->isVisible() && pwField->isEnabled())
                vFields.append(pwField);
        }
        if (vFields.isEmpty())
            return;
        QWidget* pwField = vFields[Pick(int(vFields.size()))];
        const std::string strField = std::string("  field ") + pwField->metaObject()->className() + " " +
                                     pwField->objectName().toStdString() + " of " + DescribeProperty(*pwField);
        QString strTyped;
        if (auto* pwCheck = qobject_cast<QCheckBox*>(pwField))
            pwCheck->click();
        else if (auto* pwChoice = qobject_cast<QComboBox*>(pwField))
            pwChoice->setCurrentIndex(Pick(pwChoice->count()));
        else if (auto* pwNumber = qobject_cast<QDoubleSpinBox*>(pwField))
            strTyped = pwNumber->textFromValue(Near(pwNumber->value(), pwNumber->minimum(), pwNumber->maximum()));
        else if (auto* pwWhole = qobject_cast<QSpinBox*>(pwField))
            strTyped = QString::number(int(Near(pwWhole->value(), pwWhole->minimum(), pwWhole->maximum())));
        Log(strField + (strTyped.isEmpty() ? "" : ": typed " + strTyped.toStdString()));
        if (!strTyped.isEmpty())
            Type(pwField, strTyped);
        Settle();
    }

    // The name of the property whose row holds the field, and whether a curve's row shows its variance.
    static std::string DescribeProperty(const QWidget& field)
    {
        const auto* pwSheet = qobject_cast<const CScrollableToolbox*>(field.parentWidget()->parentWidget());
        std::vector<const CScrollableToolboxItem*> vItems;
        if (pwSheet)
            vItems.assign(pwSheet->GetGroups().begin(), pwSheet->GetGroups().end());
        while (!vItems.empty())
        {
            const CScrollableToolboxItem* pItem = vItems.back();
            vItems.pop_back();
            const RylProperty* pProperty = pItem->GetProperty();
            if (pProperty && std::ranges::count(pItem->GetWidgets(), &field) > 0)
            {
                const bool bVariance = dynamic_cast<const CSplineProperty*>(pProperty) && pwSheet->ShowsVariance();
                return pProperty->GetName() + (bVariance ? " (variance)" : "");
            }
            vItems.insert(vItems.end(), pItem->GetChildren().begin(), pItem->GetChildren().end());
        }
        return "no property";
    }

    // Mostly a value of the same size, sometimes an end of the range.
    double Near(double dValue, double dMin, double dMax)
    {
        if (Chance(0.1))
            return Chance(0.5) ? dMin : std::min(dMax, dValue * 4 + 4);
        const double dSpread = std::abs(dValue) + 1;
        return std::clamp(dValue + std::uniform_real_distribution<double>(-dSpread, dSpread)(m_random), dMin, dMax);
    }

    static void Type(QWidget* pwField, const QString& strText)
    {
        pwField->setFocus();
        QTest::keyClick(pwField, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pwField, strText);
        QTest::keyClick(pwField, Qt::Key_Return);
    }

    void DropAsset()
    {
        CAssets& assets = Model().GetAssets();
        if (Chance(0.3) || assets.GetMaterials().empty())
        {
            assets.AddMaterial("Material " + std::to_string(m_nStep));
            Model().OnMaterialsChanged(/*bGenerators=*/true, /*bNodes=*/true);
        }
        const std::vector<SAssetMaterial>& vMaterials = assets.GetMaterials();
        const int nIndex = Pick(int(vMaterials.size()));
        if (CGenerator* pGenerator = AnyGenerator())
        {
            DropOn(pGenerator, {EAssetKind::Material, nIndex, vMaterials[size_t(nIndex)].ID});
            Answered();
        }
    }

    void RunEditEntry()
    {
        static const QString c_astrEntries[] = {"Undo",       "Redo",           "Cut",           "Copy",
                                                "Paste",      "Paste into",     "Duplicate",     "Delete",
                                                "Select all", "Undo selection", "Redo selection"};
        const QString& strEntry = c_astrEntries[Pick(int(std::size(c_astrEntries)))];
        if (!IsAllowed(strEntry == "Paste" || strEntry == "Duplicate" ? "generator" : strEntry))
            return;
        if (QAction* pAction = FindEntry(strEntry))
        {
            Log("  entry " + pAction->text().toStdString());
            pAction->trigger();
            Settle();
        }
    }

    void SaveAs()
    {
        const std::string strPath = m_folder.Path("model" + std::to_string(Pick(3)) + ".qzh");
        m_pMain->m_strPath = QString::fromStdString(strPath);
        if (QAction* pAction = FindEntry("Save as..."))
        {
            pAction->trigger();
            Settle();
            if (!Window().IsModified() && Window().GetFilename() == strPath)
                CheckLoadsAsSaved(strPath);
        }
    }

    void OpenOrClose()
    {
        const int nChoice = Pick(4);
        if (nChoice == 0 && m_pMain->GetTabs().count() > 1)
            m_pMain->GetFiles().Close(Window());
        else if (nChoice == 1 && m_pMain->GetTabs().count() < 3)
            m_pMain->GetFiles().New();
        else if (nChoice == 2)
        {
            const std::string strPath = m_folder.Path("model" + std::to_string(Pick(3)) + ".qzh");
            if (FileExists(strPath) && m_pMain->GetTabs().count() < 3)
                m_pMain->GetFiles().OpenFile(QString::fromStdString(strPath));
        }
        else
            m_pMain->GetTabs().setCurrentIndex(Pick(m_pMain->GetTabs().count()));
        Settle();
    }

    // ---- What must hold ----

    // The file holds numbers to six digits, so the model it loads differs from the one saved in the last digits:
    // but it grows as many nodes, and saved again it gives the same file.
    void CheckLoadsAsSaved(const std::string& strPath)
    {
        CDocumentInView document(Window());
        ASSERT_TRUE(document.Load(strPath));
        ASSERT_TRUE(document.m_cTreeModel.ComputeAndCull());
        EXPECT_EQ(DescribeDocument(document.m_cTreeModel).size(), DescribeDocument(Model()).size());
        const std::string strAgain = m_folder.Path("again.qzh");
        ASSERT_TRUE(document.Save(strAgain));
        std::vector<float> vOffsetsAgain;
        std::vector<float> vOffsets;
        EXPECT_TRUE(IsSameTree(ReadLines(strAgain, &vOffsetsAgain), ReadLines(strPath, &vOffsets)))
            << "the file does not load as it was saved";
        ASSERT_EQ(vOffsetsAgain.size(), vOffsets.size());
        const auto [itAgain, itSaved] = std::ranges::mismatch(vOffsetsAgain, vOffsets, [](float fA, float fB) {
            return fA == fB || std::abs(fA - fB) <= c_fSpreadPrecision;
        });
        EXPECT_TRUE(itAgain == vOffsetsAgain.end())
            << "a position loads as " << *itAgain << " where " << *itSaved << " was saved";
    }

    // Undoes the last step and redoes it, and compares both with what was.
    void CheckUndoAndRedo(const std::vector<std::string>& vBefore)
    {
        const std::vector<std::string> vAfter = DescribeDocument(Model());
        Window().Undo();
        SysApp().RequestRedrawAll();
        Settle();
        EXPECT_TRUE(IsSameTree(DescribeDocument(Model()), vBefore)) << "undo does not give back what was";
        ASSERT_GT(Window().GetRedoCount(), 0u);
        Window().Redo();
        SysApp().RequestRedrawAll();
        Settle();
        EXPECT_TRUE(IsSameTree(DescribeDocument(Model()), vAfter)) << "redo does not give back what was done";
    }

    // Every node that grows stands somewhere.
    testing::AssertionResult StandsSomewhere() const
    {
        for (const CNode* pNode : GetNodesInTreeOrder(Model()))
        {
            const RylVector3 vecPosition = pNode->GetStartPosition();
            if (!pNode->IsDormant() &&
                !(std::isfinite(vecPosition.x) && std::isfinite(vecPosition.y) && std::isfinite(vecPosition.z)))
                return testing::AssertionFailure() << pNode->GetName() << " has no position";
        }
        return testing::AssertionSuccess();
    }

    bool IsTooLarge() const
    {
        int nNodes = 0;
        for (const CGenerator* pGenerator : Model().m_vGenerators)
            nNodes += int(pGenerator->GetNodeCount());
        return nNodes > c_nMostNodes;
    }

    void Run(int nSteps)
    {
        using Action = void (RandomUserTest::*)();
        const struct
        {
            const char* m_pszName;
            Action m_pfnAction;
            int m_nWeight;
        } aActions[] = {
            {"click a card", &RandomUserTest::ClickCard, 6},
            {"click in the editor", &RandomUserTest::ClickEditor, 2},
            {"drag a card", &RandomUserTest::DragCard, 4},
            {"open a card's menu", &RandomUserTest::OpenCardMenu, 4},
            {"drag in the view", &RandomUserTest::DragInView, 4},
            {"click in the view", &RandomUserTest::ClickInView, 2},
            {"edit a property", &RandomUserTest::EditProperty, 10},
            {"drop an asset", &RandomUserTest::DropAsset, 2},
            {"run an edit entry", &RandomUserTest::RunEditEntry, 8},
            {"save as", &RandomUserTest::SaveAs, 1},
            {"open, close or switch", &RandomUserTest::OpenOrClose, 1},
        };
        std::vector<int> vWeights;
        for (const auto& action : aActions)
            vWeights.push_back(action.m_nWeight);
        std::discrete_distribution<int> chooseAction(vWeights.begin(), vWeights.end());

        for (m_nStep = 0; m_nStep < nSteps && !HasFailure(); ++m_nStep)
        {
            const auto& action = aActions[chooseAction(m_random)];
            Log(std::to_string(m_nStep) + " " + action.m_pszName);

            if (!m_pMain->GetActiveTreeWindow())
                m_pMain->GetFiles().New();
            const std::vector<std::string> vBefore = DescribeDocument(Model());
            const size_t uiUndoCount = Window().GetUndoCount();
            CTreeWindow* pWindow = &Window();
            (this->*action.m_pfnAction)();
            Answered();
            if (!m_pMain->GetActiveTreeWindow())
                continue;

            EXPECT_TRUE(IsConsistent(Model()));
            EXPECT_TRUE(StandsSomewhere());
            const bool bRecorded = pWindow == &Window() && Window().GetUndoCount() == uiUndoCount + 1;
            if (bRecorded && Chance(0.3))
                CheckUndoAndRedo(vBefore);
            if (IsTooLarge())
            {
                Log("  too large, undone");
                Window().Undo();
                Settle();
            }
        }
        if (HasFailure())
        {
            std::string strLog;
            for (const std::string& strLine : m_vLog)
                strLog += strLine + '\n';
            ADD_FAILURE() << "seed " << m_nSeed << ", the last steps:\n" << strLog;
        }
    }

    const int m_nSeed = GetSetting("QUERCORIA_RANDOM_USER_SEED", 1);
    std::mt19937 m_random{uint32_t(m_nSeed)};
    std::mt19937 m_answers{uint32_t(m_nSeed) + 1};
    QTimer m_cAnswers;
    bool m_bAnswering = false;
    std::deque<std::string> m_vLog;
    int m_nStep = 0;
};
} // namespace

TEST_F(RandomUserTest, KeepsTheDocumentsWholeWhateverTheUserDoes)
{
    Run(GetSetting("QUERCORIA_RANDOM_USER_STEPS", 300));
}
