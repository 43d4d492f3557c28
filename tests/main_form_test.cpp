// The window's commands on the in-memory toolkit: what each button does to the
// panes, the clipboard and the user, on its main path and when something fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <map>
#include <string>
#include <vector>

#include "cipher/cipher.h"
#include "analysis/key_recovery.h"
#include "platform/application.h"
#include "platform/memory/memory_platform.h"
#include "tests/crack_trials.h"
#include "tests/toolkit_cases.h"
#include "ui/main_form.h"

using namespace vcl;
using memory::Icon;
using memory::Memory;
using memory::Operation;
using memory::ShownMessage;
using memory::TextOf;

namespace {

const char* const kCodeVide = "Merci de bien vouloir saisir le code de (d\xC3\xA9)quibex";
const char* const kCodeLettres = "Le code ne doit contenir que des lettres";

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        memory::Reset();
        Application().SetTitle("Quibex");
        Application().CreateForm(form);
    }
    void TearDown() override { memory::Reset(); }

    // Fills the panes and the key field, then forgets those events.
    void Prepare(std::string_view key, const std::string& normal, const std::string& quibex) {
        form->EditCode->SetText(key);
        form->MemoNormal->SetTextBuf(normal.c_str());
        form->MemoQuibex->SetTextBuf(quibex.c_str());
        Memory().events.clear();
    }

    TMainForm* form = nullptr;
};

std::string Coded(std::string text, std::string_view key) {
    CoderTexte(text.data(), text.size(), key);
    return text;
}

using Command = TBitBtn* TMainForm::*;

struct Direction {
    const char* name;
    Command button;
    TMemo* TMainForm::*source;
    TMemo* TMainForm::*target;
};

const Direction kDirections[] = {
    {"Coder", &TMainForm::BtnCoder, &TMainForm::MemoNormal, &TMainForm::MemoQuibex},
    {"Decoder", &TMainForm::BtnDecoder, &TMainForm::MemoQuibex, &TMainForm::MemoNormal},
};

TEST_F(MainFormTest, FormCreateFillsTheHeader) {
    EXPECT_EQ(TextOf(*form->LabelPrg), "QUIBEX version 2.0.0.0");
    EXPECT_FALSE(TextOf(*form->LabelAuteur).empty());
    EXPECT_EQ(Application().MainForm(), form);
}

TEST_F(MainFormTest, RefusedKeyShowsOneWarningAndTouchesNoPane) {
    struct Case {
        const char* key;
        const char* message;
        bool focusMoves;
    };
    const Case cases[] = {
        {"", kCodeVide, false},
        {"AB CD", kCodeLettres, true},
        {"\xC3\x89T\xC3\x89", kCodeLettres, true},  // an accented capital first
        {"A1-B C'", kCodeLettres, true},    // several wrong bytes, still one message
        {"CL\xC3\x89", kCodeLettres, true},
        // Letters outside code page 1252 that an ANSI window would have turned into L and I.
        {"\xC5\x81" "AB", kCodeLettres, true},
        {"\xC4\xB1", kCodeLettres, true},
    };
    for (const Direction& d : kDirections) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(d.name) + " key \"" + c.key + "\"");
            SetUp();
            Prepare(c.key, "Texte NORMAL", "");
            (form->*d.button)->Click();
            ASSERT_EQ(Memory().messages, (std::vector<ShownMessage>{{"Avertissement", c.message, Icon::Warning}}));
            const std::vector<std::string> expected =
                c.focusMoves ? std::vector<std::string>{"message", "focus:EditCode"} : std::vector<std::string>{"message"};
            EXPECT_EQ(Memory().events, expected);
            EXPECT_EQ(TextOf(*form->MemoNormal), "Texte NORMAL");
            EXPECT_EQ(TextOf(*form->MemoQuibex), "");
            EXPECT_EQ(TextOf(*form->EditCode), c.key);
        }
    }
}

TEST_F(MainFormTest, KeyFieldTurnsTypedLettersIntoCapitals) {
    form->EditCode->SetText("lemon");
    EXPECT_EQ(TextOf(*form->EditCode), "LEMON");
    form->EditCode->SetText("cl\xC3\xA9");
    EXPECT_EQ(TextOf(*form->EditCode), "CL\xC3\x89");
    form->EditCode->SetText("\xC5\x82" "ab\xC4\xB1");
    EXPECT_EQ(TextOf(*form->EditCode), "\xC5\x81" "AB\xC4\xB1") << "a capital of its own, never I";
}

