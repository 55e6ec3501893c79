// An ordered map whose nodes are the blocks of one pool. The tree is not balanced: it is meant for small tables.
#pragma once

#include "core/BlockPool.h"

#include <type_traits>

namespace Quercoria
{

template <class T>
struct CLess
{
    bool operator()(const T& a, const T& b) const { return a < b; }
};

template <class TKey, class TValue, class TLess = CLess<TKey>>
class CMap
{
public:
    explicit CMap(size_t uiReserve = 0) { m_cPool.Reserve(uiReserve); }

    size_t GetSize() const { return m_uiSize; }

    // The results of Find and Insert hold until the next insertion.
    TValue* Find(const TKey& key)
    {
        const size_t uiNode = FindLink(key);
        return uiNode == CBlockPool::c_uiNoBlock ? nullptr : &Node(uiNode).m_value;
    }

    // Replaces the value of a key that is present; null when there is no memory.
    TValue* Insert(TKey key, TValue value)
    {
        if (TValue* pValue = Find(key))
            return &(*pValue = value);

        const size_t uiNode = m_cPool.GrabBlock();
        if (uiNode == CBlockPool::c_uiNoBlock)
            return nullptr;

        SNode* pNode = new (m_cPool.Resolve(uiNode)) SNode{key, value};
        FindLink(key) = uiNode;
        ++m_uiSize;
        return &pNode->m_value;
    }

    void Clear()
    {
        ReleaseSubtree(std::exchange(m_uiRoot, CBlockPool::c_uiNoBlock));
        m_uiSize = 0;
    }

private:
    struct SNode
    {
        TKey m_key;
        TValue m_value;
        size_t m_uiLeft = CBlockPool::c_uiNoBlock;
        size_t m_uiRight = CBlockPool::c_uiNoBlock;
    };
    static_assert(std::is_trivially_copyable_v<SNode>, "the pool moves nodes as bytes");

    SNode& Node(size_t uiOffset) { return *static_cast<SNode*>(m_cPool.Resolve(uiOffset)); }

    // The link that leads to the key's node, or the empty link where that node belongs.
    size_t& FindLink(const TKey& key)
    {
        size_t* pLink = &m_uiRoot;
        while (*pLink != CBlockPool::c_uiNoBlock)
        {
            SNode& node = Node(*pLink);
            if (TLess()(key, node.m_key))
                pLink = &node.m_uiLeft;
            else if (TLess()(node.m_key, key))
                pLink = &node.m_uiRight;
            else
                break;
        }
        return *pLink;
    }

    void ReleaseSubtree(size_t uiNode)
    {
        if (uiNode == CBlockPool::c_uiNoBlock)
            return;
        ReleaseSubtree(Node(uiNode).m_uiLeft);
        ReleaseSubtree(Node(uiNode).m_uiRight);
        m_cPool.ReleaseBlock(uiNode);
    }

    size_t m_uiRoot = CBlockPool::c_uiNoBlock;
    size_t m_uiSize = 0;
    CBlockPool m_cPool{sizeof(SNode)};
};

} // namespace Quercoria
