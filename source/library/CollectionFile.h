#pragma once
// Collection documents (".vmicp"): UTF-8 XML, indentation 2, root VelmoraIconCollection holding a
// Name (the document's file name without extension) and one Icon element per item in order.

#include <wx/string.h>

class IconCollection;

/// Writes the collection to the path. The Name written is the file name (without extension) of
/// the collection's current file path, empty for a document never saved. The file is written to
/// a temporary file beside the target and renamed over it, so a failed save leaves the previous
/// file whole. Changes neither the file path nor the modified flag; false when it cannot write.
bool SaveCollectionFile(const IconCollection& collection, const wxString& path);

/// Reads a collection file into an empty collection: Name sets the document name, each Icon adds
/// an item at the end (stored resource identifiers kept unless absent or taken). Pending "_data"
/// packs beside the items' existing icon and overlay files are unpacked (and removed once the
/// unpack is complete); items whose names are not single path components become error items and
/// nothing is looked up for them. False, collection unchanged, when the file cannot be read or
/// parsed or its root is not VelmoraIconCollection.
bool LoadCollectionFile(IconCollection& collection, const wxString& path);
