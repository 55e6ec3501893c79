#include "assets/Assets.h"
#include "editors/simplify/SimplifyDialog.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "model/document/TreeDocument.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/graph/NodeGeometryTypes.h"
#include "support/framework/TempFolder.h"
#include "support/tree_window/ModalAnswer.h"
#include "support/tree_window/WindowFixture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <set>

namespace
{
// A trunk with two branches, each with leaves.
class Simplification : public CTreeWindowTest
{
protected:
    Simplification()
    {
        m_pTrunk = AddTrunk();
        m_pBranches = Add("Spine", m_pTrunk, 2);
        SetProperty(m_pBranches, "Generation:First", 0.5);
        m_pLeaves = Add("Leaf", m_pBranches, 6);
        Show({320, 320});
        m_pBranches->SetSelected(true);
        m_app.OnSelectionChanged();
    }

    std::vector<SSimplifyPart> Plan()
    {
        EXPECT_TRUE(m_model.ComputeAndCull());
        return PlanSimplification(m_model, ChooseGeneratorsToSimplify(m_model));
    }

    // Opens the dialog on the selection as the user would, and lets the answer act on it.
    void RunDialog(std::function<void(QDialog&)> answer)
    {
        std::vector<SSimplifyPart> vParts = Plan();
        ASSERT_EQ(vParts.size(), 1u);
        AnswerNextDialog(std::move(answer));
        CSimplifyDialog dialog(m_window, std::move(vParts));
        dialog.exec();
    }

    void ClickOk(QDialog& dialog)
    {
        FindField<QLineEdit>(dialog, "Folder").setText(QString::fromStdString(m_folder.Path()));
        FindField<QLineEdit>(dialog, "Name").setText("twig");
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }

    std::vector<std::string> GeneratorNames() const
    {
        std::vector<std::string> vNames;
        for (const CGenerator* pGenerator : m_model.m_vGenerators)
            vNames.push_back(pGenerator->GetName());
        return vNames;
    }

    // The states that a picture changes for a while: what is hidden and what is selected.
    std::vector<bool> VisibilityAndSelection() const
    {
        std::vector<bool> vStates;
        for (const CGenerator* pGenerator : m_model.m_vGenerators)
        {
            vStates.push_back(pGenerator->IsHidden());
            vStates.push_back(pGenerator->IsSelected());
            for (const CNode* pNode : pGenerator->GetNodes())
                vStates.push_back(pNode->IsHidden());
        }
        return vStates;
    }

    // The line at the foot of the view tells how long the last frame took.
    static QImage WithoutTimings(const QImage& frame) { return frame.copy(0, 0, frame.width(), frame.height() - 24); }

    static int CountCovered(const RylImage& image)
    {
        int nCovered = 0;
        for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
            nCovered += image.GetData()[4 * i + 3] > 0;
        return nCovered;
    }

    CGenerator* m_pTrunk;
    CGenerator* m_pBranches;
    CGenerator* m_pLeaves;
    CTempFolder m_folder;
};
} // namespace

