// The main window as the program opens it.
#include "Screenshots.h"

#include "MainFrame.h"

QUILLORA_SCREENSHOT(main_window, wxSize(1100, 760)) {
    return new MainFrame(nullptr, wxID_ANY, "Velmora Quillora", wxDefaultPosition, wxSize(1100, 760),
                         wxDEFAULT_FRAME_STYLE);
}
