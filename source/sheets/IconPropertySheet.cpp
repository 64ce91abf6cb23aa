/*
 * Builds "Generated Icon Properties" for one combination of icon, overlay and composition
 * settings. The constructor takes the sizes from the icon set's information, or from the file for
 * an unknown set. It then adds the General page, composes the SVG and XAML code, adds one or two
 * image pages and binds OK and the copy and save ids. GetImageSource gathers one version's paths,
 * settings, size and code, and both the image pages and OnCopySave read from it. For that reason
 * each version's code strings must be composed before its page is made.
 */
#include "sheets/IconPropertySheet.h"

#include "controls/DialogEnds.h"
#include "controls/InputWrappers.h"
#include "generation/SaveAs.h"
#include "sheets/IconImagePage.h"
#include "svg/IconComposition.h"
#include "svg/IconRender.h"
#include "svg/XamlComposition.h"
#include "utilities/Dpi.h"
#include "utilities/FileUtils.h"
#include "utilities/IconPaths.h"
#include "utilities/IconSetInfo.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

IconPropertySheet::IconPropertySheet(wxWindow* parent, const wxString& iconFile, const wxString& overlayFile,
                                     const wxString& family, const wxString& set,
                                     const IconCompositionSettings& settings)
    : vmPropertySheet(parent, _("Generated Icon Properties")),
      m_iconFile(iconFile),
      m_overlayFile(overlayFile),
      m_family(family),
      m_set(set),
      m_settings(settings) {
    // The large file's path is used only when the set is not found, to read the sizes.
    const wxString largePath = GetIconFilePath(iconFile, family, set, true);
    if (const IconSetInfo* info = FindIconSet(family, set)) {
        m_largeSize = info->Size;
        m_smallSize = info->SizeSmall;
    } else {
        // An icon of the user's own folders: its sizes come from the file.
        m_largeSize = GetSvgIconWidth(largePath);
        // A VMVI file's width is divided by 10 before the small size is halved from it: a width of
        // 320 gives sizes 32 and 16.
        if (GetImageFileType(largePath) == IMAGE_FILE_VMVI) m_largeSize /= 10;
        m_smallSize = m_largeSize / 2;
    }
    // The General page is built before m_hasSmall and the code strings are set, so it works out
    // its own small-version test from the paths.
    AddSheetPage(CreateGeneralPage(GetNotebook()), SheetPageTitle(wxTRANSLATE("General")));
    // A small version needs both a small file path and a positive small size. For an unknown set a
    // large size below 2 halves to 0 and so rules it out.
    m_hasSmall = !GetIconFilePath(iconFile, family, set, false).empty() && m_smallSize > 0;
    m_largeSvg = GetComposedIconSvg(iconFile, overlayFile, family, set, true, settings);
    m_largeXaml = GetComposedIconXaml(iconFile, overlayFile, family, set, true, settings);
    // Each page reads its code through GetImageSource, so the matching m_*Svg and m_*Xaml must
    // already be filled when this runs. On a low screen the code boxes may shrink to
    // kCodeBoxLeastHeight.
    const auto page = [this](bool large) {
        const ImagePageContent content = MakeImagePageContent(GetImageSource(large), large, false);
        ImagePageControls controls;
        wxPanel* made = CreateIconImagePage(GetNotebook(), content, &controls);
        for (wxWindow* box : {static_cast<wxWindow*>(controls.svgBox), static_cast<wxWindow*>(controls.xamlBox)})
            LetGiveUpHeight(box, ScaleByDpi(kCodeBoxLeastHeight));
        return made;
    };
    wxWindow* largePage = page(true);
    // With a small version the pages are titled "Large Image" and "Small Image"; without one the
    // single page is just "Image".
    if (m_hasSmall) {
        AddSheetPage(largePage, SheetPageTitle(wxTRANSLATE("Large Image")));
        m_smallSvg = GetComposedIconSvg(iconFile, overlayFile, family, set, false, settings);
        m_smallXaml = GetComposedIconXaml(iconFile, overlayFile, family, set, false, settings);
        AddSheetPage(page(false), SheetPageTitle(wxTRANSLATE("Small Image")));
    } else {
        AddSheetPage(largePage, SheetPageTitle(wxTRANSLATE("Image")));
    }
    FinishSheet();
    Bind(wxEVT_BUTTON, &EndDialogWithOk, wxID_OK);
    // One handler takes all twenty button ids of both image pages.
    Bind(wxEVT_BUTTON, &IconPropertySheet::OnCopySave, this, 1006, 1025);
}

