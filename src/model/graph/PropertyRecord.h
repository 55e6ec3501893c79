#pragma once

#include "framework/properties/EditRecord.h"
#include "framework/properties/RylBezierSpline.h"
#include "framework/properties/RylVariant.h"
#include "model/graph/NodeValueLayout.h"

#include <span>
#include <string>
#include <type_traits>
#include <vector>

// One row of a node kind's property table. A generator makes its property from it, and a node its edit.
struct SPropertyRecord : SEditRecord
{
    int m_nIndex = 0; // the property's identity within its kind

    RylVariant m_vDefault = 0; // of a curve property: its Value
    RylVariant m_vDefaultVariance = 0;
    float m_fMin = 0.0f;
    float m_fMax = 1.0f;
    int m_nSeedIndex = -1;       // the kind's seed whose stream feeds the property's draws
    int m_nDropTargetIndex = -1; // the record that takes a displacement dropped on this material

    float m_fParentCascade = 0.0f;
    int m_nParentLevel = 0;
    int m_nParentPreset = static_cast<int>(ECurvePreset::Max);
    int m_nProfilePreset = static_cast<int>(ECurvePreset::LinearGrowth);

    bool m_bParentCurve = false;
    bool m_bCurveRecord = false; // a curve property even without curves
    bool m_bHasVariance = true;
    bool m_bVarianceOff = false;    // no variance is drawn; the node receives the Variance as its inherited value
    bool m_bUniformRandom = false;  // the node's value is multiplied by a uniform random number
    bool m_bParentClamped = false;  // to [0, 1]
    bool m_bProfileClamped = false; // to [0, 1]
    bool m_bSpikesEntry = false;    // the mesh choices begin with "Spikes"
    bool m_bNotListed = false;      // hidden in the basic mode of the property bar

    // What a change does.
    bool m_bDirtyNode = false;
    bool m_bDirtyNodeGeometry = false;
    bool m_bRegenerateChildren = false; // the parent generators' nodes regenerate their children
    bool m_bHandDrawnRebuild = false;
    bool m_bModelReacts = false; // the model rebuilds its render batches
    bool m_bUpdateKindStates = false;
    bool m_bRebuildPropertyBar = false;

    bool IsCurve() const { return m_bProfileCurve || m_bParentCurve || m_bCurveRecord; }
};

// The property table of a node kind. There is one per kind, shared by all its generators and nodes.
class CPropertyTable
{
public:
    // The rows stand in the order in which the property bar shows them, and their indices must be 0 .. n - 1, each
    // once; a table that breaks this throws std::logic_error. The seeds are shown before row nSeedPosition.
    CPropertyTable(std::span<const SPropertyRecord> aRows, std::vector<std::string> vSeedNames, int nSeedPosition = 0);

    // By index.
    const std::vector<SPropertyRecord>& GetRecords() const { return m_vRecords; }

    // The indices in display order.
    const std::vector<int>& GetOrder() const { return m_vOrder; }
    const std::vector<std::string>& GetSeedNames() const { return m_vSeedNames; }
    int GetSeedPosition() const { return m_nSeedPosition; }
    // Every value shared and at its default: where a node starts before its generator gives it a layout.
    const CNodeValueLayout& GetDefaultLayout() const { return m_cDefaultLayout; }

private:
    std::vector<SPropertyRecord> m_vRecords;
    std::vector<int> m_vOrder;
    std::vector<std::string> m_vSeedNames;
    int m_nSeedPosition;
    CNodeValueLayout m_cDefaultLayout;
};

// The words in which the tables are written:
//
//     using namespace Records;
//     const SPropertyRecord c_aRecords[] = {
//         Curve(EBranch::Length, "Spine:Length").Value(20).Variance(5).Min(0).Seed(ESeed::Spine).DirtiesSpine(),
//         Flag(EBranch::Broken, "Spine:Broken").DirtiesSpine().Advanced(),
//     };
//
// A row starts as zero, unbounded, without variance or seed, saved and listed, and its change does nothing.
namespace Records
{

// A number given as an int or as an enumerator of any kind.
struct SNumber
{
    template <typename T>
    requires std::is_enum_v<T> || std::is_same_v<T, int> SNumber(T tValue) : m_nValue(static_cast<int>(tValue)) {}

    int m_nValue;
};

class CRow
{
public:
    explicit CRow(SPropertyRecord sRecord) : m_sRecord(std::move(sRecord)) {}
    operator SPropertyRecord() const { return m_sRecord; }

