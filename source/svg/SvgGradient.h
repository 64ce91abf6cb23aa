#pragma once
// Gradients of SVG documents: collected into records and written back as gradient elements.

#include <memory>
#include <vector>
#include <wx/string.h>

class wxXmlDocument;
class wxXmlNode;

/// One stop of a gradient: its colour text as found (e.g. "#FFFFFF"), its offset (0..1) and its
/// stop-opacity text (empty when the stop has none).
struct SvgGradientStop {
    wxString colour;
    double offset = 0.0;
    wxString opacity;

    std::unique_ptr<SvgGradientStop> Clone() const;
};

/// One linearGradient (kind 1) or radialGradient (kind 2) element.
struct SvgGradient {
    /// Bits of `present`: which of the nine coordinates the element carried.
    enum Coordinate { X1 = 1, Y1 = 2, X2 = 4, Y2 = 8, CX = 16, CY = 32, R = 64, FX = 128, FY = 256 };

    int kind = 1;
    wxString id;         ///< the element's id followed by the collector's suffix
    wxString units;      ///< gradientUnits as found, empty when absent
    wxString transform;  ///< gradientTransform as found, empty when absent
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, cx = 0, cy = 0, r = 0, fx = 0, fy = 0;
    unsigned present = 0;
    std::vector<std::unique_ptr<SvgGradientStop>> stops;

    std::unique_ptr<SvgGradient> Clone() const;
};

/// An owned, ordered list of gradient records.
using SvgGradientList = std::vector<std::unique_ptr<SvgGradient>>;

/// A document's viewBox as four integers (each truncated toward zero).
struct ViewRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Appends the gradients found below the root (at any depth of groups and inside "defs") to the
/// list. Each id gets the suffix appended. A gradient that has no stops of its own takes those of
/// the gradient its href names. With a view rectangle, the coordinates of user-space gradients
/// ("userSpaceOnUse") become fractions of the view (x values over its width, y values over its height). Gradients without stops are
/// dropped.
void CollectSvgGradients(const wxXmlDocument& document, SvgGradientList& list, const wxString& idSuffix,
                         const ViewRect* view = nullptr);

/// Appends one gradient element per record to the parent, in list order. Coordinates in user space
/// (gradientUnits "userSpaceOnUse") and the translations of their gradientTransform are multiplied
/// by the scale; bounding-box coordinates are written as they are.
void CopySvgGradients(wxXmlNode* parent, const SvgGradientList& list, double scale);
