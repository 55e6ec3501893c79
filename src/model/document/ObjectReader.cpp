/*
 * Turns XML elements into objects of a model. LoadObjects finds the kind of an element, lets the
 * Resolve method of that kind find or make the object, and then reads its name, flags, extra data
 * and properties into it. Generators and nodes are remembered by identity as they are read, so
 * elements must come after those they refer to: links after generators, nodes after links and
 * after their parent nodes. Materials have to be in the asset library before anything that uses
 * them is read. The read mode decides whether existing objects are looked up and which stored
 * identities are taken on.
 */
#include "model/document/ObjectReader.h"

#include "assets/Assets.h"
#include "framework/app/Messages.h"
#include "framework/files/Paths.h"
#include "framework/math/SmallRandom.h"
#include "framework/properties/EditChoices.h"
#include "model/TreeModel.h"
#include "model/document/PropertyXml.h"
#include "model/forces/CollisionObject.h"
#include "model/forces/ForceObject.h"
#include "model/graph/Generator.h"
#include "model/graph/Link.h"
#include "model/graph/ObjectManager.h"
#include "model/nodes/root/StartNode.h"

namespace
{
constexpr int c_nMaxLevel = 100000;
constexpr int c_nCameraFacingOrientation = 2;

template <class T>
T* FindInList(const COwnedList<T>& vObjects, const SObjectGuid& guid)
{
    const auto it = std::ranges::find(vObjects, guid, &T::GetGuid);
    return it == vObjects.end() ? nullptr : *it;
}

// Compares the element's type with the class name of the generator's template node, so that the
// properties of one kind are not read into another.
bool IsOfKind(const RylXMLInterface& xml, const CGenerator& generator)
{
    return xml.ReadAttributeString("Type") == generator.GetTemplateNode()->GetClassName();
}

// A new generator draws its seeds from the clock. A document that leaves some out must still always grow one tree.
void SetRepeatableSeeds(CGenerator& generator, size_t uiPosition)
{
    // The position alone starts the sequence, so the same place in a file gives the same seeds on
    // each load.
    CSmallRandom random(static_cast<uint32_t>(uiPosition));
    for (RylProperty* pProperty : generator.GetProperties())
    {
        if (pProperty->GetName().starts_with("Random Seeds:") && pProperty->GetType() == RylPropertyType::Integer)
            pProperty->SetInt(random.Next());
    }
}

// Older documents have a switch for what is now one of the orientations.
void UpgradeLeafOrientation(CGenerator& generator)
{
    const RylProperty* pFaceCamera = generator.FindProperty("Meshes:Face camera");
    RylProperty* pOrientation = generator.FindProperty("Meshes:Orientation");
    if (generator.GetTemplateNode()->IsLeafNode() && pFaceCamera && pOrientation && pFaceCamera->GetBool())
        pOrientation->SetInt(c_nCameraFacingOrientation);
}

// A node that undo brings back returns to its place among its generator's other children.
void MoveToOwnPlace(CNode& node)
{
    CNode* pParent = node.GetParentNode();
    if (!pParent)
        return;
    for (CNode* pSibling : pParent->GetChildNodes())
    {
        // Siblings of one generator stand in rising order of their seed numbers. Among 1, 2 and 5,
        // a node with 4 goes to the place of 5; if no sibling has an equal or higher number, the
        // node stays where it was added.
        if (pSibling != &node && pSibling->GetGenerator() == node.GetGenerator() &&
            pSibling->GetSeedId() >= node.GetSeedId())
        {
            pParent->InsertChild(&node, pSibling);
            // The insertion changes the list that this loop walks, so the loop must not go on
            // after it.
            break;
        }
    }
    pParent->SetChildrenDirty();
}
} // namespace

