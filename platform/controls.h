// The window toolkit the program is written against: a form built from its
// description, and the few controls and operations the program uses. Two
// implementations stand behind these declarations: platform/win32 (real
// windows) and platform/memory (state in memory, for tests).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/form_description.h"

namespace vcl {

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

class TForm;
struct ControlImpl;  // defined by each implementation

class TControl : public TObject {
public:
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const ComponentDesc& Desc() const { return desc_; }
    const char* Name() const { return desc_.name; }
    TControl* Parent() const { return parent_; }
    TForm& Form() const { return form_; }
    ControlImpl& Impl() const { return *impl_; }

    // Creates the control inside its parent; the form does this for each entry of its description.
    TControl(TForm& form, TControl* parent, const ComponentDesc& desc);

private:
    friend class TForm;
    TForm& form_;
    TControl* parent_;
    ComponentDesc desc_;
    std::unique_ptr<ControlImpl> impl_;
};

class TWinControl : public TControl {
public:
    void SetFocus();
    bool Focused() const;

    using TControl::TControl;
};

class TPanel : public TWinControl {
public:
    using TWinControl::TWinControl;
};

class TLabel : public TControl {
public:
    using TControl::TControl;
    void SetCaption(std::string_view caption);
    std::string Caption() const;
};

// One-line field. SetText goes through the field's own input rules (upper-casing).
class TEdit : public TWinControl {
public:
    using TWinControl::TWinControl;
    std::string Text() const;
    void SetText(std::string_view text);
};

// Multi-line pane; lengths and buffers count bytes, lines end with CR LF.
class TMemo : public TWinControl {
public:
    using TWinControl::TWinControl;
    std::size_t GetTextLen() const;
    // Copies at most capacity - 1 bytes and a closing zero; returns the bytes copied.
    std::size_t GetTextBuf(char* buffer, std::size_t capacity) const;
    // Empties the pane. A toolkit may put the emptying off until the pane is
    // next read, given a text, or the handler is over, so that a clear and
    // the set after it replace the text in one step; what the pane shows and
    // holds after the handler is the same.
    void Clear();
    void SetTextBuf(const char* text);  // up to its zero byte
};

class TBitBtn : public TWinControl {
public:
    using TWinControl::TWinControl;
    TNotifyEvent OnClick;
    // Runs OnClick as a click does; a failure escaping it goes to the application's default handling.
    void Click();
};

class TXPManifest : public TControl {
public:
    using TControl::TControl;
};

struct FormImpl;  // defined by each implementation

class TForm : public TWinControl {
public:
    explicit TForm(const FormDesc& desc);
    ~TForm() override;

    const FormDesc& Description() const { return formDesc_; }
    FormImpl& FormState() const { return *formImpl_; }
    const std::vector<std::unique_ptr<TControl>>& Components() const { return components_; }

    // The component of that name and kind; throws std::logic_error if there is none.
    template <class T>
    T* Find(std::string_view name) const {
        T* found = dynamic_cast<T*>(FindComponent(name));
        if (!found) throw std::logic_error("no component " + std::string(name));
        return found;
    }
    TControl* FindComponent(std::string_view name) const;

    // Asks OnClose for the close action; unless it is caNone, the form closes and,
    // being the main form, ends the application.
    void Close();

    // A command of the form's system menu, after the system's own items and a separator.
    struct SystemCommand {
        std::string caption;
        TNotifyEvent onClick;
    };
    // Adds a command to the end of the system menu.
    void AddSystemCommand(std::string caption, TNotifyEvent onClick);
    const std::vector<SystemCommand>& SystemCommands() const { return systemCommands_; }
    // Runs the command at that place as choosing it in the menu does; a failure
    // escaping it goes to the application's default handling.
    void RunSystemCommand(std::size_t index);

    TNotifyEvent OnCreate;
    TCloseEvent OnClose;

private:
    // Closes the window as the close action says, once OnClose has given it:
    // each toolkit in its own way.
    void CloseAs(TCloseAction action);

    const FormDesc& formDesc_;
    std::vector<std::unique_ptr<TControl>> components_;
    std::vector<SystemCommand> systemCommands_;
    std::unique_ptr<FormImpl> formImpl_;
};

}  // namespace vcl
