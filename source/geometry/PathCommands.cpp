/*
 * Writes path commands as SVG path data and as short debug lines. SVG numbers go through
 * WritePathNumber with the stream's precision as the digit count, and each coordinate is followed
 * by a space. Debug numbers come from to_chars with six significant digits, independent of the
 * locale. Cubic commands hold derivative vectors, so their SVG form turns them into control points
 * measured from the previous end point.
 */
#include "geometry/PathCommands.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

// Numbers of path data are written with the stream's precision in significant digits.
void WritePoint(std::ostream& out, Geom::Point p)
{
    // A point is written as x, space, y, space, so the next command or number can follow without a
    // separator.
    const int digits = static_cast<int>(out.precision());
    WritePathNumber(out, p.x(), digits);
    out << ' ';
    WritePathNumber(out, p.y(), digits);
    out << ' ';
}

// Debug numbers use the stream's default form with six significant digits, always with '.'.
std::string DebugNumber(double x)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string TrimFraction(const std::string& text)
{
    // Text without a point, like "42" or "1e+05", has no fraction and is returned unchanged.
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return text;
    std::size_t mantissaEnd = text.find_first_of("eE", point);
    if (mantissaEnd == std::string::npos) mantissaEnd = text.size();
    // Example: "1.2500e+05" keeps "1.25" and appends "e+05", while "3.000" trims to "3." and then
    // drops the point, giving "3".
    std::size_t keep = mantissaEnd;
    while (keep > point + 1 && text[keep - 1] == '0') --keep;
    if (keep == mantissaEnd) return text;
    if (keep == point + 1) keep = point;  // nothing but the point is left: drop it too
    return text.substr(0, keep) + text.substr(mantissaEnd);
}

void WritePathNumber(std::ostream& out, double x, int digits)
{
    char buffer[64];
    // Whole values that fit in an int are written without a fraction or exponent: 3.0 gives "3"
    // and -0.0 gives "0". The range check keeps the int cast defined.
    if (std::isfinite(x) && x >= INT_MIN && x <= INT_MAX && x == static_cast<double>(static_cast<int>(x))) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int>(x));
        out << std::string(buffer, result.ptr);
        return;
    }
    // The general notation with `digits` significant digits, as "%#.4g" would give it for four,
    // then the fraction's trailing zeros removed.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, digits);
    out << TrimFraction(std::string(buffer, result.ptr));
}

// The base command writes nothing in either form. PathDescrClose has no debug override, so its
// debug form is empty too.
std::ostream& PathDescr::WriteSvg(std::ostream& out, Geom::Point) const { return out; }
std::ostream& PathDescr::WriteDebug(std::ostream& out) const { return out; }

std::ostream& PathDescrMoveTo::WriteSvg(std::ostream& out, Geom::Point) const
{
    out << "M ";
    WritePoint(out, p);
    return out;
}

std::unique_ptr<PathDescr> PathDescrMoveTo::Clone() const { return std::make_unique<PathDescrMoveTo>(p); }

std::ostream& PathDescrMoveTo::WriteDebug(std::ostream& out) const
{
    return out << "  m " << DebugNumber(p.x()) << " " << DebugNumber(p.y());
}

std::ostream& PathDescrLineTo::WriteSvg(std::ostream& out, Geom::Point) const
{
    out << "L ";
    WritePoint(out, p);
    return out;
}

std::unique_ptr<PathDescr> PathDescrLineTo::Clone() const { return std::make_unique<PathDescrLineTo>(p); }

std::ostream& PathDescrLineTo::WriteDebug(std::ostream& out) const
{
    return out << "  l " << DebugNumber(p.x()) << " " << DebugNumber(p.y());
}

std::ostream& PathDescrCubicTo::WriteSvg(std::ostream& out, Geom::Point previousEnd) const
{
    out << "C ";
    // Example: from (0,0), with start (3,0), end (0,3) and p (3,3), this writes "C 1 0 3 2 3 3 ".
    WritePoint(out, previousEnd + start / 3.0);
    WritePoint(out, p - end / 3.0);
    WritePoint(out, p);
    return out;
}

std::unique_ptr<PathDescr> PathDescrCubicTo::Clone() const
{
    return std::make_unique<PathDescrCubicTo>(p, start, end);
}

std::ostream& PathDescrCubicTo::WriteDebug(std::ostream& out) const
{
    out << "  c ";
    for (double v : {p.x(), p.y(), start.x(), start.y(), end.x(), end.y()}) out << DebugNumber(v) << " ";
    return out;
}

std::ostream& PathDescrArcTo::WriteSvg(std::ostream& out, Geom::Point) const
{
    const int digits = static_cast<int>(out.precision());
    out << "A ";
    WritePathNumber(out, rx, digits);
    out << ' ';
    WritePathNumber(out, ry, digits);
    out << ' ';
    WritePathNumber(out, angle, digits);
    // The SVG sweep flag is written as the negation of clockwise.
    out << ' ' << (large ? "1" : "0") << ' ' << (clockwise ? "0" : "1") << ' ';
    WritePoint(out, p);
    return out;
}

std::unique_ptr<PathDescr> PathDescrArcTo::Clone() const
{
    return std::make_unique<PathDescrArcTo>(p, rx, ry, angle, large, clockwise);
}

std::ostream& PathDescrArcTo::WriteDebug(std::ostream& out) const
{
    out << "  a ";
    for (double v : {p.x(), p.y(), rx, ry, angle}) out << DebugNumber(v) << " ";
    // Unlike the SVG form, the debug form writes clockwise before large.
    return out << (clockwise ? 1 : 0) << " " << (large ? 1 : 0);
}

std::ostream& PathDescrClose::WriteSvg(std::ostream& out, Geom::Point) const { return out << "z "; }

std::unique_ptr<PathDescr> PathDescrClose::Clone() const { return std::make_unique<PathDescrClose>(); }
