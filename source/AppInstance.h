#pragma once
// The shell's side of the single running instance: which document a start hands over, and what
// the running instance does with a document it receives.

#include <wx/arrstr.h>
#include <wx/string.h>

namespace platform {
class SingleInstance;
}

/// Decides whether this start is the running instance. The first start serves the exchange and
/// gets true; a later start hands the document to the running instance and gets false (the
/// caller then ends start-up). When the running instance does not take it (busy with a dialog
/// that waits for an answer, refused, not reached, no answer in time, a broken exchange), this
/// start says why on the error output and in a message before it ends.
/// When no lock can be made the start runs as the first one.
bool StartSingleInstance(platform::SingleInstance& instance, const wxString& document);

/// What the running instance does with a handed-over document: raises the main window; then,
/// for a non-empty path, selects its page or opens it. A path that does not name an existing
/// regular file, or a file that cannot be read as a collection, gives the program's message.
void OpenHandedOverDocument(const wxString& document);

/// Tells something to the user of a start that ends without a window of its own: on the error
/// output and in the program's message box.
void SayAtSecondStart(const wxString& text);
