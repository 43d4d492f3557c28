// Controls whose state lives in memory.
#include <algorithm>
#include <cstring>

#include "codepage/utf8.h"
#include "platform/application.h"
#include "platform/component_factory.h"
#include "platform/memory/state.h"
#include "platform/system.h"

namespace vcl {

using memory::MaybeFail;
using memory::Operation;
using memory::Record;

TControl::TControl(TForm& form, TControl* parent, const ComponentDesc& desc)
    : form_(form), parent_(parent), desc_(desc), impl_(std::make_unique<ControlImpl>()) {
    if (desc.caption) impl_->text = desc.caption;
}

TControl::~TControl() = default;

void TWinControl::SetFocus() {
    memory::Memory().focus = Name();
    Record(std::string("focus:") + Name());
}

bool TWinControl::Focused() const { return memory::Memory().focus == Name(); }

void TLabel::SetCaption(std::string_view caption) { Impl().text = caption; }

std::string TLabel::Caption() const { return Impl().text; }

std::string TEdit::Text() const {
    MaybeFail(Operation::EditText, Name());
    return Impl().text;
}

void TEdit::SetText(std::string_view text) {
    Impl().text = Desc().upperCase ? AnsiUpperCase(text) : std::string(text);
}

std::size_t TMemo::GetTextLen() const {
    MaybeFail(Operation::GetTextLen, Name());
    return Impl().text.size();
}

std::size_t TMemo::GetTextBuf(char* buffer, std::size_t capacity) const {
    MaybeFail(Operation::GetTextBuf, Name());
    if (capacity == 0) return 0;
    // As the real panes do: never half a character.
    const std::size_t n = WholeCharactersWithin(Impl().text, capacity - 1);
    std::memcpy(buffer, Impl().text.data(), n);
    buffer[n] = '\0';
    return n;
}

void TMemo::Clear() {
    MaybeFail(Operation::Clear, Name());
    Impl().text.clear();
}

void TMemo::SetTextBuf(const char* text) {
    MaybeFail(Operation::SetTextBuf, Name());
    Impl().text = text;
}

TForm::TForm(const FormDesc& desc)
    : TWinControl(*this, nullptr, FormComponent(desc)), formDesc_(desc), formImpl_(std::make_unique<FormImpl>()) {
    for (const ComponentDesc& component : desc.components) {
        TControl* parent = std::string_view(component.parent) == desc.name ? this : FindComponent(component.parent);
        if (!parent) throw std::logic_error(std::string("no parent for ") + component.name);
        components_.push_back(MakeComponent(*this, parent, component));
    }
}

TForm::~TForm() = default;

void TForm::AddSystemCommand(std::string caption, TNotifyEvent onClick) {
    systemCommands_.push_back({std::move(caption), std::move(onClick)});
}

void TForm::CloseAs(TCloseAction) {
    FormState().closed = true;
    Record(std::string("close:") + Name());
    if (Application().MainForm() == this) Application().Terminate();
}

}  // namespace vcl
