/*
 * Computes where the nodes of an imported scene stand at one time of an animation, and how
 * strongly blend shapes act then. The constructor converts seconds to ticks, walks the node tree
 * once and stores world transforms together with an index by name; FindNode and GetShapeWeights
 * answer from that state. Node channels and shape channels share KeysAround to pick the keys to
 * blend. The pose keeps a reference to the scene and views of its names, so the scene must outlive
 * it.
 */
#include "assets/scene/ScenePose.h"

#include <algorithm>
#include <span>

namespace
{

// A rate of 0 or less falls back to the default, which also keeps GetAnimationSeconds from
// dividing by zero.
double TicksPerSecond(const aiAnimation& animation)
{
    return animation.mTicksPerSecond > 0.0 ? animation.mTicksPerSecond : c_dSceneFramesPerSecond;
}

// Refers into the animation's own key array and copies no key.
template <class TKey>
struct SKeyPair
{
    const TKey& m_sBefore;
    const TKey& m_sAfter;
    float m_fBlend;
};

// Needs at least one key, sorted by time. With keys at 0, 10 and 20, tick 15 gives the keys at 10
// and 20 and a blend of 0.5. Outside the range the nearest end key is returned twice with blend 0,
// so values hold and are not extrapolated. The divisor is above 0, because the later key lies
// strictly after dTicks and the earlier one does not.
template <class TKey>
SKeyPair<TKey> KeysAround(const TKey* pKeys, unsigned uiCount, double dTicks)
{
    const std::span keys(pKeys, uiCount);
    const auto itAfter = std::ranges::upper_bound(keys, dTicks, {}, &TKey::mTime);
    if (itAfter == keys.begin())
        return {keys.front(), keys.front(), 0.0f};
    const TKey& before = *(itAfter - 1);
    if (itAfter == keys.end())
        return {before, before, 0.0f};
    return {before, *itAfter, float((dTicks - before.mTime) / (itAfter->mTime - before.mTime))};
}

aiVector3D Interpolate(const aiVectorKey* pKeys, unsigned uiCount, double dTicks)
{
    const auto [before, after, fBlend] = KeysAround(pKeys, uiCount, dTicks);
    return before.mValue + (after.mValue - before.mValue) * fBlend;
}

aiMatrix4x4 AnimatedTransform(const aiNode& node, const aiNodeAnim& channel, double dTicks)
{
    aiVector3D vecScale;
    aiQuaternion quatRotation;
    aiVector3D vecPosition;
    // The node's own transform supplies whichever of the three parts has no keys; a part with keys
    // is replaced, not added to.
    node.mTransformation.Decompose(vecScale, quatRotation, vecPosition);

    if (channel.mNumPositionKeys > 0)
        vecPosition = Interpolate(channel.mPositionKeys, channel.mNumPositionKeys, dTicks);
    if (channel.mNumScalingKeys > 0)
        vecScale = Interpolate(channel.mScalingKeys, channel.mNumScalingKeys, dTicks);
    if (channel.mNumRotationKeys > 0)
    {
        const auto [before, after, fBlend] = KeysAround(channel.mRotationKeys, channel.mNumRotationKeys, dTicks);
        aiQuaternion::Interpolate(quatRotation, before.mValue, after.mValue, fBlend);
    }
    return aiMatrix4x4(vecScale, quatRotation.Normalize(), vecPosition);
}

void AddShapeWeights(const aiMeshMorphKey& key, double dShare, std::vector<double>& vWeights)
{
    for (unsigned i = 0; i < key.mNumValuesAndWeights; ++i)
    {
        if (key.mValues[i] < vWeights.size())
            vWeights[key.mValues[i]] += key.mWeights[i] * dShare;
    }
}

} // namespace

