// One edge of the generation graph: the nodes of the target generator grow on the nodes of the source generator.
#pragma once

#include "framework/object/RylInput.h"
#include "model/graph/QuercoriaBaseObject.h"

class CGenerator;
class CTreeModel;

class CLink : public RylInput, public CQuercoriaBaseObject
{
public:
    explicit CLink(CTreeModel* pModel) : m_pModel(pModel) {}

    // Deletes the target's nodes, which grew through this link.
    void ReleaseHeldObjects() override;
    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override;

    CGenerator* GetSource() const { return m_pSource; }
    CGenerator* GetTarget() const { return m_pTarget; }

    // These refuse, and leave the link as it was, when it would close a cycle or lead into the root generator.
    bool SetSource(CGenerator* pSource) { return SetEnds(pSource, m_pTarget); }
    bool SetTarget(CGenerator* pTarget) { return SetEnds(m_pSource, pTarget); }
    bool SetEnds(CGenerator* pSource, CGenerator* pTarget);

private:
    bool CanJoin(const CGenerator* pSource, const CGenerator* pTarget);
    void Rename();

    friend class CTreeModel;

    CGenerator* m_pSource = nullptr;
    CGenerator* m_pTarget = nullptr;
    CTreeModel* const m_pModel;
    bool m_bInModel = false; // set when the model takes the link in; until then its ends change no graph
};