// The memory toolkit reads a pane as the Win32 one does (win32_form_test).
TEST_F(MainFormTest, PaneReadsIntoACallersBufferOfAGivenCapacity) {
    TMemo* pane = form->MemoNormal;
    for (const toolkit_cases::PaneCapacityCase& c : toolkit_cases::kPaneCapacityCases) {
        SCOPED_TRACE(c.text);
        pane->SetTextBuf(c.text);
        std::vector<char> buffer(c.capacity + 1, '#');
        EXPECT_EQ(pane->GetTextBuf(buffer.data(), c.capacity), std::strlen(c.copied));
        EXPECT_STREQ(buffer.data(), c.copied);
        EXPECT_EQ(buffer[c.capacity], '#') << "nothing written past the capacity";
    }
}

// No character of the Basic Multilingual Plane outside a-z becomes one of
// A-Z in the key field; win32_form_test shows that the system upper-cases
// every one of them as this toolkit does.
TEST_F(MainFormTest, KeyFieldMakesNoCapitalAToZOfAnythingButAToZ) {
    const auto field = [this](const std::string& c) {
        form->EditCode->SetText(c);
        return TextOf(*form->EditCode);
    };
    EXPECT_EQ(toolkit_cases::IntoAToZ(toolkit_cases::BmpCharacters(), field), std::vector<std::string>{});
    EXPECT_EQ(field("abcxyz"), "ABCXYZ");
}

TEST_F(MainFormTest, CoderReplacesTheCodedPaneAndDecoderRestores) {
    const std::string plain = "ATTACK AT DAWN\r\n\xC3\x89t\xC3\xA9 \xC3\xA0 PARIS, 14 JUILLET\r\nfin.";
    Prepare("lemon", plain, "ancien texte");
    form->BtnCoder->Click();
    EXPECT_TRUE(Memory().messages.empty());
    EXPECT_EQ(TextOf(*form->MemoQuibex), Coded(plain, "LEMON"));
    EXPECT_EQ(TextOf(*form->MemoQuibex).substr(0, 14), "LXFOPV EF RNHR");
    EXPECT_EQ(TextOf(*form->MemoNormal), plain);

    form->MemoNormal->SetTextBuf("");
    form->BtnDecoder->Click();
    EXPECT_EQ(TextOf(*form->MemoNormal), plain);
    EXPECT_EQ(Memory().liveTextBuffers, 0);
}

TEST_F(MainFormTest, LowerCaseTextIsCopiedUnchanged) {
    Prepare("XYZ", "tout en minuscules, \xC3\xA9t\xC3\xA9 123", "");
    form->BtnCoder->Click();
    EXPECT_EQ(TextOf(*form->MemoQuibex), "tout en minuscules, \xC3\xA9t\xC3\xA9 123");
}

TEST_F(MainFormTest, EmptySourceEmptiesTheTarget) {
    for (const Direction& d : kDirections) {
        SCOPED_TRACE(d.name);
        SetUp();
        Prepare("KEY", "", "");
        (form->*d.target)->SetTextBuf("PLEIN");
        (form->*d.button)->Click();
        EXPECT_EQ(TextOf(*(form->*d.target)), "");
        EXPECT_TRUE(Memory().messages.empty());
    }
}

TEST_F(MainFormTest, CoderTwiceGivesTheSameTextAndUsesOneBufferOfLengthPlusOne) {
    Prepare("ABC", "HELLO WORLD", "");
    form->BtnCoder->Click();
    const std::string first = TextOf(*form->MemoQuibex);
    form->BtnCoder->Click();
    EXPECT_EQ(TextOf(*form->MemoQuibex), first);
    EXPECT_EQ(Memory().largestTextBuffer, std::string("HELLO WORLD").size() + 1);
}

