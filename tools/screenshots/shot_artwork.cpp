// A contact sheet of the program's artwork: every art-provider image as the program shows it
// (converted in the dark theme where the program converts it), every embedded picture at each of
// its pixel sizes, the toolbar images with their disabled variants.
#include "Screenshots.h"

#include "controls/ArtProvider.h"
#include "controls/Resources.h"
#include "controls/ThemeColours.h"
#include "utilities/Globals.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/panel.h>

namespace {

class ArtworkSheet : public wxPanel {
public:
    explicit ArtworkSheet(wxWindow* parent) : wxPanel(parent) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &ArtworkSheet::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(gColourFrame));
        dc.Clear();
        dc.SetTextForeground(gColourText);
        wxFont small = GetFont();
        small.SetPointSize(7);
        dc.SetFont(small);
        int x = 8, y = 8;
        const int width = GetClientSize().x;

        // Small and toolbar images at each of their sizes (and, in the dark theme, the variants
        // the program shows): one cell per image.
        const wxArrayString names = ResourceNames();
        auto cell = [&](const wxString& name, const std::vector<wxBitmap>& bitmaps, int cellWidth, int cellHeight) {
            int content = 0;
            for (const wxBitmap& b : bitmaps)
                if (b.IsOk()) content += b.GetWidth() + 3;
            cellWidth = std::max({cellWidth, content + 10, dc.GetTextExtent(name).x + 10});
            if (x + cellWidth > width) {
                x = 8;
                y += cellHeight + 14;
            }
            int bx = x;
            for (const wxBitmap& b : bitmaps) {
                if (!b.IsOk()) continue;
                dc.DrawBitmap(b, bx, y + cellHeight - b.GetHeight(), true);
                bx += b.GetWidth() + 3;
            }
            dc.DrawText(name, x, y + cellHeight + 1);
            x += cellWidth;
        };
        std::vector<wxString> smallNames, toolNames, singles;
        for (const wxString& n : names) {
            if (n.StartsWith("sm_100_")) smallNames.push_back(n.Mid(7));
            else if (n.StartsWith("tb_100_")) toolNames.push_back(n.Mid(7));
            else if (!n.StartsWith("sm_") && !n.StartsWith("tb_") && n != "busy_strip") singles.push_back(n);
        }
        // The images the program shows unconverted in the dark theme.
        const wxArrayString kept = wxSplit("gear duplicate generate_icons application toggle_on toggle_off toggle_off_dark", ' ');
        for (const wxString& n : smallNames) {
            const wxBitmapBundle shown = LoadSmallBitmapBundle(n, kept.Index(n) == wxNOT_FOUND);
            std::vector<wxBitmap> row;
            for (const char* scale : {"sm_100_", "sm_125_", "sm_150_", "sm_200_"}) row.push_back(LoadResourceBitmap(scale + n));
            if (gInterfaceColorMode == 2 && kept.Index(n) == wxNOT_FOUND) row.push_back(shown.GetBitmap(shown.GetDefaultSize()));
            cell(n, row, 110, 38);
        }
        x = 8;
        y += 38 + 22;
        for (const wxString& n : toolNames) {
            std::vector<wxBitmap> row;
            for (const char* scale : {"tb_100_", "tb_125_", "tb_150_", "tb_200_"}) row.push_back(LoadResourceBitmap(scale + n));
            cell(n, row, 140, 48);
        }
        x = 8;
        y += 48 + 22;
        for (const wxString& n : singles) {
            wxBitmap b = LoadResourceBitmap(n);
            if (b.IsOk() && b.GetHeight() > 72) {
                wxImage image = b.ConvertToImage();
                const int h = 72, w = image.GetWidth() * h / image.GetHeight();
                b = wxBitmap(image.Scale(w, h, wxIMAGE_QUALITY_HIGH), 32);
            }
            cell(n, {b}, 100, 72);
        }
    }
};

}  // namespace

QUILLORA_SCREENSHOT(artwork, wxSize(1380, 960)) {
    return new ArtworkSheet(host);
}
