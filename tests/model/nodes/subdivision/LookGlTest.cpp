/*
 * Renders six pictures of one subdivision tree for a person to look at, and prints for each the
 * number of branches, how many were refused and what the seam check says. It asserts nothing about
 * the pictures. The shots share one model, so each shows the changes made before it as well: more
 * limbs and twigs, a bark material, the cage overlay, then a changed cap.
 */
#include "support/model/ModelRenderer.h"
#include "support/model/SubDivTrees.h"
using Look = CModelTest;
TEST_F(Look, Pictures)
{
    SSubDivTree tree(m_model);
    CModelRenderer r(m_model);
    // The level is read from the cage's property at each shot, so the seam check follows the
    // change to level 2 below.
    auto Shot=[&](const char* n, SShot s={}){ r.Render(s).Save(std::string("/tmp/sd/")+n+".png"); int f=0; for(auto*b:GetCageBranches(m_model)) f+=b->HasJoinFailed(); printf("%s: %zu, refused %d %s\n", n, GetCageBranches(m_model).size(), f, IsSeamless(m_model, tree.m_pCage->FindProperty("Subdivision:Level")->GetInt()).message()); };
    Shot("1");
    tree.SpreadLimbs();
    SetCount(tree.m_pLimbs, 6);
    SetProperty(tree.m_pCage, "Subdivision:Level", 2);
    SetProperty(tree.m_pTrunk, "Branch:Flares:Number", 4);
    SetProperty(tree.m_pTrunk, "Branch:Flares:Length", 0.3);
    SetProperty(tree.m_pTrunk, "Segments:Radial", 14);
    GetCurve(tree.m_pTrunk, "Branch:Absolute radius").SetProfilePreset(ECurvePreset::Droop);
    CGenerator* pTwigs = m_model.Add("SubDiv", tree.m_pLimbs, 2);
    for (auto [p, v] : {std::pair{"Generation:First", 0.3}, {"Generation:Last", 0.6}, {"Spine:Start angle", 0.35}, {"Spine:Length style", 1.0}, {"Branch:Radius style", 1.0}, {"Branch:Relative radius", 0.6}}) SetProperty(pTwigs, p, v);
    Shot("2");
    RylVector3 c = GetSubDiv(tree.m_pLimbs, 1).GetStartPosition();
    SShot near{.m_fAzimuth=20,.m_boxFramed={c-RylVector3(2.5,2.5,2.5), c+RylVector3(2.5,2.5,2.5)}};
    Shot("3", near);
    tree.m_pTrunk->ApplyDroppedMaterial(0, AddSampleMaterial(m_model,"bark_furrowed.jpg"), 64, true, false);
    Shot("4", near);
    m_model.m_uiDrawFlags |= DRAW_CAGES;
    tree.m_pCage->SetSelected(true);
    Shot("5", near);
    tree.m_pCage->SetSelected(false);
    // The frame moves from a limb's foot to the end of the trunk's spine, where the cap settings
    // below show.
    c = GetSubDiv(tree.m_pTrunk).GetSpinePoints().back();
    SetProperty(tree.m_pTrunk, "Cap:Slope", 0.6);
    SetProperty(tree.m_pTrunk, "Cap:Border", 0.3);
    SetProperty(tree.m_pTrunk, "Cap:Lip", 0.6);
    Shot("6", {.m_fElevation=40,.m_boxFramed={c-RylVector3(1,1,1), c+RylVector3(1,1,1)}});
    puts(m_app.m_strOutput.c_str());
}
