// An ordered list that owns scene objects and reads like a vector of plain pointers. Objects are released, as the
// hold protocol asks, before they are deleted.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class COwnedList
{
public:
    COwnedList() = default;
    COwnedList(const COwnedList&) = delete;
    COwnedList& operator=(const COwnedList&) = delete;
    ~COwnedList() { Clear(); }

    T* Add(std::unique_ptr<T> pObject)
    {
        m_vObjects.push_back(pObject.get());
        return pObject.release();
    }

    // Does nothing for an object that is not in the list.
    void Delete(T* pObject)
    {
        if (std::erase(m_vObjects, pObject) == 0)
            return;
        const std::unique_ptr<T> pOwned(pObject);
        pOwned->ReleaseHeldObjects();
    }

    // Deletes every object, front first. While one is taken apart the list holds those still to go, though in the
    // opposite order: the list is turned round once, so that each object leaves from its end.
    void Clear()
    {
        std::ranges::reverse(m_vObjects);
        while (!empty())
        {
            const std::unique_ptr<T> pOwned(m_vObjects.back());
            m_vObjects.pop_back();
            pOwned->ReleaseHeldObjects();
        }
    }

    // Deletes every object front first, as Clear does: for objects whose taking apart looks at no list of them, which
    // is empty before the first goes.
    void DeleteAll()
    {
        for (T* pObject : std::exchange(m_vObjects, {}))
        {
            const std::unique_ptr<T> pOwned(pObject);
            pOwned->ReleaseHeldObjects();
        }
    }

    // Deletes, in one pass, the objects for which the test holds; the others keep their order. The objects are taken
    // out of the list before the first is released.
    template <class TTest>
    void DeleteIf(TTest test)
    {
        std::vector<T*> vGoing;
        std::erase_if(m_vObjects, [&](T* pObject) {
            if (!test(pObject))
                return false;
            vGoing.push_back(pObject);
            return true;
        });
        for (T* pObject : vGoing)
        {
            const std::unique_ptr<T> pOwned(pObject);
            pOwned->ReleaseHeldObjects();
        }
    }

    // Objects with equal keys keep their order.
    template <class TKey>
    void SortBy(TKey key)
    {
        std::ranges::stable_sort(m_vObjects, {}, key);
    }

    bool Contains(const T* pObject) const { return std::find(begin(), end(), pObject) != end(); }

    const std::vector<T*>& Get() const { return m_vObjects; }
    operator const std::vector<T*>&() const { return m_vObjects; }
    auto begin() const { return m_vObjects.begin(); }
    auto end() const { return m_vObjects.end(); }
    size_t size() const { return m_vObjects.size(); }
    bool empty() const { return m_vObjects.empty(); }
    T* front() const { return m_vObjects.front(); }
    T* back() const { return m_vObjects.back(); }
    T* operator[](size_t uiIndex) const { return m_vObjects[uiIndex]; }

private:
    std::vector<T*> m_vObjects;
};
