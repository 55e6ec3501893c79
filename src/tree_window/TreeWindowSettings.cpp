// Carrying the window's changed properties into the display system and the model.
#include "assets/Assets.h"
#include "display/3dDisplaySystem.h"
#include "framework/files/Paths.h"
#include "framework/image/RylImage.h"
#include "framework/properties/RylProperty.h"
#include "model/nodes/root/StartNode.h"
#include "tree_window/ShadowPass.h"
#include "tree_window/TreeWindow.h"

using enum EWindow;

namespace
{
// The bare file name serves two tests: ApplyBackgroundImage compares it with the stripped path of
// an image, and UpdateBackgroundGradient looks for it behind "app_data/".
constexpr char c_szGradientFile[] = "background_gradient.png";

// The target type picks the getter at compile time. Whatever is not exactly bool, float or
// RylColor is read as an integer and cast, which is how the enum fields get their values. A field
// of type double would also take that last branch and lose its fraction, so it needs a branch of
// its own.
template <typename TValue>
TValue ReadAs(const RylProperty& property)
{
    if constexpr (std::is_same_v<TValue, bool>)
        return property.GetBool();
    else if constexpr (std::is_same_v<TValue, float>)
        return float(property.GetFloat());
    else if constexpr (std::is_same_v<TValue, RylColor>)
        return RylColor::FromPacked(property.GetColor());
    else
        return TValue(property.GetInt());
}

// The type of the field decides how the property is read. An unchanged property leaves the field
// alone, so a value written there by other code survives.
template <typename TValue>
void CopyIfChanged(const RylProperty& property, TValue& field)
{
    if (property.IsChanged())
        field = ReadAs<TValue>(property);
}

// Calls the setter only for a changed property and reports whether it did. The setter's parameter
// may be a const reference, and ReadAs compares exact types, so the qualifiers are stripped before
// it is chosen.
template <typename TObject, typename TValue>
bool PassIfChanged(const RylProperty& property, TObject& object, void (TObject::*pSet)(TValue))
{
    if (property.IsChanged())
        (object.*pSet)(ReadAs<std::remove_cvref_t<TValue>>(property));
    // Callers that push several values gather this result to run one shared update afterwards.
    return property.IsChanged();
}

// A document may hold any number.
bool IsOffered(const RylProperty& property)
{
    std::vector<std::string> vNames;
    std::vector<int> vValues;
    // A property without an enumeration accepts any number. With the selection style values 1, 2
    // and 4, a stored 3 is counted zero times and is refused.
    return !property.GetEnumeration(vNames, vValues) || std::ranges::count(vValues, property.GetInt()) > 0;
}
} // namespace

// Each step acts on the properties marked as changed, apart from a few values that are cheap
// enough to be copied on every pass. The steps share the display's settings, so their order
// matters at both ends.
void CTreeWindow::Calculate()
{
    // This goes first because the steps below cast the numbers straight to enums and would hand a
    // choice that is not offered to the display or the model.
    ReplaceInvalidChoices();
    ApplyGridSettings();
    ApplyDisplaySettings();
    ApplyManipulatorSettings();
    ApplyHandDrawingSettings();
    ApplyModelSettings();
    if (Property(CameraFbxFile).IsChanged())
        LoadFbxScene(Property(CameraFbxFile).GetString());
    if (Property(BackgroundImage).IsChanged())
        ApplyBackgroundImage();
    // This goes after the settings are applied, since it reads the stroke spacing mode that
    // ApplyHandDrawingSettings has just written.
    UpdatePropertyStates();
    SysApp().RequestRedraw();
}

void CTreeWindow::ReplaceInvalidChoices()
{
    // The loop relies on EWindow running from 0 to Count without gaps, the same numbering that the
    // table of rows uses.
    for (int i = 0; i < int(Count); ++i)
    {
        if (const RylProperty& property = Property(EWindow(i)); property.IsChanged() && !IsOffered(property))
            m_cProperties.ResetToDefault(EWindow(i));
    }
}

