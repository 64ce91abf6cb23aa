#pragma once
// Collection documents (".vmicp"): UTF-8 XML, indentation 2, root VelmoraIconCollection holding a
// Name (the document's file name without extension) and one Icon element per item in order.

#include <wx/string.h>

#include <cstdint>

class IconCollection;

/// Writes the collection to the path. The Name written is the file name (without extension) of
/// the collection's current file path, empty for a document never saved. The file is written to
/// a new temporary file beside the target, flushed to disk and renamed over the target in one
/// step, so a failed or killed save leaves the previous file whole; temporary files that killed
/// saves of the same target left behind are removed first. The file keeps the mode of the file
/// it replaces. Changes neither the file path nor the modified flag; false when it cannot write.
bool SaveCollectionFile(const IconCollection& collection, const wxString& path);

/// What a document file on disk was when it was opened or last saved; compared before the next
/// save to notice a change by another program.
struct DocumentFileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;  ///< modification time in nanoseconds
    bool operator==(const DocumentFileStamp&) const = default;
};

/// The stamp of the file at the path now (exists false when there is none).
DocumentFileStamp ReadDocumentFileStamp(const wxString& path);

/// The file a save of the path writes: the path itself, or the file a symbolic link there points
/// to (so the link stays a link).
wxString ResolveDocumentSaveTarget(const wxString& path);

/// Whether a save over the (resolved) target may go ahead.
enum class DocumentSaveCheck {
    Allowed,        ///< no file there yet, or the user's own writable file as it was last seen
    ReadOnly,       ///< the user's own file without write permission
    OtherOwner,     ///< a file that belongs to another user
    NotAFile,       ///< a folder or other non-regular entry
    ChangedOnDisk,  ///< the file differs from the stamp taken when it was opened or last saved
};

/// Checks the target before a save. The stamp is what the document last saw of this file; an
/// empty stamp (exists false: a new document, or a save under another name) skips the check for
/// changes, and so does a file that has gone since.
DocumentSaveCheck CheckDocumentSave(const wxString& target, const DocumentFileStamp& known);

/// Reads a collection file into an empty collection: Name sets the document name, each Icon adds
/// an item at the end (stored resource identifiers kept unless absent or taken). Pending "_data"
/// packs beside the items' existing icon and overlay files are unpacked (and removed once the
/// unpack is complete); items whose names are not single path components become error items and
/// nothing is looked up for them. False, collection unchanged, when the file cannot be read or
/// parsed (elements nested deeper than kMaxXmlElementDepth included) or its root is not
/// VelmoraIconCollection; error (when given) then says why.
bool LoadCollectionFile(IconCollection& collection, const wxString& path, wxString* error = nullptr);
