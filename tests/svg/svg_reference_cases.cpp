// Small documents of SVG features the parser reads, each drawn by our parser and rasteriser and by
// librsvg: coverage and paint must agree. Every table holds documents that once came out plainly
// wrong (grey paint, shapes that should not be drawn, wrong lengths, gradients, dashes, strokes).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RenderCompare.h"
#include "RsvgReference.h"

namespace {

// One comparison: our renderer draws the body, and librsvg draws either the same body or, when
// reference is not empty, that substitute body instead.
struct Case {
    // Label printed with every failed expectation of the case; several cases may share one label.
    const char* what;
    std::string body;       // the content of the root element
    std::string reference = {};  // what librsvg draws for comparison, when not the same body
};

// A 24-unit square document; root holds further attributes of the root element.
std::string Document(const std::string& body, const char* viewBox = "0 0 24 24", const char* root = "") {
    // The root's width and height stay 24 whatever viewBox is given, so a viewBox of another
    // shape, such as 0 0 48 12, is fitted onto the 24 by 24 square by preserveAspectRatio. The
    // xlink namespace is declared so bodies can use xlink:href. viewBox and root are pasted in
    // unquoted and unescaped, so root must be empty or made of whole attributes.
    return std::string("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                       "width='24' height='24' viewBox='") +
           viewBox + "' " + root + ">" + body + "</svg>";
}

// Shapes are drawn with edges on whole units, so at these sizes the renderings differ only where
// anti-aliasing does; paints are compared where either rendering covers.
constexpr double kCoverageTolerance = 0.04;
// Both limits are strict: a difference of exactly 0.04 fails.
constexpr double kPaintTolerance = 0.04;

// Renders every case at 48 and 192 pixels, which is 2 and 8 pixels per unit of the default
// viewBox, and checks coverage and paint separately. viewBox and root apply to the document and
// the reference alike, so a test that needs another viewBox calls this once for those cases.
void ExpectAgreement(const std::vector<Case>& cases, const char* viewBox = "0 0 24 24", const char* root = "") {
    for (const Case& c : cases) {
        const std::string svg = Document(c.body, viewBox, root);
        // An empty reference body means librsvg draws exactly the document that ours draws.
        const std::string referenceSvg = c.reference.empty() ? svg : Document(c.reference, viewBox, root);
        for (int size : {48, 192}) {
            const std::vector<uint8_t> reference = RenderWithRsvg(referenceSvg, size);
            // An empty rendering from librsvg ends this call at once, so the cases after it are
            // not compared at all.
            ASSERT_FALSE(reference.empty()) << c.what;
            const std::vector<uint8_t> ours = RenderOurs(svg, size);
            const double coverage = CoverageDifference(ours, reference);
            const double paint = PaintDifference(ours, reference);
            EXPECT_LT(coverage, kCoverageTolerance) << c.what << " at " << size << " px";
            EXPECT_LT(paint, kPaintTolerance) << c.what << " at " << size << " px";
        }
    }
}

// No paint is set on these shapes, so each case supplies fill or stroke itself or takes it from a
// group. The frame's 4-unit stroke straddles its edges: on the outside it covers 2 to 22 like
// kSquare, and inside it leaves 6 to 18 open.
const std::string kSquare = "x='2' y='2' width='20' height='20'";
const std::string kFrame = "x='4' y='4' width='16' height='16' fill='none' stroke-width='4'";
const std::string kRedBlue = "<stop offset='0' stop-color='#f00'/><stop offset='1' stop-color='#00f'/>";

}  // namespace

// No case has its own reference, so the expected picture is librsvg's drawing of the same body.
// This includes cases where inherit has no parent to take from, and cases where a url() names an
// id that does not exist, with and without a fallback paint after it.
TEST(SvgReferenceCases, InheritTakesTheParentsValue) {
    ExpectAgreement({
        {"fill inherit", "<g fill='#0a0'><rect " + kSquare + " fill='inherit'/></g>"},
        {"fill inherit twice", "<g fill='#0a0'><g fill='inherit'><rect " + kSquare + " fill='inherit'/></g></g>"},
        {"fill inherit in a style", "<g fill='#0a0'><rect " + kSquare + " style='fill: inherit'/></g>"},
        {"fill inherit without a parent", "<rect " + kSquare + " fill='inherit'/>"},
        {"stroke inherit", "<g stroke='#00f'><rect " + kFrame + " stroke='inherit'/></g>"},
        {"stroke inherit without a parent", "<rect " + kFrame + " stroke='inherit'/><rect " + kSquare +
                                                " fill='#0a0' stroke='inherit' stroke-width='4'/>"},
        {"stop-color inherit", "<linearGradient id='g' stop-color='#0a0'><stop offset='0' stop-color='inherit'/>"
                               "<stop offset='1' stop-color='#00f'/></linearGradient><rect " +
                                   kSquare + " fill='url(#g)'/>"},
        {"stop-color inherit from a gradient without one",
         "<linearGradient id='g'><stop offset='0' stop-color='inherit'/><stop offset='1' stop-color='#00f'/>"
         "</linearGradient><rect " + kSquare + " fill='url(#g)'/>"},
        {"stop-color inherit does not reach past the gradient",
         "<g stop-color='#0a0' stop-opacity='0.3'><linearGradient id='g'><stop offset='0' stop-color='inherit' "
         "stop-opacity='inherit'/><stop offset='1' stop-color='#00f'/></linearGradient></g><rect " + kSquare +
             " fill='url(#g)'/>"},
        {"stop-color inherit through a gradient that inherits",
         "<g stop-color='#0a0'><linearGradient id='g' stop-color='inherit'><stop offset='0' stop-color='inherit'/>"
         "<stop offset='1' stop-color='#00f'/></linearGradient></g><rect " + kSquare + " fill='url(#g)'/>"},
        {"stop-color of a gradient stays with it",
         "<linearGradient id='a' stop-color='#0a0'><stop offset='0' stop-color='#f00'/></linearGradient>"
         "<linearGradient id='g'><stop offset='0' stop-color='inherit'/><stop offset='1' stop-color='#00f'/>"
         "</linearGradient><rect " + kSquare + " fill='url(#g)'/>"},
        {"missing gradient with currentColor", "<g color='#0a0'><rect " + kSquare +
                                                   " fill='url(#missing) currentColor'/></g>"},
        {"missing gradient with a colour", "<rect " + kSquare + " fill='url(#missing) #00f'/>"},
        {"missing gradient for a stroke", "<rect " + kFrame + " stroke='url(#missing) #f00'/>"},
        {"missing gradient without a fallback", "<rect " + kSquare + " fill='url(#missing)'/>"},
    });
}

TEST(SvgReferenceCases, InvalidColoursAreAsIfNotGiven) {
    std::vector<Case> cases;
    // The values are hex with too few and too many digits, hex with non-hex digits, an unknown
    // keyword, and functional forms that mix numbers with percentages. Each colour makes two cases
    // under the same label, so a failure names the colour but not which of the two cases failed.
    for (const char* colour : {"#ff", "#fffffff", "#ggg", "nonsense", "rgba(0, 50%, 0, 0.5)", "rgb(0%, 50, 0)"}) {
        const std::string c = colour;
        // If the value is treated as not given, the two rectangles in the group take its green
        // fill and blue stroke. The narrow rectangle outside the group has only the default fill
        // to fall back on.
        cases.push_back({colour, "<g fill='#0a0' stroke='#00f'><rect x='2' y='2' width='9' height='20' fill='" + c +
                                     "'/><rect x='15' y='4' width='5' height='16' stroke-width='4' stroke='" + c +
                                     "'/></g><rect x='12' y='14' width='2' height='8' fill='" + c + "'/>"});
        // The invalid stop-color sits on the second stop, so the gradient's end colour is whatever
        // a stop without a stop-color gets.
        cases.push_back({colour, "<linearGradient id='g'><stop offset='0' stop-color='#f00'/><stop offset='1' "
                                 "stop-color='" + c + "'/></linearGradient><rect x='2' y='2' width='20' "
                                 "height='8' fill='url(#g)'/>"});
    }
    ExpectAgreement(cases);
}

// Arc flags other than 0 and 1, and basic shapes that hold child elements, are drawn as librsvg
// draws them. In the path case, the green square after the path checks that drawing carries on
// past it.
TEST(SvgReferenceCases, InvalidGeometryIsDisabled) {
    ExpectAgreement({
        {"arc large-arc flag 2", "<path d='M2 2H22V22A10 10 0 2 1 2 12L2 22Z'/>"},
        {"arc sweep flag 5", "<path d='M2 2H22V22A10 10 0 0 5 2 12L2 22Z'/>"},
        {"arc flag -1", "<path d='M2 2H22V22A10 10 0 -1 1 2 12L2 22Z'/>"},
        {"rect with children", "<rect x='2' y='2' width='8' height='8'><circle cx='16' cy='16' r='6'/></rect>"},
        {"path with children", "<path d='M2 2h8v8h-8z'><title>t</title><rect x='12' y='12' width='8' height='8'/>"
                               "</path><rect x='12' y='2' width='8' height='8' fill='#0a0'/>"},
    });
}

// Radii are taken by their absolute value, drawn as librsvg draws the positive radii; a radius of
// 0, missing or unreadable draws nothing (librsvg takes the other radius for a missing one), and
// the square after the shape is drawn in every case. A rectangle's negative width or height is
// drawn too (librsvg leaves it out), as the rectangle it spans.
TEST(SvgReferenceCases, RadiiTakeTheirAbsoluteValue) {
    // Appended after the shape in both documents of every case. Because of it no reference body is
    // ever empty, so ExpectAgreement always gives librsvg the drawnAs version. This holds even
    // when drawnAs is empty and the reference is this square alone.
    const std::string square = "<rect x='0' y='0' width='2' height='2' fill='#0a0'/>";
    std::vector<Case> cases;
    // Each shape as written for our parser, paired with the shape librsvg is given so that it
    // draws the same picture.
    const struct {
        const char* shape;
        const char* drawnAs;  // empty: nothing
    } radii[] = {
        {"<circle cx='12' cy='12' r='-8'/>", "<circle cx='12' cy='12' r='8'/>"},
        {"<ellipse cx='12' cy='12' rx='-5' ry='10'/>", "<ellipse cx='12' cy='12' rx='5' ry='10'/>"},
        {"<ellipse cx='12' cy='12' rx='8' ry='-6'/>", "<ellipse cx='12' cy='12' rx='8' ry='6'/>"},
        {"<ellipse cx='12' cy='12' rx='-8' ry='-6'/>", "<ellipse cx='12' cy='12' rx='8' ry='6'/>"},
        {"<rect x='4' y='4' width='16' height='16' rx='-4'/>", "<rect x='4' y='4' width='16' height='16' rx='4'/>"},
        {"<circle cx='12' cy='12' r='0'/>", ""},
        {"<circle cx='12' cy='12'/>", ""},
        {"<ellipse cx='12' cy='12' rx='0' ry='6'/>", ""},
        {"<ellipse cx='12' cy='12' rx='8'/>", ""},
        {"<ellipse cx='12' cy='12' ry='-6'/>", ""},
        {"<ellipse cx='12' cy='12' rx='auto' ry='10'/>", ""},
        // A rectangle's negative size is drawn backwards from its corner; a size of 0 draws nothing.
        {"<rect x='12' y='2' width='-10' height='20'/>", "<rect x='2' y='2' width='10' height='20'/>"},
        {"<rect x='2' y='12' width='20' height='-10'/>", "<rect x='2' y='2' width='20' height='10'/>"},
        {"<rect x='22' y='22' width='-12' height='-12' rx='2'/>", "<rect x='10' y='10' width='12' height='12'/>"},
        {"<rect x='2' y='2' width='0' height='20'/>", ""},
    };
    // For example, r='-8' is compared with librsvg drawing r='8', and r='0' is compared with
    // librsvg drawing only the square.
    for (const auto& r : radii) cases.push_back({r.shape, r.shape + square, r.drawnAs + square});
    ExpectAgreement(cases);
}

TEST(SvgReferenceCases, LengthsWithUnknownUnitsOrTrailingTextAreInvalid) {
    std::vector<Case> cases;
    // Each unit name is tried on a position, a radius and a stroke width at once. The path's
    // stroke-width of 1 with that unit sits under a group whose stroke-width is 3, so rejecting
    // the value leaves 3 in force.
    for (const char* unit : {"ic", "lh", "rlh", "cap", "vi", "vb"}) {
        const std::string u = unit;
        cases.push_back({unit, "<rect x='4" + u + "' y='2' width='8' height='8'/><circle cx='16' cy='16' r='6" + u +
                                   "'/><g stroke='#00f' stroke-width='3'><path d='M2 20H12' stroke-width='1" + u +
                                   "'/></g>"});
    }
    // Numbers followed by something other than a known unit: a word, a second number, and a unit
    // after a space.
    cases.push_back({"trailing text", "<rect x='8px garbage' y='2' width='8' height='8'/><circle cx='16' cy='16' "
                                      "r='6 6'/><rect x='2' y='12' width='4' height='10' stroke='#00f' "
                                      "stroke-width='3 px'/>"});
    // With font-size 40 and ex taken as half an em, 0.3ex is 6 and 0.2ex is 4. That gives a 2-wide
    // bar at x 6 and a 4-wide bar at x 12.
    cases.push_back({"ex is half an em", "<g font-size='40'><rect x='0.3ex' y='2' width='2' height='20'/>"
                                         "<rect x='12' y='2' height='20' width='0.2ex'/></g>"});
    // Sharp corners: a limit of 4 bevels them, 10 or 50 would keep the miters.
    const std::string zigzag = "<path d='M2 18L4.5 6L7 18L9.5 6L12 18L14.5 6L17 18' fill='none' stroke='#000' "
                               "stroke-width='2' stroke-miterlimit='";
    // If these values are rejected, the SVG default limit of 4 applies and the corners are
    // bevelled. Read as plain 10 and 50, they would keep their miters, so librsvg's drawing tells
    // the two apart.
    cases.push_back({"miter limit with a unit", zigzag + "10px'/>"});
    cases.push_back({"miter limit in percent", zigzag + "50%'/>"});
    ExpectAgreement(cases);
}

TEST(SvgReferenceCases, GradientsTakeWhatTheyReference) {
    const std::string stops = kRedBlue;
    // half covers x 2 to 12. wide is a 20 by 12 box at y 6, so bounding-box gradients on it are
    // stretched unevenly. Both shapes fill with #g, which each case defines.
    const std::string half = "<rect x='2' y='2' width='10' height='20' fill='url(#g)'/>";
    const std::string wide = "<rect x='2' y='6' width='20' height='12' fill='url(#g)'/>";
    // In these cases #g often has no stops or coordinates of its own and takes them through
    // xlink:href. The references come from a gradient defined after it, through a chain of two,
    // and across the linear and radial kinds. Further cases cover percentages in both unit
    // systems, url() written with quotes and spaces, and opacity on gradient paint, all compared
    // with librsvg's drawing of the same body.
    ExpectAgreement({
        {"user-space units through href",
         "<linearGradient id='a' gradientUnits='userSpaceOnUse' x1='4' y1='0' x2='20' y2='0'>" + stops +
             "</linearGradient><linearGradient id='g' xlink:href='#a'/>" + half},
        {"transform and spread through href",
         "<linearGradient id='a' gradientTransform='rotate(90 0.5 0.5)' spreadMethod='reflect' x1='0.2' "
         "x2='0.7'>" + stops + "</linearGradient><linearGradient id='g' xlink:href='#a'/>" + wide},
        {"referenced gradient defined later",
         "<linearGradient id='g' xlink:href='#a' x2='0.5'/><linearGradient id='a' gradientUnits='userSpaceOnUse' "
         "x1='2' x2='40'>" + stops + "</linearGradient>" + half},
        {"chain of two references",
         "<linearGradient id='g' xlink:href='#b'/><linearGradient id='b' xlink:href='#a' x1='0.5' x2='1'/>"
         "<linearGradient id='a' spreadMethod='repeat' x1='0' x2='0.2'>" + stops + "</linearGradient>" + wide},
        {"linear from radial",
         "<radialGradient id='a' gradientUnits='userSpaceOnUse' cx='2' cy='2' r='30' spreadMethod='reflect'>" +
             stops + "</radialGradient><linearGradient id='g' xlink:href='#a' x1='4' x2='12'/>" + wide},
        {"radial from linear",
         "<linearGradient id='a' gradientUnits='userSpaceOnUse' x1='0' x2='24' gradientTransform='translate(4 0)'>" +
             stops + "</linearGradient><radialGradient id='g' xlink:href='#a' cx='8' cy='12' r='10'/>" + wide},
        {"percentages in user space",
         "<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='25%' x2='75%'>" + stops + "</linearGradient>" +
             wide},
        {"percentages in the bounding box",
         "<linearGradient id='g' x1='25%' x2='75%' y2='50%'>" + stops + "</linearGradient>" + wide},
        {"radial in the bounding box of a wide shape", "<radialGradient id='g'>" + stops + "</radialGradient>" + wide},
        {"bounding-box transform in the box",
         "<linearGradient id='g' gradientTransform='rotate(45)'>" + stops + "</linearGradient>" + wide},
        {"line with a bounding-box gradient and a fallback",
         "<linearGradient id='g'>" + stops + "</linearGradient><path d='M2 12H22' stroke='url(#g) #0a0' "
         "stroke-width='6'/>"},
        {"line with a bounding-box gradient", "<linearGradient id='g'>" + stops + "</linearGradient><path "
                                              "d='M2 12H22' stroke='url(#g)' stroke-width='6'/>"},
        {"fill-opacity on a gradient",
         "<linearGradient id='g'>" + stops + "</linearGradient><rect x='2' y='2' width='20' height='9' "
         "fill='url(#g)' fill-opacity='0.4'/><g fill-opacity='0.5'><rect x='2' y='13' width='20' height='9' "
         "fill='url(#g)'/></g>"},
        {"url with single quotes", "<linearGradient id='g'>" + stops + "</linearGradient><rect " + kSquare +
                                       " fill=\"url('#g')\"/>"},
        {"url with double quotes and spaces", "<linearGradient id='g'>" + stops + "</linearGradient><rect " +
                                                  kFrame + " stroke='url( \"#g\" ) #0a0'/>"},
        {"url with spaces", "<linearGradient id='g'>" + stops + "</linearGradient><rect " + kSquare +
                                " fill='url( #g )'/>"},
        {"stroke-opacity on a gradient",
         "<linearGradient id='g'>" + stops + "</linearGradient><rect x='4' y='4' width='16' height='16' "
         "fill='none' stroke='url(#g)' stroke-width='4' stroke-opacity='0.3'/>"},
    });
    // Percentages of the viewBox in user space, with the viewBox away from the origin.
    ExpectAgreement({{"percentages in a moved viewBox",
                      "<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='25%' x2='75%'>" + stops +
                          "</linearGradient><rect x='-10' y='-10' width='20' height='20' fill='url(#g)'/>"}},
                    "-12 -12 24 24");
}

TEST(SvgReferenceCases, StopOffsetsKeepDocumentOrder) {
    // x1 0.1 and x2 0.9 of the 20-unit square's box run the gradient from x 4 to x 20. The strips
    // 2 to 4 and 20 to 22 therefore show the padding colours of the first and last stops.
    auto linear = [](const std::string& stops) {
        return "<linearGradient id='g' x1='0.1' x2='0.9'>" + stops +
               "</linearGradient><rect x='2' y='2' width='20' height='20' fill='url(#g)'/>";
    };
    // Only the case with units on its offsets has its own reference. The rest, including equal,
    // decreasing, missing and out-of-range offsets, are compared with librsvg's drawing of the
    // same stops.
    ExpectAgreement({
        {"hard edge", linear("<stop offset='0' stop-color='#f00'/><stop offset='0.5' stop-color='#f00'/>"
                             "<stop offset='0.5' stop-color='#00f'/><stop offset='1' stop-color='#00f'/>")},
        {"three stops at one offset", linear("<stop offset='0.5' stop-color='#f00'/><stop offset='0.5' "
                                             "stop-color='#0f0'/><stop offset='0.5' stop-color='#00f'/>")},
        {"decreasing offsets", linear("<stop offset='0.8' stop-color='#f00'/><stop offset='0.3' stop-color='#0f0'/>"
                                      "<stop offset='1' stop-color='#00f'/>")},
        {"missing offsets", linear("<stop stop-color='#f00'/><stop offset='0.4' stop-color='#0f0'/><stop "
                                   "stop-color='#00f'/><stop offset='0.8' stop-color='#000'/>")},
        {"offsets beyond the ends", linear("<stop offset='-0.5' stop-color='#f00'/><stop offset='40%' "
                                           "stop-color='#0f0'/><stop offset='1.5' stop-color='#00f'/>")},
        {"offsets in percent, equal", linear("<stop offset='30%' stop-color='#f00'/><stop offset='30%' "
                                             "stop-color='#0f0'/><stop offset='70%' stop-color='#0f0'/><stop "
                                             "offset='0.7' stop-color='#00f'/>")},
        // Before the start of a padded gradient the first stop's colour, also where several stops
        // are at the start.
        {"equal offsets at the start", linear("<stop offset='0' stop-color='#f00'/><stop offset='0' "
                                              "stop-color='#0f0'/><stop offset='1' stop-color='#00f'/>")},
        {"equal offsets at the end", linear("<stop offset='0' stop-color='#f00'/><stop offset='1' "
                                            "stop-color='#0f0'/><stop offset='1' stop-color='#00f'/>")},
        // Offsets with a unit are lengths against 1 (5mm is 18.9, clamped to 1; 0.1px is 0.1);
        // librsvg leaves such a stop out, so it draws the clamped offsets written as numbers.
        {"offsets with units",
         linear("<stop offset='0.1px' stop-color='#f00'/><stop offset='5mm' stop-color='#0f0'/>"
                "<stop offset='0.6' stop-color='#00f'/>"),
         linear("<stop offset='0.1' stop-color='#f00'/><stop offset='1' stop-color='#0f0'/>"
                "<stop offset='1' stop-color='#00f'/>")},
        {"radial hard edge", "<radialGradient id='g'><stop offset='0.5' stop-color='#f00'/><stop offset='0.5' "
                             "stop-color='#00f'/></radialGradient><rect x='2' y='2' width='20' height='20' "
                             "fill='url(#g)'/>"},
    });
}

TEST(SvgReferenceCases, DashArraysWithNegativeValuesOrNoLengthDontDash) {
    std::vector<Case> cases;
    for (const char* dashes : {"4 -2", "-4 2", "-4 -2", "0 0", "0", "4, -1, 2", "2 -3 1"}) {
        cases.push_back({dashes, std::string("<path d='M2 6H22M2 18H22' fill='none' stroke='#00f' stroke-width='4' "
                                             "stroke-dasharray='") + dashes + "'/>"});
    }
    // Dashes far below a pixel whose caps close the gaps draw the solid line (with butt caps they
    // draw the share of the line they cover, where librsvg draws it solid).
    for (const char* cap : {"round", "square"}) {
        // A dash of 0.0001 with a gap of 0.0003 repeats every 0.0004 units. Round or square caps
        // add 2 units, half the stroke width, at each end of a dash, which is far more than the
        // gap.
        cases.push_back({cap, std::string("<path d='M2 6H22M2 18H22' fill='none' stroke='#00f' stroke-width='4' "
                                          "stroke-dasharray='0.0001 0.0003' stroke-linecap='") + cap + "'/>"});
    }
    // A negative dash makes the value invalid: the inherited dashes stay.
    cases.push_back({"negative value under a dashed group",
                     "<g stroke-dasharray='3 3'><path d='M2 12H22' fill='none' stroke='#000' stroke-width='4' "
                     "stroke-dasharray='3 -3'/></g>"});
    ExpectAgreement(cases);
}

// Stroke widths are in the element's own units and are transformed with the shape. Under scale(3
// 1) the circle is centred at x 12 with radii 9 and 3, and its stroke is 6 units wide at left and
// right but 2 at top and bottom. In the squeezed square the translate applies first, so its y span
// of 14 to 30 becomes 7 to 15.
TEST(SvgReferenceCases, StrokesUnderUnevenTransformsAreBuiltBeforeThem) {
    ExpectAgreement({
        {"circle stretched along x", "<g transform='scale(3 1)'><circle cx='4' cy='12' r='3' fill='none' "
                                     "stroke='#000' stroke-width='2'/></g>"},
        {"square squeezed along y", "<rect x='2' y='4' width='10' height='16' fill='none' stroke='#00f' "
                                    "stroke-width='2' transform='scale(1.8 0.5) translate(0 10)'/>"},
        {"skewed square", "<rect x='6' y='6' width='8' height='12' fill='none' stroke='#000' stroke-width='2' "
                          "stroke-linejoin='round' transform='skewX(30) translate(-4 0)'/>"},
        {"dashed line stretched along its length", "<path d='M1 4H11M1 8H11' fill='none' stroke='#000' "
                                                   "stroke-width='1.5' stroke-dasharray='2 1' "
                                                   "transform='scale(2 1.5)'/>"},
        {"round caps under a stretch", "<path d='M4 12H8' fill='none' stroke='#0a0' stroke-width='3' "
                                       "stroke-linecap='round' transform='scale(2.5 1)'/>"},
    });
}

// A viewBox stretched onto the picture (preserveAspectRatio none) stretches the strokes with it.
TEST(SvgReferenceCases, StrokesUnderAStretchedViewBoxAreStretched) {
    // The 48 by 12 viewBox is drawn onto the 24 by 24 square with x halved and y doubled. The
    // frame's 2-unit stroke is therefore 1 unit wide on its vertical sides and 4 on its horizontal
    // ones.
    ExpectAgreement({
                        {"frame", "<rect x='4' y='2' width='40' height='8' fill='none' stroke='#00f' "
                                  "stroke-width='2'/>"},
                        {"circle", "<circle cx='24' cy='6' r='4' fill='none' stroke='#000' stroke-width='1.5'/>"},
                        {"dashed line", "<path d='M2 3H46M2 9H46' fill='none' stroke='#000' stroke-width='1' "
                                        "stroke-dasharray='4 2'/>"},
                        {"under a rotation", "<rect x='16' y='4' width='16' height='4' fill='none' stroke='#0a0' "
                                             "stroke-width='1' transform='rotate(10 24 6)'/>"},
                    },
                    "0 0 48 12", "preserveAspectRatio='none'");
}

// Thousands of finely dashed circles: millions of edges, which are painted a bound's worth at a time
// before the later shapes are built; the picture is the one drawn at once.
TEST(SvgReferenceCases, ManyDashedShapesAgree) {
    std::string circles;
    // A fixed seed, so every run builds the same document.
    uint32_t seed = 7;
    // A linear congruential step on 32 bits that wraps through unsigned arithmetic. The low eight
    // bits repeat over short periods in such a generator, so they are shifted away before reducing
    // to the range.
    const auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    // Centres fall in 0 to 24 and colours span all 24-bit values. A radius-3 circle is about 18.85
    // units round, so its 0.15-unit dash period gives about 126 dashes per circle, or some 377,000
    // dashes in all.
    for (int i = 0; i < 3000; ++i) {
        // Each element formats to roughly a hundred characters; snprintf stops at 199 and always
        // terminates the string.
        char circle[200];
        std::snprintf(circle, sizeof circle, "<circle cx='%u' cy='%u' r='3' fill='none' stroke='#%06x' "
                      "stroke-width='0.4' stroke-dasharray='0.1 0.05'/>", next(25), next(25), next(0x1000000));
        circles += circle;
    }
    ExpectAgreement({{"3000 dashed circles", circles}});
    // The same through the planes, painted in the rasteriser's own rows.
    const SvgImagePtr image = ParseSvgText(Document(circles));
    const int size = 192;
    // Four bytes per pixel with alpha at index 3, as the comparison below reads it.
    const std::vector<uint8_t> whole = RenderImage(image.get(), size);
    std::vector<uint8_t> rgb((size_t)size * size * 3), alpha((size_t)size * size);
    SvgRasterizer* r = CreateSvgRasterizer();
    // Origin 0, 0 and a scale of 192 / 24 = 8 pixels per unit, the same picture as the whole
    // rendering.
    ASSERT_TRUE(RasterizeSvgImagePlanes(r, image.get(), 0, 0, size / 24.0f, rgb.data(), alpha.data(), size, size));
    DeleteSvgRasterizer(r);
    int differing = 0;
    // Alpha must match everywhere, but colour only where the plane's alpha is not zero. Any
    // difference counts, with no tolerance.
    for (size_t i = 0; i < alpha.size(); ++i) {
        differing += alpha[i] != whole[i * 4 + 3];
        for (int c = 0; c < 3; ++c) differing += alpha[i] && rgb[i * 3 + c] != whole[i * 4 + c];
    }
    EXPECT_EQ(differing, 0);
}
