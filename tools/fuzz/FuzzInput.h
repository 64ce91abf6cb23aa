#pragma once
// Reads a fuzz input as typed values. The numbers are taken from the input's end, byte by byte,
// in the way libFuzzer's FuzzedDataProvider reads them, so a seed or a crash file of a campaign
// means the same here; unlike that header (which comes only with clang's runtime libraries), this
// one builds wherever the project builds, so the replays of the seeds run on every machine.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace fuzzsupport {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_remaining(size) {}

    std::size_t remaining_bytes() const { return m_remaining; }

    /// A number in [min, max]: as many bytes from the end as the range needs, then the remainder.
    /// `min` when the input is used up.
    template <typename T>
    T ConsumeIntegralInRange(T min, T max) {
        static_assert(std::is_integral_v<T>, "an integral type");
        if (min > max) std::abort();
        const std::uint64_t range = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
        std::uint64_t result = 0;
        for (std::size_t bits = 0; bits < sizeof(T) * CHAR_BIT && (range >> bits) > 0 && m_remaining != 0;
             bits += CHAR_BIT)
            result = (result << CHAR_BIT) | m_data[--m_remaining];
        if (range != std::numeric_limits<std::uint64_t>::max()) result %= range + 1;
        return static_cast<T>(static_cast<std::uint64_t>(min) + result);
    }

    template <typename T>
    T ConsumeIntegral() {
        return ConsumeIntegralInRange(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }

    bool ConsumeBool() { return (ConsumeIntegral<std::uint8_t>() & 1) != 0; }

    /// A value in [0, 1] from a whole number of the floating type's width.
    template <typename T>
    T ConsumeProbability() {
        static_assert(std::is_floating_point_v<T>, "a floating-point type");
        using Whole = std::conditional_t<(sizeof(T) <= sizeof(std::uint32_t)), std::uint32_t, std::uint64_t>;
        return static_cast<T>(ConsumeIntegral<Whole>()) / static_cast<T>(std::numeric_limits<Whole>::max());
    }

    /// A finite value in [min, max]; a range wider than the type can hold is taken in two halves,
    /// one bit choosing the half.
    template <typename T>
    T ConsumeFloatingPointInRange(T min, T max) {
        if (min > max) std::abort();
        T range = 0;
        T result = min;
        if (max > T(0) && min < T(0) && max > min + std::numeric_limits<T>::max()) {
            range = max / 2 - min / 2;
            if (ConsumeBool()) result += range;
        } else {
            range = max - min;
        }
        return result + range * ConsumeProbability<T>();
    }

    template <typename T>
    T ConsumeFloatingPoint() {
        return ConsumeFloatingPointInRange(std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_remaining;
};

}  // namespace fuzzsupport
