// Finds the object at a pixel by drawing the few pixels around it into a target of its own, which is never shown.
#pragma once

#include "gl/OffscreenTarget.h"

class CSceneTraversal;
class RylDisplayObject;
struct RylVector2;
struct SSceneContext;

struct SPickResult
{
    RylDisplayObject* m_pObject = nullptr;
    float m_fDepth = 1.0f;
};

enum class EPickScope
{
    Everything,
    WithMaterial,  // also has the asset library remember the material that was hit
    SceneObjects,  // all but the tree
    EditableSpines // of the tree, only what a branch can be drawn on
};

class CScenePicker
{
public:
    // Leaves OpenGL's state as it finds it.
    SPickResult Pick(const SSceneContext& context, const RylVector2& vecPixel, EPickScope eScope);
    void ReleaseGL() { m_cTarget.Release(); }

private:
    SPickResult PickByColor(const SSceneContext& context, const CSceneTraversal& traversal, int x, int y) const;

    COffscreenTarget m_cTarget;
};
