// The in-memory toolkit's test hooks: what the program showed, and failures to inject.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"

namespace vcl::memory {

enum class Icon { Warning, Information, Error };

struct ShownMessage {
    std::string title;
    std::string text;
    Icon icon;
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

// Operations a test can make fail; the next call throws std::runtime_error.
enum class Operation { EditText, GetTextLen, GetTextBuf, Clear, SetTextBuf, ClipboardHasText };

// The folder ProgramFolder names; MapWholeFile finds programFiles in it.
inline constexpr const char* kProgramFolder = "program";

struct State {
    std::vector<ShownMessage> messages;
    // What the user saw happen, in order: "message", "focus:<name>", "beep:<type>",
    // "explorer:<argument>", "close:<form>", "cursor:wait", "cursor:default". What
    // the panes hold is read from them (TextOf), not from here.
    std::vector<std::string> events;
    std::string focus;  // name of the control with the keyboard focus
    int waitCursors = 0;  // wait cursors shown and not yet taken back

    std::set<std::string> files;  // names FileExists finds as files
    std::map<std::string, std::string> programFiles;  // by name, the files of the program's own folder

    std::optional<std::string> clipboardText;  // nothing: the clipboard holds no text
    bool clipboardYieldsNoData = false;        // announces text but hands none over
    bool clipboardBusy = false;                // held open by another program

    bool failNextAllocation = false;
    int liveTextBuffers = 0;
    std::size_t largestTextBuffer = 0;
};

State& Memory();

// Forgets every form and all recorded state: each test starts afresh.
void Reset();

void FailNext(Operation operation, std::string control = {});

// Chooses the form's system-menu command of that caption, as the user does;
// throws std::logic_error if the menu has none.
void ChooseSystemCommand(TForm& form, std::string_view caption);

// The whole text of a pane or field, as it stands.
std::string TextOf(const TControl& control);

}  // namespace vcl::memory
