// Another program that holds the clipboard open, for the clipboard tests:
// opens it, sets the event named by its first argument, and keeps it open until
// the event named by its second argument is set (a minute at most, so that it
// never outlives a test run that was ended from outside).
//   usage: clipboard_holder READY_EVENT RELEASE_EVENT
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[1]);
    HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, argv[2]);
    if (!ready || !release) return 3;
    bool open = false;
    for (int attempt = 0; attempt < 100 && !open; ++attempt) {
        open = OpenClipboard(nullptr) != FALSE;
        if (!open) Sleep(10);
    }
    if (!open) return 4;
    SetEvent(ready);
    WaitForSingleObject(release, 60000);
    CloseClipboard();
    CloseHandle(ready);
    CloseHandle(release);
    return 0;
}
