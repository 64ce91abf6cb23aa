#include "svg/IconComposition.h"

#include "svg/ColorPasses.h"
#include "svg/IconDocument.h"
#include "svg/OverlayClip.h"
#include "svg/SvgIconForm.h"
#include "svg/SvgNormalize.h"
#include "svg/SvgNumber.h"
#include "svg/SvgScale.h"
#include "utilities/FileUtils.h"
#include "utilities/Globals.h"
#include "utilities/IconPaths.h"
#include "utilities/IconSetInfo.h"
#include "utilities/XmlText.h"

#include <cmath>
#include <set>
#include <vector>

namespace {

// The four numbers of a root's viewBox (blanks and/or commas between them); false when it does
// not hold four.
bool ReadViewBox(const wxXmlNode* root, double (&view)[4]) {
    const std::vector<double> values = ParseSvgNumberList(root ? root->GetAttribute("viewBox") : wxString(), 4);
    if (values.size() < 4) return false;
    for (int i = 0; i < 4; ++i) view[i] = values[i];
    return true;
}

// The colour passes of one document, in their fixed order.
void ApplyColourPasses(wxXmlDocument& document, const IconCompositionSettings& s, double strokeFactor, bool colorize,
                       const wxColour& colour, int resolvedMode) {
    if (s.lineStroke != 0.0) SetDocumentLineStroke(document, s.lineStroke * strokeFactor);
    if (s.darkMode != 0 && !s.darkModeFromColors.empty()) {
        if (s.colorizeMode == 0 || s.colorizeMode == 2) PrepareDarkModeDocument(document);
        ApplyDarkModeColors(document, s.darkModeFromColors, s.darkModeToColors);
    }
    if (colorize) ColorizeDocument(document, colour, resolvedMode);
    if (s.colorizeMode == 3) SetDocumentBackground(document, s.backgroundShow, s.backgroundColorize, s.backgroundColor);
}

// Radii are drawn by their absolute value (a circle of r="-4" is one of 4): written so, every
// output made from the composed document draws them as its picture does, whatever reads it.
void TakeRadiiByAbsoluteValue(wxXmlNode* element) {
    for (wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString shape = child->GetName();
        for (const char* name : {"r", "rx", "ry"}) {
            if (shape != "circle" && shape != "ellipse" && shape != "rect") break;
            wxString value = child->GetAttribute(name);
            if (!value.Trim(false).StartsWith("-")) continue;
            child->DeleteAttribute(name);
            child->AddAttribute(name, value.Mid(1));
        }
        TakeRadiiByAbsoluteValue(child);
    }
}

// Clip paths are filled by their clip-rule, not their fill-rule: the shapes copied into one keep
// their even-odd holes through it.
void CarryFillRuleToClipRule(wxXmlNode* element) {
    for (wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString rule = child->GetAttribute("fill-rule");
        if (!rule.empty() && !child->HasAttribute("clip-rule")) child->AddAttribute("clip-rule", rule);
        CarryFillRuleToClipRule(child);
    }
}

// A plain SVG icon's gradients in user space, brought to the working scale with its shapes.
void ScaleUserSpaceGradients(SvgGradientList& list, double factor) {
    for (auto& g : list) {
        if (g->units != "userSpaceOnUse") continue;
        for (double* v : {&g->x1, &g->y1, &g->x2, &g->y2, &g->cx, &g->cy, &g->r, &g->fx, &g->fy}) *v *= factor;
        if (!g->transform.empty()) g->transform = ScaleSvgTransform(g->transform, factor);
    }
}

// The width, in units, of the canvas the geometric cut works on, and the pieces its outlines' straight
// parts are cut into before they are fitted: a 1,600th of the canvas, as dense as the fitting's
// one-unit threshold needs (shorter pieces cost time in proportion and lengthen the text).
constexpr double kCutGrid = 1280;
constexpr double kCutStep = kCutGrid / 1600;
// How far the chords of the shapes' flattened curves may lie from them, in grid units. The fitting
// follows the chords, so their distance stays in every curve the cut keeps, always inwards: at one
// unit (0.4 px at 512 px) it and the fitting left rings up to 0.56 px inside their circles; at a
// quarter unit they stay within 0.3 px, for twice the points on the shapes' curves.
constexpr float kCutFlatness = 0.25f;

// The view of an overlay or mask document: its viewBox, else its width and height, else the
// square of the grid (320 working units for a vector icon file, 32 for a plain SVG file).
void ReadDocumentView(const wxXmlNode* root, bool vector, double (&view)[4]) {
    if (ReadViewBox(root, view)) return;
    const double grid = vector ? 320 : 32;
    const std::vector<double> width = ParseSvgNumberList(root ? root->GetAttribute("width") : wxString(), 1);
    const std::vector<double> height = ParseSvgNumberList(root ? root->GetAttribute("height") : wxString(), 1);
    view[0] = view[1] = 0;
    view[2] = !width.empty() && width[0] > 0 ? width[0] : grid;
    view[3] = !height.empty() && height[0] > 0 ? height[0] : view[2];
}

// Brings a document drawn over `from` onto `to`, as the raster composition draws the overlay and
// its mask over the icon's canvas: scaled by the ratio of the widths, then moved to its origin.
// The move goes into the transform of each element below the root, where the SVG and XAML
// writers and the geometric cut all read it. The factor, 1 when nothing changes.
double FitDocumentToView(wxXmlDocument& document, const double (&from)[4], const double (&to)[4]) {
    if (!document.GetRoot() || !(from[2] > 0) || !(to[2] > 0)) return 1;
    const double factor = to[2] / from[2];
    if (std::fabs(factor - 1) > 1e-9) RescaleSvgDocument(document, factor);
    const double tx = to[0] - from[0] * factor, ty = to[1] - from[1] * factor;
    if (std::fabs(tx) < 1e-9 && std::fabs(ty) < 1e-9) return factor;
    const wxString move = "translate(" + FormatSvgNumber(tx) + " " + FormatSvgNumber(ty) + ")";
    for (wxXmlNode* child = document.GetRoot()->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString own = child->GetAttribute("transform");
        child->DeleteAttribute("transform");
        child->AddAttribute("transform", own.empty() ? move : move + " " + own);
    }
    return factor;
}

wxXmlNode* AddGroup(wxXmlNode* parent, const wxString& id) {
    auto* group = new wxXmlNode(wxXML_ELEMENT_NODE, "g");
    group->AddAttribute("id", id);
    parent->AddChild(group);
    return group;
}

void CollectIds(const wxXmlNode* element, std::set<wxString>& ids) {
    for (; element; element = element->GetNext()) {
        if (element->GetType() != wxXML_ELEMENT_NODE) continue;
        if (element->HasAttribute("id")) ids.insert(element->GetAttribute("id"));
        CollectIds(element->GetChildren(), ids);
    }
}

void RenameTakenIds(wxXmlNode* element, const std::set<const wxXmlNode*>& own, std::set<wxString>& taken,
                    std::set<wxString>& all) {
    for (; element; element = element->GetNext()) {
        if (element->GetType() != wxXML_ELEMENT_NODE) continue;
        if (!own.count(element) && element->HasAttribute("id")) {
            const wxString id = element->GetAttribute("id");
            if (!taken.insert(id).second) {
                wxString fresh;
                for (int n = 2; fresh.empty() || all.count(fresh); ++n) fresh = wxString::Format("%s_%d", id, n);
                element->DeleteAttribute("id");
                element->AddAttribute("id", fresh);
                taken.insert(fresh);
                all.insert(fresh);
            }
        }
        RenameTakenIds(element->GetChildren(), own, taken, all);
    }
}

// Makes every id of the composed document unique. The root, the composition's own elements (`own`)
// and the gradients of `defs` keep theirs; an element of the copied drawings whose id one of them or an
// earlier element has gets the id with "_2", "_3", ... that no element uses. An editable copy
// holds an "icon" group of its own, and an icon of one's own may use any id.
void MakeIdsUnique(wxXmlNode* root, wxXmlNode* defs, const std::set<const wxXmlNode*>& own) {
    std::set<wxString> all, taken;
    CollectIds(root, all);
    if (defs) CollectIds(defs, taken);
    if (root->HasAttribute("id")) taken.insert(root->GetAttribute("id"));
    for (const wxXmlNode* element : own) taken.insert(element->GetAttribute("id"));
    for (wxXmlNode* child = root->GetChildren(); child; child = child->GetNext())
        if (child != defs) RenameTakenIds(child, own, taken, all);
}

}  // namespace