TEST_F(Simplification, MapsShowOneBranchWithItsLeavesAndNothingElse)
{
    const std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_EQ(vParts.size(), 1u);
    const SSimplifyPart& part = vParts.front();
    EXPECT_EQ(part.m_pGenerator, m_pBranches);
    // The frame holds the branch and starts where it does.
    EXPECT_LE(part.m_sFrame.m_box.m_vecMin.y, 0.0f);
    EXPECT_GT(part.m_sFrame.m_fOwnLength, 0.0f);
    EXPECT_FLOAT_EQ(part.m_sFrame.m_box.m_vecMin.x, -part.m_sFrame.m_box.m_vecMax.x);

    const std::vector<bool> vBefore = VisibilityAndSelection();
    const SFrondMaps maps = COpenGLShotMaker(m_window).RenderMaps(*part.m_pNode, part.m_sFrame, 128, 1);
    ASSERT_FALSE(maps.IsEmpty());
    const auto [nWidth, nHeight] = COpenGLShotMaker::GetMapSize(part.m_sFrame, 128);
    ASSERT_EQ(maps.m_cColor.GetWidth(), nWidth);
    ASSERT_EQ(maps.m_cColor.GetHeight(), nHeight);

    // The branch and its leaves fill a good part of the picture, but not all of it.
    const int nCovered = CountCovered(maps.m_cColor);
    EXPECT_GT(nCovered, nWidth * nHeight / 20);
    EXPECT_LT(nCovered, nWidth * nHeight * 9 / 10);
    // The normal map shows the branch's own normals, which differ from the flat background.
    int nBent = 0;
    for (int i = 0; i < nWidth * nHeight; ++i)
        nBent += maps.m_cColor.GetData()[4 * i + 3] > 0 && maps.m_cNormal.GetData()[3 * i + 1] != 0x80;
    EXPECT_GT(nBent, nCovered / 2);
    EXPECT_EQ(maps.m_cSpecular.GetBytesPerPixel(), 4);
    // The view, the hidden states and the selection are as they were.
    EXPECT_EQ(VisibilityAndSelection(), vBefore);
    EXPECT_FALSE(m_model.m_bLightFromCamera);

    // The picture is the same when the user hides all the rest.
    for (CGenerator* pGenerator : {m_model.GetTreeGenerator(), m_pTrunk})
        pGenerator->SetHidden(true);
    for (CNode* pNode : m_pBranches->GetNodes())
        pNode->SetHidden(pNode != part.m_pNode);
    ASSERT_TRUE(m_model.ComputeAndCull());
    const SFrondMaps alone = COpenGLShotMaker(m_window).RenderMaps(*part.m_pNode, part.m_sFrame, 128, 1);
    EXPECT_TRUE(alone.m_cColor == maps.m_cColor);
    EXPECT_TRUE(alone.m_cNormal == maps.m_cNormal);
}

TEST_F(Simplification, CancelChangesNothing)
{
    const QImage before = Frame();
    const std::vector<std::string> vNames = GeneratorNames();
    const std::vector<bool> vStates = VisibilityAndSelection();
    const size_t uiMaterials = m_model.GetAssets().GetMaterials().size();

    RunDialog([](QDialog& dialog) {
        EXPECT_FALSE(dialog.findChild<QLabel*>("preview")->pixmap().isNull());
        dialog.reject();
    });

    EXPECT_EQ(GeneratorNames(), vNames);
    EXPECT_EQ(VisibilityAndSelection(), vStates);
    EXPECT_EQ(m_model.GetAssets().GetMaterials().size(), uiMaterials);
    EXPECT_EQ(m_window.GetUndoCount(), 0u);
    EXPECT_FALSE(m_window.IsUndoStepOpen());
    EXPECT_EQ(WithoutTimings(Frame()), WithoutTimings(before));
}

