// Parts of the toolkit that both implementations share.
#include "platform/application.h"

#include <cstring>

#include "codepage/utf8.h"
#include "platform/controls.h"
#include "platform/system.h"

namespace vcl {

void TApplication::SetTitle(std::string title) { title_ = std::move(title); }

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    TForm& created = *form;
    forms_.push_back(std::move(form));
    if (created.OnCreate) created.OnCreate(&created);
}

void TApplication::Terminate() { terminated_ = true; }

void TApplication::DestroyForms() {
    while (!forms_.empty()) forms_.pop_back();
    terminated_ = false;
}

TApplication& Application() {
    static TApplication application;
    return application;
}

std::string DescribeException(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "Erreur inconnue";
}

void TBitBtn::Click() {
    Dispatch(this, [this] {
        if (OnClick) OnClick(this);
    });
}

void TForm::Close() {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    if (action != TCloseAction::caNone) CloseAs(action);
}

// The rules of the edit control's ES_UPPERCASE, which the key field of the
// real toolkit applies (codepage/upper_case_table.h).
std::string AnsiUpperCase(std::string_view text) { return UpperCaseUtf8(text); }

void TForm::RunSystemCommand(std::size_t index) {
    if (index >= systemCommands_.size()) return;
    Dispatch(this, [this, index] {
        if (systemCommands_[index].onClick) systemCommands_[index].onClick(this);
    });
}

TControl* TForm::FindComponent(std::string_view name) const {
    for (const auto& component : components_)
        if (name == component->Name()) return component.get();
    return nullptr;
}

}  // namespace vcl
