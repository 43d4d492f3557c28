// The mouse cursor over the program's windows.
#pragma once

namespace vcl {

// Shows the wait cursor for its lifetime, so that the user sees a long command
// at work, then the cursor from before, however the scope ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    void* previous_ = nullptr;  // the cursor handle shown before
};

}  // namespace vcl
