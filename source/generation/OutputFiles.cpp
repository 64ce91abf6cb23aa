#include "generation/OutputFiles.h"

#include "utilities/BitmapEncoders.h"

#include <wx/log.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>


namespace {

size_t Utf8Length(wxUint32 code) { return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4; }

}  // namespace

wxString CutToUtf8Bytes(const wxString& name, size_t maxBytes) {
    size_t bytes = 0, keep = 0;
    for (wxUniChar c : name) {
        bytes += Utf8Length(c.GetValue());
        if (bytes > maxBytes) break;
        ++keep;
    }
    return keep == name.length() ? name : name.Left(keep);
}

wxString SanitizeFileName(const wxString& name) {
    wxString out;
    out.reserve(name.length());
    for (wxUniChar c : name) {
        wxUint32 code = c.GetValue();
        // A byte of an own icon's file name that is not UTF-8 (held as U+100000 + the byte) is
        // taken as the Latin-1 character it would be, so the name is text in every file that
        // names it (font tables, style sheets) and on disk alike.
        if (code >= 0x100080 && code <= 0x1000FF) c = code = code - 0x100000;
        if (c == '/' || c == '\\' || code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0) ||
            (code >= 0xD800 && code < 0xE000))
            out += '_';
        else
            out += c;
    }
    while (out.Replace("..", "_.") != 0) {
    }
    out = CutToUtf8Bytes(out, kMaxCleanNameBytes);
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

WholeFile::WholeFile(wxString path)
    : m_path(std::move(path)), m_file(m_path, false, platform::TemporaryPlace::RunWorkFolder) {}

bool WholeFile::Write(const void* data, size_t size) { return m_file.Write(data, size); }

const wxString& WholeFile::TemporaryPath() {
    m_file.CloseDescriptor();
    return m_file.Path();
}

bool WholeFile::Commit() { return m_file.IsOk() && m_file.Commit(); }

bool SaveImageFileWhole(const wxImage& image, const wxString& path, int type, int ppi) {
    if (!image.IsOk()) return false;
    wxLogNull quiet;
    // The encoders make the whole file in memory and replace the target only once it is written.
    return SaveImageFile(image, path, type, ppi);
}

bool WriteTextFileWhole(const wxString& path, const wxString& text) {
    // Written through the temporary file's own descriptor: a failed write or close (a full disk)
    // discards it, and the path keeps what it held.
    WholeFile file(path);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return file.IsOk() && file.Write(utf8.data(), utf8.length()) && file.Commit();
}

bool CopyFileWhole(const wxString& from, const wxString& to) {
    const int in = ::open(from.utf8_string().c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    WholeFile file(to);
    bool ok = file.IsOk();
    std::vector<char> buffer(size_t(1) << 16);
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = file.Write(buffer.data(), size_t(n));
    }
    ::close(in);
    return ok && file.Commit();
}

bool MoveFileWhole(const wxString& from, const wxString& to) {
    if (::rename(from.utf8_string().c_str(), to.utf8_string().c_str()) == 0) return true;
    if (errno != EXDEV || !CopyFileWhole(from, to)) return false;
    ::unlink(from.utf8_string().c_str());
    return true;
}
