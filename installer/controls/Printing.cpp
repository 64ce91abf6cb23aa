#include "controls/Printing.h"

#include <wx/cmndata.h>
#include <wx/dcps.h>
#include <wx/html/htmlpars.h>
#include <wx/html/htmlwin.h>
#include <wx/html/htmprint.h>

PrintGeometry PageGeometryFor(int widthPx, int heightPx, int ppiX, int ppiY)
{
    PrintGeometry g;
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
    const int left = g.left * ppiX / 1440, top = g.top * ppiY / 1440;
    const int width = g.pageWidth * ppiX / 1440 - left, height = g.pageHeight * ppiY / 1440 - top;
    delete m_renderer;
    m_renderer = new wxHtmlDCRenderer;
    m_renderer->SetDC(dc, double(ppiY) / 96.0, double(ppiY) / screenY);
    m_renderer->SetSize(std::max(width, 1), std::max(height, 1));
    m_renderer->SetHtmlText(m_html);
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
    data.EnablePageNumbers(false);
    data.EnableSelection(false);
    wxPrinter printer(&data);
    TextPrintout printout(*box->GetParser()->GetSource());
    return printer.Print(box, &printout, true);
}

int PrintHtmlToPostScript(const wxString& html, const wxString& path)
{
    wxPrintData data;
    data.SetFilename(path);
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetPaperId(wxPAPER_A4);
    wxPostScriptDC dc(data);
    if (!dc.IsOk())
        return 0;
    int w = 0, h = 0;
    dc.GetSize(&w, &h);
    const wxSize dcPpi = dc.GetPPI();
    TextPrintout printout(html);
    printout.SetDC(&dc);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(dcPpi.x, dcPpi.y);
    printout.SetPageSizePixels(w, h);
    printout.OnPreparePrinting();
    const int pages = printout.PageCount();
    if (pages == 0)
        return 0;
    printout.OnBeginPrinting();
    if (!printout.OnBeginDocument(1, pages)) // starts the document on the device
        return 0;
    for (int page = 1; page <= pages; ++page) {
        dc.StartPage();
        printout.OnPrintPage(page);
        dc.EndPage();
    }
    printout.OnEndDocument(); // ends the document on the device
    printout.OnEndPrinting();
    return pages;
}
