// What Assimp leaves out of an FBX camera: the roll that its lens stores, and the node that it looks at.
#pragma once

#include "assets/scene/FbxRecords.h"

#include <map>
#include <string>

struct SFbxCameraRig
{
    double m_dRoll = 0.0;    // in degrees, about the line of sight
    std::string m_strTarget; // the node whose position the camera faces; empty when it has none
};

// By the name of the camera's node, as Assimp names it.
std::map<std::string, SFbxCameraRig> ReadFbxCameraRigs(const SFbxRecord& root);
