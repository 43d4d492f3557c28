#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/application.h"
#include "platform/cursor.h"
#include "platform/memory/state.h"
#include "platform/text_buffer.h"

namespace vcl {
namespace memory {
namespace {

struct Failure {
    Operation operation;
    std::string control;  // empty: any control
};

std::vector<Failure>& Failures() {
    static std::vector<Failure> failures;
    return failures;
}

}  // namespace

State& Memory() {
    static State state;
    return state;
}

void Reset() {
    Application().DestroyForms();
    Memory() = State{};
    Failures().clear();
}

void FailNext(Operation operation, std::string control) { Failures().push_back({operation, std::move(control)}); }

void MaybeFail(Operation operation, const std::string& control) {
    auto& failures = Failures();
    auto it = std::find_if(failures.begin(), failures.end(), [&](const Failure& f) {
        return f.operation == operation && (f.control.empty() || f.control == control);
    });
    if (it == failures.end()) return;
    failures.erase(it);
    throw std::runtime_error("injected failure");
}

void Record(std::string event) { Memory().events.push_back(std::move(event)); }

std::string TextOf(const TControl& control) { return control.Impl().text; }

void ChooseSystemCommand(TForm& form, std::string_view caption) {
    const auto& commands = form.SystemCommands();
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (commands[i].caption == caption) return form.RunSystemCommand(i);
    throw std::logic_error("no system command " + std::string(caption));
}

}  // namespace memory

WaitCursor::WaitCursor() {
    ++memory::Memory().waitCursors;
    memory::Record("cursor:wait");
}

WaitCursor::~WaitCursor() {
    --memory::Memory().waitCursors;
    memory::Record("cursor:default");
}

TextBuffer::TextBuffer(std::size_t capacity) : capacity_(capacity) {
    auto& state = memory::Memory();
    if (state.failNextAllocation) {
        state.failNextAllocation = false;
        throw std::bad_alloc();
    }
    data_.reset(new char[capacity]());
    ++state.liveTextBuffers;
    state.largestTextBuffer = std::max(state.largestTextBuffer, capacity);
}

TextBuffer::TextBuffer(TextBuffer&& other) noexcept : data_(std::move(other.data_)), capacity_(other.capacity_) {}

TextBuffer::~TextBuffer() {
    if (data_) --memory::Memory().liveTextBuffers;
}

}  // namespace vcl
