// The window's choices that the display system reads anew for every frame.
#pragma once

#include "framework/math/RylColor.h"

// Documents store the values of these three.
enum class ERenderStateMode
{
    Common = 0,
    None = 1 // the state stays as the last drawing left it
};

enum class ELabelMode
{
    Always = 0,
    MultipleViewports = 1,
    Never = 2
};

enum class EBackgroundStyle
{
    Cover = 0,
    Fit = 1,
    Stretch = 2,
    Disabled = 3
};

// The OpenGL state in which each viewport starts.
struct SRenderStates
{
    ERenderStateMode m_eMode = ERenderStateMode::Common;
    bool m_bLighting = false;
    bool m_bWireframe = false;
    bool m_bTexturing = true;
    bool m_bBlending = true;
    bool m_bBackfaceCulling = false;
    bool m_bAlphaTest = true;
    float m_fAlphaReference = 0.333f;
    bool m_bLineSmoothing = true;
    float m_fLineWidth = 1.0f;
    bool m_bPointSmoothing = true;
    float m_fPointSize = 2.0f;
    bool m_bStencilMarking = false; // whatever is drawn writes 1 to the stencil buffer
};

struct SClipSettings
{
    bool m_bAutomatic = true;
    float m_fNearScale = 1.0f; // these two multiply the automatic planes
    float m_fFarScale = 1.0f;
    float m_fManualNear = 0.1f;
    float m_fManualFar = 100.0f;
};

// How far apart the points of a hand-drawn stroke lie at least.
struct SStrokeSpacing
{
    bool m_bAbsolute = true;
    float m_fRelative = 0.01f; // of the length of the branch that the stroke starts on
    float m_fAbsolute = 0.01f;
};

struct SDisplaySettings
{
    SRenderStates m_sStates;
    SClipSettings m_sClip;
    SStrokeSpacing m_sStrokeSpacing;

    bool m_bFrustumCulling = true;
    bool m_bLevelOfDetail = true;
    bool m_bPrintSceneGraph = false;
    bool m_bHoverEnabled = false; // every move of the pointer asks what lies under it
    float m_fZoomBias = 1.0f;     // the margin of the zoom commands

    bool m_bDrawLights = false;
    bool m_bDrawAxis = true;
    bool m_bShowHeight = true;
    bool m_bShowGround = true;          // the user's choice,
    bool m_bGroundShadowEnabled = true; // and that of the frame or the screenshot; the ground needs both
    ELabelMode m_eLabelMode = ELabelMode::MultipleViewports;
    EBackgroundStyle m_eBackgroundStyle = EBackgroundStyle::Cover;
    float m_fFogStart = 1.0f;
    float m_fFogExponent = 1.0f;
};
