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

/// The value of digits [begin, end) with at most one point and an optional exponent, when the
/// digits make an integer of at most 2^53 and the power of ten is exact: one multiplication or
/// division of two exact doubles is then correctly rounded, the same as the full conversion.
bool ExactShortValue(const char* begin, const char* end, double* value) {
    uint64_t mantissa = 0;
    int exponent = 0, digits = 0;
    const char* s = begin;
    for (; s < end && *s != 'e' && *s != 'E'; ++s) {
        if (*s == '.') {
            for (const char* f = s + 1; f < end && IsDigit(*f); ++f) --exponent;
            continue;
        }
        if (mantissa == 0 && *s == '0') continue;  // leading zeros carry no digits
        if (++digits > 16) return false;
        mantissa = mantissa * 10 + static_cast<uint64_t>(*s - '0');
    }
    if (s < end) {  // the exponent, digits already checked by the lexer
        ++s;
        const bool negative = *s == '-';
        if (*s == '+' || *s == '-') ++s;
        int e = 0;
        for (; s < end; ++s) {
            if (e > 1000) return false;
            e = e * 10 + (*s - '0');
        }
        exponent += negative ? -e : e;
    }
    if (mantissa > (uint64_t{1} << 53)) return false;
    if (mantissa == 0) {
        *value = 0.0;
        return true;
    }
    if (exponent < -22 || exponent > 22) return false;
    const double m = static_cast<double>(mantissa);
    *value = exponent < 0 ? m / kExactPowers[-exponent] : m * kExactPowers[exponent];
    return true;
}

}  // namespace

const char* LexSvgNumber(const char* text, double* value) {
    if (!text) return text;
    const char* s = text;
    const bool negative = *s == '-';
    if (*s == '+' || *s == '-') ++s;
    const char* mantissa = s;
    while (IsDigit(*s)) ++s;
    bool digits = s != mantissa;
    if (*s == '.' && (digits || IsDigit(s[1]))) {
        ++s;
        while (IsDigit(*s)) ++s;
        digits = true;
    }
    if (!digits) return text;
    if (*s == 'e' || *s == 'E') {
        const char* e = s + 1;
        if (*e == '+' || *e == '-') ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e)) ++e;
            s = e;
        }
    }
    if (value) {
        // from_chars takes no '+' and reports a range error for huge and tiny magnitudes.
        double v = 0.0;
        if (ExactShortValue(mantissa, s, &v)) {
            *value = negative ? -v : v;
            return s;
        }
        const auto result = std::from_chars(mantissa, s, v, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            const char* e = mantissa;
            while (e < s && *e != 'e' && *e != 'E') ++e;
            v = e < s && e[1] == '-' ? 0.0 : std::numeric_limits<double>::infinity();
        }
        *value = negative ? -v : v;
    }
    return s;
}
