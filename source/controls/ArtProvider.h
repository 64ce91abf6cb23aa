#pragma once
// The program's art provider and the loaders of the scaled interface images. Every small image is
// embedded in four screen-scale variants ("sm_100_" .. "sm_200_" + name, 16 to 32 pixels) and
// every toolbar image in four ("tb_100_" .. "tb_200_" + name, 24 to 48 pixels).

#include <wx/artprov.h>
#include <wx/bmpbndl.h>

// The program's own art ids: the text of each id is its name.
#define vmART_STOCKICONS_FILE wxART_MAKE_ART_ID(vmART_STOCKICONS_FILE)
#define vmART_STOCKICONS_FILE_NEW wxART_MAKE_ART_ID(vmART_STOCKICONS_FILE_NEW)
#define vmART_STOCKICONS_FILE_SEL wxART_MAKE_ART_ID(vmART_STOCKICONS_FILE_SEL)
#define vmART_STOCKICONS_FILE_NEW_SEL wxART_MAKE_ART_ID(vmART_STOCKICONS_FILE_NEW_SEL)
#define vmART_COLLECTION_FILE wxART_MAKE_ART_ID(vmART_COLLECTION_FILE)
#define vmART_APPLICATION wxART_MAKE_ART_ID(vmART_APPLICATION)
#define vmART_EDIT wxART_MAKE_ART_ID(vmART_EDIT)
#define vmART_COMMAND_LINE wxART_MAKE_ART_ID(vmART_COMMAND_LINE)
#define vmART_DUPLICATE wxART_MAKE_ART_ID(vmART_DUPLICATE)
#define vmART_LANGUAGE wxART_MAKE_ART_ID(vmART_LANGUAGE)
#define vmART_FOLDER_NEW wxART_MAKE_ART_ID(vmART_FOLDER_NEW)
#define vmART_FOLDER_SEL wxART_MAKE_ART_ID(vmART_FOLDER_SEL)
#define vmART_FOLDER_NEW_SEL wxART_MAKE_ART_ID(vmART_FOLDER_NEW_SEL)
#define vmART_PROPERTIES wxART_MAKE_ART_ID(vmART_PROPERTIES)
#define vmART_ADD_TO_COLLECTION_MENU wxART_MAKE_ART_ID(vmART_ADD_TO_COLLECTION_MENU)
#define vmART_GENERATE_ICONS wxART_MAKE_ART_ID(vmART_GENERATE_ICONS)
#define vmART_GEAR wxART_MAKE_ART_ID(vmART_GEAR)
#define vmART_LOCATION wxART_MAKE_ART_ID(vmART_LOCATION)
#define vmART_OV1 wxART_MAKE_ART_ID(vmART_OV1)
#define vmART_OV2 wxART_MAKE_ART_ID(vmART_OV2)
#define vmART_OV3 wxART_MAKE_ART_ID(vmART_OV3)
#define vmART_OV4 wxART_MAKE_ART_ID(vmART_OV4)
#define vmART_OV_NO wxART_MAKE_ART_ID(vmART_OV_NO)
#define vmART_LINKED wxART_MAKE_ART_ID(vmART_LINKED)
#define vmART_FIND wxART_MAKE_ART_ID(vmART_FIND)
#define vmART_UPDATE wxART_MAKE_ART_ID(vmART_UPDATE)

#define vmART_TB_NEW wxART_MAKE_ART_ID(vmART_TB_NEW)
#define vmART_TB_SAVE wxART_MAKE_ART_ID(vmART_TB_SAVE)
#define vmART_TB_OPEN wxART_MAKE_ART_ID(vmART_TB_OPEN)
#define vmART_TB_EDIT wxART_MAKE_ART_ID(vmART_TB_EDIT)
#define vmART_TB_ADD wxART_MAKE_ART_ID(vmART_TB_ADD)
#define vmART_TB_DUPLICATE wxART_MAKE_ART_ID(vmART_TB_DUPLICATE)
#define vmART_TB_COPY wxART_MAKE_ART_ID(vmART_TB_COPY)
#define vmART_TB_CUT wxART_MAKE_ART_ID(vmART_TB_CUT)
#define vmART_TB_PASTE wxART_MAKE_ART_ID(vmART_TB_PASTE)
#define vmART_TB_UNDO wxART_MAKE_ART_ID(vmART_TB_UNDO)
#define vmART_TB_REDO wxART_MAKE_ART_ID(vmART_TB_REDO)
#define vmART_TB_HELP wxART_MAKE_ART_ID(vmART_TB_HELP)
#define vmART_TB_FIND wxART_MAKE_ART_ID(vmART_TB_FIND)
#define vmART_TB_UPDATE wxART_MAKE_ART_ID(vmART_TB_UPDATE)
#define vmART_TB_PROPERTIES wxART_MAKE_ART_ID(vmART_TB_PROPERTIES)
#define vmART_TB_GENERATE_ICONS wxART_MAKE_ART_ID(vmART_TB_GENERATE_ICONS)
#define vmART_TB_SUGGEST wxART_MAKE_ART_ID(vmART_TB_SUGGEST)
#define vmART_TB_STELVANE wxART_MAKE_ART_ID(vmART_TB_STELVANE)

/// The four scale variants of the small image ("sm_100_" + name ...); with the flag set and the
/// dark theme in force, each variant is converted for the dark theme. Missing variants are left
/// out; none gives an empty bundle.
wxBitmapBundle LoadSmallBitmapBundle(wxString name, bool adjustForDarkTheme);
/// The four scale variants of the toolbar image ("tb_100_" + name ...), never converted.
wxBitmapBundle LoadToolBitmapBundle(wxString name);

/// Answers the program's art ids and the toolkit's file, edit and folder ids for the client
/// wxART_OTHER, and the information and question pictures of the toolkit's message dialogs.
/// Everything else gives an empty bundle, so the next provider on the stack answers it.
class VelmoraArtProvider : public wxArtProvider {
public:
    ~VelmoraArtProvider() override = default;

protected:
    wxBitmapBundle CreateBitmapBundle(const wxArtID& id, const wxArtClient& client, const wxSize& size) override;
};
