// A free perspective view through a camera of its own.
#pragma once

#include "display/projections/Projection.h"

#include <memory>

// Bundles a camera's matrix and pivot into a pose, so that a view can be copied, pasted and reset
// as one value. A view copied from one object can be pasted into another, while each object keeps
// its own saved view. Ask CanPasteView or HasSavedView first, because pasting or resetting with
// nothing stored applies a default pose.
class C3dCamera;

class CPerspective : public CProjection
{
public:
    CPerspective(RylGrid& grid, SCameraView& view);
    // Defined in the source file, where C3dCamera is complete; the unique_ptr could not delete a
    // type that is only declared.
    ~CPerspective() override;

    EProjectionType GetType() const override { return EProjectionType::Perspective; }
    std::string GetName() const override { return "perspective"; }
    Ryl3dCamera* GetCameraObject() const override;
    void UpdateView() override;

    bool HasNavigation() const override { return true; }
    bool CanPasteView() const override { return s_clipboard.has_value(); }
    bool HasSavedView() const override { return m_savedView.has_value(); }
    void CopyView() override { s_clipboard = GetPose(); }
    void PasteView() override { SetPose(s_clipboard); }
    void ResetView() override { SetPose(m_savedView); }
    void ScaleNavigation(float fFactor) override;
    void SetPivot(const RylVector3& vecPivot) override;

    void WriteXml(RylXMLInterface& xml) override;
    bool ReadXml(RylXMLInterface& xml) override;

private:
    struct SPose
    {
        RylMatrix4 m_matCamera;
        RylVector3 m_vecPivot;
    };

    SPose GetPose() const;
    void SetPose(const std::optional<SPose>& pose);

    static std::optional<SPose> s_clipboard; // shared by all windows

    std::unique_ptr<C3dCamera> m_pCamera;
    std::optional<SPose> m_savedView; // as the document had it
};
