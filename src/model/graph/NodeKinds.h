// The table of node kinds. A model makes one template node from each row.
#pragma once

#include <memory>
#include <span>

class CNode;

// The index of a kind's template node in the model.
enum class ENodeKind
{
    Start = 0,
    Spine = 1,
    Leaf = 2,
    Zone = 3,
    Proxy = 4,
    Cage = 5,
    SubDiv = 6
};

struct SNodeKind
{
    ENodeKind m_eKind;
    const char* m_szTemplateName;
    std::unique_ptr<CNode> (*m_pfnCreate)();
};

// In ascending order of ENodeKind.
std::span<const SNodeKind> GetNodeKinds();
