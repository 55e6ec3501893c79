// The orientation indicator in the upper right corner of a viewport. It draws into a small viewport of its own, so its
// place in the world does not matter.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "framework/object/RylDisplayObject.h"
#include "gl/RylTextureText.h"
#include "model/graph/QuercoriaBaseObject.h"

struct SViewportRect;

// The square that the indicator takes in a viewport, in the pixels in which the viewport is given.
RylRect GetAxisIndicatorRect(const SViewportRect& viewport);

class CAxis : public RylDisplayObject, public CQuercoriaBaseObject
{
public:
    CAxis();

    SObjectGuid GetClassGuid() const override { return {0x8f4a48d1, 0x47269a45, 0x3cedd6af, 0xc3221014}; }
    std::string GetClassName() const override { return "Axis"; }
    bool IsPropertyShown(const RylProperty* /*pProperty*/) const override { return true; }
    bool ContributesToExtents() const override { return false; }
    bool SupportsRendering3D() const override { return true; }
    bool IsCullable() const override { return false; }
    bool IsDrawnFirst() const override { return true; }

    void Draw(int nPass, bool bCulled, const SCameraView& view) override;

private:
    void DrawIndicator(const SCameraView& view) const;

    RylTextureText m_cLabel;
};
