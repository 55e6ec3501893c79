// Objects of many classes that are made on first demand, and handed out again after each Reset.
#pragma once

#include <QString>

#include <map>
#include <typeindex>
#include <vector>

// The pools do not own their objects.
template <typename TBase>
class CPools
{
public:
    // Each pair of a class and a name has a pool of its own, so what was set up for one role never shows in another.
    // A pool that runs out grows by its size and 8 more (8, 24, 56, ...), so that a sheet seldom waits for new ones.
    template <typename T, typename TCreate>
    T* Take(const QString& strName, TCreate create)
    {
        SPool& pool = m_mapPools[{typeid(T), strName}];
        if (pool.m_uiUsed == pool.m_vObjects.size())
        {
            const size_t uiSize = pool.m_vObjects.size();
            pool.m_vObjects.reserve(2 * uiSize + c_uiGrowth);
            for (size_t i = 0; i < uiSize + c_uiGrowth; ++i)
                pool.m_vObjects.push_back(create());
        }
        return static_cast<T*>(pool.m_vObjects[pool.m_uiUsed++]);
    }

    // Answers the objects that were in use.
    std::vector<TBase*> Reset()
    {
        std::vector<TBase*> vUsed;
        for (auto& [key, pool] : m_mapPools)
        {
            vUsed.insert(vUsed.end(), pool.m_vObjects.begin(), pool.m_vObjects.begin() + pool.m_uiUsed);
            pool.m_uiUsed = 0;
        }
        return vUsed;
    }

private:
    static constexpr size_t c_uiGrowth = 8;

    struct SPool
    {
        std::vector<TBase*> m_vObjects;
        size_t m_uiUsed = 0;
    };

    std::map<std::pair<std::type_index, QString>, SPool> m_mapPools;
};
