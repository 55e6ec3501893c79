// The depth of the scene as the light sees it, from which the programs shade the model and the ground.
// Contexts do not share framebuffers: use and destroy a map with the context current that created it.
#pragma once

#include <functional>

class CTreeModel;
struct RylBoundingBox;

class CShadowMap
{
public:
    CShadowMap() = default;
    CShadowMap(const CShadowMap&) = delete;
    CShadowMap& operator=(const CShadowMap&) = delete;
    ~CShadowMap() { Release(); }

    // Prints the reason for a failure, which leaves no map.
    bool Create(int nSize);
    void Release();
    bool IsValid() const { return m_uiFramebuffer != 0; }
    int GetSize() const { return m_nSize; }

    // Frames the box along the direction of the shader manager's light, calls drawScene with the model in its shadow
    // pass, and hands the model the matrices and the texture. The caller switches shadows on in the uniform array.
    void Render(CTreeModel& model, const RylBoundingBox& box, const std::function<void()>& drawScene) const;

private:
    bool CreateTexture();
    bool CreateFramebuffer();

    unsigned int m_uiFramebuffer = 0;
    unsigned int m_uiTexture = 0;
    int m_nSize = 0;
};
