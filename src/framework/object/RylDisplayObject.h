// An object with a place in the scene graph, which can be drawn. Parents do not own their children: an object that is
// destroyed unlinks itself, and its children become roots.
#pragma once

#include "framework/object/RylNode.h"

#include <iterator>

class RylDisplayObject;
struct SCameraView;

// The children of an object in drawing order. The list runs through the children themselves, so linking and
// unlinking take constant time and no memory. Walk a ToVector() copy to unlink or delete children on the way.
class CChildList
{
public:
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = RylDisplayObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = RylDisplayObject*;

        explicit Iterator(RylDisplayObject* pChild = nullptr) : m_pChild(pChild) {}
        RylDisplayObject* operator*() const { return m_pChild; }
        Iterator& operator++();
        Iterator operator++(int)
        {
            const Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        RylDisplayObject* m_pChild;
    };

    CChildList() = default;
    CChildList(const CChildList&) = delete;
    CChildList& operator=(const CChildList&) = delete;

    Iterator begin() const { return Iterator(m_pFirst); }
    Iterator end() const { return Iterator(); }
    size_t size() const { return m_uiCount; }
    bool empty() const { return m_uiCount == 0; }
    RylDisplayObject* front() const { return m_pFirst; }
    RylDisplayObject* back() const { return m_pLast; }
    std::vector<RylDisplayObject*> ToVector() const;

private:
    friend class RylDisplayObject;

    RylDisplayObject* m_pFirst = nullptr;
    RylDisplayObject* m_pLast = nullptr;
    size_t m_uiCount = 0;
};

class RylDisplayObject : public RylNode
{
public:
    ~RylDisplayObject() override;

    // Scene graph. A link that would close a cycle is refused with a warning. An object stands in one list at most.
    RylDisplayObject* GetParent() const { return m_pParent; }
    const CChildList& GetChildren() const { return m_children; }
    RylDisplayObject* GetNextSibling() const { return m_pNextSibling; }
    RylDisplayObject* GetPreviousSibling() const { return m_pPreviousSibling; }
    bool HasChild(const RylDisplayObject* pChild) const { return pChild && pChild->m_pListOwner == this; }
    void AddChild(RylDisplayObject* pChild, bool bAlsoSetParent = true);
    // Adds the child, or moves it, to stand before another child; a null pBefore means the end.
    void InsertChild(RylDisplayObject* pChild, RylDisplayObject* pBefore);
    void RemoveChild(RylDisplayObject* pChild, bool bAlsoClearParent = true);
    void SetParent(RylDisplayObject* pParent, bool bUpdateLists = true);

    // These append this object and its descendants, parents first. Filtering leaves out hidden objects.
    void CollectDescendants(std::vector<RylDisplayObject*>& vObjects, bool bFiltered = false);
    void CollectSelected(std::vector<RylDisplayObject*>& vObjects);
    // Replaces the vector's contents: the root first, the parent last.
    void GetAncestors(std::vector<RylDisplayObject*>& vAncestors) const;
    void SetSelectedRecursive(bool bSelected);

    // The local matrix followed by those of the ancestors.
    RylMatrix4 GetWorldMatrix() const;
    RylBoundingBox GetWorldExtents(bool bIncludeOrigin) const;
    // Grows the box by everything visible from here down. The matrix goes in as the parent's and comes out as this
    // object's world matrix.
    void AccumulateSceneExtents(RylBoundingBox& box, RylMatrix4& matWorld, bool bIncludeOrigin) const;

    // The world matrix with which the object was last drawn; the identity until one is set.
    RylMatrix4 GetDisplayMatrix() const { return m_pDisplayMatrix ? *m_pDisplayMatrix : RylMatrix4(); }
    void SetDisplayMatrix(const RylMatrix4& mat);

    // What the display system asks while it draws and picks.
    virtual bool SupportsRendering3D() const { return false; }
    virtual void Draw(int nPass, bool bCulled, const SCameraView& view);
    virtual void DrawSelectionBox(int nPass, bool bCulled);
    virtual void DrawIcon();
    virtual void AfterDraw() {}
    // True for an object that draws its children itself, or lists them pass by pass until it answers false.
    virtual bool OverridesTraversal() const { return false; }
    virtual bool GetTraversalPass(int /*nPass*/, std::vector<RylDisplayObject*>& /*vObjects*/) { return false; }
    virtual bool IsCullable() const { return true; }
    virtual bool IsDrawnFirst() const { return false; }
    virtual void SelectInBox(const RylBoundingBox& /*boxWorld*/) {}

    // Runs on an object whose parent or children changed.
    virtual void OnSceneGraphChanged() {}

    EPluginType GetPluginType() const override { return EPluginType::DisplayObject; }
    RylColor GetIconColor() const override;
    void OnTransformChanged(bool bFromParent) override;
    std::string GetPropertyDescription(const RylProperty* /*pProperty*/) const override { return {}; }

private:
    bool HasAncestor(const RylDisplayObject* pObject) const;
    void LinkChild(RylDisplayObject* pChild, RylDisplayObject* pBefore);
    void UnlinkChild(RylDisplayObject* pChild);

    std::unique_ptr<RylMatrix4> m_pDisplayMatrix;
    RylDisplayObject* m_pParent = nullptr;
    RylDisplayObject* m_pListOwner = nullptr; // the parent, except while only one side of the link is made
    RylDisplayObject* m_pPreviousSibling = nullptr;
    RylDisplayObject* m_pNextSibling = nullptr;
    CChildList m_children;
};

inline CChildList::Iterator& CChildList::Iterator::operator++()
{
    m_pChild = m_pChild->GetNextSibling();
    return *this;
}
