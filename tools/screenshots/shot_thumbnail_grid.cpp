// The thumbnail grid with the sample family's icons, a few of them selected, a user's SVG icon
// (edit badge) and one item whose image is missing (placeholder and error badge).
#include "Screenshots.h"

#include "controls/ThumbnailCtrl.h"
#include "utilities/Globals.h"
#include "utilities/IconSetInfo.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

QUILLORA_SCREENSHOT(thumbnail_grid, wxSize(640, 650)) {
    // The build packs the sample family beside the program.
    const wxString set = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() +
                         "/data/Stock Icons/Quill Basics/Line";
    // The options the thumbnails are rendered with, for this picture only.
    const IconSetInfo savedSet = gCurrentIconSetInfo;
    const bool savedCache = gUseImageCache, savedDarkIcons = gIconPanelDarkMode;
    gCurrentIconSetInfo.LoadInfo(set);
    gUseImageCache = false;
    const bool dark = gInterfaceColorMode == 2;
    gIconPanelDarkMode = dark;

    auto* grid = new wxThumbnailCtrl(host, 1000, wxDefaultPosition, wxDefaultSize,
                                     kThumbnailMultipleSelection | wxVSCROLL | wxBORDER_NONE, wxSize(56, 56));
    grid->SetMargin(20);
    grid->RecalculateItemSize();
    grid->SetDark(dark);

    wxArrayString files;
    wxDir::GetAllFiles(set + "/large", &files, "*.vmvi", wxDIR_FILES);
    files.Sort();
    grid->BeginUpdate();
    for (const wxString& file : files)
        if (!file.Contains(".o.")) grid->Append(new wxImageThumbnailItem(file));
    // A user's own SVG icon, written for the picture in the run's own folder.
    const wxString custom = shots::RunFolder() + "/my-custom-icon.svg";
    wxFile(custom, wxFile::write)
        .Write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"><circle cx="16" cy="16" r="11" )"
               R"(fill="none" stroke="#7C3AED" stroke-width="3"/><circle cx="16" cy="16" r="4" fill="#7C3AED"/></svg>)");
    grid->Append(new wxImageThumbnailItem(custom));
    auto* missing = new wxImageThumbnailItem(set + "/large/missing-icon.vmvi");
    missing->SetError(true);
    grid->Append(missing);
    for (int i = 0; i < grid->GetCount(); ++i) {
        auto* item = static_cast<wxImageThumbnailItem*>(grid->GetItem(i));
        item->SetRequestedSize(grid->GetThumbnailImageSize().x);
        item->LoadIfNeeded(grid);
    }
    gCurrentIconSetInfo = savedSet;
    gUseImageCache = savedCache;
    gIconPanelDarkMode = savedDarkIcons;
    for (int i : {2, 3, 4, 9}) grid->Select(i);
    grid->SetFocusItem(9);
    grid->EndUpdate();
    grid->SetFocus();
    return grid;
}
