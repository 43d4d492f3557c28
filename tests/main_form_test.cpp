// The window's commands on the in-memory toolkit: what each button does to the
// panes, the clipboard and the user, on its main path and when something fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cipher/cipher.h"
#include "platform/application.h"
#include "platform/memory/memory_platform.h"
#include "ui/main_form.h"

using namespace vcl;
using memory::Icon;
using memory::Memory;
using memory::Operation;
using memory::ShownMessage;
using memory::TextOf;

namespace {

const char* const kCodeVide = "Merci de bien vouloir saisir le code de (d\xE9)quibex";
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
        {"\xC9T\xC9", kCodeLettres, true},  // an accented capital first
        {"A1-B C'", kCodeLettres, true},    // several wrong bytes, still one message
        {"CL\xC9", kCodeLettres, true},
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
    form->EditCode->SetText("cl\xE9");
    EXPECT_EQ(TextOf(*form->EditCode), "CL\xC9");
}

TEST_F(MainFormTest, CoderReplacesTheCodedPaneAndDecoderRestores) {
    const std::string plain = "ATTACK AT DAWN\r\n\xC9t\xE9 \xE0 PARIS, 14 JUILLET\r\nfin.";
    Prepare("lemon", plain, "ancien texte");
    form->BtnCoder->Click();
    EXPECT_TRUE(Memory().messages.empty());
    EXPECT_EQ(Memory().events, (std::vector<std::string>{"clear:MemoQuibex", "set:MemoQuibex"}));
    EXPECT_EQ(TextOf(*form->MemoQuibex), Coded(plain, "LEMON"));
    EXPECT_EQ(TextOf(*form->MemoQuibex).substr(0, 14), "LXFOPV EF RNHR");
    EXPECT_EQ(TextOf(*form->MemoNormal), plain);

    form->MemoNormal->SetTextBuf("");
    form->BtnDecoder->Click();
    EXPECT_EQ(TextOf(*form->MemoNormal), plain);
    EXPECT_EQ(Memory().liveTextBuffers, 0);
}

TEST_F(MainFormTest, LowerCaseTextIsCopiedUnchanged) {
    Prepare("XYZ", "tout en minuscules, \xE9t\xE9 123", "");
    form->BtnCoder->Click();
    EXPECT_EQ(TextOf(*form->MemoQuibex), "tout en minuscules, \xE9t\xE9 123");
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
        for (const std::string text : {"ligne 1\r\nLIGNE \xC9 2", ""}) {
            Memory().clipboardText = "ancien";
            (form->*pane)->SetTextBuf(text.c_str());
            (form->*button)->Click();
            EXPECT_EQ(Memory().clipboardText, text);
            EXPECT_EQ(TextOf(*(form->*pane)), text);
        }
    }
    EXPECT_EQ(Memory().liveTextBuffers, 0);
}

TEST_F(MainFormTest, CopierFailuresAreSilentExceptTheLengthQuery) {
    Prepare("", "TEXTE", "");
    Memory().clipboardText = "ancien";

    Memory().clipboardBusy = true;
    form->BtnCopierNormal->Click();
    Memory().clipboardBusy = false;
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

TEST_F(MainFormTest, CollerReplacesThePaneWithTheWholeClipboardText) {
    const std::pair<Command, TMemo* TMainForm::*> panes[] = {
        {&TMainForm::BtnCollerNormal, &TMainForm::MemoNormal},
        {&TMainForm::BtnCollerQuibex, &TMainForm::MemoQuibex},
    };
    std::string big;
    while (big.size() < (1u << 20)) big += "Ligne de texte PLUTOT longue, avec des accents \xE9\xE8\xE0.\r\n";
    for (const auto& [button, pane] : panes) {
        for (const std::string& text : {std::string("coll\xE9\r\nICI"), big}) {
            SCOPED_TRACE(std::string((form->*pane)->Name()) + " " + std::to_string(text.size()) + " bytes");
            Prepare("", "avant", "avant");
            Memory().clipboardText = text;
            (form->*button)->Click();
            EXPECT_EQ(TextOf(*(form->*pane)), text);
            EXPECT_EQ(Memory().events,
                      (std::vector<std::string>{std::string("clear:") + (form->*pane)->Name(),
                                                std::string("set:") + (form->*pane)->Name()}));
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
        {"text announced, no data", true, true, false, false, {}},
        {"clipboard held by another program", true, false, true, false, {}},
        {"allocation fails", true, false, false, true, {}},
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

}  // namespace
