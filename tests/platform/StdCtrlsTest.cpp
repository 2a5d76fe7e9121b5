// The standard controls on their Qt widgets: the edit's text, change
// notices, key hooks, style and re-creation; the label's automatic size; the
// button's clicks.
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

#include <climits>

#include "GraphicsQt.h"
#include "WindowTestSupport.h"

namespace {

// An edit whose alignment style can change, with its hooks on record.
class TProbeEdit : public TEdit {
public:
  using TEdit::TEdit;
  // Read only in CreateParams, so a new value has no effect on an existing window until
  // RecreateWnd.
  std::uint32_t Align = ES_LEFT;
  int Changes = 0;
  // Gets the character by reference before TEdit does: clearing it drops the character, assigning
  // to it replaces it.
  std::function<void(TUTF8Char&)> Filter;
  std::function<void(Word&)> KeyFilter;

  void KeyDown(Word& Key, TShiftState Shift) override {
    if (KeyFilter) KeyFilter(Key);
    TEdit::KeyDown(Key, Shift);
  }
  void KeyPress(TUTF8Char& Key) override {
    if (Filter) Filter(Key);
    TEdit::KeyPress(Key);
  }

protected:
  void CreateParams(TCreateParams& Params) override {
    TEdit::CreateParams(Params);
    // Added to the style the base class has set; this can set alignment bits but not remove any.
    Params.Style |= Align;
  }
  void Change() override {
    ++Changes;
    TEdit::Change();
  }
};

class StdCtrlsTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    Edit = Add<TProbeEdit>(10, 10, 150, 23);
    ShowForm();
    // Needs the form shown first, as a control that is not showing cannot take the focus.
    Edit->SetFocus();
  }
  // Asks for the widget on every call rather than keeping it, because RecreateWnd may replace it.
  // The cast is unchecked and relies on the edit's widget being a QLineEdit.
  QLineEdit* Line() const { return static_cast<QLineEdit*>(Edit->Widget()); }

  TProbeEdit* Edit = nullptr;
};

TEST_F(StdCtrlsTest, TextIsUtf8AndEveryChangeIsReported) {
  Edit->SetText("größer €");
  EXPECT_EQ(Line()->text(), QString::fromUtf8("größer €"));
  EXPECT_EQ(Edit->Text(), "größer €");
  EXPECT_EQ(Edit->Changes, 1);
  Edit->SetText("größer €");  // the same text is no change
  EXPECT_EQ(Edit->Changes, 1);
  QTest::keyClick(Line(), Qt::Key_End);
  QTest::keyClicks(Line(), "ab");
  EXPECT_EQ(Edit->Text(), "größer €ab");
  // One change from SetText and one for each of the two typed characters.
  EXPECT_EQ(Edit->Changes, 3);
  // Eight characters plus "ab" make 10; counted in UTF-8 bytes it would be 14, since ö and ß take
  // two bytes each and € three.
  EXPECT_EQ(Edit->SelStart(), 10);  // in characters
  Edit->SetSelStart(2);
  EXPECT_EQ(Line()->cursorPosition(), 2);
}

TEST_F(StdCtrlsTest, KeyPressHooksDropReplaceOrPassCharacters) {
  Edit->Filter = [](TUTF8Char& Key) {
    if (Key == "x") Key.clear();
    if (Key == "a") Key = "é";
  };
  // The x is dropped, the a becomes é, and b and y pass unchanged.
  QTest::keyClicks(Line(), "xaby");
  EXPECT_EQ(Edit->Text(), "éby");
  QTest::keyClick(Line(), Qt::Key_Backspace);  // passes to the edit
  EXPECT_EQ(Edit->Text(), "éb");
  QTest::keyClick(Line(), Qt::Key_Backspace);
  EXPECT_EQ(Edit->Text(), "é");
  // Moves the cursor in front of the é, so that Delete has a character to remove.
  QTest::keyClick(Line(), Qt::Key_Left);
  QTest::keyClick(Line(), Qt::Key_Delete);
  EXPECT_EQ(Edit->Text(), "");
}

TEST_F(StdCtrlsTest, AKeyDownHookClearingTheKeyKeepsItFromTheEdit) {
  Edit->SetText("abc");
  Edit->KeyFilter = [](Word& Key) {
    // Clearing the key code must also suppress the character that would follow, or the q would
    // still be typed.
    if (Key == VK_BACK || Key == 'Q') Key = 0;
  };
  QTest::keyClick(Line(), Qt::Key_End);
  QTest::keyClick(Line(), Qt::Key_Backspace);
  QTest::keyClick(Line(), Qt::Key_Q);
  EXPECT_EQ(Edit->Text(), "abc");
  QTest::keyClick(Line(), Qt::Key_Z);
  EXPECT_EQ(Edit->Text(), "abcz");
}