RylPropertyContainer* CObjectReader::LoadObjects(RylXMLInterface& xml)
{
    const std::optional<EObjectKind> eKind = GetKindOfElement(xml.GetCurrentName());
    if (!eKind)
    {
        Printf("<error>Unknown object [%s] found in XML file.\n", xml.GetCurrentName());
        return nullptr;
    }

    const auto [pObject, bCreated] = Resolve(xml, *eKind);
    // Resolve has already printed its warning, if it has one for the case. Some elements are
    // dropped silently, such as a node whose generator is not found.
    if (!pObject)
        return nullptr;

    ReadCommonPart(xml, *pObject, *eKind);
    ReadValues(xml, *pObject, *eKind, /*bKeepGeneration=*/false);
    // This waits for ReadValues, so that the place is chosen by the seed number the node ends up
    // with.
    if (bCreated && eKind == EObjectKind::Node && m_eMode == EReadMode::Restore)
        MoveToOwnPlace(static_cast<CNode&>(*pObject));
    // Null does not mean failure: an object that was there already has been read into as well.
    return bCreated ? pObject : nullptr;
}

void CObjectReader::LoadInto(RylXMLInterface& xml, CGenerator& target)
{
    // Leaves out ReadCommonPart, so the target keeps its own name, hidden flags and extra data. An
    // element of another kind changes nothing.
    if (IsOfKind(xml, target))
        ReadValues(xml, target, EObjectKind::Generator, /*bKeepGeneration=*/true);
}

// ---- Finding or making the object ----

CObjectReader::SResolved CObjectReader::Resolve(RylXMLInterface& xml, EObjectKind eKind)
{
    switch (eKind)
    {
    case EObjectKind::Force:
    case EObjectKind::CollisionObject:
        return ResolveSceneObject(xml, eKind);
    case EObjectKind::Generator:
        return ResolveGenerator(xml);
    case EObjectKind::Link:
        return ResolveLink(xml);
    case EObjectKind::Node:
        return ResolveNode(xml);
    default:
        return ResolveSingleObject(xml, eKind);
    }
}

// A document keeps the identities of the objects of which a model has one, so that it is written as it was read.
CObjectReader::SResolved CObjectReader::ResolveSingleObject(const RylXMLInterface& xml, EObjectKind eKind)
{
    RylPropertyContainer* pObject = GetSingleObject(m_model, eKind);
    // Only a load takes the stored identity on. A file without one leaves the object's own in
    // place.
    if (const SObjectGuid guid = ReadGuid(xml); pObject && m_eMode == EReadMode::Load && !guid.IsNull())
        pObject->SetGuid(guid);
    return {pObject};
}

CObjectReader::SResolved CObjectReader::ResolveSceneObject(const RylXMLInterface& xml, EObjectKind eKind)
{
    if (RylPropertyContainer* pExisting = FindExisting(xml, eKind))
        return {pExisting};

    RylDisplayObject* pObject = nullptr;
    if (eKind == EObjectKind::Force)
        pObject = CreateForce(&m_model);
    else
        pObject = CreateCollisionObject(&m_model);
    // Without the old identity, later undo steps could not find this object again. In the other
    // modes it keeps the one it was made with.
    if (m_eMode == EReadMode::Restore)
        pObject->SetGuid(ReadGuid(xml));
    m_model.GetOwner().AddSceneObject(pObject);
    return {pObject, true};
}

