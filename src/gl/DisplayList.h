// Owns one OpenGL display list. A context of the share group must be current while it holds one and is used or
// destroyed.
#pragma once

#include <functional>
#include <utility>

class CDisplayList
{
public:
    CDisplayList() = default;
    // Takes over a compiled list.
    explicit CDisplayList(unsigned int uiList) : m_uiList(uiList) {}
    CDisplayList(CDisplayList&& other) noexcept : m_uiList(std::exchange(other.m_uiList, 0)) {}
    CDisplayList& operator=(CDisplayList other) noexcept
    {
        std::swap(m_uiList, other.m_uiList);
        return *this;
    }
    ~CDisplayList();

    // Records the OpenGL commands of the function without running them.
    static CDisplayList Compile(const std::function<void()>& draw);

    // Does nothing without a list.
    void Call() const;

private:
    unsigned int m_uiList = 0;
};