TEST_F(StdCtrlsTest, BorderColourFontAndTextMarginsReachTheWidget) {
  EXPECT_TRUE(Line()->hasFrame());
  Edit->SetBorderStyle(bsNone);
  EXPECT_FALSE(Line()->hasFrame());
  Edit->SetColor(clYellow);
  EXPECT_EQ(Line()->palette().color(QPalette::Base), ToQColor(clYellow));
  Edit->Font().SetHeight(-20);
  // A negative height gives the font's size in pixels without the sign, so -20 becomes 20.
  EXPECT_EQ(Line()->font().pixelSize(), 20);
  Edit->SetTextMargins({-2, -7, 3, 4});
  EXPECT_EQ(Line()->textMargins(), QMargins(-2, -7, 3, 4));
  // Margins at the int range's ends are kept, and laid out as far as any
  // coordinate reaches: the edit paints and places its cursor without overflow.
  const TTextMargins Extreme{INT_MIN, INT_MAX, INT_MAX, INT_MIN};
  Edit->SetTextMargins(Extreme);
  EXPECT_EQ(Edit->TextMargins(), Extreme);
  Edit->SetText("painted");
  // Grabbing renders the widget, which runs the text layout with the extreme margins; the text set
  // before gives it something to draw.
  EXPECT_FALSE(Line()->grab().isNull());
  // The result is not needed: the query makes the edit work out its cursor rectangle from the same
  // margins.
  Line()->inputMethodQuery(Qt::ImCursorRectangle);
}

TEST_F(StdCtrlsTest, RecreatingTheWindowAppliesANewAlignmentAndKeepsTheRest) {
  EXPECT_TRUE(Line()->alignment() & Qt::AlignLeft);
  Edit->SetText("kept");
  Edit->SetBorderStyle(bsNone);
  Edit->SetColor(clAqua);
  Edit->Font().SetHeight(-18);
  Edit->SetTextMargins({0, -3, 0, -1});
  // SetText above has already been counted, so the check after re-creation compares with this
  // number rather than with 0.
  const int Changes = Edit->Changes;
  Edit->Align = ES_RIGHT;
  Edit->RecreateWnd();
  EXPECT_TRUE(Line()->alignment() & Qt::AlignRight);
  EXPECT_EQ(Line()->text(), "kept");
  EXPECT_EQ(Line()->geometry(), QRect(10, 10, 150, 23));
  EXPECT_FALSE(Line()->hasFrame());
  EXPECT_EQ(Line()->palette().color(QPalette::Base), ToQColor(clAqua));
  EXPECT_EQ(Line()->font().pixelSize(), 18);
  EXPECT_EQ(Line()->textMargins(), QMargins(0, -3, 0, -1));
  EXPECT_TRUE(Line()->isVisible());
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(Edit->Changes, Changes);  // re-creation is no change of the text
  Edit->Align = ES_CENTER;
  Edit->RecreateWnd();
  EXPECT_TRUE(Line()->alignment() & Qt::AlignHCenter);
}

TEST_F(StdCtrlsTest, AnEditInACustomControlSitsInItsClientArea) {
  TProbe* Host = Add(0, 50, 200, 100, nullptr, true);
  auto* Inner = Add<TEdit>(15, 20, 60, 20, Host);
  EXPECT_EQ(Inner->Widget()->parentWidget(), Host->ClientWidget());
  // The position is relative to the host's client widget, so it equals the bounds given to Add.
  EXPECT_EQ(Inner->Widget()->geometry(), QRect(15, 20, 60, 20));
}

TEST_F(StdCtrlsTest, TheTextOfAnEditWithoutWindowIsKept) {
  TEdit Loose(nullptr);
  int Changes = 0;
  Loose.OnChange = [&](TObject*) { ++Changes; };
  Loose.SetText("early");
  EXPECT_EQ(Loose.Text(), "early");
  EXPECT_EQ(Changes, 1);
  // Getting a parent creates the window and fills it with the stored text; that must not be
  // reported as a second change.
  Loose.SetParent(Form.get());
  EXPECT_EQ(static_cast<QLineEdit*>(Loose.Widget())->text(), "early");
  EXPECT_EQ(Changes, 1);
  // Loose is a local object without an owner, so it is taken out of the form before it goes out of
  // scope.
  Loose.SetParent(nullptr);
}

TEST_F(StdCtrlsTest, ALabelSizesItselfToItsText) {
  auto* Label = Add<TLabel>(5, 200, 10, 10);
  Label->SetCaption("It's OK with Form");
  const QFontMetrics Metrics(ToQFont(Label->Font()));
  // The 10 x 10 given to Add is overridden: width and height come from the caption measured in the
  // label's own font.
  EXPECT_EQ(Label->Width(), Metrics.horizontalAdvance("It's OK with Form"));
  EXPECT_EQ(Label->Height(), Metrics.height());
  EXPECT_EQ(Label->Widget()->size(), QSize(Label->Width(), Label->Height()));
  // Must come before the new bounds and caption; with automatic sizing still on, the longer text
  // would widen the label beyond 40.
  Label->SetAutoSize(false);
  Label->SetBounds(5, 200, 40, 12);
  Label->SetCaption("a much longer caption than before");
  EXPECT_EQ(Label->Width(), 40);
}

TEST_F(StdCtrlsTest, AButtonShowsItsCaptionAndClicks) {
  auto* Button = Add<TButton>(10, 60, 75, 25);
  Button->SetCaption("Call Frame");
  auto* Push = static_cast<QPushButton*>(Button->Widget());
  EXPECT_EQ(Push->text(), "Call Frame");
  int Clicks = 0;
  Button->OnClick = [&](TObject* Sender) {
    EXPECT_EQ(Sender, Button);
    ++Clicks;
  };
  QTest::mouseClick(Push, Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(Clicks, 1);
  Button->SetFocus();
  // Qt's buttons click when the space bar is released, so the press and release sent here add
  // exactly one click.
  QTest::keyClick(Push, Qt::Key_Space);
  EXPECT_EQ(Clicks, 2);
}

}  // namespace
