#pragma once

#include "assets/scene/SceneCameraView.h"

#include <string>
#include <vector>

class CScenePose;

// The names of the nodes that carry a camera, depth first.
std::vector<std::string> ListSceneCameras(const CScenePose& pose);

// The default view when no camera has the name.
SSceneCameraView EvaluateSceneCamera(const CScenePose& pose, const std::string& strName, int nViewWidth,
                                     int nViewHeight);
