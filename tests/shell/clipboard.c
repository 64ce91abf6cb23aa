/* Prints what the clipboard (the CLIPBOARD selection) holds in one format, the way a program that
   pastes asks for it: exit code 0 with the data on standard output, 1 when no client owns the
   clipboard or its owner gives nothing in that format within 10 s, 2 without a display.
   Usage: clipboard FORMAT   (an X atom name, e.g. UTF8_STRING or a program's own format) */
#include <X11/Xlib.h>

#include <poll.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: clipboard FORMAT\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "clipboard: no display\n");
        return 2;
    }
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom target = XInternAtom(display, argv[1], False);
    const Atom property = XInternAtom(display, "QUILLORA_TEST_CLIPBOARD", False);
    int status = 1;
    if (XGetSelectionOwner(display, clipboard) != None) {
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XConvertSelection(display, clipboard, target, property, window, CurrentTime);
        XFlush(display);
        struct pollfd wait = {ConnectionNumber(display), POLLIN, 0};
        for (int waited = 0; waited < 10000;) {
            if (!XPending(display)) {
                poll(&wait, 1, 100);
                waited += 100;
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != SelectionNotify) continue;
            if (event.xselection.property != None) {
                Atom type;
                int format;
                unsigned long count, after;
                unsigned char* data = NULL;
                if (XGetWindowProperty(display, window, property, 0, 1 << 24, True, AnyPropertyType, &type, &format,
                                       &count, &after, &data) == Success && data && format == 8) {
                    fwrite(data, 1, count, stdout);
                    status = 0;
                }
                if (data) XFree(data);
            }
            break;
        }
    }
    XCloseDisplay(display);
    return status;
}
