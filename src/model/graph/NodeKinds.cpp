#include "model/graph/NodeKinds.h"

#include "model/nodes/branch/SpineNode.h"
#include "model/nodes/leaf/LeafNode.h"
#include "model/nodes/root/StartNode.h"
#include "model/nodes/subdivision/SubDivNode.h"

namespace
{
template <class TNode>
std::unique_ptr<CNode> Create()
{
    return std::make_unique<TNode>();
}

const SNodeKind c_aNodeKinds[] = {
    {ENodeKind::Start, "CStartNode Template", Create<CStartNode>},
    {ENodeKind::Spine, "CSpineNode Template", Create<CSpineNode>},
    {ENodeKind::Leaf, "CLeafNode Template", Create<CLeafNode>},
    {ENodeKind::Cage, "CCageNode Template", Create<CCageNode>},
    {ENodeKind::SubDiv, "CSubDivNode Template", Create<CSubDivNode>},
};
} // namespace

std::span<const SNodeKind> GetNodeKinds()
{
    return c_aNodeKinds;
}
