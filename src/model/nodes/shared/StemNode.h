// What the two kinds of branch, the ordinary and the subdivided, have in common: a spine that can be drawn by hand,
// that sways in the wind and that has handles. Each kind grows and skins its spine in its own way.
#pragma once

#include "model/graph/Node.h"
#include "model/graph/NodeManipulator.h"
#include "model/nodes/shared/SpinePoint.h"

struct SHandDrawnCurve;
struct SSpineSegment;

// Children see this share of their parent's radius.
constexpr float c_fChildRadiusShare = 0.85f;

// Where a kind keeps the properties that the base works on.
struct SStemRecords
{
    // Both kinds' enums have these names.
    template <typename E>
    static constexpr SStemRecords Of()
    {
        const auto N = [](E eRecord) { return static_cast<int>(eRecord); };
        return {N(E::LengthStyle),
                N(E::Length),
                N(E::LengthPercent),
                N(E::StartAngle),
                N(E::Roll),
                N(E::Perturbance),
                N(E::ToggleHandDrawn),
                N(E::NewCurveFit),
                N(E::NewControlPointStyle),
                N(E::ResampleCurveFitScalar),
                N(E::ResampleControlPointStyle),
                N(E::WindApply),
                N(E::WindWeight),
                N(E::WindRotation),
                N(E::OcclusionOffset),
                N(E::OcclusionContrast),
                N(E::OcclusionMin),
                N(E::OcclusionMax),
                N(E::LightmapScale)};
    }

    int m_nLengthStyle;
    int m_nLength;
    int m_nLengthPercent;
    int m_nStartAngle;
    int m_nRoll;
    int m_nPerturbance;
    int m_nToggleHandDrawn;
    int m_nNewCurveFit;
    int m_nNewControlPointStyle;
    int m_nResampleCurveFitScalar;
    int m_nResampleControlPointStyle;
    int m_nWindApply;
    int m_nWindWeight;
    int m_nWindRotation;
    int m_nOcclusionOffset;
    int m_nOcclusionContrast;
    int m_nOcclusionMin;
    int m_nOcclusionMax;
    int m_nLightmapScale;
};

class CStemNode : public CNode
{
public:
    ~CStemNode() override;

    // ---- The kind and its generators (StemNode.cpp) ----

    bool CanHaveChildren() const override { return true; }
    bool OffersInheritedMaterial() const override { return true; }
    float GetReferenceLength(const CGenerator& generator) const override;
    void InitCurveProperty(const PropertyList& vProperties) const override;
    bool HasWindApply() const override { return true; }
    bool GetWindApply(const PropertyList& vProperties) const override;
    void SetWindApply(bool bApply, const PropertyList& vProperties) const override;
    int GetWindGroupPropertyIndex() const override { return m_sRecords.m_nWindWeight; }
    std::optional<SLightmapScaleReset> GetGeneratorLightmapScaleReset() const override;

    // ---- The node's values (StemNode.cpp) ----

    void Calculate() override;
    void ResetKindEdits() override;
    SDisplayScalars GetDisplayScalars() const override;
    std::vector<RylVector2> GetSpineProfile() const override;
    // The generator's value of a NodeSeed record, plus the node's edit.
    template <typename TRecord>
    uint32_t GetNodeSeed(TRecord record) const
    {
        return FloatToSeed(Edit(record).GetBaseFloat()) + static_cast<uint32_t>(Edit(record).GetOffsetInt());
    }
    // c_fChildRadiusShare of the parent's; -1 for a parent without a radius.
    float GetParentRadius() const { return m_fParentRadius; }

    // ---- Handles (StemNodeManipulators.cpp) ----

    void AddManipulators(std::vector<CNodeManipulator>& vManipulators) override;
    void UpdateManipulators(std::vector<CNodeManipulator>& vManipulators) override;

    // ---- Hand drawing (StemNodeHandDrawn.cpp) ----

    bool CanBeHandDrawn() const override { return true; }
    bool HasEditableSpine() const override { return true; }
    bool IsActionProperty(const RylProperty* pProperty) const override;
    void OnPropertyAction(RylProperty* pProperty) override;
    bool IsKindActionProperty(const RylProperty* pProperty, const PropertyList& vProperties) const override;
    void OnGeneratorPropertyAction(RylProperty* pProperty, CGenerator& generator) override;
    void SetHandDrawn(bool bOn, const RylVector3& vecStart, const RylMatrix3& matStart, float fCurveFit,
                      bool bKeepSettings) override;
    void ClearHandDrawn() override;
    void ClearHandDrawnFlag(const PropertyList& vProperties) const override;
    void FinishUpdate() override;
    bool NeedsFinishUpdate() const override { return m_pHandDrawnCurve != nullptr; }
    void UpdateControlPoints() override;
    void DeleteControlPoints() override;
    float GetCurveFit() const override;
    int GetNewControlPointStyle() const override;
    float GetResampleCurveFitScalar() const override;
    int GetResampleControlPointStyle() const override;

protected:
    CStemNode(const CPropertyTable& table, const SStemRecords& records);

    // The cross-sections from the foot on, at full detail; empty without geometry.
    virtual const std::vector<SSpinePoint>& GetMainSamples() const = 0;
    // Called only while there are cross-sections. The handles of the forces follow these.
    virtual std::vector<CNodeManipulator> MakeShapeHandles() = 0;

    // A restored object's buttons are written like any other value, and must not act.
    static bool AreButtonsLive();
    bool IsOnShow() const { return !m_bPruned && !m_bDeleted && !IsSelfOrGeneratorHidden(); }
    // What sinking takes off every position.
    RylVector3 GetSinkOffset() const;
    // A child's spot where the segment of that part reaches, and its place on the part when asked for.
    void PlaceOnSegment(const SSpineSegment& segment, int nPart, const SPlacementRequest& request,
                        SPlacementSpot& spot) const;
    // False when the document gets no geometry of this node.
    bool WriteGeometryHeader(RylXMLInterface& xml) const;
    // Carries the drawing to where the node now sits. None when it has no length.
    SHandDrawnCurve* TraceHandDrawnCurve(int nPointCount);

    // Large enough to clear that bulk, and in proportion to the model.
    float FitHandleSize(float fBulk) const;
    // A ring round the position, or an arrow that starts its own length from it.
    CNodeManipulator MakeHandle(ENodeManipulatorKind eKind, RylProperty* pProperty, const RylMatrix3& matFrame,
                                const RylVector3& vecPosition, float fSize, float fValueScale);
    // For the turn about the parent, the start angle and the place along the parent.
    std::vector<CNodeManipulator> MakePlacementHandles(const RylVector3& vecPosition, float fSize);

    static constexpr float c_fRingPixelsPerUnit = 500.0f;

private:
    std::vector<CNodeManipulator> MakeManipulators();

    const SStemRecords& m_sRecords;
    std::unique_ptr<SHandDrawnCurve> m_pHandDrawnCurve;
};
