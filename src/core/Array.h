// A growable array that reports a lack of memory by its results and can live in a caller's buffer.
#pragma once

#include "core/Memory.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <new>
#include <utility>

namespace Quercoria
{

// Every element up to the capacity is constructed. Owned storage comes from the core heap or from new[].
template <class T, bool bCoreHeap = true>
class CArray
{
public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray(CArray&& other) noexcept { Swap(other); }
    CArray& operator=(const CArray&) = delete;

    CArray& operator=(CArray&& other) noexcept
    {
        Swap(other);
        return *this;
    }

    ~CArray()
    {
        if (!m_bExternalMemory)
            ReleaseBuffer();
    }

    size_t GetSize() const { return m_uiSize; }
    size_t GetCapacity() const { return m_uiCapacity; }
    bool IsEmpty() const { return m_uiSize == 0; }

    T* begin() { return m_pData; }
    T* end() { return m_pData + m_uiSize; }
    const T* begin() const { return m_pData; }
    const T* end() const { return m_pData + m_uiSize; }

    T& operator[](size_t uiIndex) { return const_cast<T&>(std::as_const(*this)[uiIndex]); }

    const T& operator[](size_t uiIndex) const
    {
        assert(uiIndex < m_uiSize && "CArray index out of range");
        return m_pData[uiIndex];
    }

    bool Reserve(size_t uiCapacity)
    {
        if (m_uiCapacity >= uiCapacity)
            return true;

        T* pData = m_bExternalMemory ? nullptr : AllocateBuffer(uiCapacity);
        if (!pData)
            return false;

        std::move(begin(), end(), pData);
        ReleaseBuffer();
        m_pData = pData;
        m_uiCapacity = uiCapacity;
        return true;
    }

    bool Resize(size_t uiSize)
    {
        if (!Reserve(uiSize))
            return false;
        if (uiSize > m_uiSize)
            std::fill(end(), m_pData + uiSize, T());
        m_uiSize = uiSize;
        return true;
    }

    // Taken by value, so that an element of this array survives the growth.
    bool PushBack(T value)
    {
        if (m_uiSize == m_uiCapacity && !Reserve(2 * std::max<size_t>(8, m_uiCapacity) + 1))
            return false;
        m_pData[m_uiSize++] = std::move(value);
        return true;
    }

    T* Insert(size_t uiPosition, T value)
    {
        assert(uiPosition <= m_uiSize && "CArray index out of range");
        if (!PushBack(std::move(value)))
            return nullptr;
        std::rotate(m_pData + uiPosition, end() - 1, end());
        return m_pData + uiPosition;
    }

    // The removed element stays readable until its place is used again.
    T& PopBack()
    {
        T& last = (*this)[m_uiSize - 1];
        --m_uiSize;
        return last;
    }

    void Clear() { m_uiSize = 0; }

    // Empties the array. It then lives in the buffer, or in storage of its own when the buffer is null.
    void SetExternalBuffer(void* pBuffer, size_t uiBytes)
    {
        if (m_bExternalMemory)
            std::destroy_n(m_pData, m_uiCapacity);
        else
            ReleaseBuffer();

        m_bExternalMemory = pBuffer != nullptr;
        m_pData = static_cast<T*>(pBuffer);
        m_uiSize = 0;
        m_uiCapacity = pBuffer ? uiBytes / sizeof(T) : 0;
        std::uninitialized_default_construct_n(m_pData, m_uiCapacity);
    }

private:
    T* AllocateBuffer(size_t uiCount)
    {
        assert(!m_bExternalMemory);
        if constexpr (bCoreHeap)
        {
            T* pData = AllocateArray<T>(uiCount);
            if (pData)
                std::uninitialized_default_construct_n(pData, uiCount);
            return pData;
        }
        else
            return new (std::nothrow) T[uiCount];
    }

    void ReleaseBuffer()
    {
        assert(!m_bExternalMemory);
        if constexpr (bCoreHeap)
        {
            std::destroy_n(m_pData, m_uiCapacity);
            FreeArray(m_pData);
        }
        else
            delete[] std::exchange(m_pData, nullptr);
    }

    void Swap(CArray& other)
    {
        std::swap(m_pData, other.m_pData);
        std::swap(m_uiSize, other.m_uiSize);
        std::swap(m_uiCapacity, other.m_uiCapacity);
        std::swap(m_bExternalMemory, other.m_bExternalMemory);
    }

    T* m_pData = nullptr;
    size_t m_uiSize = 0;
    size_t m_uiCapacity = 0;
    bool m_bExternalMemory = false;
};

} // namespace Quercoria