bool PrepareIconComposition(const wxString& iconPathIn, const wxString& overlayPathIn,
                            const IconCompositionSettings& s, bool clipWithMask, PreparedComposition& parts) {
    wxString iconPath = iconPathIn;
    IconSetInfo info;
    info.LoadInfoForIconFile(iconPath);
    const int resolvedMode = s.colorizeMode == -1 ? info.Colorization : s.colorizeMode;
    const bool vector = GetImageFileType(iconPath) == IMAGE_FILE_VMVI;

    wxString overlayPath = overlayPathIn;
    parts.hasOverlay = SetOverlayPositionSuffix(overlayPath, s.overlayPosition) && FileExists(overlayPath);
    const wxString maskPath = parts.hasOverlay ? GetMaskFilePath(overlayPath) : wxString();
    parts.hasMask = parts.hasOverlay && !maskPath.empty() && FileExists(maskPath);

    parts.dx = parts.dy = 0;
    if (parts.hasOverlay) {
        const wxString variant = GetOverlayVariantFilePath(iconPath);
        const int p = s.overlayPosition;
        if (!variant.empty() && FileExists(variant)) {
            iconPath = variant;
            const double off = s.overlayOffset;
            parts.dx = p == 1 || p == 3 ? off : 0;
            parts.dy = p == 1 || p == 2 ? off : 0;
        } else if (s.overlayOffset != 0 && p >= 1 && p <= 4) {
            parts.dx = p == 1 || p == 3 ? 1 : -1;
            parts.dy = p == 1 || p == 2 ? 1 : -1;
        }
        if (!vector) parts.dx = parts.dy = 0;
    }

    if (!LoadIconDocument(iconPath, parts.icon)) return false;
    TakeRadiiByAbsoluteValue(parts.icon.GetRoot());
    const double strokeFactor = vector ? 10.0 : 1.0;
    ApplyColourPasses(parts.icon, s, strokeFactor, s.colorize, s.colorizeColor, resolvedMode);

    parts.gradients.clear();
    CollectSvgGradients(parts.icon, parts.gradients, "");
    if (!vector) ScaleUserSpaceGradients(parts.gradients, 10);

    SvgGradientList overlayGradients;
    if (parts.hasOverlay) {
        if (!LoadIconDocument(overlayPath, parts.overlay)) return false;
        TakeRadiiByAbsoluteValue(parts.overlay.GetRoot());
        CollectSvgGradients(parts.overlay, overlayGradients, "_OV");
        // The overlay's strokes are set in its own units, as the raster composition sets them.
        const double overlayStrokeFactor = GetImageFileType(overlayPath) == IMAGE_FILE_VMVI ? 10.0 : 1.0;
        ApplyColourPasses(parts.overlay, s, overlayStrokeFactor, s.colorizeOverlay, s.overlayColor, resolvedMode);
        if (parts.hasMask && !LoadIconDocument(maskPath, parts.mask)) return false;
    }

    if (!vector) RescaleSvgDocument(parts.icon, 10);

    // The overlay's grid covers the icon's canvas, whatever the canvas: the stock icons share the
    // overlays' 32-unit grid, icons of one's own bring 16, 24 or 960 units.
    if (parts.hasOverlay) {
        double canvas[4] = {0, 0, 320, 320};
        ReadViewBox(parts.icon.GetRoot(), canvas);
        double from[4];
        ReadDocumentView(parts.overlay.GetRoot(), GetImageFileType(overlayPath) == IMAGE_FILE_VMVI, from);
        ScaleUserSpaceGradients(overlayGradients, FitDocumentToView(parts.overlay, from, canvas));
        if (parts.hasMask) {
            ReadDocumentView(parts.mask.GetRoot(), GetImageFileType(maskPath) == IMAGE_FILE_VMVI, from);
            FitDocumentToView(parts.mask, from, canvas);
        }
    }
    for (auto& gradient : overlayGradients) parts.gradients.push_back(std::move(gradient));

    parts.cut = false;
    if (s.forceClipping || (clipWithMask && parts.hasOverlay && parts.hasMask)) {
        // Every canvas is cut on one grid: the cut's flattening and curve fitting work within set
        // distances in units, which on this grid keep each curve the cut does not cross within
        // 0.5 px of its place at 512 px (a 16-unit canvas cut at its own 160 units would bend its
        // curves by ten times that); at tens of thousands of units straight edges would come back bent.
        // The cut draws the icon on the grid itself rather than having it rewritten there: numbers
        // written again to six digits move the centre of a half-circle arc by the root of their
        // error (a ring on a 24-unit canvas came back half a pixel inside its circle at 512 px).
        double canvas[4] = {0, 0, 320, 320};
        ReadViewBox(parts.icon.GetRoot(), canvas);
        const double grid = canvas[2] > 0 ? kCutGrid / canvas[2] : 1;
        const bool regrid = std::fabs(grid - 1) > 1e-9;
        wxXmlDocument gridMask;
        if (regrid && parts.mask.GetRoot()) {
            gridMask = parts.mask;
            RescaleSvgDocument(gridMask, grid);
        }
        parts.cut = ClipIconByOverlayMask(&parts.icon, regrid ? &gridMask : &parts.mask, 1,
                                          static_cast<int>(std::trunc(parts.dx * 10 * grid)),
                                          static_cast<int>(std::trunc(parts.dy * 10 * grid)), 0, 0, kCutStep,
                                          kCutFlatness, grid);
    }

    parts.x = 0, parts.y = 0, parts.width = 32, parts.height = 32;
    if (double view[4]; ReadViewBox(parts.icon.GetRoot(), view)) {
        parts.x = view[0] * kCompositionOutputScale;
        parts.y = view[1] * kCompositionOutputScale;
        parts.width = view[2] * kCompositionOutputScale;
        parts.height = view[3] * kCompositionOutputScale;
    }
    return true;
}

