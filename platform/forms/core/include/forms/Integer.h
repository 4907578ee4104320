#pragma once
// The game's 16-bit signed integer. Every result that does not fit in 16 bits raises the
// runtime's overflow error (6), as does building one from a wider value that does not fit;
// division by zero raises 11. Division truncates toward zero (the runtime's integer division),
// % is the remainder with the dividend's sign (the runtime's Mod).
#include <compare>
#include <concepts>
#include <cstdint>
#include <utility>

namespace forms {

[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseDivisionByZero();

class Integer {
public:
    constexpr Integer() = default;
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr Integer(T v) : m_value(checked(v)) {}

    constexpr std::int16_t value() const { return m_value; }
    constexpr explicit operator int() const { return m_value; }

    friend constexpr bool operator==(Integer, Integer) = default;
    friend constexpr auto operator<=>(Integer, Integer) = default;

    friend constexpr Integer operator+(Integer a, Integer b) { return Integer(a.m_value + b.m_value); }
    friend constexpr Integer operator-(Integer a, Integer b) { return Integer(a.m_value - b.m_value); }
    friend constexpr Integer operator*(Integer a, Integer b) { return Integer(a.m_value * b.m_value); }
    friend constexpr Integer operator/(Integer a, Integer b) {
        if (b.m_value == 0) {
            RaiseDivisionByZero();
        }
        return Integer(a.m_value / b.m_value);
    }
    friend constexpr Integer operator%(Integer a, Integer b) {
        if (b.m_value == 0) {
            RaiseDivisionByZero();
        }
        return Integer(a.m_value % b.m_value);
    }
    constexpr Integer operator-() const { return Integer(-m_value); }

    constexpr Integer& operator+=(Integer b) { return *this = *this + b; }
    constexpr Integer& operator-=(Integer b) { return *this = *this - b; }
    constexpr Integer& operator*=(Integer b) { return *this = *this * b; }
    constexpr Integer& operator/=(Integer b) { return *this = *this / b; }
    constexpr Integer& operator++() { return *this += 1; }
    constexpr Integer& operator--() { return *this -= 1; }

private:
    template <std::integral T>
    static constexpr std::int16_t checked(T v) {
        if (!std::in_range<std::int16_t>(v)) {
            RaiseOverflow();
        }
        return static_cast<std::int16_t>(v);
    }

    std::int16_t m_value = 0;
};

}  // namespace forms
