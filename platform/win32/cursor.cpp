// The wait cursor: the system's hourglass while a command runs. No message is
// handled meanwhile, so nothing asks for another cursor until it is taken back.
#include "platform/cursor.h"

#include "platform/win32/state.h"

namespace vcl {

WaitCursor::WaitCursor() : previous_(::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)))) {}

WaitCursor::~WaitCursor() { ::SetCursor(static_cast<HCURSOR>(previous_)); }

}  // namespace vcl
