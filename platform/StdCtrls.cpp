// Standard controls over Qt's own widgets: the one-line edit (QLineEdit with
// the key hooks in front of its own handling), the label, the push button
// and the group box with its inner client area.
#include "StdCtrls.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdint>

#include "GraphicsQt.h"
#include "KeyMap.h"
#include "WindowHost.h"

namespace {

QString ToQString(const std::string& S) { return QString::fromUtf8(S.data(), qsizetype(S.size())); }

Qt::Alignment AlignmentOf(std::uint32_t Style) {
  switch (Style & 3u) {
    case ES_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    case ES_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Positions within a QString (UTF-16) and within the characters a user sees
// (code points), for SelStart.
int CodePointsBefore(const QString& S, int Utf16Index) {
  return int(QStringView(S).left(std::clamp(Utf16Index, 0, int(S.size()))).toUcs4().size());
}

int Utf16IndexOf(const QString& S, int CodePoints) {
  int Index = 0;
  for (int N = 0; N < CodePoints && Index < S.size(); ++N)
    Index += (S.at(Index).isHighSurrogate() && Index + 1 < S.size()) ? 2 : 1;
  return Index;
}

// The edit's widget. A key goes to the hooks first: KeyDown may swallow it,
// WMKeyDown may handle it; the typed characters then pass KeyPress, which may
// drop or replace them, before QLineEdit sees the key.
class TEditWidget : public TRoutedWidget<QLineEdit> {
public:
  explicit TEditWidget(TEdit* Edit) : TRoutedWidget<QLineEdit>(Edit, TInputKind::Native) {}

protected:
  void KeyPressed(TWinControl* W, QKeyEvent* E) override {
    QPointer<QWidget> Self(this);
    const TKeyDelivery D = DeliverKeyPress(W, this, E);
    if (!D.Alive || !Self) return;
    if (D.Swallowed || D.Handled) {
      E->accept();
      return;
    }
    const bool Unchanged = std::all_of(D.Characters.begin(), D.Characters.end(),
                                       [](const auto& C) { return C.first == C.second; });
    if (Unchanged) {
      QLineEdit::keyPressEvent(E);
      if (Self && !E->isAccepted()) NoteIgnoredKey(this, E);
      return;
    }
    const QString Replacement = KeptCharacters(D.Characters);
    if (!Replacement.isEmpty()) insert(Replacement);
    E->accept();
  }

  // Text from an input method passes the key-press hooks character by
  // character, as typed text does; what they leave is committed, in one change.
  void inputMethodEvent(QInputMethodEvent* E) override {
    TWinControl* W = WinControl();
    if (!W || E->commitString().isEmpty()) {
      QLineEdit::inputMethodEvent(E);
      return;
    }
    TEventScope Scope(this);
    std::vector<std::pair<TUTF8Char, TUTF8Char>> Offered;
    if (!OfferCharacters(W, this, CharactersOf(E->commitString()), Offered)) return;
    QInputMethodEvent Kept(E->preeditString(), E->attributes());
    Kept.setCommitString(KeptCharacters(Offered), E->replacementStart(), E->replacementLength());
    QLineEdit::inputMethodEvent(&Kept);
    E->accept();
  }

private:
  // What the hooks left of the characters offered: dropped ones and control
  // characters go.
  static QString KeptCharacters(const std::vector<std::pair<TUTF8Char, TUTF8Char>>& Offered) {
    QString Kept;
    for (const auto& [Given, Left] : Offered)
      if (!Left.empty() && CharCode(Left) >= 0x20) Kept += ToQString(Left);
    return Kept;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// TEdit

class TEditHost : public TWindowHost {
public:
  TEditHost(TEdit* Edit, const TCreateParams& Params) : TWindowHost(Edit), FEdit(new TEditWidget(Edit)) {
    SetWidgets(FEdit, nullptr);
    FEdit->setFrame(Edit->BorderStyle() != bsNone);
    FEdit->setAlignment(AlignmentOf(Params.Style));
    ApplyTextMargins(Edit->TextMargins());
    {
      const QSignalBlocker Quiet(FEdit);
      FEdit->setText(ToQString(Edit->FText));
    }
    QObject::connect(FEdit, &QLineEdit::textChanged, FEdit, [this](const QString&) {
      if (TEdit* E = Owner()) Dispatch(E, [E] { E->Change(); });
    });
  }

  // The text stays with the control while it has no window.
  ~TEditHost() override {
    if (TEdit* E = Owner()) E->FText = FEdit->text().toStdString();
  }

  void Detach() override {
    if (TEdit* E = Owner()) E->FText = FEdit->text().toStdString();
    FEdit->Detach();
    TWindowHost::Detach();
  }

  QLineEdit* Line() const { return FEdit; }

  // Clamped as coordinates are, so that Qt's sums of margins and sizes stay
  // in the int range. In a mirrored parent the edit is turned round too: its
  // left margin lies at the right.
  void ApplyTextMargins(const TTextMargins& M) {
    const TWinControl* Parent = Control() ? Control()->Parent() : nullptr;
    FMarginsMirrored = Parent && Parent->MirroredLayout();
    const int Left = ClampCoord(FMarginsMirrored ? M.Right : M.Left);
    const int Right = ClampCoord(FMarginsMirrored ? M.Left : M.Right);
    FEdit->setTextMargins(Left, ClampCoord(M.Top), Right, ClampCoord(M.Bottom));
  }

  // Placed anew when the parent's mirroring changes, which turns the margins round.
  void ApplyGeometry() override {
    TWindowHost::ApplyGeometry();
    const TWinControl* Parent = Control() ? Control()->Parent() : nullptr;
    if (Owner() && FMarginsMirrored != (Parent && Parent->MirroredLayout())) ApplyTextMargins(Owner()->TextMargins());
  }

  void ApplyFocusPolicy(bool TabStop) override { FEdit->setFocusPolicy(TabStop ? Qt::StrongFocus : Qt::ClickFocus); }

  void ApplyColor(TColor Color) override {
    QPalette P = FEdit->palette();
    P.setColor(QPalette::Base, ToQColor(Color));
    FEdit->setPalette(P);
  }

  // crDefault is the edit's own text cursor.
  void ApplyCursor(TCursor Cursor) override {
    if (Cursor == crDefault)
      FEdit->unsetCursor();
    else
      TWindowHost::ApplyCursor(Cursor);
  }

private:
  TEdit* Owner() const { return static_cast<TEdit*>(Control()); }
  TEditWidget* FEdit;
  bool FMarginsMirrored = false;
};

namespace {
QLineEdit* LineOf(TWindowHost* Host) { return Host ? static_cast<TEditHost*>(Host)->Line() : nullptr; }
}  // namespace

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 121, 23);
}

// The window goes while the text it hands back on destruction has a home.
TEdit::~TEdit() {
  MarkDestroying();
  DestroyHandle();
}

std::string TEdit::Text() const {
  if (QLineEdit* L = LineOf(Host())) return L->text().toStdString();
  return FText;
}

void TEdit::SetText(const std::string& Value) {
  if (QLineEdit* L = LineOf(Host())) {
    L->setText(ToQString(Value));  // textChanged reports the change
    return;
  }
  if (FText == Value) return;
  FText = Value;
  Change();
}

void TEdit::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  if (QLineEdit* L = LineOf(Host())) L->setFrame(Value != bsNone);
}

void TEdit::SetTextMargins(const TTextMargins& Value) {
  if (FTextMargins == Value) return;
  FTextMargins = Value;
  if (auto* H = static_cast<TEditHost*>(Host())) H->ApplyTextMargins(Value);
}

int TEdit::SelStart() const {
  if (QLineEdit* L = LineOf(Host())) return CodePointsBefore(L->text(), L->cursorPosition());
  return 0;
}

void TEdit::SetSelStart(int Value) {
  if (QLineEdit* L = LineOf(Host())) L->setCursorPosition(Utf16IndexOf(L->text(), std::max(0, Value)));
}

void TEdit::Change() {
  if (OnChange) OnChange(this);
}

TWindowHost* TEdit::CreateWindowHost(const TCreateParams& Params) { return new TEditHost(this, Params); }

void TEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style |= ES_LEFT;
}

// ---------------------------------------------------------------------------
// TLabel

namespace {

class TLabelWidget : public TRoutedWidget<QLabel> {
public:
  explicit TLabelWidget(TLabel* Label, QWidget* Parent) : TRoutedWidget<QLabel>(Label, TInputKind::Own, Parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
};

}  // namespace

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) { SetBounds(0, 0, 65, 17); }

TLabel::~TLabel() {
  MarkDestroying();
  DeleteLabelWidget();
}

void TLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  AdjustSize();
}

