// The dialogs of the Tools menu. Each answers nothing when it is cancelled.
#pragma once

#include "model/ModelSettings.h"

#include <optional>
#include <string>

class CAssets;
class QWidget;

struct SMeshFromSelection
{
    bool m_bNewMesh = true;
    std::string m_strName;
    int m_nMeshIndex = 0; // of the mesh to replace
    int m_nLod = 0;
    int m_nOrientation = 0;
    int m_nFlip = 0;
    bool m_bCreateForce = false;
};

std::optional<SAmbientOcclusionSettings> AskAmbientOcclusion(QWidget* pwParent, SAmbientOcclusionSettings sSettings);
std::optional<SMeshFromSelection> AskMeshFromSelection(QWidget* pwParent, const CAssets& assets);

// Both answer the factor by which lengths change.
std::optional<float> AskSceneScale(QWidget* pwParent);
std::optional<float> AskUnitConversion(QWidget* pwParent);