CObjectReader::SResolved CObjectReader::ResolveGenerator(const RylXMLInterface& xml)
{
    const std::string strType = xml.ReadAttributeString("Type");
    CNode* pTemplate = m_model.FindNodeTemplate(strType);
    if (!pTemplate)
    {
        Printf("<warning>The generator '%s' is of no known type ('%s') and is ignored.\n",
               ShowInMessage(xml.ReadText("Name")), ShowInMessage(strType));
        return {};
    }
    auto* pGenerator = static_cast<CGenerator*>(FindExisting(xml, EObjectKind::Generator));
    const bool bCreate = !pGenerator;
    const bool bRoot = dynamic_cast<CStartNode*>(pTemplate) != nullptr;
    // A model has one root generator. Another one from a file or the clipboard is dropped without
    // a message, and it is not entered in m_mapGenerators.
    if (bCreate && bRoot && m_model.GetTreeGenerator())
        return {};

    if (bCreate)
    {
        pGenerator = CreateGenerator(&m_model, pTemplate);
        if (const SObjectGuid guid = ReadGuid(xml); m_eMode != EReadMode::Copy && !guid.IsNull())
            pGenerator->SetGuid(guid);
        // Must come before the properties are read, so that seeds stored in the document replace
        // these.
        if (m_eMode == EReadMode::Load)
            SetRepeatableSeeds(*pGenerator, m_model.m_vGenerators.size());
    }
    // The key is the identity as written in the source, even if the generator has a new one. In a
    // copy, links thus find the new generators by their old identities. An empty text is never
    // entered, so a missing reference finds nothing here.
    if (const std::string_view strGuid = xml.ReadText("GUID"); !strGuid.empty())
        m_mapGenerators[std::string(strGuid)] = pGenerator;
    else if (m_eMode == EReadMode::Load) // a template of one generator needs no identity
        Printf("<warning>The generator '%s' has no GUID, so the links and nodes of the file cannot name it.\n",
               xml.ReadText("Name"));
    // Without a stored level the root gets 0 and any other generator 1. Stored levels are brought
    // into the range, so -3 becomes 0.
    pGenerator->SetLevel(std::clamp(xml.ReadInt("Level", bRoot ? 0 : 1), 0, c_nMaxLevel));
    return {pGenerator, bCreate};
}

CObjectReader::SResolved CObjectReader::ResolveLink(const RylXMLInterface& xml)
{
    CGenerator* pSource = FindGenerator(xml, "SourceGUID");
    CGenerator* pTarget = FindGenerator(xml, "TargetGUID");
    if (!pSource || !pTarget)
    {
        if (m_eMode == EReadMode::Load)
        {
            ++m_nLinksToNobody;
            for (const auto& [pFound, pszReference] : {std::pair{pSource, "SourceGUID"}, {pTarget, "TargetGUID"}})
            {
                constexpr size_t c_uiNamed = 3;
                const std::string strMissing(xml.ReadText(pszReference));
                // The set takes each missing identity once, and the first three also go into the
                // list. With five different ones missing, three can be named and two are counted
                // as others. A link lacking both ends adds up to two identities but counts as one
                // link.
                if (!pFound && m_setMissingGenerators.insert(strMissing).second &&
                    m_vFirstMissingGenerators.size() < c_uiNamed)
                    m_vFirstMissingGenerators.push_back(strMissing);
            }
        }
        return {};
    }

    // Found only when restoring. An existing link skips the test for repeats, since it would meet
    // itself there.
    auto* pLink = static_cast<CLink*>(FindExisting(xml, EObjectKind::Link));
    // A second link between the same two generators would only grow the target's nodes on the source's once more.
    if (!pLink && m_model.AreLinked(pSource, pTarget))
    {
        // exchange gives the old value and sets the flag, so only the first repeated link is
        // reported.
        if (!std::exchange(m_bWarnedOfRepeatedLink, true))
            Printf("<warning>The link from '%s' to '%s' repeats one that is there already and was dropped, as are any "
                   "other repeated links.\n",
                   pSource->GetName(), pTarget->GetName());
        return {};
    }
    // A new link belongs to this pointer until AddLink takes it over, so a link whose ends are
    // refused is deleted on return.
    std::unique_ptr<CLink> pNewLink = pLink ? nullptr : std::make_unique<CLink>(&m_model);
    if (!(pLink ? pLink : pNewLink.get())->SetEnds(pSource, pTarget))
    {
        Printf("<warning>The link from '%s' to '%s' would make a generator grow on itself and was dropped.\n",
               pSource->GetName(), pTarget->GetName());
        return {};
    }

    // The source's nodes have to grow their children anew, whether the link is new or was given
    // other ends.
    pSource->DirtyNodeChildren();
    if (pLink)
        return {pLink};
    if (m_eMode == EReadMode::Restore)
        pNewLink->SetGuid(ReadGuid(xml));
    return {m_model.AddLink(std::move(pNewLink)), true};
}