TEST_F(MainFormTest, FailureInsideTheCommandIsAbsorbedAndTheBufferReleased) {
    struct Case {
        const char* name;
        Operation operation;  // ignored when allocation fails
        bool allocation;
        const char* target;   // what the target pane holds afterwards
    };
    const Case cases[] = {
        {"allocation", Operation::GetTextBuf, true, "AVANT"},
        {"read source", Operation::GetTextBuf, false, "AVANT"},
        {"clear target", Operation::Clear, false, "AVANT"},
        {"set target", Operation::SetTextBuf, false, ""},
    };
    for (const Direction& d : kDirections) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(d.name) + ": " + c.name);
            SetUp();
            Prepare("KEY", "", "");
            (form->*d.source)->SetTextBuf("SOURCE");
            (form->*d.target)->SetTextBuf("AVANT");
            if (c.allocation)
                Memory().failNextAllocation = true;
            else
                memory::FailNext(c.operation, c.operation == Operation::GetTextBuf ? (form->*d.source)->Name()
                                                                                  : (form->*d.target)->Name());
            (form->*d.button)->Click();
            EXPECT_TRUE(Memory().messages.empty());
            EXPECT_EQ(Memory().liveTextBuffers, 0);
            EXPECT_EQ(TextOf(*(form->*d.target)), c.target);
            EXPECT_EQ(TextOf(*(form->*d.source)), "SOURCE");
        }
    }
}

TEST_F(MainFormTest, FailureBeforeTheBufferGoesToTheDefaultHandling) {
    const std::pair<const char*, Operation> cases[] = {
        {"EditCode", Operation::EditText},
        {"MemoNormal", Operation::GetTextLen},
    };
    for (const auto& [control, operation] : cases) {
        SCOPED_TRACE(control);
        SetUp();
        Prepare("KEY", "SOURCE", "AVANT");
        memory::FailNext(operation, control);
        form->BtnCoder->Click();
        EXPECT_EQ(Memory().messages, (std::vector<ShownMessage>{{"Quibex", "injected failure", Icon::Error}}));
        EXPECT_EQ(TextOf(*form->MemoQuibex), "AVANT");
        EXPECT_EQ(Memory().liveTextBuffers, 0);
    }
}

TEST_F(MainFormTest, CopierPutsThePaneWholeTextOnTheClipboard) {
    const std::pair<Command, TMemo* TMainForm::*> panes[] = {
        {&TMainForm::BtnCopierNormal, &TMainForm::MemoNormal},
        {&TMainForm::BtnCopierQuibex, &TMainForm::MemoQuibex},
    };
    for (const auto& [button, pane] : panes) {
        SCOPED_TRACE((form->*pane)->Name());
        for (const std::string text : {"ligne 1\r\nLIGNE \xC3\x89 2", ""}) {
            Memory().clipboardText = "ancien";
            (form->*pane)->SetTextBuf(text.c_str());
            (form->*button)->Click();
            EXPECT_EQ(Memory().clipboardText, text);
            EXPECT_EQ(TextOf(*(form->*pane)), text);
        }
    }
    EXPECT_EQ(Memory().liveTextBuffers, 0);
}

TEST_F(MainFormTest, CopierFailuresAreSilentExceptTheLengthQueryAndTheClipboard) {
    Prepare("", "TEXTE", "");
    Memory().clipboardText = "ancien";

    Memory().failNextAllocation = true;
    form->BtnCopierNormal->Click();
    EXPECT_TRUE(Memory().messages.empty());
    EXPECT_EQ(Memory().clipboardText, "ancien");
    EXPECT_EQ(Memory().liveTextBuffers, 0);

    memory::FailNext(Operation::GetTextLen, "MemoNormal");
    form->BtnCopierNormal->Click();
    EXPECT_EQ(Memory().messages, (std::vector<ShownMessage>{{"Quibex", "injected failure", Icon::Error}}));
    EXPECT_EQ(Memory().clipboardText, "ancien");
}

// Another program holds the clipboard open through all the tries: both commands
// beep, as « Coller » does with no text; the panes and the clipboard stay as they were.
TEST_F(MainFormTest, ClipboardHeldByAnotherProgramBeepsAndChangesNothing) {
    const std::pair<const char*, Command> buttons[] = {
        {"Copier normal", &TMainForm::BtnCopierNormal}, {"Coller normal", &TMainForm::BtnCollerNormal},
        {"Copier quibex", &TMainForm::BtnCopierQuibex}, {"Coller quibex", &TMainForm::BtnCollerQuibex}};
    for (const auto& [name, button] : buttons) {
        SCOPED_TRACE(name);
        SetUp();
        Prepare("KEY", "TEXTE NORMAL", "TEXTE CODE");
        Memory().clipboardText = "ancien";
        Memory().clipboardBusy = true;
        (form->*button)->Click();
        const auto& events = Memory().events;
        EXPECT_EQ(std::count(events.begin(), events.end(), "beep:0"), 1);
        EXPECT_EQ(events.back(), "beep:0") << "the beep comes once the cursor is back";
        EXPECT_TRUE(Memory().messages.empty());
        EXPECT_EQ(TextOf(*form->MemoNormal), "TEXTE NORMAL");
        EXPECT_EQ(TextOf(*form->MemoQuibex), "TEXTE CODE");
        EXPECT_EQ(Memory().clipboardText, "ancien");
        EXPECT_EQ(Memory().liveTextBuffers, 0);
    }
}

