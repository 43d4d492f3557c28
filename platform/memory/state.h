// Internals shared by the in-memory toolkit's sources.
#pragma once

#include <string>

#include "platform/memory/memory_platform.h"

namespace vcl {

struct ControlImpl {
    std::string text;  // caption, field or pane text
};

struct FormImpl {
    bool closed = false;
};

namespace memory {

// Throws if a test asked this operation on this control to fail.
void MaybeFail(Operation operation, const std::string& control);
void Record(std::string event);

}  // namespace memory
}  // namespace vcl
