// checked16.h -- the checking native integer: a 16-bit value whose every result is range-checked
//
// Checked16 stands in for a 16-bit int in a build that proves the code computes what a
// 16-bit program computes. It stores 16 bits and computes each operation in a wider type; a
// result that leaves -32768..32767 where a 16-bit int would have wrapped stops the program
// with the operation, its operands and a backtrace.
//
// Which operations are 16-bit follows the 16-bit target's conversion rules, with int
// literals standing for its 16-bit int and uint16_t for its unsigned int:
//   Checked16 with Checked16, int, or a type narrower than int -> a 16-bit result, checked;
//   Checked16 with uint16_t                                    -> unsigned 16-bit, wrapping;
//   Checked16 with uint32_t (the target's unsigned long)       -> unsigned 32-bit, unchecked;
//   Checked16 with a 64-bit type                               -> that type, unchecked;
//   converting any integer to Checked16                        -> checked.
// So a 32-bit intermediate must be asked for (int32_t(x) * y): int32_t and int are one type
// here, and an unmarked int operand counts as 16-bit. Comparisons cannot overflow and use the
// built-in ones through the conversion to int32_t.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <type_traits>
#include <unistd.h>

// Reports a result outside the 16-bit range and aborts.
[[noreturn]] inline void checked16_trap(const char *op, int64_t a, int64_t b, int64_t result) {
    std::fprintf(stderr, "16-bit overflow: %lld %s %lld = %lld\n", (long long)a, op, (long long)b,
                 (long long)result);
    void *frames[32];
    const int n = backtrace(frames, 32);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    std::abort();
}

// Operand types whose operations with a 16-bit int stay 16-bit: int (literals), the narrower
// integers and unscoped enumerations, all of which the target promotes to int.
template <typename T>
concept Narrow16 = (std::integral<T> && sizeof(T) <= sizeof(int) && !std::same_as<T, unsigned> &&
                    !std::same_as<T, uint16_t>) ||
                   (std::is_enum_v<T> && std::is_convertible_v<T, int>);
// The target's unsigned int: an operation with it is unsigned 16-bit and wraps.
template <typename T>
concept Unsigned16 = std::same_as<T, uint16_t>;
// Operand types that make the operation a 32-bit (or wider) one on the target.
template <typename T>
concept Wide16 = std::integral<T> && !Narrow16<T> && !Unsigned16<T>;

constexpr int16_t checked16_fit(int64_t v, const char *op, int64_t a, int64_t b) {
    if (v < INT16_MIN || v > INT16_MAX) checked16_trap(op, a, b, v);
    return int16_t(v);
}

struct Checked16 {
    int16_t value;

    Checked16() = default;
    template <typename T>
    requires std::integral<T> || std::is_enum_v<T>
    constexpr Checked16(T v) : value(checked16_fit(int64_t(v), "as int16", int64_t(v), 0)) {}
    constexpr operator int32_t() const { return value; }

    constexpr Checked16 &operator++() { return *this = Checked16(int32_t(value) + 1); }
    constexpr Checked16 &operator--() { return *this = Checked16(int32_t(value) - 1); }
    constexpr Checked16 operator++(int) {
        const Checked16 old = *this;
        ++*this;
        return old;
    }
    constexpr Checked16 operator--(int) {
        const Checked16 old = *this;
        --*this;
        return old;
    }
};
static_assert(sizeof(Checked16) == 2 && std::is_trivially_copyable_v<Checked16>);

// The 16-bit operations, on two values already in the 16-bit range.
constexpr Checked16 checked16_op(char op, int32_t a, int32_t b) {
    int64_t r = 0;
    const char name[2] = {op, 0};
    switch (op) {
    case '+':
        r = int64_t(a) + b;
        break;
    case '-':
        r = int64_t(a) - b;
        break;
    case '*':
        r = int64_t(a) * b;
        break;
    case '/':
    case '%':
        if (b == 0) checked16_trap(op == '/' ? "/" : "%", a, b, 0);
        r = op == '/' ? int64_t(a) / b : int64_t(a) % b;
        break;
    case '&':
        r = a & b;
        break;
    case '|':
        r = a | b;
        break;
    case '^':
        r = a ^ b;
        break;
    case '<':
        if (b < 0 || b > 15) checked16_trap("<<", a, b, 0);
        r = int64_t(a) * (int64_t(1) << b);
        break;
    case '>':
        if (b < 0 || b > 15) checked16_trap(">>", a, b, 0);
        r = a >> b;
        break;
    }
    if (r < INT16_MIN || r > INT16_MAX) checked16_trap(name, a, b, r);
    Checked16 c;
    c.value = int16_t(r);
    return c;
}

