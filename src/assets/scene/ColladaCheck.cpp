/*
 * Parses the XML and puts it through a row of checks; the first that fails supplies the message,
 * and nullopt means that none did. The order counts: index lists are confirmed to hold whole
 * numbers before later checks convert them, and value lists must have a count before
 * CAccessorCheck compares against it. The checks follow ids and urls through the one parsed
 * document and leave it unchanged.
 */
#include "assets/scene/ColladaCheck.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Assimp never gets past any other character, and stores zeros until memory runs out. It takes no index as signed.
bool HoldsOnlyIndices(const pugi::xpath_node& list)
{
    return std::string_view(list.node().text().get()).find_first_not_of("0123456789 \t\r\n") == std::string_view::npos;
}

std::vector<long long> IndicesOf(const pugi::xml_node& list)
{
    std::vector<long long> vIndices;
    std::istringstream stream(list.text().get());
    // Stops at the first number that does not fit a long long, so such a list comes out short.
    for (long long n; stream >> n;)
        vIndices.push_back(n);
    return vIndices;
}

// The points of the geometry that a skin deforms, as its positions' accessor counts them; -1 when unknown.
long long CountSkinnedPoints(const pugi::xml_document& document, const pugi::xml_node& skin)
{
    const auto FindById = [&](std::string_view strUrl) {
        const std::string_view strId = strUrl.substr(strUrl.starts_with('#'));
        // pugixml gives an empty value for a missing id, so an empty name would match the first
        // node without one.
        if (strId.empty())
            return pugi::xml_node();
        return document.find_node([&](const pugi::xml_node& node) { return strId == node.attribute("id").value(); });
    };
    // The way leads from the skin to its geometry, to the source of the positions and to that
    // source's accessor. A null pugixml node yields null children, so a broken link on the way
    // ends in -1.
    const pugi::xml_node mesh = FindById(skin.attribute("source").value()).child("mesh");
    const pugi::xml_node vertices = mesh.child("vertices");
    const pugi::xml_node position = vertices.find_child_by_attribute("input", "semantic", "POSITION");
    const pugi::xml_node accessor = FindById(position.attribute("source").value()).select_node(".//accessor").node();
    return accessor ? accessor.attribute("count").as_llong(-1) : -1;
}

// Assimp takes a weight list's counts on trust: one entry for each point, and pairs enough for the entries.
bool WeightsFitTheirSkin(const pugi::xml_document& document, const pugi::xpath_node& skin)
{
    const pugi::xml_node weights = skin.node().child("vertex_weights");
    if (!weights)
        return true;
    // Larger numbers than these stand for no real skin, and would overflow below.
    constexpr long long c_nLargest = std::numeric_limits<int32_t>::max();
    long long nStride = 0;
    // An entry is as wide as the largest offset plus one: offsets 0 and 1 make it 2. Inputs may
    // share an offset, so their number would not do.
    for (const pugi::xml_node input : weights.children("input"))
        nStride = std::max(nStride, input.attribute("offset").as_llong() + 1);

    const std::vector<long long> vCounts = IndicesOf(weights.child("vcount"));
    long long nEntries = 0;
    for (const long long nCount : vCounts)
        nEntries += std::min(nCount, c_nLargest);
    // With both at most 2^31 - 1, the product below stays under 2^62.
    if (nStride > c_nLargest || nEntries > c_nLargest)
        return false;
    const long long nPoints = CountSkinnedPoints(document, skin.node());
    // For a vcount of "2 1" and a stride of 2, the count has to be 2 and v has to hold 6 numbers.
    // An unknown number of points is not compared.
    return weights.attribute("count").as_llong() == std::ssize(vCounts) &&
           (nPoints < 0 || nPoints == std::ssize(vCounts)) &&
           nEntries * nStride == std::ssize(IndicesOf(weights.child("v")));
}

// Assimp sizes its lists by whatever a count says.
bool IsCount(const pugi::xpath_node& count)
{
    return std::string_view(count.attribute().value()).find_first_not_of("0123456789 ") == std::string_view::npos;
}

// Assimp reads as many values as the count says into a list that it sizes by the count, which has to be there.
bool HasCount(const pugi::xpath_node& list)
{
    return !list.node().attribute("count").empty();
}

// Assimp checks the indices against an accessor's count, but not the accessor against the values that it reads.
class CAccessorCheck
{
public:
    explicit CAccessorCheck(const pugi::xml_document& document)
    {
        for (const pugi::xpath_node& list : document.select_nodes(c_pszValueLists))
            m_mValueCounts[list.node().attribute("id").value()] = list.node().attribute("count").as_llong();
    }

    bool StaysWithinItsValues(const pugi::xpath_node& accessor) const
    {
        const pugi::xml_node node = accessor.node();
        const std::string_view strSource = node.attribute("source").value();
        const auto itValues = m_mValueCounts.find(strSource.substr(strSource.starts_with('#')));
        const long long nCount = node.attribute("count").as_llong();
        // A source that is not one of the lists, or an accessor that reads nothing, is not judged
        // here.
        if (itValues == m_mValueCounts.end() || nCount <= 0)
            return true;

        const long long nStride = node.attribute("stride").as_llong(1);
        const long long nOffset = node.attribute("offset").as_llong(0);
        const auto params = node.children("param");
        const long long nParams = std::distance(params.begin(), params.end());
        constexpr long long c_nLargest = std::numeric_limits<int32_t>::max();
        // Keeps the product and the sum below within a long long.
        if (nStride < 0 || nStride > c_nLargest || nOffset < 0 || nOffset > c_nLargest || nCount > c_nLargest)
            return false;
        // The last element starts at the offset plus count - 1 strides and takes the wider of
        // stride and params. A count of 4 with a stride of 3 needs 9 + 3 = 12 values; a count of 5
        // needs 15.
        return nOffset + nStride * (nCount - 1) + std::max({nStride, nParams, 1LL}) <= itValues->second;
    }