CObjectReader::SResolved CObjectReader::ResolveNode(const RylXMLInterface& xml)
{
    CGenerator* pGenerator = FindGenerator(xml, "GeneratorGUID");
    if (!pGenerator || !IsOfKind(xml, *pGenerator))
        return {};

    // This look-up also fills m_mapNodes from the model before CreateNode enters the first new
    // node. Otherwise the map would no longer be empty and the model's older nodes would never be
    // added.
    if (CNode* pExisting = FindNodeByGuid(ReadGuid(xml)))
    {
        if (m_eMode == EReadMode::Load && !std::exchange(m_bWarnedOfRepeatedNode, true))
            Printf(
                "<warning>A node of '%s' has the identity of one read before and was dropped, as are any other nodes "
                "that repeat one.\n",
                pGenerator->GetName());
        // Only a restore may read into a node that is there, and only if it still belongs to the
        // same generator. In all other cases the element is dropped.
        return {m_eMode == EReadMode::Restore && pExisting->GetGenerator() == pGenerator ? pExisting : nullptr};
    }
    return {CreateNode(xml, *pGenerator), true};
}

// Null for a second root, and for a node on a parent that its generator does not grow on.
CNode* CObjectReader::CreateNode(const RylXMLInterface& xml, CGenerator& generator)
{
    CNode* pNode = nullptr;
    if (generator.IsRootGenerator())
    {
        if (m_model.m_pRootNode)
            return nullptr;
        m_model.CreateRootNode(&generator);
        pNode = m_model.m_pRootNode;
        // The root names the model as its parent. Taking that identity on keeps the file as it was.
        if (const SObjectGuid model = ReadGuid(xml, "ParentGUID"); m_eMode == EReadMode::Load && !model.IsNull())
            m_model.SetGuid(model);
    }
    else
    {
        // The parent must already be in the model or have been read earlier. A child that stands
        // before its parent is dropped.
        CNode* pParent = FindNodeByGuid(ReadGuid(xml, "ParentGUID"));
        if (!pParent || !m_model.AreLinked(pParent->GetGenerator(), &generator))
            return nullptr;
        // The node needs both entries: the parent's list of children and the generator's list of
        // nodes, which FindNodeByGuid goes through.
        pNode = generator.CreateNode();
        pParent->AddChild(pNode);
        generator.AddNode(pNode);
    }

    if (const SObjectGuid guid = ReadGuid(xml); !guid.IsNull())
    {
        pNode->SetGuid(guid);
        // A file that stores no numbers still names each generated node by its place.
        if (const CNode* pParent = pNode->GetParentNode())
        {
            // The number is worked out from the parent, the generator and the identity. If none
            // fits, the node keeps the number it has.
            if (const std::optional<uint32_t> uiNumber = FindNodeNumber(*pParent, generator, guid))
                pNode->SetSeedId(*uiNumber);
        }
    }
    // Entered after SetGuid, so that children find the node under its final identity.
    m_mapNodes.emplace(pNode->GetGuid(), pNode);
    return pNode;
}

// ---- Reading it ----

void CObjectReader::ReadCommonPart(RylXMLInterface& xml, RylPropertyContainer& object, EObjectKind eKind)
{
    // An empty or missing name leaves the present one.
    if (const std::string strName = xml.ReadString("Name"); !strName.empty())
        object.SetName(strName);
    if (eKind != EObjectKind::Window)
    {
        auto& sceneObject = static_cast<RylNode&>(object);
        // A missing flag reads as false, so restoring an element without it shows the object
        // again.
        sceneObject.SetHidden(xml.ReadBool("Hidden", false));
        sceneObject.SetIsolateHidden(xml.ReadBool("IsolateHidden", false));
    }

    // The asset library's records stand directly in its element.
    if (eKind == EObjectKind::Assets)
    {
        const CXmlFence fence(xml);
        object.ReadXml(xml);
    }
    else if (const auto extra = CXmlScope::Enter(xml, "Extra"))
    {
        // Declared inside the scope of "Extra", the fence ends first and brings the cursor back
        // before the scope is left.
        const CXmlFence fence(xml);
        object.ReadXml(xml);
    }
}

