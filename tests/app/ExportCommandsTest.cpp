#include "app/EditorDocks.h"
#include "assets/Assets.h"
#include "editors/assets/AssetMaterialPane.h"
#include "support/app/MainWindowFixture.h"
#include "support/tree_window/ModalAnswer.h"

#include <QCheckBox>
#include <QDoubleSpinBox>

namespace
{
class ExportCommands : public CMainWindowFixture
{
protected:
    // The entry of the main menus that has that text.
    QAction& Entry(const QString& strText) const
    {
        for (QAction* pAction : m_pMain->menuBar()->findChildren<QAction*>())
        {
            if (pAction->text().remove('&') == strText)
                return *pAction;
        }
        throw std::out_of_range("No menu entry " + strText.toStdString());
    }

    CTempFolder m_folder;
};
} // namespace

TEST_F(ExportCommands, AnExportedMaterialIsOfferedToPasteWithItsMaps)
{
    m_pMain->m_strPath = QString::fromStdString(m_folder.Path("bark.tga"));
    AnswerNextDialog([](QDialog& dialog) {
        FindField<QCheckBox>(dialog, "Keep aspect ratio").setChecked(false);
        FindField<QDoubleSpinBox>(dialog, "Width").setValue(32);
        FindField<QDoubleSpinBox>(dialog, "Height").setValue(32);
    });
    Entry("Export material...").trigger();
    Settle();

    CAssetMaterialPane& pane = m_pMain->GetDocks().GetMaterialPane();
    const QList<QAction*> vActions = pane.findChildren<QAction*>();
    const auto itPaste =
        std::ranges::find(vActions, QString("Paste to new material"), [](QAction* p) { return p->text(); });
    ASSERT_NE(itPaste, vActions.end());
    ASSERT_TRUE((*itPaste)->isEnabled());
    (*itPaste)->trigger();
    Settle();

    const std::vector<SAssetMaterial>& vMaterials = Model().GetAssets().GetMaterials();
    ASSERT_FALSE(vMaterials.empty());
    const SAssetMaterial& pasted = vMaterials.back();
    EXPECT_EQ(pasted.Name, "bark");
    for (const auto& [eLayer, pszFile] : {std::pair(LAYER_DIFFUSE, "bark.tga"),
                                          {LAYER_NORMAL, "bark_Normal.tga"},
                                          {LAYER_SPECULAR, "bark_Spec.tga"},
                                          {LAYER_DETAIL, ""}})
    {
        EXPECT_EQ(pasted.Layers[eLayer].Filename, *pszFile ? m_folder.Path(pszFile) : "") << pszFile;
    }
}