TEST_F(MainFormTest, CollerReplacesThePaneWithTheWholeClipboardText) {
    const std::pair<Command, TMemo* TMainForm::*> panes[] = {
        {&TMainForm::BtnCollerNormal, &TMainForm::MemoNormal},
        {&TMainForm::BtnCollerQuibex, &TMainForm::MemoQuibex},
    };
    std::string big;
    while (big.size() < (1u << 20)) big += "Ligne de texte PLUTOT longue, avec des accents \xC3\xA9\xC3\xA8\xC3\xA0.\r\n";
    for (const auto& [button, pane] : panes) {
        TMemo* TMainForm::*other = pane == &TMainForm::MemoNormal ? &TMainForm::MemoQuibex : &TMainForm::MemoNormal;
        for (const std::string& text : {std::string("coll\xC3\xA9\r\nICI"), big}) {
            SCOPED_TRACE(std::string((form->*pane)->Name()) + " " + std::to_string(text.size()) + " bytes");
            Prepare("", "avant", "avant");
            Memory().clipboardText = text;
            (form->*button)->Click();
            EXPECT_EQ(TextOf(*(form->*pane)), text);
            EXPECT_EQ(TextOf(*(form->*other)), "avant");
            EXPECT_EQ(Memory().clipboardText, text);
            EXPECT_TRUE(Memory().messages.empty());
        }
    }
    EXPECT_EQ(Memory().liveTextBuffers, 0);
}

TEST_F(MainFormTest, CollerStopsAtAZeroByteInTheClipboardText) {
    Memory().clipboardText = std::string("avant\0apres", 11);
    form->BtnCollerNormal->Click();
    EXPECT_EQ(TextOf(*form->MemoNormal), "avant");
}

