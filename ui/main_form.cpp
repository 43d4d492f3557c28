#include "ui/main_form.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "analysis/search/crib.h"
#include "analysis/key_recovery.h"
#include "analysis/models/word_lists.h"
#include "cipher/cipher.h"
#include "cipher/key_refusal.h"
#include "codepage/utf8.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "platform/dialogs.h"
#include "platform/system.h"
#include "platform/text_buffer.h"
#include "resources/version.h"
#include "system/word_list_files.h"
#include "ui/main_form_description.h"

using namespace vcl;

TMainForm* MainForm = nullptr;

namespace {

// Texts are UTF-8.
constexpr const char* kMessageAideAbsente = "Le fichier d'aide est absent !";
constexpr const char* kFichierAide = "Quibex.txt";
constexpr const char* kNoticeAuteur = "Logiciel libre, fourni tel quel, sans aucune garantie";
constexpr const char* kMenuTrouverCle = "Trouver la cl\xC3\xA9";
constexpr const char* kMessageAucuneLangue =
    "Aucune cl\xC3\xA9 trouv\xC3\xA9" "e : une fois d\xC3\xA9" "cod\xC3\xA9, ce texte ne ressemble \xC3\xA0 aucune langue connue.";
constexpr const char* kMessageAucuneCleSure = "Aucune cl\xC3\xA9 s\xC3\xBBre. Les plus probables :";
constexpr const char* kPointsDeSuspension = "\xE2\x80\xA6";
// The likeliest keys shown when none is sure, and the characters shown of what each decodes.
constexpr std::size_t kClesProbables = 3;
constexpr std::size_t kCaracteresMontres = 40;
constexpr const char* kMessageCribUtilise = "Trouv\xC3\xA9" "e avec le texte du haut.";
constexpr const char* kMessageCribAbsent =
    "Le texte du haut ne figure pas dans le texte cod\xC3\xA9 : cl\xC3\xA9 cherch\xC3\xA9" "e sans lui.";
// A key longer than this goes on several lines of the box, so that it shows whole.
constexpr std::size_t kKeyLettersPerLine = 30;

using ClickHandler = void (TMainForm::*)(TObject*);
constexpr std::pair<TBitBtn* TMainForm::*, ClickHandler> kClicks[] = {
    {&TMainForm::BtnCoder, &TMainForm::BtnCoderClick},
    {&TMainForm::BtnDecoder, &TMainForm::BtnDecoderClick},
    {&TMainForm::BtnCopierNormal, &TMainForm::BtnCopierNormalClick},
    {&TMainForm::BtnCollerNormal, &TMainForm::BtnCollerNormalClick},
    {&TMainForm::BtnCopierQuibex, &TMainForm::BtnCopierQuibexClick},
    {&TMainForm::BtnCollerQuibex, &TMainForm::BtnCollerQuibexClick},
    {&TMainForm::BtnQuitte, &TMainForm::BtnQuitteClick},
    {&TMainForm::BtnHelp, &TMainForm::BtnHelpClick},
};

// "1 majuscule", "2 majuscules": French puts 0 and 1 in the singular.
std::string Majuscules(std::uint64_t count) {
    return std::to_string(count) + (count < 2 ? " majuscule" : " majuscules");
}

std::string MessageTropCourt(const KeyGuess& guess) {
    return "Le texte cod\xC3\xA9 est trop court pour trouver la cl\xC3\xA9 : " + Majuscules(guess.capitals_seen) +
           ", il en faut au moins " + std::to_string(guess.min_capitals) + ".";
}

const char* TexteEn(KeyLanguage language) {
    switch (language) {
    case KeyLanguage::French:
        return "Texte en fran\xC3\xA7" "ais";
    case KeyLanguage::English:
        return "Texte en anglais";
    case KeyLanguage::German:
        return "Texte en allemand";
    case KeyLanguage::Spanish:
        return "Texte en espagnol";
    case KeyLanguage::Italian:
        return "Texte en italien";
    }
    return "Texte";
}

// The word for each KeyConfidence, High, Medium and Low in that order.
constexpr const char* kFiabilites[] = {"s\xC3\xBBre", "probable", "incertaine"};
static_assert(std::size(kFiabilites) == static_cast<std::size_t>(KeyConfidence::Low) + 1);

const char* Fiabilite(KeyConfidence confidence) { return kFiabilites[static_cast<int>(confidence)]; }

std::string CleSurDesLignes(const std::string& key) {
    std::string lines;
    for (std::size_t at = 0; at < key.size(); at += kKeyLettersPerLine) {
        if (at > 0) lines += '\n';
        lines += key.substr(at, kKeyLettersPerLine);
    }
    return lines;
}

// What the upper pane did for the search, as a paragraph of its own; nothing when it was empty.
std::string MessageCrib(const KeyGuess& guess) {
    switch (guess.crib) {
    case KeyGuess::Used:
        return std::string(kMessageCribUtilise) + "\n\n";
    case KeyGuess::Unused:
        return std::string(kMessageCribAbsent) + "\n\n";
    case KeyGuess::NoCrib:
        break;
    }
    return {};
}

std::string MessageCleTrouvee(const KeyGuess& guess) {
    return "Cl\xC3\xA9 trouv\xC3\xA9" "e : " + CleSurDesLignes(guess.key) + "\n" + TexteEn(guess.language) + ", cl\xC3\xA9 " +
           Fiabilite(ConfidenceOf(guess)) + ".\n\n" + MessageCrib(guess) +
           "Cliquez sur \xC2\xAB D\xC3\xA9" "coder \xC2\xBB pour lire le texte.";
}

// The likeliest keys when none is sure, each with the start of what it
// decodes of the coded text, cut with an ellipsis; and, when the upper pane
// fits nowhere in it, that it was left aside.
std::string MessageClesProbables(const KeyGuess& guess, std::string_view coded) {
    std::string message = kMessageAucuneCleSure;
    const std::string_view head = coded.substr(0, (kCaracteresMontres + 1) * kMaxUtf8CharacterBytes);
    for (std::size_t i = 0; i < std::min(kClesProbables, guess.candidates.size()); ++i) {
        std::string decoded(head);
        DecoderTexte(decoded.data(), decoded.size(), guess.candidates[i].key);
        bool cut = false;
        const std::string start = OneLineStart(decoded, kCaracteresMontres, &cut);
        message += "\n" + guess.candidates[i].key + " : " + start + (cut ? kPointsDeSuspension : "");
    }
    if (guess.crib == KeyGuess::Unused && guess.crib_placements == 0) message += std::string("\n\n") + kMessageCribAbsent;
    return message;
}

// Our word lists beside the program, for keys that are words; a list that is
// missing or unreadable is left out.
WordLists ListesDeMots() {
    WordLists words;
    const std::string folder = ProgramFolder();
    if (folder.empty()) return words;
    quibex_system::LoadWordListFiles(
        {folder}, quibex_system::ListNames::OursOnly, kAllKeyLanguages,
        [](const std::string& path, quibex_system::FileBytes* file) {
            return vcl::MapWholeFile(path, WordLists::kMaxFileBytes, file);
        },
        &words);
    return words;
}

}  // namespace

