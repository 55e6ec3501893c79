// One walk over the scene for one view: it culls, chooses the level of detail, and has each object draw itself.
#pragma once

#include "display/FrustumCull.h"
#include "display/ScenePicker.h"

#include <optional>
#include <span>
#include <vector>

class CNode;
class CSceneList;
class CTreeModel;
class RylBase;
struct RylMatrix4;
struct SCameraView;
struct SDisplaySettings;

// What every pass over the scene works with.
struct SSceneContext
{
    const CSceneList& m_scene;
    CTreeModel& m_model;
    const SDisplaySettings& m_settings;
    const SCameraView& m_view;
    const RylBase* m_pMessageSource;
    bool m_bFanVisible;
    const RylDisplayObject* m_pViewCamera = nullptr; // the view does not see its own camera
    bool m_bPrintSceneGraph = false;
};

// Loads the state in which a viewport starts.
void ApplyGLState(const SDisplaySettings& settings);

class CSceneTraversal
{
public:
    // For the picture, or for the shadow map.
    explicit CSceneTraversal(const SSceneContext& context);
    // For a pick: what lies away from the pixel is left out, and the depth pick hears of everything else.
    CSceneTraversal(const SSceneContext& context, const RylVector2& vecPixel, EPickScope eScope);

    // The view's matrices must be loaded.
    void DrawScene(bool bWithModel) const;

    // The parts of the tree near the pixel.
    std::vector<RylDisplayObject*> CollectPickCandidates() const;
    // Draws the object in the colour that spells the number, red lowest.
    void DrawForPicking(RylDisplayObject& object, uint32_t uiIdentifier) const;
    // The same for candidates that are nodes, uiFirst being the identifier of the first.
    void DrawNodesForPicking(std::span<CNode* const> vNodes, uint32_t uiFirst) const;

private:
    struct SSphere
    {
        RylVector3 m_vecCenter;
        float m_fRadius = 0.0f;
    };

    static std::optional<SSphere> GetBoundingSphere(const RylDisplayObject& object, const RylMatrix4& matWorld);

    void DrawObject(RylDisplayObject& object, float fSizeFactor, bool bInModel) const;
    void DrawItself(RylDisplayObject& object, const RylMatrix4& matWorld, int nLevel, bool bCulled,
                    bool bInModel) const;
    void DrawChildren(RylDisplayObject& object, float fSizeFactor, bool bInModel) const;
    void CollectPickCandidates(const RylDisplayObject& parent, std::vector<RylDisplayObject*>& vCandidates) const;
    bool IsOutsidePick(const RylDisplayObject& object, const std::optional<SSphere>& sphere) const;
    bool IsSwitchedOff(const RylDisplayObject& object) const;
    int ComputeScreenLod(const SSphere& sphere) const;
    void ReportGlErrors(const RylDisplayObject& object) const;

    const SSceneContext& m_context;
    CFrustumCull m_cViewFrustum;
    std::optional<CFrustumCull> m_pickFrustum;
    EPickScope m_eScope = EPickScope::Everything;
};
