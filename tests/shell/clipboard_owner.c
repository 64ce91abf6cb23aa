/* Exit code 0 when some client of the display owns the clipboard (the CLIPBOARD selection), 1 when
   none does, 2 without a display: what a script sees of a copy the program under test made.
   Usage: clipboard_owner */
#include <X11/Xlib.h>

#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "clipboard_owner: no display\n");
        return 2;
    }
    const Window owner = XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False));
    XCloseDisplay(display);
    return owner != None ? 0 : 1;
}
