#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/memory/state.h"

namespace vcl {

// Every change to a control is made as it is asked for.
void FinishPutOffWork() {}

// There are no events to wait for in memory: the loop ends at once.
int TApplication::Run() { return 0; }

void TApplication::HandleException(TObject*, std::exception_ptr error) {
    memory::Memory().messages.push_back({title_, DescribeException(error), memory::Icon::Error});
    memory::Record("message");
}

void ShowWarning(std::string_view text) {
    memory::Memory().messages.push_back({kWarningTitle, std::string(text), memory::Icon::Warning});
    memory::Record("message");
}

void ShowInformation(std::string_view text) {
    memory::Memory().messages.push_back({Application().Title(), std::string(text), memory::Icon::Information});
    memory::Record("message");
}

}  // namespace vcl
