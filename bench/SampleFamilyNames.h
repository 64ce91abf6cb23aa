#pragma once
// Names of the sample family's icons and overlays that the generation benchmarks combine: twenty
// icons, each with ten overlay choices (an empty name is the icon without an overlay), 200 items.

namespace benchdata {

inline const char* const kIcons[] = {"arrow-down", "arrow-left", "bell", "calendar", "camera", "chart", "check",
                                     "clock",      "cloud",      "file", "folder",   "gear",   "heart", "home",
                                     "info",       "lock",       "mail", "search",   "star",   "user"};
inline const char* const kOverlays[] = {"", "check", "cross", "minus", "plus", "star", "warning", "", "plus", "check"};

}  // namespace benchdata
