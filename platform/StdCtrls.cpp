// Standard controls over Qt's own widgets.
// (First cut: every declared symbol, the Qt side follows.)
#include "StdCtrls.h"

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {}
TEdit::~TEdit() = default;
std::string TEdit::Text() const { return FText; }
void TEdit::SetText(const std::string& Value) { FText = Value; Change(); }
void TEdit::SetBorderStyle(TBorderStyle Value) { FBorderStyle = Value; }
int TEdit::SelStart() const { return 0; }
void TEdit::SetSelStart(int) {}
void TEdit::Change() { if (OnChange) OnChange(this); }
TWindowHost* TEdit::CreateWindowHost(const TCreateParams& Params) { return TWinControl::CreateWindowHost(Params); }
void TEdit::CreateParams(TCreateParams& Params) { TWinControl::CreateParams(Params); }

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {}
TLabel::~TLabel() = default;
void TLabel::SetAutoSize(bool Value) { FAutoSize = Value; }
void TLabel::CMTextChanged() {}
void TLabel::CMFontChanged() {}
void TLabel::CreateLabelWidget(QWidget*) {}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {}
TWindowHost* TButton::CreateWindowHost(const TCreateParams& Params) { return TWinControl::CreateWindowHost(Params); }
void TButton::CMTextChanged() {}

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {}
int TGroupBox::ClientWidth() const { return Width() - 4; }
int TGroupBox::ClientHeight() const { return Height() - 20; }
TWindowHost* TGroupBox::CreateWindowHost(const TCreateParams& Params) { return TWinControl::CreateWindowHost(Params); }
void TGroupBox::CMTextChanged() {}
