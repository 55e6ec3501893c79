/*
 * Triggers the export entries of the main menus and checks the result on disk, in the material
 * pane, in the status bar, in the console or in a message box. A test first puts the target path
 * in m_strPath and hands AnswerNextDialog what to do with the dialog, because the dialog opens
 * while the entry is being triggered. Then it triggers the entry, lets the window settle and
 * looks. The cage test also reads its file back and compares it with the cage in the model.
 */
#include "app/EditorDocks.h"
#include "app/console/Console.h"
#include "assets/Assets.h"
#include "assets/formats/ObjMesh.h"
#include "assets/formats/TextMesh.h"
#include "editors/assets/AssetMaterialPane.h"
#include "framework/files/Files.h"
#include "framework/text/RylTextScanner.h"
#include "support/app/MainWindowFixture.h"
#include "support/model/SubDivTrees.h"
#include "support/tree_window/ModalAnswer.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

namespace
{
// The smallest chain used here that yields a cage: two levels of SubDiv generators, the first
// linked to a Cage generator, which is linked to the tree. Links name their ends by GUID, so these
// must match the generators above.
constexpr char c_szCageModel[] = R"(<Quercoria><Window/>
<Generators>
  <Generator Type="Tree"><Name>Tree</Name><GUID>tree</GUID></Generator>
  <Generator Type="Cage"><Name>Cage</Name><GUID>cage</GUID></Generator>
  <Generator Type="SubDiv"><Name>Trunk</Name><GUID>trunk</GUID></Generator>
  <Generator Type="SubDiv"><Name>Limbs</Name><GUID>limbs</GUID></Generator>
</Generators>
<Links>
  <Link><SourceGUID>tree</SourceGUID><TargetGUID>cage</TargetGUID></Link>
  <Link><SourceGUID>cage</SourceGUID><TargetGUID>trunk</TargetGUID></Link>
  <Link><SourceGUID>trunk</SourceGUID><TargetGUID>limbs</TargetGUID></Link>
</Links>
</Quercoria>)";

// Crosses the two diagonals, so all four corners count even if the quad is not flat. Corners
// (0,0), (1,0), (1,1), (0,1) give diagonals (-1,-1) and (1,-1), whose cross product points along
// +z: counter-clockwise corners face the viewer.
RylVector3 GetFaceNormal(const SAssetMeshLod& lod, size_t uiQuad)
{
    // Each quad owns four indices in a row; quad 3 has 12 to 15.
    const auto At = [&](size_t k) { return lod.Vertices[lod.QuadIndices[4 * uiQuad + k]].Position; };
    return Normalized(Cross(At(0) - At(2), At(1) - At(3)));
}

RylVector3 GetFaceCentre(const SAssetMeshLod& lod, size_t uiQuad)
{
    RylVector3 vecSum;
    for (size_t k = 0; k < 4; ++k)
        vecSum += lod.Vertices[lod.QuadIndices[4 * uiQuad + k]].Position;
    return vecSum / 4.0f;
}

class ExportCommands : public CMainWindowFixture
{
protected:
    // The entry of the main menus that has that text.
    QAction& Entry(const QString& strText) const
    {
        // The search goes down into submenus too. The mnemonic marks are removed before comparing,
        // but the dots of "Export cage..." are part of the text and must be given.
        for (QAction* pAction : m_pMain->menuBar()->findChildren<QAction*>())
        {
            if (pAction->text().remove('&') == strText)
                return *pAction;
        }
        // A reference cannot say "not found", so a wrong text ends the test with an exception that
        // names it.
        throw std::out_of_range("No menu entry " + strText.toStdString());
    }

    CTempFolder m_folder;
};
} // namespace