    static constexpr const char* c_pszValueLists =
        "//float_array | //int_array | //bool_array | //Name_array | //IDREF_array | //SIDREF_array";

private:
    std::map<std::string, long long, std::less<>> m_mValueCounts;
};

// Each pair of a skin's list names one of its joints and one of its weights; Assimp checks neither.
bool NamesOwnJointsAndWeights(const pugi::xpath_node& skin)
{
    const pugi::xml_node weights = skin.node().child("vertex_weights");
    const auto CountOf = [&](const char* pszSemantic) {
        const std::string strUrl = weights.find_child_by_attribute("semantic", pszSemantic).attribute("source").value();
        // Steps over the '#' of the url and looks among the skin's own children. When nothing is
        // found, the largest number comes back, so the source sets no limit.
        const pugi::xml_node source = skin.node().find_child_by_attribute("id", strUrl.c_str() + !strUrl.empty());
        return source.select_node("*/@count").attribute().as_llong(std::numeric_limits<long long>::max());
    };
    const long long nJoints = CountOf("JOINT");
    const long long nWeights = CountOf("WEIGHT");

    std::istringstream pairs(weights.child("v").text().get());
    // Reads the list as joint and weight in turn. Indices start at 0, so with 4 joints the number
    // 4 is already too large.
    for (long long nJoint, nWeight; pairs >> nJoint >> nWeight;)
    {
        if (nJoint >= nJoints || nWeight >= nWeights)
            return false;
    }
    return true;
}

// Assimp expands instances by recursion, which a node that contains itself never ends.
class CInstanceCycleSearch
{
public:
    explicit CInstanceCycleSearch(const pugi::xml_document& document)
    {
        // The key carries the '#', so that an instance's url can be looked up as it stands.
        // emplace keeps the first of several nodes with the same id.
        for (const pugi::xpath_node& node : document.select_nodes("//node[@id] | //visual_scene[@id]"))
            m_mNodesByUrl.emplace(std::string("#") + node.node().attribute("id").value(), node.node());
    }

    bool FindsCycle()
    {
        // Plain nesting cannot loop, so a cycle has to enter some node through its id, and
        // starting from the nodes that have one is enough.
        return std::ranges::any_of(m_mNodesByUrl, [this](const auto& entry) { return LeadsToCycle(entry.second); });
    }

private:
    bool LeadsToCycle(pugi::xml_node node)
    {
        // A node that was met before is either still on the path, which closes a cycle, or done
        // and known to lead to none. Nodes are thus expanded once, however many instances refer to
        // them.
        const auto [itVisit, bFirstVisit] = m_mOnPath.emplace(node, true);
        if (!bFirstVisit)
            return itVisit->second;

        for (const pugi::xml_node child : node.children("node"))
        {
            if (LeadsToCycle(child))
                return true;
        }
        for (const pugi::xml_node instance : node.children("instance_node"))
        {
            const auto itTarget = m_mNodesByUrl.find(instance.attribute("url").value());
            if (itTarget != m_mNodesByUrl.end() && LeadsToCycle(itTarget->second))
                return true;
        }
        // The iterator still holds, as insertions into a std::map during the recursion do not move
        // its entries.
        itVisit->second = false;
        return false;
    }

    std::map<std::string, pugi::xml_node> m_mNodesByUrl;
    std::map<pugi::xml_node, bool> m_mOnPath; // of the nodes visited so far
};

} // namespace

std::optional<std::string> FindColladaFault(std::string_view file)
{
    pugi::xml_document document;
    if (!document.load_buffer(file.data(), file.size()))
        return std::nullopt;

    if (!std::ranges::all_of(document.select_nodes("//geometry//p | //geometry//vcount | //skin//v | //skin//vcount"),
                             HoldsOnlyIndices))
        return "a list of indices holds something other than whole numbers";
    if (!std::ranges::all_of(document.select_nodes("//geometry//@count | //skin//@count"), IsCount))
        return "a count is negative or not a number";
    if (!std::ranges::all_of(document.select_nodes(CAccessorCheck::c_pszValueLists), HasCount))
        return "a list of values does not say how many it holds";
    const CAccessorCheck accessors(document);
    if (!std::ranges::all_of(document.select_nodes("//accessor"), [&](const pugi::xpath_node& accessor) {
            return accessors.StaysWithinItsValues(accessor);
        }))
        return "an accessor reaches beyond its list of values";
    if (!std::ranges::all_of(document.select_nodes("//skin"), NamesOwnJointsAndWeights))
        return "a skin names a joint or a weight that it does not have";
    if (!std::ranges::all_of(document.select_nodes("//skin"),
                             [&](const pugi::xpath_node& skin) { return WeightsFitTheirSkin(document, skin); }))
        return "a skin's weights do not fit its points";
    if (CInstanceCycleSearch(document).FindsCycle())
        return "a node is an instance of itself";
    return std::nullopt;
}