void CTreeWindow::ApplyGridSettings()
{
    using Display = C3dDisplaySystem;
    Display& display = *m_pDisplaySystem;
    PassIfChanged(Property(GridColor), display, &Display::SetGridColor);

    // A document stores each grid by itself.
    if (!SysApp().IsRestoringObjects())
    {
        // While a document is being restored these values are held back, since they would
        // otherwise be laid over the separate grids. The grid color and the switch for all
        // projections are passed on in either case.
        PassIfChanged(Property(GridLineStyle), display, &Display::SetGridLineStyle);
        PassIfChanged(Property(ShowGrid), display, &Display::SetGridRenderingEnabled);
        PassIfChanged(Property(TranslationSnap), display, &Display::SetTranslationSnapEnabled);
        PassIfChanged(Property(TranslationSnapSpacing), display, &Display::SetTranslationSnapSpacing);
        PassIfChanged(Property(GridSpacing), display, &Display::SetGridSpacing);
        PassIfChanged(Property(RotationSnap), display, &Display::SetRotationSnapEnabled);
        PassIfChanged(Property(RotationSnapUnits), display, &Display::SetRotationSnapUnits);
        PassIfChanged(Property(ScaleSnap), display, &Display::SetScaleSnapEnabled);
        PassIfChanged(Property(ScaleSnapUnits), display, &Display::SetScaleSnapUnits);
    }
    // The switch is passed last, so when it changes together with a grid value, the setters above
    // have still run under its former state.
    PassIfChanged(Property(ApplyToAllProjections), display, &Display::SetApplyToAllProjections);
}

void CTreeWindow::ApplyDisplaySettings()
{
    C3dDisplaySystem& display = *m_pDisplaySystem;
    // SyncLayoutProperty writes the display's own layout into this property. The comparison keeps
    // that echo from setting the same layout again.
    if (Property(Layout).IsChanged() && display.GetLayout() != m_cProperties.GetInt(Layout))
        display.SetLayout(EViewportLayout(m_cProperties.GetInt(Layout)));
    PassIfChanged(Property(BackgroundColor), display, &C3dDisplaySystem::SetBackgroundColor);
    PassIfChanged(Property(IconMode), display, &C3dDisplaySystem::SetIconMode);
    PassIfChanged(Property(IconScale), display, &C3dDisplaySystem::SetIconScale);

    // These are plain fields without setters, so nothing reacts to the copy itself; Calculate asks
    // for the redraw once all are written.
    SDisplaySettings& settings = display.m_sSettings;
    CopyIfChanged(Property(FrustumCulling), settings.m_bFrustumCulling);
    CopyIfChanged(Property(LevelOfDetail), settings.m_bLevelOfDetail);
    CopyIfChanged(Property(PrintSceneGraph), settings.m_bPrintSceneGraph);
    CopyIfChanged(Property(HoverEnabled), settings.m_bHoverEnabled);
    CopyIfChanged(Property(ZoomBias), settings.m_fZoomBias);
    CopyIfChanged(Property(ShowLight), settings.m_bDrawLights);
    CopyIfChanged(Property(ShowAxis), settings.m_bDrawAxis);
    CopyIfChanged(Property(ShowHeight), settings.m_bShowHeight);
    CopyIfChanged(Property(ShowGround), settings.m_bShowGround);
    // The enum fields take the number as it is, so the choice values in the property table must
    // agree with the enumerators.
    CopyIfChanged(Property(ShowLabels), settings.m_eLabelMode);
    CopyIfChanged(Property(BackgroundStyle), settings.m_eBackgroundStyle);
    CopyIfChanged(Property(FogStart), settings.m_fFogStart);
    CopyIfChanged(Property(FogExponent), settings.m_fFogExponent);

    // The scales and the manual distances are both kept current whichever mode is on, so switching
    // AutomaticPlanes needs no further copying.
    SClipSettings& clip = settings.m_sClip;
    CopyIfChanged(Property(AutomaticPlanes), clip.m_bAutomatic);
    CopyIfChanged(Property(NearScale), clip.m_fNearScale);
    CopyIfChanged(Property(FarScale), clip.m_fFarScale);
    CopyIfChanged(Property(ManualNear), clip.m_fManualNear);
    CopyIfChanged(Property(ManualFar), clip.m_fManualFar);

    SRenderStates& states = settings.m_sStates;
    CopyIfChanged(Property(InitializeStates), states.m_eMode);
    CopyIfChanged(Property(Lighting), states.m_bLighting);
    CopyIfChanged(Property(Wireframe), states.m_bWireframe);
    CopyIfChanged(Property(TextureMapping), states.m_bTexturing);
    CopyIfChanged(Property(BackfaceCulling), states.m_bBackfaceCulling);
    CopyIfChanged(Property(LineWidth), states.m_fLineWidth);
    CopyIfChanged(Property(LineSmooth), states.m_bLineSmoothing);
    CopyIfChanged(Property(PointSize), states.m_fPointSize);
    CopyIfChanged(Property(PointSmooth), states.m_bPointSmoothing);
    CopyIfChanged(Property(AlphaTestValue), states.m_fAlphaReference);
}

