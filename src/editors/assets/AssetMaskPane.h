// The pane of the masks, which say where children may grow. Each type of mask has a page of its own.
#pragma once

#include "editors/assets/AssetImagePane.h"

class QGridLayout;
class QRadioButton;
class QStackedWidget;

class CAssetMaskPane : public CAssetImagePane<SAssetMask>
{
    Q_OBJECT

public:
    explicit CAssetMaskPane(QWidget* pParent = nullptr);

private:
    struct SRange;
    using RangeBoxes = std::array<QWidget*, 2>;

    QLayout* CreateCommonFields();
    QWidget* CreateTerrainPage();
    QWidget* CreateTexcoordPage();
    QComboBox* CreateLayerCombo();
    RangeBoxes AddRange(QGridLayout& grid, QWidget* pwTitle, const SRange& range);

    void ShowDetails(const SAssetMask* pMask) override;
    void AddRecordFromFile(const std::string& strPath, EFileSource eSource) override;
    void Apply();

    QStackedWidget* m_pwStack = nullptr; // its pages stand in the order of EMaskType
    QRadioButton* m_pwAbsolute = nullptr;
    RangeBoxes m_apwRelativeBoxes = {};
    RangeBoxes m_apwAbsoluteBoxes = {};
};
