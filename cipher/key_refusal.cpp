#include "cipher/key_refusal.h"

namespace {

// The source keeps the "e acute" as an escape so that it stays plain ASCII
// for every compiler.
constexpr std::string_view kEmptyKey = "Merci de bien vouloir saisir le code de (d\xC3\xA9)quibex";
constexpr std::string_view kWrongByte = "Le code ne doit contenir que des lettres";

}  // namespace

std::string_view KeyRefusalMessage(KeyVerdict::Kind kind) {
    switch (kind) {
        case KeyVerdict::Empty: return kEmptyKey;
        case KeyVerdict::WrongByte: return kWrongByte;
        case KeyVerdict::Accepted: break;
    }
    return {};
}
