// Branches of known shape, and what must hold of any skin that a branch builds.
#pragma once

#include "model/nodes/branch/SpineNode.h"
#include "support/model/ModelFixture.h"

using Settings = std::vector<std::pair<std::string, double>>;

// Sets properties by their paths. A curve's Value is set without variance.
void Configure(CGenerator* pGenerator, const Settings& vSettings);
void SetProfile(CGenerator* pGenerator, const std::string& strPath, ECurvePreset ePreset);

// One straight, smooth, unbroken, untapered branch of length 10 and radius 1 on each node of the parent.
CGenerator* AddPlainBranch(CTestModel& model, CGenerator* pParent, const Settings& vSettings = {});
// A mesh of 4 by 8 quads, 2 wide and 8 long, whose edges are raised by fFold. Answers its ID.
int AddFrondMesh(CTreeModel& model, float fFold);
void UseFrondMesh(CGenerator* pGenerator, int nMeshId);

// Computes what is pending and answers the generator's nodes.
std::vector<CSpineNode*> ComputeBranches(CTreeModel& model, const CGenerator* pGenerator);
// The tubes, caps and fronds of one level of detail.
std::vector<const CSkin*> GetSkins(const CSpineNode& node, int nLod = 0);

// Finite values, unit frames, and indices in range.
testing::AssertionResult IsSound(const CSkin& skin);
// Every triangle that has an area is wound to the side of its normals.
testing::AssertionResult FacesItsNormals(const CSkin& skin);
// The edges that lack an opposite edge, with vertices at the same place taken as one.
int CountOpenEdges(const std::vector<const CSkin*>& vSkins);

class CBranchSkinTest : public CModelTest
{
protected:
    CSpineNode& ComputeBranch(const CGenerator* pGenerator) { return *ComputeBranches(m_model, pGenerator).at(0); }
    SSpinePart& ComputeMainPart(const CGenerator* pGenerator) { return ComputeBranch(pGenerator).GetLods()[0].Part(0); }
};