TEST_F(Simplification, OkReplacesTheBranchesByFrondsInOneUndoStep)
{
    const std::vector<std::string> vNames = GeneratorNames();
    const size_t uiMaterials = m_model.GetAssets().GetMaterials().size();
    const size_t uiMeshes = m_model.GetAssets().GetMeshes().size();
    const size_t uiBranchNodes = m_pBranches->GetNodes().size();

    RunDialog([&](QDialog& dialog) {
        FindField<QComboBox>(dialog, "Picture size").setCurrentIndex(0);
        ClickOk(dialog);
    });

    for (const char* pszFile : {"twig.png", "twig_Normal.png", "twig_Spec.png"})
    {
        RylImage image;
        ASSERT_TRUE(image.Load(m_folder.Path(pszFile))) << pszFile;
        EXPECT_EQ(std::max(image.GetWidth(), image.GetHeight()), 256) << pszFile;
    }
    ASSERT_EQ(m_model.m_vGenerators.size(), vNames.size() - 1);
    CGenerator* pFrond = m_model.m_vGenerators.back();
    EXPECT_EQ(pFrond->GetName(), "twig");
    std::vector<CGenerator*> vParents;
    m_model.GetParentGenerators(pFrond, vParents);
    EXPECT_EQ(vParents, std::vector{m_pTrunk});

    // The frond wears the new material, whose companions were found, and the new card.
    CAssets& assets = m_model.GetAssets();
    ASSERT_EQ(assets.GetMaterials().size(), uiMaterials + 1);
    ASSERT_EQ(assets.GetMeshes().size(), uiMeshes + 1);
    const SAssetMaterial& material = assets.GetMaterials().back();
    EXPECT_EQ(material.Layers[0].Filename, m_folder.Path("twig.png"));
    EXPECT_EQ(material.Layers[1].Filename, m_folder.Path("twig_Normal.png"));
    EXPECT_EQ(material.Layers[2].Filename, m_folder.Path("twig_Spec.png"));
    EXPECT_EQ(pFrond->FindProperty("Materials:Frond:0:Material")->GetInt(), material.ID);
    EXPECT_EQ(pFrond->FindProperty("Materials:Frond:0:Geometry")->GetInt(), assets.GetMeshes().back().ID);

    // It grows where the branches grew, and shows its frond.
    ASSERT_TRUE(m_model.ComputeAndCull());
    EXPECT_EQ(pFrond->GetNodes().size(), uiBranchNodes);
    EXPECT_TRUE(std::ranges::all_of(pFrond->GetNodes(), &CNode::HasSkin));

    // The next time, the dialog offers the size that was chosen.
    EXPECT_EQ(FindField<QComboBox>(CSimplifyDialog(m_window, Plan()), "Picture size").currentData(), 256);

    EXPECT_EQ(m_window.GetUndoCount(), 1u);
    EXPECT_FALSE(m_window.IsUndoStepOpen());
    EXPECT_EQ(m_window.GetUndoName(), "simplification");
    m_window.Undo();
    EXPECT_EQ(GeneratorNames(), vNames);
    EXPECT_EQ(m_model.GetAssets().GetMaterials().size(), uiMaterials);
    EXPECT_EQ(m_model.GetAssets().GetMeshes().size(), uiMeshes);
    m_window.Redo();
    ASSERT_EQ(m_model.m_vGenerators.size(), vNames.size() - 1);
    EXPECT_EQ(m_model.m_vGenerators.back()->GetName(), "twig");
}

TEST_F(Simplification, TheFrondsKeepTheirPictureAndCardThroughSaveAndLoad)
{
    RunDialog([&](QDialog& dialog) { ClickOk(dialog); });
    const std::string strModel = m_folder.Path("simplified.qzh");
    ASSERT_TRUE(m_window.Save(strModel));

    CTreeDocument document;
    ASSERT_TRUE(document.Load(strModel));
    CTreeModel& model = document.m_cTreeModel;
    ASSERT_TRUE(model.ComputeAndCull());
    const CGenerator* pFrond = model.m_vGenerators.back();
    EXPECT_EQ(pFrond->GetName(), "twig");
    EXPECT_EQ(pFrond->GetNodes().size(), 2u);
    EXPECT_TRUE(std::ranges::all_of(pFrond->GetNodes(), &CNode::HasSkin));

    CAssets& assets = model.GetAssets();
    const SAssetMesh* pCard = assets.GetMesh(pFrond->FindProperty("Materials:Frond:0:Geometry")->GetInt());
    ASSERT_TRUE(pCard);
    EXPECT_EQ(pCard->Lods[0].Vertices.size(), 4u);
    const SAssetMaterial* pMaterial = assets.FindMaterial(pFrond->FindProperty("Materials:Frond:0:Material")->GetInt());
    ASSERT_TRUE(pMaterial);
    EXPECT_EQ(pMaterial->Layers[0].Filename, m_folder.Path("twig.png"));
}