void CObjectReader::ReadValues(RylXMLInterface& xml, RylPropertyContainer& object, EObjectKind eKind,
                               bool bKeepGeneration)
{
    // Gives the material ID to use for a stored one. If a map is set, the ID is translated first,
    // and the result must then exist in the model's assets. With a map of 3 to 12, a stored 3
    // becomes 12 if the model has that material, while a stored 4 becomes c_nNoMaterialId. Nodes
    // may also hold c_nNoAsset, which is kept.
    const auto ReadMaterial = [&](int nId) {
        if (m_mapMaterialIds)
        {
            const auto it = m_mapMaterialIds->find(nId);
            nId = it == m_mapMaterialIds->end() ? c_nNoMaterialId : it->second;
        }
        const bool bValid =
            m_model.GetAssets().FindMaterial(nId) || (eKind == EObjectKind::Node && nId == EditChoice::c_nNoAsset);
        return bValid ? nId : c_nNoMaterialId;
    };
    ReadProperties(object, xml, {ReadMaterial, bKeepGeneration});

    if (eKind == EObjectKind::Node)
    {
        auto& node = static_cast<CNode&>(object);
        // Runs after the properties are in, for new and restored nodes alike.
        node.GetGenerator()->InitializeNode(&node, /*bForces=*/false, /*bFull=*/true);
    }
    else if (eKind == EObjectKind::Generator)
        UpgradeLeafOrientation(static_cast<CGenerator&>(object));
    // Comes last, so that the object refreshes itself from its complete values.
    object.Refresh();
}

// ---- Look-ups ----

RylPropertyContainer* CObjectReader::FindByGuid(EObjectKind eKind, const SObjectGuid& guid)
{
    switch (eKind)
    {
    case EObjectKind::Force:
        return FindInList(m_model.m_vForceObjects, guid);
    case EObjectKind::Generator:
        return FindInList(m_model.m_vGenerators, guid);
    case EObjectKind::Link:
        return FindInList(m_model.m_vLinks, guid);
    case EObjectKind::Node:
        return FindNodeByGuid(guid);
    case EObjectKind::CollisionObject:
        return FindInList(m_model.m_vCollisionObjects, guid);
    default:
        // A model has one object of each of these kinds, so the identity is not compared.
        return GetSingleObject(m_model, eKind);
    }
}

RylPropertyContainer* CObjectReader::FindExisting(const RylXMLInterface& xml, EObjectKind eKind)
{
    // Copy and load never look for an existing object here, so their elements make new ones.
    return m_eMode == EReadMode::Restore ? FindByGuid(eKind, ReadGuid(xml)) : nullptr;
}

CGenerator* CObjectReader::FindGenerator(const RylXMLInterface& xml, const char* pszReference)
{
    if (const auto it = m_mapGenerators.find(xml.ReadText(pszReference)); it != m_mapGenerators.end())
        return it->second;
    // An undo step may hold a link or node without its generator, which is then looked for in the
    // model. In the other modes such a reference finds nothing.
    return m_eMode == EReadMode::Restore ? FindInList(m_model.m_vGenerators, ReadGuid(xml, pszReference)) : nullptr;
}

CNode* CObjectReader::FindNodeByGuid(const SObjectGuid& guid)
{
    // Filled once, so that the nodes of a large file are not searched for one by one. While the
    // model has no nodes the map stays empty and is tried again at the next look-up.
    if (m_mapNodes.empty())
    {
        for (const CGenerator* pGenerator : m_model.m_vGenerators)
        {
            for (CNode* pNode : pGenerator->GetNodes())
                m_mapNodes.emplace(pNode->GetGuid(), pNode);
        }
    }
    const auto it = m_mapNodes.find(guid);
    return it == m_mapNodes.end() ? nullptr : it->second;
}
