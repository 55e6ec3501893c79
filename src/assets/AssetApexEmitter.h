#pragma once

#include <string>

// A particle emitter that a game engine attaches to a material.
struct SAssetApexEmitter
{
    std::string Name;
    int ID = -1;
    std::string Filename;
    int MeshID = -1;
    int MaterialID = -1;
    float SpawnRate = 1.0f;
    float MaxSpeed = 1.0f;
    float SpawnProbability = 0.5f;
    bool ReplaceMesh = false;

    bool operator==(const SAssetApexEmitter&) const = default;
};
