/*
 * Layout arithmetic for the generation preview, with no windows involved. ComputePreviewLayout
 * works in stages: it splits the square side in the ratio L : S and may switch to stacking the
 * images. It then caps sizes by the height left for titles and name, snaps them to a whole cell
 * with the grid, and places images and title bands. Each early return sets note and leaves the
 * image sizes at 0.
 */
#include "library/GenerationLayout.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>

namespace {

/// A distance in device-independent pixels at the scale (truncated, never below the value).
int Scaled(int value, double scale) { return scale <= 1.0 ? value : int(value * scale); }

}  // namespace

PreviewCombination DerivePreviewCombination(int icons, int overlays, int index) {
    PreviewCombination c;
    icons = std::max(icons, 0);
    overlays = std::max(overlays, 0);
    // One overlay (or none) does not multiply the count, so 4 icons with 1 overlay give 4
    // combinations, while 4 with 3 give 12.
    c.count = overlays > 1 ? icons * overlays : icons;
    c.index = c.count > 0 ? std::clamp(index, 0, c.count - 1) : 0;
    if (overlays > 1) {
        c.iconIndex = c.index / overlays;
        c.overlayIndex = c.index % overlays;
    } else {
        c.iconIndex = c.index;
        c.overlayIndex = 0;
    }
    return c;
}

