// Seeded random sequences of what a user does to single nodes and to the graph, and of every way back: undo, redo, a
// cancel at any update of any compute. After each step, undoing to the start gives the first document back and redoing
// to the end gives the last, what the user hid stays hidden until it is shown, and what is counted as node edits lost
// is what goes. Run on every sample, and on the gnarled sample with its twigs on the trunk too.
//
// QUERCORIA_WAYS_BACK_SECONDS runs further seeds, from QUERCORIA_WAYS_BACK_SEED on, for that long; each sequence that
// fails is shrunk to the fewest steps that still fail and printed as a case (scripts/random-ways-back).
#include "editors/generation/GenerationCommands.h"
#include "editors/generation/GenerationEditor.h"
#include "editors/generation/GraphEdits.h"
#include "editors/simplify/PictureFiles.h"
#include "editors/simplify/Simplification.h"
#include "framework/files/Files.h"
#include "framework/files/ProgramFiles.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/Node.h"
#include "model/operations/SelectionActions.h"
#include "support/framework/TempFolder.h"
#include "support/model/DocumentFixture.h"
#include "support/tree_window/WindowFixture.h"
#include "widgets/Shell.h"

#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <sstream>

namespace
{
// A node by the way down to it from the root: each step's generator and the number of the node on the one above.
using Place = std::vector<std::pair<std::string, uint32_t>>;

std::string Describe(const Place& place)
{
    std::string strText = "{";
    for (const auto& [strGenerator, uiNumber] : place)
        strText += (strText.size() > 1 ? ", {\"" : "{\"") + strGenerator + "\", " + std::to_string(uiNumber) + "}";
    return strText + "}";
}

Place PlaceOf(const CNode& node)
{
    Place place;
    for (const CNode* pNode = &node; pNode->GetParentNode(); pNode = pNode->GetParentNode())
        place.emplace_back(pNode->GetGenerator()->GetName(), pNode->GetSeedId());
    std::ranges::reverse(place);
    return place;
}

// What the user did to a node by hand.
struct SMarks
{
    bool m_bHidden = false;
    bool m_bDeleted = false;
    bool m_bEdited = false;
    int m_nRotation = 0; // the edit of its rotation, in hundredths
    auto operator<=>(const SMarks&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SMarks& marks)
{
    return out << (marks.m_bHidden ? "hidden " : "") << (marks.m_bDeleted ? "deleted " : "")
               << (marks.m_bEdited ? "edited" : "")
               << (marks.m_nRotation ? " turned by " + std::to_string(marks.m_nRotation) : std::string())
               << (marks == SMarks() ? "untouched" : "");
}

using MarkedPlaces = std::map<Place, SMarks>;

// The first line that differs, of each, cut short.
std::string FirstDifference(const std::vector<std::string>& vIs, const std::vector<std::string>& vWanted)
{
    const auto [itIs, itWanted] = std::ranges::mismatch(vIs, vWanted);
    const auto Line = [](const auto& vLines, auto it) {
        return it == vLines.end() ? std::string("(the end)") : it->substr(0, 200);
    };
    return " at line " + std::to_string(itIs - vIs.begin() + 1) + ", " + Line(vIs, itIs) + " where it was " +
           Line(vWanted, itWanted);
}

// The differences, each place with what it is and what it was to be.
std::string CompareMarks(const MarkedPlaces& mapIs, const MarkedPlaces& mapWanted)
{
    std::string strText;
    std::set<Place> setPlaces;
    for (const auto& places : {mapIs, mapWanted})
        for (const auto& entry : places)
            setPlaces.insert(entry.first);
    for (const Place& place : setPlaces)
    {
        const auto itIs = mapIs.find(place);
        const auto itWanted = mapWanted.find(place);
        const SMarks is = itIs == mapIs.end() ? SMarks() : itIs->second;
        const SMarks wanted = itWanted == mapWanted.end() ? SMarks() : itWanted->second;
        if (is != wanted)
            strText += "\n    " + Describe(place) + " is " + (std::ostringstream() << is).str() + ", was to be " +
                       (std::ostringstream() << wanted).str();
    }
    return strText;
}

enum class EStep
{
    Hide,            // a node, in node editing
    ShowHidden,      // "Show and select hidden nodes" of a generator
    DeleteNode,      // in node editing
    EditNode,        // its rotation
    ClearNodeEdits,  // of a generator
    ChangeCount,     // of a generator
    DeleteGenerator, // as the Delete key does
    DeleteLink,      // as the generation editor does
    AddLink,         // as the generation editor does: the child's links are replaced
    Undo,
    Redo,
    BeginFocus, // a compute focus on a node
    EndFocus,
    Simplify, // a generator, with the template that the dialog proposes and small pictures
    SaveAndReopen,
    ShowAll,      // "Show all" of the view
    Isolate,      // a node, in node editing: every other node is hidden while the isolation lasts
    EndIsolation, // the isolation toggled with nothing selected
};

constexpr const char* c_apszSteps[] = {"Hide",        "ShowHidden",      "DeleteNode",  "EditNode", "ClearNodeEdits",
                                       "ChangeCount", "DeleteGenerator", "DeleteLink",  "AddLink",  "Undo",
                                       "Redo",        "BeginFocus",      "EndFocus",    "Simplify", "SaveAndReopen",
                                       "ShowAll",     "Isolate",         "EndIsolation"};

struct SStep
{
    EStep m_eStep;
    Place m_place;               // the node
    std::string m_strGenerator;  // the generator, or the source of the link
    std::string m_strChild;      // the target of the link
    int m_nValue = 0;            // the count, or the edit's value in hundredths
    int m_nCancelAt = -1;        // the update of the step's computes at which the user cancels; negative: none
    bool m_bDeclineLoss = false; // the user keeps the node edits that would go
    // The user cancels again in each compute that follows within the step, as the one that takes an edit back.
    bool m_bCancelAgain = false;
};

std::string Describe(const SStep& step)
{
    std::string strText = std::string("{EStep::") + c_apszSteps[int(step.m_eStep)];
    strText += ", " + Describe(step.m_place) + ", \"" + step.m_strGenerator + "\", \"" + step.m_strChild + "\", " +
               std::to_string(step.m_nValue) + ", " + std::to_string(step.m_nCancelAt) + ", " +
               (step.m_bDeclineLoss ? "true" : "false") + (step.m_bCancelAgain ? ", true" : "") + "}";
    return strText;
}

std::string Describe(const std::vector<SStep>& vSteps)
{
    std::string strText;
    for (const SStep& step : vSteps)
        strText += "\n    " + Describe(step) + ",";
    return strText;
}

// The models that a sequence starts from.
enum class EModel
{
    Broadleaf,
    Conifer,
    Gnarled,
    Palm,
    Patch,
    GnarledTwoParents, // its twigs grow on the trunk too
};

constexpr const char* c_apszModels[] = {"broadleaf", "conifer", "gnarled", "palm", "patch", "gnarled"};

// Answers the generation editor's commands for the one window.
class CWindowShell : public CShell
{
public:
    explicit CWindowShell(CTreeWindow& window) : m_window(window) {}
    CTreeModel* GetActiveModel() const override { return &m_window.m_cTreeModel; }
    CTreeDocument* GetActiveDocument() const override { return &m_window; }
    CTreeWindow* GetActiveTreeWindow() const override { return &m_window; }
    std::vector<CTreeDocument*> ListOpenDocuments() const override { return {&m_window}; }

private:
    CTreeWindow& m_window;
};

class RandomWaysBack : public CTreeWindowTest
{
protected:
    RandomWaysBack() : m_shell(m_window) {}

    void Open(EModel eModel)
    {
        // A sequence runs as it would in a process of its own: new generators take the same seeds and names.
        CGenerator::SetSeedSource(1);
        m_nFronds = 0;
        ASSERT_TRUE(m_window.Load(GetSamplesFolder() + "/" + c_apszModels[int(eModel)] + ".qzh"));
        if (eModel == EModel::GnarledTwoParents)
        {
            CGenerator* pTrunk = Find("Trunk");
            CGenerator* pTwigs = Find("Twigs");
            ASSERT_TRUE(pTrunk && pTwigs);
            auto pLink = std::make_unique<CLink>(&m_model);
            ASSERT_TRUE(pLink->SetEnds(pTrunk, pTwigs));
            ASSERT_TRUE(m_model.AddLink(std::move(pLink)));
            pTrunk->DirtyNodeChildren();
        }
        if (!m_bShown)
            Show({200, 200});
        m_bShown = true;
        Idle();
        m_window.ClearUndoStacks(/*bUndo=*/true, /*bRedo=*/true);
        m_app.m_strOutput.clear();
        Restart();
    }

    // What the document holds, now the first document of the undo history.
    void Restart()
    {
        const MarkedPlaces mapMarks = DescribeMarks();
        m_vStates.assign(1, {DescribeDocumentObjects(), Unhidden(mapMarks)});
        m_vFirstDocument = SaveLines();
        m_mapHidden.clear();
        for (const auto& [place, marks] : mapMarks)
            if (marks.m_bHidden)
                m_mapHidden[place] = true;
    }

    CGenerator* Find(const std::string& strName) const
    {
        const auto it = std::ranges::find(m_model.m_vGenerators, strName, &CGenerator::GetName);
        return it == m_model.m_vGenerators.end() ? nullptr : *it;
    }

    CNode* FindNode(const Place& place) const
    {
        CNode* pNode = m_model.m_pRootNode;
        for (const auto& [strGenerator, uiNumber] : place)
        {
            CNode* pFound = nullptr;
            for (CNode* pChild : pNode->GetChildNodes())
                if (pChild->GetGenerator()->GetName() == strGenerator && pChild->GetSeedId() == uiNumber)
                    pFound = pChild;
            if (!pFound)
                return nullptr;
            pNode = pFound;
        }
        return place.empty() ? nullptr : pNode;
    }

    CLink* FindLink(const std::string& strSource, const std::string& strTarget) const
    {
        const auto it = std::ranges::find_if(m_model.m_vLinks, [&](const CLink* pLink) {
            return pLink->GetSource() && pLink->GetTarget() && pLink->GetSource()->GetName() == strSource &&
                   pLink->GetTarget()->GetName() == strTarget;
        });
        return it == m_model.m_vLinks.end() ? nullptr : *it;
    }

    // What the application does between two actions of the user. False when the compute was cancelled.
    bool Idle()
    {
        m_window.CloseUndoStep();
        return m_model.ComputeAndCull();
    }

    // Every node that the user touched, by its place. Two nodes in one place fail the test.
    MarkedPlaces DescribeMarks()
    {
        MarkedPlaces mapPlaces;
        std::set<Place> setSeen;
        for (const CGenerator* pGenerator : m_model.m_vGenerators)
        {
            if (pGenerator->IsRootGenerator())
                continue;
            for (const CNode* pNode : pGenerator->GetNodes())
            {
                const Place place = PlaceOf(*pNode);
                if (!setSeen.insert(place).second)
                    m_strPlaceFaults += "\n  two nodes stand in one place, " + Describe(place);
                const RylProperty* pRotation = pNode->FindProperty("Common:Rotation");
                const SMarks marks{.m_bHidden = pNode->IsHiddenByUser(),
                                   .m_bDeleted = pNode->IsDeleted(),
                                   .m_bEdited = pNode->IsEdited(),
                                   .m_nRotation = pRotation ? int(std::lround(pRotation->GetFloat() * 100)) : 0};
                if (marks != SMarks())
                    mapPlaces[place] = marks;
            }
        }
        return mapPlaces;
    }

    bool Exists(const Place& place) const { return FindNode(place) != nullptr; }

