// Program entry: title, main window, message loop.
#include "platform/application.h"
#include "ui/main_form.h"

int main() {
    vcl::Application().SetTitle("Quibex");
    vcl::Application().CreateForm(MainForm);
    return vcl::Application().Run();
}