void TLabel::CMTextChanged() {
  if (auto* W = static_cast<QLabel*>(Widget())) W->setText(ToQString(Caption()));
  AdjustSize();
}

void TLabel::CMFontChanged() {
  TControl::CMFontChanged();
  AdjustSize();
}

void TLabel::Loaded() {
  TControl::Loaded();
  AdjustSize();
}

// An auto-sized label is exactly as large as its text; while a description
// is read, only once every property is in.
void TLabel::AdjustSize() {
  if (!FAutoSize || ComponentState().Contains(csLoading) || !QGuiApplication::instance()) return;
  const QSize S = QFontMetrics(ToQFont(Font())).size(0, ToQString(Caption()));
  SetBounds(Left(), Top(), S.width(), S.height());
}

void TLabel::CreateLabelWidget(QWidget* ParentWidget) {
  DeleteLabelWidget();
  auto* W = new TLabelWidget(this, ParentWidget);
  SetWidget(W);
  W->setText(ToQString(Caption()));
  W->setFont(ToQFont(Font()));
  W->setEnabled(Enabled());
  ApplyWidgetCursor();
  AdjustSize();
  ApplyWidgetGeometry();
  ApplyWidgetVisibility();
}

void TLabel::DeleteLabelWidget() {
  auto* W = static_cast<TLabelWidget*>(Widget());
  if (!W) return;
  SetWidget(nullptr);
  W->Detach();
  DisposeWidget(W);
}

