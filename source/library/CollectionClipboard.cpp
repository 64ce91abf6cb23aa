/*
 * Registers the program's clipboard format and moves one UTF-8 text in and out of it. Each
 * clipboard function holds the clipboard open only for its own call through wxClipboardLocker.
 */
#include "library/CollectionClipboard.h"

#include <wx/clipbrd.h>

const wxDataFormat& GetIconDataFormat() {
    // A function-local static, so the format is created on the first call and reused afterwards.
    static const wxDataFormat format("VMQLDataFormat");
    return format;
}

wxQLDataObject::wxQLDataObject(const wxString& text) : wxCustomDataObject(GetIconDataFormat()) { SetText(text); }

wxString wxQLDataObject::GetText() const {
    // The stored bytes carry no terminator, so the size given bounds the decoding.
    return wxString::FromUTF8(static_cast<const char*>(GetData()), GetSize());
}

void wxQLDataObject::SetText(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    SetData(utf8.length(), utf8.data());
}

bool PutIconDocumentOnClipboard(const wxString& text) {
    wxClipboardLocker lock;
    if (!lock) return false;
    // The clipboard takes ownership of the new data object.
    const bool ok = wxTheClipboard->SetData(new wxQLDataObject(text));
    // Flush is called even when SetData failed.
    wxTheClipboard->Flush();
    return ok;
}

bool ClipboardHasIconDocument() {
    wxClipboardLocker lock;
    return !!lock && wxTheClipboard->IsSupported(GetIconDataFormat());
}

wxString GetIconDocumentFromClipboard() {
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(GetIconDataFormat())) return wxString();
    wxQLDataObject data;
    if (!wxTheClipboard->GetData(data)) return wxString();
    return data.GetText();
}
