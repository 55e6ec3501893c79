// Scope guards for flags and other state that must be put back on every way out of a function.
#pragma once

#include <type_traits>
#include <utility>

// Gives a variable a value until the end of the scope: `const CScopedValue loading(m_bLoading, true);`
template <typename T>
class [[nodiscard]] CScopedValue
{
public:
    CScopedValue(T& variable, std::type_identity_t<T> value)
        : m_variable(variable), m_previous(std::exchange(variable, std::move(value)))
    {
    }
    ~CScopedValue() { m_variable = std::move(m_previous); }
    CScopedValue(const CScopedValue&) = delete;
    CScopedValue& operator=(const CScopedValue&) = delete;

private:
    T& m_variable;
    T m_previous;
};

// Runs a function at the end of the scope.
template <typename TFunction>
class [[nodiscard]] CScopeExit
{
public:
    explicit CScopeExit(TFunction function) : m_function(std::move(function)) {}
    ~CScopeExit() { m_function(); }
    CScopeExit(const CScopeExit&) = delete;
    CScopeExit& operator=(const CScopeExit&) = delete;

private:
    TFunction m_function;
};
