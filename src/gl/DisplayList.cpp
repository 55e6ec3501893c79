/*
 * Records, replays and deletes one OpenGL display list, with the name 0 standing for no list.
 */
#include "gl/DisplayList.h"

#include "gl/GlState.h"

CDisplayList::~CDisplayList()
{
    // A moved-from object holds 0 and deletes nothing.
    if (m_uiList != 0)
        glDeleteLists(m_uiList, 1);
}

CDisplayList CDisplayList::Compile(const std::function<void()>& draw)
{
    CDisplayList list(glGenLists(1));
    glNewList(list.m_uiList, GL_COMPILE);
    draw();
    glEndList();
    return list;
}

void CDisplayList::Call() const
{
    if (m_uiList != 0)
        glCallList(m_uiList);
}
