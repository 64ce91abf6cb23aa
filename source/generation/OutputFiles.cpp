#include "generation/OutputFiles.h"

#include "utilities/BitmapEncoders.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <unistd.h>

#include <atomic>

wxString SanitizeFileName(const wxString& name) {
    wxString out;
    out.reserve(name.length());
    for (wxUniChar c : name) {
        const wxUint32 code = c.GetValue();
        if (c == '/' || c == '\\' || code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) out += '_';
        else out += c;
    }
    out.Replace("..", "_.");
    if (out.length() > 180) out.Truncate(180);
    if (out.find_first_not_of('.') == wxString::npos) out = "_";  // empty, "." and the like
    return out;
}

wxString EscapeXml(const wxString& text) {
    wxString out;
    out.reserve(text.length());
    for (wxUniChar c : text) {
        switch (c.GetValue()) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

wxString FileNamePart(const wxString& path) {
    wxString name = path.AfterLast('/');
    const int dot = name.Find('.', true);
    if (dot > 0) name.Truncate(size_t(dot));
    return name;
}

wxString WithoutOverlayVariantMarker(const wxString& path) {
    wxString out = path;
    out.Replace(".o.vmvi", ".vmvi");
    out.Replace(".o.svg", ".svg");
    out.Replace(".o.png", ".png");
    return out;
}

wxString ScaleText(int percent) {
    const int whole = percent / 100;
    const int rest = percent % 100;
    if (rest == 0) return wxString::Format("%dx", whole);
    return wxString::Format("%d.%dx", whole, rest % 10 == 0 ? rest / 10 : rest);
}

namespace {

std::atomic<unsigned> gTemporaryCounter{0};

wxString TemporaryNameFor(const wxString& path) {
    const wxString folder = path.BeforeLast('/');
    const wxString name = path.AfterLast('/');
    return (path.Find('/') == wxNOT_FOUND ? wxString() : folder + "/") +
           wxString::Format(".%s.%ld-%u.part", name, long(getpid()), gTemporaryCounter.fetch_add(1));
}

}  // namespace

WholeFile::WholeFile(wxString path) : m_path(std::move(path)), m_temporary(TemporaryNameFor(m_path)) {}

WholeFile::~WholeFile() {
    if (!m_done && wxFileExists(m_temporary)) {
        wxLogNull quiet;
        wxRemoveFile(m_temporary);
    }
}

bool WholeFile::Commit() {
    wxLogNull quiet;
    if (!wxFileExists(m_temporary)) return false;
    if (!wxRenameFile(m_temporary, m_path, true)) return false;
    m_done = true;
    return true;
}

bool SaveImageFileWhole(const wxImage& image, const wxString& path, int type, int ppi) {
    if (!image.IsOk()) return false;
    wxLogNull quiet;
    // The encoders make the whole file in memory and replace the target only once it is written.
    return SaveImageFile(image, path, type, ppi);
}

bool WriteTextFileWhole(const wxString& path, const wxString& text) {
    WholeFile file(path);
    {
        wxLogNull quiet;
        wxFFile out(file.TemporaryPath(), "wb");
        if (!out.IsOpened()) return false;
        const wxScopedCharBuffer utf8 = text.utf8_str();
        if (out.Write(utf8.data(), utf8.length()) != utf8.length() || !out.Close()) return false;
    }
    return file.Commit();
}