TEST_F(Simplification, OnlyTheTopmostSelectedBranchesAreReplacedAndNeverWhatIsDrawnByHand)
{
    struct SCase
    {
        std::vector<CGenerator*> m_vSelected;
        std::vector<CGenerator*> m_vChosen;
    };
    const SCase aCases[] = {{{m_pBranches, m_pLeaves}, {m_pBranches}},
                            {{m_pTrunk, m_pBranches}, {m_pTrunk}},
                            {{m_pLeaves}, {}},
                            {{m_model.GetTreeGenerator()}, {}}};
    for (const SCase& c : aCases)
    {
        m_model.SetAllSelected(false, false);
        for (CGenerator* pGenerator : c.m_vSelected)
            pGenerator->SetSelected(true);
        EXPECT_EQ(ChooseGeneratorsToSimplify(m_model), c.m_vChosen);
    }

    m_pBranches->SetHandDrawn(true);
    EXPECT_TRUE(PlanSimplification(m_model, {m_pBranches}).empty());
    EXPECT_TRUE(m_app.Printed("is drawn by hand"));
}

TEST_F(Simplification, EachOfSeveralGeneratorsGetsAFrondOfItsOwn)
{
    CGenerator* pOthers = Add("Spine", m_pTrunk, 3);
    pOthers->SetName("Others");
    SetProperty(pOthers, "Generation:First", 0.2);
    pOthers->SetSelected(true);
    const size_t uiGenerators = m_model.m_vGenerators.size();

    std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_EQ(vParts.size(), 2u);
    AnswerNextDialog([&](QDialog& dialog) { ClickOk(dialog); });
    CSimplifyDialog(m_window, std::move(vParts)).exec();

    // The branches with their leaves, and the others, have given way to two fronds.
    ASSERT_EQ(m_model.m_vGenerators.size(), uiGenerators - 1);
    std::set<int> setMaterials;
    for (const std::string strName : {"twig Spine", "twig Others"})
    {
        const auto it = std::ranges::find(m_model.m_vGenerators, strName, &CGenerator::GetName);
        ASSERT_NE(it, m_model.m_vGenerators.end()) << strName;
        std::vector<CGenerator*> vParents;
        m_model.GetParentGenerators(*it, vParents);
        EXPECT_EQ(vParents, std::vector{m_pTrunk});
        setMaterials.insert((*it)->FindProperty("Materials:Frond:0:Material")->GetInt());
        EXPECT_TRUE(FileExists(m_folder.Path(strName + ".png")));
    }
    EXPECT_EQ(setMaterials.size(), 2u);
    EXPECT_EQ(m_window.GetUndoCount(), 1u);
}

TEST_F(Simplification, AFrondWearsThePictureAsTheBranchStoodInIt)
{
    const std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_EQ(vParts.size(), 1u);
    const SShotFrame frame = vParts[0].m_sFrame;
    const size_t uiNode =
        size_t(std::ranges::find(m_pBranches->GetNodes(), vParts[0].m_pNode) - m_pBranches->GetNodes().begin());
    ASSERT_TRUE(Simplify(m_window, vParts,
                         {.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                          .m_strFolder = m_folder.Path(),
                          .m_strName = "twig"}));
    ASSERT_TRUE(m_model.ComputeAndCull());

    // The frond's card, in the axes of the picture taken of the branch in the frond's place.
    SMeshAssetPiece piece;
    const CNode& frond = *m_model.m_vGenerators.back()->GetNodes().at(uiNode);
    ASSERT_TRUE(frond.GetMeshAssetGeometry(GEOMETRY_FRONDS, 0, piece));
    ASSERT_EQ(piece.m_vVertices.size(), 4u);
    const float fHalfWidth = frame.m_box.m_vecMax.x;
    for (const SSkinVertex& corner : piece.m_vVertices)
    {
        const RylVector3 vecOffset = corner.m_vecPosition - frame.m_vecOrigin;
        const float x = Dot(vecOffset, frame.m_vecAcross);
        const float y = Dot(vecOffset, frame.m_vecAlong);
        const float z = Dot(vecOffset, frame.m_vecFacing);
        SCOPED_TRACE(FormatString("u %g v %g at %g %g %g", corner.m_vecBaseUv.x, corner.m_vecBaseUv.y, x, y, z));
        EXPECT_EQ(x < 0.0f, corner.m_vecBaseUv.x < 0.5f);
        EXPECT_LT(std::abs(z), 0.2f * fHalfWidth);
        if (corner.m_vecBaseUv.y < 0.5f)
        {
            EXPECT_NEAR(std::abs(x), fHalfWidth, 0.15f * fHalfWidth);
            EXPECT_NEAR(y, 0.0f, 0.1f * frame.GetHeight());
        }
        else
        {
            EXPECT_NEAR(y, frame.m_box.m_vecMax.y, 0.2f * frame.GetHeight());
        }
    }
}

