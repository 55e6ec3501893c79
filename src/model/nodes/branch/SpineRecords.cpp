/*
 * Supplies the members of SSpinePart that need the full CCap, which the header only declares, and
 * chooses its frond skin.
 */
#include "model/nodes/branch/SpineRecords.h"

#include "model/nodes/branch/skin/Cap.h"

SSpinePart::SSpinePart() = default;
SSpinePart::~SSpinePart() = default;

CSkin* SSpinePart::GetFrondGeometry() const
{
    return m_pFrondMeshSkin && m_pFrondMeshSkin->GetIndexCount() > 0 ? m_pFrondMeshSkin.get() : m_pFrondSkin.get();
}

CSkin* SSpinePart::GetCapSkin() const
{
    return m_pCap ? &m_pCap->GetSkin() : nullptr;
}
