// The application object: title, form creation, message loop, and the default
// handling of a failure that escapes an event handler.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace vcl {

class TApplication {
public:
    void SetTitle(std::string title);
    const std::string& Title() const { return title_; }

    // Creates a form, runs its OnCreate, and keeps it until the application ends.
    // The first form created is the main form.
    template <class F>
    void CreateForm(F*& reference) {
        auto form = std::make_unique<F>();
        reference = form.get();
        Adopt(std::move(form));
    }
    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main form and handles events until it closes; returns the exit code.
    int Run();
    // Ends the message loop; the forms are destroyed when Run returns.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Default handling of a failure escaping an event handler: an error box with
    // the application title and the failure's message.
    void HandleException(TObject* sender, std::exception_ptr error);

    // Destroys every form (the program ends, or a test starts afresh).
    void DestroyForms();

private:
    void Adopt(std::unique_ptr<TForm> form);

    std::string title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    bool terminated_ = false;
};

TApplication& Application();

// What a toolkit put off while a handler ran is done once the handler is
// over: the Win32 toolkit clears a pane only if the handler did not give it
// a new text right after (see TMemo::Clear); the memory toolkit puts off nothing.
void FinishPutOffWork();

// Runs an event handler; a failure escaping it goes to Application().HandleException.
template <class Handler>
void Dispatch(TObject* sender, Handler&& handler) {
    try {
        handler();
    } catch (...) {
        Application().HandleException(sender, std::current_exception());
    }
    FinishPutOffWork();
}

// Text of a failure for the default error box.
std::string DescribeException(std::exception_ptr error);

}  // namespace vcl
