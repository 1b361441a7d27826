#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace orvik_plume {

// One argument of a checked formatting call, with the kind it was given as. Formatting functions take their
// arguments as a list of these, so that a format string that comes from a data file can be checked against
// what the caller really passed before anything is read.
struct SFormatArg {
    enum class EKind : uint8_t { Int32, Int64, Double, Text, Pointer };

    EKind kind = EKind::Int32;
    bool isSigned = false;
    int64_t integer = 0;        // Int32, Int64: the value, sign- or zero-extended from its own type
    double real = 0.0;          // Double
    const char* text = nullptr; // Text
    const void* pointer = nullptr;  // Pointer

    bool IsInteger() const { return kind == EKind::Int32 || kind == EKind::Int64; }
    // The low 32 bits, as the formatters that take 32-bit arguments read them.
    uint32_t Low32() const { return static_cast<uint32_t>(static_cast<uint64_t>(integer)); }
};

template <class T>
concept HasCStr = requires(const T& value) {
    { value.c_str() } -> std::convertible_to<const char*>;
};

template <class T>
SFormatArg MakeFormatArg(const T& value) {
    SFormatArg arg;
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        arg.integer = value ? 1 : 0;
    } else if constexpr (std::is_enum_v<U>) {
        using I = std::underlying_type_t<U>;
        arg.kind = sizeof(I) <= 4 ? SFormatArg::EKind::Int32 : SFormatArg::EKind::Int64;
        arg.isSigned = std::is_signed_v<I>;
        arg.integer = static_cast<int64_t>(static_cast<I>(value));
    } else if constexpr (std::is_integral_v<U>) {
        arg.kind = sizeof(U) <= 4 ? SFormatArg::EKind::Int32 : SFormatArg::EKind::Int64;
        arg.isSigned = std::is_signed_v<U>;
        arg.integer = static_cast<int64_t>(value);
    } else if constexpr (std::is_floating_point_v<U>) {
        arg.kind = SFormatArg::EKind::Double;
        arg.real = static_cast<double>(value);
    } else if constexpr (std::is_same_v<std::decay_t<U>, const char*> || std::is_same_v<std::decay_t<U>, char*>) {
        arg.kind = SFormatArg::EKind::Text;
        arg.text = value;
    } else if constexpr (HasCStr<U>) {
        arg.kind = SFormatArg::EKind::Text;
        arg.text = value.c_str();
    } else if constexpr (std::is_pointer_v<std::decay_t<U>> || std::is_null_pointer_v<U>) {
        arg.kind = SFormatArg::EKind::Pointer;
        arg.pointer = value;
    } else {
        static_assert(sizeof(U) == 0, "this type cannot be formatted");
    }
    return arg;
}

}  // namespace orvik_plume
