#include "assets/Assets.h"
#include "editors/simplify/SimplifyDialog.h"
#include "framework/files/Files.h"
#include "framework/files/Paths.h"
#include "framework/files/ProgramFiles.h"
#include "framework/text/Format.h"
#include "gl/RylTexture.h"
#include "model/document/TreeDocument.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Node.h"
#include "model/graph/NodeGeometryTypes.h"
#include "model/nodes/branch/SpineNode.h"
#include "model/nodes/branch/skin/SkinMath.h"
#include "support/editors/SimplifyFixture.h"
#include "support/editors/TreeViews.h"
#include "support/framework/TempFolder.h"
#include "support/tree_window/ModalAnswer.h"
#include "widgets/Shell.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <sys/stat.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <ranges>
#include <set>
#include <tuple>

namespace
{
// A trunk with two branches, each with leaves.
class Simplification : public CSimplifyTest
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

    // After an undo the generators are others, in the same places of the model's list.
    std::vector<bool> Selection() const
    {
        std::vector<bool> vSelected;
        for (const CGenerator* pGenerator : m_model.m_vGenerators)
            vSelected.push_back(pGenerator->IsSelected());
        return vSelected;
    }
    void Select(const std::vector<bool>& vSelected)
    {
        for (size_t i = 0; i < vSelected.size() && i < m_model.m_vGenerators.size(); ++i)
            m_model.m_vGenerators[i]->SetSelected(vSelected[i]);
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

// A mipmapped card that tests its alpha shows the colours of its clear pixels at the leaves' edges and at its foot: in
// the colour map and in the normal map, the clear pixels beside the branch and its leaves, those of the band below the
// foot included, carry their colours and normals, never those of the background.
TEST_F(Simplification, TheClearPixelsBesideTheBranchCarryItsColours)
{
    const std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_EQ(vParts.size(), 1u);
    const SFrondMaps maps = COpenGLShotMaker(m_window).RenderMaps(*vParts[0].m_pNode, vParts[0].m_sFrame, 128, 4);
    ASSERT_FALSE(maps.IsEmpty());
    const RylImage& color = maps.m_cColor;
    const auto Alpha = [&](int x, int y) { return color.GetPixel(x, y)[3]; };
    const auto Is = [](const uint8_t* pPixel, std::array<uint8_t, 3> aBgr) {
        return std::equal(aBgr.begin(), aBgr.end(), pPixel);
    };
    int nBeside = 0, nBackground = 0, nFlat = 0;
    for (int y = 1; y + 1 < color.GetHeight(); ++y)
    {
        for (int x = 1; x + 1 < color.GetWidth(); ++x)
        {
            if (Alpha(x, y) != 0 || std::max({Alpha(x - 1, y), Alpha(x + 1, y), Alpha(x, y - 1), Alpha(x, y + 1)}) == 0)
                continue;
            ++nBeside;
            nBackground += Is(color.GetPixel(x, y), {0, 0, 0});
            nFlat += Is(maps.m_cNormal.GetPixel(x, y), {255, 128, 128});
        }
    }
    EXPECT_GT(nBeside, 100);
    EXPECT_EQ(nBackground, 0);
    EXPECT_EQ(nFlat, 0);
    // The bottom row lies in the band, below the branch's foot.
    int yFoot = 0;
    while (yFoot < color.GetHeight() &&
           std::ranges::none_of(std::views::iota(0, color.GetWidth()), [&](int x) { return Alpha(x, yFoot) > 0; }))
        ++yFoot;
    ASSERT_LT(yFoot, color.GetHeight() / 4);
    for (int x = 0; x < color.GetWidth(); ++x)
    {
        if (Alpha(x, yFoot) == 255)
        {
            EXPECT_FALSE(Is(color.GetPixel(x, 0), {0, 0, 0})) << x;
            EXPECT_FALSE(Is(maps.m_cNormal.GetPixel(x, 0), {255, 128, 128})) << x;
        }
    }
    // In the corner, far from the branch, the background stays.
    EXPECT_TRUE(Is(color.GetPixel(0, 0), {0, 0, 0}));
    EXPECT_TRUE(Is(maps.m_cNormal.GetPixel(0, 0), {255, 128, 128}));
    // The foot's row, just above the band: its clear pixels carry the colours of those above them. A picture as the
    // view shows it has no band, and keeps its bottom row as drawn, whose clear pixels are no copy of the row above.
    const auto Above = [](const RylImage& image, int x, int y) {
        return std::equal(image.GetPixel(x, y), image.GetPixel(x, y) + 3, image.GetPixel(x, y + 1));
    };
    const int nFoot = int(std::lround(GetCardFootV({vParts[0].m_sFrame}) * float(color.GetHeight())));
    ASSERT_GT(nFoot, 0);
    for (int x = 0; x < color.GetWidth(); ++x)
        EXPECT_TRUE(Alpha(x, nFoot) > 0 || Above(color, x, nFoot)) << x;
    const RylImage seen = COpenGLShotMaker(m_window).RenderSeen(*vParts[0].m_pNode, vParts[0].m_sFrame, 128, 4);
    ASSERT_TRUE(seen.HasAlpha());
    int nDrawn = 0;
    for (int x = 0; x < seen.GetWidth(); ++x)
        nDrawn += seen.GetPixel(x, 0)[3] == 0 && !Above(seen, x, 0);
    EXPECT_GT(nDrawn, 0);
}

// A texture wraps round, and a card's edge blends the texels of the opposite edge and those of the next plane's picture
// beside it: the pictures of a limb of the broadleaf sample, whose leaves reach out to the sides of its box, are clear
// at their top and at both sides of every plane. At the foot the limb starts.
TEST_F(Simplification, APicturesTopAndSidesAreClear)
{
    ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/broadleaf.qzh"));
    ASSERT_TRUE(m_model.ComputeAndCull());
    const std::vector<SSimplifyPart> vParts = PlanOnly("Limbs");
    ASSERT_EQ(vParts.size(), 1u);
    const std::vector<SShotFrame> vPlanes =
        MeasureCards(m_model, vParts[0], GetFrondTemplateFolder() + "Crossed fronds.qnp");
    ASSERT_EQ(vPlanes.size(), 3u);
    const RylImage color = COpenGLShotMaker(m_window).RenderColor(*vParts[0].m_pNode, vPlanes, 256, 4);
    ASSERT_FALSE(color.IsEmpty());
    const int nWidth = color.GetWidth();
    const int nHeight = color.GetHeight();
    const auto Alpha = [&](int x, int y) { return int(color.GetPixel(x, y)[3]); };
    // The picture's rows run from the bottom up.
    constexpr int c_nClear = 2;
    for (int y = nHeight - c_nClear; y < nHeight; ++y)
    {
        for (int x = 0; x < nWidth; ++x)
            EXPECT_EQ(Alpha(x, y), 0) << x << ", " << y;
    }
    const std::vector<float> vAtlas = GetCardAtlas(vPlanes);
    for (size_t k = 0; k < vPlanes.size(); ++k)
    {
        SCOPED_TRACE(k);
        const int nLeft = int(std::lround(vAtlas[k] * float(nWidth)));
        const int nRight = int(std::lround(vAtlas[k + 1] * float(nWidth)));
        int nCovered = 0;
        for (int y = 0; y < nHeight; ++y)
        {
            for (int i = 0; i < c_nClear; ++i)
            {
                EXPECT_EQ(Alpha(nLeft + i, y), 0) << nLeft + i << ", " << y;
                EXPECT_EQ(Alpha(nRight - 1 - i, y), 0) << nRight - 1 - i << ", " << y;
            }
            for (int x = nLeft; x < nRight; ++x)
                nCovered += Alpha(x, y) > 0;
        }
        EXPECT_GT(nCovered, (nRight - nLeft) * nHeight / 5);
    }
}

namespace
{
// The alpha that a picture shows at (u, v) on a level of its mipmap chain when it wraps round, as every texture does:
// each level is the mean of squares of four texels of the one before, and is sampled between its four nearest texels.
float SampleWrappedAlpha(const RylImage& image, int nLevel, float u, float v)
{
    int nWidth = image.GetWidth();
    int nHeight = image.GetHeight();
    std::vector<float> vAlpha(size_t(nWidth * nHeight));
    for (int y = 0; y < nHeight; ++y)
    {
        for (int x = 0; x < nWidth; ++x)
            vAlpha[size_t(y * nWidth + x)] = float(image.GetPixel(x, y)[3]) / 255.0f;
    }
    for (int n = 0; n < nLevel && nWidth > 1 && nHeight > 1; ++n)
    {
        const int nHalfWidth = nWidth / 2, nHalfHeight = nHeight / 2;
        std::vector<float> vHalf(size_t(nHalfWidth * nHalfHeight));
        for (int y = 0; y < nHalfHeight; ++y)
        {
            for (int x = 0; x < nHalfWidth; ++x)
            {
                const auto At = [&](int dx, int dy) { return vAlpha[size_t((2 * y + dy) * nWidth + 2 * x + dx)]; };
                vHalf[size_t(y * nHalfWidth + x)] = 0.25f * (At(0, 0) + At(1, 0) + At(0, 1) + At(1, 1));
            }
        }
        vAlpha = std::move(vHalf);
        nWidth = nHalfWidth;
        nHeight = nHalfHeight;
    }
    const float x = u * float(nWidth) - 0.5f, y = v * float(nHeight) - 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    const auto At = [&](int i, int j) {
        return vAlpha[size_t(((j % nHeight + nHeight) % nHeight) * nWidth + (i % nWidth + nWidth) % nWidth)];
    };
    return std::lerp(std::lerp(At(x0, y0), At(x0 + 1, y0), fx), std::lerp(At(x0, y0 + 1), At(x0 + 1, y0 + 1), fx), fy);
}
} // namespace

// A card's edges show the picture's clear frame and never the texels of its other end, which a texture that wraps round
// blends in: along the top edge of the card of a branch whose foot is bark, on the finer levels of the mipmap chain
// that the frame covers, nothing is covered; and the card's foot stands on the branch's foot.
TEST_F(Simplification, ACardsTopEdgeShowsNothingOfThePicturesFoot)
{
    const std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_EQ(vParts.size(), 1u);
    const std::vector<SShotFrame> vPlanes{vParts[0].m_sFrame};
    const RylImage color = COpenGLShotMaker(m_window).RenderColor(*vParts[0].m_pNode, vPlanes, 256, 1);
    ASSERT_FALSE(color.IsEmpty());
    const SAssetMeshLod card = MakeCard(vPlanes);
    float fFootV = 1.0f, fTopV = 0.0f;
    for (const SAssetMeshVertex& vertex : card.Vertices)
    {
        fFootV = std::min(fFootV, vertex.TexCoord.y);
        fTopV = std::max(fTopV, vertex.TexCoord.y);
    }
    const auto Covered = [&](int nLevel, float v) {
        float fMost = 0.0f;
        for (int i = 0; i <= 64; ++i)
            fMost = std::max(fMost, SampleWrappedAlpha(color, nLevel, float(i) / 64.0f, v));
        return fMost;
    };
    // The bark of the branch's foot lies a pixel above the card's foot.
    EXPECT_GT(Covered(0, fFootV + 1.5f / float(color.GetHeight())), 0.5f);
    for (int nLevel = 0; nLevel <= 2; ++nLevel)
    {
        SCOPED_TRACE(nLevel);
        EXPECT_EQ(Covered(nLevel, fTopV), 0.0f);
    }
}

// A branch that bends sharply is pictured in many short strips, more of them than its skin has rings, so that some
// strips hold no corner of its surface: every row of its picture from its foot to where its tip grows thinner than a
// few pixels still shows the branch, in every plane of its card. So a trunk that wanders, and the broadleaf's roots,
// which curl down and out.
TEST_F(Simplification, ThePictureOfABranchThatBendsSharplyHasNoEmptyRow)
{
    struct SCase
    {
        std::string m_strModel; // else the fixture's trunk, which wanders
        std::string m_strGenerator;
    };
    SetCount(m_pBranches, 0);
    SetProperty(m_pTrunk, "Spine:Perturbance", 0.15);
    m_pTrunk->SetName("Trunk");
    for (const SCase& c : {SCase{"", "Trunk"}, SCase{GetSamplesFolder() + "/broadleaf.qzh", "Roots"}})
    {
        SCOPED_TRACE(c.m_strGenerator);
        if (!c.m_strModel.empty())
        {
            ASSERT_TRUE(m_window.Load(c.m_strModel));
        }
        ASSERT_TRUE(m_model.ComputeAndCull());
        const std::vector<SSimplifyPart> vParts = PlanOnly(c.m_strGenerator);
        ASSERT_EQ(vParts.size(), 1u);
        const std::vector<SShotFrame> vPlanes =
            MeasureCards(m_model, vParts[0], GetFrondTemplateFolder() + "Crossed fronds.qnp");
        EXPECT_GT(vPlanes[0].m_vStrips.size(), 8u);
        const RylImage color = COpenGLShotMaker(m_window).RenderColor(*vParts[0].m_pNode, vPlanes, 256, 1);
        ASSERT_FALSE(color.IsEmpty());
        const std::vector<float> vAtlas = GetCardAtlas(vPlanes);
        for (size_t k = 0; k < vPlanes.size(); ++k)
        {
            SCOPED_TRACE(k);
            const int nLeft = int(std::lround(vAtlas[k] * float(color.GetWidth())));
            const int nRight = int(std::lround(vAtlas[k + 1] * float(color.GetWidth())));
            std::vector<int> vCovered(size_t(color.GetHeight()));
            for (int y = 0; y < color.GetHeight(); ++y)
            {
                for (int x = nLeft; x < nRight; ++x)
                    vCovered[size_t(y)] += color.GetPixel(x, y)[3] > 0;
            }
            // The picture's rows run from the foot up, above the clear band that the card's foot stands on.
            const int nFoot = int(std::lround(GetCardFootV(vPlanes) * float(color.GetHeight())));
            constexpr int c_nThin = 3;
            const auto itTip =
                std::ranges::find_if(vCovered.rbegin(), vCovered.rend(), [](int n) { return n >= c_nThin; });
            ASSERT_NE(itTip, vCovered.rend());
            const int nTip = int(vCovered.rend() - itTip) - 1;
            EXPECT_GT(nTip, color.GetHeight() * 3 / 4);
            std::vector<int> vEmpty;
            for (int y = nFoot; y <= nTip; ++y)
            {
                if (vCovered[size_t(y)] == 0)
                    vEmpty.push_back(y);
            }
            EXPECT_TRUE(vEmpty.empty()) << vEmpty.size() << " of " << nTip << " rows, from " << vEmpty.front();
            // Nor is a row notched where two strips join: it covers about as much as the rows a little above and
            // below it.
            constexpr int c_nNear = 4;
            std::vector<int> vNotched;
            for (int y = nFoot + c_nNear; y + c_nNear <= nTip; ++y)
            {
                const int nBeside = std::min(vCovered[size_t(y - c_nNear)], vCovered[size_t(y + c_nNear)]);
                if (nBeside > 2 * c_nThin && 5 * vCovered[size_t(y)] < 4 * nBeside)
                    vNotched.push_back(y);
            }
            EXPECT_TRUE(vNotched.empty()) << vNotched.size() << " rows, from " << vNotched.front();
        }
    }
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
        ASSERT_TRUE(image.Load(m_folder.Path(pszFile))) << pszFile << m_app.m_strOutput;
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
    // Its card bends where the branch did: the frond has a row at each sample of its spine and no other, up to where
    // the branch stopped, if it did. Rows are laid out in thousandths of the spine's length.
    for (const CNode* pNode : pFrond->GetNodes())
    {
        const auto& spine = dynamic_cast<const CSpineNode&>(*pNode);
        const GrownSpine& vSpine = spine.GetGrownSpine(0);
        const SSpinePart& part = spine.GetLods()[0].Part(0);
        const bool bStopped = part.m_vSamples.size() < vSpine.size();
        ASSERT_LE(part.m_vSamples.size(), vSpine.size());
        for (size_t i = 0; i + (bStopped ? 1 : 0) < part.m_vSamples.size(); ++i)
            EXPECT_LE(Distance(part.m_vSamples[i].m_vecPosition, vSpine[i].m_vecPosition), 0.002f * part.m_fLength)
                << i;
    }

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
    const SAssetMesh* pMade =
        m_model.GetAssets().GetMesh(m_model.m_vGenerators.back()->FindProperty("Materials:Frond:0:Geometry")->GetInt());
    ASSERT_TRUE(pMade);
    const size_t uiCorners = pMade->Lods[0].Vertices.size();
    EXPECT_GE(uiCorners, 4u);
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
    EXPECT_EQ(pCard->Lods[0].Vertices.size(), uiCorners);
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

TEST_F(Simplification, ASelectionThatCannotGiveWayToFrondsIsRefusedWithTheCause)
{
    CGenerator* pCage = Add("Cage", m_model.GetTreeGenerator(), 1);
    CGenerator* pStumps = Add("SubDiv", pCage, 1);
    pStumps->SetName("Stumps");
    struct SCase
    {
        std::vector<CGenerator*> m_vSelected;
        const char* m_pszSaid;
    };
    const SCase aCases[] = {{{pStumps}, "[Stumps] makes subdivision branches"},
                            {{m_pBranches, pStumps}, "[Stumps] makes subdivision branches"},
                            {{m_pLeaves}, "Select the branch generators"},
                            {{pCage}, "Select the branch generators"}};
    for (const SCase& c : aCases)
    {
        m_app.m_strOutput.clear();
        m_model.SetAllSelected(false, false);
        for (CGenerator* pGenerator : c.m_vSelected)
            pGenerator->SetSelected(true);
        EXPECT_TRUE(ChooseGeneratorsToSimplify(m_model).empty()) << c.m_pszSaid;
        EXPECT_TRUE(m_app.Printed("[ALERT]"));
        EXPECT_TRUE(m_app.Printed(c.m_pszSaid)) << m_app.m_strOutput;
    }
}

TEST_F(Simplification, WhatTheUserHidDoesNotCountAsAbsentAndStaysOutOfThePicture)
{
    ASSERT_TRUE(m_model.ComputeAndCull());
    // A hidden generator, and one whose every branch is hidden, are said to be hidden.
    m_pBranches->SetHidden(true);
    EXPECT_TRUE(PlanSimplification(m_model, {m_pBranches}).empty());
    EXPECT_TRUE(m_app.Printed("[Spine] is hidden"));
    EXPECT_FALSE(m_app.Printed("shows nothing"));
    m_pBranches->SetHidden(false);
    m_app.m_strOutput.clear();
    for (CNode* pNode : m_pBranches->GetNodes())
        pNode->SetHidden(true);
    ASSERT_TRUE(m_model.ComputeAndCull());
    EXPECT_TRUE(PlanSimplification(m_model, {m_pBranches}).empty());
    EXPECT_TRUE(m_app.Printed("Every branch of the generator [Spine] is hidden"));
    EXPECT_FALSE(m_app.Printed("shows nothing"));
    for (CNode* pNode : m_pBranches->GetNodes())
        pNode->SetHidden(false);

    // Leaves that the user hid are left out of the frame, and out of the picture.
    std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_EQ(vParts.size(), 1u);
    const SSimplifyPart withLeaves = vParts.front();
    m_pLeaves->SetHidden(true);
    vParts = Plan();
    ASSERT_EQ(vParts.size(), 1u);
    const SSimplifyPart& bare = vParts.front();
    EXPECT_LT(bare.m_sFrame.GetWidth(), withLeaves.m_sFrame.GetWidth());
    const RylImage picture = COpenGLShotMaker(m_window).RenderColor(*bare.m_pNode, withLeaves.m_sFrame, 128, 1);
    m_pLeaves->SetHidden(false);
    ASSERT_TRUE(m_model.ComputeAndCull());
    const RylImage shown = COpenGLShotMaker(m_window).RenderColor(*bare.m_pNode, withLeaves.m_sFrame, 128, 1);
    EXPECT_LT(CountCovered(picture), CountCovered(shown) * 3 / 4);
}

TEST_F(Simplification, APictureMadeAgainIsTheOneThatEveryMaterialOfItsFileShows)
{
    const SSimplifyChoice first{.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                                .m_strFolder = m_folder.Path(),
                                .m_strName = "twig",
                                .m_nMapSize = 256,
                                .m_nPasses = 1};
    const size_t uiBranches =
        size_t(std::ranges::find(m_model.m_vGenerators, m_pBranches) - m_model.m_vGenerators.begin());
    ASSERT_TRUE(Simplify(m_window, Plan(), first));
    const std::string strPicture = m_folder.Path("twig.png");
    // Another window's material wears the picture, and has drawn it.
    RylTexture elsewhere;
    ASSERT_TRUE(elsewhere.Load(strPicture));
    m_app.MakeGLContextCurrent();
    ASSERT_NE(elsewhere.GetGlName(), 0u);
    const int nFirstWidth = elsewhere.GetWidth();

    // Made again, larger, into the same files.
    m_window.Undo();
    ASSERT_LT(uiBranches, m_model.m_vGenerators.size());
    m_model.m_vGenerators[uiBranches]->SetSelected(true);
    SSimplifyChoice again = first;
    again.m_nMapSize = 512;
    again.m_vReplaceable = ListWithCompanions({strPicture});
    ASSERT_TRUE(Simplify(m_window, Plan(), again)) << m_app.m_strOutput;
    RylImage written;
    ASSERT_TRUE(written.Load(strPicture));
    ASSERT_NE(written.GetWidth(), nFirstWidth);
    CAssets& assets = m_model.GetAssets();
    assets.UpdateTextures();
    const SAssetMaterial& material = assets.GetMaterials().back();
    ASSERT_EQ(material.Layers[LAYER_DIFFUSE].Filename, strPicture);
    EXPECT_EQ(CAssets::GetTextureWidth(material, LAYER_DIFFUSE), written.GetWidth());
    EXPECT_EQ(elsewhere.GetWidth(), written.GetWidth());
    m_app.MakeGLContextCurrent();
    ASSERT_TRUE(elsewhere.Bind());
    GLint nBoundWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &nBoundWidth);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(nBoundWidth, written.GetWidth());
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

TEST_F(Simplification, PartsWhoseNamesMeetStillGetFilesOfTheirOwn)
{
    CGenerator* pOthers = Add("Spine", m_pTrunk, 2);
    pOthers->SetSelected(true);
    // Names that a folder which does not tell capitals from small letters would take for one are told apart, and so
    // is a name that is another's with a companion's suffix, whichever comes first.
    for (const auto& [strFirst, strSecond] : {std::pair{"Twigs", "twigs"}, {"a_Normal", "a"}})
    {
        m_pBranches->SetName(strFirst);
        pOthers->SetName(strSecond);
        std::set<std::string> setFolded;
        for (std::string strFile : ListPictureFiles({.m_strFolder = m_folder.Path(), .m_strName = "x"}, Plan()))
        {
            std::ranges::transform(strFile, strFile.begin(),
                                   [](char c) { return char(std::tolower((unsigned char)c)); });
            setFolded.insert(strFile);
        }
        EXPECT_EQ(setFolded.size(), 6u) << strFirst;
    }

    // The one's name is the other's with a companion's suffix.
    m_pBranches->SetName("a");
    pOthers->SetName("a_Normal");
    ASSERT_TRUE(Simplify(m_window, Plan(),
                         {.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                          .m_strFolder = m_folder.Path(),
                          .m_strName = "x",
                          .m_nMapSize = 128,
                          .m_nPasses = 1}))
        << m_app.m_strOutput;

    // Each frond's material wears three files, and no other material wears any of them.
    std::set<std::string> setFiles;
    for (const CGenerator* pGenerator : m_model.m_vGenerators)
    {
        if (!pGenerator->GetName().starts_with("x "))
            continue;
        const SAssetMaterial* pMaterial =
            m_model.GetAssets().FindMaterial(pGenerator->FindProperty("Materials:Frond:0:Material")->GetInt());
        ASSERT_TRUE(pMaterial) << pGenerator->GetName();
        for (int nLayer : {LAYER_DIFFUSE, LAYER_NORMAL, LAYER_SPECULAR})
        {
            const std::string& strFile = pMaterial->Layers[nLayer].Filename;
            EXPECT_TRUE(FileExists(strFile)) << strFile;
            EXPECT_TRUE(setFiles.insert(strFile).second) << strFile << " is worn twice";
        }
    }
    EXPECT_EQ(setFiles.size(), 6u);
}

TEST_F(Simplification, APartThatGrowsOnlyBelowAnotherIsRefusedBeforeAnythingIsPictured)
{
    ASSERT_TRUE(m_model.ComputeAndCull());
    EXPECT_TRUE(PlanSimplification(m_model, {m_pTrunk, m_pBranches}).empty());
    EXPECT_TRUE(m_app.Printed("[Spine] grows only below others that are replaced")) << m_app.m_strOutput;

    // Planned apart, the two still cannot be replaced together: the branches would have nowhere left to grow.
    std::vector<SSimplifyPart> vParts = PlanSimplification(m_model, {m_pTrunk});
    const std::vector<SSimplifyPart> vBranches = PlanSimplification(m_model, {m_pBranches});
    vParts.insert(vParts.end(), vBranches.begin(), vBranches.end());
    ASSERT_EQ(vParts.size(), 2u);
    const std::vector<std::string> vNames = GeneratorNames();
    EXPECT_FALSE(Simplify(m_window, vParts,
                          {.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                           .m_strFolder = m_folder.Path(),
                           .m_strName = "twig",
                           .m_nMapSize = 128,
                           .m_nPasses = 1}));
    EXPECT_EQ(GeneratorNames(), vNames);
    EXPECT_TRUE(QDir(QString::fromStdString(m_folder.Path())).isEmpty());
    EXPECT_EQ(m_window.GetUndoCount(), 0u);
}

namespace
{
// Twigs on the branches, and on the trunk too, as a document that links a generator to two parents has them.
class SimplificationOnTwoParents : public Simplification
{
protected:
    SimplificationOnTwoParents()
    {
        m_pTrunk->SetName("Trunk");
        m_pBranches->SetName("Branches");
        m_pTwigs = Add("Spine", m_pBranches, 2);
        m_pTwigs->SetName("Twigs");
        auto pLink = std::make_unique<CLink>(&m_model);
        EXPECT_TRUE(pLink->SetEnds(m_pTrunk, m_pTwigs));
        EXPECT_TRUE(m_model.AddLink(std::move(pLink)));
        m_pTrunk->DirtyNodeChildren();
        m_model.SetAllSelected(false, false);
        EXPECT_TRUE(m_model.ComputeAndCull());
        m_uiTwigs = m_pTwigs->GetNodes().size();
        m_uiTwigsOnTrunk = CountOnTrunk(*m_pTwigs);
    }

    size_t CountOnTrunk(const CGenerator& generator) const
    {
        return size_t(std::ranges::count_if(generator.GetNodes(), [&](const CNode* pNode) {
            return pNode->GetParentNode() && pNode->GetParentNode()->GetGenerator() == m_pTrunk;
        }));
    }

    void Select(const std::vector<std::string>& vNames)
    {
        m_model.SetAllSelected(false, false);
        for (const std::string& strName : vNames)
            Find(strName)->SetSelected(true);
    }

    bool SimplifySelection()
    {
        return Simplify(m_window, Plan(),
                        {.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                         .m_strFolder = m_folder.Path(),
                         .m_strName = "twig",
                         .m_nMapSize = 128,
                         .m_nPasses = 1});
    }

    std::vector<std::string> ParentsOf(const std::string& strName) const
    {
        std::vector<CGenerator*> vParents;
        if (const CGenerator* pGenerator = Find(strName))
            m_model.GetParentGenerators(pGenerator, vParents);
        std::vector<std::string> vNames;
        for (const CGenerator* pParent : vParents)
            vNames.push_back(pParent->GetName());
        return vNames;
    }

    // As it was before: the twigs on both parents, with their nodes.
    void ExpectAsBefore(const std::vector<std::string>& vNames)
    {
        EXPECT_EQ(GeneratorNames(), vNames);
        EXPECT_EQ(ParentsOf("Twigs"), (std::vector<std::string>{"Branches", "Trunk"}));
        ASSERT_TRUE(m_model.ComputeAndCull());
        ASSERT_TRUE(Find("Twigs"));
        EXPECT_EQ(Find("Twigs")->GetNodes().size(), m_uiTwigs);
    }

    CGenerator* m_pTwigs;
    size_t m_uiTwigs = 0;
    size_t m_uiTwigsOnTrunk = 0;
};
} // namespace

TEST_F(SimplificationOnTwoParents, AGeneratorOnTwoParentsGivesWayToFrondsOnBoth)
{
    ASSERT_GT(m_uiTwigsOnTrunk, 0u);
    ASSERT_LT(m_uiTwigsOnTrunk, m_uiTwigs);
    const std::vector<std::string> vNames = GeneratorNames();
    Select({"Twigs"});
    ASSERT_TRUE(SimplifySelection()) << m_app.m_strOutput;

    EXPECT_EQ(Find("Twigs"), nullptr);
    EXPECT_EQ(ParentsOf("twig"), (std::vector<std::string>{"Branches", "Trunk"}));
    ASSERT_TRUE(m_model.ComputeAndCull());
    const CGenerator* pFrond = Find("twig");
    ASSERT_TRUE(pFrond);
    EXPECT_EQ(pFrond->GetNodes().size(), m_uiTwigs);
    EXPECT_EQ(CountOnTrunk(*pFrond), m_uiTwigsOnTrunk);
    EXPECT_TRUE(std::ranges::all_of(pFrond->GetNodes(), &CNode::HasSkin));

    EXPECT_EQ(m_window.GetUndoCount(), 1u);
    m_window.Undo();
    ExpectAsBefore(vNames);
    m_window.Redo();
    EXPECT_EQ(ParentsOf("twig"), (std::vector<std::string>{"Branches", "Trunk"}));
}

TEST_F(SimplificationOnTwoParents, WhatAlsoGrowsOutsideTheReplacedBranchesStaysThere)
{
    const std::vector<std::string> vNames = GeneratorNames();
    struct SCase
    {
        std::vector<std::string> m_vSelected;
        std::vector<std::string> m_vFronds; // each on the trunk alone
        bool m_bTwigsStay;
    };
    const SCase aCases[] = {
        // The twigs on the branches are pictured with them; those on the trunk stay, on the trunk alone.
        {{"Branches"}, {"twig"}, true},
        // Selected too, those on the trunk give way to fronds of their own.
        {{"Branches", "Twigs"}, {"twig Branches", "twig Twigs"}, false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_vSelected.back());
        Select(c.m_vSelected);
        const size_t uiSteps = m_window.GetUndoCount();
        ASSERT_TRUE(SimplifySelection()) << m_app.m_strOutput;
        EXPECT_EQ(Find("Branches"), nullptr);
        for (const std::string& strFrond : c.m_vFronds)
            EXPECT_EQ(ParentsOf(strFrond), std::vector<std::string>{"Trunk"}) << strFrond;
        ASSERT_TRUE(m_model.ComputeAndCull());
        if (c.m_bTwigsStay)
        {
            EXPECT_EQ(ParentsOf("Twigs"), std::vector<std::string>{"Trunk"});
            ASSERT_TRUE(Find("Twigs"));
            EXPECT_EQ(Find("Twigs")->GetNodes().size(), m_uiTwigsOnTrunk);
        }
        else
        {
            EXPECT_EQ(Find("Twigs"), nullptr);
            ASSERT_TRUE(Find("twig Twigs"));
            EXPECT_EQ(Find("twig Twigs")->GetNodes().size(), m_uiTwigsOnTrunk);
        }
        EXPECT_EQ(m_window.GetUndoCount(), uiSteps + 1);
        m_window.Undo();
        ExpectAsBefore(vNames);
    }
}

// Of a straight branch; for one that bends, see EachCardLiesInThePlaneOfItsPicture.
TEST_F(Simplification, AFrondWearsThePictureAsTheBranchStoodInIt)
{
    SetProperty(m_pBranches, "Spine:Perturbance", 0);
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
    ASSERT_EQ(piece.m_vVertices.size(), 6u);
    const float fHalfWidth = frame.m_box.m_vecMax.x;
    for (const SSkinVertex& corner : piece.m_vVertices)
    {
        const RylVector3 vecOffset = corner.m_vecPosition - frame.m_vecOrigin;
        const float x = Dot(vecOffset, frame.m_vecAcross);
        const float y = Dot(vecOffset, frame.m_vecAlong);
        const float z = Dot(vecOffset, frame.m_vecFacing);
        SCOPED_TRACE(FormatString("u %g v %g at %g %g %g", corner.m_vecBaseUv.x, corner.m_vecBaseUv.y, x, y, z));
        // The middle of the card, where the picture shows the stem, lies on the spine.
        if (std::abs(corner.m_vecBaseUv.x - 0.5f) < 1e-4f)
        {
            EXPECT_NEAR(x, 0.0f, 0.15f * fHalfWidth);
            continue;
        }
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

// Leaves that float far from a branch that bends make a picture whose top the branch's own length does not give: the
// frond, whose spine is its branch's lengthened, reaches the top of its picture, and every frond is the length of its
// own branch times the same stretch, though the branches differ in length.
TEST_F(Simplification, AFrondReachesAsFarAsWhatGrewOnItsBranch)
{
    // The branches differ in length, each by its own draw.
    SetCount(m_pBranches, 4);
    GetCurve(m_pBranches, "Spine:Length").SetVariance(10.0f);
    SetProperty(m_pBranches, "Spine:Disturbance", 0.4);
    for (const auto& [pszPath, fValue] :
         {std::pair("Placement:Min distance", 6.0f), {"Placement:Max distance", 8.0f}, {"Placement:Angle", 0.5f}})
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
    ASSERT_GT(std::abs(frame.m_fStretch - 1.0f), 0.02f);
    const size_t uiPictured =
        size_t(std::ranges::find(m_pBranches->GetNodes(), vParts[0].m_pNode) - m_pBranches->GetNodes().begin());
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
        EXPECT_NEAR(vFronds[i]->GetLength(), vLengths[i] * frame.m_fStretch, 1e-3f * vLengths[i]) << "frond " << i;
    const auto& pictured = dynamic_cast<const CSpineNode&>(*vFronds[uiPictured]);
    EXPECT_NEAR(pictured.GetShape().m_fSpineLength, frame.GetHeight(), 0.01f * frame.GetHeight());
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
    // A model that was never saved has no folder for it to lie in, and the dialog says so beside the field.
    RunDialog([&](QDialog& dialog) {
        auto* pwNote = dialog.findChild<QLabel*>("note");
        ASSERT_TRUE(pwNote);
        auto* pwOk = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        const std::pair<QString, QString> aCases[] = {
            {"", "Choose the folder"},
            {"fronds", "never saved"},
            {QString::fromStdString(GetSamplesFolder() + "/fronds"), "comes with the program"},
            {QString::fromStdString(m_folder.Path("fronds")), ""},
        };
        for (const auto& [strFolder, strSaid] : aCases)
        {
            FindField<QLineEdit>(dialog, "Folder").setText(strFolder);
            EXPECT_EQ(pwOk->isEnabled(), strSaid.isEmpty()) << strFolder.toStdString();
            EXPECT_EQ(pwNote->text().isEmpty(), strSaid.isEmpty());
            EXPECT_TRUE(pwNote->text().contains(strSaid)) << pwNote->text().toStdString();
        }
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

TEST_F(Simplification, AModelOfTheProgramsOwnProposesTheUsersFolderForThePictures)
{
    ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/broadleaf.qzh"));
    std::vector<SSimplifyPart> vParts = PlanOnly("Limbs");
    ASSERT_EQ(vParts.size(), 1u);

    const CSimplifyDialog dialog(m_window, std::move(vParts));
    const QString strFolder = FindField<QLineEdit>(dialog, "Folder").text();
    EXPECT_EQ(strFolder, GetFolderForSavingModels());
    EXPECT_FALSE(IsProgramFile(strFolder.toStdString() + "/picture.png")) << strFolder.toStdString();
    EXPECT_TRUE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
    // A folder typed without its full path lies in the one proposed, and never among the samples.
    FindField<QLineEdit>(dialog, "Folder").setText("fronds");
    EXPECT_EQ(dialog.GetChoice().m_strFolder, QDir(strFolder).filePath("fronds").toStdString());
    EXPECT_TRUE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
}

// Before the run, the folder holds a file of the user's that the run would replace, and nothing else.
class SimplificationThatFails : public Simplification
{
protected:
    SimplificationThatFails()
    {
        m_folder.Write("twig_Normal.png", "the user's own");
        CGenerator* pOthers = Add("Spine", m_pTrunk, 3);
        pOthers->SetName("Others");
        pOthers->SetSelected(true);
    }

    SSimplifyChoice Choice(const std::string& strTemplate) const
    {
        return {.m_strTemplate = strTemplate, .m_strFolder = m_folder.Path(), .m_strName = "twig", .m_nMapSize = 256};
    }

    void ExpectAsItWas(const std::vector<std::string>& vNames)
    {
        EXPECT_EQ(GeneratorNames(), vNames);
        EXPECT_EQ(m_window.GetUndoCount(), 0u);
        EXPECT_TRUE(m_folder.Read("twig_Normal.png") == "the user's own");
        const QStringList vFiles = QDir(QString::fromStdString(m_folder.Path()))
                                       .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(vFiles, QStringList{"twig_Normal.png"});
    }
};

TEST_F(SimplificationThatFails, AFailedReplacementLeavesTheFolderAsItWas)
{
    std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_EQ(vParts.size(), 2u);
    const std::vector<std::string> vNames = GeneratorNames();
    // A template that cannot be read is found out only once all the pictures are made.
    const CTempFolder templates;
    const std::string strTemplate = templates.Write("Broken.qnp", "not a template");
    EXPECT_FALSE(Simplify(m_window, vParts, Choice(strTemplate)));
    m_app.m_strOutput.clear();
    ExpectAsItWas(vNames);
}

TEST_F(SimplificationThatFails, ACancelledRunLeavesTheFolderAsItWas)
{
    std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_EQ(vParts.size(), 2u);
    const std::vector<std::string> vNames = GeneratorNames();
    // The second part's pictures are made into a folder that the run makes, and cancelled before the last.
    SSimplifyChoice choice = Choice(GetFrondTemplateFolder() + "Single frond.qnp");
    for (const char* pszCancelOn : {"Pictures of [Others]", "Replacing"})
    {
        SCOPED_TRACE(pszCancelOn);
        m_app.m_strCancelOnText = pszCancelOn;
        m_app.m_vProgress.clear();
        EXPECT_FALSE(Simplify(m_window, vParts, choice));
        ExpectAsItWas(vNames);
        ASSERT_FALSE(m_app.m_vProgress.empty());
        EXPECT_EQ(m_app.m_vProgress.front(), std::pair(0, std::string("Pictures of [Spine], 1 of 2")));
        EXPECT_FALSE(m_app.m_bProgressOpen);
    }
    m_app.m_strCancelOnText.clear();
    // While a part's pictures are made, the run can be cancelled.
    choice.m_nPasses = 4;
    m_app.m_nPollsBeforeCancel = m_app.m_mapCalls["PollProgress"];
    m_app.m_vProgress.clear();
    EXPECT_FALSE(Simplify(m_window, vParts, choice));
    ExpectAsItWas(vNames);
    EXPECT_EQ(m_app.m_vProgress.size(), 1u);
    m_app.m_nPollsBeforeCancel = -1;

    choice.m_strFolder = m_folder.Path("new/fronds");
    m_app.m_strCancelOnText = "Replacing";
    EXPECT_FALSE(Simplify(m_window, vParts, choice));
    EXPECT_FALSE(QDir(QString::fromStdString(m_folder.Path("new"))).exists());
    m_app.m_strCancelOnText.clear();
    EXPECT_TRUE(Simplify(m_window, vParts, choice));
    EXPECT_TRUE(FileExists(m_folder.Path("new/fronds/twig Others_Spec.png")));
}

namespace
{
QStringList ListFolder(const std::string& strFolder)
{
    return QDir(QString::fromStdString(strFolder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
} // namespace

// A folder typed through ".." and links is the one that the system finds there: the pictures go into it, nothing else
// is made, a run that fails or is cancelled takes it away again, and the saved model finds the pictures in it.
TEST_F(SimplificationThatFails, AFolderNamedThroughDotDotAndLinksIsTheOneThatTheSystemFinds)
{
    const CTempFolder model;
    const CTempFolder elsewhere;
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(elsewhere.Path("sub"))));
    ASSERT_TRUE(QFile::link(QString::fromStdString(elsewhere.Path("sub")), QString::fromStdString(model.Path("L"))));
    const CTempFolder templates;
    const std::string strBroken = templates.Write("Broken.qnp", "not a template");
    const std::vector<bool> vSelected = Selection();
    // Typed in the model's folder; where the pictures go; what the model's folder and the other one then hold.
    const std::tuple<std::string, std::string, QStringList, QStringList> aCases[] = {
        {"new1/../new2", model.Path("new2"), {"L", "new2"}, {"sub"}},
        {"L/../made", elsewhere.Path("made"), {"L"}, {"made", "sub"}},
        {"L/pics", model.Path("L/pics"), {"L"}, {"sub"}},
    };
    for (const auto& [strTyped, strResolved, vInModel, vElsewhere] : aCases)
    {
        SCOPED_TRACE(strTyped);
        const std::vector<std::string> vNames = GeneratorNames();
        std::vector<SSimplifyPart> vParts = Plan();
        ASSERT_EQ(vParts.size(), 2u);
        SSimplifyChoice choice = Choice(GetFrondTemplateFolder() + "Single frond.qnp");
        choice.m_strFolder = model.Path(strTyped);
        choice.m_nMapSize = 64;
        choice.m_nPasses = 1;

        m_app.m_strCancelOnText = "Replacing";
        EXPECT_FALSE(Simplify(m_window, vParts, choice));
        m_app.m_strCancelOnText.clear();
        choice.m_strTemplate = strBroken;
        EXPECT_FALSE(Simplify(m_window, vParts, choice));
        m_app.m_strOutput.clear();
        EXPECT_EQ(ListFolder(model.Path()), QStringList{"L"});
        EXPECT_EQ(ListFolder(elsewhere.Path()), QStringList{"sub"});
        EXPECT_EQ(GeneratorNames(), vNames);

        // A failed replacement is undone, with generators of the same names.
        Select(vSelected);
        vParts = Plan();
        choice.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp";
        ASSERT_TRUE(Simplify(m_window, vParts, choice)) << m_app.m_strOutput;
        EXPECT_TRUE(FileExists(strResolved + "/twig Others_Spec.png"));
        EXPECT_EQ(m_model.GetAssets().GetMaterials().back().Layers[0].Filename, strResolved + "/twig Others.png");
        EXPECT_EQ(ListFolder(model.Path()), vInModel);
        EXPECT_EQ(ListFolder(elsewhere.Path()), vElsewhere);

        // The saved model keeps the pictures' place relative to its own folder, where it finds them again.
        ASSERT_TRUE(m_window.Save(model.Path("tree.qzh")));
        CTreeDocument reopened;
        ASSERT_TRUE(reopened.Load(model.Path("tree.qzh")));
        const std::string strFound = reopened.m_cTreeModel.GetAssets().GetMaterials().back().Layers[0].Filename;
        EXPECT_EQ(strFound, strResolved + "/twig Others.png");
        EXPECT_TRUE(FileExists(strFound)) << strFound;

        // The next row starts from the model as it was.
        m_window.Undo();
        std::filesystem::remove_all(strResolved);
        std::filesystem::remove(model.Path("tree.qzh"));
        Select(vSelected);
    }
}

// Whatever the dialog can know that would stop the run or cost the user something it says beside the fields, before
// OK is pressed and long before the pictures are made.
TEST_F(Simplification, EveryCauseThatTheDialogKnowsIsSaidBesideTheFieldsBeforeOk)
{
    const CTempFolder elsewhere;
    const std::string strTemplates = AbsolutePathFrom(m_app.GetApplicationFolder(), "../templates/Twigs");
    ASSERT_TRUE(QDir(QString::fromStdString(strTemplates)).exists());
    ASSERT_TRUE(QFile::link(QString::fromStdString(strTemplates), QString::fromStdString(m_folder.Path("T"))));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(elsewhere.Path("sub"))));
    ASSERT_TRUE(QFile::link(QString::fromStdString(elsewhere.Path("sub")), QString::fromStdString(m_folder.Path("L"))));
    // A file, a link that leads nowhere and a link to itself stand where the system would look for a folder.
    m_folder.Write("F", "a file");
    ASSERT_TRUE(
        QFile::link(QString::fromStdString(elsewhere.Path("gone")), QString::fromStdString(m_folder.Path("D"))));
    ASSERT_TRUE(QFile::link(QString::fromStdString(m_folder.Path("O")), QString::fromStdString(m_folder.Path("O"))));
    // The longest name that each picture's file can have: "_Normal.png" is the longest ending.
    const std::string strLongest(255 - std::string_view("_Normal.png").size(), 'n');
    CNode* pEdited = m_pBranches->GetNodes().front();
    pEdited->EnsureNodeEdits();
    SetProperty(pEdited, "Common:Rotation", 0.25);
    ASSERT_TRUE(pEdited->IsEdited());

    CSimplifyDialog dialog(m_window, Plan());
    auto* pwNote = dialog.findChild<QLabel*>("note");
    auto* pwOk = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    const std::tuple<std::string, std::string, const char*, bool> aCases[] = {
        {m_folder.Path("T/.."), "twig", "comes with the program", false},
        {m_folder.Path("Zweige f\xc3\xbcr B\xc3\xa4ume"), "twig", "only plain ASCII", false},
        {m_folder.Path(), strLongest + "n", "with \"_Normal.png\", a picture's file name would have 256", false},
        {m_folder.Path(std::string(256, 'f')), "twig", "whose name has 256 characters", false},
        {m_folder.Path("F"), "twig", "cannot be made", false},
        {m_folder.Path("F/../pics"), "twig", "cannot be made", false},
        {m_folder.Path("D/pics"), "twig", "cannot be made", false},
        {m_folder.Path("D/../pics"), "twig", "cannot be made", false},
        {m_folder.Path("O/pics"), "twig", "cannot be made", false},
        {m_folder.Path(), strLongest, "A node of these branches was edited, hidden or deleted by hand", true},
        {m_folder.Path("L/../pics"), "twig", "deleted by hand", true},
    };
    for (const auto& [strFolder, strName, pszSaid, bOk] : aCases)
    {
        SCOPED_TRACE(strFolder + " " + strName);
        FindField<QLineEdit>(dialog, "Folder").setText(QString::fromStdString(strFolder));
        FindField<QLineEdit>(dialog, "Name").setText(QString::fromStdString(strName));
        EXPECT_EQ(pwOk->isEnabled(), bOk);
        EXPECT_TRUE(pwNote->text().contains(pszSaid)) << pwNote->text().toStdString();
    }
    EXPECT_EQ(dialog.GetChoice().m_strFolder, elsewhere.Path("pics"));
    EXPECT_EQ(ListFolder(elsewhere.Path()), QStringList{"sub"});
}

// A name is refused only where a picture's file could not have it, and then before the first shot.
TEST_F(Simplification, ANameIsRefusedOnlyWhenAPicturesFileCannotHaveIt)
{
    const size_t uiLongest = 255 - std::string_view("_Normal.png").size();
    const std::vector<bool> vSelected = Selection();
    for (const size_t uiLength : {uiLongest - 11, uiLongest, uiLongest + 1})
    {
        SCOPED_TRACE(uiLength);
        Select(vSelected);
        const std::vector<SSimplifyPart> vParts = Plan();
        const std::string strName(uiLength, 'n');
        m_app.m_vProgress.clear();
        const bool bDone = Simplify(m_window, vParts,
                                    {.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                                     .m_strFolder = m_folder.Path(),
                                     .m_strName = strName,
                                     .m_nMapSize = 64,
                                     .m_nPasses = 1});
        EXPECT_EQ(bDone, uiLength <= uiLongest) << m_app.m_strOutput;
        EXPECT_EQ(FileExists(m_folder.Path(strName + "_Normal.png")), bDone);
        if (!bDone)
        {
            EXPECT_TRUE(m_app.Printed("The name is too long")) << m_app.m_strOutput;
            EXPECT_TRUE(m_app.m_vProgress.empty());
        }
        m_app.m_strOutput.clear();
        if (bDone)
            m_window.Undo();
        EXPECT_EQ(ListFolder(m_folder.Path()).size(), bDone ? 3 : 0);
        std::filesystem::remove_all(m_folder.Path());
        QDir().mkpath(QString::fromStdString(m_folder.Path()));
    }
}

// The user who would lose node edits is asked before any picture is made, and only once.
TEST_F(Simplification, NodeEditsThatTheRunLosesAreAskedAboutBeforeThePictures)
{
    CNode* pEdited = m_pBranches->GetNodes().front();
    pEdited->EnsureNodeEdits();
    SetProperty(pEdited, "Common:Rotation", 0.25);
    const std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_TRUE(pEdited->IsEdited());
    const SSimplifyChoice choice{.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                                 .m_strFolder = m_folder.Path("fronds"),
                                 .m_strName = "twig",
                                 .m_nMapSize = 64,
                                 .m_nPasses = 1};
    for (const bool bAgree : {false, true})
    {
        SCOPED_TRACE(bAgree);
        m_app.m_bConfirmNodeEditLoss = bAgree;
        m_app.m_mapCalls["ConfirmNodeEditLoss"] = 0;
        m_app.m_vProgress.clear();
        EXPECT_EQ(Simplify(m_window, vParts, choice), bAgree);
        EXPECT_EQ(m_app.m_mapCalls["ConfirmNodeEditLoss"], 1);
        EXPECT_EQ(m_app.m_vProgress.empty(), !bAgree);
        EXPECT_EQ(FileExists(m_folder.Path("fronds/twig.png")), bAgree);
        EXPECT_EQ(QDir(QString::fromStdString(m_folder.Path("fronds"))).exists(), bAgree);
    }
}

// A part of crossed cards takes a shot of each of four maps of each of its three planes: the bar moves with each, and
// stops where the user cancels.
TEST_F(Simplification, TheBarMovesWithEveryShotOfAPartAndStopsWhereTheUserCancels)
{
    const size_t uiBranches =
        size_t(std::ranges::find(m_model.m_vGenerators, m_pBranches) - m_model.m_vGenerators.begin());
    const std::vector<SSimplifyPart> vParts = Plan();
    ASSERT_EQ(vParts.size(), 1u);
    const SSimplifyChoice choice{.m_strTemplate = GetFrondTemplateFolder() + "Crossed fronds.qnp",
                                 .m_strFolder = m_folder.Path(),
                                 .m_strName = "twig",
                                 .m_nMapSize = 64,
                                 .m_nPasses = 2};
    ASSERT_TRUE(Simplify(m_window, vParts, choice));
    ASSERT_FALSE(m_app.m_vProgress.empty());
    EXPECT_GT(m_app.m_nProgressMaximum, 3 * 4);
    EXPECT_TRUE(m_app.m_bProgressCancelButton);
    std::set<int> setValues;
    for (size_t i = 0; i < m_app.m_vProgress.size(); ++i)
    {
        const auto& [nValue, strText] = m_app.m_vProgress[i];
        if (i > 0)
        {
            EXPECT_GE(nValue, m_app.m_vProgress[i - 1].first) << strText;
        }
        if (strText.starts_with("Pictures of [Spine]"))
            setValues.insert(nValue);
    }
    EXPECT_GE(setValues.size(), 3u * 4u);
    EXPECT_EQ(m_app.m_vProgress.back(), std::pair(m_app.m_nProgressMaximum, std::string("Replacing the branches")));
    m_window.Undo();

    // Cancelled from the bar in the middle of the part, the run takes no further shot.
    ASSERT_LT(uiBranches, m_model.m_vGenerators.size());
    m_model.m_vGenerators[uiBranches]->SetSelected(true);
    const std::vector<SSimplifyPart> vAgain = Plan();
    SSimplifyChoice again = choice;
    again.m_strName = "again";
    m_app.m_vProgress.clear();
    m_app.m_nUpdatesBeforeCancel = m_app.m_mapCalls["UpdateProgress"] + 3;
    EXPECT_FALSE(Simplify(m_window, vAgain, again));
    m_app.m_nUpdatesBeforeCancel = -1;
    EXPECT_EQ(m_app.m_vProgress.size(), 4u);
    EXPECT_FALSE(FileExists(m_folder.Path("again.png")));
}

TEST_F(Simplification, APictureIsWrittenThroughALinkAndNeverInPlaceOfAFolder)
{
    const std::vector<SSimplifyPart> vParts = Plan();
    SSimplifyChoice choice{.m_strTemplate = GetFrondTemplateFolder() + "Single frond.qnp",
                           .m_strFolder = m_folder.Path(),
                           .m_strName = "twig",
                           .m_nMapSize = 256};
    // What holds a picture's name and is no plain file is found out before the first shot, and left as it is.
    const auto MakeFolder = [&](const std::string& strPath) { return QDir().mkpath(QString::fromStdString(strPath)); };
    const auto MakePipe = [&](const std::string& strPath) { return mkfifo(strPath.c_str(), 0600) == 0; };
    const auto LinkToDevice = [&](const std::string& strPath) {
        return QFile::link("/dev/null", QString::fromStdString(strPath));
    };
    const std::tuple<const char*, std::function<bool(const std::string&)>, const char*> aCases[] = {
        {"twig_Spec.png", MakeFolder, "twig_Spec.png' is not a plain file"},
        {"twig_Normal.png", MakePipe, "twig_Normal.png' is not a plain file"},
        {"twig.png", LinkToDevice, "'/dev/null' is not a plain file"},
    };
    for (const auto& [pszName, fnMake, pszSaid] : aCases)
    {
        SCOPED_TRACE(pszName);
        const std::string strPath = m_folder.Path(pszName);
        ASSERT_TRUE(fnMake(strPath));
        m_app.m_vProgress.clear();
        EXPECT_FALSE(Simplify(m_window, vParts, choice));
        EXPECT_TRUE(m_app.Printed(pszSaid)) << m_app.m_strOutput;
        EXPECT_TRUE(m_app.Printed("[ALERT]"));
        m_app.m_strOutput.clear();
        EXPECT_TRUE(m_app.m_vProgress.empty());
        EXPECT_EQ(QDir(QString::fromStdString(m_folder.Path()))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{pszName});
        std::error_code error;
        std::filesystem::remove(strPath, error);
        EXPECT_FALSE(error) << error.message();
    }

    const CTempFolder elsewhere;
    const std::string strTarget = elsewhere.Write("real.png", "the user's own");
    ASSERT_TRUE(QFile::link(QString::fromStdString(strTarget), QString::fromStdString(m_folder.Path("twig.png"))));
    choice.m_vReplaceable = {m_folder.Path("twig.png")};
    ASSERT_TRUE(Simplify(m_window, vParts, choice));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(m_folder.Path("twig.png"))).isSymLink());
    RylImage picture;
    EXPECT_TRUE(picture.Load(strTarget));
    EXPECT_TRUE(QDir(QString::fromStdString(elsewhere.Path())).entryList(QDir::Files | QDir::Hidden) ==
                QStringList{"real.png"});
}

// The picture of a branch that bends is taken in strips, and a strip's frame holds more than the strip's own stretch of
// the branch. Two strips turn by 40 degrees and what grew in them reaches 3 leaf radii from the spine; a leaf farther
// out on the inside of the bend, past the join, lies in the rows of both: it is of the second strip's stretch, and
// shows in its rows alone, as large as in a picture without strips. (Within the strips' reach the rows of both show
// what lies between their ends, so that the picture has no gap at the join.)
TEST_F(Simplification, AStripShowsOnlyItsOwnStretchOfTheBranch)
{
    ASSERT_TRUE(m_model.ComputeAndCull());
    CNode& leaf = *m_pLeaves->GetNodes().front();
    std::vector<RylVector3> vPoints;
    for (int nKind = 0; nKind < GEOMETRY_KIND_COUNT; ++nKind)
    {
        SMeshAssetPiece piece;
        if (leaf.GetMeshAssetGeometry(static_cast<EGeometryKind>(nKind), m_model.m_sLod.m_nCurrentIndex, piece))
        {
            for (const SSkinVertex& vertex : piece.m_vVertices)
                vPoints.push_back(vertex.m_vecPosition);
        }
    }
    ASSERT_FALSE(vPoints.empty());
    RylVector3 vecCenter;
    for (const RylVector3& vecPoint : vPoints)
        vecCenter += vecPoint / float(vPoints.size());
    float r = 0.0f;
    for (const RylVector3& vecPoint : vPoints)
        r = std::max(r, Distance(vecPoint, vecCenter));
    ASSERT_GT(r, 0.0f);

    // Seen from above, where the leaf faces, the spine turns toward the leaf where it passes at 12 radii from
    // it, 2.7 radii below it.
    const RylVector3 x = c_vecUnitX, y = c_vecUnitY;
    const float fHalfTurn = 20.0f * 3.14159265f / 180.0f;
    const float fStrip = 10.0f * r;
    const std::array avecAlong{y * std::cos(fHalfTurn) - x * std::sin(fHalfTurn),
                               y * std::cos(fHalfTurn) + x * std::sin(fHalfTurn)};
    const RylVector3 vecJoin = vecCenter - x * (12.0f * r) - y * (2.7f * r);
    const RylVector3 vecHalf(15.0f * r, fStrip, 15.0f * r);
    // The leaf as large as it shows without strips.
    const SShotFrame straight{.m_vecOrigin = vecCenter,
                              .m_vecAcross = x,
                              .m_vecAlong = y,
                              .m_vecFacing = Cross(x, y),
                              .m_box = {-vecHalf, vecHalf}};
    SShotFrame bent = straight;
    bent.m_box = {RylVector3(-vecHalf.x, 0.0f, -vecHalf.z), RylVector3(vecHalf.x, 2.0f * fStrip, vecHalf.z)};
    for (size_t j = 0; j < 2; ++j)
    {
        SShotStrip& strip = bent.m_vStrips.emplace_back();
        strip.m_fFrom = float(j) * fStrip;
        strip.m_vecOrigin = j == 0 ? vecJoin - avecAlong[0] * fStrip : vecJoin;
        strip.m_vecAlong = avecAlong[j];
        strip.m_vecStripAcross = Normalized(x - avecAlong[j] * Dot(x, avecAlong[j]));
        strip.m_vecStripLift = Cross(strip.m_vecAlong, strip.m_vecStripAcross);
        strip.m_fReach = 3.0f * r;
    }

    COpenGLShotMaker shots(m_window);
    const RylImage one = shots.RenderColor(leaf, straight, 256, 1);
    const RylImage strips = shots.RenderColor(leaf, bent, 256, 1);
    ASSERT_FALSE(one.IsEmpty());
    ASSERT_EQ(strips.GetHeight(), one.GetHeight());
    const int nOne = CountCovered(one);
    ASSERT_GT(nOne, 50);
    // The rows from the foot of the picture: the first strip holds the lower half. A straightened strip's rows are
    // drawn from its shot between pixels, which blends the leaf's edge with what lies beside it: a pixel counts when
    // the leaf covers half of it at least.
    std::array<int, 2> anStrips{};
    for (int row = 0; row < strips.GetHeight(); ++row)
    {
        for (int col = 0; col < strips.GetWidth(); ++col)
            anStrips[row < strips.GetHeight() / 2 ? 0 : 1] += strips.GetPixel(col, row)[3] >= 128;
    }
    EXPECT_EQ(anStrips[0], 0);
    // Whole, and stretched as the card is squeezed there: its row of corners at the join runs along the plane that
    // halves the turn, which draws it nearer the strip's head on the inside of the turn by the tangent of half the
    // turn for each unit across, 12 radii out, and leans it by half the turn.
    const float fStretch = fStrip / (fStrip - 12.0f * r * std::tan(fHalfTurn)) / std::cos(fHalfTurn);
    EXPECT_GT(anStrips[1], 0.95 * nOne);
    EXPECT_LT(anStrips[1], 1.1 * fStretch * nOne);
}

// A strip's shot sees as deep as what lies in its rows: a leaf's corner lies on the axis of the last strip, and the
// rest of the leaf in the strip before, out to the side and deep: its triangles reach into the last strip's stretch
// farther from its axis than anything of that stretch's own, and the tip of the leaf there shows whole, as in a
// picture without strips.
TEST_F(Simplification, AStripSeesAsDeepAsWhatReachesIntoItFromTheStripBefore)
{
    ASSERT_TRUE(m_model.ComputeAndCull());
    CNode& leaf = *m_pLeaves->GetNodes().front();
    std::vector<RylVector3> vPoints;
    RylVector3 vecNormal;
    for (int nKind = 0; nKind < GEOMETRY_KIND_COUNT; ++nKind)
    {
        SMeshAssetPiece piece;
        if (leaf.GetMeshAssetGeometry(static_cast<EGeometryKind>(nKind), m_model.m_sLod.m_nCurrentIndex, piece))
        {
            for (const SSkinVertex& vertex : piece.m_vVertices)
                vPoints.push_back(vertex.m_vecPosition);
            if (piece.m_vIndices.size() >= 3 && vecNormal.IsZero())
            {
                const auto& v = piece.m_vVertices;
                const auto& i = piece.m_vIndices;
                vecNormal = Normalized(Cross(v[i[1]].m_vecPosition - v[i[0]].m_vecPosition,
                                             v[i[2]].m_vecPosition - v[i[0]].m_vecPosition));
            }
        }
    }
    ASSERT_GE(vPoints.size(), 3u);
    ASSERT_FALSE(vecNormal.IsZero());
    RylVector3 vecCenter;
    for (const RylVector3& vecPoint : vPoints)
        vecCenter += vecPoint / float(vPoints.size());
    const RylVector3 vecTip = *std::ranges::max_element(
        vPoints, {}, [&](const RylVector3& vecPoint) { return Distance(vecPoint, vecCenter); });
    const float r = Distance(vecTip, vecCenter);
    ASSERT_GT(r, 0.0f);
    // The strips run from the leaf's centre toward its tip, and look at the leaf aslant, so that it spreads in depth.
    const RylVector3 vecAlong = Normalized(vecTip - vecCenter);
    const RylVector3 vecFacing = Normalized(Normalized(Cross(vecNormal, vecAlong)) + vecNormal);
    const RylVector3 vecAcross = Cross(vecAlong, vecFacing);
    // The join lies between the tip and the next corner: the last strip holds the tip alone.
    float fNext = -r;
    for (const RylVector3& vecPoint : vPoints)
    {
        const float fAlong = Dot(vecPoint - vecCenter, vecAlong);
        if (Distance(vecPoint, vecTip) > 1e-4f * r)
            fNext = std::max(fNext, fAlong);
    }
    ASSERT_LT(fNext, 0.9f * r);
    const float fJoin = 0.5f * (fNext + r);
    const RylVector3 vecFoot = vecCenter - vecAlong * (1.2f * r);
    const float fHeight = 2.4f * r;
    const RylVector3 vecHalf(1.2f * r, 0.5f * fHeight, 1.2f * r);
    const SShotFrame straight{.m_vecOrigin = vecFoot + vecAlong * (0.5f * fHeight),
                              .m_vecAcross = vecAcross,
                              .m_vecAlong = vecAlong,
                              .m_vecFacing = vecFacing,
                              .m_box = {-vecHalf, vecHalf}};
    SShotFrame strips = straight;
    strips.m_vecOrigin = vecFoot;
    strips.m_box = {RylVector3(-vecHalf.x, 0.0f, -vecHalf.z), RylVector3(vecHalf.x, fHeight, vecHalf.z)};
    for (const float fFrom : {0.0f, fJoin + 1.2f * r})
    {
        strips.m_vStrips.push_back({.m_fFrom = fFrom,
                                    .m_vecOrigin = vecFoot + vecAlong * fFrom,
                                    .m_vecAlong = vecAlong,
                                    .m_vecStripAcross = vecAcross,
                                    .m_vecStripLift = vecFacing});
    }
    MeasureStripReaches(strips.m_vStrips, leaf, m_model.m_sLod.m_nCurrentIndex);
    EXPECT_GT(strips.m_vStrips[1].m_fReach, 0.1f * r);

    COpenGLShotMaker shots(m_window);
    const RylImage one = shots.RenderColor(leaf, straight, 256, 1);
    const RylImage two = shots.RenderColor(leaf, strips, 256, 1);
    ASSERT_FALSE(one.IsEmpty());
    ASSERT_EQ(two.GetHeight(), one.GetHeight());
    // The rows of the last strip, from the join up.
    const int nJoin = int(std::lround((fJoin + 1.2f * r) / fHeight * float(one.GetHeight())));
    const auto CountTip = [&](const RylImage& image) {
        int nCovered = 0;
        for (int row = nJoin + 2; row < image.GetHeight(); ++row)
        {
            for (int col = 0; col < image.GetWidth(); ++col)
                nCovered += image.GetPixel(col, row)[3] >= 128;
        }
        return nCovered;
    };
    const int nTip = CountTip(one);
    ASSERT_GT(nTip, 30);
    EXPECT_NEAR(CountTip(two), nTip, 0.1 * nTip);
}

namespace
{
// How much two rows of a picture differ where either is covered: the mean difference of their alphas there, 0 to 255.
// Rows that cover only a few columns, as at a branch's tip, are not compared: 0.
float CompareRows(const RylImage& image, int nLeft, int nRight, int y0, int y1)
{
    int nCovered = 0;
    int nDifference = 0;
    for (int x = nLeft; x < nRight; ++x)
    {
        const int a0 = image.GetPixel(x, y0)[3], a1 = image.GetPixel(x, y1)[3];
        nCovered += a0 > 0 || a1 > 0;
        nDifference += std::abs(a0 - a1);
    }
    return nCovered >= 8 ? float(nDifference) / float(nCovered) : 0.0f;
}

// How much two rows of a picture differ in colour where the mask covers both at least half: the mean difference of
// their colour channels there, 0 to 255; 0 where fewer than a few columns are.
float CompareColors(const RylImage& image, const RylImage& mask, int nLeft, int nRight, int y0, int y1)
{
    int nCovered = 0;
    int nDifference = 0;
    for (int x = nLeft; x < nRight; ++x)
    {
        if (mask.GetPixel(x, y0)[3] < 128 || mask.GetPixel(x, y1)[3] < 128)
            continue;
        ++nCovered;
        for (int c = 0; c < 3; ++c)
            nDifference += std::abs(image.GetPixel(x, y0)[c] - image.GetPixel(x, y1)[c]);
    }
    return nCovered >= 8 ? float(nDifference) / float(3 * nCovered) : 0.0f;
}

// Of the columns covered a few rows below a row and a few above, how many are clear in every row between.
int CountClearBetween(const RylImage& image, int nLeft, int nRight, int y, int nRows)
{
    int nClear = 0;
    for (int x = nLeft; x < nRight; ++x)
    {
        if (image.GetPixel(x, y - nRows)[3] == 0 || image.GetPixel(x, y + nRows)[3] == 0)
            continue;
        bool bClear = true;
        for (int i = y - nRows + 1; i < y + nRows && bClear; ++i)
            bClear = image.GetPixel(x, i)[3] == 0;
        nClear += bClear;
    }
    return nClear;
}

// How fully a row is covered where the rows two below and two above it are: the mean alpha there, 0 to 255, or 255
// where no column is.
// One column's share of that mean is what a single column clear or covered by chance makes of it.
struct SCover
{
    float m_fAlpha = 255.0f;
    float m_fColumn = 0.0f; // one column's share
};

SCover MeasureCoverBetween(const RylImage& image, int nLeft, int nRight, int y)
{
    int nColumns = 0;
    int nAlpha = 0;
    for (int x = nLeft; x < nRight; ++x)
    {
        if (image.GetPixel(x, y - 2)[3] < 200 || image.GetPixel(x, y + 2)[3] < 200)
            continue;
        ++nColumns;
        nAlpha += image.GetPixel(x, y)[3];
    }
    if (nColumns < 10)
        return {};
    return {.m_fAlpha = float(nAlpha) / float(nColumns), .m_fColumn = 255.0f / float(nColumns)};
}

// Where the outline of a row's covered run through the column lies: the left and right edges, where the alpha crosses
// half, between pixels; none where the column is clear.
std::optional<std::pair<float, float>> FindRunAround(const RylImage& image, int nLeft, int nRight, int x, int y)
{
    const auto Alpha = [&](int i) { return float(image.GetPixel(i, y)[3]); };
    if (x < nLeft || x >= nRight || Alpha(x) < 128.0f)
        return std::nullopt;
    int l = x, r = x;
    while (l > nLeft && Alpha(l - 1) >= 128.0f)
        --l;
    while (r + 1 < nRight && Alpha(r + 1) >= 128.0f)
        ++r;
    const auto Cross = [&](int nIn, int nOut) {
        if (nOut < nLeft || nOut >= nRight)
            return float(nIn);
        return float(nIn) + float(nOut - nIn) * (Alpha(nIn) - 128.0f) / std::max(Alpha(nIn) - Alpha(nOut), 1.0f);
    };
    return std::pair(Cross(l, l - 1), Cross(r, r + 1));
}
} // namespace

namespace
{
// Every branch generator of the samples that the tool offers (the broadleaf's trunk with the whole crown is pictured so
// small that a pixel half cut away at a join shows as a line; its crown's own holes, a few pixels wide, lie across
// joins there, so it is not held to the clear band of the join test).
struct SBranchCase
{
    const char* m_pszSample;
    const char* m_pszGenerator;
    bool m_bClearBand = true;
};
constexpr SBranchCase c_aBranchCases[] = {{"broadleaf", "Trunk", false},
                                          {"broadleaf", "Roots"},
                                          {"broadleaf", "Limbs"},
                                          {"broadleaf", "Branches"},
                                          {"broadleaf", "Twigs"},
                                          {"conifer", "Trunk"},
                                          {"conifer", "Boughs"},
                                          {"conifer", "Sprays"},
                                          {"gnarled", "Branches"},
                                          {"gnarled", "Twigs"},
                                          {"gnarled", "Top branches"},
                                          {"gnarled", "Top twigs"},
                                          {"palm", "Trunk"},
                                          {"palm", "Fronds"},
                                          {"palm", "Dry fronds"},
                                          {"patch", "Fern"},
                                          {"patch", "Fern fronds"},
                                          {"patch", "Ivy"}};
} // namespace

// A branch that bends is pictured straightened along its spine, and its card bends at rows of corners: each map goes on
// across those rows as the branch does. At every join the rows just below and just above it agree as well as
// neighbouring rows do elsewhere in the picture, no clear band runs between covered columns, and no row at a join is
// covered more thinly than rows elsewhere are; the normal map agrees across a join as well as elsewhere; and the bark
// alone, with all that grows on it hidden, keeps its outline's direction across a join, as it does elsewhere. Every
// branch generator of the samples that the tool offers, with the proposed template, at the size that the tool proposes.
// QUERCORIA_STRIP_PICTURES names a folder to keep the pictures in.
TEST_F(Simplification, APictureGoesOnAcrossTheJoinsOfItsStrips)
{
    int nJoins = 0;
    for (const SBranchCase& c : c_aBranchCases)
    {
        const std::string strCase = std::string(c.m_pszSample) + " " + c.m_pszGenerator;
        SCOPED_TRACE(strCase);
        ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/" + c.m_pszSample + ".qzh"));
        ASSERT_TRUE(m_model.ComputeAndCull());
        const std::vector<SSimplifyPart> vParts = PlanOnly(c.m_pszGenerator);
        ASSERT_EQ(vParts.size(), 1u);
        const std::vector<SShotFrame> vPlanes =
            MeasureCards(m_model, vParts[0], GetFrondTemplateFolder() + ProposeFrondTemplate(vParts) + ".qnp");
        ASSERT_FALSE(vPlanes.empty());
        COpenGLShotMaker shots(m_window);
        const SFrondMaps maps = shots.RenderMaps(*vParts[0].m_pNode, vPlanes, 512, 1);
        ASSERT_FALSE(maps.IsEmpty());
        // The bark alone.
        std::vector<CGenerator*> vBelow;
        m_model.GetDescendantGenerators(vParts[0].m_pGenerator, vBelow);
        for (CGenerator* pBelow : vBelow)
            pBelow->SetHidden(true);
        const RylImage bark = shots.RenderColor(*vParts[0].m_pNode, vPlanes, 512, 1);
        for (CGenerator* pBelow : vBelow)
            pBelow->SetHidden(false);
        ASSERT_FALSE(bark.IsEmpty());
        const RylImage& color = maps.m_cColor;
        // The normal map's own alpha is opaque: it is looked at where the colour covers.
        const RylImage& normal = maps.m_cNormal;
        ASSERT_EQ(normal.GetWidth(), color.GetWidth());
        if (const char* pszKeep = std::getenv("QUERCORIA_STRIP_PICTURES"))
        {
            const std::string strStem = JoinPath(pszKeep, strCase);
            color.Save(strStem + ".png");
            maps.m_cNormal.Save(strStem + "_Normal.png");
            bark.Save(strStem + "_bark.png");
        }
        const std::vector<float> vAtlas = GetCardAtlas(vPlanes);
        const int nHeight = color.GetHeight();
        const int nFoot = int(std::lround(GetCardFootV(vPlanes) * float(nHeight)));
        for (size_t k = 0; k < vPlanes.size(); ++k)
        {
            SCOPED_TRACE(k);
            const SShotFrame& plane = vPlanes[k];
            const int nLeft = int(std::lround(vAtlas[k] * float(color.GetWidth())));
            const int nRight = int(std::lround(vAtlas[k + 1] * float(color.GetWidth())));
            const float fPixel = plane.GetHeight() / float(nHeight - nFoot);
            const int nSpine =
                nLeft + int(std::floor(-plane.m_box.m_vecMin.x / plane.GetWidth() * float(nRight - nLeft)));
            std::set<int> setJoins;
            for (size_t j = 1; j < plane.m_vStrips.size(); ++j)
                setJoins.insert(nFoot +
                                int(std::lround((plane.m_vStrips[j].m_fFrom - plane.m_box.m_vecMin.y) / fPixel)));
            // The bark's outline, where the bark holds the spine's column: how much the direction of either edge,
            // fitted over that many rows below a row and as many from it up, changes there, in pixels across for each
            // row.
            constexpr int c_nFit = 10;
            const auto Bend = [&](int y) -> std::optional<float> {
                std::vector<std::pair<float, float>> vRuns;
                for (int i = y - c_nFit; i < y + c_nFit; ++i)
                {
                    const auto run = FindRunAround(bark, nLeft, nRight, nSpine, i);
                    // Where a leaf or a leaflet touches the bark, the run is no longer the bark's.
                    if (!run || run->second - run->first > 0.1f * float(nRight - nLeft) ||
                        (!vRuns.empty() &&
                         std::abs((run->second - run->first) - (vRuns[0].second - vRuns[0].first)) > 3.0f))
                        return std::nullopt;
                    vRuns.push_back(*run);
                }
                const auto Slope = [&](size_t uiFirst, auto edge) {
                    float fMeanY = 0.0f, fMeanX = 0.0f;
                    for (size_t i = uiFirst; i < uiFirst + c_nFit; ++i)
                    {
                        fMeanY += float(i) / float(c_nFit);
                        fMeanX += edge(vRuns[i]) / float(c_nFit);
                    }
                    float fCovariance = 0.0f, fVariance = 0.0f;
                    for (size_t i = uiFirst; i < uiFirst + c_nFit; ++i)
                    {
                        fCovariance += (float(i) - fMeanY) * (edge(vRuns[i]) - fMeanX);
                        fVariance += (float(i) - fMeanY) * (float(i) - fMeanY);
                    }
                    return fCovariance / fVariance;
                };
                const auto Left = [](const std::pair<float, float>& run) { return run.first; };
                const auto Right = [](const std::pair<float, float>& run) { return run.second; };
                return std::max(std::abs(Slope(0, Left) - Slope(c_nFit, Left)),
                                std::abs(Slope(0, Right) - Slope(c_nFit, Right)));
            };
            // Rows elsewhere: neither of a pair lies within a few rows of a join. A join is held to the rows
            // elsewhere and to the rows near it, which show as much of the same leaves as it does: a fern's leaflets
            // end on many rows, and the broadleaf's crown has holes.
            constexpr int c_nNear = 6;
            constexpr int c_nStretch = 24;
            std::vector<float> vElsewhere;
            std::vector<float> vColorElsewhere;
            std::vector<float> vNormalElsewhere;
            std::vector<float> vCoverElsewhere;
            std::vector<float> vBendElsewhere;
            int nMostClearElsewhere = 0;
            for (int y = nFoot + c_nNear; y + c_nNear < nHeight; ++y)
            {
                const auto itJoin = setJoins.lower_bound(y - c_nNear);
                if (itJoin != setJoins.end() && *itJoin <= y + c_nNear + 1)
                    continue;
                vElsewhere.push_back(CompareRows(color, nLeft, nRight, y - 1, y));
                vColorElsewhere.push_back(CompareColors(color, color, nLeft, nRight, y - 1, y));
                vNormalElsewhere.push_back(CompareColors(normal, color, nLeft, nRight, y - 1, y));
                vCoverElsewhere.push_back(MeasureCoverBetween(color, nLeft, nRight, y).m_fAlpha);
                nMostClearElsewhere = std::max(nMostClearElsewhere, CountClearBetween(color, nLeft, nRight, y, 3));
                if (const std::optional<float> fBend = Bend(y))
                    vBendElsewhere.push_back(*fBend);
            }
            ASSERT_GT(vElsewhere.size(), 20u);
            const auto Usual = [](std::vector<float> v) {
                std::ranges::sort(v);
                return v.empty() ? 0.0f : v[v.size() * 19 / 20];
            };
            const float fUsual = Usual(vElsewhere);
            const float fColorUsual = Usual(vColorElsewhere);
            const float fNormalUsual = Usual(vNormalElsewhere);
            const float fThinnestUsual = *std::ranges::min_element(vCoverElsewhere);
            // An edge's direction is known to a tenth of a pixel for each row or so, and a straight bark's changes no
            // more than that.
            const float fMostBend = std::max(1.25f * Usual(vBendElsewhere), 0.2f);
            for (const int y : setJoins)
            {
                if (y - c_nNear < nFoot || y + c_nNear >= nHeight)
                    continue;
                ++nJoins;
                SCOPED_TRACE(FormatString("join at row %d", y));
                float fNear = 0.0f, fColorNear = 0.0f, fNormalNear = 0.0f, fThinnestNear = 255.0f;
                // Where leaves end as densely as a fern's leaflets, a row beside a join can show more of them ending
                // than rows elsewhere do: how far the rows at a join differ is held to the rows of the stretch about
                // it too, beyond those beside any join.
                for (int i = -c_nStretch; i <= c_nStretch; ++i)
                {
                    const auto itJoin = setJoins.lower_bound(y + i - 1);
                    if (itJoin == setJoins.end() || *itJoin > y + i + 1)
                    {
                        if (y + i - 1 >= nFoot && y + i < nHeight)
                            fNear = std::max(fNear, CompareRows(color, nLeft, nRight, y - 1 + i, y + i));
                    }
                }
                for (const int i : {-6, -5, -4, -3, -2, 2, 3, 4, 5, 6})
                {
                    fNear = std::max(fNear, CompareRows(color, nLeft, nRight, y - 1 + i, y + i));
                    fColorNear = std::max(fColorNear, CompareColors(color, color, nLeft, nRight, y - 1 + i, y + i));
                    fNormalNear = std::max(fNormalNear, CompareColors(normal, color, nLeft, nRight, y - 1 + i, y + i));
                    fThinnestNear = std::min(fThinnestNear, MeasureCoverBetween(color, nLeft, nRight, y + i).m_fAlpha);
                }
                EXPECT_LE(CompareRows(color, nLeft, nRight, y - 1, y), 1.25f * std::max(fUsual, fNear) + 8.0f);
                EXPECT_LE(CompareColors(color, color, nLeft, nRight, y - 1, y),
                          1.25f * std::max(fColorUsual, fColorNear) + 8.0f);
                EXPECT_LE(CompareColors(normal, color, nLeft, nRight, y - 1, y),
                          1.25f * std::max(fNormalUsual, fNormalNear) + 8.0f);
                if (c.m_bClearBand)
                {
                    EXPECT_LE(CountClearBetween(color, nLeft, nRight, y, 3), std::max(nMostClearElsewhere, 2));
                }
                for (const int yAt : {y - 1, y})
                {
                    const SCover cover = MeasureCoverBetween(color, nLeft, nRight, yAt);
                    EXPECT_GE(cover.m_fAlpha, std::min(fThinnestUsual, fThinnestNear) - 6.0f - cover.m_fColumn) << yAt;
                }
                // The bark at the foot of the broadleaf's trunk spreads into its roots.
                const std::optional<float> fBend = y > nFoot + 3 * c_nFit ? Bend(y) : std::nullopt;
                if (fBend)
                {
                    EXPECT_LE(*fBend, fMostBend) << "the bark's outline";
                }
            }
        }
    }
    // Most of the samples' branches bend.
    EXPECT_GT(nJoins, 100);
}

namespace
{
// The middle of the covered run of a row nearest to a column, between the edges where its alpha crosses half, as
// FindRunAround finds them; none where the row has no run.
std::optional<float> FindRunMiddleNear(const RylImage& image, int nLeft, int nRight, float x, int y)
{
    std::optional<float> fNearest;
    for (int i = nLeft; i < nRight; ++i)
    {
        if (image.GetPixel(i, y)[3] < 128 || (i > nLeft && image.GetPixel(i - 1, y)[3] >= 128))
            continue;
        const auto run = FindRunAround(image, nLeft, nRight, i, y);
        const float fMiddle = 0.5f * (run->first + run->second) + 0.5f;
        if (!fNearest || std::abs(fMiddle - x) < std::abs(*fNearest - x))
            fNearest = fMiddle;
    }
    return fNearest;
}
} // namespace

// The planes of a crossed card meet along the frond's spine: each plane's picture shows the branch's stem down its
// middle, from the foot to the tip, so that the stems of the planes lie on one another wherever the branch bends
// between the joins of its strips, and however far its frond is stretched. The bark alone of every branch generator
// of the samples, in every plane of crossed cards: on every row that it covers above its weld, the middle of the
// bark's run nearest the plane's middle lies within a pixel, or a fifth of the run's width, of it.
TEST_F(Simplification, EveryPlaneOfACardShowsTheStemDownItsMiddle)
{
    // Each case as the sample has it, and a bent limb with a coarse spine, whose few samples lie far from the joins of
    // the strips: the spine runs straight between them.
    std::vector<std::pair<SBranchCase, int>> vCases;
    for (const SBranchCase& c : c_aBranchCases)
        vCases.emplace_back(c, 0);
    vCases.emplace_back(SBranchCase{"broadleaf", "Limbs"}, 4);
    int nPlanesWithStems = 0;
    for (const auto& [c, nSamples] : vCases)
    {
        const std::string strCase = std::string(c.m_pszSample) + " " + c.m_pszGenerator +
                                    (nSamples > 0 ? " of " + std::to_string(nSamples) + " samples" : "");
        SCOPED_TRACE(strCase);
        ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/" + c.m_pszSample + ".qzh"));
        if (nSamples > 0)
            SetProperty(Find(c.m_pszGenerator), "Segments:Accuracy", nSamples);
        ASSERT_TRUE(m_model.ComputeAndCull());
        const std::vector<SSimplifyPart> vParts = PlanOnly(c.m_pszGenerator);
        ASSERT_EQ(vParts.size(), 1u);
        const std::vector<SShotFrame> vPlanes =
            MeasureCards(m_model, vParts[0], GetFrondTemplateFolder() + "Crossed fronds.qnp");
        ASSERT_EQ(vPlanes.size(), 3u);
        // The bark alone: what grows on the branch is hidden, and so are the fronds of its own, as a fern's leaflets
        // or a palm's.
        std::vector<CGenerator*> vBelow;
        m_model.GetDescendantGenerators(vParts[0].m_pGenerator, vBelow);
        for (CGenerator* pBelow : vBelow)
            pBelow->SetHidden(true);
        const RylProperty* pFronds = vParts[0].m_pGenerator->FindProperty("Geometry Types:Frond");
        ASSERT_NE(pFronds, nullptr);
        const bool bFronds = pFronds->GetBool();
        SetProperty(vParts[0].m_pGenerator, "Geometry Types:Frond", 0);
        const RylImage bark = COpenGLShotMaker(m_window).RenderColor(*vParts[0].m_pNode, vPlanes, 512, 1);
        SetProperty(vParts[0].m_pGenerator, "Geometry Types:Frond", bFronds);
        for (CGenerator* pBelow : vBelow)
            pBelow->SetHidden(false);
        ASSERT_FALSE(bark.IsEmpty());
        if (const char* pszKeep = std::getenv("QUERCORIA_STRIP_PICTURES"))
            bark.Save(JoinPath(pszKeep, strCase + "_stem.png"));
        const std::vector<float> vAtlas = GetCardAtlas(vPlanes);
        for (size_t k = 0; k < vPlanes.size(); ++k)
        {
            SCOPED_TRACE(k);
            const SShotFrame& plane = vPlanes[k];
            const int nLeft = int(std::lround(vAtlas[k] * float(bark.GetWidth())));
            const int nRight = int(std::lround(vAtlas[k + 1] * float(bark.GetWidth())));
            const float fMiddle = float(nLeft) + -plane.m_box.m_vecMin.x / plane.GetWidth() * float(nRight - nLeft);
            // Where a branch's weld spreads it into its parent, its foot is no stem.
            const int nFoot = int(std::lround(GetCardFootV(vPlanes) * float(bark.GetHeight())));
            const int nAboveWeld = nFoot + (bark.GetHeight() - nFoot) / 10;
            int nRows = 0;
            for (int y = nAboveWeld; y < bark.GetHeight(); ++y)
            {
                const std::optional<float> fStem = FindRunMiddleNear(bark, nLeft, nRight, fMiddle, y);
                if (!fStem)
                    continue;
                ++nRows;
                const std::optional<std::pair<float, float>> run =
                    FindRunAround(bark, nLeft, nRight, int(std::floor(*fStem)), y);
                const float fWidth = run ? run->second - run->first + 1.0f : 1.0f;
                EXPECT_LE(std::abs(*fStem - fMiddle), std::max(1.0f, 0.2f * fWidth)) << "row " << y;
                if (std::abs(*fStem - fMiddle) > std::max(1.0f, 0.2f * fWidth))
                    break;
            }
            // The fern's fronds and the conifer's sprays have no bark of their own; the others' runs from their
            // weld to near their tip.
            nPlanesWithStems += nRows > (bark.GetHeight() - nAboveWeld) / 3;
        }
    }
    EXPECT_GE(nPlanesWithStems, 40);
}

namespace
{
// The planes that a frond's card should lie in: the picture's, turned in the branch's own frame as the picture's was
// turned in the frame of the branch it was taken of; along a branch that bends, at each length of its card in the
// branch's frame at the same share of its spine.
struct SExpectedPlane
{
    RylVector3 m_vecOrigin;
    RylVector3 m_vecAcross; // at the start
    RylVector3 m_vecAlong;
    float m_fHeight;
    float m_fTurn; // in radians
    RylVector3 m_vecStripAcross;
    RylVector3 m_vecStripLift;
    GrownSpine m_vSpine;

    // The plane's across and the spine's direction between two shares of the spine's length.
    std::pair<RylVector3, RylVector3> GetAxesBetween(float fFrom, float fTo) const
    {
        if (m_vSpine.size() < 2)
            return {m_vecAcross, m_vecAlong};
        std::vector<float> vLengths{0.0f};
        for (size_t k = 1; k < m_vSpine.size(); ++k)
            vLengths.push_back(vLengths.back() + Distance(m_vSpine[k].m_vecPosition, m_vSpine[k - 1].m_vecPosition));
        const auto At = [&](float fShare) {
            const float fLength = std::clamp(fShare, 0.0f, 1.0f) * vLengths.back();
            const size_t k =
                std::min(size_t(std::ranges::upper_bound(vLengths, fLength) - vLengths.begin()), m_vSpine.size() - 1);
            const float t = (fLength - vLengths[k - 1]) / std::max(vLengths[k] - vLengths[k - 1], 1e-9f);
            return std::pair(Lerp(m_vSpine[k - 1].m_vecPosition, m_vSpine[k].m_vecPosition, t), t < 0.5f ? k - 1 : k);
        };
        const RylVector3 vecAlong = Normalized(At(fTo).first - At(fFrom).first);
        // The start's strip axes, carried by the spine's turn from its start to the middle of the two.
        const RylMatrix3& matStart = m_vSpine.front().m_matFrame;
        const RylMatrix3& matHere = m_vSpine[At(0.5f * (fFrom + fTo)).second].m_matFrame;
        const auto Carry = [&](const RylVector3& vec) {
            return matHere.Row(0) * Dot(vec, matStart.Row(0)) + matHere.Row(1) * Dot(vec, matStart.Row(1)) +
                   matHere.Row(2) * Dot(vec, matStart.Row(2));
        };
        const RylVector3 vecAcross =
            Carry(m_vecStripAcross) * std::cos(m_fTurn) + Carry(m_vecStripLift) * std::sin(m_fTurn);
        return {Normalized(vecAcross - vecAlong * Dot(vecAcross, vecAlong)), vecAlong};
    }
};

std::vector<std::vector<SExpectedPlane>> ExpectPlanes(const CGenerator& branches, const std::vector<SShotFrame>& vCard,
                                                      int nLod)
{
    std::vector<std::vector<SExpectedPlane>> vNodes;
    for (const CNode* pNode : branches.GetNodes())
    {
        std::vector<SExpectedPlane>& vPlanes = vNodes.emplace_back();
        const std::optional<SShotFrame> frame = MeasureShot(*pNode, nLod);
        if (!frame)
            continue;
        // A frond breaks where its branch broke, and its card runs the length of what is left.
        const auto* pSpine = dynamic_cast<const CSpineNode*>(pNode);
        GrownSpine vSpine = pSpine ? pSpine->GetGrownSpine(0) : GrownSpine();
        if (pSpine && pSpine->GetShape().m_asBreaks[0].m_bBroken && vSpine.size() > 1)
        {
            const SSpineBreak& sBreak = pSpine->GetShape().m_asBreaks[0];
            const float fIndex = sBreak.m_fSpot * float(vSpine.size() - 1);
            const size_t k = std::min(size_t(fIndex), vSpine.size() - 2);
            SSpineFrame end = vSpine[k];
            end.m_vecPosition = Lerp(vSpine[k].m_vecPosition, vSpine[k + 1].m_vecPosition, fIndex - float(k));
            vSpine.resize(k + 1);
            vSpine.push_back(end);
        }
        for (const SShotFrame& picture : vCard)
        {
            const float fTurn = picture.m_fTurn * 3.14159265f / 180.0f;
            vPlanes.push_back(
                {.m_vecOrigin = frame->m_vecOrigin,
                 .m_vecAcross = frame->m_vecStripAcross * std::cos(fTurn) + frame->m_vecStripLift * std::sin(fTurn),
                 .m_vecAlong = frame->m_vecAlong,
                 .m_fHeight = frame->GetHeight(),
                 .m_fTurn = fTurn,
                 .m_vecStripAcross = frame->m_vecStripAcross,
                 .m_vecStripLift = frame->m_vecStripLift,
                 .m_vSpine = vSpine});
        }
    }
    return vNodes;
}

// Each plane of each frond's card: every row of its corners within 10 degrees of the picture's plane at that share of
// the spine and within 30 of its across there, turned square to the chord between the rows about it, from the
// picture's left on the branch's left to its right, so that the card lies in the picture's plane there; the picture's
// foot at the branch's start and its top along the frond's spine. Answers the angles out of the plane, and counts the
// rows.
std::vector<float> CheckCards(const CGenerator& fronds, const std::vector<std::vector<SExpectedPlane>>& vExpected,
                              size_t* pRows = nullptr)
{
    std::vector<float> vAngles;
    EXPECT_EQ(fronds.GetNodes().size(), vExpected.size());
    for (size_t uiNode = 0; uiNode < std::min(fronds.GetNodes().size(), vExpected.size()); ++uiNode)
    {
        const std::vector<SExpectedPlane>& vPlanes = vExpected[uiNode];
        SMeshAssetPiece piece;
        if (vPlanes.empty() || !fronds.GetNodes()[uiNode]->GetMeshAssetGeometry(GEOMETRY_FRONDS, 0, piece))
            continue;
        // A row of corners: the picture's left, its middle and its right. After the rows, the middle may have corners
        // of its own between them.
        const size_t uiColumns = 3;
        const size_t uiPerPlane = piece.m_vVertices.size() / vPlanes.size();
        EXPECT_EQ(piece.m_vVertices.size(), uiPerPlane * vPlanes.size());
        const float fLeftU = piece.m_vVertices.empty() ? 0.0f : piece.m_vVertices[0].m_vecBaseUv.x;
        size_t uiRows = 0;
        while ((uiRows + 1) * uiColumns <= uiPerPlane &&
               std::abs(piece.m_vVertices[uiRows * uiColumns].m_vecBaseUv.x - fLeftU) < 1e-6f)
            ++uiRows;
        EXPECT_TRUE(uiRows >= 2 && (uiColumns == 3 || uiPerPlane == uiRows * uiColumns)) << uiPerPlane;
        if (pRows)
            *pRows = std::max(*pRows, uiRows);
        for (size_t k = 0; k < vPlanes.size() && uiRows >= 2; ++k)
        {
            SCOPED_TRACE(FormatString("node %d plane %d", int(uiNode), int(k)));
            const SExpectedPlane& plane = vPlanes[k];
            const std::span<const SSkinVertex> all(&piece.m_vVertices[uiPerPlane * k], uiPerPlane);
            const std::span<const SSkinVertex> corners = all.first(uiRows * uiColumns);
            const float fMiddleU = 0.5f * (corners[0].m_vecBaseUv.x + corners[uiColumns - 1].m_vecBaseUv.x);
            // The middle's own corners lie in its column, where every plane has them.
            for (size_t i = corners.size(); i < all.size(); ++i)
            {
                EXPECT_NEAR(all[i].m_vecBaseUv.x, fMiddleU, 1e-5f);
                EXPECT_LT(Distance(all[i].m_vecPosition, piece.m_vVertices[i].m_vecPosition), 1e-3f * plane.m_fHeight);
            }
            // The card's v runs from above the picture's clear band at its foot to 1 at its top.
            const float fFootV = std::ranges::min(
                corners | std::views::transform([](const SSkinVertex& corner) { return corner.m_vecBaseUv.y; }));
            const auto Share = [&](float v) { return (v - fFootV) / (1.0f - fFootV); };
            // Each row of corners runs from the picture's left to its right, along the plane's across at that share.
            for (size_t r = 0; r + uiColumns - 1 < corners.size(); r += uiColumns)
            {
                SCOPED_TRACE(FormatString("row %d", int(r / uiColumns)));
                const SSkinVertex& right = corners[r + uiColumns - 1];
                EXPECT_LT(corners[r].m_vecBaseUv.x, right.m_vecBaseUv.x);
                if (uiColumns == 3)
                {
                    // The middle lies halfway between the two, where every plane has its middle: the planes meet
                    // there, on the frond's spine.
                    EXPECT_NEAR(corners[r + 1].m_vecBaseUv.x, fMiddleU, 1e-5f);
                    EXPECT_LT(Distance(corners[r + 1].m_vecPosition,
                                       Lerp(corners[r].m_vecPosition, right.m_vecPosition, 0.5f)),
                              1e-3f * plane.m_fHeight);
                    EXPECT_LT(Distance(corners[r + 1].m_vecPosition, piece.m_vVertices[r + 1].m_vecPosition),
                              1e-3f * plane.m_fHeight);
                }
                // Each row is turned, the least way, to lie square to the chord of the spine from the row before it
                // (the foot: from itself) to the row after it (the top: to itself).
                const float v = Share(corners[r].m_vecBaseUv.y);
                const float fStep = 0.01f;
                const auto [vecLocalAcross, vecLocal] =
                    plane.GetAxesBetween(std::max(v - fStep, 0.0f), std::min(v + fStep, 1.0f));
                const float fBefore = r > 0 ? Share(corners[r - uiColumns].m_vecBaseUv.y) : v;
                const float fAfter = r + uiColumns < corners.size() ? Share(corners[r + uiColumns].m_vecBaseUv.y) : v;
                const RylVector3 vecAcross =
                    vecLocalAcross * RotationToward(vecLocal, plane.GetAxesBetween(fBefore, fAfter).second, 1.0f);
                // Where rows square to the spine would cross, on the inside of a turn sharper than the card is wide,
                // they turn toward one another within the plane.
                const RylVector3 vecRow = Normalized(right.m_vecPosition - corners[r].m_vecPosition);
                const RylVector3 vecOut = Normalized(Cross(vecLocalAcross, vecLocal));
                const float fOut =
                    std::asin(std::clamp(std::abs(Dot(vecRow, vecOut)), 0.0f, 1.0f)) * 180.0f / 3.14159265f;
                const float fAngle = std::acos(std::clamp(Dot(vecRow, vecAcross), -1.0f, 1.0f)) * 180.0f / 3.14159265f;
                vAngles.push_back(fOut);
                EXPECT_LT(fOut, 10.0f) << "at v " << v;
                EXPECT_LT(fAngle, 30.0f) << "at v " << v;
            }
            // The foot lies square to the chord of the spine up to the next row.
            const RylVector3 vecFootAlong =
                plane.GetAxesBetween(0.0f, Share(corners[std::min(uiColumns, corners.size() - 1)].m_vecBaseUv.y))
                    .second;
            for (const SSkinVertex& corner : corners)
            {
                const RylVector3 vecOffset = corner.m_vecPosition - plane.m_vecOrigin;
                if (corner.m_vecBaseUv.y == fFootV)
                {
                    if (std::abs(corner.m_vecBaseUv.x - fMiddleU) > 1e-5f)
                    {
                        EXPECT_EQ(Dot(vecOffset, plane.m_vecAcross) < 0.0f, corner.m_vecBaseUv.x < fMiddleU);
                    }
                    EXPECT_NEAR(Dot(vecOffset, vecFootAlong), 0.0f, 0.1f * plane.m_fHeight);
                }
                else if (corner.m_vecBaseUv.y == 1.0f)
                {
                    EXPECT_GT(vecOffset.Length(), 0.5f * plane.m_fHeight);
                }
            }
        }
    }
    return vAngles;
}

float Median(std::vector<float> v)
{
    if (v.empty())
        return 0.0f;
    std::ranges::sort(v);
    return v[v.size() / 2];
}

// A figure as a page prints it, and one unit of its last digit.
struct SPrintedFigure
{
    double m_dValue = 0.0;
    double m_dUnit = 1.0;
};

SPrintedFigure ReadFigure(std::string_view strText)
{
    const std::string strFigure(strText.substr(0, strText.find_first_not_of("0123456789.")));
    const size_t uiPoint = strFigure.find('.');
    const int nDecimals = uiPoint == std::string::npos ? 0 : int(strFigure.size() - uiPoint - 1);
    return {std::atof(strFigure.c_str()), std::pow(10.0, -nDecimals)};
}

// The cells of a row of a table of the page, trimmed, without the empty ones at its ends.
std::vector<std::string> ReadCells(const std::string& strRow)
{
    std::vector<std::string> vCells;
    std::string_view strRest(strRow);
    strRest.remove_prefix(1);
    for (size_t uiEnd; (uiEnd = strRest.find('|')) != std::string_view::npos; strRest.remove_prefix(uiEnd + 1))
    {
        std::string_view strCell = strRest.substr(0, uiEnd);
        while (!strCell.empty() && strCell.front() == ' ')
            strCell.remove_prefix(1);
        while (!strCell.empty() && strCell.back() == ' ')
            strCell.remove_suffix(1);
        vCells.emplace_back(strCell);
    }
    return vCells;
}

// The figures of a view as the help page's table of the simplified samples shows them: covered before and after, the
// share covered by both, and the brightness before and after.
using ShownView = std::array<SPrintedFigure, 5>;

// The table of the help page, by sample and view. Each sample has three columns: "covered before → after", "both" and
// "brightness before → after".
std::map<std::string, std::map<std::string, ShownView>> ReadCoverageTable(const std::string& strPage)
{
    std::map<std::string, std::map<std::string, ShownView>> mapTable;
    std::vector<std::string> vSamples;
    for (const auto& line : std::views::split(strPage, '\n'))
    {
        const std::string strLine(line.begin(), line.end());
        if (!strLine.starts_with("| "))
            continue;
        const std::vector<std::string> vCells = ReadCells(strLine);
        if (vCells.front() == "view")
        {
            vSamples.clear();
            for (size_t i = 1; i < vCells.size(); i += 3)
                vSamples.push_back(vCells[i].substr(0, vCells[i].find(' ')));
            continue;
        }
        if (vSamples.empty() || vCells.size() != 1 + 3 * vSamples.size())
            continue;
        for (size_t k = 0; k < vSamples.size(); ++k)
        {
            const auto Pair = [&](const std::string& strCell) {
                const size_t uiArrow = strCell.find("→");
                return std::pair(ReadFigure(strCell), ReadFigure(strCell.substr(uiArrow + std::strlen("→ "))));
            };
            const auto [coveredBefore, coveredAfter] = Pair(vCells[1 + 3 * k]);
            const auto [brightBefore, brightAfter] = Pair(vCells[3 + 3 * k]);
            mapTable[vSamples[k]][vCells.front()] = {coveredBefore, coveredAfter, ReadFigure(vCells[2 + 3 * k]),
                                                     brightBefore, brightAfter};
        }
    }
    return mapTable;
}
} // namespace

// A curved branch whose twigs spread in a plane tilted in its frame, and a limb of the broadleaf sample: every frond
// of the generator lies in the plane of its picture, with single and with crossed cards, and bends as its branch does.
TEST_F(Simplification, EachCardLiesInThePlaneOfItsPicture)
{
    // The branches wander; their bare twigs come in pairs on opposite sides, every pair at the same turn.
    SetProperty(m_pBranches, "Spine:Disturbance", 0.3);
    SetProperty(m_pBranches, "Spine:Start angle", 0.3);
    CGenerator* pTwigs = Add("Spine", m_pBranches, 1);
    SetProperty(pTwigs, "Generation:Mode", 4);
    SetProperty(pTwigs, "Generation:Absolute Steps:Steps", 6);
    SetProperty(pTwigs, "Generation:Absolute Steps:Per Step:Number", 2);
    SetProperty(pTwigs, "Generation:Absolute Steps:Per Step:Roll", 0);
    SetProperty(pTwigs, "Generation:Absolute Steps:Roll", 0.15);
    SetProperty(pTwigs, "Generation:Absolute Steps:Jumble", 0);
    SetProperty(pTwigs, "Spine:Length %", 0.4);
    SetProperty(pTwigs, "Spine:Start angle", 0.45);
    SetProperty(pTwigs, "Spine:Disturbance", 0);
    SetCount(m_pLeaves, 0);

    struct SCase
    {
        std::string m_strModel;
        std::string m_strGenerator;
        std::string m_strTemplate;
    };
    m_pBranches->SetName("Branches");
    const SCase aCases[] = {{"", "Branches", "Single frond"},
                            {"", "Branches", "Crossed fronds"},
                            {GetSamplesFolder() + "/broadleaf.qzh", "Limbs", "Single frond"},
                            {GetSamplesFolder() + "/broadleaf.qzh", "Limbs", "Crossed fronds"}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_strModel + " " + c.m_strTemplate);
        if (!c.m_strModel.empty())
        {
            ASSERT_TRUE(m_window.Load(c.m_strModel));
        }
        ASSERT_TRUE(m_model.ComputeAndCull());
        const std::vector<SSimplifyPart> vParts = PlanOnly(c.m_strGenerator);
        ASSERT_EQ(vParts.size(), 1u);
        CGenerator& branches = *vParts[0].m_pGenerator;
        // The limbs are a volume, which crossed cards show; the twigs spread in a plane, which one card shows.
        EXPECT_EQ(ProposeFrondTemplate(vParts), c.m_strModel.empty() ? "Single frond" : "Crossed fronds")
            << vParts[0].m_sFrame.m_fFlatness;
        const std::string strTemplate = GetFrondTemplateFolder() + c.m_strTemplate + ".qnp";
        const std::vector<std::vector<SExpectedPlane>> vExpected =
            ExpectPlanes(branches, MeasureCards(m_model, vParts[0], strTemplate), m_model.m_sLod.m_nCurrentIndex);
        ASSERT_TRUE(Simplify(m_window, vParts,
                             {.m_strTemplate = strTemplate,
                              .m_strFolder = m_folder.Path(),
                              .m_strName = c.m_strTemplate,
                              .m_nMapSize = 128,
                              .m_nPasses = 1,
                              .m_vReplaceable = ListWithCompanions({m_folder.Path(c.m_strTemplate + ".png")})}));
        ASSERT_TRUE(m_model.ComputeAndCull());
        size_t uiRows = 0;
        const std::vector<float> vAngles = CheckCards(*m_model.m_vGenerators.back(), vExpected, &uiRows);
        EXPECT_FALSE(vAngles.empty());
        // The branches bend, and their cards with them.
        EXPECT_GT(uiRows, 2u);
        std::cout << c.m_strModel << " " << c.m_strTemplate << ": median " << Median(vAngles) << " degrees, most "
                  << (vAngles.empty() ? 0.0f : std::ranges::max(vAngles)) << '\n';
        m_window.Undo();
    }
}

// A card's middle, where its pictures show the stem, follows its frond's spine inside long strips as well as at their
// joins: with pictures of the dialog's size, every sample of the spine between the card's foot and top lies near the
// line through the middles of its rows, within a small share of the card's width. On a card that bends only at its
// joins, the bow of the broadleaf limb's foot and the ivy's wander stand off that line by far more; on a single card
// whose strips are quads, the bark of the gnarled branches breaks along their diagonals where the card bends.
TEST_F(Simplification, ACardsMiddleBowsWithItsFrondsSpine)
{
    struct SCase
    {
        const char* m_pszSample;
        const char* m_pszGenerator;
        const char* m_pszTemplate;
    };
    for (const auto& [pszSample, pszGenerator, pszTemplate] :
         {SCase{"broadleaf", "Limbs", "Crossed fronds"}, SCase{"patch", "Ivy", "Crossed fronds"},
          SCase{"gnarled", "Branches", "Single frond"}})
    {
        const std::string strTemplate = GetFrondTemplateFolder() + pszTemplate + ".qnp";
        SCOPED_TRACE(std::string(pszSample) + " " + pszGenerator);
        ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/" + pszSample + ".qzh"));
        ASSERT_TRUE(m_model.ComputeAndCull());
        const std::vector<SSimplifyPart> vParts = PlanOnly(pszGenerator);
        ASSERT_EQ(vParts.size(), 1u);
        ASSERT_TRUE(Simplify(m_window, vParts,
                             {.m_strTemplate = strTemplate,
                              .m_strFolder = m_folder.Path(),
                              .m_strName = pszSample,
                              .m_nPasses = 1,
                              .m_vReplaceable = ListWithCompanions({m_folder.Path(std::string(pszSample) + ".png")})}));
        ASSERT_TRUE(m_model.ComputeAndCull());
        const float fStretch = vParts[0].m_sFrame.m_fStretch;
        float fWorst = 0.0f;
        int nSamples = 0;
        for (const CNode* pNode : m_model.m_vGenerators.back()->GetNodes())
        {
            const auto* pSpine = dynamic_cast<const CSpineNode*>(pNode);
            SMeshAssetPiece piece;
            if (!pSpine || !pNode->GetMeshAssetGeometry(GEOMETRY_FRONDS, 0, piece) || piece.m_vVertices.size() < 6)
                continue;
            // The first plane's corners down its middle, from the card's foot, and the width of its foot: those that
            // wear its picture, which lies across from its foot's first corner to its third, whatever the planes
            // that the card keeps.
            const float fFirstU = piece.m_vVertices[0].m_vecBaseUv.x, fThirdU = piece.m_vVertices[2].m_vecBaseUv.x;
            const auto itOther = std::ranges::find_if(piece.m_vVertices, [&](const SSkinVertex& corner) {
                return corner.m_vecBaseUv.x < std::min(fFirstU, fThirdU) - 1e-5f ||
                       corner.m_vecBaseUv.x > std::max(fFirstU, fThirdU) + 1e-5f;
            });
            const std::span<const SSkinVertex> corners(piece.m_vVertices.begin(), itOther);
            const float fMiddleU = 0.5f * (corners[0].m_vecBaseUv.x + corners[2].m_vecBaseUv.x);
            std::vector<const SSkinVertex*> vDown;
            for (const SSkinVertex& corner : corners)
            {
                if (std::abs(corner.m_vecBaseUv.x - fMiddleU) < 1e-5f)
                    vDown.push_back(&corner);
            }
            std::ranges::sort(vDown, {}, [](const SSkinVertex* pCorner) { return pCorner->m_vecBaseUv.y; });
            std::vector<RylVector3> vMiddle;
            for (const SSkinVertex* pCorner : vDown)
                vMiddle.push_back(pCorner->m_vecPosition);
            const float fWidth = Distance(piece.m_vVertices[0].m_vecPosition, piece.m_vVertices[2].m_vecPosition);
            for (const SSpineFrame& sample : pSpine->GetGrownSpine(0))
            {
                // The nearest point of the line of middles; samples beyond its ends are off the card.
                float fNearest = std::numeric_limits<float>::infinity();
                bool bInside = false;
                for (size_t i = 1; i < vMiddle.size(); ++i)
                {
                    const RylVector3 vecStep = vMiddle[i] - vMiddle[i - 1];
                    const float t =
                        Dot(sample.m_vecPosition - vMiddle[i - 1], vecStep) / std::max(Dot(vecStep, vecStep), 1e-20f);
                    const float fDistance =
                        Distance(sample.m_vecPosition, vMiddle[i - 1] + vecStep * std::clamp(t, 0.0f, 1.0f));
                    if (fDistance < fNearest)
                    {
                        fNearest = fDistance;
                        bInside = (t > 0.0f || i > 1) && (t < 1.0f || i + 1 < vMiddle.size());
                    }
                }
                // Beyond the branch's own tip the frond's spine carries no stem, only what grew past the tip.
                const auto uiSample = size_t(&sample - pSpine->GetGrownSpine(0).data());
                if (!bInside || float(uiSample) * fStretch > float(pSpine->GetGrownSpine(0).size() - 1))
                    continue;
                ++nSamples;
                fWorst = std::max(fWorst, fNearest / fWidth);
            }
        }
        EXPECT_GT(nSamples, 20);
        EXPECT_LT(fWorst, 0.03f);
        std::cout << pszSample << " " << pszGenerator << ": the spine lies at most " << fWorst
                  << " of the card's width off its middle\n";
        m_window.Undo();
    }
}

// A card whose budget cannot pay for all the rows and corners that its picture asks for keeps its rows within a few
// pixels of the picture's, a crossed card giving up a plane for them, down to two: a strip whose edges run straight
// while its frond turns smears the leaves into streaks along the fans down its middle. The patch's ivy turns often
// between its foot and its tip, and its share of the triangles does not pay for three planes with those rows: each
// level keeps to that share with every row that eight pixels ask for, on two planes at least (with three planes and
// rows at its foot and its top only, before).
TEST_F(Simplification, ACardKeepsItsRowsBeforeAllItsPlanesWhereItsBudgetIsShort)
{
    ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/patch.qzh"));
    ASSERT_TRUE(m_model.ComputeAndCull());
    const std::vector<SSimplifyPart> vParts = PlanOnly("Ivy");
    ASSERT_EQ(vParts.size(), 1u);
    const std::vector<SShotFrame> vPlanes =
        MeasureCards(m_model, vParts[0], GetFrondTemplateFolder() + "Crossed fronds.qnp");
    ASSERT_EQ(vPlanes.size(), 3u);
    // The ivy's share: a quarter of its branches' triangles over its twelve fronds.
    constexpr int c_nBudget = 169;
    constexpr int c_nLongSide = 512;
    const std::array<SAssetMeshLod, c_nMeshLodCount> aLevels =
        MakeCardLevels(vPlanes, c_nLongSide, {c_nBudget, c_nBudget, c_nBudget});
    // A pixel of the pictures side by side, with the band below their foot.
    float fWidth = 0.0f;
    for (const SShotFrame& plane : vPlanes)
        fWidth += plane.GetWidth();
    const float fPixel =
        std::max(fWidth, vPlanes.front().GetHeight() / (1.0f - GetCardFootV(vPlanes))) / float(c_nLongSide);
    const std::vector<float> vAtlas = GetCardAtlas(vPlanes);
    for (size_t i = 0; i < aLevels.size(); ++i)
    {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const SAssetMeshLod& level = aLevels[i];
        EXPECT_LE(int(level.Indices.size() / 3), c_nBudget);
        // The planes that wear their pictures, and the rows of the first: the heights of its corners at its left edge.
        std::set<size_t> setPlanes;
        std::set<float> setRows;
        for (const SAssetMeshVertex& corner : level.Vertices)
        {
            const float u = corner.TexCoord.x;
            for (size_t k = 0; k + 1 < vAtlas.size(); ++k)
            {
                if (u > vAtlas[k] + 1e-4f && u < vAtlas[k + 1] - 1e-4f)
                    setPlanes.insert(k);
            }
            if (u < 1e-5f)
                setRows.insert(corner.TexCoord.y);
        }
        EXPECT_GE(setPlanes.size(), 2u);
        if (i + 1 < aLevels.size())
        {
            EXPECT_GE(setRows.size(), PlaceCardRows(vPlanes, 8.0f * c_afCardLevelPixels[i] * fPixel).size());
        }
    }
}

// Simplified at their first branch level with the defaults, the samples cover what they covered and where: in every
// view the covered area is within a fifth of the original's, and at least the share given of what either covers is
// covered by both, from the front and the side and from above. One picture of one limb stands for all of the
// broadleaf's fourteen, which differ more from one another than the conifer's boughs do; each frond bends as its own
// limb did, and so puts the leaves of the picture about where the limb had its own.
// Lit by the scene's light, the covered pixels are about as bright as before in every view: the fronds light an unlit
// picture as the leaves were lit, and show from above the upper sides of the leaves, as the tree does.
// The help page's table of the samples that it shows gives these figures as they are measured.
// QUERCORIA_SIMPLIFIED_VIEWS names a folder to keep the pictures in.
TEST_F(Simplification, SimplifiedSamplesReadLikeTheOriginals)
{
    struct SCase
    {
        const char* m_pszSample;
        const char* m_pszGenerator;
        double m_dLeastSideIoU;  // from the front and the side
        double m_dLeastAboveIoU; // from above
    };
    const char* pszKeep = std::getenv("QUERCORIA_SIMPLIFIED_VIEWS");
    const std::optional<std::string> page = ReadWholeFile(SysApp().GetApplicationFolder() + "/../docs/simplify.md");
    ASSERT_TRUE(page);
    const std::map<std::string, std::map<std::string, ShownView>> mapTable = ReadCoverageTable(*page);
    ASSERT_EQ(mapTable.size(), 2u);
    size_t uiShownSamples = 0;
    for (const SCase& c : {SCase{"broadleaf", "Limbs", 0.75, 0.8}, SCase{"conifer", "Boughs", 0.83, 0.88},
                           SCase{"gnarled", "Twigs", 0.75, 0.8}, SCase{"gnarled", "Branches", 0.75, 0.75},
                           SCase{"palm", "Fronds", 0.75, 0.75}})
    {
        SCOPED_TRACE(c.m_pszSample);
        const std::string strFolder = pszKeep ? JoinPath(pszKeep, c.m_pszSample) : m_folder.Path(c.m_pszSample);
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strFolder)));
        SSimplifiedViews views;
        ASSERT_TRUE(SimplifyAndCompare(m_window, GetSamplesFolder() + "/" + c.m_pszSample + ".qzh", c.m_pszGenerator,
                                       strFolder, 256, views));
        std::cout << FormatCoverage(c.m_pszSample, views) << '\n';
        for (size_t i = 0; i < c_aeTreeViews.size(); ++i)
        {
            SCOPED_TRACE(GetViewName(c_aeTreeViews[i]));
            const SViewCoverage& view = views.m_aViews[i];
            EXPECT_NEAR(view.m_dAfter, view.m_dBefore, 0.2 * view.m_dBefore);
            EXPECT_GE(view.m_dIoU, c_aeTreeViews[i] == ETreeView::Above ? c.m_dLeastAboveIoU : c.m_dLeastSideIoU);
            EXPECT_NEAR(view.m_dBrightnessAfter, view.m_dBrightnessBefore, 0.12 * view.m_dBrightnessBefore);
        }
        // The help page shows these figures, each to within one unit of the last digit that it prints.
        const auto itShown = mapTable.find(c.m_pszSample);
        if (itShown == mapTable.end())
            continue;
        ++uiShownSamples;
        for (size_t i = 0; i < c_aeTreeViews.size(); ++i)
        {
            const char* pszView = GetViewName(c_aeTreeViews[i]);
            SCOPED_TRACE(pszView);
            const auto itView = itShown->second.find(pszView);
            ASSERT_NE(itView, itShown->second.end());
            const SViewCoverage& view = views.m_aViews[i];
            const double adMeasured[] = {view.m_dBefore, view.m_dAfter, view.m_dIoU, view.m_dBrightnessBefore,
                                         view.m_dBrightnessAfter};
            for (size_t k = 0; k < std::size(adMeasured); ++k)
            {
                const SPrintedFigure& shown = itView->second[k];
                EXPECT_LE(std::abs(adMeasured[k] - shown.m_dValue), shown.m_dUnit * 1.001)
                    << "figure " << k << " of the row; the page's cells would now read: "
                    << FormatString("%.3f → %.3f | %.2f | %.1f → %.1f", view.m_dBefore, view.m_dAfter, view.m_dIoU,
                                    view.m_dBrightnessBefore, view.m_dBrightnessAfter);
            }
        }
    }
    EXPECT_EQ(uiShownSamples, mapTable.size());
}

// Before OK the dialog says how many triangles the fronds will have, against those of what they replace, as the
// statistics then count them at the level that the view shows: the tree's own figures, with the fronds' generator
// drawing its fronds and without.
TEST_F(Simplification, TheDialogSaysWhatTheFrondsWillCost)
{
    struct SCase
    {
        int m_nLevels;
        float m_fViewFraction;
        int m_nShown;
    };
    // The first level of three; the second of two, which is the last, where the fronds wear the card's coarsest.
    for (const SCase& c : {SCase{3, 0.0f, 0}, SCase{2, 1.0f, 1}})
    {
        SCOPED_TRACE(std::to_string(c.m_nShown + 1) + " of " + std::to_string(c.m_nLevels) + " levels");
        ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/broadleaf.qzh"));
        SetProperty(m_model.GetTreeGenerator(), "Level of Detail:Count", c.m_nLevels);
        m_model.m_sLod.m_ePreviewStyle = ELodPreviewStyle::Manual;
        m_model.m_sLod.m_fManualFraction = c.m_fViewFraction;
        ASSERT_TRUE(m_model.ComputeAndCull());
        Frame();
        ASSERT_EQ(m_model.m_sLod.m_nCurrentIndex, c.m_nShown);
        const auto CountTree = [&] {
            EXPECT_TRUE(m_model.ComputeAndCull());
            m_model.UpdateRenderBatches();
            return int64_t{m_model.m_sStatistics.GetTreeTriangleCount()};
        };
        const int64_t nBefore = CountTree();
        m_model.SetAllSelected(false, false);
        Find("Limbs")->SetSelected(true);
        QString strCost;
        RunDialog([&](QDialog& dialog) {
            if (const auto* pwCost = dialog.findChild<QLabel*>("cost"))
                strCost = pwCost->text();
            ClickOk(dialog);
        });
        std::vector<int64_t> vShown;
        for (const QString& strWord : strCost.split(' '))
        {
            bool bNumber = false;
            const qlonglong nValue = QString(strWord).remove(',').remove('.').toLongLong(&bNumber);
            if (bNumber)
                vShown.push_back(nValue);
        }
        ASSERT_EQ(vShown.size(), 2u) << strCost.toStdString();
        const int64_t nAfter = CountTree();
        CGenerator* pFronds = Find("twig");
        ASSERT_TRUE(pFronds);
        SetProperty(pFronds, "Geometry Types:Frond", 0);
        const int64_t nRest = CountTree();
        EXPECT_EQ(vShown[0], nAfter - nRest) << strCost.toStdString();
        EXPECT_EQ(vShown[1], nBefore - nRest) << strCost.toStdString();
        EXPECT_LE(4 * vShown[0], vShown[1]);
        // The next run writes pictures of the same name.
        for (const std::string& strFile : ListWithCompanions({m_folder.Path("twig.png")}))
            std::filesystem::remove(strFile);
    }
}

// A picture shows the branch with what grows on it, and nothing of a mesh that the model includes beside it: the
// patch's boulder, on which the ivy climbs, is left out as the ground is.
TEST_F(Simplification, APictureLeavesOutTheMeshesThatTheModelIncludes)
{
    ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/patch.qzh"));
    ASSERT_TRUE(m_model.ComputeAndCull());
    const auto it = std::ranges::find(m_model.m_vForceObjects, true,
                                      [](const CForceObject* pForce) { return pForce->IsIncludedMesh(false); });
    ASSERT_NE(it, m_model.m_vForceObjects.end());
    const std::vector<SSimplifyPart> vParts = PlanOnly("Ivy");
    ASSERT_EQ(vParts.size(), 1u);
    const std::vector<SShotFrame> vPlanes =
        MeasureCards(m_model, vParts[0], GetFrondTemplateFolder() + ProposeFrondTemplate(vParts) + ".qnp");
    const RylImage with = COpenGLShotMaker(m_window).RenderColor(*vParts[0].m_pNode, vPlanes, 256, 1);
    (*it)->SetIsolateHidden(true);
    const RylImage without = COpenGLShotMaker(m_window).RenderColor(*vParts[0].m_pNode, vPlanes, 256, 1);
    (*it)->SetIsolateHidden(false);
    ASSERT_FALSE(without.IsEmpty());
    const int nWithout = CountCovered(without);
    ASSERT_GT(nWithout, 100);
    EXPECT_EQ(CountCovered(with), nWithout);
}