TEST_F(ExportCommands, AnExportedMaterialIsOfferedToPasteWithItsMaps)
{
    m_pMain->m_strPath = QString::fromStdString(m_folder.Path("bark.tga"));
    AnswerNextDialog([](QDialog& dialog) {
        // The lock comes off first, so that setting the height cannot change the width just set.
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
    // The entry being enabled shows that the export left a material to paste.
    ASSERT_TRUE((*itPaste)->isEnabled());
    (*itPaste)->trigger();
    Settle();

    const std::vector<SAssetMaterial>& vMaterials = Model().GetAssets().GetMaterials();
    ASSERT_FALSE(vMaterials.empty());
    const SAssetMaterial& pasted = vMaterials.back();
    EXPECT_EQ(pasted.Name, "bark");
    // The first pair is spelled out so that the type of the list can be deduced. An empty name
    // means the layer must have no file, as with the detail layer here.
    for (const auto& [eLayer, pszFile] : {std::pair(LAYER_DIFFUSE, "bark.tga"),
                                          {LAYER_NORMAL, "bark_Normal.tga"},
                                          {LAYER_SPECULAR, "bark_Spec.tga"},
                                          {LAYER_DETAIL, ""}})
    {
        EXPECT_EQ(pasted.Layers[eLayer].Filename, *pszFile ? m_folder.Path(pszFile) : "") << pszFile;
    }
}

TEST_F(ExportCommands, AnExportedImageSaysWhereItWent)
{
    // Runs one export and returns what the status bar says afterwards. With bClipboard the
    // dialog's own button is clicked and the path stays empty.
    const auto Export = [&](const std::string& strPath, bool bClipboard) {
        m_pMain->m_strPath = QString::fromStdString(strPath);
        // Without this, the failed export at the end could still show the message of an earlier
        // one, and its empty text would prove nothing.
        m_pMain->statusBar()->clearMessage();
        AnswerNextDialog([=](QDialog& dialog) {
            FindField<QCheckBox>(dialog, "Keep aspect ratio").setChecked(false);
            FindField<QDoubleSpinBox>(dialog, "Width").setValue(32);
            FindField<QDoubleSpinBox>(dialog, "Height").setValue(32);
            for (QPushButton* pwButton : dialog.findChildren<QPushButton*>())
            {
                if (bClipboard && pwButton->text() == "To clipboard")
                    pwButton->click();
            }
        });
        Entry("Export image...").trigger();
        Settle();
        return m_pMain->statusBar()->currentMessage();
    };

    const std::string strPath = m_folder.Path("tree.png");
    EXPECT_EQ(Export(strPath, false), QString::fromStdString("Exported the image to " + strPath));
    EXPECT_TRUE(FileExists(strPath));
    EXPECT_EQ(Export("", true), "Copied the image to the clipboard");
    // A failure says so in the console, and nothing in the status bar.
    EXPECT_EQ(Export(m_folder.Write("not a folder", "") + "/tree.png", false), "");
    EXPECT_TRUE(m_pMain->GetConsole().toPlainText().contains("Failed to save the image"));
    m_pMain->GetConsole().Clear();
}

TEST_F(ExportCommands, TheCageIsWrittenAsQuadsWithTheirTextureCoordinatesAndOutwardNormals)
{
    ASSERT_TRUE(m_pMain->GetFiles().OpenFile(QString::fromStdString(m_folder.Write("gnarl.qzh", c_szCageModel))));
    Settle();
    const std::string strPath = m_folder.Path("gnarl_cage.obj");
    // The path has no extension, yet the file is looked for as gnarl_cage.obj, so the export has
    // to add it.
    m_pMain->m_strPath = QString::fromStdString(m_folder.Path("gnarl_cage"));
    Entry("Export cage...").trigger();
    Settle();

    // Gathers the texture coordinates branch by branch, face by face, corner by corner. They are
    // compared with the file by index further down, so the export must write the faces in this
    // same order.
    std::vector<RylVector2> vCornerUvs;
    for (const CSubDivNode* pBranch : GetCageBranches(Model()))
    {
        for (const SCagePolygon& face : pBranch->GetCage().m_vCageFaces)
        {
            for (const SCageCorner& corner : face.m_asCorners)
            {
                // Faces that are not present are not written, and counting them would shift each
                // later index.
                if (face.m_bPresent)
                    vCornerUvs.push_back(corner.m_vecBaseUv);
            }
        }
    }
    // More than 20 faces, so that the comparisons below have something to work on.
    ASSERT_GT(vCornerUvs.size(), 4u * 20);

    // The file holds the cage as it is; a mesh asset leaves out the faces too small to draw.
    RylTextScanner scanner;
    ASSERT_TRUE(OpenMeshScanner(scanner, strPath));
    SAssetMeshLod lod;
    ReadObjMesh(scanner, lod);
    ASSERT_EQ(lod.QuadIndices.size(), vCornerUvs.size());
    // No triangles: each face of the cage has stayed a quad.
    EXPECT_TRUE(lod.Indices.empty());
    SAssetMesh asset;
    asset.Lods[0].Filename = strPath;
    ASSERT_TRUE(CAssets::LoadMesh(asset, 0));
    EXPECT_GT(asset.Lods[0].QuadIndices.size(), lod.QuadIndices.size() / 2);

    RylVector3 vecCentre;
    for (const SAssetMeshVertex& vertex : lod.Vertices)
        vecCentre += vertex.Position / float(lod.Vertices.size());
    // A vertex's normal is the mean of its faces', so at a crumpled tip a face can turn away from it.
    float fOutwards = 0.0f;
    size_t uiAlong = 0;
    for (size_t i = 0; i < lod.QuadIndices.size(); ++i)
    {
        const SAssetMeshVertex& vertex = lod.Vertices[lod.QuadIndices[i]];
        EXPECT_LT(Distance(vertex.TexCoord, vCornerUvs[i]), 1e-5f) << i; // the file has six digits
        EXPECT_NEAR(Length(vertex.Normal), 1.0f, 1e-4f) << i;
        // The comparison adds 0 or 1, so this counts the corners whose stored normal agrees with
        // the winding of their face.
        uiAlong += Dot(vertex.Normal, GetFaceNormal(lod, i / 4)) > 0.0f;
        // Positive where a face looks away from the middle of the cage. A single face in a hollow
        // may look inwards, so only the sum is judged; each face enters it four times, which
        // leaves the sign alone.
        fOutwards += Dot(GetFaceNormal(lod, i / 4), GetFaceCentre(lod, i / 4) - vecCentre);
    }
    // Leaves room for about one corner in a hundred: of 400 corners, at least 397 must agree.
    EXPECT_GT(uiAlong, lod.QuadIndices.size() * 99 / 100);
    EXPECT_GT(fOutwards, 0.0f);
    EXPECT_GT(lod.ComputeExtents().m_vecMax.z, 10.0f);
}

TEST_F(ExportCommands, AModelWithoutACageSaysSoAndWritesNothing)
{
    m_pMain->m_strPath = QString::fromStdString(m_folder.Path("nothing.obj"));
    QString strShown;
    QString strHow;
    AnswerNextDialog([&](QDialog& dialog) {
        // Another kind of dialog leaves both strings empty, and the comparisons below then fail.
        if (const auto* pwBox = qobject_cast<QMessageBox*>(&dialog))
        {
            strShown = pwBox->text();
            strHow = pwBox->informativeText();
        }
    });
    Entry("Export cage...").trigger();
    Settle();
    EXPECT_EQ(strShown, "This model has no cage to export.");
    EXPECT_EQ(strHow, "A cage is made by subdivision branches that grow on a cage generator. To have one, add a set of "
                      "them with Add › Subdivision in the Generation pane.");
    EXPECT_FALSE(FileExists(m_folder.Path("nothing.obj")));
}

TEST_F(ExportCommands, ACageThatCannotBeWrittenSaysSoInABox)
{
    ASSERT_TRUE(m_pMain->GetFiles().OpenFile(QString::fromStdString(m_folder.Write("gnarl.qzh", c_szCageModel))));
    Settle();
    // A folder that is a file cannot be written to, whoever the user is.
    const std::string strPath = m_folder.Write("not a folder", "") + "/gnarl_cage.obj";
    m_pMain->m_strPath = QString::fromStdString(strPath);
    QString strTitle;
    QString strShown;
    AnswerNextDialog([&](QDialog& dialog) {
        // The title is taken from whatever dialog opens, so if it is not a message box the failure
        // still tells which one it was.
        strTitle = dialog.windowTitle();
        if (const auto* pwBox = qobject_cast<QMessageBox*>(&dialog))
            strShown = pwBox->text();
    });
    Entry("Export cage...").trigger();
    Settle();
    EXPECT_EQ(strTitle, "Export Cage");
    EXPECT_EQ(strShown, QString::fromStdString("The cage could not be written to " + strPath + "."));
    // The console says why.
    EXPECT_TRUE(
        m_pMain->GetConsole().toPlainText().contains(QString::fromStdString("Could not save file [" + strPath)));
    m_pMain->GetConsole().Clear();
}
