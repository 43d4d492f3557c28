// How a form turns its description into components; shared by both toolkits.
#pragma once

#include <memory>

#include "platform/controls.h"

namespace vcl {

// The form's own entry, so that the form is a control like its children.
ComponentDesc FormComponent(const FormDesc& desc);

// The component of the entry's kind, inside its parent.
std::unique_ptr<TControl> MakeComponent(TForm& form, TControl* parent, const ComponentDesc& desc);

}  // namespace vcl
