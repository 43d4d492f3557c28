// Modal message boxes, centred on the screen, owned by the main form.
#pragma once

#include <string_view>

namespace vcl {

// The warning message: warning icon, title "Avertissement", one OK button that
// Enter and Esc also press. Returns once the user has dismissed it.
void ShowWarning(std::string_view text);

inline constexpr const char* kWarningTitle = "Avertissement";

}  // namespace vcl