TEST_F(MainFormTest, CollerWithoutUsableTextLeavesThePane) {
    struct Case {
        const char* name;
        bool hasText, yieldsNoData, busy, allocationFails;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"no text on the clipboard", false, false, false, false, {"beep:0"}},
        {"text announced, no data", true, true, false, false, {"cursor:wait", "cursor:default"}},
        {"clipboard held by another program", true, false, true, false, {"cursor:wait", "cursor:default", "beep:0"}},
        {"allocation fails", true, false, false, true, {"cursor:wait", "cursor:default"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Prepare("", "avant", "");
        if (c.hasText) Memory().clipboardText = "TEXTE";
        Memory().clipboardYieldsNoData = c.yieldsNoData;
        Memory().clipboardBusy = c.busy;
        Memory().failNextAllocation = c.allocationFails;
        form->BtnCollerNormal->Click();
        EXPECT_EQ(TextOf(*form->MemoNormal), "avant");
        EXPECT_EQ(Memory().events, c.events);
        EXPECT_TRUE(Memory().messages.empty());
        EXPECT_EQ(Memory().liveTextBuffers, 0);
    }
}

TEST_F(MainFormTest, CollerClipboardQueryFailureGoesToTheDefaultHandling) {
    Prepare("", "avant", "");
    memory::FailNext(Operation::ClipboardHasText);
    form->BtnCollerNormal->Click();
    EXPECT_EQ(Memory().messages, (std::vector<ShownMessage>{{"Quibex", "injected failure", Icon::Error}}));
    EXPECT_EQ(TextOf(*form->MemoNormal), "avant");
}

TEST_F(MainFormTest, HelpOpensTheFileOrSaysItIsMissing) {
    form->BtnHelp->Click();
    EXPECT_EQ(Memory().messages,
              (std::vector<ShownMessage>{{"Avertissement", "Le fichier d'aide est absent !", Icon::Warning}}));
    EXPECT_EQ(Memory().events, (std::vector<std::string>{"message"}));

    SetUp();
    Memory().files.insert("Quibex.txt");
    form->BtnHelp->Click();
    EXPECT_TRUE(Memory().messages.empty());
    EXPECT_EQ(Memory().events, (std::vector<std::string>{"explorer:Quibex.txt"}));
}

TEST_F(MainFormTest, QuitteAndCloseFreeTheMainFormAndEndTheApplication) {
    form->BtnQuitte->Click();
    EXPECT_TRUE(Application().Terminated());
    EXPECT_EQ(Memory().events, (std::vector<std::string>{"close:MainForm"}));

    SetUp();
    TCloseAction action = TCloseAction::caHide;
    form->FormClose(form, action);
    EXPECT_EQ(action, TCloseAction::caFree);
    form->Close();
    EXPECT_TRUE(Application().Terminated());
}

// The wait cursor comes before the work and goes after it, before any box, on
// every path of every command that works on a text buffer, failures included;
// a failure before the work (Coller's clipboard query) comes before the cursor too.
TEST_F(MainFormTest, WaitCursorShowsWhileACommandWorks) {
    struct Command {
        const char* name;
        std::function<void(TMainForm&)> run;
        Operation failureBefore;  // a step not enclosed, whose failure goes to the default handling
        bool cursorBeforeIt;
    };
    const Command commands[] = {
        {"Coder", [](TMainForm& f) { f.BtnCoder->Click(); }, Operation::GetTextLen, true},
        {"Decoder", [](TMainForm& f) { f.BtnDecoder->Click(); }, Operation::GetTextLen, true},
        {"Copier", [](TMainForm& f) { f.BtnCopierNormal->Click(); }, Operation::GetTextLen, true},
        {"Coller", [](TMainForm& f) { f.BtnCollerQuibex->Click(); }, Operation::ClipboardHasText, false},
        {"Trouver la cle", [](TMainForm& f) { memory::ChooseSystemCommand(f, "Trouver la cl\xC3\xA9"); },
         Operation::GetTextLen, true},
    };
    enum class Path { Works, AllocationFails, FailsBefore };
    for (const Command& command : commands) {
        for (Path path : {Path::Works, Path::AllocationFails, Path::FailsBefore}) {
            SCOPED_TRACE(std::string(command.name) + " path " + std::to_string(static_cast<int>(path)));
            SetUp();
            Prepare("KEY", "TEXTE NORMAL", "TEXTE CODE");
            Memory().clipboardText = "PRESSE-PAPIERS";
            if (path == Path::AllocationFails) Memory().failNextAllocation = true;
            if (path == Path::FailsBefore) memory::FailNext(command.failureBefore);
            command.run(*form);
            const auto& events = Memory().events;
            const auto wait = std::find(events.begin(), events.end(), "cursor:wait");
            const auto back = std::find(events.begin(), events.end(), "cursor:default");
            const auto message = std::find(events.begin(), events.end(), "message");
            EXPECT_EQ(Memory().waitCursors, 0);
            if (path == Path::FailsBefore) {
                ASSERT_EQ(Memory().messages.size(), 1u);
                EXPECT_EQ(Memory().messages[0].icon, Icon::Error);
                if (!command.cursorBeforeIt) {
                    EXPECT_EQ(wait, events.end());
                    continue;
                }
            }
            ASSERT_EQ(wait, events.begin());
            ASSERT_NE(back, events.end());
            EXPECT_LT(back, message);
        }
    }
}

// « Trouver la clé » in the system menu: the coded pane's key from its text alone.
class TrouverCleTest : public MainFormTest {
protected:
    static const std::string& French() {
        static const std::string text = ReadUpperCased(std::string(QUIBEX_CRACK_TEXTS) + "/debian-faq-fr.txt");
        return text;
    }
    static const std::string& English() {
        static const std::string text = ReadUpperCased(std::string(QUIBEX_CRACK_TEXTS) + "/debian-faq-en.txt");
        return text;
    }
    static std::size_t MinCapitals() { return KeyRecovery().Guess().min_capitals; }
};

// The first `capitals` capitals of text, with what lies between them.
std::string Head(const std::string& text, std::size_t capitals) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size() && seen < capitals; ++i) seen += text[i] >= 'A' && text[i] <= 'Z';
    return text.substr(0, i);
}

std::string RandomCapitals(std::size_t count) {
    std::mt19937 random(2026);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += static_cast<char>('A' + random() % 26);
        if (i % 7 == 6) text += ' ';
    }
    return text;
}

const std::string kSuite = "\n\nCliquez sur \xC2\xAB D\xC3\xA9" "coder \xC2\xBB pour lire le texte.";

TEST_F(TrouverCleTest, IsTheSystemMenuCommand) {
    ASSERT_EQ(form->SystemCommands().size(), 1u);
    EXPECT_EQ(form->SystemCommands()[0].caption, "Trouver la cl\xC3\xA9");
}

