/*
 * Gathers the names of the nodes and the rolls of the camera lenses from the objects, then follows
 * the connections to attach a roll or a target to the camera's node. The objects come first
 * because the connections refer to them by id. The result goes by name, so nodes of the same name
 * share one rig.
 */
#include "assets/scene/FbxCameras.h"

#include <cmath>
#include <map>

namespace
{

// "Model::Name" in the text form, "Name\0\1Model" in the binary one; Assimp keeps the name alone.
std::string ObjectName(std::string_view strStored)
{
    // The view is given its length of 2, since the separator begins with a zero that would
    // otherwise end it at once. "Cam\0\1Model" becomes "Cam".
    if (const size_t uiClass = strStored.find(std::string_view("\0\1", 2)); uiClass != std::string_view::npos)
        return std::string(strStored.substr(0, uiClass));
    if (const size_t uiSeparator = strStored.find("::"); uiSeparator != std::string_view::npos)
        return std::string(strStored.substr(uiSeparator + 2));
    return std::string(strStored);
}

std::optional<double> FindProperty(const SFbxRecord& object, std::string_view strName)
{
    const SFbxRecord* pProperties = object.FindChild("Properties70");
    if (!pProperties)
        return std::nullopt;
    for (const SFbxRecord& property : pProperties->m_vChildren)
    {
        if (property.m_strName == "P" && property.TextAt(0) == strName)
            return property.NumberAt(4);
    }
    return std::nullopt;
}

} // namespace

std::map<std::string, SFbxCameraRig> ReadFbxCameraRigs(const SFbxRecord& root)
{
    const SFbxRecord* pObjects = root.FindChild("Objects");
    const SFbxRecord* pConnections = root.FindChild("Connections");
    if (!pObjects || !pConnections)
        return {};

    std::map<int64_t, std::string> mModelNames;
    std::map<int64_t, double> mLensRolls;
    for (const SFbxRecord& object : pObjects->m_vChildren)
    {
        const std::optional<int64_t> id = object.IntegerAt(0);
        if (!id)
            continue;
        if (object.m_strName == "Model")
            mModelNames[*id] = ObjectName(object.TextAt(1));
        else if (object.m_strName == "NodeAttribute" && object.TextAt(2) == "Camera")
        {
            const std::optional<double> roll = FindProperty(object, "Roll");
            // A lens without a usable roll is entered too, with 0, so that its connection is still
            // recognised as a camera's below.
            mLensRolls[*id] = roll && std::isfinite(*roll) ? *roll : 0.0;
        }
    }

    // A lens hangs on its camera's node; a target is connected to the camera's node as its look-at property.
    std::map<std::string, SFbxCameraRig> mRigs;
    // The pointers stay good, as mModelNames no longer changes. Null stands for a missing id or
    // one that is no node.
    const auto NameOf = [&](std::optional<int64_t> id) -> const std::string* {
        const auto it = id ? mModelNames.find(*id) : mModelNames.end();
        return it != mModelNames.end() ? &it->second : nullptr;
    };
    for (const SFbxRecord& connection : pConnections->m_vChildren)
    {
        if (connection.m_strName != "C")
            continue;
        // Value 0 is the kind of connection, 1 the child and 2 the parent; the look-at connection
        // carries its property's name in 3. If several set the same field, the last one wins.
        const std::optional<int64_t> child = connection.IntegerAt(1);
        const std::string* pstrParent = NameOf(connection.IntegerAt(2));
        if (!child || !pstrParent)
            continue;
        if (const auto itLens = mLensRolls.find(*child); connection.TextAt(0) == "OO" && itLens != mLensRolls.end())
            mRigs[*pstrParent].m_dRoll = itLens->second;
        else if (const std::string* pstrTarget = NameOf(child);
                 pstrTarget && connection.TextAt(0) == "OP" && connection.TextAt(3) == "LookAtProperty")
            mRigs[*pstrParent].m_strTarget = *pstrTarget;
    }
    return mRigs;
}
