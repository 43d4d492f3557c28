// The program's one window: its controls, its event handlers and the key check.
#pragma once

#include <string>
#include <string_view>

#include "platform/controls.h"

class TMainForm : public vcl::TForm {
public:
    TMainForm();

    vcl::TPanel* PanelCode;
    vcl::TLabel* Label3;
    vcl::TEdit* EditCode;
    vcl::TPanel* Panel1;
    vcl::TLabel* LabelPrg;
    vcl::TLabel* LabelAuteur;
    vcl::TBitBtn* BtnQuitte;
    vcl::TBitBtn* BtnHelp;
    vcl::TPanel* PanelNormal;
    vcl::TLabel* Label1;
    vcl::TMemo* MemoNormal;
    vcl::TBitBtn* BtnCopierNormal;
    vcl::TBitBtn* BtnCollerNormal;
    vcl::TBitBtn* BtnCoder;
    vcl::TPanel* PanelQuibex;
    vcl::TLabel* Label2;
    vcl::TMemo* MemoQuibex;
    vcl::TBitBtn* BtnCopierQuibex;
    vcl::TBitBtn* BtnCollerQuibex;
    vcl::TBitBtn* BtnDecoder;
    vcl::TXPManifest* XPManifest;

    void FormCreate(vcl::TObject* Sender);
    void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
    void BtnCoderClick(vcl::TObject* Sender);
    void BtnDecoderClick(vcl::TObject* Sender);
    void BtnCopierNormalClick(vcl::TObject* Sender);
    void BtnCollerNormalClick(vcl::TObject* Sender);
    void BtnCopierQuibexClick(vcl::TObject* Sender);
    void BtnCollerQuibexClick(vcl::TObject* Sender);
    void BtnQuitteClick(vcl::TObject* Sender);
    void BtnHelpClick(vcl::TObject* Sender);
    // « Trouver la clé », in the window's system menu: the key of the coded pane, from its text alone.
    void MenuTrouverCleClick(vcl::TObject* Sender);

private:
    using Transform = void (*)(char* texte, std::size_t n, std::string_view code);

    bool VerifierCode(const std::string& code);
    void Transcrire(vcl::TMemo* source, Transform transform, vcl::TMemo* target);
    void Copier(vcl::TMemo* pane);
    void Coller(vcl::TMemo* pane);
};

extern TMainForm* MainForm;
