#include "geometry/SvgNumberLexer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// Digits read as one integer while it stays exact in a double (up to 16 significant digits).
struct ShortMantissa {
    uint64_t value = 0;
    int digits = 0;  // significant digits, leading zeros not counted
    void Add(char c) {
        if (value == 0 && c == '0') return;
        ++digits;
        if (digits <= 16) value = value * 10 + static_cast<uint64_t>(c - '0');
    }
};

}  // namespace

const char* LexSvgNumber(const char* text, double* value) {
    if (!text) return text;
    const char* s = text;
    const bool negative = *s == '-';
    if (*s == '+' || *s == '-') ++s;
    const char* mantissa = s;
    ShortMantissa m;
    while (IsDigit(*s)) m.Add(*s++);
    bool digits = s != mantissa;
    int exponent = 0;  // of ten, applied to m
    if (*s == '.' && (digits || IsDigit(s[1]))) {
        ++s;
        const char* fraction = s;
        while (IsDigit(*s)) m.Add(*s++);
        exponent = -static_cast<int>(s - fraction);
        digits = true;
    }
    if (!digits) return text;
    if (*s == 'e' || *s == 'E') {
        const char* e = s + 1;
        const bool negativePower = *e == '-';
        if (*e == '+' || *e == '-') ++e;
        if (IsDigit(*e)) {
            int power = 0;
            while (IsDigit(*e)) {
                if (power < 100000) power = power * 10 + (*e - '0');
                ++e;
            }
            exponent += negativePower ? -power : power;
            s = e;
        }
    }
    if (!value) return s;
    // With at most 16 digits below 2^53 and an exactly held power of ten, one multiplication or
    // division of two exact doubles is correctly rounded: the value the full conversion gives.
    double v = 0.0;
    if (m.value == 0) {
        v = 0.0;
    } else if (m.digits <= 16 && m.value <= (uint64_t{1} << 53) && exponent >= -22 && exponent <= 22) {
        const double d = static_cast<double>(m.value);
        v = exponent < 0 ? d / kExactPowers[-exponent] : d * kExactPowers[exponent];
    } else {
        // from_chars takes no '+' and reports a range error for huge and tiny magnitudes.
        const auto result = std::from_chars(mantissa, s, v, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            const char* e = mantissa;
            while (e < s && *e != 'e' && *e != 'E') ++e;
            v = e < s && e[1] == '-' ? 0.0 : std::numeric_limits<double>::infinity();
        }
    }
    *value = negative ? -v : v;
    return s;
}
