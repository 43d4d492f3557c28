#include "ui/main_form_description.h"

#include <array>

using namespace vcl;

namespace {

// Texts are UTF-8.
constexpr FontDesc kFormFont{"Verdana", -11, true, clBlack};
constexpr FontDesc kLabelFont{"Verdana", -11, false, clNavy};
constexpr FontDesc kButtonFont{"Verdana", -11, false, clBlack};
constexpr FontDesc kHeaderFont{"MS Sans Serif", -11, true, clBlack};
constexpr FontDesc kPrgFont{"Verdana", -13, false, clNavy};
constexpr FontDesc kAuteurFont{"Verdana", -8, false, clGray};

constexpr auto P = ComponentKind::Panel;
constexpr auto L = ComponentKind::Label;
constexpr auto E = ComponentKind::Edit;
constexpr auto M = ComponentKind::Memo;
constexpr auto B = ComponentKind::BitBtn;
constexpr auto X = ComponentKind::XPManifest;
constexpr auto C = TAlignment::taCenter;
constexpr auto J = TAlignment::taLeftJustify;
constexpr int N = kNoTabStop;

// parent, name, kind, left, top, width, height, tab, caption, font, glyph, alignment, upper case, scroll bar,
// name for screen readers
constexpr std::array<ComponentDesc, 21> kComponents{{
    {"MainForm", "PanelCode", P, 10, 8, 231, 60, 0, nullptr, nullptr, nullptr},
    {"PanelCode", "Label3", L, 10, 10, 211, 13, N, "Code", &kLabelFont, nullptr},
    {"PanelCode", "EditCode", E, 10, 30, 211, 20, 0, nullptr, nullptr, nullptr, J, true},
    {"MainForm", "Panel1", P, 250, 8, 280, 60, 5, nullptr, &kHeaderFont, nullptr},
    {"Panel1", "LabelPrg", L, 7, 10, 265, 20, N, nullptr, &kPrgFont, nullptr, C},
    {"Panel1", "LabelAuteur", L, 7, 35, 265, 15, N, nullptr, &kAuteurFont, nullptr, C},
    {"MainForm", "BtnQuitte", B, 540, 8, 35, 28, 3, nullptr, nullptr, "GLYPH_QUITTE", J, false, false, "Quitter"},
    {"MainForm", "BtnHelp", B, 540, 40, 35, 28, 4, nullptr, nullptr, "GLYPH_HELP", J, false, false, "Aide"},
    {"MainForm", "PanelNormal", P, 10, 75, 565, 151, 1, nullptr, nullptr, nullptr},
    {"PanelNormal", "Label1", L, 10, 10, 476, 15, N,
     "Texte normal (seules les lettres majuscules seront cod\xC3\xA9" "es)", &kLabelFont, nullptr},
    {"PanelNormal", "MemoNormal", M, 10, 30, 440, 112, 0, nullptr, nullptr, nullptr, J, false, true},
    {"PanelNormal", "BtnCopierNormal", B, 460, 30, 95, 33, 1, "Copier", &kButtonFont, "GLYPH_COPIER"},
    {"PanelNormal", "BtnCollerNormal", B, 460, 70, 95, 33, 2, "Coller", &kButtonFont, "GLYPH_COLLER"},
    {"PanelNormal", "BtnCoder", B, 461, 110, 95, 33, 3, "Coder", &kButtonFont, "GLYPH_CODER"},
    {"MainForm", "PanelQuibex", P, 10, 235, 565, 151, 2, nullptr, nullptr, nullptr},
    {"PanelQuibex", "Label2", L, 10, 10, 476, 15, N,
     "Texte cod\xC3\xA9 (seules les lettres majuscules seront d\xC3\xA9" "cod\xC3\xA9" "es)", &kLabelFont, nullptr},
    {"PanelQuibex", "MemoQuibex", M, 10, 30, 440, 112, 0, nullptr, nullptr, nullptr, J, false, true},
    {"PanelQuibex", "BtnCopierQuibex", B, 460, 30, 95, 33, 1, "Copier", &kButtonFont, "GLYPH_COPIER"},
    {"PanelQuibex", "BtnCollerQuibex", B, 460, 70, 95, 33, 2, "Coller", &kButtonFont, "GLYPH_COLLER"},
    {"PanelQuibex", "BtnDecoder", B, 460, 110, 95, 33, 3, "D\xC3\xA9" "coder", &kButtonFont, "GLYPH_DECODER"},
    {"MainForm", "XPManifest", X, 0, 0, 0, 0, N, nullptr, nullptr, nullptr},
}};

constexpr FormDesc kMainForm{"MainForm", "Quibex", 602, 202, 584, 394, clBtnFace, kFormFont, "MAINICON", kComponents};

}  // namespace

const FormDesc& MainFormDescription() { return kMainForm; }
