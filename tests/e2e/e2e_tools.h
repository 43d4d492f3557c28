// What the clipboard tests, the soak run and the window benchmark need beside
// the driver: the clipboard as another program uses it, sample texts, the
// memory and the processes of the program under test, the help viewer it
// starts, and the X bell.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// The clipboard, opened for one operation (a few tries: the program may hold it
// for a moment). These open it without an owner window, so that nothing is ever
// sent to this thread while it waits on the program. Texts are code page 1252
// bytes, as the tests write them, or UTF-8 (the *Unicode calls); either way they
// go on and come off the clipboard as CF_UNICODETEXT, whatever the code page of
// the machine.

// Replaces all the clipboard holds with exactly the characters of these bytes, zero bytes included.
bool PutClipboardBlock(std::string_view block);
// The text and its closing zero.
bool PutClipboardText(std::string_view text);
// A picture (CF_BITMAP) and nothing else.
bool PutClipboardPicture();
// A picture beside a text: what a copy must replace as a whole.
bool PutClipboardPictureAndText(std::string_view text);
// Nothing at all.
bool EmptyTheClipboard();
bool ClipboardHas(UINT format);
// The text up to its zero, in code page 1252 ('?' for a character it lacks);
// nothing when the clipboard has no text.
std::optional<std::string> ClipboardText();
// The same in UTF-8, every character kept.
bool PutClipboardUnicode(std::string_view utf8);
std::optional<std::string> ClipboardUnicode();

// A clipboard that announces CF_UNICODETEXT but yields nothing when asked for it: the
// text is promised for later (delayed rendering) by a window of a thread of
// ours that ignores the request to render it.
class UnrenderedClipboardText {
public:
    UnrenderedClipboardText();
    ~UnrenderedClipboardText();
    UnrenderedClipboardText(const UnrenderedClipboardText&) = delete;
    UnrenderedClipboardText& operator=(const UnrenderedClipboardText&) = delete;
    bool Ready() const { return ready_; }

private:
    static DWORD WINAPI Run(void* self);
    HANDLE thread_ = nullptr;
    HANDLE started_ = nullptr;
    DWORD threadId_ = 0;
    bool ready_ = false;
};

// Another program (clipboard_holder.exe at that path) holding the clipboard open
// for the lifetime of this object, so that no program of the session can open it.
class ClipboardHeldElsewhere {
public:
    explicit ClipboardHeldElsewhere(const std::string& holderExe);
    // Lets the holder close the clipboard and waits until it has ended.
    ~ClipboardHeldElsewhere();
    ClipboardHeldElsewhere(const ClipboardHeldElsewhere&) = delete;
    ClipboardHeldElsewhere& operator=(const ClipboardHeldElsewhere&) = delete;
    // True once the holder has the clipboard open; else Error() says why not.
    bool Holding() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    HANDLE ready_ = nullptr;
    HANDLE release_ = nullptr;
    HANDLE process_ = nullptr;
    std::string error_;
};

// Exactly `bytes` bytes of code page 1252 text in lines of 64 characters ended
// by CR LF: capitals, lower case, accented letters, digits and punctuation.
std::string SampleText(std::size_t bytes);

struct MemoryUse {
    std::size_t workingSet = 0;
    std::size_t privateBytes = 0;
};
// What the process uses now, by GetProcessMemoryInfo; nothing if it cannot be read.
std::optional<MemoryUse> MemoryOf(HANDLE process);
std::string Mebibytes(std::size_t bytes);

struct ProcessEntry {
    DWORD id = 0;
    DWORD parentId = 0;
    std::string exe;  // the file name only, as the snapshot gives it
};
// Every process of the session, from a Toolhelp snapshot.
std::vector<ProcessEntry> Processes();
// The command line the process was started with, read from its process parameters.
std::string CommandLineOf(HANDLE process);
std::string ImagePathOf(HANDLE process);

bool SameFileName(const std::string& a, const std::string& b);
// The names of the files and folders in that folder, sorted; UTF-8 paths and names.
std::vector<std::string> FilesIn(const std::string& folder);
// The explorer.exe processes that are children of the process id, less Wine's
// own desktop ("explorer.exe /desktop"), which the first window of a session starts.
std::vector<DWORD> ExplorerChildren(DWORD parentId);

// An explorer.exe that the program started (the help viewer): closed through
// its windows when the test is done with it, ended by its handle if it will not close.
class StartedExplorer {
public:
    explicit StartedExplorer(DWORD id);
    ~StartedExplorer();
    StartedExplorer(const StartedExplorer&) = delete;
    StartedExplorer& operator=(const StartedExplorer&) = delete;
    HANDLE Process() const { return process_; }

private:
    std::vector<HWND> Windows() const;
    DWORD id_;
    HANDLE process_;
};

// True under Wine, where the X bell can be heard and Unix programs started.
bool RunningUnderWine();

// Counts the X bells of the session's display through the native helper
// bell_listener, started as a Unix program (Wine runs an ELF file given to
// CreateProcess, though without a handle to it) and spoken to through files.
class BellListener {
public:
    // Starts the helper at that Unix path and waits until it listens.
    explicit BellListener(const std::string& helperUnixPath);
    // Asks the helper to end, waits until it has, and removes the files.
    ~BellListener();
    BellListener(const BellListener&) = delete;
    BellListener& operator=(const BellListener&) = delete;

    bool Listening() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    // The bells heard so far.
    int Bells() const;
    // Waits until at least that many bells were heard; false on timeout.
    bool WaitForBells(int count, DWORD timeoutMs) const;

private:
    std::string output_, stop_;  // Windows paths
    std::string error_;
};

}  // namespace e2e
