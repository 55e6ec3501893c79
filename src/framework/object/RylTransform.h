// An optional local transform. It lives in ordinary properties, so it is edited, saved and undone like any other
// value; the matrix (scale, then rotation, then translation) is derived from them when it is asked for.
#pragma once

#include "framework/math/RylMatrix4.h"
#include "framework/object/RylPropertyContainer.h"

class RylTransform : public RylPropertyContainer
{
public:
    enum ETransformProperty
    {
        TRANS_X,
        TRANS_Y,
        TRANS_Z,
        TRANS_RESET,
        ROTATE_X,
        ROTATE_Y,
        ROTATE_Z,
        ROTATE_ANGLE,
        ROTATE_RESET,
        SCALE_X,
        SCALE_Y,
        SCALE_Z,
        SCALE_UNIFORM,
        SCALE_RESET,
        TRANSFORM_PROPERTY_COUNT
    };

    RylTransform();
    ~RylTransform() override;

    // Called once, by the constructor of an object that has a transform.
    void CreateTransformProperties(bool bTranslation, bool bRotation, bool bScale);

    // Null for a group that was not asked for.
    RylProperty* GetTransformProperty(ETransformProperty eProperty) const;
    bool HasTranslation() const { return GetTransformProperty(TRANS_X) != nullptr; }
    bool HasRotation() const { return GetTransformProperty(ROTATE_X) != nullptr; }
    bool HasScale() const { return GetTransformProperty(SCALE_X) != nullptr; }

    // Without its group a getter answers the neutral value and a setter does nothing.
    RylVector3 GetTranslation() const;
    void SetTranslation(const RylVector3& vecTranslation);
    RylAxisAngle GetRotation() const;
    void SetRotation(const RylAxisAngle& rotation);
    RylVector3 GetScale() const;
    void SetScale(const RylVector3& vecScale);
    float GetMaxScale() const;

    // False, and the argument untouched, for an object that accepts no matrix. Once the matrix is up to date a read
    // writes nothing, so read it before forking workers that need it.
    bool GetMatrix(RylMatrix4& mat) const;
    // The identity for an object that accepts no matrix.
    RylMatrix4 GetMatrix() const;
    // Splits the matrix into the properties; shear and mirroring are lost.
    void SetMatrix(const RylMatrix4& mat);

    virtual void OnTransformChanged(bool /*bFromParent*/) {}
    virtual bool AcceptsDisplayMatrix() const { return true; }

    void Calculate() override;
    bool IsActionProperty(const RylProperty* pProperty) const override;
    void OnPropertyAction(RylProperty* pProperty) override;

private:
    struct STransformState;

    float GetValue(ETransformProperty eProperty) const;
    RylVector3 GetVector(ETransformProperty eFirst) const;
    void SetVector(ETransformProperty eFirst, const RylVector3& vec);
    void NotifyTransformEdited();
    void UpdateMatrix();

    std::unique_ptr<STransformState> m_pTransform; // null without transform properties
};
