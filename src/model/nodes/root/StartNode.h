// The root of the tree, and the only node of the "Tree" generator. It is a flat disc on which the trunks are planted,
// and its properties are the model-wide settings, which it forwards to the model as they change.
#pragma once

#include "geometry/Skin.h"
#include "model/graph/Node.h"
#include "model/nodes/root/StartNodeRecords.h"

struct SCompileSettings
{
    bool m_bBillboards = false;
    bool m_bHorizontalBillboard = false;
    int m_nAtlasSizeIndex = 0; // 0 is 4096x4096; each further one has half the area
};

class CStartNode : public CNode
{
public:
    CStartNode();

    // ---- The kind and its disc (StartNode.cpp) ----

    SObjectGuid GetClassGuid() const override;
    std::string GetClassName() const override { return "Tree"; }
    SObjectGuid GetKindId() const override;
    std::unique_ptr<CNode> CreateInstance() const override;
    std::string GetIconFileName(const PropertyList& vProperties, const CGenerator& generator) const override;
    bool CanHaveChildren() const override { return true; }
    bool UsesCollections() const override { return false; }

    void SetSelected(bool) override {} // the root is never selected
    bool IsExcluded() const override { return false; }
    bool IsRenderable(bool) const override { return true; }
    void WriteXml(RylXMLInterface& xml) override;
    void ReadXml(RylXMLInterface& xml) override;

    void Compute() override;
    float GetLength() const override;
    float GetReferenceLength(const CGenerator& generator) const override;
    bool PlaceChild(const SPlacementRequest& request, SPlacementSpot& spot) const override;
    bool IntersectRay(const SRay& ray, const SSurfaceSearch& search, SSurfaceHit& hit) const override;
    SNodeWindData GetWindDataAtPercent(float, uint32_t) const override { return {}; }
    std::optional<SSpinePick> PickSpine(const SSpinePickRequest& request) const override;
    SPlane GetGroundPlane() const override;
    const CSkin& GetShapeSkin() const { return m_cShapeSkin; }

    // ---- Display (StartNodeDraw.cpp) ----

    void AddZonesToBuffer(const SBufferRequest& request) override;
    void AddFrameLines(const SFrameLineRequest& request) override;
    void AddSkinsToRenderBatches(CTreeModel& model, const SBatchRequest& request) override;

    // ---- Settings (StartNodeSettings.cpp) ----

    void SetPropertyValue(int nRecord, const RylVariant& value, const RylBezierSpline* pCurve) override;
    bool IsPropertyShown(const RylProperty* pProperty) const override;
    bool IsGeneratorPropertyShown(const RylProperty* pProperty, const PropertyList& vProperties,
                                  bool bHandDrawn) const override;
    bool IsSeedShown(int, const PropertyList&) const override { return false; }
    bool IsKindActionProperty(const RylProperty* pProperty, const PropertyList& vProperties) const override;
    void OnGeneratorPropertyAction(RylProperty* pProperty, CGenerator& generator) override;
    void UpdateGeneratorPropertyStates(const PropertyList& vProperties) const override;
    void ScaleOffsets(float fFactor, const std::string& strUndoLabel) override;

    SCompileSettings GetCompileSettings() const;
    int GetLightmapResolution(bool bDisplaySize) const;

    // These change the generator's property, from which the setting then takes its usual way.
    void ToggleDegradation() { ToggleSetting(ETree::DegradationEnabled); }
    void SetDegradation(bool bOn) { ChangeSetting(ETree::DegradationEnabled, bOn); }
    void ToggleInteractiveDegradation() { ToggleSetting(ETree::InteractiveEnabled); }
    void SetInteractiveDegradation(bool bOn) { ChangeSetting(ETree::InteractiveEnabled, bOn); }
    void ToggleLowDetailNavigation() { ToggleSetting(ETree::LowDetailNavigation); }
    void SetLowDetailNavigation(bool bOn) { ChangeSetting(ETree::LowDetailNavigation, bOn); }
    void ToggleLodEnabled() { ToggleSetting(ETree::LodEnabled); }
    void SetLodPreviewStyle(int nStyle) { ChangeSetting(ETree::LodPreviewStyle, nStyle); }

private:
    int GetSegmentCount() const;
    RylVector3 GetDiscPoint(float fRadians, float fDistance) const;
    float GetRoll() const;
    void BuildShapeSkin();
    bool ShowsDisc() const;
    void AddCircle(SNodeOverlayBuffers& buffers) const;

    void ForwardLodSetting(CTreeModel& model, ETree eRecord) const;
    void ForwardCollisionSetting(CTreeModel& model, ETree eRecord) const;
    void ForwardOtherSetting(CTreeModel& model, ETree eRecord);
    void ApplyDegradationSettings(CTreeModel& model, bool bRecompute) const;
    RylProperty& GetSetting(ETree eRecord) const;
    void ChangeSetting(ETree eRecord, const RylVariant& value);
    void ToggleSetting(ETree eRecord);

    float m_fRadius = 0.0f;
    CSkin m_cShapeSkin; // lines: the rim, and a spoke that shows the roll
    bool m_bRandomizing = false;
};
