// Drawing one node on its own, and the icon of its kind.
#include "gl/GlState.h"

#include "assets/Assets.h"
#include "framework/app/RylSysApp.h"
#include "gl/DepthPick.h"
#include "gl/RylTexture.h"
#include "model/TreeModel.h"
#include "model/graph/Node.h"
#include "model/graph/NodeOverlayBuffers.h"
#include "model/render/DrawGroups.h"

#include <map>

namespace
{
void BindWhiteTexture()
{
    constexpr int c_nSide = 4;
    static GLuint s_uiTexture = 0;
    if (s_uiTexture)
    {
        glBindTexture(GL_TEXTURE_2D, s_uiTexture);
        return;
    }

    const std::vector<uint8_t> vPixels(c_nSide * c_nSide * 4, 255);
    s_uiTexture = MakeNearestTexture(c_nSide, c_nSide, GL_RGBA, GL_UNSIGNED_BYTE, vPixels.data());
    glBindTexture(GL_TEXTURE_2D, s_uiTexture);
}

bool IsDrawn(const CNode& node)
{
    return !node.IsDeleted() && !node.IsHidden();
}

// Draws the nodes in turn, each with its state and outline and then each kind of its geometry; the geometry of each
// kind goes to OpenGL once for all of them. fnBefore(index) runs before each node that is drawn, fnAfterKind(node)
// after each kind of geometry that it has.
void DrawNodes(CTreeModel& model, std::span<CNode* const> vNodes, const std::function<void(size_t)>& fnBefore,
               const std::function<void(CNode&)>& fnAfterKind)
{
    const std::span<const SDrawGroup> groups = GetDrawGroups();
    const int nLod = model.m_sLod.m_nCurrentIndex;
    std::vector<SNodeOverlayBuffers> vBuffers(groups.size());
    std::vector<SNodeOverlayBuffers::SIndexMarks> vMarks; // for each node and group, and one past the last node
    vMarks.reserve((vNodes.size() + 1) * groups.size());
    for (CNode* pNode : vNodes)
    {
        for (size_t g = 0; g < groups.size(); ++g)
        {
            vMarks.push_back(vBuffers[g].GetIndexMarks());
            if (IsDrawn(*pNode) && (model.m_uiDrawFlags & c_auiKindDrawFlags[groups[g].m_eKind]))
                groups[g].AddGeometry(*pNode, nLod, vBuffers[g]);
        }
    }
    for (SNodeOverlayBuffers& buffers : vBuffers)
    {
        vMarks.push_back(buffers.GetIndexMarks());
        buffers.Finish();
    }

    for (size_t i = 0; i < vNodes.size(); ++i)
    {
        CNode& node = *vNodes[i];
        if (!IsDrawn(node))
            continue;
        fnBefore(i);
        const CGlAttribGuard enables(GL_ENABLE_BIT);
        node.BeginDraw(model);
        for (size_t g = 0; g < groups.size(); ++g)
        {
            const SNodeOverlayBuffers::SIndexMarks& anFrom = vMarks[i * groups.size() + g];
            const SNodeOverlayBuffers::SIndexMarks& anTo = vMarks[(i + 1) * groups.size() + g];
            if (anFrom == anTo)
                continue;
            node.BindKindMaterial(groups[g].m_eKind, nLod);
            model.BindShaderForKind(groups[g].m_eKind, true);
            vBuffers[g].DrawBetween(anFrom, anTo, groups[g].UsesQuads(model));
            model.EndShadedDraw();
            fnAfterKind(node);
        }
    }
}
} // namespace

void CNode::DrawEach(CTreeModel& model, std::span<CNode* const> vNodes, const std::function<void(size_t)>& fnBefore)
{
    DrawNodes(model, vNodes, fnBefore, [](CNode&) {});
}

void CNode::BeginDraw(CTreeModel& model)
{
    glDisable(GL_LIGHTING);
    if (IsSubDivNode() && (model.m_uiDrawFlags & DRAW_CAGES))
        DrawCageOutline();
    glColor4f(1.0f, 0.5f, 0.0f, 1.0f);
}

void CNode::Draw(int, bool, const SCameraView&)
{
    if (!IsDrawn(*this))
        return;

    CTreeModel& model = *GetTreeModel();
    CNode* const pThis = this;
    DrawNodes(
        model, std::span(&pThis, 1), [](size_t) {},
        [&model](CNode& node) {
            // A dropped asset replaces the material of the part under the pointer.
            if (model.m_bDrawingDepthPick && UpdateDepthPick(&node))
                model.GetAssets().SaveBoundMaterial();
        });
}

namespace
{

const RylTexture& GetIcon(const std::string& strFile)
{
    static std::map<std::string, RylTexture> s_mapIcons;
    const auto [itIcon, bFirstUse] = s_mapIcons.try_emplace(strFile);
    if (bFirstUse && !strFile.empty())
        itIcon->second.Load(SysApp().GetApplicationFolder() + "/../app_data/" + strFile);
    return itIcon->second;
}

} // namespace

void CNode::BindIconTexture(const PropertyList& vProperties, const CGenerator& generator) const
{
    if (!GetIcon(GetIconFileName(vProperties, generator)).Bind())
        BindWhiteTexture();
}

void CNode::UploadIconTexture(const PropertyList& vProperties, const CGenerator& generator) const
{
    GetIcon(GetIconFileName(vProperties, generator)).GetGlName();
}
