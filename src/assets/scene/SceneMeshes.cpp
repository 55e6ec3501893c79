/*
 * Turns the meshes of posed nodes into world-space triangles for one level of detail.
 * ExtractFbxNodeMeshes gathers the corners of a node's meshes through AppendCorners and then hands
 * them to WeldCorners together. Within a mesh the blend shapes come first and skinning second. The
 * two cannot be swapped, because shape offsets are differences in mesh space while skinning leaves
 * the points in world space.
 */
#include "assets/scene/SceneMeshes.h"

#include "assets/mesh/Welding.h"
#include "assets/scene/ScenePose.h"

#include <algorithm>
#include <span>

namespace
{

// Every shape is measured against the undeformed mesh, and the offsets add up.
void ApplyFbxShapeDeformation(const aiMesh& mesh, const std::vector<double>& vWeights,
                              std::vector<CSceneVector>& vPoints)
{
    for (size_t uiShape = 0; uiShape < vWeights.size(); ++uiShape)
    {
        const aiAnimMesh& shape = *mesh.mAnimMeshes[uiShape];
        if (vWeights[uiShape] == 0.0 || !shape.mVertices || shape.mNumVertices != mesh.mNumVertices)
            continue;
        // The offset is taken from the mesh and not from the moving vPoints, so the order of the
        // shapes does not matter. A rest x of 1, a shape x of 3 and a weight of 0.5 add (3 - 1) *
        // 0.5 = 1, giving 2.
        for (unsigned i = 0; i < mesh.mNumVertices; ++i)
            vPoints[i] += CSceneVector(shape.mVertices[i] - mesh.mVertices[i]) * vWeights[uiShape];
    }
}

// Takes the points to world space: by the weighted mean of their bones, or with their node when no bone holds them.
void ApplyFbxLinearSkinning(const CScenePose& pose, const aiMesh& mesh, const CSceneMatrix& matNode,
                            std::vector<CSceneVector>& vPoints)
{
    std::vector<CSceneVector> vSums(vPoints.size());
    std::vector<double> vWeights(vPoints.size());
    for (const aiBone* pBone : std::span(mesh.mBones, mesh.mNumBones))
    {
        const SPosedNode* pLink = pose.FindNode(pBone->mName.C_Str());
        if (!pLink || !pBone->mWeights)
            continue;
        // Read from right to left: the offset matrix takes a mesh-space point into the bone's
        // space, and the posed node takes it on to world space.
        const CSceneMatrix matBone = pLink->m_matWorld * CSceneMatrix(pBone->mOffsetMatrix);
        for (const aiVertexWeight& weight : std::span(pBone->mWeights, pBone->mNumWeights))
        {
            if (weight.mVertexId >= vPoints.size())
                continue;
            vSums[weight.mVertexId] += (matBone * vPoints[weight.mVertexId]) * double(weight.mWeight);
            vWeights[weight.mVertexId] += weight.mWeight;
        }
    }

    // The weights need not add up to 1, for instance when a bone without a posed node was skipped:
    // a sum built from 0.5 and 0.25 is divided by 0.75. A total of 0 cannot be divided by, so such
    // a point follows its node.
    for (size_t i = 0; i < vPoints.size(); ++i)
        vPoints[i] = vWeights[i] != 0.0 ? vSums[i] / vWeights[i] : matNode * vPoints[i];
}

RylVector3 ToVector(const CSceneVector& vec)
{
    return RylVector3(float(vec.x), float(vec.y), float(vec.z));
}

RylVector2 TexCoordAt(const aiMesh& mesh, unsigned uiSet, unsigned uiVertex)
{
    if (!mesh.HasTextureCoords(uiSet))
        return {};
    return {mesh.mTextureCoords[uiSet][uiVertex].x, mesh.mTextureCoords[uiSet][uiVertex].y};
}

void AppendCorners(const CScenePose& pose, const SPosedNode& node, const aiMesh& mesh,
                   std::vector<SAssetMeshVertex>& vCorners)
{
    if (!mesh.HasPositions())
        return;
    std::vector<CSceneVector> vPoints(mesh.mNumVertices);
    std::copy_n(mesh.mVertices, mesh.mNumVertices, vPoints.begin());
    ApplyFbxShapeDeformation(mesh, pose.GetShapeWeights(*node.m_pNode, mesh), vPoints);
    ApplyFbxLinearSkinning(pose, mesh, node.m_matWorld, vPoints);

    const aiMatrix3x3t<double> matRotation = GetPureRotation(node.m_matWorld);
    for (const aiFace& face : std::span(mesh.mFaces, mesh.mNumFaces))
    {
        const std::span indices(face.mIndices, face.mNumIndices);
        // The size test must come first, as an empty face has no maximum. Points, lines and larger
        // polygons are dropped whole.
        if (indices.size() != 3 || std::ranges::max(indices) >= mesh.mNumVertices)
            continue;
        for (const unsigned uiVertex : indices)
        {
            SAssetMeshVertex& corner = vCorners.emplace_back();
            corner.Position = ToVector(vPoints[uiVertex]);
            if (mesh.HasNormals())
                corner.Normal = ToVector(matRotation * CSceneVector(mesh.mNormals[uiVertex]));
            corner.TexCoord = TexCoordAt(mesh, 0, uiVertex);
            corner.TexCoord2 = TexCoordAt(mesh, 1, uiVertex);
        }
    }
}

} // namespace

void ExtractFbxNodeMeshes(const CScenePose& pose, SAssetMeshLod& lod)
{
    const aiScene& scene = *pose.GetScene().m_pData;
    for (const SPosedNode& node : pose.GetNodes())
    {
        // A mesh with several materials arrives in several parts.
        std::vector<SAssetMeshVertex> vCorners;
        for (const unsigned uiMesh : std::span(node.m_pNode->mMeshes, node.m_pNode->mNumMeshes))
        {
            if (uiMesh < scene.mNumMeshes)
                AppendCorners(pose, node, *scene.mMeshes[uiMesh], vCorners);
        }
        // The indices are appended unchanged, so they must already count from the start of
        // lod.Vertices and not from this node's first vertex.
        const std::vector<uint32_t> vIndices = WeldCorners(std::move(vCorners), lod.Vertices);
        lod.Indices.insert(lod.Indices.end(), vIndices.begin(), vIndices.end());
    }
}