// Leaves that float far beyond the tip make a picture taller than the branch: the frond that wears it grows longer
// than the branch, never shorter.
TEST_F(Simplification, AFrondReachesAsFarAsWhatGrewOnItsBranch)
{
    GetCurve(m_pBranches, "Spine:Length").SetVariance(0.0f);
    for (const auto& [pszPath, fValue] : {std::pair("Placement:Min distance", 6.0f),
                                          {"Placement:Max distance", 8.0f},
                                          {"Placement:Angle", 0.5f}}) // along it
    {
        CSplineProperty& curve = GetCurve(m_pLeaves, pszPath);
        curve.SetVariance(0.0f);
        curve.SetProfilePreset(ECurvePreset::Max);
        curve.SetParentPreset(ECurvePreset::Max);
        curve.SetCurveValue(fValue);
    }
    const std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_EQ(vParts.size(), 1u);
    const SShotFrame& frame = vParts[0].m_sFrame;
    const float fStretch = frame.GetHeight() / frame.m_fOwnLength;
    ASSERT_TRUE(fStretch > 1.1f && fStretch < 10.0f) << fStretch;
    std::vector<float> vLengths;
    for (const CNode* pBranch : m_pBranches->GetNodes())
        vLengths.push_back(pBranch->GetLength());

    ASSERT_TRUE(Simplify(m_window, vParts,
                         {.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                          .m_strFolder = m_folder.Path(),
                          .m_strName = "twig"}));
    ASSERT_TRUE(m_model.ComputeAndCull());
    const std::vector<CNode*>& vFronds = m_model.m_vGenerators.back()->GetNodes();
    ASSERT_EQ(vFronds.size(), vLengths.size());
    for (size_t i = 0; i < vFronds.size(); ++i)
        EXPECT_NEAR(vFronds[i]->GetLength(), vLengths[i] * fStretch, 1e-3f * vLengths[i]) << "frond " << i;
}

TEST_F(Simplification, EachPartsPicturesLieInTheChosenFolderUnderANameOfTheirOwn)
{
    // The names of generators come from the document, and need not be file names, nor differ.
    CGenerator* pSecond = Add("Spine", m_pTrunk, 1);
    CGenerator* pThird = Add("Spine", m_pTrunk, 1);
    const std::vector<SSimplifyPart> vParts{
        {.m_pGenerator = m_pBranches}, {.m_pGenerator = pSecond}, {.m_pGenerator = pThird}};
    const SSimplifyChoice choice{.m_strFolder = m_folder.Path(), .m_strName = "twig"};
    for (const std::array<const char*, 3>& astrNames :
         {std::array{"../../up", "a\\b", "c/d"}, std::array{"Twigs", "Twigs", "Twigs"},
          std::array{"Twigs", "Twigs 2", "Twigs"}})
    {
        for (size_t i = 0; i < vParts.size(); ++i)
            vParts[i].m_pGenerator->SetName(astrNames[i]);
        SCOPED_TRACE(astrNames[0]);
        const std::vector<std::string> vPaths = GetPicturePaths(choice, vParts);
        for (const std::string& strPath : vPaths)
            EXPECT_EQ(GetPath(strPath), m_folder.Path("")) << strPath;
        EXPECT_EQ(std::set(vPaths.begin(), vPaths.end()).size(), vParts.size());
    }
}