CScenePose::CScenePose(const SImportedScene& scene, int nAnimation, double dSeconds) : m_sScene(scene)
{
    std::map<std::string_view, const aiNodeAnim*> mChannels;
    if (nAnimation >= 0)
    {
        m_pAnimation = scene.m_pData->mAnimations[nAnimation];
        m_dTicks = dSeconds * TicksPerSecond(*m_pAnimation);
        // If two channels name the same node, emplace keeps the first.
        for (const aiNodeAnim* pChannel : std::span(m_pAnimation->mChannels, m_pAnimation->mNumChannels))
            mChannels.emplace(pChannel->mNodeName.C_Str(), pChannel);
    }

    // A waiting node carries its parent's transform.
    std::vector<SPosedNode> vWaiting = {{scene.m_pData->mRootNode, scene.m_matToWorld}};
    while (!vWaiting.empty())
    {
        SPosedNode posed = vWaiting.back();
        vWaiting.pop_back();

        const aiNode& node = *posed.m_pNode;
        const auto itChannel = mChannels.find(node.mName.C_Str());
        const aiMatrix4x4 matLocal =
            itChannel != mChannels.end() ? AnimatedTransform(node, *itChannel->second, m_dTicks) : node.mTransformation;
        posed.m_matWorld *= CSceneMatrix(matLocal);

        // Of several nodes with one name, FindNode returns the first in depth-first order. Storing
        // an index rather than a pointer lets m_vNodes grow.
        m_mNodesByName.emplace(node.mName.C_Str(), m_vNodes.size());
        m_vNodes.push_back(posed);
        // Pushed last to first, so that the first child is taken from the stack next. A root with
        // children A and B, where A has a child C, yields root, A, C, B.
        for (unsigned i = node.mNumChildren; i-- > 0;)
            vWaiting.push_back({node.mChildren[i], posed.m_matWorld});
    }
}

const SPosedNode* CScenePose::FindNode(std::string_view strName) const
{
    const auto it = m_mNodesByName.find(strName);
    return it != m_mNodesByName.end() ? &m_vNodes[it->second] : nullptr;
}

std::vector<double> CScenePose::GetShapeWeights(const aiNode& node, const aiMesh& mesh) const
{
    std::vector<double> vWeights(mesh.mNumAnimMeshes);
    if (!m_pAnimation)
        return vWeights;

    for (const aiMeshMorphAnim* pChannel :
         std::span(m_pAnimation->mMorphMeshChannels, m_pAnimation->mNumMorphMeshChannels))
    {
        // A channel bears its node's name, in FBX scenes followed by '*' and a number.
        const std::string_view strName = pChannel->mName.C_Str();
        // "Face*3" is compared as "Face". Without a '*', rfind gives npos and substr keeps the
        // whole name.
        if (pChannel->mNumKeys == 0 || strName.substr(0, strName.rfind('*')) != node.mName.C_Str())
            continue;
        // A take that moves no node arrives without a duration and with its keys shifted; it stays on the first.
        const double dTicks = m_pAnimation->mDuration < 0.0 ? pChannel->mKeys[0].mTime : m_dTicks;
        const auto [before, after, fBlend] = KeysAround(pChannel->mKeys, pChannel->mNumKeys, dTicks);
        // The two shares add up to 1, so outside the key range, where both keys are the same, that
        // key counts once in full.
        AddShapeWeights(before, 1.0 - fBlend, vWeights);
        AddShapeWeights(after, fBlend, vWeights);
    }
    return vWeights;
}

double GetAnimationSeconds(const aiAnimation& animation)
{
    return std::max(0.0, animation.mDuration / TicksPerSecond(animation));
}

aiMatrix3x3t<double> GetPureRotation(const CSceneMatrix& mat)
{
    // The columns of the matrix are the images of the axes. Scaling each to length 1 removes
    // uneven scale too: (0, 2, 0) becomes (0, 1, 0). The constructor takes its values row by row,
    // hence the interleaved order below.
    const CSceneVector x = CSceneVector(mat.a1, mat.b1, mat.c1).NormalizeSafe();
    const CSceneVector y = CSceneVector(mat.a2, mat.b2, mat.c2).NormalizeSafe();
    const CSceneVector z = CSceneVector(mat.a3, mat.b3, mat.c3).NormalizeSafe();
    return {x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z};
}
