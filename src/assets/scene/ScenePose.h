#pragma once

#include "assets/scene/ImportedScene.h"

#include <map>
#include <string_view>
#include <vector>

struct SPosedNode
{
    const aiNode* m_pNode;
    CSceneMatrix m_matWorld;
};

// Where all nodes of a scene stand at one moment.
class CScenePose
{
public:
    // With an animation index below 0 the nodes stand as the file leaves them.
    CScenePose(const SImportedScene& scene, int nAnimation, double dSeconds);

    const SImportedScene& GetScene() const { return m_sScene; }
    const std::vector<SPosedNode>& GetNodes() const { return m_vNodes; } // depth first
    const SPosedNode* FindNode(std::string_view strName) const;

    // The weight of each of a mesh's blend shapes; 0 for those that the animation does not drive.
    std::vector<double> GetShapeWeights(const aiNode& node, const aiMesh& mesh) const;

private:
    const SImportedScene& m_sScene;
    const aiAnimation* m_pAnimation = nullptr;
    double m_dTicks = 0.0;
    std::vector<SPosedNode> m_vNodes;
    std::map<std::string_view, size_t> m_mNodesByName;
};

constexpr double c_dSceneFramesPerSecond = 30.0;

double GetAnimationSeconds(const aiAnimation& animation);

// A transform's rotation, without its scale and translation.
aiMatrix3x3t<double> GetPureRotation(const CSceneMatrix& mat);