    bool IsAnythingIsolateHidden() const
    {
        const auto IsIsolateHidden = [](const RylNode* pObject) { return pObject->IsIsolateHidden(); };
        return std::ranges::any_of(m_model.m_vGenerators, IsIsolateHidden) ||
               std::ranges::any_of(m_model.m_vForceObjects.Get(), IsIsolateHidden) ||
               std::ranges::any_of(m_model.m_vCollisionObjects.Get(), IsIsolateHidden) ||
               std::ranges::any_of(m_model.m_vGenerators, [&](const CGenerator* pGenerator) {
                   return std::ranges::any_of(pGenerator->GetNodes(), IsIsolateHidden);
               });
    }

    // What the isolation hides, by place, with the generators by name: once it ends, nothing is hidden by it.
    std::string DescribeIsolateHidden() const
    {
        std::string strText;
        for (const CGenerator* pGenerator : m_model.m_vGenerators)
        {
            if (pGenerator->IsIsolateHidden())
                strText += (strText.empty() ? "" : ", ") + pGenerator->GetName();
            for (const CNode* pNode : pGenerator->GetNodes())
                if (pNode->IsIsolateHidden() && strText.size() < 400)
                    strText += (strText.empty() ? "" : ", ") + Describe(PlaceOf(*pNode));
        }
        const auto IsIsolateHidden = [](const RylNode* pObject) { return pObject->IsIsolateHidden(); };
        if (std::ranges::any_of(m_model.m_vForceObjects.Get(), IsIsolateHidden) ||
            std::ranges::any_of(m_model.m_vCollisionObjects.Get(), IsIsolateHidden))
            strText += (strText.empty() ? "" : ", ") + std::string("a force or a collision object");
        return strText;
    }

    // Of the places, those that a compute reaches: a node below a hidden one grows only once that is shown.
    MarkedPlaces WithinReach(MarkedPlaces mapPlaces) const
    {
        std::erase_if(mapPlaces, [&](const auto& entry) {
            const Place& place = entry.first;
            // An isolation hides the root node too, and what stands below it then misses the computes.
            for (size_t uiLength = place.size(); uiLength-- > 0;)
            {
                if (const CNode* pAbove = uiLength == 0
                                              ? m_model.m_pRootNode
                                              : FindNode(Place(place.begin(), place.begin() + ptrdiff_t(uiLength))))
                {
                    if (uiLength + 1 == place.size() && Exists(place))
                        return false;
                    for (; pAbove; pAbove = pAbove->GetParentNode())
                        if (pAbove->IsHidden())
                            return true;
                    return false;
                }
            }
            return false;
        });
        return mapPlaces;
    }

    // The saved form of the document, but what a save writes anew each time.
    std::vector<std::string> SaveLines()
    {
        const std::string strPath = m_folder.Path("state.qzh");
        EXPECT_TRUE(m_window.Save(strPath));
        std::vector<std::string> vLines;
        std::istringstream text(ReadGzipFile(strPath).value_or(""));
        // The nodes are compared by their places; the statistics count what shows, the wind's parameters follow
        // the tree's size, and the window holds the view, which no step of the history changes.
        static const std::set<std::string> c_setLeftOut = {"Nodes", "Statistics", "Wind", "Window"};
        std::string strLeftOut;
        bool bInForce = false;
        bool bInForceGeometry = false;
        for (std::string strLine; std::getline(text, strLine);)
        {
            // A force writes its mesh's geometry only while it shows, and an isolation may hide it.
            bInForce = (bInForce || strLine == "\t\t<Force>") && strLine != "\t\t</Force>";
            if (bInForce && strLine == "\t\t\t<Extra>")
            {
                bInForceGeometry = true;
                strLine = "\t\t\t<Extra />";
            }
            else if (bInForceGeometry)
            {
                bInForceGeometry = strLine != "\t\t\t</Extra>";
                continue;
            }
            const auto IsSection = [&](const char* pszOpening) {
                return strLine.starts_with(pszOpening) && strLine.ends_with(">") &&
                       c_setLeftOut.contains(
                           strLine.substr(std::strlen(pszOpening), strLine.size() - std::strlen(pszOpening) - 1));
            };
            if (strLeftOut.empty() && IsSection("\t<"))
            {
                strLeftOut = "\t</" + strLine.substr(2);
                continue;
            }
            if (!strLeftOut.empty())
            {
                if (strLine == strLeftOut)
                    strLeftOut.clear();
                continue;
            }
            // Whether a texture is copied or put in an atlas follows from what the nodes that show draw with, and
            // the lightmap's layout is made from what shows.
            for (const char* pszDerived : {" Copy=\"true\"", " Copy=\"false\"", " Atlas=\"true\"", " Atlas=\"false\""})
                if (const size_t uiAt = strLine.find(pszDerived); uiAt != std::string::npos)
                    strLine.erase(uiAt, std::strlen(pszDerived));
            // What an isolation hides is no step of the history, as what the user hides is not: an element that
            // held only that is empty.
            if (strLine.find("<IsolateHidden>") != std::string::npos)
                continue;
            if (!vLines.empty() && strLine.ends_with("</Extra>") && vLines.back().ends_with("<Extra>") &&
                strLine.size() == vLines.back().size() + 1)
                vLines.back().replace(vLines.back().size() - 1, 1, " />");
            else if (strLine.find("<UnwrappedUVs>") == std::string::npos)
                vLines.push_back(strLine);
        }
        return vLines;
    }

    std::set<Place> ListPlaces() const
    {
        std::set<Place> setPlaces;
        for (const CGenerator* pGenerator : m_model.m_vGenerators)
            if (!pGenerator->IsRootGenerator())
                for (const CNode* pNode : pGenerator->GetNodes())
                    setPlaces.insert(PlaceOf(*pNode));
        return setPlaces;
    }

    std::vector<std::string> DescribeDocumentObjects() { return DescribeObjects(m_model); }

    // What the history holds at one step: the objects as a save writes them, and what the user did to the nodes but
    // hiding them, which is no step of it.
    struct SState
    {
        std::vector<std::string> m_vObjects;
        MarkedPlaces m_mapMarks;
    };

    // Without the marks of what the user hid, which is no step of the history.
    static MarkedPlaces Unhidden(MarkedPlaces mapPlaces)
    {
        for (auto& marks : mapPlaces | std::views::values)
            marks.m_bHidden = false;
        std::erase_if(mapPlaces, [](const auto& entry) { return entry.second == SMarks(); });
        return mapPlaces;
    }

    // ---- The steps ----

    static int Pick(std::mt19937& random, int nCount)
    {
        return nCount <= 1 ? 0 : std::uniform_int_distribution<int>(0, nCount - 1)(random);
    }

    std::vector<CGenerator*> Generators(bool bWithLeaves) const
    {
        std::vector<CGenerator*> vGenerators;
        for (CGenerator* pGenerator : m_model.m_vGenerators)
        {
            if (!pGenerator->IsRootGenerator() && (bWithLeaves || pGenerator->GetTemplateNode()->CanHaveChildren()))
                vGenerators.push_back(pGenerator);
        }
        return vGenerators;
    }

    // A step that the model as it stands offers, drawn from the random source.
    SStep DrawStep(std::mt19937& random)
    {
        // The weights of the steps, in their order.
        constexpr int c_anWeights[] = {6, 3, 4, 4, 2, 3, 2, 2, 2, 5, 3, 1, 1, 1, 1, 1, 1, 1};
        std::vector<int> vWeights(std::begin(c_anWeights), std::end(c_anWeights));
        SStep step{.m_eStep = EStep(std::discrete_distribution<int>(vWeights.begin(), vWeights.end())(random))};
        step.m_nCancelAt = Pick(random, 4) == 0 && step.m_eStep != EStep::SaveAndReopen ? Pick(random, 60) : -1;
        step.m_bDeclineLoss = Pick(random, 5) == 0;
        step.m_bCancelAgain = step.m_nCancelAt >= 0 && Pick(random, 3) == 0;
        const std::vector<CGenerator*> vGenerators = Generators(/*bWithLeaves=*/true);
        if (vGenerators.empty())
            return {.m_eStep = EStep::Undo};
        CGenerator* pGenerator = vGenerators[size_t(Pick(random, int(vGenerators.size())))];
        step.m_strGenerator = pGenerator->GetName();
        const std::vector<CNode*>& vNodes = pGenerator->GetNodes();
        if (!vNodes.empty())
            step.m_place = PlaceOf(*vNodes[size_t(Pick(random, int(vNodes.size())))]);
        switch (step.m_eStep)
        {
        case EStep::EditNode:
            step.m_nValue = 5 + Pick(random, 40);
            break;
        case EStep::ChangeCount:
            step.m_nValue = 1 + Pick(random, 5);
            break;
        case EStep::DeleteLink:
        case EStep::AddLink: {
            const std::vector<CGenerator*> vParents = Generators(/*bWithLeaves=*/false);
            if (step.m_eStep == EStep::DeleteLink && !m_model.m_vLinks.empty())
            {
                const CLink* pLink = m_model.m_vLinks[size_t(Pick(random, int(m_model.m_vLinks.size())))];
                step.m_strGenerator = pLink->GetSource()->GetName();
                step.m_strChild = pLink->GetTarget()->GetName();
            }
            else if (!vParents.empty())
            {
                step.m_strChild = step.m_strGenerator;
                step.m_strGenerator = vParents[size_t(Pick(random, int(vParents.size())))]->GetName();
            }
            break;
        }
        case EStep::Simplify: {
            const std::vector<CGenerator*> vBranches = Generators(/*bWithLeaves=*/false);
            if (!vBranches.empty())
                step.m_strGenerator = vBranches[size_t(Pick(random, int(vBranches.size())))]->GetName();
            break;
        }
        default:
            break;
        }
        return step;
    }

    SSimplifyChoice Choice(const std::vector<SSimplifyPart>& vParts)
    {
        const std::string strName = "frond" + std::to_string(++m_nFronds);
        SSimplifyChoice choice{.m_strTemplate = GetFrondTemplateFolder() + ProposeFrondTemplate(vParts) + ".qnp",
                               .m_strFolder = m_folder.Path(),
                               .m_strName = strName,
                               .m_nMapSize = 32,
                               .m_nPasses = 1};
        choice.m_vReplaceable = ListWithCompanions({m_folder.Path(strName + ".png")});
        return choice;
    }

    // In node editing, as the user does it on the selected node.
    void OnNode(CNode& node, const std::function<void()>& action)
    {
        if (!m_model.m_bNodeEditing)
            m_model.ToggleNodeEditing();
        m_model.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
        node.SetSelected(true);
        m_app.OnSelectionChanged();
        action();
        LeaveNodeEditing(m_model);
        m_model.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
    }

    void OnGenerator(CGenerator& generator, EGenerationCommand eCommand)
    {
        LeaveNodeEditing(m_model);
        SelectOnly(generator);
        m_app.OnSelectionChanged();
        m_editor.GetCommands().Run(eCommand);
        LeaveNodeEditing(m_model);
        m_model.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
    }

    // What a step did, beyond what the model shows.
    struct SApplied
    {
        bool m_bApplied = false;   // the step found what it acts on
        int m_nCounted = -1;       // the edits that the simplification's dialog counts as lost
        std::string m_strNewFrond; // the generator of the fronds
        std::string m_strFault;    // what went wrong that the model does not show
    };

