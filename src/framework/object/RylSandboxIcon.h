// Gives an object its identity, its selected state and the look of its icon.
#pragma once

#include "framework/math/RylBoundingBox.h"
#include "framework/math/RylColor.h"
#include "framework/object/ObjectGuid.h"
#include "framework/object/RylBase.h"

class RylTexture;

enum class EPluginType
{
    Plain = 0,
    Input = 2,
    DisplayObject = 4,
    DisplaySystem = 5
};

class RylSandboxIcon : public RylBase
{
public:
    RylSandboxIcon();

    const SObjectGuid& GetGuid() const { return m_guid; }
    // For an object that is restored from a document.
    void SetGuid(const SObjectGuid& guid) { m_guid = guid; }

    virtual EPluginType GetPluginType() const { return EPluginType::Plain; }

    // Both run with an OpenGL context current.
    virtual void InitGraphics() {}
    virtual void ReleaseGraphics() {}

    virtual RylTexture* GetIconTexture() { return nullptr; }
    virtual std::string GetIconText() const { return {}; }
    virtual RylColor GetIconColor() const { return {}; }
    virtual RylVector2 GetIconPosition() const { return {}; }
    virtual RylRect GetIconRect() const { return {}; }

    virtual void SetSelected(bool bSelected) { m_bSelected = bSelected; }
    bool IsSelected() const { return m_bSelected; }
    void ToggleSelected() { m_bSelected = !m_bSelected; }

    // A mark that passes over many objects may use as they like.
    bool GetIconMark() const { return m_bIconMark; }
    void SetIconMark(bool bMark) { m_bIconMark = bMark; }

private:
    bool m_bSelected = false;
    bool m_bIconMark = true;
    SObjectGuid m_guid;
};