void CTreeWindow::ApplyManipulatorSettings()
{
    CTransformManipulator& gizmo = m_pDisplaySystem->GetTransformManipulator();
    bool bChanged = PassIfChanged(Property(ManipulatorMode), gizmo, &CTransformManipulator::SetMode);
    // The results are joined with |= and not with ||, which would skip the remaining setters as
    // soon as one property had changed.
    bChanged |= PassIfChanged(Property(CoordinateSystem), gizmo, &CTransformManipulator::SetCoordinateSystem);
    bChanged |= PassIfChanged(Property(ManipulatorText), gizmo, &CTransformManipulator::SetShowReadouts);
    bChanged |= PassIfChanged(Property(ManipulatorSmoothLines), gizmo, &CTransformManipulator::SetSmoothLines);
    bChanged |= PassIfChanged(Property(ManipulatorSize), gizmo, &CTransformManipulator::SetSize);
    bChanged |= PassIfChanged(Property(ShowNodeManipulator), m_pDisplaySystem->GetNodeManipulators(),
                              &CNodeManipulatorSet::SetEnabled);
    // The size has two readers: the gizmo got it through its setter above, and the model keeps its
    // own copy.
    CopyIfChanged(Property(ManipulatorSize), m_cTreeModel.m_fManipulatorSizeScale);

    // One update serves all the changes above, however many there were.
    if (bChanged)
        m_pDisplaySystem->UpdateManipulators();
    if (Property(ManipulatorMode).IsChanged())
        CreateToolBar();
}

void CTreeWindow::ApplyHandDrawingSettings()
{
    SStrokeSpacing& spacing = m_pDisplaySystem->m_sSettings.m_sStrokeSpacing;
    // The mode is derived on every pass, changed or not, so the flag is right from the first one.
    // The value 1 is "Absolute" in the property table.
    spacing.m_bAbsolute = m_cProperties.GetInt(SpacingStyle) == 1;
    CopyIfChanged(Property(RelativeSpacing), spacing.m_fRelative);
    CopyIfChanged(Property(AbsoluteSpacing), spacing.m_fAbsolute);
    // The points of the last stroke are still held by the display, so a new fit or point style is
    // tried on them without drawing again.
    if (Property(CurveFit).IsChanged() || Property(ControlPointStyle).IsChanged())
        m_cTreeModel.ApplyHandDrawnStroke(m_pDisplaySystem->GetStroke().GetPoints());
}

void CTreeWindow::ApplyModelSettings()
{
    CTreeModel& model = m_cTreeModel;
    PassIfChanged(Property(UseShaders), model, &CTreeModel::SetShadersEnabled);
    PassIfChanged(Property(SelectionStyle), model, &CTreeModel::SetHighlightStyle);
    PassIfChanged(Property(AnisotropicFiltering), model.GetAssets(), &CAssets::SetAnisotropyLevel);
    for (size_t i = 0; i < 4; ++i)
    {
        // The index is added to the enum value, so X, Y, Z and W must stay consecutive in EWindow:
        // Constant1X plus 3 has to be Constant1W.
        CopyIfChanged(Property(EWindow(size_t(Constant1X) + i)), model.m_afUserShaderConstant1[i]);
        CopyIfChanged(Property(EWindow(size_t(Constant2X) + i)), model.m_afUserShaderConstant2[i]);
    }

    // The packed color is split into its four float channels on each pass, whether it has changed
    // or not.
    const auto color = ReadAs<RylColor>(Property(ScribeColor));
    model.m_afScribeColor = {color.r, color.g, color.b, color.a};
    // There may be no root node, and then there is nothing to mark.
    if (Property(ConserveMemory).IsChanged() && model.m_pRootNode)
        model.m_pRootNode->SetChildrenDirty();
    // Only the switch itself is handled here; changes to the seed, variations and boosts do not
    // mark the batches in this method.
    if (Property(AssistEnabled).IsChanged())
        model.MarkBatchesForRebuild();
}

void CTreeWindow::ApplyBackgroundImage()
{
    // The gradient of the installation that saved the document is not to be found here.
    const std::string strPath = Property(BackgroundImage).GetString();
    // Only the file name is compared, so a gradient path from any directory is replaced by the
    // local one. Every other path is passed on as it stands.
    m_pDisplaySystem->SetBackgroundImage(StripPath(strPath) == c_szGradientFile ? GetAppDataPath(c_szGradientFile)
                                                                                : strPath);
}

void CTreeWindow::UpdatePropertyStates()
{
    // The flag comes from the display's settings and not from the property, and exactly one of the
    // two spacings can be edited at a time.
    const bool bAbsolute = m_pDisplaySystem->m_sSettings.m_sStrokeSpacing.m_bAbsolute;
    Property(RelativeSpacing).SetEnabled(!bAbsolute);
    Property(AbsoluteSpacing).SetEnabled(bAbsolute);
    Property(ReportVertices).SetEnabled(IsOverlayOn());

    const bool bAutomatic = m_cProperties.GetBool(AutomaticPlanes);
    // The scales and the manual update act on automatic planes, the two distances on manual ones,
    // so the groups are enabled in turn.
    for (const EWindow eProperty : {UpdatePlanes, NearScale, FarScale})
        Property(eProperty).SetEnabled(bAutomatic);
    for (const EWindow eProperty : {ManualNear, ManualFar})
        Property(eProperty).SetEnabled(!bAutomatic);
}

