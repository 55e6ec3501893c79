/*
 * Pairs the node kinds with a template name and a factory that default-constructs the node, and
 * hands the table out as a read-only span.
 */
#include "model/graph/NodeKinds.h"

#include "model/nodes/branch/SpineNode.h"
#include "model/nodes/leaf/LeafNode.h"
#include "model/nodes/proxy/ProxyNode.h"
#include "model/nodes/root/StartNode.h"
#include "model/nodes/subdivision/SubDivNode.h"
#include "model/nodes/zone/ZoneNode.h"

namespace
{
template <class TNode>
std::unique_ptr<CNode> Create()
{
    return std::make_unique<TNode>();
}

// The rows stay in the order of the enum, whose value is also the template's index: Zone is 3 and
// comes fourth.
const SNodeKind c_aNodeKinds[] = {
    {ENodeKind::Start, "CStartNode Template", Create<CStartNode>},
    {ENodeKind::Spine, "CSpineNode Template", Create<CSpineNode>},
    {ENodeKind::Leaf, "CLeafNode Template", Create<CLeafNode>},
    {ENodeKind::Zone, "CZoneNode Template", Create<CZoneNode>},
    {ENodeKind::Proxy, "CProxyNode Template", Create<CProxyNode>},
    {ENodeKind::Cage, "CCageNode Template", Create<CCageNode>},
    {ENodeKind::SubDiv, "CSubDivNode Template", Create<CSubDivNode>},
};
} // namespace

std::span<const SNodeKind> GetNodeKinds()
{
    return c_aNodeKinds;
}
