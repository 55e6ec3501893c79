// The entry of a list property: a box around the instances, with buttons that add one and remove the last.
#pragma once

#include "editors/properties/QciProperty.h"

class CQciMultiGroup : public CQciProperty
{
public:
    using CQciProperty::CQciProperty;

    void Paint(QPainter& painter, int nDepth) const override;
    // Takes one of this entry's children.
    void DeleteInstance(const CScrollableToolboxItem& instance);

private:
    bool HasEditors() const override { return true; }
    void TakeEditors(const RylProperty& first) override;
    void PlaceEditors(const RylProperty& first) override;

    void PressedPlus();
    void RemoveInstance(int nInstance, bool bRebuildAtOnce);

    QPushButton* m_pwAdd = nullptr;
    QPushButton* m_pwRemove = nullptr;
};