    SApplied Apply(const SStep& step)
    {
        SApplied applied;
        CNode* pNode = FindNode(step.m_place);
        CGenerator* pGenerator = Find(step.m_strGenerator);
        switch (step.m_eStep)
        {
        case EStep::Hide:
        case EStep::DeleteNode:
        case EStep::Isolate:
            // What a compute focus or an isolation hides cannot be picked, nor can a hidden node be isolated.
            if (!pNode || (pNode->GetHiddenFlag() && !pNode->IsHiddenByUser()) || pNode->IsIsolateHidden() ||
                (step.m_eStep == EStep::Isolate && pNode->IsHidden()))
                return applied;
            OnNode(*pNode, [&] {
                if (step.m_eStep == EStep::Hide)
                    m_model.ApplyVisibilityAction(EVisibilityAction::ToggleHidden);
                else if (step.m_eStep == EStep::Isolate)
                    m_model.ApplyVisibilityAction(EVisibilityAction::ToggleIsolation);
                else
                    m_window.DeleteSelection();
            });
            break;
        case EStep::EndIsolation:
            if (!IsAnythingIsolateHidden() && !m_model.m_bIsolationActive)
                return applied;
            LeaveNodeEditing(m_model);
            m_model.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
            m_app.OnSelectionChanged();
            m_model.ApplyVisibilityAction(EVisibilityAction::ToggleIsolation);
            break;
        case EStep::ShowAll:
            LeaveNodeEditing(m_model);
            m_model.ApplyVisibilityAction(EVisibilityAction::ShowAll);
            break;
        case EStep::EditNode:
            if (!pNode)
                return applied;
            pNode->EnsureNodeEdits();
            m_window.RecordUndo(pNode, "property change");
            SetProperty(pNode, "Common:Rotation", step.m_nValue / 100.0);
            break;
        case EStep::ShowHidden:
        case EStep::ClearNodeEdits:
            if (!pGenerator)
                return applied;
            OnGenerator(*pGenerator, step.m_eStep == EStep::ShowHidden ? EGenerationCommand::RevealHiddenNodes
                                                                       : EGenerationCommand::ClearNodeEdits);
            break;
        case EStep::ChangeCount:
            if (!pGenerator)
                return applied;
            m_window.RecordUndo(pGenerator, "property change");
            SetCount(pGenerator, step.m_nValue);
            break;
        case EStep::DeleteGenerator:
            if (!pGenerator)
                return applied;
            LeaveNodeEditing(m_model);
            SelectOnly(*pGenerator);
            m_window.DeleteSelection();
            m_model.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
            break;
        case EStep::DeleteLink: {
            CLink* pLink = FindLink(step.m_strGenerator, step.m_strChild);
            if (!pLink)
                return applied;
            m_model.DeleteObjects({pLink}, /*bRecordUndo=*/true);
            break;
        }
        case EStep::AddLink: {
            CGenerator* pChild = Find(step.m_strChild);
            if (!pGenerator || !pChild || !GetLinkRefusal(*pGenerator, *pChild).empty())
                return applied;
            LinkGenerators(*pGenerator, *pChild);
            break;
        }
        case EStep::Undo:
            if (m_window.GetUndoCount() == 0)
                return applied;
            m_window.Undo();
            break;
        case EStep::Redo:
            if (m_window.GetRedoCount() == 0)
                return applied;
            m_window.Redo();
            break;
        case EStep::BeginFocus:
            if (!pNode)
                return applied;
            m_app.SelectAll(false);
            m_model.BeginComputeFocus({pNode});
            break;
        case EStep::EndFocus:
            m_window.SlotEndComputeFocus();
            break;
        case EStep::Simplify: {
            if (!pGenerator || !Idle())
                return applied;
            LeaveNodeEditing(m_model);
            SelectOnly(*pGenerator);
            m_app.OnSelectionChanged();
            const std::vector<CGenerator*> vChosen = ChooseGeneratorsToSimplify(m_model);
            const std::vector<SSimplifyPart> vParts =
                vChosen.empty() ? std::vector<SSimplifyPart>() : PlanSimplification(m_model, vChosen);
            m_app.m_strOutput.clear(); // the alerts of a plan that is refused
            if (vParts.size() != 1 || vParts[0].m_pGenerator != pGenerator)
                return applied;
            applied.m_nCounted = CountLostNodeEdits(m_model, vParts);
            const SSimplifyChoice choice = Choice(vParts);
            applied.m_strNewFrond = choice.m_strName;
            Simplify(m_window, vParts, choice);
            m_model.SetAllSelected(/*bSelect=*/false, /*bDeselectModelFirst=*/false);
            break;
        }
        case EStep::SaveAndReopen: {
            const std::string strPath = m_folder.Path("reopened.qzh");
            if (!m_window.Save(strPath))
                return applied;
            if (!m_window.Load(strPath))
                applied.m_strFault = "the saved document does not open: " + m_app.m_strOutput;
            break;
        }
        }
        applied.m_bApplied = true;
        return applied;
    }

    // ---- What must hold after a step ----

    // The generator in the place's last step.
    static const std::string& GeneratorOf(const Place& place) { return place.back().first; }

    static bool IsStepOfHistory(EStep eStep)
    {
        return eStep != EStep::Hide && eStep != EStep::ShowHidden && eStep != EStep::BeginFocus &&
               eStep != EStep::EndFocus && eStep != EStep::SaveAndReopen && eStep != EStep::Undo &&
               eStep != EStep::Redo && eStep != EStep::ShowAll && eStep != EStep::Isolate &&
               eStep != EStep::EndIsolation;
    }

