/*
 * Prints HTML through wxHtmlDCRenderer. TextPrintout lays out the text for the current DC, records
 * the break positions between pages and renders one span per page. PrintRichEdit prints the help
 * view's source through the print dialog. PrintHtmlToPdf drives the same printout page by page
 * onto a cairo PDF surface, with a fresh wxGCDC for each page.
 */
#include "controls/Printing.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <wx/cmndata.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/html/htmlpars.h>
#include <wx/html/htmlwin.h>
#include <wx/html/htmprint.h>

PrintGeometry PageGeometryFor(int widthPx, int heightPx, int ppiX, int ppiY)
{
    PrintGeometry g;
    // The page size is in twips (1440 per inch), and the pixel count is divided first. Example:
    // 4960 px at 600 ppi gives 4960 / 600 = 8, then 11520.
    if (ppiX > 0)
        g.pageWidth = widthPx / ppiX * 1440;
    if (ppiY > 0)
        g.pageHeight = heightPx / ppiY * 1440;
    return g;
}

TextPrintout::TextPrintout(const wxString& html) : wxPrintout("Informations"), m_html(html) {}

TextPrintout::~TextPrintout() { delete m_renderer; }

void TextPrintout::Layout()
{
    wxDC* dc = GetDC();
    if (!dc)
        return;
    int ppiX = 0, ppiY = 0, w = 0, h = 0, screenX = 0, screenY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    GetPPIScreen(&screenX, &screenY);
    GetPageSizePixels(&w, &h);
    // Missing printer or page values are taken from the DC, and the screen resolution defaults to
    // 96.
    if (ppiX <= 0 || ppiY <= 0) {
        const wxSize ppi = dc->GetPPI();
        ppiX = ppi.x;
        ppiY = ppi.y;
    }
    if (w <= 0 || h <= 0)
        dc->GetSize(&w, &h);
    if (screenY <= 0)
        screenY = 96;
    const PrintGeometry g = PageGeometryFor(w, h, ppiX, ppiY);
    // The margins and page size are converted from twips back to device pixels at the printer
    // resolution.
    const int left = g.left * ppiX / 1440, top = g.top * ppiY / 1440;
    const int width = g.pageWidth * ppiX / 1440 - left, height = g.pageHeight * ppiY / 1440 - top;
    delete m_renderer;
    m_renderer = new wxHtmlDCRenderer;
    m_renderer->SetDC(dc, double(ppiY) / 96.0, double(ppiY) / screenY);
    // Keeps the layout area at least 1 × 1 when the margins leave no room.
    m_renderer->SetSize(std::max(width, 1), std::max(height, 1));
    m_renderer->SetHtmlText(m_html);
    // The breaks start at 0, so page n covers the text from m_breaks[n - 1] to m_breaks[n].
    m_breaks.assign(1, 0);
    for (int pos = 0; (pos = m_renderer->FindNextPageBreak(pos)) != wxNOT_FOUND;)
        m_breaks.push_back(pos);
    m_origin = wxPoint(left, top);
}

void TextPrintout::OnPreparePrinting() { Layout(); }

bool TextPrintout::HasPage(int page) { return page >= 1 && page <= PageCount(); }

void TextPrintout::GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo)
{
    *minPage = 1;
    *maxPage = std::max(PageCount(), 1);
    *selFrom = 1;
    *selTo = *maxPage;
}

bool TextPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc || !m_renderer || !HasPage(page))
        return false;
    Layout(); // the device may have changed since the pages were counted
    if (!HasPage(page))
        return false;
    m_renderer->Render(m_origin.x, m_origin.y, m_breaks[page - 1], m_breaks[page]);
    return true;
}

bool PrintRichEdit(wxHtmlWindow* box)
{
    if (!box || !box->GetParser() || !box->GetParser()->GetSource())
        return false;
    wxPrintDialogData data;
    // With page numbers and selection disabled, the dialog always prints the whole text.
    data.EnablePageNumbers(false);
    data.EnableSelection(false);
    wxPrinter printer(&data);
    TextPrintout printout(*box->GetParser()->GetSource());
    // Shows the print dialog first, and returns false when printing does not happen.
    return printer.Print(box, &printout, true);
}

int PrintHtmlToPdf(const wxString& html, const wxString& path)
{
    // A4 at 600 dots per inch, drawn through cairo onto a PDF surface in points.
    constexpr int kPpi = 600, kWidth = 4960, kHeight = 7016;
    cairo_surface_t* surface =
        cairo_pdf_surface_create(path.utf8_str(), kWidth * 72.0 / kPpi, kHeight * 72.0 / kPpi);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return 0;
    }
    cairo_t* cr = cairo_create(surface);
    // The scale makes one drawing unit equal to one 600-dpi dot, matching the printer resolution
    // given to the printout.
    cairo_scale(cr, 72.0 / kPpi, 72.0 / kPpi);
    TextPrintout printout(html);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(kPpi, kPpi);
    printout.SetPageSizePixels(kWidth, kHeight);
    int pages = 0;
    for (int page = 1;; ++page) {
        // A fresh drawing context per page: the toolkit's clipping resets leave the context's
        // transformation unusable for the next page.
        cairo_save(cr);
        bool printed = false;
        {
            wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
            printout.SetDC(&dc);
            // Pages are counted once, on the first page's context.
            if (page == 1)
                printout.OnPreparePrinting();
            // The loop ends at the first page past the count, or at one that fails to render.
            printed = page <= printout.PageCount() && printout.OnPrintPage(page);
            // Drawing is flushed to cr while the DC still exists, before the state is restored.
            dc.GetGraphicsContext()->Flush();
            printout.SetDC(nullptr);
        }
        cairo_restore(cr);
        if (!printed)
            break;
        cairo_show_page(cr);
        pages = page;
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // A surface that ends in an error state reports 0 pages, even if pages were drawn.
    return written ? pages : 0;
}
