// The settings of a tree window, which are ordinary properties of it.
#pragma once

#include <array>
#include <string>

class RylProperty;
class RylPropertyContainer;

// In the order in which they are created, shown and saved.
enum class EWindow
{
    // The enumerators count up from 0 without gaps, and that number is the index into
    // CWindowProperties::m_apProperties. UseShaders is therefore element 0, and an enumerator put
    // in the middle moves all later ones along by one.
    UseShaders,
    FrustumCulling,
    LevelOfDetail,
    InitializeStates,
    Lighting,
    Transparency,
    AlphaTestValue,
    SelectionStyle,
    AnisotropicFiltering,
    ConserveMemory,
    Wireframe,
    TextureMapping,
    BackfaceCulling,
    LineWidth,
    LineSmooth,
    PointSize,
    PointSmooth,
    AlphaTest,
    Blending,
    IconMode,
    IconScale,

    SpacingStyle,
    RelativeSpacing,
    AbsoluteSpacing,
    CurveFit,
    ControlPointStyle,
    ControlPointSize,

    ShadowResolution,
    ShadowBias,
    GroundShadowWeight,

    ManipulatorMode,
    CoordinateSystem,
    ManipulatorText,
    ManipulatorSmoothLines,
    ManipulatorSize,
    ShowNodeManipulator,

    AutomaticPlanes,
    UpdatePlanes,
    NearScale,
    FarScale,
    ManualNear,
    ManualFar,
    FogStart,
    FogExponent,

    Layout,
    CameraFbxFile,
    BackgroundColor,
    BackgroundImage,
    BackgroundStyle,
    ScribeColor,
    GridColor,
    LabelColor,
    ShowLabels,
    ShowOverlay,
    ReportVertices,
    ShowLight,
    ShowHeight,
    ShowAxis,
    ShowGround,
    ShowGrid,
    GridLineStyle,
    TranslationSnap,
    TranslationSnapSpacing,
    GridSpacing,
    RotationSnap,
    RotationSnapUnits,
    ScaleSnap,
    ScaleSnapUnits,
    ApplyToAllProjections,
    ResetViewport,
    LightmapViewSize,

    HoverEnabled,
    HoverObject,
    HoverX,
    HoverY,
    HoverXPercent,
    HoverYPercent,

    ShowSafeFrame,
    SafeFrameWidth,
    SafeFrameHeight,

    PrintSceneGraph,
    ZoomBias,
    CheckGlErrors,

    AssistEnabled,
    AssistSeed,
    AssistVariationHue,
    AssistVariationSaturation,
    AssistVariationValue,
    AssistVariationChance,
    AssistBoostHue,
    AssistBoostSaturation,
    AssistBoostValue,
    AssistBoostNormal,

    Constant1X,
    Constant1Y,
    Constant1Z,
    Constant1W,
    Constant2X,
    Constant2Y,
    Constant2Z,
    Constant2W,

    // Not a property but the number of them, which sizes the array. It has to stay last, without
    // an explicit value before it that breaks the count.
    Count
};

// Finds a property by its enumerator, with an array lookup instead of a search by name.
class CWindowProperties
{
public:
    // Adds the properties to the container, which owns them.
    explicit CWindowProperties(RylPropertyContainer& container);

    // There is no range check, so EWindow::Count must not be passed. The reference is not const
    // although the method is, because the array holds pointers: callers can change a property
    // through a const object.
    RylProperty& operator[](EWindow eProperty) const { return *m_apProperties[static_cast<size_t>(eProperty)]; }
    bool GetBool(EWindow eProperty) const;
    int GetInt(EWindow eProperty) const;
    float GetFloat(EWindow eProperty) const;

    void ResetToDefault(EWindow eProperty) const;

    // A property that is not one of these is shown, and has no description.
    bool IsShown(const RylProperty* pProperty) const;
    std::string GetDescription(const RylProperty* pProperty) const;

private:
    // Pointers that own nothing. The container deletes the properties, so it has to outlive each
    // use of this object.
    std::array<RylProperty*, static_cast<size_t>(EWindow::Count)> m_apProperties{};
};