    // Applies the step, its computes cancelled where it says, and checks what holds. Answers what went wrong, empty
    // when nothing did.
    std::string Take(const SStep& step)
    {
        std::string strFaults;
        const auto Fault = [&](const std::string& strText) { strFaults += "\n  " + strText; };
        const size_t uiUndo = m_window.GetUndoCount();
        const size_t uiRedo = m_window.GetRedoCount();
        if (uiUndo + 1 != m_vStates.size() + 0 && uiUndo >= m_vStates.size())
            return "\n  the history is longer than what was done";
        const MarkedPlaces mapBefore = DescribeMarks();
        const std::set<Place> setBefore = ListPlaces();
        const std::vector<std::string> vObjectsBefore = DescribeDocumentObjects();

        m_app.m_bConfirmNodeEditLoss = !step.m_bDeclineLoss;
        m_app.m_mapCalls["ConfirmNodeEditLoss"] = 0;
        m_app.m_nNodeEditsAskedAbout = -1;
        const int nUpdates = m_app.m_mapCalls["UpdateProgress"];
        // A load that the user cancels leaves an empty model, as it says: the cancel is for computes.
        const bool bCancels = step.m_nCancelAt >= 0 && step.m_eStep != EStep::SaveAndReopen;
        m_app.m_nUpdatesBeforeCancel = bCancels ? nUpdates + step.m_nCancelAt : -1;
        // The user presses Cancel once: what runs after that update goes on.
        m_app.m_fnOnUpdate = [this, &step, nCancelled = nUpdates + step.m_nCancelAt](const std::string&) {
            if (m_app.m_mapCalls["UpdateProgress"] > nCancelled && !step.m_bCancelAgain)
                m_app.m_nUpdatesBeforeCancel = -1;
        };
        const SApplied applied = Apply(step);
        // A step taken back within the step itself shows only as the redo that it dropped.
        const bool bRecorded =
            m_window.IsUndoStepOpen() || m_window.GetUndoCount() > uiUndo || m_window.GetRedoCount() < uiRedo;
        Idle();
        const bool bCancelled = bCancels && m_app.m_mapCalls["UpdateProgress"] > nUpdates + step.m_nCancelAt;
        m_app.m_fnOnUpdate = nullptr;
        m_app.m_nUpdatesBeforeCancel = -1;
        Idle();
        if (!applied.m_bApplied)
        {
            m_app.m_strOutput.clear();
            return m_bEveryStepApplies ? "\n  the step found nothing to act on" : std::string();
        }
        if (!applied.m_strFault.empty())
            Fault(applied.m_strFault);
        strFaults += std::exchange(m_strPlaceFaults, {});
        const bool bAsked = m_app.m_mapCalls["ConfirmNodeEditLoss"] > 0;
        const bool bDeclined = bAsked && step.m_bDeclineLoss;
        const MarkedPlaces mapAfter = DescribeMarks();
        if (m_app.Printed("[ERROR]"))
            Fault("an error was reported: " + m_app.m_strOutput);
        m_app.m_strOutput.clear();

        // What the user hid stays hidden until it is shown.
        const auto IsHidden = [&](const Place& place) {
            const auto it = mapAfter.find(place);
            return it != mapAfter.end() && it->second.m_bHidden;
        };
        const bool bTakenBack = bCancelled && bRecorded && IsStepOfHistory(step.m_eStep);
        if (step.m_eStep == EStep::Hide && !bDeclined)
        {
            const auto it = mapBefore.find(step.m_place);
            if (it != mapBefore.end() && it->second.m_bHidden)
                m_mapHidden.erase(step.m_place);
            else
                m_mapHidden[step.m_place] = true;
        }
        if (step.m_eStep == EStep::ShowAll)
        {
            m_mapHidden.clear();
            for (const auto& [place, marks] : mapAfter)
                if (marks.m_bHidden)
                    Fault("all shown, " + Describe(place) + " is still hidden");
        }
        // An isolation lasts until it is ended, and what it hid shows again then.
        if (step.m_eStep == EStep::EndIsolation && m_model.m_bIsolationActive)
            Fault("the isolation was ended, and it lasts");
        if (!m_model.m_bIsolationActive)
        {
            if (const std::string strIsolated = DescribeIsolateHidden(); !strIsolated.empty())
                Fault("nothing is isolated, and the isolation hides " + strIsolated);
        }
        if (step.m_eStep == EStep::ShowHidden)
        {
            std::erase_if(m_mapHidden,
                          [&](const auto& entry) { return GeneratorOf(entry.first) == step.m_strGenerator; });
            for (const auto& [place, marks] : mapAfter)
                if (marks.m_bHidden && GeneratorOf(place) == step.m_strGenerator)
                    Fault("shown, " + Describe(place) + " is still hidden");
        }
        if (!applied.m_strNewFrond.empty() && Find(applied.m_strNewFrond))
        {
            std::map<Place, bool> mapFronds;
            for (const auto& entry : m_mapHidden)
                if (GeneratorOf(entry.first) == step.m_strGenerator)
                {
                    Place frond = entry.first;
                    frond.back().first = applied.m_strNewFrond;
                    mapFronds[frond] = true;
                }
            m_mapHidden.merge(mapFronds);
        }
        const bool bNewGrowth = IsStepOfHistory(step.m_eStep) && !bTakenBack;
        for (auto it = m_mapHidden.begin(); it != m_mapHidden.end();)
        {
            const bool bExists = Exists(it->first);
            if (bExists && !IsHidden(it->first))
            {
                // A place that grows anew with a new edit may grow shown.
                if (bNewGrowth && !setBefore.contains(it->first))
                {
                    it = m_mapHidden.erase(it);
                    continue;
                }
                Fault("the user hid " + Describe(it->first) + ", and it shows");
            }
            ++it;
        }

        // The history: a step that the compute's cancel takes back leaves everything as it was.
        const size_t uiUndoAfter = m_window.GetUndoCount();
        const size_t uiRedoAfter = m_window.GetRedoCount();
        const MarkedPlaces mapKept = Unhidden(mapAfter);
        const auto CheckState = [&](size_t uiIndex, const char* pszWhat) {
            if (uiIndex >= m_vStates.size())
                return Fault(std::string(pszWhat) + ": no such state");
            if (const std::string strDiff = CompareMarks(mapKept, WithinReach(m_vStates[uiIndex].m_mapMarks));
                !strDiff.empty())
                Fault(std::string(pszWhat) + ", the nodes differ:" + strDiff);
            if (DescribeDocumentObjects() != m_vStates[uiIndex].m_vObjects)
                Fault(std::string(pszWhat) + ", the objects differ");
        };
        if (step.m_eStep == EStep::Undo || step.m_eStep == EStep::Redo)
        {
            const size_t uiWanted = step.m_eStep == EStep::Undo ? uiUndo - 1 : uiUndo + 1;
            if (uiUndoAfter != uiWanted || uiUndoAfter + uiRedoAfter != uiUndo + uiRedo)
                Fault("the history holds " + std::to_string(uiUndoAfter) + " + " + std::to_string(uiRedoAfter) +
                      " steps, where it was to hold " + std::to_string(uiWanted) + " + " +
                      std::to_string(uiUndo + uiRedo - uiWanted) + (bCancelled ? " (the compute was cancelled)" : ""));
            CheckState(uiWanted, step.m_eStep == EStep::Undo ? "undone" : "redone");
            return strFaults;
        }
        if (step.m_eStep == EStep::SaveAndReopen)
        {
            if (const std::string strDiff = CompareMarks(mapAfter, mapBefore); !strDiff.empty())
                Fault("reopened, the nodes differ:" + strDiff);
            if (vObjectsBefore != DescribeDocumentObjects())
                Fault("reopened, the objects differ");
            Restart();
            return strFaults;
        }
        if (bDeclined || bTakenBack || !bRecorded)
        {
            // A step of the history held back below a hidden node or outside the focus is applied once the nodes
            // there show: what it removes goes now, and comes back with the step's undo.
            if (!IsStepOfHistory(step.m_eStep) && uiUndo < m_vStates.size())
                std::erase_if(m_vStates[uiUndo].m_mapMarks, [&](const auto& entry) {
                    return setBefore.contains(entry.first) && !Exists(entry.first);
                });
            if (uiUndoAfter != uiUndo || (!bRecorded && uiRedoAfter != uiRedo))
                Fault("the history holds " + std::to_string(uiUndoAfter) + " + " + std::to_string(uiRedoAfter) +
                      " steps, where it held " + std::to_string(uiUndo) + " + " + std::to_string(uiRedo) +
                      (bDeclined ? " (the loss of node edits was declined)" : "") +
                      (bCancelled ? " (the compute was cancelled)" : ""));
            CheckState(uiUndo, bDeclined ? "declined" : bTakenBack ? "taken back" : "with no new step in the history");
            return strFaults;
        }

        // A new step: each node as it was, but for what the step does to it; what goes is counted.
        MarkedPlaces mapWanted = mapBefore;
        for (auto& [place, marks] : mapWanted)
        {
            if (step.m_eStep == EStep::ClearNodeEdits && GeneratorOf(place) == step.m_strGenerator)
            {
                marks.m_bDeleted = marks.m_bEdited = false;
                marks.m_nRotation = 0;
            }
        }
        if (step.m_eStep == EStep::DeleteNode)
            mapWanted[step.m_place].m_bDeleted = true;
        if (step.m_eStep == EStep::EditNode)
        {
            mapWanted[step.m_place].m_bEdited = true;
            mapWanted[step.m_place].m_nRotation = step.m_nValue;
        }
        std::erase_if(mapWanted, [](const auto& entry) { return entry.second == SMarks(); });

        int nLostEdits = 0; // of nodes edited and not deleted
        int nLostMarks = 0; // of nodes edited, hidden or deleted
        int nRegrownEdits = 0;
        std::set<Place> setWantedNow; // where each node is to be after the step: a frond takes a branch's place
        for (const auto& [place, wanted] : mapWanted)
        {
            Place now = place;
            if (!applied.m_strNewFrond.empty() && GeneratorOf(place) == step.m_strGenerator)
                now.back().first = applied.m_strNewFrond;
            setWantedNow.insert(now);
            const bool bExists = Exists(now);
            const auto it = mapAfter.find(now);
            const SMarks is = it == mapAfter.end() ? SMarks() : it->second;
            const bool bEditLost =
                wanted.m_bEdited && !wanted.m_bDeleted && (!is.m_bEdited || is.m_nRotation != wanted.m_nRotation);
            nLostEdits += bEditLost;
            nRegrownEdits += bEditLost && bExists;
            nLostMarks +=
                !bExists || bEditLost || is.m_bHidden != wanted.m_bHidden || is.m_bDeleted != wanted.m_bDeleted;
            // A frond in the place of a deleted branch shows nothing of what was edited on it.
            const bool bOnlyMarks = now != place && wanted.m_bDeleted;
            if (bExists && (is.m_bHidden != wanted.m_bHidden || is.m_bDeleted != wanted.m_bDeleted ||
                            (!bOnlyMarks && ((is.m_bEdited && !wanted.m_bEdited) ||
                                             (!bEditLost && is.m_nRotation != wanted.m_nRotation)))))
            {
                if (applied.m_strNewFrond.empty() || !bAsked)
                    Fault(Describe(now) + " is " + (std::ostringstream() << is).str() + ", was to be " +
                          (std::ostringstream() << wanted).str());
            }
        }
        for (const auto& [place, is] : mapAfter)
        {
            if (!setWantedNow.contains(place) && !(is.m_bHidden && !is.m_bDeleted && !is.m_bEdited))
                Fault(Describe(place) + " is " + (std::ostringstream() << is).str() + " by itself");
        }
        const int nAsked = bAsked ? m_app.m_nNodeEditsAskedAbout : 0;
        const auto CheckCount = [&](int nTrue, const char* pszWhat) {
            if (nAsked != nTrue)
                Fault(std::string(pszWhat) + ": the user was asked about " + std::to_string(nAsked) +
                      " node edits lost, and " + std::to_string(nTrue) + " went");
        };
        switch (step.m_eStep)
        {
        case EStep::DeleteLink:
        case EStep::AddLink:
            CheckCount(nLostEdits, step.m_eStep == EStep::DeleteLink ? "a link deleted" : "a link made");
            break;
        case EStep::DeleteGenerator:
            // The nodes of the generator go with it, as the user asks: the question may count only the edits of
            // what grows again on what stays.
            if (bAsked)
            {
                if (nAsked != nRegrownEdits)
                    CheckCount(nLostEdits, "a generator deleted");
            }
            else if (nRegrownEdits > 0)
                Fault("a generator deleted: the edits of " + std::to_string(nRegrownEdits) +
                      " nodes that grow again on what stays went, and nobody asked");
            break;
        case EStep::ClearNodeEdits:
            CheckCount(int(std::ranges::count_if(mapBefore,
                                                 [&](const auto& entry) {
                                                     return GeneratorOf(entry.first) == step.m_strGenerator &&
                                                            entry.second.m_bEdited && !entry.second.m_bDeleted;
                                                 })),
                       "node edits cleared");
            break;
        case EStep::Simplify:
            if (!applied.m_strNewFrond.empty() && Find(applied.m_strNewFrond))
            {
                if (applied.m_nCounted != nLostMarks)
                    Fault("simplified: the dialog counts " + std::to_string(applied.m_nCounted) +
                          " node edits lost, and " + std::to_string(nLostMarks) + " went");
                CheckCount(nLostMarks, "simplified");
            }
            break;
        default:
            break;
        }
        m_vStates.resize(uiUndoAfter);
        m_vStates.push_back({DescribeDocumentObjects(), mapKept});
        if (uiUndoAfter + 1 != m_vStates.size())
            Fault("the history holds " + std::to_string(uiUndoAfter) + " steps, where it was to hold " +
                  std::to_string(m_vStates.size() - 1));
        m_vStates.resize(uiUndoAfter + 1);
        return strFaults;
    }

    // ---- Sequences ----

    // Undoes every step and redoes them all, checking each on the way: the first document comes back, and the last.
    std::string WalkHistory()
    {
        std::string strFaults;
        const std::vector<std::string> vLast = SaveLines();
        const size_t uiSteps = m_window.GetUndoCount();
        const auto Check = [&](size_t uiIndex, const char* pszWay) {
            const MarkedPlaces mapMarks = DescribeMarks();
            for (const auto& entry : m_mapHidden)
                if (Exists(entry.first) && (!mapMarks.contains(entry.first) || !mapMarks.at(entry.first).m_bHidden))
                    strFaults += "\n  " + std::string(pszWay) + " to " + std::to_string(uiIndex) + ", the user hid " +
                                 Describe(entry.first) + ", and it shows";
            if (const std::string strDiff =
                    CompareMarks(Unhidden(mapMarks), WithinReach(m_vStates[uiIndex].m_mapMarks));
                !strDiff.empty())
                strFaults +=
                    "\n  " + std::string(pszWay) + " to " + std::to_string(uiIndex) + ", the nodes differ:" + strDiff;
            if (DescribeDocumentObjects() != m_vStates[uiIndex].m_vObjects)
                strFaults += "\n  " + std::string(pszWay) + " to " + std::to_string(uiIndex) + ", the objects differ";
            strFaults += std::exchange(m_strPlaceFaults, {});
        };
        m_strPlaceFaults.clear();
        for (size_t i = uiSteps; i-- > 0 && strFaults.empty();)
        {
            m_window.Undo();
            Idle();
            Check(i, "undone");
        }
        if (const std::vector<std::string> vFirst = SaveLines(); strFaults.empty() && vFirst != m_vFirstDocument)
            strFaults += "\n  undone to the start, the saved document differs from the first" +
                         FirstDifference(vFirst, m_vFirstDocument);
        for (size_t i = 1; i <= uiSteps && strFaults.empty(); ++i)
        {
            m_window.Redo();
            Idle();
            Check(i, "redone");
        }
        if (const std::vector<std::string> vEnd = SaveLines(); strFaults.empty() && vEnd != vLast)
            strFaults +=
                "\n  redone to the end, the saved document differs from the last" + FirstDifference(vEnd, vLast);
        return strFaults;
    }

    // Takes the steps on the model as it opens, then as many as the random source draws. What it draws is appended.
    // Answers what went wrong, from the first step that failed, and leaves out the steps after it.
    std::string Run(EModel eModel, std::vector<SStep>& vSteps, std::mt19937* pRandom = nullptr, int nDrawn = 0)
    {
        Open(eModel);
        std::string strFaults;
        const auto TakeOne = [&](size_t uiIndex) {
            if (const std::string strStep = Take(vSteps[uiIndex]); !strStep.empty())
            {
                strFaults = "\n step " + std::to_string(uiIndex + 1) + " " + Describe(vSteps[uiIndex]) + ":" + strStep;
                vSteps.resize(uiIndex + 1);
            }
        };
        for (size_t i = 0; i < vSteps.size() && strFaults.empty(); ++i)
            TakeOne(i);
        for (int i = 0; pRandom && i < nDrawn && strFaults.empty(); ++i)
        {
            vSteps.push_back(DrawStep(*pRandom));
            TakeOne(vSteps.size() - 1);
        }
        if (strFaults.empty())
            strFaults = WalkHistory();
        return strFaults;
    }

    // What went wrong first, without the places and numbers: the step that failed, then its first fault.
    static std::string KindOfFault(const std::string& strFaults)
    {
        if (strFaults.empty())
            return {};
        const size_t uiFirstEnd = strFaults.find('\n', 1);
        std::string strKind;
        int nDepth = 0;
        for (const char c :
             strFaults.substr(0, uiFirstEnd == std::string::npos ? uiFirstEnd : strFaults.find('\n', uiFirstEnd + 1)))
        {
            nDepth += (c == '{') - (c == '}');
            if (nDepth == 0 && c != '}' && !std::isdigit(static_cast<unsigned char>(c)))
                strKind += c;
        }
        if (const size_t uiStep = strFaults.find("EStep::"); uiStep != std::string::npos && uiStep < 40)
            strKind += strFaults.substr(uiStep, strFaults.find(',', uiStep) - uiStep);
        return strKind;
    }

