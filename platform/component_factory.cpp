#include "platform/component_factory.h"

#include <stdexcept>
#include <string>

namespace vcl {

ComponentDesc FormComponent(const FormDesc& desc) {
    return {nullptr, desc.name, ComponentKind::Form, desc.left, desc.top, desc.clientWidth, desc.clientHeight,
            kNoTabStop, desc.caption, &desc.font, nullptr};
}

std::unique_ptr<TControl> MakeComponent(TForm& form, TControl* parent, const ComponentDesc& desc) {
    switch (desc.kind) {
    case ComponentKind::Panel: return std::make_unique<TPanel>(form, parent, desc);
    case ComponentKind::Label: return std::make_unique<TLabel>(form, parent, desc);
    case ComponentKind::Edit: return std::make_unique<TEdit>(form, parent, desc);
    case ComponentKind::Memo: return std::make_unique<TMemo>(form, parent, desc);
    case ComponentKind::BitBtn: return std::make_unique<TBitBtn>(form, parent, desc);
    case ComponentKind::XPManifest: return std::make_unique<TXPManifest>(form, parent, desc);
    case ComponentKind::Form: break;
    }
    throw std::logic_error(std::string("cannot create ") + desc.name);
}

}  // namespace vcl
