// Put into the working directory as explorer.exe by the help test: if the help
// button ever runs it instead of the Windows folder's explorer.exe, it leaves
// the file "decoy-ran.txt" in its current directory, and ends at once.
#include <windows.h>

int main() {
    HANDLE mark = CreateFileW(L"decoy-ran.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
    return 0;
}