TMainForm::TMainForm()
    : TForm(MainFormDescription()),
      PanelCode(Find<TPanel>("PanelCode")),
      Label3(Find<TLabel>("Label3")),
      EditCode(Find<TEdit>("EditCode")),
      Panel1(Find<TPanel>("Panel1")),
      LabelPrg(Find<TLabel>("LabelPrg")),
      LabelAuteur(Find<TLabel>("LabelAuteur")),
      BtnQuitte(Find<TBitBtn>("BtnQuitte")),
      BtnHelp(Find<TBitBtn>("BtnHelp")),
      PanelNormal(Find<TPanel>("PanelNormal")),
      Label1(Find<TLabel>("Label1")),
      MemoNormal(Find<TMemo>("MemoNormal")),
      BtnCopierNormal(Find<TBitBtn>("BtnCopierNormal")),
      BtnCollerNormal(Find<TBitBtn>("BtnCollerNormal")),
      BtnCoder(Find<TBitBtn>("BtnCoder")),
      PanelQuibex(Find<TPanel>("PanelQuibex")),
      Label2(Find<TLabel>("Label2")),
      MemoQuibex(Find<TMemo>("MemoQuibex")),
      BtnCopierQuibex(Find<TBitBtn>("BtnCopierQuibex")),
      BtnCollerQuibex(Find<TBitBtn>("BtnCollerQuibex")),
      BtnDecoder(Find<TBitBtn>("BtnDecoder")),
      XPManifest(Find<TXPManifest>("XPManifest")) {
    for (const auto& [button, handler] : kClicks)
        (this->*button)->OnClick = [this, click = handler](TObject* sender) { (this->*click)(sender); };
    AddSystemCommand(kMenuTrouverCle, [this](TObject* sender) { MenuTrouverCleClick(sender); });
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

void TMainForm::FormCreate(TObject*) {
    LabelPrg->SetCaption(AnsiUpperCase("Quibex") + " version " + QUIBEX_VERSION_TEXT);
    LabelAuteur->SetCaption(kNoticeAuteur);
}

void TMainForm::FormClose(TObject*, TCloseAction& Action) { Action = TCloseAction::caFree; }

bool TMainForm::VerifierCode(const std::string& code) {
    const KeyVerdict::Kind verdict = CheckKey(code).kind;
    if (verdict == KeyVerdict::Accepted) return true;
    ShowWarning(KeyRefusalMessage(verdict));
    if (verdict == KeyVerdict::WrongByte) EditCode->SetFocus();
    return false;
}

// Key check, then the source pane's whole text through the transform into the
// target pane. Failures from the allocation on are absorbed; the buffer is
// released on every path.
void TMainForm::Transcrire(TMemo* source, Transform transform, TMemo* target) {
    const std::string code = EditCode->Text();
    if (!VerifierCode(code)) return;
    WaitCursor wait;
    const std::size_t length = source->GetTextLen();
    try {
        TextBuffer buffer(length + 1);
        const std::size_t n = source->GetTextBuf(buffer.Data(), buffer.Capacity());
        transform(buffer.Data(), n, code);
        target->Clear();
        target->SetTextBuf(buffer.Data());
    } catch (...) {
    }
}

void TMainForm::BtnCoderClick(TObject*) { Transcrire(MemoNormal, CoderTexte, MemoQuibex); }

void TMainForm::BtnDecoderClick(TObject*) { Transcrire(MemoQuibex, DecoderTexte, MemoNormal); }

// The pane's whole text onto the clipboard; a failure after the length query is
// absorbed, and a clipboard that cannot be had beeps, once the cursor is back.
void TMainForm::Copier(TMemo* pane) {
    bool unreachable = false;
    {
        WaitCursor wait;
        const std::size_t length = pane->GetTextLen();
        try {
            TextBuffer buffer(length + 1);
            pane->GetTextBuf(buffer.Data(), buffer.Capacity());
            Clipboard().SetTextBuf(buffer.Data());
        } catch (const ClipboardError&) {
            unreachable = true;
        } catch (...) {
        }
    }
    if (unreachable) MessageBeep(0);
}

// The clipboard's whole text replaces the pane's. No text, or a clipboard that
// cannot be had, beeps; no data leaves the pane as it is.
void TMainForm::Coller(TMemo* pane) {
    if (!Clipboard().HasText()) {
        MessageBeep(0);
        return;
    }
    bool unreachable = false;
    {
        WaitCursor wait;
        try {
            std::optional<TextBuffer> text = Clipboard().GetTextBuf();
            if (!text) return;
            pane->Clear();
            pane->SetTextBuf(text->Data());
        } catch (const ClipboardError&) {
            unreachable = true;
        } catch (...) {
        }
    }
    if (unreachable) MessageBeep(0);
}

void TMainForm::BtnCopierNormalClick(TObject*) { Copier(MemoNormal); }

void TMainForm::BtnCollerNormalClick(TObject*) { Coller(MemoNormal); }

void TMainForm::BtnCopierQuibexClick(TObject*) { Copier(MemoQuibex); }

void TMainForm::BtnCollerQuibexClick(TObject*) { Coller(MemoQuibex); }

void TMainForm::BtnQuitteClick(TObject*) { Close(); }

void TMainForm::BtnHelpClick(TObject*) {
    if (FileExists(kFichierAide))
        StartExplorer(kFichierAide);
    else
        ShowWarning(kMessageAideAbsente);
}

// The coded pane's whole text through the key recovery, the text of the
// upper pane (its beginning, when it is long) tried as a crib: a piece of
// the plain text. A key found goes into the key field, ready for « Décoder »;
// when none is sure, the likeliest are shown and the field is left as it
// was; the panes stay as they are. Failures from the allocation on are
// absorbed; the buffers are released before any box.
void TMainForm::MenuTrouverCleClick(TObject*) {
    std::optional<KeyGuess> guess;
    std::string probables;  // the box of the likeliest keys, when none is sure
    {
        WaitCursor wait;
        const std::size_t length = MemoQuibex->GetTextLen();
        const std::size_t plain_length = MemoNormal->GetTextLen();
        try {
            TextBuffer buffer(length + 1);
            const std::size_t n = MemoQuibex->GetTextBuf(buffer.Data(), buffer.Capacity());
            KeyRecovery recovery;
            recovery.Feed(buffer.Data(), n);
            TextBuffer plain(std::min(plain_length, Crib::kMaxBytes) + 1);
            const std::size_t p = MemoNormal->GetTextBuf(plain.Data(), plain.Capacity());
            const Crib crib(AnsiUpperCase(std::string_view(plain.Data(), p)), plain_length <= Crib::kMaxBytes);
            // The lists serve short texts only: a long one does without.
            const WordLists words = recovery.TriesWordKeys() ? ListesDeMots() : WordLists();
            guess = recovery.Guess(KeyRecovery::kDefaultMaxLength, kAllKeyLanguages, &words, &crib);
            if (guess->kind == KeyGuess::NoLanguage && !guess->candidates.empty())
                probables = MessageClesProbables(*guess, std::string_view(buffer.Data(), n));
        } catch (...) {
            return;
        }
    }
    switch (guess->kind) {
    case KeyGuess::TooFewCapitals:
        ShowWarning(MessageTropCourt(*guess));
        return;
    case KeyGuess::NoLanguage:
        if (!probables.empty()) {
            ShowInformation(probables);
            return;
        }
        ShowWarning(guess->crib == KeyGuess::Unused ? std::string(kMessageAucuneLangue) + "\n\n" + kMessageCribAbsent
                                                    : std::string(kMessageAucuneLangue));
        return;
    case KeyGuess::Found:
        EditCode->SetText(guess->key);
        ShowInformation(MessageCleTrouvee(*guess));
        BtnDecoder->SetFocus();
        return;
    }
}
