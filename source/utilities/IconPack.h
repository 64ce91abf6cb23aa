#pragma once
// Icon packs: a file "_data" in an icon-set folder holding the set's files.
//   4 bytes  magic "VMPK"
//   entries  1 byte name length L (0 ends the pack), L bytes of name (a path relative to the
//            pack's folder, "\\" between sub-folders), 4 bytes little-endian size (never 0, at most
//            64 MiB), size bytes of data: the whole content of the entry's file.

#include <wx/string.h>

/// Unpacks the pack into the folder that holds it: each entry name is converted from stored text,
/// lower-cased and written below that folder (files 0644, folders 0755, an existing file of that
/// name replaced). True when the end marker was reached. False for a missing or unreadable pack,
/// a wrong magic, a pack that ends early, an entry of size 0 or beyond the cap, an entry name that
/// is absolute or climbs out with "..", or a file that cannot be written; a warning is logged and
/// files written before the failure stay.
bool ExtractIconPack(const wxString& packPath);

/// Unpacks the pack and removes the pack file only when the whole pack was unpacked; a failed
/// unpack keeps the pack for a later attempt. Returns the result of ExtractIconPack.
bool ExtractIconPackAndRemove(const wxString& packPath);
