// The main window's form description: every control, where it stands and what it shows.
#pragma once

#include "platform/form_description.h"

const vcl::FormDesc& MainFormDescription();