    // Default and range. The default takes the record's type.
    CRow& Value(double dValue);
    CRow& Variance(double dVariance);
    CRow& Min(double dMin);
    CRow& Max(double dMax);
    CRow& Range(double dMin, double dMax) { return Min(dMin).Max(dMax); }

    // Randomness
    CRow& Seed(SNumber sSeed);
    CRow& UniformRandom() { return Set(&SPropertyRecord::m_bUniformRandom); }
    CRow& NoRandomVariance() { return Set(&SPropertyRecord::m_bVarianceOff); }

    // Curves; a preset is an ECurvePreset.
    CRow& Parent(SNumber sPreset);
    CRow& NoParent();
    CRow& Profile(SNumber sPreset);
    CRow& Distribution(SNumber sPreset) { return Profile(sPreset).Set(&SPropertyRecord::m_bDistributionProfile); }
    CRow& AltProfileColour() { return Set(&SPropertyRecord::m_bAltProfileColour); }
    CRow& Cascade(double dCascade);
    CRow& ParentLevel(int nLevel);
    CRow& ClampParent() { return Set(&SPropertyRecord::m_bParentClamped); }
    CRow& ClampProfile() { return Set(&SPropertyRecord::m_bProfileClamped); }
    CRow& HideValue() { return Set(&SPropertyRecord::m_bHasValue, false); }

    // Asset choices
    CRow& OffersCards() { return Set(&SPropertyRecord::m_bCardsEntry); }
    CRow& OffersSimpleLeaf() { return Set(&SPropertyRecord::m_bSimpleLeafEntry); }
    CRow& OffersInherit() { return Set(&SPropertyRecord::m_bInheritedEntry); }
    CRow& OffersSpikes() { return Set(&SPropertyRecord::m_bSpikesEntry); }
    CRow& DropTarget(SNumber sDisplacementRecord);

    // What a change does. DirtiesSpine is what the kinds that grow a spine call DirtiesNode.
    CRow& DirtiesNode() { return Set(&SPropertyRecord::m_bDirtyNode); }
    CRow& DirtiesSpine() { return DirtiesNode(); }
    CRow& DirtiesGeometry() { return Set(&SPropertyRecord::m_bDirtyNodeGeometry); }
    CRow& RegeneratesChildren() { return Set(&SPropertyRecord::m_bRegenerateChildren); }
    CRow& RebuildsHandDrawn() { return Set(&SPropertyRecord::m_bHandDrawnRebuild); }
    CRow& RebuildsBatches() { return Set(&SPropertyRecord::m_bModelReacts); }
    CRow& UpdatesStates() { return Set(&SPropertyRecord::m_bUpdateKindStates); }
    CRow& RebuildsBar() { return Set(&SPropertyRecord::m_bRebuildPropertyBar); }
    CRow& SelectsView() { return Set(&SPropertyRecord::m_bRefreshPropertyBar); }

    // Showing and saving
    CRow& Advanced() { return Set(&SPropertyRecord::m_bNotListed); }
    CRow& NotSaved() { return Set(&SPropertyRecord::m_bSaved, false); }
    CRow& PlainEdit() { return Set(&SPropertyRecord::m_bPlainBoolean); }

private:
    CRow& Set(bool SPropertyRecord::*pFlag, bool bValue = true);

    SPropertyRecord m_sRecord;
};

CRow Flag(SNumber sIndex, const char* pszName);
CRow Integer(SNumber sIndex, const char* pszName);
CRow Real(SNumber sIndex, const char* pszName);
CRow Text(SNumber sIndex, const char* pszName);
CRow Filename(SNumber sIndex, const char* pszName);
CRow Choice(SNumber sIndex, const char* pszName, std::vector<std::string> vChoices);

// Curve properties with a constant parent curve.
CRow Curve(SNumber sIndex, const char* pszName);
CRow IntegerCurve(SNumber sIndex, const char* pszName);

// A curve property that is its profile alone: no parent curve, and a hidden Value of 1.
CRow ProfileCurve(SNumber sIndex, const char* pszName, SNumber sPreset);

// An integer curve that gives every node a seed of its own.
CRow NodeSeed(SNumber sIndex, const char* pszName);

CRow Material(SNumber sIndex, const char* pszName);
CRow Displacement(SNumber sIndex, const char* pszName);

// Weighted rows of a material, or of a mesh and a material. Drawing a row needs a Seed.
CRow MaterialList(SNumber sIndex, const char* pszName);
CRow MeshList(SNumber sIndex, const char* pszName);

} // namespace Records