wxString ComposeIconSvg(const wxString& iconPath, const wxString& overlayPath, const IconCompositionSettings& settings,
                        bool clipWithMask) {
    PreparedComposition parts;
    if (!PrepareIconComposition(iconPath, overlayPath, settings, clipWithMask, parts)) return wxString();
    const double scale = kCompositionOutputScale;
    const wxXmlNode* iconRoot = parts.icon.GetRoot();

    wxXmlDocument output;
    wxXmlNode* root = CreateStandardSvgDocument(output, parts.x, parts.y, parts.width, parts.height);
    wxXmlNode* defs = nullptr;
    if (!parts.gradients.empty()) {
        defs = new wxXmlNode(wxXML_ELEMENT_NODE, "defs");
        root->AddChild(defs);
        CopySvgGradients(defs, parts.gradients, scale);
    }

    std::set<const wxXmlNode*> own;
    const auto group = [&own](wxXmlNode* parent, const wxString& id) {
        wxXmlNode* made = AddGroup(parent, id);
        own.insert(made);
        return made;
    };
    if (parts.hasOverlay) {
        wxXmlNode* main = group(root, "main");
        const bool clipPath = parts.hasMask && !parts.cut;
        if (clipPath) {
            auto* clip = new wxXmlNode(wxXML_ELEMENT_NODE, "clipPath");
            clip->AddAttribute("id", "clip_mask");
            own.insert(clip);
            main->AddChild(clip);
            NormalizeSvgShapes(parts.mask.GetRoot(), clip, scale, "");
            CarryFillRuleToClipRule(clip);
        }
        if (iconRoot->GetChildren()) {
            wxXmlNode* icon = group(main, "icon");
            if (clipPath) icon->AddAttribute("clip-path", "url(#clip_mask)");
            wxXmlNode* target = icon;
            if (!parts.cut) {
                target = group(icon, "transformed_icon");
                target->AddAttribute("transform",
                                     "translate(" + FormatSvgNumber(parts.dx) + " " + FormatSvgNumber(parts.dy) + ")");
            }
            NormalizeSvgShapes(iconRoot, target, scale, "");
        }
        NormalizeSvgShapes(parts.overlay.GetRoot(), group(main, "overlay"), scale, "_OV");
    } else {
        NormalizeSvgShapes(iconRoot, group(root, "icon"), scale, "");
    }

    MakeIdsUnique(root, defs, own);
    return SaveXmlText(output, 2);
}

wxString GetComposedIconSvg(const wxString& iconFile, const wxString& overlayFile, const wxString& family,
                            const wxString& set, bool large, const IconCompositionSettings& settings) {
    wxString iconPath, overlayPath;
    if (!ResolveComposedIconPaths(iconFile, overlayFile, family, set, large, settings, iconPath, overlayPath))
        return wxString();
    return ComposeIconSvg(iconPath, overlayPath, settings, gApplyOverlaysWithoutMasks);
}

bool ResolveComposedIconPaths(const wxString& iconFile, const wxString& overlayFile, const wxString& family,
                              const wxString& set, bool large, const IconCompositionSettings& settings,
                              wxString& iconPath, wxString& overlayPath) {
    iconPath = GetIconFilePath(iconFile, family, set, large);
    overlayPath = iconPath.empty() ? wxString()
                                   : GetOverlayFilePath(overlayFile, family, settings.overlayPosition, large);
    return !iconPath.empty();
}
