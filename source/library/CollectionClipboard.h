#pragma once
// The program's own data format for the clipboard and drag and drop: "VMQLDataFormat" carrying
// one XML document text as UTF-8 bytes. Receivers take a text only when it starts with the
// 38-character declaration (HasXmlDeclaration) and then dispatch on the document's root.
//
// The clipboard only ever carries VelmoraIconCollection documents (copies of collection items);
// it is flushed so the data outlives the program where the desktop keeps clipboards.

#include <wx/dataobj.h>
#include <wx/string.h>

/// The registered format "VMQLDataFormat"; made on first use (the toolkit needs the display).
const wxDataFormat& GetIconDataFormat();

/// A data object of the program's format holding one text, as UTF-8.
class wxQLDataObject : public wxCustomDataObject {
public:
    explicit wxQLDataObject(const wxString& text = wxString());
    /// The text held (decoded from UTF-8).
    wxString GetText() const;
    void SetText(const wxString& text);
};

/// Puts the text on the clipboard in the program's format and flushes it. False when the
/// clipboard cannot be opened.
bool PutIconDocumentOnClipboard(const wxString& text);
/// Whether the clipboard offers the program's format.
bool ClipboardHasIconDocument();
/// The text of the program's format on the clipboard; empty when there is none.
wxString GetIconDocumentFromClipboard();
