// A force in the scene, which bends the growth of the generators that enable it.
#pragma once

#include "framework/object/RylDisplayObject.h"
#include "model/graph/QuercoriaBaseObject.h"

class CTreeModel;

class CForceObject : public RylDisplayObject, public CQuercoriaBaseObject
{
public:
    explicit CForceObject(CTreeModel* pModel) : m_pModel(pModel) {}

    std::string GetClassName() const override { return "Force"; }
    CTreeModel* GetTreeModel() const { return m_pModel; }

    bool m_bActsOnSelection = false; // enabled on a selected generator or node

private:
    CTreeModel* const m_pModel;
};
