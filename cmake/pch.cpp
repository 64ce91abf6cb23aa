// Holds the precompiled toolkit header.
