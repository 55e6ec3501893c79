/*
 * Renders a zone with sixty proxies and compares the picture with and without one draw flag. The
 * same scene goes through its states in turn: a bare disc, a mesh, a mesh included in the model,
 * and one with wind, where the branch flag takes over from the zone flag.
 */
#include "support/model/ModelRenderer.h"
#include "support/model/ZoneFixture.h"

namespace
{
class ZoneDrawing : public CModelTest
{
};

TEST_F(ZoneDrawing, DiscsMeshesAndProxiesShowUnderTheirDrawFlags)
{
    CGenerator* pZones = m_model.Add("Zone", m_pTree, 1);
    CGenerator* pProxies = m_model.Add("Proxy", pZones, 60);
    SetProperty(pZones, "Placement:Radius", 50);
    const int nMeshId = AddRoofMesh(m_model);
    CModelRenderer renderer(m_model);
    const SShot shot{
        .m_nSize = 400, .m_fAzimuth = 30.0f, .m_fElevation = 25.0f, .m_boxFramed = {{-50, -50, 0}, {50, 50, 70}}};
    const auto ExpectShownBy = [&](uint32_t uiFlag) {
        const RylImage shown = renderer.Render(shot);
        // The flag is cleared for the second picture only and set again afterwards, so later
        // checks start with it on.
        m_model.SetDrawFlags(m_model.m_uiDrawFlags & ~uiFlag);
        EXPECT_FALSE(renderer.Render(shot) == shown) << "flag " << uiFlag;
        m_model.SetDrawFlags(m_model.m_uiDrawFlags | uiFlag);
    };

    ExpectShownBy(DRAW_ZONES);
    SetZoneMesh(pZones, nMeshId);
    ExpectShownBy(DRAW_PROXIES);
    SetZoneMesh(pZones, nMeshId, AddSampleMaterial(m_model, "bark_furrowed.jpg"));
    SetProperty(pZones, "Meshes:Include in model", true);
    SetProperty(pZones, "Meshes:Growth:Surface Adhesion", 1);
    ExpectShownBy(DRAW_ZONES);
    SetProperty(pZones, "Meshes:Apply wind", true);
    ExpectShownBy(DRAW_BRANCHES);

    pZones->SetSelected(true);
    pProxies->SetSelected(true);
    m_model.RequestHighlightRebuild();
    // Both flags go on first, because clearing a flag that is already off would give two equal
    // pictures.
    m_model.SetDrawFlags(m_model.m_uiDrawFlags | DRAW_FRAME | DRAW_NORMALS);
    ExpectShownBy(DRAW_FRAME);
    ExpectShownBy(DRAW_NORMALS);
}
} // namespace
