/* Asks an X11 window to close the way a window manager does when the user clicks its close button:
 * a WM_DELETE_WINDOW client message. The end-to-end test runs without a window manager, so it sends
 * this itself.   usage: close_window WINDOW_ID... */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "close_window: cannot open display\n");
        return 1;
    }
    Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    Atom del = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    for (int i = 1; i < argc; ++i) {
        Window w = (Window)strtoul(argv[i], NULL, 0);
        XEvent ev = {0};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = protocols;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = (long)del;
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy, w, False, NoEventMask, &ev);
    }
    XFlush(dpy);
    XCloseDisplay(dpy);
    return 0;
}
