// The one light of a model. It has a rotation and no position, and shines along its own -Z axis. Drawing it loads it
// into a free OpenGL light, and shows its direction in a corner of the view.
#pragma once

#include "framework/object/RylDisplayObject.h"
#include "model/graph/QuercoriaBaseObject.h"

#include <array>

class CLightWidget;

// Documents store these values.
enum class ELightType : int32_t
{
    Point = 0,
    Directional = 1,
    Spot = 2
};

// The properties of the light, in the order in which the property bar shows them.
enum class ELight
{
    Copy,
    Paste,
    Type,
    IconScale,
    ShowInfluence,
    AttenuationSegments,
    Diffuse,
    Ambient,
    Specular,
    Scalar,
    ConstantAttenuation,
    LinearAttenuation,
    QuadraticAttenuation,
    SpotAngle,
    SpotFocus,
    Count
};

class RylLight : public RylDisplayObject, public CQuercoriaBaseObject
{
public:
    RylLight();
    ~RylLight() override;

    void SetSelected(bool bSelected) override;
    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override { return "Light"; }
    void Calculate() override;
    void OnPropertyAction(RylProperty* pProperty) override;
    bool IsActionProperty(const RylProperty* pProperty) const override;
    bool IsPropertyShown(const RylProperty* pProperty) const override;
    std::string GetPropertyDescription(const RylProperty* pProperty) const override;

    RylProperty& Property(ELight eProperty) const { return *m_apProperties[static_cast<size_t>(eProperty)]; }
    RylColor GetDiffuse() const { return GetColor(ELight::Diffuse); }
    RylColor GetAmbient() const { return GetColor(ELight::Ambient); }
    RylColor GetSpecular() const { return GetColor(ELight::Specular); }
    float GetColorScalar() const { return GetFloat(ELight::Scalar); }

    // One clipboard serves all models.
    void CopyLight();
    void PasteLight();
    static bool HasCopiedLight();

    void InitGraphics() override;
    void ReleaseGraphics() override;
    void Draw(int nPass, bool bCulled, const SCameraView& view) override;
    // The current model-view matrix must include the light's rotation.
    void ApplyToOpenGL() const;

private:
    RylColor GetColor(ELight eProperty) const;
    float GetFloat(ELight eProperty) const;
    ELightType GetLightType() const;

    std::array<RylProperty*, static_cast<size_t>(ELight::Count)> m_apProperties{};
    std::unique_ptr<CLightWidget> m_pWidget; // made by InitGraphics or the first draw
};