IconImageSource IconPropertySheet::GetImageSource(bool large) const {
    IconImageSource source;
    source.iconPath = GetIconFilePath(m_iconFile, m_family, m_set, large);
    source.overlayPath = GetOverlayFilePath(m_overlayFile, m_family, m_settings.overlayPosition, large);
    source.settings = m_settings;
    source.size = large ? m_largeSize : m_smallSize;
    source.svgCode = large ? m_largeSvg : m_smallSvg;
    source.xamlCode = large ? m_largeXaml : m_smallXaml;
    source.fileName = MakeExportFileName(m_iconFile, m_overlayFile);
    return source;
}

void IconPropertySheet::OnCopySave(wxCommandEvent& event) {
    CopySaveCommand command;
    // An id that SheetCopySaveCommand does not map to a command is ignored.
    if (!SheetCopySaveCommand(event.GetId(), command)) return;
    // A small-page command does nothing when the icon has no small version.
    if (!command.large && !m_hasSmall) return;
    RunCopySaveCommand(command, GetImageSource(command.large), this);
}

wxWindow* IconPropertySheet::CreateGeneralPage(wxWindow* notebook) {
    auto* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    SheetCaptionFont(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(1, ScaleByDpi(10));
    // The label column: 110 wide, or as wide as the language's longest label and a gap.
    int labelWidth = ScaleByDpi(110);
    for (const wxString& label : {_("Icon Name:"), _("Overlay Name:"), _("Family:"), _("Icon Set:")})
        labelWidth = std::max(labelWidth, page->GetTextExtent(label).x + ScaleByDpi(8));
    const auto row = [&](const wxString& label, int id, const wxString& value) {
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(KeepWholeText(new wxStaticText(page, wxID_ANY, label, wxDefaultPosition,
                                                  wxSize(labelWidth, ScaleByDpi(20)))),
                   0, wxLEFT | wxTOP, ScaleByDpi(10));
        sizer->Add(new wxVmTextCtrl(page, id, value, wxDefaultPosition, wxDefaultSize, wxTE_READONLY), 1,
                   wxEXPAND | wxALL, ScaleByDpi(5));
        column->Add(sizer, 0, wxEXPAND | wxLEFT | wxRIGHT, ScaleByDpi(5));
    };
    row(_("Icon Name:"), 1000, wxFileName(m_iconFile).GetName());
    // The overlay row appears only when there is an overlay file.
    if (!m_overlayFile.empty()) row(_("Overlay Name:"), 1001, wxFileName(m_overlayFile).GetName());
    row(_("Family:"), 1002, m_family);
    row(_("Icon Set:"), 1003, m_set);
    column->Add(1, ScaleByDpi(10));

    PreviewGroupContent preview;
    preview.largeIconPath = GetIconFilePath(m_iconFile, m_family, m_set, true);
    preview.largeOverlayPath = GetOverlayFilePath(m_overlayFile, m_family, m_settings.overlayPosition, true);
    preview.smallIconPath = GetIconFilePath(m_iconFile, m_family, m_set, false);
    preview.smallOverlayPath = GetOverlayFilePath(m_overlayFile, m_family, m_settings.overlayPosition, false);
    preview.largeSize = m_largeSize;
    preview.smallSize = m_smallSize;
    // This repeats the constructor's test for m_hasSmall, so the General page and the image pages
    // agree.
    preview.hasSmall = !preview.smallIconPath.empty() && m_smallSize > 0;
    preview.settings = m_settings;
    // The preview controls are not kept, so this page is never refreshed after it is built.
    wxStaticBitmap* largePreview = nullptr;
    wxStaticBitmap* smallPreview = nullptr;
    column->Add(CreatePreviewGroup(page, preview, &largePreview, &smallPreview), 0, wxEXPAND | wxALL, ScaleByDpi(5));
    top->Add(column, 1, wxEXPAND | wxALL, ScaleByDpi(5));
    page->SetSizerAndFit(top);
    return page;
}