    // The fewest steps, each as simple as it goes, that still fail as they did.
    std::vector<SStep> Shrink(EModel eModel, std::vector<SStep> vSteps)
    {
        const std::string strKind = KindOfFault(Run(eModel, vSteps));
        const auto Fails = [&](std::vector<SStep> vTried) {
            const std::string strFaults = Run(eModel, vTried);
            return !strFaults.empty() && KindOfFault(strFaults) == strKind;
        };
        for (bool bShrunk = true; bShrunk;)
        {
            bShrunk = false;
            // Two steps that cancel out go only together.
            for (size_t uiCount : {2, 1})
            {
                for (size_t i = vSteps.size(); i-- > uiCount - 1;)
                {
                    std::vector<SStep> vTried = vSteps;
                    vTried.erase(vTried.begin() + ptrdiff_t(i + 1 - uiCount), vTried.begin() + ptrdiff_t(i + 1));
                    if (Fails(vTried))
                    {
                        vSteps = std::move(vTried);
                        bShrunk = true;
                        i = std::min(i, vSteps.size());
                    }
                }
            }
            for (size_t i = 0; i < vSteps.size(); ++i)
            {
                std::vector<SStep> vTried = vSteps;
                if (vTried[i].m_bCancelAgain)
                    vTried[i].m_bCancelAgain = false;
                else if (vTried[i].m_nCancelAt > 0)
                    vTried[i].m_nCancelAt = 0;
                else if (vTried[i].m_nCancelAt == 0 || vTried[i].m_bDeclineLoss)
                    vTried[i].m_nCancelAt = -1, vTried[i].m_bDeclineLoss = false;
                else
                    continue;
                if (Fails(vTried))
                {
                    vSteps = std::move(vTried);
                    bShrunk = true;
                }
            }
        }
        return vSteps;
    }

