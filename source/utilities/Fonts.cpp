/*
 * Measures and lays out interface text. WrapToWidth gathers the toolkit wrapper's output into one
 * string. SplitItemCaption fits a caption into at most two lines with a measure given by the
 * caller, which DrawItemCaption takes from the device context before centring each line.
 */
#include "utilities/Fonts.h"

#include <wx/intl.h>
#include <wx/textwrapper.h>

#include <algorithm>

void SetUiFontFace(wxFont& font) {
    // SetFaceName returns false when the face is unavailable, and the font then falls back to the
    // default family.
    if (!font.SetFaceName("Segoe UI")) font.SetFamily(wxFONTFAMILY_DEFAULT);
}

wxString WrapToWidth(const wxString& text, wxWindow* window, int width) {
    class Lines : public wxTextWrapper {
    public:
        wxString text;

    protected:
        // The wrapper calls OnOutputLine for each line and OnNewLine between lines, so the result
        // joins them with '\n'.
        void OnOutputLine(const wxString& line) override { text += line; }
        void OnNewLine() override { text += '\n'; }
    } lines;
    lines.Wrap(window, text, width);
    return lines.text;
}

int GetTextWidth(const wxString& text, wxWindow* window, const wxFont& font) {
    if (!window) return 0;
    int w = 0, h = 0;
    // The text is translated before measuring, so the width matches the shown string.
    window->GetTextExtent(wxGetTranslation(text), &w, &h, nullptr, nullptr, &font);
    return w;
}

std::vector<wxString> SplitItemCaption(const wxString& text, int width,
                                       const std::function<int(const wxString&)>& measure) {
    wxString caption = text;
    caption.Replace("-", " ");
    if (measure(caption) <= width) return {caption};

    // First line: the longest run of whole words that fits; only a first word wider than the
    // rectangle is broken inside, at the longest prefix that fits.
    size_t split = 0;
    for (size_t n = caption.find(' '); n != wxString::npos; n = caption.find(' ', n + 1)) {
        // split keeps the last blank whose prefix fitted before the first blank that does not.
        if (measure(caption.Left(n)) > width) break;
        split = n;
    }
    wxString first;
    if (split > 0) {
        first = caption.Left(split);
    } else {
        for (size_t n = 1; n < caption.length() && measure(caption.Left(n)) <= width; ++n) split = n;
        // At least one character goes on the first line even when none fits, so the caption always
        // advances.
        split = std::max<size_t>(split, 1);
        first = caption.Left(split);
    }
    wxString second = caption.Mid(split);
    second.Trim(false);
    if (second.empty()) return {first};
    if (measure(second) <= width) return {first, second};

    // Second line: as many characters as fit together with the ellipsis.
    const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");
    size_t keep = 0;
    for (size_t n = 1; n < second.length() && measure(second.Left(n) + ellipsis) <= width; ++n) keep = n;
    wxString line = second.Left(keep);
    line.Trim();
    // When no characters are kept, the line is the ellipsis alone if it fits, otherwise empty.
    return {first, line.empty() ? (measure(ellipsis) <= width ? ellipsis : wxString()) : line + ellipsis};
}

void DrawItemCaption(wxDC& dc, const wxString& text, const wxRect& rect) {
    wxDCClipper clip(dc, rect);  // restores the earlier clipping when it goes
    const auto measure = [&dc](const wxString& part) {
        wxCoord w = 0;
        dc.GetTextExtent(part, &w, nullptr);
        return int(w);
    };
    const wxCoord lineHeight = dc.GetCharHeight();
    int y = rect.y;
    for (const wxString& line : SplitItemCaption(text, rect.width, measure)) {
        dc.DrawText(line, rect.x + (rect.width - measure(line)) / 2, y);
        y += lineHeight;
    }
}
