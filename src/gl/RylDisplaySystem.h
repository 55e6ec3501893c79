// The base of everything that draws into an OpenGL window and takes its mouse input. The hosting widget calls InitView
// and InitGraphics once, SetViewportSize on every resize, and Render after clearing on every paint.
#pragma once

#include "framework/math/RylVector2.h"
#include "framework/object/RylPropertyContainer.h"

#include <array>
#include <vector>

class RylDisplayObject;
class RylMouseState;

enum class EZoomType
{
    All = 0,
    Selected = 1
};

class RylDisplaySystem : public RylPropertyContainer
{
public:
    using ViewportRecord = std::array<int, 7>;

    RylDisplaySystem();

    EPluginType GetPluginType() const override { return EPluginType::DisplaySystem; }
    RylColor GetIconColor() const override { return {0.85f, 0.5f, 0.9f, 1.0f}; }

    // The life of the view. InitView and ReleaseView run with its context current.
    virtual void OnViewCreated() {}
    virtual void InitView() {}
    virtual void ReleaseView() {}
    virtual void CreateToolBar() {}

    virtual void OnMousePress(const RylMouseState& /*mouse*/) {}
    virtual void OnMouseDoubleClick(const RylMouseState& /*mouse*/) {}
    virtual void OnMouseRelease(const RylMouseState& /*mouse*/) {}
    virtual void OnMouseWheel(const RylMouseState& /*mouse*/, int /*nDelta*/) {}
    // True asks for a redraw. A display system that moved the pointer itself sets bReanchor.
    virtual bool OnMouseMove(const RylMouseState& /*mouse*/, const RylVector2& /*vecDelta*/, bool& /*bReanchor*/)
    {
        return false;
    }
    // True when a manipulation was going on.
    virtual bool AbortManipulation() { return false; }
    virtual void Zoom(EZoomType /*eType*/) {}

    virtual void Render() {}
    // While this is set after Render, the host renders again.
    virtual void SetRepeatDraw(bool /*bRepeat*/) {}
    virtual bool GetRepeatDraw() const { return false; }
    virtual bool SkipsClear() const { return false; }
    virtual RylColor GetBackgroundColor() const { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    virtual unsigned int GetClearMask() const;

    virtual void Invalidate() { m_bInvalid = true; }
    void Validate() { m_bInvalid = false; }
    bool IsInvalid() const { return m_bInvalid; }

    virtual void SetViewportSize(int nWidth, int nHeight);
    void GetViewportSize(int& nWidth, int& nHeight) const;
    void SetViewportRecord(const ViewportRecord& anRecord) { m_anViewportRecord = anRecord; }
    const ViewportRecord& GetViewportRecord() const { return m_anViewportRecord; }

    // The scene, for a display system that has one.
    virtual void OnSelectionChanged() {}
    virtual const std::vector<RylDisplayObject*>* GetObjectList() const { return nullptr; }
    virtual void GetObjects(std::vector<RylDisplayObject*>& /*vObjects*/) const {}
    virtual void AddSceneObject(RylDisplayObject* /*pObject*/) {}
    virtual void RemoveObject(RylDisplayObject* /*pObject*/) {}

private:
    bool m_bInvalid = true;
    int m_nViewportWidth = 0;
    int m_nViewportHeight = 0;
    ViewportRecord m_anViewportRecord = {};
};
