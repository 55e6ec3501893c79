#include "model/TreeModel.h"

void CTreeModel::InitGraphics()
{
    RylDisplayObject::InitGraphics();
}

void CTreeModel::Draw(int, bool, const SCameraView&)
{
    m_bRedrawRequested = false;
}