// The row in the property table is a plain integer, because the sizes on offer are known only from
// CShadowPass at run time.
void CTreeWindow::OfferShadowResolutions()
{
    RylProperty& resolution = Property(ShadowResolution);
    const std::vector<int> vSizes = CShadowPass::ListSizes();
    if (vSizes.empty())
    {
        // With no size to offer, the list holds just this message, and the settings that depend on
        // shadows are locked.
        resolution.SetEnumeration({"Insufficient hardware"});
        resolution.SetInt(0);
        for (const EWindow eProperty : {ShadowResolution, ShadowBias, ShowGround})
            Property(eProperty).SetEnabled(false);
        // Returning here keeps the check at the end from putting the default resolution back in
        // place of the message.
        return;
    }

    std::vector<std::string> vNames;
    for (const int nSize : vSizes)
        vNames.push_back(std::to_string(nSize));
    // The value behind each name is the size itself and not its position, so the property can be
    // read directly as a resolution.
    resolution.SetEnumeration(std::move(vNames), vSizes);
    // A document may hold a size that is missing from this list. If 512, 1024 and 2048 are
    // offered, a stored 4096 falls back to the default of 1024.
    if (!IsOffered(resolution))
        m_cProperties.ResetToDefault(ShadowResolution);
}

void CTreeWindow::SyncLayoutProperty()
{
    // Pending changes are dealt with first, so that a layout just chosen in the property is not
    // overwritten by the one the display still has.
    RefreshIfDirty();
    Property(Layout).SetInt(m_pDisplaySystem->GetLayout());
}

void CTreeWindow::UpdateBackgroundGradient()
{
    RylProperty& image = Property(BackgroundImage);
    // The application's own gradient is taken out first, wherever its installation lies. An image
    // chosen by the user does not match and stays.
    if (image.GetString().find(std::string("app_data/") + c_szGradientFile) != std::string::npos)
        image.SetString({});
    // After the step above, an empty path means that there was no image or only the gradient. So
    // the option never replaces a user's image, and turning it off removes the gradient.
    if (SysApp().GetGradientBackground() && image.GetString().empty())
    {
        image.SetString(GetAppDataPath(c_szGradientFile));
        Property(BackgroundStyle).SetInt(int(EBackgroundStyle::Stretch));
    }
    SysApp().RequestRedraw();
}

// ---- The property bar ----

bool CTreeWindow::IsActionProperty(const RylProperty* pProperty) const
{
    // Properties are told apart by address, which works because Property returns a reference to
    // the one object and not a copy.
    return pProperty == &Property(UpdatePlanes) || pProperty == &Property(ResetViewport);
}

void CTreeWindow::OnPropertyAction(RylProperty* pProperty)
{
    if (pProperty == &Property(UpdatePlanes))
    {
        m_pDisplaySystem->UpdateSceneExtents();
    }
    else if (pProperty == &Property(ResetViewport))
    {
        // Only the listed properties go back to their defaults in the table. Layout and
        // BackgroundImage are not among them and keep their values.
        for (const EWindow eProperty :
             {ApplyToAllProjections, BackgroundColor, GridColor, LabelColor, ShowLabels, ShowGrid, GridLineStyle,
              TranslationSnap, TranslationSnapSpacing, GridSpacing, RotationSnap, RotationSnapUnits, ScaleSnap,
              ScaleSnapUnits, ShowLight, ShowOverlay})
            m_cProperties.ResetToDefault(eProperty);
    }
    SysApp().RequestRedraw();
}

std::string CTreeWindow::GetPropertyDescription(const RylProperty* pProperty) const
{
    const std::string strOwn = m_cProperties.GetDescription(pProperty);
    // The window's own text is empty both for a foreign property and for a row without help, and
    // either way the document is asked.
    return strOwn.empty() ? CTreeDocument::GetPropertyDescription(pProperty) : strOwn;
}

std::string CTreeWindow::GetPropertyFileFilter(const RylProperty* pProperty) const
{
    if (pProperty == &Property(CameraFbxFile))
        return "Scene files (*.fbx *.dae *.3ds)";
    // Only the two file properties have a filter; all others get an empty string.
    return pProperty == &Property(BackgroundImage) ? GetImageFileFilter() : std::string();
}
