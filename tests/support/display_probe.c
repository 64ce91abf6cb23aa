/* A client of the display in DISPLAY, for the test of the test launcher's virtual displays.
 *   display-probe          opens the display with GTK and prints "screen WxH" (exit 0), or exits 1
 *                          when GTK cannot open it.
 *   display-probe --held   connects to the display's socket and sends nothing for a while, as a
 *                          starting program may, while another client comes and goes; then sends
 *                          the connection set-up and exits 0 when the server still answers, 1 when
 *                          it dropped the connection. */
#include <gtk/gtk.h>
#include <X11/Xlib.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

static void pause_ms(long ms) {
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

static int held_connection(void) {
    const char* name = getenv("DISPLAY");
    if (!name || name[0] != ':') {
        fprintf(stderr, "display-probe: DISPLAY is not a local display\n");
        return 1;
    }
    signal(SIGPIPE, SIG_IGN);
    struct sockaddr_un address;
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    /* The abstract socket, which clients try first. */
    int length = snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "/tmp/.X11-unix/X%d", atoi(name + 1));
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || connect(fd, (struct sockaddr*)&address, (socklen_t)(sizeof address.sun_family + 1 + length)) != 0) {
        perror("display-probe: connect");
        return 1;
    }
    pause_ms(300);
    Display* other = XOpenDisplay(NULL);
    if (!other) {
        fprintf(stderr, "display-probe: the other client could not connect\n");
        return 1;
    }
    XCloseDisplay(other);
    pause_ms(500);
    /* Connection set-up without authorisation: the server answers it (most likely with a refusal)
     * on a connection it kept, and closes a dropped one. */
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    unsigned char reply[8];
    if (write(fd, setup, sizeof setup) != (ssize_t)sizeof setup || read(fd, reply, sizeof reply) <= 0) {
        printf("the connection was dropped while the other client left\n");
        return 1;
    }
    printf("the connection was kept\n");
    close(fd);
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "--held") == 0) return held_connection();
    if (!gtk_init_check(&argc, &argv)) {
        fprintf(stderr, "display-probe: GTK cannot open display %s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "(none)");
        return 1;
    }
    GdkRectangle area;
    gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &area);
    printf("screen %dx%d\n", area.width, area.height);
    return 0;
}
