// What the 3D display system asks of the window that holds it.
#pragma once

class CFbxScene;
class RylBase;

enum class EViewCursor
{
    Arrow,
    SizeAll,
    Rotate,
    SplitLeftRight, // over an upright border
    SplitUpDown
};

class C3dDisplayOwner
{
public:
    virtual ~C3dDisplayOwner() = default;

    // The object whose name stands in front of the display system's messages.
    virtual const RylBase* GetMessageSource() const = 0;
    virtual void SetViewCursor(EViewCursor eCursor) = 0;

    virtual bool IsOverlayOn() const = 0;
    // True while the next click chooses what to navigate about, or what to compute.
    virtual bool IsInFocusMode() const = 0;

    // The scene whose cameras a viewport can look through, or null.
    virtual CFbxScene* GetFbxScene() const = 0;
    virtual void StepTimeline(int nFrames) = 0;

    virtual void OnColorSetDropped() = 0;
};
