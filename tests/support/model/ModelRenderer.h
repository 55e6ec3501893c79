// Draws a model as its window would, lit and shadowed, into an image. For tests named *GlTest.cpp:
//
//     CModelRenderer renderer(m_model);
//     renderer.Render({.m_fAzimuth = 30.0f}).Save("tree.png");
#pragma once

#include "framework/image/RylImage.h"
#include "framework/math/RylBoundingBox.h"
#include "framework/math/RylColor.h"
#include "gl/CameraView.h"
#include "gl/OffscreenTarget.h"
#include "model/render/ShadowMap.h"
#include "support/gl/OffscreenContext.h"

class CTreeModel;

struct SShot
{
    int m_nSize = 700;                          // of the square image
    float m_fAzimuth = 0.0f;                    // in degrees; 0 looks along +y
    float m_fElevation = 10.0f;                 // of the camera above the horizon
    RylBoundingBox m_boxFramed = {};            // the whole model when empty
    RylVector3 m_vecLight{0.5f, 0.45f, -0.74f}; // the way the light travels
    RylColor m_colorBackground{0.55f, 0.65f, 0.78f};
    float m_fTime = 0.0f; // of the wind, in seconds
    int m_nShadowMapSize = 1024;
};

// Owns an OpenGL context. Make one renderer for a model, and let it go out of scope before the model does.
class CModelRenderer
{
public:
    explicit CModelRenderer(CTreeModel& model);
    ~CModelRenderer();

    // Computes what is pending first. An OpenGL error or an unbalanced stack fails the test.
    RylImage Render(const SShot& shot = {});
    // The view of the last image.
    const SCameraView& GetView() const { return m_sView; }
    const COffscreenTarget& GetTarget() const { return m_cTarget; }

private:
    void DrawScene();
    void DrawGround();

    CTreeModel& m_model;
    COffscreenContext m_context;
    COffscreenTarget m_cTarget;
    CShadowMap m_cShadowMap;
    SCameraView m_sView;
};

// A material from a file of "samples/textures", such as "bark_furrowed.jpg" or "leaves_lobed.png", with its normal map
// and a colour set of its own. Answers its ID.
int AddSampleMaterial(CTreeModel& model, const std::string& strFile);
