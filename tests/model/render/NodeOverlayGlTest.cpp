// Which frames can leave the nodes' overlays out: only those in which no node would draw one.
#include "gl/GlState.h"

#include "support/model/MixedTree.h"
#include "support/model/ModelRenderer.h"
#include "support/model/SubDivTrees.h"

namespace
{
constexpr uint32_t c_auiOverlayFlags[] = {DRAW_NORMALS, DRAW_HINTS, DRAW_BONES, DRAW_CAGES};
constexpr uint32_t c_uiOverlayFlags = DRAW_NORMALS | DRAW_HINTS | DRAW_BONES | DRAW_CAGES;

class NodeOverlays : public CModelTest
{
protected:
    NodeOverlays()
    {
        m_tree.SpreadLimbs();
        SetCount(m_tree.m_pLimbs, 60); // crowded enough that some joins fail
        m_model.Add("Stick", m_tree.m_pLimbs, 1);
        m_model.ComputeAndCull();
        m_renderer.Render({.m_nSize = 32});
    }

    void Select(CGenerator* pGenerator)
    {
        m_model.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
        if (pGenerator)
            pGenerator->SetSelected(true);
        // As the window does after each change of the selection: the model notes what kinds the selection holds.
        std::vector<RylDisplayObject*> vSelected;
        m_model.GetSelectedObjects(vSelected, /*bGeneratorsAndNodesOnly=*/true);
    }

    // Whether the walk of every node draws anything, as the primitives that OpenGL hands back in feedback mode tell.
    bool WalkDraws()
    {
        glUseProgram(0);
        glDisable(GL_CULL_FACE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1e4, 1e4, -1e4, 1e4, -1e4, 1e4);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glFeedbackBuffer(GLsizei(m_vFeedback.size()), GL_3D, m_vFeedback.data());
        glRenderMode(GL_FEEDBACK);
        m_model.m_pRootNode->DrawOverlay(/*bRecurse=*/true, 0);
        const GLint nValues = glRenderMode(GL_RENDER); // negative when the buffer overflowed
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return nValues != 0;
    }

    SMixedTree m_mixed{m_model};
    SSubDivTree m_tree{m_model};
    CModelRenderer m_renderer{m_model};
    std::vector<GLfloat> m_vFeedback = std::vector<GLfloat>(1 << 22);
};
} // namespace

TEST_F(NodeOverlays, AreLeftOutOnlyWhenNoNodeWouldDrawOne)
{
    ASSERT_TRUE(std::ranges::any_of(m_tree.m_pLimbs->GetNodes(), [](const CNode* pNode) {
        return static_cast<const CSubDivNode*>(pNode)->HasJoinFailed();
    }));
    std::vector<CGenerator*> vSelections = m_mixed.GetGenerators();
    vSelections.insert(vSelections.end(), {nullptr, m_tree.m_pCage, m_tree.m_pLimbs});
    for (CGenerator* pSelected : vSelections)
    {
        Select(pSelected);
        // Each of the four flags on or off, with and without the space bar held.
        for (uint32_t uiCombination = 0; uiCombination < 32; ++uiCombination)
        {
            uint32_t uiFlags = DRAW_DEFAULT & ~c_uiOverlayFlags;
            for (size_t i = 0; i < std::size(c_auiOverlayFlags); ++i)
                uiFlags |= (uiCombination >> i) & 1 ? c_auiOverlayFlags[i] : 0;
            m_model.m_uiDrawFlags = uiFlags;
            const bool bSpace = uiCombination & 16;
            m_app.m_setKeys = bSpace ? std::set<char>{' '} : std::set<char>{};

            const std::string strState = (pSelected ? pSelected->GetName() : "nothing") + " selected, flags " +
                                         std::to_string(uiFlags & c_uiOverlayFlags) + (bSpace ? ", space held" : "");
            const bool bDraws = WalkDraws();
            EXPECT_TRUE(!bDraws || m_model.CanNodesDrawOverlays()) << strState;

            // The fixture shows every kind of overlay.
            const bool bMustDraw = (bSpace && (uiFlags & DRAW_CAGES)) || (pSelected && (uiFlags & DRAW_NORMALS)) ||
                                   pSelected == m_tree.m_pCage;
            EXPECT_TRUE(bDraws || !bMustDraw) << strState;
        }
    }

    // While the user orbits with the usual flags, the nodes are not visited, whether nothing or a leaf is selected.
    m_model.m_uiDrawFlags = DRAW_DEFAULT;
    m_app.m_setKeys.clear();
    for (CGenerator* pSelected : {static_cast<CGenerator*>(nullptr), m_mixed.m_pLeaves, m_mixed.m_pTrunk})
    {
        Select(pSelected);
        EXPECT_FALSE(m_model.CanNodesDrawOverlays()) << (pSelected ? pSelected->GetName() : "nothing");
    }
    // In node editing a node holds a selection of its own.
    m_model.ToggleNodeEditing();
    EXPECT_TRUE(m_model.CanNodesDrawOverlays());
}
