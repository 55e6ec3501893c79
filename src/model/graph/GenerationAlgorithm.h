// The interface of the five ways in which a generator distributes children over a parent node, and what they share.
#pragma once

#include "framework/math/RandomTable.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CGenerator;
class CNode;
class CSplineProperty;
class RylProperty;

// The stored values of "Generation:Mode".
enum class EGenerationMode
{
    Classic = 0,
    Proportional = 1,
    ProportionalSteps = 2,
    Absolute = 3,
    AbsoluteSteps = 4
};
constexpr int c_nGenerationModeCount = 5;

// The stored values of "Generation:Degradation style".
enum class EDegradationStyle
{
    Default = 0,
    Never = 1,
    Always = 2
};

// Where one child sits on its parent.
struct SChildPlacement
{
    float m_fAbsoluteStartPercent = 0.0f; // along the whole parent, in [0, 1]
    float m_fRelativeStartPercent = 0.0f; // 0 at "Generation:First", 1 at "Generation:Last"; not clamped
    float m_fAngleStartPercent = 0.0f;    // about the parent, in turns
    float m_fSizeScalar = 1.0f;
    CGenerator* m_pGenerator = nullptr;
    bool m_bPruned = false;
    float m_fSink = 0.0f;
    int64_t m_nIndex = -1;
};

class CPlacementRun;

class CGenerationAlgorithm
{
public:
    explicit CGenerationAlgorithm(CGenerator* pGenerator) : m_pGenerator(pGenerator) {}
    CGenerationAlgorithm(const CGenerationAlgorithm&) = delete;
    CGenerationAlgorithm& operator=(const CGenerationAlgorithm&) = delete;
    virtual ~CGenerationAlgorithm() = default;

    // Registers the algorithm's properties on the generator, which owns them.
    virtual void CreateProperties() = 0;
    virtual void SetDefaults() = 0;
    // Switches the alignment option off.
    virtual void ResetOption() = 0;

    // Notes which of the algorithm's properties changed since the generator's last refresh.
    virtual void UpdateChangeFlags();
    bool HasChangedProperties() const { return m_bPropertiesChanged; }
    bool HaveShownPropertiesChanged() const { return m_bShownPropertiesChanged; }
    bool ShouldHideProperty(const RylProperty* pProperty, bool bHideAll, bool bIsSelected) const;

    // Appends one record per child of pParent. True means failure: the parent then keeps the children it has.
    // Changes nothing but the list, so any number of workers may call it at once.
    bool Generate(uint32_t uiParentSeedId, std::vector<SChildPlacement>& vPlacements, float fParentLength,
                  const CNode* pParent) const;

protected:
    // The algorithm's own share of Generate; false when its properties give no valid distribution.
    virtual bool Place(CPlacementRun& run) const = 0;

    enum class EListing
    {
        Listed,
        Advanced
    };
    CSplineProperty* AddCurve(const std::string& strName, EListing eListing);
    RylProperty* AddSwitch(const std::string& strName, EListing eListing);
    RylProperty* AddChoice(const std::string& strName, std::vector<std::string> vChoices, EListing eListing);

    CGenerator* const m_pGenerator;
    std::vector<RylProperty*> m_vProperties;
    bool m_bPropertiesChanged = false;
    bool m_bShownPropertiesChanged = false;

private:
    void Register(RylProperty* pProperty, EListing eListing);
    void ApplyPruning(std::span<SChildPlacement> aPlacements, CRandomStream& stream, const CNode& parent) const;
    void ApplyDegradation(std::span<SChildPlacement> aPlacements, const CNode& parent) const;
};
