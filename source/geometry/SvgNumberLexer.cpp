#include "geometry/SvgNumberLexer.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