TEST_F(TrouverCleTest, PutsTheKeyInTheFieldOrSaysWhyNot) {
    const std::string tooShort = "Le texte cod\xC3\xA9 est trop court pour trouver la cl\xC3\xA9 : ";
    const std::string minimum = ", il en faut au moins " + std::to_string(MinCapitals()) + ".";
    struct Case {
        const char* name;
        std::string coded;
        std::string key;      // in EditCode afterwards
        Icon icon;
        std::string message;
    };
    const Case cases[] = {
        {"French", Coded(French(), "CITRON"), "CITRON", Icon::Information,
         "Cl\xC3\xA9 trouv\xC3\xA9" "e : CITRON\nTexte en fran\xC3\xA7" "ais, cl\xC3\xA9 s\xC3\xBBre." + kSuite},
        {"English", Coded(English(), "LEMON"), "LEMON", Icon::Information,
         "Cl\xC3\xA9 trouv\xC3\xA9" "e : LEMON\nTexte en anglais, cl\xC3\xA9 s\xC3\xBBre." + kSuite},
        {"a key that repeats", Coded(French(), "SELSEL"), "SEL", Icon::Information,
         "Cl\xC3\xA9 trouv\xC3\xA9" "e : SEL\nTexte en fran\xC3\xA7" "ais, cl\xC3\xA9 s\xC3\xBBre." + kSuite},
        {"no capital", "rien que des minuscules, \xC3\xA9t\xC3\xA9 123\r\n\xC3\x89\xC3\x88", "ANCIENNE", Icon::Warning,
         tooShort + "0 majuscule" + minimum},
        {"one capital too few", Coded(Head(French(), MinCapitals() - 1), "CLEF"), "ANCIENNE", Icon::Warning,
         tooShort + std::to_string(MinCapitals() - 1) + " majuscules" + minimum},
        {"random capitals", RandomCapitals(2000), "ANCIENNE", Icon::Warning,
         "Aucune cl\xC3\xA9 trouv\xC3\xA9" "e : une fois d\xC3\xA9" "cod\xC3\xA9, ce texte ne ressemble \xC3\xA0 aucune langue connue."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Prepare("ANCIENNE", "", c.coded);
        memory::ChooseSystemCommand(*form, "Trouver la cl\xC3\xA9");
        EXPECT_EQ(TextOf(*form->EditCode), c.key);
        EXPECT_EQ(TextOf(*form->MemoNormal), "");
        EXPECT_EQ(TextOf(*form->MemoQuibex), c.coded);
        ASSERT_EQ(Memory().messages.size(), 1u);
        const ShownMessage& shown = Memory().messages[0];
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_EQ(shown.title, c.icon == Icon::Information ? "Quibex" : "Avertissement");
        EXPECT_EQ(shown.text, c.message);
        const std::vector<std::string> found = {"cursor:wait", "cursor:default", "message", "focus:BtnDecoder"};
        const std::vector<std::string> refused = {"cursor:wait", "cursor:default", "message"};
        EXPECT_EQ(Memory().events, c.icon == Icon::Information ? found : refused);
        EXPECT_EQ(Memory().focus, c.icon == Icon::Information ? "BtnDecoder" : "");
        EXPECT_EQ(Memory().liveTextBuffers, 0);
    }
}

// A key of 40 letters goes on two lines of the box, each of it whole.
TEST_F(TrouverCleTest, ShowsALongKeyWholeOnSeveralLines) {
    const std::string key = "QUIBEXCHERCHELACLEDUNTEXTECODEAVECUNEGRA";
    Prepare("", "", Coded(French() + French(), key));
    memory::ChooseSystemCommand(*form, "Trouver la cl\xC3\xA9");
    ASSERT_EQ(TextOf(*form->EditCode), key);
    ASSERT_EQ(Memory().messages.size(), 1u);
    const std::string& text = Memory().messages[0].text;
    EXPECT_EQ(text.substr(0, text.find("\nTexte")), "Cl\xC3\xA9 trouv\xC3\xA9" "e : " + key.substr(0, 30) + "\n" + key.substr(30));
}

// The word lists beside the program let a short message give its key, a
// word of them, and lower the minimum; a list under another name is not read.
TEST_F(TrouverCleTest, ReadsTheWordListsBesideTheProgram) {
    const std::string message = Coded("Le TRESOR EST CACHE DANS LE JARDIN.", "MAISON");
    const std::string tooShort = "Le texte cod\xC3\xA9 est trop court pour trouver la cl\xC3\xA9 : 27 majuscules, ";
    const struct {
        const char* name;
        std::map<std::string, std::string> files;
        std::string message;
        std::string key;
    } cases[] = {
        {"none", {}, tooShort + "il en faut au moins 30.", "ANCIENNE"},
        {"Debian's name", {{"french", "chat\nmaison\n"}}, tooShort + "il en faut au moins 30.", "ANCIENNE"},
        {"ours", {{"wfrench.txt", "# notes\nCHAT\nMAISON\n"}},
         "Cl\xC3\xA9 trouv\xC3\xA9" "e : MAISON\nTexte en fran\xC3\xA7" "ais, cl\xC3\xA9 s\xC3\xBBre." + kSuite, "MAISON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Memory().programFiles = c.files;
        Prepare("ANCIENNE", "", message);
        memory::ChooseSystemCommand(*form, "Trouver la cl\xC3\xA9");
        ASSERT_EQ(Memory().messages.size(), 1u);
        EXPECT_EQ(Memory().messages[0].text, c.message);
        EXPECT_EQ(TextOf(*form->EditCode), c.key);
    }
    SetUp();
    Memory().programFiles = {{"wfrench.txt", "maison\n"}};
    Prepare("", "", Coded(Head(French(), 11), "MAISON"));
    memory::ChooseSystemCommand(*form, "Trouver la cl\xC3\xA9");
    ASSERT_EQ(Memory().messages.size(), 1u);
    EXPECT_EQ(Memory().messages[0].text,
              "Le texte cod\xC3\xA9 est trop court pour trouver la cl\xC3\xA9 : 11 majuscules, il en faut au moins 12.");
    // Typed as people write, most capitals in words of small letters: 6.
    SetUp();
    Memory().programFiles = {{"wfrench.txt", "maison\n"}};
    Prepare("", "", Coded("Un jour, Deux amis et Trois chats. Quatre. Cinq.", "MAISON"));
    memory::ChooseSystemCommand(*form, "Trouver la cl\xC3\xA9");
    ASSERT_EQ(Memory().messages.size(), 1u);
    EXPECT_EQ(Memory().messages[0].text,
              "Le texte cod\xC3\xA9 est trop court pour trouver la cl\xC3\xA9 : 5 majuscules, il en faut au moins 6.");
}

// The upper pane, when it holds text, is tried as a crib: a piece of the
// plain text at a place not known. The box says whether it was used.
TEST_F(TrouverCleTest, TriesTheUpperPaneAsACrib) {
    const std::string used = "\n\nTrouv\xC3\xA9" "e avec le texte du haut.\n\n";
    const std::string absent =
        "\n\nLe texte du haut ne figure pas dans le texte cod\xC3\xA9 : cl\xC3\xA9 cherch\xC3\xA9" "e sans lui.";
    const std::string sentence = "RENDEZ-VOUS \xC3\x80 MIDI DEVANT LA GARE, AVEC LE PAQUET.";
    struct Case {
        const char* name;
        std::string normal;
        std::string coded;
        std::string key;  // in EditCode afterwards
        std::string paragraph;  // what the box says of the upper pane
    };
    const Case cases[] = {
        {"the plain text above its coded text", sentence, Coded(sentence, "ZEPHYR"), "ZEPHYR", used},
        {"a few words of it, typed small", "devant la gare", Coded(sentence, "ZEPHYR"), "ZEPHYR", used},
        {"the beginning of a long plain text", French() + French(), Coded(French() + French(), "CITRON"), "CITRON",
         used},
        {"an old text left there", "BONJOUR TOUT LE MONDE", Coded(French(), "CITRON"), "CITRON", absent},
        {"a text that codes as nothing", "BONJOUR TOUT LE MONDE", RandomCapitals(2000), "ANCIENNE", absent},
        {"nothing but spaces and lines", " \r\n  \r\n", Coded(French(), "CITRON"), "CITRON", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Prepare("ANCIENNE", c.normal, c.coded);
        memory::ChooseSystemCommand(*form, "Trouver la cl\xC3\xA9");
        EXPECT_EQ(TextOf(*form->EditCode), c.key);
        EXPECT_EQ(TextOf(*form->MemoNormal), c.normal);
        ASSERT_EQ(Memory().messages.size(), 1u);
        const std::string& text = Memory().messages[0].text;
        for (const std::string& paragraph : {used, absent})
            EXPECT_EQ(text.find(paragraph) != std::string::npos, paragraph == c.paragraph) << text;
        EXPECT_EQ(Memory().liveTextBuffers, 0);
    }
}

// When no key is sure, the box shows the likeliest, three at most, each with
// the start of what it decodes, on one line and cut with an ellipsis; the
// key field stays as it was. An upper pane that fits nowhere is said so.
TEST_F(TrouverCleTest, ShowsTheLikeliestKeysWhenNoneIsSure) {
    // A word key whose twin, one letter off, is in the list too: neither is
    // sure, and the twin reads the message a little better.
    const std::string twins = "DIFFICOLT\xC3\x80 VISIVE";
    const std::string probables = "Aucune cl\xC3\xA9 s\xC3\xBBre. Les plus probables :\n";
    const std::string absent =
        "\n\nLe texte du haut ne figure pas dans le texte cod\xC3\xA9 : cl\xC3\xA9 cherch\xC3\xA9" "e sans lui.";
    struct Case {
        const char* name;
        std::string normal;
        std::string plain;
        std::string message;
    };
    const Case cases[] = {
        {"a short message", "", twins,
         probables + "ESAMI : DIFFECOLT\xC3\x80 RISIVA\nESAME : DIFFICOLT\xC3\x80 VISIVE"},
        {"a longer one, on several lines", "", twins + "\r\n\t-- 18/12 \xC3\xA0 12:00 --\r\n#42 #43 #44",
         probables + "ESAMI : DIFFECOLT\xC3\x80 RISIVA  -- 18/12 \xC3\xA0 12:00 -- #\xE2\x80\xA6\n"
                     "ESAME : DIFFICOLT\xC3\x80 VISIVE  -- 18/12 \xC3\xA0 12:00 -- #\xE2\x80\xA6"},
        {"an upper pane found nowhere", "BONJOUR TOUT LE MONDE", twins,
         probables + "ESAMI : DIFFECOLT\xC3\x80 RISIVA\nESAME : DIFFICOLT\xC3\x80 VISIVE" + absent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Memory().programFiles = {{"witalian.txt", "ESAME\nESAMI\n"}};
        Prepare("ANCIENNE", c.normal, Coded(c.plain, "ESAME"));
        memory::ChooseSystemCommand(*form, "Trouver la cl\xC3\xA9");
        EXPECT_EQ(TextOf(*form->EditCode), "ANCIENNE");
        EXPECT_EQ(TextOf(*form->MemoNormal), c.normal);
        ASSERT_EQ(Memory().messages.size(), 1u);
        const ShownMessage& shown = Memory().messages[0];
        EXPECT_EQ(shown.icon, Icon::Information);
        EXPECT_EQ(shown.title, "Quibex");
        EXPECT_EQ(shown.text, c.message);
        EXPECT_EQ(Memory().events, (std::vector<std::string>{"cursor:wait", "cursor:default", "message"}));
        EXPECT_EQ(Memory().liveTextBuffers, 0);
    }
}

// Whatever the panes hold, the crib is read over a bounded part of them.
TEST_F(TrouverCleTest, PanesOfAMebibyteEach) {
    std::string plain;
    while (plain.size() < (1u << 20)) plain += French();
    Prepare("ANCIENNE", plain, Coded(plain, "CITRON"));
    memory::ChooseSystemCommand(*form, "Trouver la cl\xC3\xA9");
    EXPECT_EQ(TextOf(*form->EditCode), "CITRON");
    ASSERT_EQ(Memory().messages.size(), 1u);
    EXPECT_NE(Memory().messages[0].text.find("Trouv\xC3\xA9" "e avec le texte du haut."), std::string::npos);
}

TEST_F(TrouverCleTest, FailureInsideChangesNothing) {
    for (bool allocation : {true, false}) {
        SCOPED_TRACE(allocation ? "allocation" : "reading the pane");
        SetUp();
        Prepare("ANCIENNE", "TEXTE NORMAL", Coded(French(), "CITRON"));
        if (allocation)
            Memory().failNextAllocation = true;
        else
            memory::FailNext(Operation::GetTextBuf, "MemoQuibex");
        memory::ChooseSystemCommand(*form, "Trouver la cl\xC3\xA9");
        EXPECT_TRUE(Memory().messages.empty());
        EXPECT_EQ(TextOf(*form->EditCode), "ANCIENNE");
        EXPECT_EQ(Memory().events, (std::vector<std::string>{"cursor:wait", "cursor:default"}));
        EXPECT_EQ(Memory().liveTextBuffers, 0);
    }
}

}  // namespace
