// A compiled real-time model, .qlw, as the source of a mesh asset.
#pragma once

#include "assets/AssetMesh.h"

// Null after a failure; strDetail then starts with a blank and says why, unless the file cannot be opened.
std::shared_ptr<const Quercoria::CCore> ReadCompiledModel(const std::string& strPath, std::string& strDetail);