TEST_F(Simplification, PicturesReplaceFilesOfTheirNamesOnlyWhenTheUserSaysSo)
{
    for (const QMessageBox::StandardButton eAnswer : {QMessageBox::No, QMessageBox::Yes})
    {
        SCOPED_TRACE(eAnswer == QMessageBox::Yes ? "yes" : "no");
        m_folder.Write("twig_Normal.png", "the user's own");
        const std::vector<std::string> vNames = GeneratorNames();
        const size_t uiSteps = m_window.GetUndoCount();

        RunDialog([&](QDialog& dialog) {
            AnswerNextDialog([&](QDialog& question) {
                auto* pwQuestion = qobject_cast<QMessageBox*>(&question);
                ASSERT_TRUE(pwQuestion);
                EXPECT_TRUE(pwQuestion->text().contains("twig_Normal.png"));
                pwQuestion->button(eAnswer)->click();
            });
            ClickOk(dialog);
            // After No the choice may be changed; the user cancels instead.
            EXPECT_EQ(dialog.isVisible(), eAnswer == QMessageBox::No);
            dialog.reject();
        });

        if (eAnswer == QMessageBox::No)
        {
            EXPECT_TRUE(m_folder.Read("twig_Normal.png") == "the user's own");
            EXPECT_FALSE(FileExists(m_folder.Path("twig.png")));
            EXPECT_EQ(GeneratorNames(), vNames);
            EXPECT_EQ(m_window.GetUndoCount(), uiSteps);
        }
        else
        {
            EXPECT_FALSE(m_folder.Read("twig_Normal.png") == "the user's own");
            EXPECT_EQ(m_window.GetUndoCount(), uiSteps + 1);
        }
    }
}

TEST_F(Simplification, AFolderGivenRelativelyLiesInTheModelsFolder)
{
    // A model that was never saved has no folder for it to lie in.
    RunDialog([&](QDialog& dialog) {
        FindField<QLineEdit>(dialog, "Folder").setText("fronds");
        EXPECT_FALSE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
        dialog.reject();
    });

    ASSERT_TRUE(m_window.Save(m_folder.Path("tree.qzh")));
    RunDialog([&](QDialog& dialog) {
        FindField<QLineEdit>(dialog, "Folder").setText("fronds");
        FindField<QLineEdit>(dialog, "Name").setText("twig");
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(FileExists(m_folder.Path("fronds/twig.png")));
    EXPECT_EQ(m_model.GetAssets().GetMaterials().back().Layers[0].Filename, m_folder.Path("fronds/twig.png"));
}

TEST_F(Simplification, AFolderThatAMaterialCannotNameIsRefusedAloud)
{
    const std::vector<SSimplifyPart> vParts = Plan();
    const std::vector<std::string> vNames = GeneratorNames();
    EXPECT_FALSE(Simplify(m_window, vParts,
                          {.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                           .m_strFolder = m_folder.Path("Zweige f\xc3\xbcr B\xc3\xa4ume"),
                           .m_strName = "twig"}));
    EXPECT_TRUE(m_app.Printed("[ALERT]"));
    EXPECT_TRUE(m_app.Printed("contains invalid characters"));
    m_app.m_strOutput.clear();
    EXPECT_EQ(GeneratorNames(), vNames);
    EXPECT_FALSE(FileExists(m_folder.Path("Zweige f\xc3\xbcr B\xc3\xa4ume/twig.png")));
}
