#pragma once
// Printing of the formatted texts: whole-inch pages with a half-inch margin at the left and the
// top, the text running on as many pages as it needs.

#include <wx/print.h>

#include <vector>

class wxHtmlWindow;

/// Page geometry in twips (1/1440 inch) for a printer of `widthPx` × `heightPx` printable pixels
/// at `ppiX` × `ppiY`: each side is the whole number of inches it holds × 1440; the text starts
/// 720 twips from the left and the top and runs to the right and bottom edges.
struct PrintGeometry {
    int pageWidth = 0;
    int pageHeight = 0;
    int left = 720;
    int top = 720;
};
PrintGeometry PageGeometryFor(int widthPx, int heightPx, int ppiX, int ppiY);

/// The printout of an HTML text, named "Informations".
class TextPrintout : public wxPrintout {
public:
    explicit TextPrintout(const wxString& html);
    ~TextPrintout() override;

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override;
    bool OnPrintPage(int page) override;
    /// Number of pages, known after OnPreparePrinting.
    int PageCount() const { return m_breaks.empty() ? 0 : static_cast<int>(m_breaks.size()) - 1; }

private:
    void Layout();

    wxString m_html;
    class wxHtmlDCRenderer* m_renderer = nullptr;
    wxPoint m_origin;
    std::vector<int> m_breaks; // first pixel row of each page, then the end of the text
};

/// Shows the print dialog for the text of `box` (no page range, no selection) and prints it when
/// confirmed. False when cancelled or failed.
bool PrintRichEdit(wxHtmlWindow* box);
/// Prints `html` into the PDF file `path` on A4 pages at 600 dots per inch, without a dialog (the
/// printout drawn through cairo); the number of pages, or 0 on failure.
int PrintHtmlToPdf(const wxString& html, const wxString& path);