PreviewLayout ComputePreviewLayout(int w, int h, int L, int S, bool smallLists, bool smallExists, bool grid,
                                   double scale, int largeTitleWidth, int smallTitleWidth) {
    PreviewLayout p;
    const int title = Scaled(40, scale);
    p.two = smallLists;
    p.margin = Scaled(p.two ? 25 : 50, scale);
    int side = std::min(w, h) - 2 * p.margin;
    if (side <= 0) {
        p.note = PreviewNote::kTooSmall;
        return p;
    }
    if (L <= 0) {
        p.note = PreviewNote::kNoSize;
        return p;
    }
    S = std::max(S, 0);
    const int gap = Scaled(20, scale);
    const int half = gap / 2;
    // At scale 1 with side 400, L 32 and S 16: gap is 20, large is 400*32/48-10 = 256 and small is
    // 400*16/48-10 = 123.
    int large = side * L / (L + S) - half;
    int small = side * S / (L + S) - half;
    if (p.two) {
        const int hv = h - 2 * (title + p.margin) - gap;
        const int largeV = hv * L / (L + S) - half;
        const int smallV = hv * S / (L + S) - half;
        // Stacking is chosen only when the height left after two titles, two margins and the gap
        // gives both images more than the side-by-side split. If the large image would then exceed
        // the old square side, it is capped there and small is rescaled by S / L.
        if (largeV > large && smallV > small) {
            p.vertical = true;
            const int before = side;
            side = hv;
            large = largeV;
            small = smallV;
            if (largeV > before) {
                large = before;
                small = before * S / L;
            }
        }
    }
    // Decided after the split, so a missing small file or an S of 0 keeps the two-image margin and
    // split but draws one image.
    p.two = p.two && smallExists && S > 0;
    // Side by side (or one image), the images share the height with their titles above and the
    // name below: the larger image never takes more than what those leave.
    const int pad = Scaled(4, scale);
    const int nameBelow = Scaled(p.two ? 50 : 35, scale);  // the name's band below the images
    if (!(p.two && p.vertical)) {
        const int room = h - title - nameBelow - 2 * pad;
        if (room <= 0) {
            p.note = PreviewNote::kTooSmall;
            return p;
        }
        // Side by side, both images shrink by the same ratio so the large one fits the room. For
        // example, room 200 with large 256 and small 123 gives small 96 and side 316.
        if (p.two && large > room) {
            small = small * room / large;
            large = room;
            side = large + small + gap;
        } else if (!p.two && side > room) {
            side = room;
        }
    }
    if (grid) {
        if (p.two) {
            // One cell serves both images: with large 256 and L 32 the cell is 8, so S 16 gives
            // small 128. A cell of 0 leads to kNoCell below.
            p.cell = large / L;
            large = L * p.cell;
            small = p.cell * S;
            side = large + small + gap;
        } else {
            p.cell = side / L;
            side = L * p.cell;
        }
        if (p.cell <= 0) {
            p.note = PreviewNote::kNoCell;
            return p;
        }
    }
    if (p.two && (large <= 0 || small <= 0)) {
        p.note = PreviewNote::kTooSmall;
        return p;
    }
    p.side = side;
    p.large = p.two ? large : side;
    p.small = p.two ? small : 0;

    const int below = Scaled(15, scale);
    if (p.two && p.vertical) {
        p.largeAt = wxPoint((w - large) / 2, (h - 2 * title - small - large - gap - gap) / 2 + Scaled(30, scale));
        p.smallAt = wxPoint((w - small) / 2, p.largeAt.y + large + gap + Scaled(30, scale));
        p.bottom = p.smallAt.y + small;
    } else if (p.two) {
        // Bottoms aligned, a little above the middle, but the titles and the name kept inside.
        const int top = std::clamp((h - large) / 2 - below, title + pad, std::max(title + pad, h - nameBelow - pad - large));
        p.bottom = top + large;
        p.largeAt = wxPoint((w - side) / 2, p.bottom - large);
        p.smallAt = wxPoint(p.largeAt.x + large + gap, p.bottom - small);
    } else {
        const int top = std::clamp((h - side) / 2, title + pad, std::max(title + pad, h - nameBelow - pad - side));
        p.largeAt = wxPoint((w - side) / 2, top);
        // With one image, bottom lies 15 (scaled) above the image's lower edge, unlike the
        // two-image cases where it is that edge.
        p.bottom = p.largeAt.y + side - below;
    }

    const auto band = [&](const wxPoint& at, int image, int text) {
        const int width = std::max(image, text);
        return wxRect(at.x + image / 2 - width / 2, at.y - title, width, title);
    };
    p.largeTitles = band(p.largeAt, p.large, largeTitleWidth);
    if (p.two) {
        p.smallTitles = band(p.smallAt, p.small, smallTitleWidth);
        if (!p.vertical) {
            // Clear of the large image and its band where the two bands share lines.
            const int space = Scaled(8, scale);
            int clear = p.largeAt.x + p.large + space;
            // Only when the bands share lines must the small band also start past the large band's
            // right edge, since a wide large title can reach beyond its image.
            if (p.smallTitles.y <= p.largeTitles.GetBottom()) clear = std::max(clear, p.largeTitles.GetRight() + 1 + space);
            // Within the control's right edge: the band moves left as far as it stays clear, then
            // the images make room by moving left into their margin.
            int x = std::max(p.smallTitles.x, clear);
            if (x + p.smallTitles.width > w) {
                x = std::max(clear, w - p.smallTitles.width);
                // The shift is capped by the smaller left position of the large image and its
                // band, so neither moves past the control's left edge.
                const int room = std::max(std::min(p.largeAt.x, p.largeTitles.x), 0);
                const int shift = std::clamp(x + p.smallTitles.width - w, 0, room);
                p.largeAt.x -= shift;
                p.smallAt.x -= shift;
                p.largeTitles.x -= shift;
                x -= shift;
            }
            p.smallTitles.x = x;
        }
    }
    return p;
}

wxString GenerationCounterText(int index, int count) { return wxString::Format(_("%d of %d"), index + 1, count); }

wxString GenerationPaneCaption(int count) {
    const wxString nbsp(wxUniChar(0x00A0));
    if (count <= 0) return nbsp + _("Generated Icons");
    if (count == 1) return nbsp + _("Generated Icons - 1 Icon");
    return wxString::Format(_("%sGenerated Icons - %d Icons"), nbsp, count);
}

wxString PreviewName(const wxString& iconPath, const wxString& overlayPath) {
    wxString name = wxFileName(iconPath).GetName();
    if (!overlayPath.empty()) name += "-" + wxFileName(overlayPath).GetName();
    return name;
}
