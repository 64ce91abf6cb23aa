#pragma once
// A private work folder (mode 0700, made with mkdtemp) that is removed with everything in it
// when the object goes away.

#include <wx/string.h>

namespace platform {

class TempFolder {
public:
    /// Makes parent/prefix + six random characters; the parent is created when missing.
    /// IsValid() tells whether that worked.
    TempFolder(const wxString& parent, const wxString& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    /// The folder's path without a trailing separator; empty when it could not be made.
    const wxString& Path() const { return m_path; }

private:
    wxString m_path;
};

}  // namespace platform
