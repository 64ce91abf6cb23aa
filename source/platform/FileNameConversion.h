#pragma once
// How file names on disk become text and back.

namespace platform {

/// Makes the toolkit's file-name conversion (wxConvFileName, used by fn_str and every file
/// function of the toolkit) UTF-8 in every mode, window and command line alike, whatever the
/// locale: a byte that is not UTF-8 is held as U+100000 + the byte and written back as that byte,
/// so every name a folder lists is found again by the name it was listed as. Called once at start.
void UseFileNameConversion();

}  // namespace platform