    // The progress report is pumped by the first thread, between the nodes of its share: the updates at which a
    // cancel comes depend on the number of threads.
    CScopedThreadCount m_threads{4};
    CTempFolder m_folder;
    CWindowShell m_shell;
    CGenerationEditor m_editor;
    std::string m_strPlaceFaults; // found while the marks were described
    bool m_bShown = false;
    bool m_bEveryStepApplies = false;          // a step that finds nothing to act on fails
    std::vector<SState> m_vStates;             // by the number of steps to undo
    std::vector<std::string> m_vFirstDocument; // as saved
    std::map<Place, bool> m_mapHidden;         // what the user hid and has not shown
    int m_nFronds = 0;
};
} // namespace

namespace
{
struct SSeedCase
{
    EModel m_eModel;
    uint32_t m_uiSeed;
};

class RandomWaysBackSeeds : public RandomWaysBack, public testing::WithParamInterface<SSeedCase>
{
};

constexpr int c_nStepsOfASeed = 10;

int GetSetting(const char* pszName, int nDefault)
{
    const char* pszValue = std::getenv(pszName);
    return pszValue && *pszValue ? std::atoi(pszValue) : nDefault;
}
} // namespace

TEST_P(RandomWaysBackSeeds, EveryWayBackRestoresWhatTheUserDid)
{
    std::mt19937 random(GetParam().m_uiSeed);
    std::vector<SStep> vSteps;
    const std::string strFaults = Run(GetParam().m_eModel, vSteps, &random, c_nStepsOfASeed);
    EXPECT_EQ(strFaults, "") << "Steps:" << Describe(vSteps);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomWaysBackSeeds,
                         testing::Values(SSeedCase{EModel::Broadleaf, 1}, SSeedCase{EModel::Conifer, 2},
                                         SSeedCase{EModel::Gnarled, 3}, SSeedCase{EModel::Palm, 4},
                                         SSeedCase{EModel::Patch, 5}, SSeedCase{EModel::GnarledTwoParents, 6}),
                         [](const testing::TestParamInfo<SSeedCase>& info) {
                             return std::string(c_apszModels[int(info.param.m_eModel)]) +
                                    (info.param.m_eModel == EModel::GnarledTwoParents ? "TwoParents" : "") +
                                    std::to_string(info.param.m_uiSeed);
                         });

namespace
{
// A sequence that a run of seeds found, shrunk.
struct SFoundCase
{
    const char* m_pszName;
    EModel m_eModel;
    std::vector<SStep> m_vSteps;
};

class RandomWaysBackCases : public RandomWaysBack, public testing::WithParamInterface<SFoundCase>
{
};

std::string NameCase(const testing::TestParamInfo<SFoundCase>& info)
{
    return info.param.m_pszName;
}
} // namespace

TEST_P(RandomWaysBackCases, RestoresWhatTheUserDid)
{
    std::vector<SStep> vSteps = GetParam().m_vSteps;
    m_bEveryStepApplies = true;
    EXPECT_EQ(Run(GetParam().m_eModel, vSteps), "");
}

// Each sequence that a run of seeds found, shrunk. A last `true` in a step has the user cancel again in each compute
// that follows the cancelled one within the step, as the one that takes the edit back.
INSTANTIATE_TEST_SUITE_P(
    Found, RandomWaysBackCases,
    testing::Values(
        // The clearing finds no edit and records no step: a cancel of its compute takes nothing back.
        SFoundCase{"ClearingNothingThenCancelTakesNothingBack",
                   EModel::Patch,
                   {{EStep::AddLink, {}, "Ivy", "Daisies"}, {EStep::ClearNodeEdits, {}, "Ground", "", 0, 0}}},
        // The twigs on the trunk grow again as new nodes when the branches go: their edits go, and the user is asked.
        SFoundCase{"DeletingAGeneratorAsksAboutTheEditsOfWhatGrowsAgain",
                   EModel::GnarledTwoParents,
                   {{EStep::EditNode, {{"Cage", 0}, {"Trunk", 0}, {"Twigs", 1}}, "", "", 25},
                    {EStep::DeleteGenerator, {}, "Branches"}}},
        // The nodes below a hidden one keep their numbers through a save and a reopen.
        SFoundCase{"ReopenedNodesBelowAHiddenLimbKeepTheirPlaces",
                   EModel::Broadleaf,
                   {{EStep::DeleteNode, {{"Trunk", 0}, {"Limbs", 3}, {"Branches", 2}}},
                    {EStep::Hide, {{"Trunk", 0}, {"Limbs", 3}}},
                    {EStep::SaveAndReopen},
                    {EStep::ShowHidden, {}, "Limbs"}}},
        // An undo of a Delete brings back the nodes below a hidden node as they were, edits and all.
        SFoundCase{"UndoneDeleteBelowAHiddenCageKeepsAnEditedLeaf",
                   EModel::Gnarled,
                   {{EStep::EditNode,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 1}, {"Branches", 2}, {"Twigs", 1}, {"Leaves", 1}},
                     "",
                     "",
                     20},
                    {EStep::Hide, {{"Cage", 0}}},
                    {EStep::DeleteGenerator, {}, "Leaves"},
                    {EStep::Undo},
                    {EStep::ShowHidden, {}, "Cage"}}},
        // The compute that follows an undo brings back the nodes as the user left them, cancelled or not.
        SFoundCase{"CancelledUndoOfALinkKeepsALeafHidden",
                   EModel::Broadleaf,
                   {{EStep::Hide, {{"Trunk", 0}, {"Limbs", 7}, {"Branches", 10}, {"Twigs", 1}, {"Leaves", 2}}},
                    {EStep::AddLink, {}, "Roots", "Branches"},
                    {EStep::Undo, {}, "", "", 0, 0}}},
        // The undo of a change of a count or of a Delete brings back the edited nodes, though its compute is
        // cancelled.
        SFoundCase{"CancelledUndoOfACountChangeKeepsAnEditedLeaf",
                   EModel::Gnarled,
                   {{EStep::EditNode,
                     {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 4}, {"Top twigs", 6}, {"Top leaves", 3}},
                     "",
                     "",
                     31},
                    {EStep::ChangeCount, {}, "Top leaves", "", 1},
                    {EStep::Undo, {}, "", "", 0, 0}}},
        SFoundCase{
            "CancelledUndoOfADeleteKeepsAnEditedTwig",
            EModel::Gnarled,
            {{EStep::EditNode, {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 1}, {"Branches", 3}, {"Twigs", 0}}, "", "", 36},
             {EStep::DeleteGenerator, {}, "Twigs"},
             {EStep::Undo, {}, "", "", 0, 0}}},
        SFoundCase{"CancelledUndoOfALinkDeleteKeepsALeafHidden",
                   EModel::Broadleaf,
                   {{EStep::Hide, {{"Trunk", 0}, {"Limbs", 11}, {"Branches", 0}, {"Twigs", 1}, {"Leaves", 2}}},
                    {EStep::DeleteLink, {}, "Branches", "Twigs"},
                    {EStep::Undo, {}, "", "", 0, 0}}},
        // The Delete, with the compute in which it hides again what grows again, is behind the user: a later cancel
        // takes nothing back.
        SFoundCase{
            "EndingAFocusAfterADeleteThenCancelTakesNothingBack",
            EModel::Gnarled,
            {{EStep::Hide, {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 3}, {"Branches", 0}, {"Twigs", 4}, {"Leaves", 2}}},
             {EStep::DeleteGenerator, {}, "Branches"},
             {EStep::EndFocus, {}, "", "", 0, 0}}},
        // Marking a node deleted needs no compute; the cancel of a later one takes nothing back.
        SFoundCase{"EndingAFocusThenCancelTakesNothingBack",
                   EModel::Broadleaf,
                   {{EStep::DeleteNode, {{"Trunk", 0}, {"Roots", 0}}}, {EStep::EndFocus, {}, "", "", 0, 0}}},
        // Nor is a change of a count, whose compute on a tree with a cage ends in a refinement.
        SFoundCase{"ShowingHiddenNodesAfterACountChangeThenCancelTakesNothingBack",
                   EModel::Gnarled,
                   {{EStep::ChangeCount, {}, "Trunk", "", 1}, {EStep::ShowHidden, {}, "Twigs", "", 0, 0}}},
        // Undoing the edit or the deletion of a node leaves it hidden as the user left it.
        SFoundCase{"UndoneEditKeepsANodeHidden",
                   EModel::Palm,
                   {{EStep::EditNode, {{"Trunk", 0}, {"Fronds", 14}}, "", "", 14},
                    {EStep::Hide, {{"Trunk", 0}, {"Fronds", 14}}},
                    {EStep::Undo}}},
        SFoundCase{"UndoneDeletionKeepsANodeHidden",
                   EModel::Conifer,
                   {{EStep::DeleteNode, {{"Trunk", 0}}}, {EStep::Hide, {{"Trunk", 0}}}}},
        // The Delete is taken back whole, its nodes as they were.
        SFoundCase{"CancelledDeleteOfAGeneratorKeepsItsEditedNode",
                   EModel::Broadleaf,
                   {{EStep::EditNode, {{"Trunk", 0}, {"Roots", 2}}, "", "", 34},
                    {EStep::DeleteGenerator, {}, "Roots", "", 0, 0, false, true}}},
        // A cancel late in the compute that follows a change of a count takes the change back, and the nodes that
        // the compute had removed come back as the user left them.
        SFoundCase{
            "CancelledCountChangeKeepsARootHidden",
            EModel::Broadleaf,
            {{EStep::Hide, {{"Trunk", 0}, {"Roots", 5}}}, {EStep::ChangeCount, {}, "Roots", "", 1, 3, false, true}}},
        SFoundCase{
            "CancelledCountChangeKeepsALeafHidden",
            EModel::Gnarled,
            {{EStep::Hide, {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 5}, {"Branches", 2}, {"Twigs", 3}, {"Leaves", 1}}},
             {EStep::ChangeCount, {}, "Limbs", "", 2, 34, false, true}}},
        SFoundCase{"CancelledDeleteOfALinkKeepsAnEditedTwig",
                   EModel::Broadleaf,
                   {{EStep::EditNode, {{"Trunk", 0}, {"Limbs", 6}, {"Branches", 1}, {"Twigs", 2}}, "", "", 39},
                    {EStep::DeleteNode, {{"Trunk", 0}, {"Limbs", 9}, {"Branches", 4}, {"Twigs", 2}}},
                    {EStep::DeleteLink, {}, "Branches", "Twigs", 0, 0, false, true}}},
        // A simplification that the user cancels leaves every node as it was.
        SFoundCase{
            "CancelledSimplificationKeepsARootHidden",
            EModel::Broadleaf,
            {{EStep::Hide, {{"Trunk", 0}, {"Roots", 4}}}, {EStep::Simplify, {}, "Roots", "", 0, 11, false, true}}},
        // The Delete of a generator that the user cancels brings back its own nodes as they were.
        SFoundCase{"CancelledDeleteOfAGeneratorKeepsItsHiddenNode",
                   EModel::Patch,
                   {{EStep::Hide, {{"Ground", 0}, {"Fern", 4}, {"Fern fronds", 6}}},
                    {EStep::DeleteGenerator, {}, "Fern fronds", "", 0, 0, false, true}}},
        SFoundCase{"CancelledDeleteOfAGeneratorKeepsItsDeletedNode",
                   EModel::Patch,
                   {{EStep::DeleteNode, {{"Ground", 0}, {"Daisies", 40}}},
                    {EStep::DeleteGenerator, {}, "Daisies", "", 0, 0, false, true}}},
        // The question before a Delete counts only the edits that go.
        SFoundCase{"DeletingAGeneratorAsksOnlyAboutTheEditsThatGo",
                   EModel::GnarledTwoParents,
                   {{EStep::EditNode, {{"Cage", 0}, {"Trunk", 0}, {"Twigs", 5}, {"Leaves", 3}}, "", "", 21},
                    {EStep::DeleteGenerator, {}, "Limbs"}}},
        // An undo of a link in a reopened model with a hidden trunk reads its generators' curves as it wrote them.
        SFoundCase{"UndoneLinkInAReopenedModelReportsNoError",
                   EModel::Gnarled,
                   {{EStep::Hide, {{"Cage", 0}, {"Trunk", 0}}},
                    {EStep::SaveAndReopen},
                    {EStep::AddLink, {}, "Cage", "Top twigs"},
                    {EStep::Undo}}},
        // What the user hid below a hidden node is hidden again when the steps that took it away are undone.
        SFoundCase{"UndoneLinkDeleteBelowAHiddenTrunkKeepsATwigHidden",
                   EModel::Gnarled,
                   {{EStep::Hide, {{"Cage", 0}, {"Trunk", 0}}},
                    {EStep::Hide, {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 4}, {"Branches", 4}, {"Twigs", 5}}},
                    {EStep::AddLink, {}, "Twigs", "Top branches"},
                    {EStep::DeleteLink, {}, "Limbs", "Branches"}}},
        SFoundCase{"UndoneLinkDeleteBelowAHiddenGroundKeepsAFernHidden",
                   EModel::Patch,
                   {{EStep::Hide, {{"Ground", 0}}},
                    {EStep::Hide, {{"Ground", 0}, {"Fern", 7}}},
                    {EStep::ChangeCount, {}, "Fern", "", 5},
                    {EStep::DeleteLink, {}, "Tree", "Ground"}}},
        // What the user hid below a hidden trunk is hidden again when the steps above it are undone.
        SFoundCase{"UndoneDeleteBelowAHiddenTrunkKeepsALeafHidden",
                   EModel::Broadleaf,
                   {{EStep::Hide, {{"Trunk", 0}, {"Limbs", 6}, {"Branches", 5}, {"Twigs", 1}, {"Leaves", 0}}},
                    {EStep::Hide, {{"Trunk", 0}}},
                    {EStep::ChangeCount, {}, "Limbs", "", 3},
                    {EStep::DeleteGenerator, {}, "Branches"}}},
        // A node that the user hid after a step is hidden again where the step's undo or redo grows it anew.
        SFoundCase{"RedoneSimplificationKeepsATwigOnTheTrunkHidden",
                   EModel::GnarledTwoParents,
                   {{EStep::Simplify, {}, "Branches"}, {EStep::Hide, {{"Cage", 0}, {"Trunk", 0}, {"Twigs", 9}}}}},
        SFoundCase{"CancelledUndoOfADeleteBelowAHiddenCage",
                   EModel::GnarledTwoParents,
                   {{EStep::Hide, {{"Cage", 0}}},
                    {EStep::DeleteGenerator, {}, "Branches"},
                    {EStep::DeleteGenerator, {}, "Cage"},
                    {EStep::Undo, {}, "", "", 0, 46},
                    {EStep::Hide, {{"Cage", 0}, {"Trunk", 0}, {"Twigs", 9}, {"Leaves", 2}}},
                    {EStep::Hide, {{"Cage", 0}}}}},
        // Nothing grows on a deleted node: the undo of a link below one grows what stood there again.
        SFoundCase{"UndoneLinkDeleteBelowADeletedTrunkKeepsATwigDeleted",
                   EModel::Gnarled,
                   {{EStep::DeleteNode, {{"Cage", 0}, {"Trunk", 0}}},
                    {EStep::DeleteNode, {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 2}, {"Top twigs", 7}}},
                    {EStep::DeleteLink, {}, "Trunk", "Top branches"}}},
        // A cancelled Delete in a reopened model grows what stands on a limb hidden since it was opened, as it was.
        SFoundCase{"CancelledDeleteInAReopenedModelWithAHiddenLimbReportsNoError",
                   EModel::Broadleaf,
                   {{EStep::Hide, {{"Trunk", 0}, {"Limbs", 0}}},
                    {EStep::SaveAndReopen},
                    {EStep::DeleteGenerator, {}, "Leaves", "", 0, 0}}},
        SFoundCase{
            "RedoneLinkDeleteKeepsALeafHiddenAfterIt",
            EModel::GnarledTwoParents,
            {{EStep::DeleteLink, {}, "Trunk", "Twigs"},
             {EStep::Hide, {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 1}, {"Branches", 8}, {"Twigs", 0}, {"Leaves", 0}}}}},
        // What stood below a deleted trunk grows again as the user left it, after a Delete declined or cancelled.
        SFoundCase{"UndoneDeletionBelowADeletedTrunkKeepsALeafEdited",
                   EModel::GnarledTwoParents,
                   {{EStep::EditNode,
                     {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 1}, {"Top twigs", 4}, {"Top leaves", 0}},
                     "",
                     "",
                     16},
                    {EStep::DeleteNode, {{"Cage", 0}, {"Trunk", 0}}},
                    {EStep::DeleteGenerator, {}, "Top branches", "", 0, 51, true},
                    {EStep::Undo}}},
        SFoundCase{"UndoneLinkDeleteBelowADeletedTrunkKeepsALeafEdited",
                   EModel::GnarledTwoParents,
                   {{EStep::DeleteNode, {{"Cage", 0}, {"Trunk", 0}}, "", "", 0, 8},
                    {EStep::EditNode, {{"Cage", 0}, {"Trunk", 0}, {"Twigs", 2}, {"Leaves", 3}}, "", "", 34, 42},
                    {EStep::DeleteLink, {}, "Branches", "Twigs", 0, 46},
                    {EStep::Undo}}},
        // A cancel inside an edit after an undo takes the edit back, and the redo that its step emptied stays empty.
        SFoundCase{
            "CancelledDeleteAfterAnUndoIsTakenBackWhole",
            EModel::Gnarled,
            {{EStep::Hide, {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 1}, {"Branches", 8}, {"Twigs", 3}, {"Leaves", 2}}},
             {EStep::EditNode, {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 0}, {"Branches", 9}}, "", "", 11},
             {EStep::Undo},
             {EStep::DeleteGenerator, {}, "Limbs", "", 0, 0}}},
        // What an isolation hid shows again when it ends, also where an undo brings it back.
        SFoundCase{
            "AnUndoAfterAnIsolationEndedHidesNothing",
            EModel::Broadleaf,
            {{EStep::EditNode, {{"Trunk", 0}, {"Limbs", 6}, {"Branches", 5}, {"Twigs", 1}, {"Leaves", 0}}, "", "", 34},
             {EStep::Isolate, {{"Trunk", 0}, {"Limbs", 2}}},
             {EStep::DeleteGenerator, {}, "Leaves"},
             {EStep::EndIsolation},
             {EStep::Undo},
             {EStep::ShowAll}}},
        // A frond that takes the place of a deleted branch is deleted, and hidden where the branch was.
        SFoundCase{"AFrondInThePlaceOfADeletedTrunkIsDeletedAndHidden",
                   EModel::Palm,
                   {{EStep::EditNode, {{"Trunk", 0}}, "Trunk", "", 8, -1, false},
                    {EStep::Hide, {{"Trunk", 0}}, "Trunk", "", 0, -1, false},
                    {EStep::DeleteNode, {{"Trunk", 0}}, "Trunk", "", 0, -1, false},
                    {EStep::ChangeCount, {{"Trunk", 0}}, "Trunk", "", 4, -1, false},
                    {EStep::Simplify, {{"Trunk", 1}}, "Trunk", "", 0, -1, false}}},
        // A change of a count below a hidden node removes what it removes once the nodes there show, and its undo
        // brings them back.
        SFoundCase{"ShowingAHiddenTrunkAfterACountChangeBelowItRemovesWhatTheCountRemoves",
                   EModel::Conifer,
                   {{EStep::Hide, {{"Trunk", 0}}, "Trunk", "", 0, -1, false},
                    {EStep::EditNode, {{"Trunk", 0}, {"Boughs", 2}}, "Boughs", "", 17, -1, false},
                    {EStep::ChangeCount, {{"Trunk", 0}, {"Boughs", 0}}, "Boughs", "", 2, -1, false},
                    {EStep::Hide, {{"Trunk", 0}}, "Trunk", "", 0, -1, false}}},
        SFoundCase{"ShowingAllAfterACountChangeBelowAHiddenTrunkRemovesWhatTheCountRemoves",
                   EModel::GnarledTwoParents,
                   {{EStep::Hide, {{"Cage", 0}, {"Trunk", 0}}, "Trunk", "", 0, -1, false},
                    {EStep::EditNode,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 2}, {"Branches", 4}, {"Twigs", 0}},
                     "Twigs",
                     "",
                     26,
                     38,
                     false},
                    {EStep::ChangeCount,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 4}, {"Branches", 3}},
                     "Branches",
                     "",
                     2,
                     -1,
                     false},
                    {EStep::ShowAll, {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 1}}, "Limbs", "", 0, -1, false}}},
        SFoundCase{"CancelledLinkDeleteAfterAnUndoIsTakenBackWhole",
                   EModel::Patch,
                   {{EStep::EditNode, {{"Ivy", 2}}, "", "", 35},
                    {EStep::Hide, {{"Ivy", 4}, {"Ivy leaves", 1}}},
                    {EStep::Undo},
                    {EStep::DeleteLink, {}, "Tree", "Ivy", 0, 0}}}),
    NameCase);