// An operand of a 16-bit operation: a narrow one must itself fit 16 bits (an int outside the
// range is not a 16-bit value on the target).
template <typename T> constexpr int32_t checked16_operand(T v) {
    return int32_t(Checked16(v));
}

#define CHECKED16_BINARY(OP, CODE)                                                                 \
    constexpr Checked16 operator OP(Checked16 a, Checked16 b) {                                    \
        return checked16_op(CODE, a, b);                                                           \
    }                                                                                              \
    template <Narrow16 T> constexpr Checked16 operator OP(Checked16 a, T b) {                      \
        return checked16_op(CODE, a, checked16_operand(b));                                        \
    }                                                                                              \
    template <Narrow16 T> constexpr Checked16 operator OP(T a, Checked16 b) {                      \
        return checked16_op(CODE, checked16_operand(a), b);                                        \
    }                                                                                              \
    template <Unsigned16 T> constexpr uint16_t operator OP(Checked16 a, T b) {                     \
        return uint16_t(uint32_t(uint16_t(a.value)) OP uint32_t(b));                               \
    }                                                                                              \
    template <Unsigned16 T> constexpr uint16_t operator OP(T a, Checked16 b) {                     \
        return uint16_t(uint32_t(a) OP uint32_t(uint16_t(b.value)));                               \
    }                                                                                              \
    template <Wide16 T> constexpr auto operator OP(Checked16 a, T b) {                             \
        return int32_t(a) OP b;                                                                    \
    }                                                                                              \
    template <Wide16 T> constexpr auto operator OP(T a, Checked16 b) {                             \
        return a OP int32_t(b);                                                                    \
    }                                                                                              \
    template <typename T> constexpr Checked16 &operator OP##=(Checked16 &a, T b) {                 \
        return a = Checked16(a OP b);                                                              \
    }

CHECKED16_BINARY(+, '+')
CHECKED16_BINARY(-, '-')
CHECKED16_BINARY(*, '*')
CHECKED16_BINARY(/, '/')
CHECKED16_BINARY(%, '%')
CHECKED16_BINARY(&, '&')
CHECKED16_BINARY(|, '|')
CHECKED16_BINARY(^, '^')
#undef CHECKED16_BINARY

// Shifts take the left operand's type: a Checked16 shifted is a 16-bit result whatever the
// count's type; a wider value shifted by a Checked16 count stays the wider type.
template <typename T>
requires std::integral<T> || std::same_as<T, Checked16>
constexpr Checked16 operator<<(Checked16 a, T n) {
    return checked16_op('<', a, int32_t(n));
}
template <typename T>
requires std::integral<T> || std::same_as<T, Checked16>
constexpr Checked16 operator>>(Checked16 a, T n) {
    return checked16_op('>', a, int32_t(n));
}
template <std::integral T> constexpr auto operator<<(T a, Checked16 n) {
    return a << int32_t(n);
}
template <std::integral T> constexpr auto operator>>(T a, Checked16 n) {
    return a >> int32_t(n);
}
template <typename T> constexpr Checked16 &operator<<=(Checked16 &a, T n) {
    return a = a << n;
}
template <typename T> constexpr Checked16 &operator>>=(Checked16 &a, T n) {
    return a = a >> n;
}

constexpr Checked16 operator-(Checked16 a) {
    return checked16_op('-', 0, a);
}
constexpr Checked16 operator+(Checked16 a) {
    return a;
}
constexpr Checked16 operator~(Checked16 a) {
    return checked16_op('^', a, -1);
}
