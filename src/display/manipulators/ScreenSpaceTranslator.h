// Drags objects in the plane that faces the viewer. Positions are window pixels.
#pragma once

#include "framework/math/Ray.h"

#include <vector>

class CModelOwner;
class RylBase;
class RylDisplayObject;
struct SCameraView;

class CScreenSpaceTranslator
{
public:
    // Takes hold of the objects at the point that the pixel and its depth name, and records them for undo.
    void Begin(const SCameraView& view, const RylVector2& vecPixel, float fDepth,
               const std::vector<RylDisplayObject*>& vObjects, CModelOwner& undo);
    void Drag(const SCameraView& view, const RylVector2& vecPixel);
    void Reset() { *this = {}; }
    void RemoveObject(const RylBase* pObject);

    bool IsActive() const { return m_bActive; }
    bool HasMoved() const { return m_bMoved; }

private:
    struct SEntry
    {
        RylDisplayObject* m_pObject;
        RylVector3 m_vecStart;
    };

    void Add(RylDisplayObject* pObject);

    std::vector<SEntry> m_vEntries;
    bool m_bActive = false;
    bool m_bMoved = false;
    RylVector3 m_vecAnchor;
    SPlane m_sPlane;
};