// Found, and not yet mended. An undo that grows nodes again below a hidden node grows them as the generator now
// stands, with what is held back there, and loses the record of a node that no longer grows; an undo or a redo of a
// node's edit or deletion is not applied to a node that stands below a hidden node or outside the focus; a cancelled
// Delete of a link loses the edit of a node that its compute removed.
INSTANTIATE_TEST_SUITE_P(
    DISABLED_Unmended, RandomWaysBackCases,
    testing::Values(
        SFoundCase{"UndoneLinkDeleteBelowAHiddenTrunkKeepsASprayDeleted",
                   EModel::Conifer,
                   {{EStep::Hide, {{"Trunk", 0}}},
                    {EStep::DeleteNode, {{"Trunk", 0}, {"Boughs", 0}, {"Sprays", 16}}},
                    {EStep::ChangeCount, {}, "Sprays", "", 3, 25},
                    {EStep::DeleteLink, {}, "Tree", "Trunk"}}},
        SFoundCase{"UndoneLinkDeleteBelowAHiddenCageKeepsALeafDeleted",
                   EModel::Gnarled,
                   {{EStep::DeleteNode,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 3}, {"Branches", 3}, {"Twigs", 1}, {"Leaves", 0}}},
                    {EStep::DeleteGenerator, {}, "Top twigs"},
                    {EStep::DeleteLink, {}, "Trunk", "Limbs"},
                    {EStep::Hide, {{"Cage", 0}}},
                    {EStep::Undo},
                    {EStep::Undo}}},
        SFoundCase{"CancelledLinkDeleteBesideAHiddenBladeKeepsAnEditedBlade",
                   EModel::Patch,
                   {{EStep::Hide, {{"Ground", 0}, {"Grass", 916}}},
                    {EStep::EditNode, {{"Ground", 0}, {"Grass", 1578}}, "", "", 26},
                    {EStep::DeleteLink, {}, "Ground", "Grass", 0, 42, false, true}}},
        SFoundCase{
            "RedoneSimplificationBelowAHiddenTrunkKeepsATopLeafEdited",
            EModel::Gnarled,
            {{EStep::Simplify,
              {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 5}, {"Top twigs", 4}, {"Top leaves", 3}},
              "Branches",
              "",
              0,
              -1,
              false},
             {EStep::Hide, {{"Cage", 0}, {"Trunk", 0}}, "Trunk", "", 0, -1, false},
             {EStep::EditNode,
              {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 5}, {"Top twigs", 4}, {"Top leaves", 0}},
              "Top leaves",
              "",
              7,
              -1,
              false},
             {EStep::ChangeCount, {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 4}}, "Top branches", "", 4, -1, false},
             {EStep::DeleteGenerator,
              {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 4}, {"Top twigs", 0}, {"Top leaves", 0}},
              "Top leaves",
              "",
              0,
              -1,
              false}}},
        SFoundCase{"UndoneCountChangeBelowAHiddenTrunkKeepsABranchHidden",
                   EModel::Broadleaf,
                   {{EStep::Hide, {{"Trunk", 0}, {"Limbs", 4}, {"Branches", 4}}, "Branches", "", 0, -1, false},
                    {EStep::ChangeCount, {{"Trunk", 0}, {"Limbs", 6}, {"Branches", 7}}, "Branches", "", 4, -1, false},
                    {EStep::Hide, {{"Trunk", 0}}, "Trunk", "", 0, -1, false},
                    {EStep::Undo, {{"Trunk", 0}}, "Trunk", "", 0, -1, false},
                    {EStep::ShowHidden, {{"Trunk", 0}}, "Trunk", "", 0, -1, false}}},
        SFoundCase{"UndoAfterACancelledDeleteOfAGeneratorUndeletesALeaf",
                   EModel::GnarledTwoParents,
                   {{EStep::DeleteNode,
                     {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 5}, {"Top twigs", 2}, {"Top leaves", 2}},
                     "Top leaves",
                     "",
                     0,
                     -1,
                     false},
                    {EStep::Hide,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 2}, {"Branches", 7}, {"Twigs", 2}, {"Leaves", 4}},
                     "Leaves",
                     "",
                     0,
                     -1,
                     false},
                    {EStep::DeleteGenerator,
                     {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 5}},
                     "Top branches",
                     "",
                     0,
                     0,
                     false},
                    {EStep::Undo, {{"Cage", 0}, {"Trunk", 0}, {"Twigs", 9}}, "Twigs", "", 0, -1, false}}},
        SFoundCase{"CancelledLinkDeleteBesideAHiddenBoughKeepsAnEditedBough",
                   EModel::Conifer,
                   {{EStep::Hide, {{"Trunk", 0}, {"Boughs", 131}}, "Boughs", "", 0, -1, false},
                    {EStep::EditNode, {{"Trunk", 0}, {"Boughs", 1}}, "Boughs", "", 13, -1, false},
                    {EStep::DeleteLink, {{"Trunk", 0}}, "Trunk", "Boughs", 0, 1, false, true}}},
        SFoundCase{"UndoneLinkDeleteAfterACountChangeBelowADeletedTrunkKeepsALeafDeleted",
                   EModel::GnarledTwoParents,
                   {{EStep::DeleteNode, {{"Cage", 0}, {"Trunk", 0}}, "Trunk", "", 0, -1, false},
                    {EStep::DeleteNode,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 1}, {"Branches", 4}, {"Twigs", 5}, {"Leaves", 1}},
                     "Leaves",
                     "",
                     0,
                     -1,
                     false},
                    {EStep::ChangeCount,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 2}, {"Branches", 2}, {"Twigs", 2}},
                     "Twigs",
                     "",
                     5,
                     -1,
                     false},
                    {EStep::DeleteLink,
                     {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 1}},
                     "Top branches",
                     "Top twigs",
                     0,
                     -1,
                     false}}},
        SFoundCase{"RedoneEditBeforeAFocusKeepsALeafOutsideItEdited",
                   EModel::GnarledTwoParents,
                   {{EStep::EditNode,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 3}, {"Branches", 6}, {"Twigs", 1}, {"Leaves", 4}},
                     "Leaves",
                     "",
                     11,
                     -1,
                     false},
                    {EStep::ChangeCount,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 3}, {"Branches", 8}, {"Twigs", 4}, {"Leaves", 1}},
                     "Leaves",
                     "",
                     4,
                     -1,
                     false},
                    {EStep::BeginFocus,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 0}, {"Branches", 0}, {"Twigs", 5}},
                     "Twigs",
                     "",
                     0,
                     -1,
                     false}}},
        SFoundCase{"RedoneEditBeforeAHiddenTrunkKeepsASprayEdited",
                   EModel::Conifer,
                   {{EStep::EditNode, {{"Trunk", 0}, {"Boughs", 39}, {"Sprays", 3}}, "Sprays", "", 27, -1, false},
                    {EStep::ChangeCount, {{"Trunk", 0}, {"Boughs", 14}, {"Sprays", 10}}, "Sprays", "", 3, -1, false},
                    {EStep::Hide, {{"Trunk", 0}}, "Trunk", "", 0, -1, false}}},
        SFoundCase{
            "UndoneCountChangeBelowAHiddenGroundKeepsAFrondDeleted",
            EModel::Patch,
            {{EStep::DeleteNode, {{"Ground", 0}, {"Fern", 3}, {"Fern fronds", 7}}, "Fern fronds", "", 0, -1, false},
             {EStep::DeleteGenerator, {{"Ground", 0}, {"Grass", 79}}, "Grass", "", 0, -1, false},
             {EStep::ChangeCount, {{"Ground", 0}, {"Fern", 7}}, "Fern", "", 1, -1, false},
             {EStep::Hide, {{"Ground", 0}}, "Ground", "", 0, -1, false}}},
        SFoundCase{"RedoneDeletionBeforeAHiddenGroundKeepsABladeDeleted",
                   EModel::Patch,
                   {{EStep::DeleteNode, {{"Ground", 0}, {"Grass", 606}}, "Grass", "", 0, -1, false},
                    {EStep::ChangeCount, {{"Ground", 0}, {"Grass", 172}}, "Grass", "", 5, -1, false},
                    {EStep::Hide, {{"Ground", 0}}, "Ground", "", 0, -1, false}}},
        SFoundCase{
            "ShowingAllAfterAnUndoneCancelledLinkKeepsALimbDeleted",
            EModel::Broadleaf,
            {{EStep::DeleteNode, {{"Trunk", 0}, {"Limbs", 7}}, "Limbs", "", 0, -1, false},
             {EStep::Isolate, {{"Trunk", 0}, {"Limbs", 4}, {"Branches", 0}, {"Twigs", 6}}, "Twigs", "", 0, -1, false},
             {EStep::AddLink, {{"Trunk", 0}, {"Limbs", 10}}, "Roots", "Limbs", 0, 31, true},
             {EStep::Undo, {{"Trunk", 0}, {"Roots", 1}}, "Roots", "", 0, -1, false},
             {EStep::ShowAll, {}, "Leaves", "", 0, -1, false}}},
        SFoundCase{"UndoneCancelledCountChangeKeepsASprayHidden",
                   EModel::Conifer,
                   {{EStep::EditNode, {{"Trunk", 0}, {"Boughs", 122}}, "Boughs", "", 25, -1, false},
                    {EStep::Hide, {{"Trunk", 0}, {"Boughs", 44}, {"Sprays", 7}}, "Sprays", "", 0, 0, false},
                    {EStep::ChangeCount, {{"Trunk", 0}, {"Boughs", 133}}, "Boughs", "", 4, 43, true},
                    {EStep::Hide, {{"Trunk", 0}}, "Trunk", "", 0, -1, false}}},
        SFoundCase{"RedoneDeletionBeforeAHiddenTrunkKeepsALimbDeleted",
                   EModel::GnarledTwoParents,
                   {{EStep::DeleteNode, {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 4}}, "Limbs", "", 0, -1, false},
                    {EStep::ChangeCount, {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 2}}, "Limbs", "", 2, -1, false},
                    {EStep::Hide, {{"Cage", 0}, {"Trunk", 0}}, "Trunk", "", 0, -1, false}}},
        SFoundCase{"UndoneSimplificationBelowAHiddenTrunkKeepsAFrondHiddenAndAnotherDeleted",
                   EModel::Palm,
                   {{EStep::DeleteNode, {{"Trunk", 0}, {"Fronds", 16}}, "Fronds", "", 0, -1, false},
                    {EStep::Hide, {{"Trunk", 0}, {"Fronds", 11}}, "Fronds", "", 0, -1, false},
                    {EStep::Simplify, {{"Trunk", 0}, {"Fronds", 15}}, "Dry fronds", "", 0, -1, false},
                    {EStep::ChangeCount, {{"Trunk", 0}, {"Fronds", 16}}, "Fronds", "", 1, -1, false},
                    {EStep::Hide, {{"Trunk", 0}}, "Trunk", "", 0, -1, false}}},
        SFoundCase{
            "UndoneDeleteDuringAnIsolationKeepsALeafDeleted",
            EModel::GnarledTwoParents,
            {{EStep::DeleteNode,
              {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 2}, {"Branches", 2}, {"Twigs", 6}, {"Leaves", 4}},
              "Leaves",
              "",
              0,
              -1,
              false},
             {EStep::Isolate, {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 1}}, "Top branches", "", 0, -1, false},
             {EStep::DeleteGenerator, {{"Cage", 0}, {"Trunk", 0}}, "Trunk", "", 0, -1, false},
             {EStep::Undo, {}, "Twigs", "", 0, -1, false},
             {EStep::EndFocus, {}, "Leaves", "", 0, -1, false}}},
        SFoundCase{"UndoneCountChangeAfterAnIsolationKeepsACoconutAndAFrondHidden",
                   EModel::Palm,
                   {{EStep::Hide, {{"Trunk", 0}, {"Fronds", 25}}, "Fronds", "", 0, -1, false},
                    {EStep::ChangeCount, {{"Trunk", 0}}, "Trunk", "", 4, -1, false},
                    {EStep::Hide, {{"Trunk", 0}, {"Coconuts", 1}}, "Coconuts", "", 0, -1, false},
                    {EStep::Isolate, {{"Trunk", 0}, {"Coconuts", 0}}, "Coconuts", "", 0, -1, false},
                    {EStep::DeleteGenerator, {{"Trunk", 0}}, "Trunk", "", 0, 10, false},
                    {EStep::EndFocus, {}, "Coconuts", "", 0, -1, false}}},
        SFoundCase{"ShowingAllAfterAnUndoDuringAnIsolationKeepsALeafDeleted",
                   EModel::Broadleaf,
                   {{EStep::DeleteNode,
                     {{"Trunk", 0}, {"Limbs", 8}, {"Branches", 5}, {"Twigs", 3}, {"Leaves", 1}},
                     "Leaves",
                     "",
                     0,
                     -1,
                     false},
                    {EStep::ChangeCount, {{"Trunk", 0}, {"Limbs", 4}, {"Branches", 8}}, "Branches", "", 2, -1, false},
                    {EStep::Isolate, {{"Trunk", 0}}, "Trunk", "", 0, -1, false},
                    {EStep::Undo, {{"Trunk", 0}, {"Limbs", 11}, {"Branches", 0}}, "Branches", "", 0, -1, false},
                    {EStep::ShowAll, {{"Trunk", 0}, {"Limbs", 6}}, "Limbs", "", 0, -1, false}}},
        SFoundCase{"EndedIsolationAfterADeleteKeepsALeafEditedWhenUndone",
                   EModel::GnarledTwoParents,
                   {{EStep::Isolate, {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 5}}, "Limbs", "", 0, -1, false},
                    {EStep::EditNode,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 0}, {"Branches", 5}, {"Twigs", 6}, {"Leaves", 4}},
                     "Leaves",
                     "",
                     6,
                     -1,
                     false},
                    {EStep::ChangeCount,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 5}, {"Branches", 0}},
                     "Branches",
                     "",
                     4,
                     -1,
                     false},
                    {EStep::DeleteGenerator,
                     {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 1}},
                     "Top branches",
                     "",
                     0,
                     -1,
                     false},
                    {EStep::EndIsolation,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 3}, {"Branches", 3}},
                     "Branches",
                     "",
                     0,
                     -1,
                     false}}},
        SFoundCase{
            "ReopenedDuringAFocusKeepsAFrondDeleted",
            EModel::Patch,
            {{EStep::DeleteNode, {{"Ground", 0}, {"Fern", 3}, {"Fern fronds", 6}}, "Fern fronds", "", 0, -1, false},
             {EStep::Simplify, {{"Ground", 0}, {"Fern", 6}}, "Fern fronds", "", 0, -1, false},
             {EStep::Undo, {{"Ivy", 7}, {"Ivy leaves", 42}}, "Ivy leaves", "", 0, -1, false},
             {EStep::Simplify, {{"Ground", 0}, {"Grass", 1141}}, "Ivy", "", 0, -1, false},
             {EStep::BeginFocus, {{"frond2", 6}}, "frond2", "", 0, -1, false},
             {EStep::ChangeCount, {{"Ground", 0}, {"Fern", 1}, {"Fern fronds", 10}}, "Fern fronds", "", 2, -1, false},
             {EStep::SaveAndReopen, {{"Ground", 0}, {"Daisies", 58}}, "Daisies", "", 0, -1, false}}},
        SFoundCase{"UndoneLinkDeleteBeforeAHiddenTrunkKeepsATwigEdited",
                   EModel::Gnarled,
                   {{EStep::EditNode,
                     {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 0}, {"Branches", 1}, {"Twigs", 1}},
                     "Twigs",
                     "",
                     19,
                     -1,
                     false},
                    {EStep::DeleteGenerator,
                     {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 0}, {"Top twigs", 7}},
                     "Top twigs",
                     "",
                     0,
                     -1,
                     false},
                    {EStep::DeleteLink, {{"Cage", 0}}, "Limbs", "Branches", 0, -1, false},
                    {EStep::Hide, {{"Cage", 0}, {"Trunk", 0}}, "Trunk", "", 0, -1, false}}},
        SFoundCase{"UndoneLinkAddedAgainKeepsACoconutHidden",
                   EModel::Palm,
                   {{EStep::DeleteLink, {{"Trunk", 0}, {"Coconuts", 0}}, "Trunk", "Coconuts", 0, -1, false},
                    {EStep::AddLink, {}, "Trunk", "Coconuts", 0, -1, false},
                    {EStep::Hide, {{"Trunk", 0}, {"Coconuts", 10}}, "Coconuts", "", 0, -1, false}}},
        SFoundCase{"RedoneEditBeforeAHiddenTrunkKeepsABoughEdited",
                   EModel::Conifer,
                   {{EStep::EditNode, {{"Trunk", 0}, {"Boughs", 63}}, "Boughs", "", 35, -1, false},
                    {EStep::ChangeCount, {{"Trunk", 0}, {"Boughs", 153}}, "Boughs", "", 4, -1, false},
                    {EStep::Hide, {{"Trunk", 0}}, "Trunk", "", 0, -1, false}}},
        SFoundCase{"UndoneCountChangeBelowAHiddenTrunkKeepsAFrondDeleted",
                   EModel::Palm,
                   {{EStep::DeleteNode, {{"Trunk", 0}, {"Fronds", 7}}, "Fronds", "", 0, -1, false},
                    {EStep::DeleteGenerator, {{"Trunk", 0}, {"Dry fronds", 2}}, "Dry fronds", "", 0, 58, false},
                    {EStep::ChangeCount, {{"Trunk", 0}, {"Fronds", 16}}, "Fronds", "", 3, -1, false},
                    {EStep::Hide, {{"Trunk", 0}}, "Trunk", "", 0, -1, false}}},
        SFoundCase{"ShowingAHiddenTrunkAfterLinksAddedKeepsACoconutHidden",
                   EModel::Palm,
                   {{EStep::Hide, {{"Trunk", 0}, {"Coconuts", 7}}, "Coconuts", "", 0, -1, false},
                    {EStep::Hide, {{"Trunk", 0}}, "Trunk", "", 0, -1, false},
                    {EStep::AddLink, {{"Trunk", 0}, {"Coconuts", 0}}, "Fronds", "Coconuts", 0, -1, false},
                    {EStep::AddLink, {}, "Trunk", "Coconuts", 0, -1, false},
                    {EStep::Hide, {{"Trunk", 0}}, "Trunk", "", 0, -1, false}}},
        SFoundCase{
            "UndoneCageLinkDeleteKeepsATopBranchHidden",
            EModel::Gnarled,
            {{EStep::DeleteGenerator,
              {{"Cage", 0}, {"Trunk", 0}, {"Limbs", 2}, {"Branches", 2}, {"Twigs", 3}, {"Leaves", 1}},
              "Leaves",
              "",
              0,
              -1,
              false},
             {EStep::Hide, {{"Cage", 0}, {"Trunk", 0}}, "Trunk", "", 0, -1, false},
             {EStep::Hide, {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 4}}, "Top branches", "", 0, -1, false},
             {EStep::ChangeCount, {{"Cage", 0}, {"Trunk", 0}, {"Top branches", 5}}, "Top branches", "", 1, -1, false},
             {EStep::DeleteLink, {{"Cage", 0}}, "Tree", "Cage", 0, -1, false}}},
        SFoundCase{"SimplifyingAfterAHiddenTrunkWasShownCountsTheEditsThatGo",
                   EModel::Conifer,
                   {{EStep::Hide, {{"Trunk", 0}, {"Boughs", 9}}, "Boughs", "", 0, -1, false},
                    {EStep::ChangeCount, {{"Trunk", 0}}, "Trunk", "", 2, -1, false},
                    {EStep::Hide, {{"Trunk", 0}}, "Trunk", "", 0, -1, false},
                    {EStep::Simplify, {{"Trunk", 0}}, "Boughs", "", 0, -1, false}}},
        SFoundCase{"ReopenedDuringAFocusKeepsAFernEdited",
                   EModel::Patch,
                   {{EStep::BeginFocus, {{"Ivy", 8}, {"Ivy leaves", 31}}, "Ivy leaves", "", 0, -1, false},
                    {EStep::EditNode, {{"Ground", 0}, {"Fern", 6}}, "Fern", "", 39, 57, false},
                    {EStep::ChangeCount, {{"Ground", 0}, {"Fern", 8}}, "Fern", "", 2, -1, false},
                    {EStep::SaveAndReopen,
                     {{"Ground", 0}, {"Fern", 10}, {"Fern fronds", 11}},
                     "Fern fronds",
                     "",
                     0,
                     -1,
                     false}}},
        SFoundCase{"CancelledCountChangeBesideAHiddenNodeLeavesNoStep",
                   EModel::Patch,
                   {{EStep::Hide, {{"Ground", 0}}, "Ground", "", 0, -1, false},
                    {EStep::DeleteLink, {{"Ground", 0}, {"Daisies", 68}}, "Tree", "Ground", 0, 25, true, true},
                    {EStep::ChangeCount, {{"Ground", 0}, {"Daisies", 96}}, "Daisies", "", 3, 25, true}}}),
    NameCase);

