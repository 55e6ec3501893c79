// The pane of the displacement maps: images whose grey values displace branch geometry.
#pragma once

#include "editors/assets/AssetImagePane.h"

class CAssetDisplacementPane : public CAssetImagePane<SAssetDisplacement>
{
    Q_OBJECT

public:
    explicit CAssetDisplacementPane(QWidget* pParent = nullptr);

private:
    void ShowDetails(const SAssetDisplacement* pDisplacement) override;
};
