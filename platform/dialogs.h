// Modal message boxes, centred on the screen, owned by the main form.
#pragma once

#include <string_view>

namespace vcl {

// The warning message: warning icon, title "Avertissement", one OK button that
// Enter and Esc also press. Returns once the user has dismissed it.
void ShowWarning(std::string_view text);

inline constexpr const char* kWarningTitle = "Avertissement";

// An information message: information icon, the application's title, one OK
// button that Enter and Esc also press; centred like the warning.
void ShowInformation(std::string_view text);

}  // namespace vcl
