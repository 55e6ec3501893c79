/*
 * Builds a map from child to parents out of the connections and refuses the file if following it
 * leads back to an object. It then gathers point counts, skins and clusters by id, and checks the
 * points of a cluster against the meshes reached through its skins. The first fault found ends the
 * search.
 */
#include "assets/scene/FbxCheck.h"

#include <map>
#include <ranges>
#include <set>

namespace
{

// Whether following the connections from child to parent ever leads back.
bool HasCycle(const std::multimap<int64_t, int64_t>& mParents)
{
    // Unseen has to stay first: operator[] of the map gives a new object the value 0.
    enum class EState
    {
        Unseen,
        OnPath,
        Done
    };
    std::map<int64_t, EState> mStates;
    for (const auto& [nStart, nFirstParent] : mParents)
    {
        if (mStates[nStart] != EState::Unseen)
            continue;
        // Each entry is an object and the next of its parents to follow.
        std::vector<std::pair<int64_t, std::multimap<int64_t, int64_t>::const_iterator>> vPath = {
            {nStart, mParents.lower_bound(nStart)}};
        mStates[nStart] = EState::OnPath;
        // An explicit stack takes the place of recursion, so a long chain of connections does not
        // use up the call stack.
        while (!vPath.empty())
        {
            auto& [nObject, itNext] = vPath.back();
            // lower_bound gives the next object's entry when this one has no parents, so the key
            // is compared as well.
            if (itNext == mParents.end() || itNext->first != nObject)
            {
                mStates[nObject] = EState::Done;
                vPath.pop_back();
                continue;
            }
            // The iterator moves on before emplace_back below, which may relocate the path and
            // leave these references dangling.
            const int64_t nParent = (itNext++)->second;
            EState& eState = mStates[nParent];
            // With 1 connected to 2 and 2 to 1, the second step meets 1 while it is still on the
            // path.
            if (eState == EState::OnPath)
                return true;
            if (eState == EState::Unseen)
            {
                eState = EState::OnPath;
                vPath.emplace_back(nParent, mParents.lower_bound(nParent));
            }
        }
    }
    return false;
}

std::optional<std::string> FindFault(const SFbxRecord& root)
{
    const SFbxRecord* pObjects = root.FindChild("Objects");
    const SFbxRecord* pConnections = root.FindChild("Connections");
    if (!pObjects || !pConnections)
        return std::nullopt;

    std::multimap<int64_t, int64_t> mParents;
    for (const SFbxRecord& connection : pConnections->m_vChildren)
    {
        const auto child = connection.IntegerAt(1);
        const auto parent = connection.IntegerAt(2);
        if (connection.m_strName == "C" && child && parent)
            mParents.emplace(*child, *parent);
    }
    if (HasCycle(mParents))
        return "an object is connected to itself";

    std::map<int64_t, size_t> mControlPointCounts;
    std::set<int64_t> setSkins;
    std::vector<std::pair<int64_t, const SFbxRecord*>> vClusters;
    for (const SFbxRecord& object : pObjects->m_vChildren)
    {
        const auto id = object.IntegerAt(0);
        if (!id)
            continue;
        const SFbxRecord* pVertices = object.FindChild("Vertices");
        // Three numbers make a point, so 12 of them allow the indices 0 to 3.
        if (object.m_strName == "Geometry" && object.TextAt(2) == "Mesh" && pVertices)
            mControlPointCounts[*id] = pVertices->Numbers().size() / 3;
        else if (object.m_strName == "Deformer" && object.TextAt(2) == "Skin")
            setSkins.insert(*id);
        else if (object.m_strName == "Deformer" && object.TextAt(2) == "Cluster")
            vClusters.emplace_back(*id, &object);
    }

    // Assimp stops the program when a bone names a point that its mesh does not have.
    const auto ParentsOf = [&](int64_t nChild) {
        const auto [itFirst, itEnd] = mParents.equal_range(nChild);
        return std::ranges::subrange(itFirst, itEnd);
    };
    for (const auto& [nCluster, pCluster] : vClusters)
    {
        const SFbxRecord* pIndexes = pCluster->FindChild("Indexes");
        const std::vector<double> vIndexes = pIndexes ? pIndexes->Numbers() : std::vector<double>();
        // The way up is cluster, skin, geometry; parents of other kinds are passed over.
        for (const int64_t nSkin : ParentsOf(nCluster) | std::views::values)
        {
            if (!setSkins.contains(nSkin))
                continue;
            for (const int64_t nGeometry : ParentsOf(nSkin) | std::views::values)
            {
                const auto itCount = mControlPointCounts.find(nGeometry);
                // A NaN fails the comparison and so counts as a fault.
                if (itCount != mControlPointCounts.end() &&
                    !std::ranges::all_of(vIndexes, [&](double d) { return d >= 0.0 && d < double(itCount->second); }))
                    return "a bone holds a point that its mesh does not have";
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> FindFbxFault(const SFbxFile& file)
{
    // Comes first, because a reader that stopped at the depth limit delivers no root.
    if (file.m_bTooDeep)
        return "its records are nested too deeply";
    return file.m_root ? FindFault(*file.m_root) : std::nullopt;
}
