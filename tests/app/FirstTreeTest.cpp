// What a new user does in the first minutes, through the menus, the panes and the mouse of the real program.
#include "app/EditorDocks.h"
#include "assets/Assets.h"
#include "editors/curves/SplineButton.h"
#include "editors/curves/SplineEditorDialog.h"
#include "support/app/ImageChecks.h"
#include "support/app/MainWindowFixture.h"
#include "support/editors/PropertyBarFixture.h"
#include "support/model/ModelFixture.h"
#include "support/tree_window/ModalAnswer.h"

#include <QComboBox>
#include <QImage>

namespace
{
class FirstTreeTest : public CMainWindowFixture
{
protected:
    CGenerator* AddTemplate(const CGenerator* pParent, const QString& strFolder, const QString& strName) const
    {
        ChooseOn(pParent, {"Add generator", strFolder, strName});
        return Model().m_vGenerators.back();
    }

    // The first curve button of a row of the property bar, once a click on its group's header has brought it into
    // view.
    CSplineButton* CurveButton(const QString& strGroup, const QString& strRow) const
    {
        const CScrollableToolbox& sheet = m_pMain->GetDocks().GetPropertyBar()->GetSheet();
        const auto Find = [&]() -> CSplineButton* {
            const CScrollableToolboxItem* pRow = FindSheetItem(sheet, strGroup + ":" + strRow);
            for (QWidget* pwWidget : pRow ? pRow->GetWidgets() : std::vector<QWidget*>())
            {
                if (auto* pwButton = qobject_cast<CSplineButton*>(pwWidget))
                    return pwButton;
            }
            return nullptr;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return FindSheetItem(sheet, strGroup) != nullptr; }, 5000));
        if (const CScrollableToolboxItem* pGroup = FindSheetItem(sheet, strGroup))
        {
            for (QWidget* pwWidget : pGroup->GetWidgets())
            {
                if (pwWidget->objectName() == "PropertyGroupButton")
                    QTest::mouseClick(pwWidget, Qt::LeftButton);
            }
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return Find() != nullptr; }, 5000));
        return Find();
    }

    void UndoFromTheEditMenu() const
    {
        const auto* pwEdit = m_pMain->menuBar()->findChild<QMenu*>();
        for (const QMenu* pwMenu : m_pMain->menuBar()->findChildren<QMenu*>())
            pwEdit = pwMenu->title() == "&Edit" ? pwMenu : pwEdit;
        for (QAction* pAction : pwEdit->actions())
        {
            if (pAction->text().remove('&').startsWith("Undo ") && pAction->isEnabled())
                return pAction->trigger(), Settle();
        }
        ADD_FAILURE() << "nothing to undo";
    }

    std::string Path(const char* pszName) const { return m_folder.Path(pszName); }
};

bool UsesMaterial(const CGenerator& generator, int nMaterial)
{
    SUsedAssets used;
    generator.MarkUsedAssets(used);
    return used.Materials.contains(nMaterial);
}

} // namespace

TEST_F(FirstTreeTest, GrowsDressesShapesSavesReopensAndExportsATree)
{
    // A trunk, limbs and leaves from the Add menu's templates.
    CGenerator* pTrunk = AddTemplate(Model().GetTreeGenerator(), "Trunks", "Broadleaf");
    CGenerator* pLimbs = AddTemplate(pTrunk, "Branches", "Spreading limbs");
    CGenerator* pLeaves = AddTemplate(pLimbs, "Leaves", "Cards");
    ASSERT_EQ(Model().m_vGenerators.size(), 4u);
    EXPECT_GT(pLimbs->GetNodeCount(), 1u);
    EXPECT_GT(pLeaves->GetNodeCount(), pLimbs->GetNodeCount());

    // The templates bring their bark and leaves, each once.
    ASSERT_EQ(Model().GetAssets().GetMaterials().size(), 2u);
    EXPECT_TRUE(UsesMaterial(*pLimbs, Model().GetAssets().GetMaterials().front().ID));
    EXPECT_TRUE(UsesMaterial(*pLeaves, Model().GetAssets().GetMaterials().back().ID));

    // Another bark material, imported and dropped on the trunk, which has no other surface to choose.
    m_pMain->m_strPath =
        QString::fromStdString(SysApp().GetApplicationFolder() + "/../samples/textures/bark_ringed.jpg");
    Trigger("Import material...");
    ASSERT_EQ(Model().GetAssets().GetMaterials().size(), 3u);
    const int nBark = Model().GetAssets().GetMaterials().back().ID;
    DropOn(pTrunk, {EAssetKind::Material, 0, nBark});
    EXPECT_TRUE(UsesMaterial(*pTrunk, nBark));

    // The limbs' length along the trunk (a share of the trunk's, in this template), shaped in the curve editor, and
    // taken back.
    Click(At(pLimbs));
    const std::vector<std::string> vBefore = DescribeTree(Model());
    const RylBezierSpline curveBefore = *GetCurve(pLimbs, "Spine:Length %").GetParentSpline();
    CSplineButton* pwCurve = CurveButton("Spine", "Length %");
    ASSERT_TRUE(pwCurve);
    QTest::mouseClick(pwCurve, Qt::LeftButton);
    auto& pwPresets = *m_pMain->GetDocks().GetCurveEditor().findChild<QComboBox*>("m_pwPresets");
    emit pwPresets.activated(int(ECurvePreset::Bell));
    SysApp().RequestRedrawAll();
    Settle();
    EXPECT_NE(*GetCurve(pLimbs, "Spine:Length %").GetParentSpline(), curveBefore);
    EXPECT_FALSE(IsSameTree(DescribeTree(Model()), vBefore));
    UndoFromTheEditMenu();
    SysApp().RequestRedrawAll();
    Settle();
    EXPECT_EQ(*GetCurve(pLimbs, "Spine:Length %").GetParentSpline(), curveBefore);
    EXPECT_TRUE(IsSameTree(DescribeTree(Model()), vBefore));

    // Saved, closed and opened again, the tree is whole.
    m_pMain->m_strPath = QString::fromStdString(Path("first.qzh"));
    Trigger("Save");
    EXPECT_FALSE(Window().IsModified());
    Trigger("Close");
    Trigger("Open...");
    ASSERT_EQ(Model().m_vGenerators.size(), 4u);
    SysApp().RequestRedrawAll();
    Settle();
    EXPECT_TRUE(IsSameTree(DescribeTree(Model()), vBefore));
    EXPECT_TRUE(UsesMaterial(*Model().m_vGenerators[1], nBark));

    // And what the view shows becomes an image.
    m_pMain->m_strPath = QString::fromStdString(Path("first.png"));
    AnswerNextDialog([](QDialog&) {});
    Trigger("Export image...");
    const QImage image(m_pMain->m_strPath);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(ShowsSomething(image));
}
