/*
 * Parses the input with pugixml, makes one to three random changes to its tree and writes the
 * result back over the input. All choices come from one generator seeded by the caller, so the
 * same input and seed repeat the same tree changes. The handles to elements, leaves and attributes
 * are gathered anew before each change, because an earlier one may have removed nodes. One input
 * in five or so, and any that does not parse, does not change or grows past the limit, goes to
 * libFuzzer's own mutation with its bytes still untouched.
 */
#include "XmlMutator.h"

#include "FuzzValues.h"

#include <array>
#include <cstring>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t* pData, size_t uiSize, size_t uiMaxSize);

namespace
{
// The handles point into the document and own nothing, so they hold only until their node is
// removed.
struct SNodes
{
    std::vector<pugi::xml_node> m_vElements;
    std::vector<pugi::xml_node> m_vLeaves; // elements whose only child is text
    std::vector<pugi::xml_attribute> m_vAttributes;
};

SNodes Collect(pugi::xml_node root)
{
    SNodes nodes;
    struct SWalker : pugi::xml_tree_walker
    {
        SNodes* m_pNodes = nullptr;
        // Returning false would end the whole walk, so nodes that are not elements are passed over
        // with true.
        bool for_each(pugi::xml_node& node) override
        {
            if (node.type() != pugi::node_element)
                return true;
            m_pNodes->m_vElements.push_back(node);
            // An element without children counts as a leaf too, so that it can be given a value.
            // Only the first child is looked at, so text followed by elements also qualifies.
            if (node.first_child().type() == pugi::node_pcdata || !node.first_child())
                m_pNodes->m_vLeaves.push_back(node);
            for (pugi::xml_attribute attribute : node.attributes())
                m_pNodes->m_vAttributes.push_back(attribute);
            return true;
        }
    } walker;
    walker.m_pNodes = &nodes;
    root.traverse(walker);
    return nodes;
}

template <typename T>
T Pick(const std::vector<T>& v, std::minstd_rand& random)
{
    // The list must not be empty, as the remainder would divide by zero; callers check this first.
    return v[random() % v.size()];
}

// One change to the tree; false when it found nothing to change.
bool MutateOnce(pugi::xml_document& document, std::minstd_rand& random)
{
    const SNodes nodes = Collect(document);
    // With the root alone, the changes that copy, move or remove an element would have nothing to
    // work on.
    if (nodes.m_vElements.size() < 2)
        return false;
    switch (random() % 9)
    {
    case 0: // an extreme value
    case 1:
        if (nodes.m_vLeaves.empty())
            return false;
        Pick(nodes.m_vLeaves, random).text().set(c_apszExtremeValues[random() % c_apszExtremeValues.size()]);
        return true;
    case 2: // a value, identity or link taken from another element of the same name, or of any name
    {
        if (nodes.m_vLeaves.size() < 2)
            return false;
        pugi::xml_node target = Pick(nodes.m_vLeaves, random);
        std::vector<pugi::xml_node> vSameName;
        for (pugi::xml_node node : nodes.m_vLeaves)
            if (std::strcmp(node.name(), target.name()) == 0)
                vSameName.push_back(node);
        // Three times in four the source shares the target's name. That list holds at least the
        // target itself, so it is never empty, and the source may turn out to be the target.
        const pugi::xml_node source = random() % 4 ? Pick(vSameName, random) : Pick(nodes.m_vLeaves, random);
        // The copy keeps the text alive while set replaces it, as both may be the same node.
        target.text().set(std::string(source.text().get()).c_str());
        return true;
    }
    case 3: // a number scaled or negated
    {
        if (nodes.m_vLeaves.empty())
            return false;
        pugi::xml_node target = Pick(nodes.m_vLeaves, random);
        // A leaf without text counts as 1, so the factor itself becomes its value.
        const double dValue = target.text().as_double(1.0);
        constexpr std::array c_adFactors = {-1.0, 10.0, 1000.0, 1e6, 0.0, 0.001, 1e30};
        target.text().set(dValue * c_adFactors[random() % c_adFactors.size()]);
        return true;
    }
    case 4: // an element twice, so that counts and identities repeat
    {
        pugi::xml_node node = Pick(nodes.m_vElements, random);
        // The root is left alone, since a copy beside it would give the document two roots.
        if (node == document.document_element())
            return false;
        node.parent().insert_copy_after(node, node);
        return true;
    }
    case 5: // an element gone
    {
        pugi::xml_node node = Pick(nodes.m_vElements, random);
        if (node == document.document_element())
            return false;
        node.parent().remove_child(node);
        return true;
    }
    case 6: // an element moved under another, where it may mean something else
    {
        pugi::xml_node node = Pick(nodes.m_vElements, random);
        pugi::xml_node parent = Pick(nodes.m_vElements, random);
        if (node == document.document_element())
            return false;
        // Climbs from the new parent to the top. Meeting the node on the way means that the parent
        // is the node or lies inside it, and removing the node would then take the new copy along.
        for (pugi::xml_node up = parent; up; up = up.parent())
            if (up == node)
                return false;
        // The copy comes first, as the node must still exist to be copied.
        parent.append_copy(node);
        node.parent().remove_child(node);
        return true;
    }
    case 7: // an attribute, such as a type or a version, taken from another or made extreme
    {
        if (nodes.m_vAttributes.empty())
            return false;
        pugi::xml_attribute target = Pick(nodes.m_vAttributes, random);
        if (random() % 2)
            target.set_value(std::string(Pick(nodes.m_vAttributes, random).value()).c_str());
        else
            target.set_value(c_apszExtremeValues[random() % c_apszExtremeValues.size()]);
        return true;
    }
    default: // a subtree copied elsewhere, for a list that grows by whole entries
    {
        pugi::xml_node node = Pick(nodes.m_vElements, random);
        if (node == document.document_element())
            return false;
        // Nothing is removed here, so unlike the move above the target may lie inside the copied
        // element.
        Pick(nodes.m_vElements, random).append_copy(node);
        return true;
    }
    }
}

struct SStringWriter : pugi::xml_writer
{
    std::string m_strText;
    // The writer hands over the document in pieces, so each is appended.
    void write(const void* pData, size_t uiSize) override { m_strText.append(static_cast<const char*>(pData), uiSize); }
};
} // namespace

size_t MutateXml(uint8_t* pData, size_t uiSize, size_t uiMaxSize, unsigned int uiSeed)
{
    std::minstd_rand random(uiSeed);
    pugi::xml_document document;
    if (random() % 5 == 0 || !document.load_buffer(pData, uiSize))
        return LLVMFuzzerMutate(pData, uiSize, uiMaxSize);

    const int nChanges = 1 + static_cast<int>(random() % 3);
    bool bChanged = false;
    // The call stands before the ||, so each round runs; the other way round, the first success
    // would skip the rest.
    for (int i = 0; i < nChanges; ++i)
        bChanged = MutateOnce(document, random) || bChanged;
    if (!bChanged)
        return LLVMFuzzerMutate(pData, uiSize, uiMaxSize);

    SStringWriter writer;
    document.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    // Checked before the copy, since the buffer has room for no more than uiMaxSize bytes.
    if (writer.m_strText.size() > uiMaxSize)
        return LLVMFuzzerMutate(pData, uiSize, uiMaxSize);
    std::memcpy(pData, writer.m_strText.data(), writer.m_strText.size());
    return writer.m_strText.size();
}