// Seeds from QUERCORIA_WAYS_BACK_SEED on, each on the next model, for QUERCORIA_WAYS_BACK_SECONDS; every sequence
// that fails is shrunk and printed as a case.
TEST_F(RandomWaysBack, LongRun)
{
    const int nSeconds = GetSetting("QUERCORIA_WAYS_BACK_SECONDS", 0);
    if (nSeconds <= 0)
        GTEST_SKIP() << "QUERCORIA_WAYS_BACK_SECONDS is not set";
    const int nSteps = GetSetting("QUERCORIA_WAYS_BACK_STEPS", 16);
    const int nLastSeed = GetSetting("QUERCORIA_WAYS_BACK_LAST_SEED", -1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
    int nFailed = 0;
    for (uint32_t uiSeed = uint32_t(GetSetting("QUERCORIA_WAYS_BACK_SEED", 1000));
         std::chrono::steady_clock::now() < end && (nLastSeed < 0 || int(uiSeed) <= nLastSeed); ++uiSeed)
    {
        const int nModel = GetSetting("QUERCORIA_WAYS_BACK_MODEL", -1);
        const EModel eModel = EModel(nModel >= 0 ? nModel % 6 : int(uiSeed % 6));
        std::mt19937 random(uiSeed);
        std::vector<SStep> vSteps;
        const std::string strFaults = Run(eModel, vSteps, &random, nSteps);
        std::printf("seed %u on %s: %s\n", uiSeed, c_apszModels[int(eModel)],
                    strFaults.empty() ? "passed" : ("FAILED" + strFaults + "\nshrinking...").c_str());
        std::fflush(stdout);
        if (strFaults.empty())
            continue;
        ++nFailed;
        const std::vector<SStep> vShrunk = Shrink(eModel, vSteps);
        std::vector<SStep> vReplayed = vShrunk;
        const std::string strShrunk = Run(eModel, vReplayed);
        ADD_FAILURE() << "Seed " << uiSeed << " on model " << int(eModel) << ":" << strFaults
                      << "\nShrunk to:" << Describe(vShrunk) << "\nwhich fails with:" << strShrunk;
    }
    std::printf("%d sequences failed\n", nFailed);
}