// ---------------------------------------------------------------------------
// TButton

namespace {

class TButtonHost : public TWindowHost {
public:
  explicit TButtonHost(TButton* Button)
      : TWindowHost(Button), FButton(new TRoutedWidget<QPushButton>(Button, TInputKind::Native)) {
    SetWidgets(FButton, nullptr);
    QObject::connect(FButton, &QPushButton::clicked, FButton, [this] {
      if (TWinControl* C = Control()) Dispatch(C, [C] { C->Click(); });
    });
  }
  void Detach() override {
    FButton->Detach();
    TWindowHost::Detach();
  }
  void ApplyFocusPolicy(bool TabStop) override { FButton->setFocusPolicy(TabStop ? Qt::StrongFocus : Qt::ClickFocus); }
  void ApplyCaption(const std::string& Caption) override { FButton->setText(ToQString(Caption)); }
  // The style paints a button through an image of the button's size: a
  // button larger than any screen keeps a widget of its top-left part.
  void ApplyGeometry() override {
    if (TWinControl* C = Control())
      FButton->setGeometry(ShownGeometry(C, std::min(C->Width(), MaxImageSide), std::min(C->Height(), MaxImageSide)));
  }

private:
  TRoutedWidget<QPushButton>* FButton;
};

}  // namespace

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

TWindowHost* TButton::CreateWindowHost(const TCreateParams&) { return new TButtonHost(this); }

void TButton::CMTextChanged() { TWinControl::CMTextChanged(); }

// ---------------------------------------------------------------------------
// TGroupBox

namespace {

constexpr int GroupSide = 2;
constexpr int GroupTop = 18;

// The box draws frame and caption; children sit in the inner client widget.
class TGroupBoxHost : public TWindowHost {
public:
  explicit TGroupBoxHost(TGroupBox* Box)
      : TWindowHost(Box),
        FBox(new TRoutedWidget<QGroupBox>(Box, TInputKind::Native)),
        FInner(new TRoutedWidget<QWidget>(Box, TInputKind::Own, FBox)) {
    FBox->SetClientWidget(FInner);
    SetWidgets(FBox, FInner);
  }
  void Detach() override {
    FBox->Detach();
    FInner->Detach();
    TWindowHost::Detach();
  }
  QWidget* FocusWidget() const override { return FBox; }
  void Layout() override {
    if (TWinControl* C = Control()) {
      const TRect A = C->ClientArea();
      FInner->setGeometry(WidgetGeometry(A.Left, A.Top, A.Width(), A.Height()));
    }
  }
  void ApplyCaption(const std::string& Caption) override { FBox->setTitle(ToQString(Caption)); }

private:
  TRoutedWidget<QGroupBox>* FBox;
  TRoutedWidget<QWidget>* FInner;
};

}  // namespace

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 185, 105); }

// Computed wide: the bounds may be any int.
TRect TGroupBox::ClientArea() const {
  const std::int64_t Right = std::int64_t(Width()) - GroupSide, Bottom = std::int64_t(Height()) - GroupSide;
  return Rect(GroupSide, GroupTop, int(std::max<std::int64_t>(GroupSide, Right)),
              int(std::max<std::int64_t>(GroupTop, Bottom)));
}

int TGroupBox::ClientWidth() const { return ClientArea().Width(); }
int TGroupBox::ClientHeight() const { return ClientArea().Height(); }

TWindowHost* TGroupBox::CreateWindowHost(const TCreateParams&) { return new TGroupBoxHost(this); }

void TGroupBox::CMTextChanged() { TWinControl::CMTextChanged(); }
