// A native Linux helper of the end-to-end tests: counts the X bells rung on the
// display. Under Wine, MessageBeep rings the X bell, and a Windows program can
// neither call Xlib nor get a usable handle or pipe to a Unix child; so this
// program talks through files.
//
//   bell_listener OUTPUT STOP [SECONDS]
//
// Appends "ready" to OUTPUT once it listens, then one "bell" line per bell. Ends
// when the file STOP appears (and removes it, to say so), when the display goes
// away, or after SECONDS (default 600) in any case.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// The Windows program that starts us may hand down the test runner's pipes:
// holding them would make the runner wait for us.
void LeaveInheritedFiles() {
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != null) close(fd);
    if (null > 2) close(null);
}

void Say(const char* path, const char* line) {
    if (std::FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "%s\n", line);
        std::fclose(out);
    }
}

int DisplayGone(Display*) { std::_Exit(0); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const char* output = argv[1];
    const char* stop = argv[2];
    const long seconds = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 600;
    LeaveInheritedFiles();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        Say(output, "error: cannot open the display");
        return 1;
    }
    XSetIOErrorHandler(DisplayGone);
    int opcode = 0, xkbEvent = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &xkbEvent, &error, &major, &minor)) {
        Say(output, "error: no XKB on the display");
        return 1;
    }
    XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(display, False);  // the server knows we listen before we say so
    Say(output, "ready");

    const std::time_t end = std::time(nullptr) + seconds;
    while (std::time(nullptr) < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == xkbEvent && reinterpret_cast<XkbEvent&>(event).any.xkb_type == XkbBellNotify)
                Say(output, "bell");
        }
        if (access(stop, F_OK) == 0) {
            unlink(stop);
            break;
        }
        pollfd x{ConnectionNumber(display), POLLIN, 0};
        poll(&x, 1, 20);
    }
    XCloseDisplay(display);
    return 0;
}
