// Keys on a real widget: Qt keys as virtual-key codes and shift states, typed
// text as whole UTF-8 characters, the order of the hooks, and what the
// handled and swallowed keys leave to Qt's default handling.
#include <QInputMethodEvent>
#include <QKeyEvent>

#include "WindowTestSupport.h"

namespace {

// Sends key events to a probe control on a shown form and checks what its hooks recorded. A key
// press passes OnKeyDown, then WMKeyDown, then KeyPress for the characters it types, and each
// stage can keep the key from going further. Press and Release deliver synchronously, so the
// probe's lists can be read right after the call. Those lists only grow, which is why tests that
// loop over cases clear them first.
class KeyboardTest : public FormTest {
protected:
  // The order matters: the probe exists before the form is shown, and focus is asked for last,
  // since a widget that isn't visible can't take it.
  void SetUp() override {
    FormTest::SetUp();
    Probe = Add(10, 10, 200, 150);
    Probe->SetTabStop(true);
    ShowForm();
    Probe->SetFocus();
  }

  // Key and text are given separately, so a test can pair them in ways a simulated click would
  // not. LastAccepted is read after delivery and tells whether some receiver took the key or it
  // was left unhandled.
  void Press(int Key, Qt::KeyboardModifiers Mods, const QString& Text) {
    QKeyEvent E(QEvent::KeyPress, Key, Mods, Text);
    QApplication::sendEvent(Probe->ClientWidget(), &E);
    LastAccepted = E.isAccepted();
  }
  // Leaves LastAccepted alone, so it goes on describing the last press.
  void Release(int Key, Qt::KeyboardModifiers Mods) {
    QKeyEvent E(QEvent::KeyRelease, Key, Mods);
    QApplication::sendEvent(Probe->ClientWidget(), &E);
  }

  TProbe* Probe = nullptr;
  bool LastAccepted = false;
};

TEST_F(KeyboardTest, QtKeysArriveAsVirtualKeyCodes) {
  // Codes belong to keys, not characters: A gives 65 with or without Shift, semicolon and colon
  // share 186, and the exclamation mark gives 49, the code of the 1 key. Function keys count up
  // from 112, so F24 is 112 + 23 = 135, and keypad digits from 96, so 7 is 103.
  struct TCase {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    Word Code;
  } Cases[] = {
      {Qt::Key_A, Qt::NoModifier, 65},          {Qt::Key_A, Qt::ShiftModifier, 65},
      {Qt::Key_Z, Qt::NoModifier, 90},          {Qt::Key_0, Qt::NoModifier, 48},
      {Qt::Key_5, Qt::NoModifier, 53},          {Qt::Key_F1, Qt::NoModifier, 112},
      {Qt::Key_F12, Qt::NoModifier, 123},       {Qt::Key_F24, Qt::NoModifier, 135},
      {Qt::Key_Left, Qt::NoModifier, 37},       {Qt::Key_Up, Qt::NoModifier, 38},
      {Qt::Key_Right, Qt::NoModifier, 39},      {Qt::Key_Down, Qt::NoModifier, 40},
      {Qt::Key_Home, Qt::NoModifier, 36},       {Qt::Key_End, Qt::NoModifier, 35},
      {Qt::Key_PageUp, Qt::NoModifier, 33},     {Qt::Key_PageDown, Qt::NoModifier, 34},
      {Qt::Key_Insert, Qt::NoModifier, 45},     {Qt::Key_Delete, Qt::NoModifier, 46},
      {Qt::Key_Return, Qt::NoModifier, 13},     {Qt::Key_Enter, Qt::KeypadModifier, 13},
      {Qt::Key_Escape, Qt::NoModifier, 27},     {Qt::Key_Backspace, Qt::NoModifier, 8},
      {Qt::Key_Space, Qt::NoModifier, 32},      {Qt::Key_Shift, Qt::ShiftModifier, 16},
      {Qt::Key_Control, Qt::ControlModifier, 17}, {Qt::Key_Alt, Qt::AltModifier, 18},
      {Qt::Key_7, Qt::KeypadModifier, 103},     {Qt::Key_Semicolon, Qt::NoModifier, 186},
      {Qt::Key_Colon, Qt::ShiftModifier, 186},  {Qt::Key_Exclam, Qt::ShiftModifier, 49},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(QKeySequence(C.Key).toString().toStdString());
    Probe->KeyDowns.clear();
    Probe->KeyUps.clear();
    // The text is empty so that only the key code is under test.
    Press(C.Key, C.Mods, "");
    Release(C.Key, C.Mods);
    // Comparing the whole list also catches a key that is reported twice.
    EXPECT_EQ(Probe->KeyDowns, std::vector<Word>{C.Code});
    EXPECT_EQ(Probe->KeyUps, std::vector<Word>{C.Code});
  }
}

TEST_F(KeyboardTest, ModifiersAndHeldMouseButtonsMakeTheShiftState) {
  Press(Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier, "");
  Press(Qt::Key_Down, Qt::AltModifier, "");
  Press(Qt::Key_Up, Qt::NoModifier, "");
  // A QKeyEvent carries keyboard modifiers but no mouse buttons, so a button really has to be held
  // down for ssLeft to appear.
  QTest::mousePress(Probe->ClientWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  Press(Qt::Key_Right, Qt::NoModifier, "");
  // Released again so that no button stays down for later tests.
  QTest::mouseRelease(Probe->ClientWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  // One entry for each of the four presses; the indexing below depends on it.
  ASSERT_EQ(Probe->KeyShifts.size(), 4u);
  EXPECT_EQ(Probe->KeyShifts[0], (TShiftState{ssShift, ssCtrl}));
  EXPECT_EQ(Probe->KeyShifts[1], TShiftState{ssAlt});
  EXPECT_TRUE(Probe->KeyShifts[2].Empty());
  EXPECT_EQ(Probe->KeyShifts[3], TShiftState{ssLeft});
}

TEST_F(KeyboardTest, HooksRunInOrderAndCharactersArriveWhole) {
  Press(Qt::Key_A, Qt::NoModifier, "a");
  // The character comes last, after both key-down stages have let the key pass.
  const std::vector<std::string> Order = {"KeyDown 65", "WMKeyDown 65", "KeyPress a"};
  EXPECT_EQ(Probe->Order, Order);

  struct TCase {
    int Key;
    QString Text;
    // One entry per KeyPress call. The clef is two UTF-16 units in the QString but must arrive as
    // a single four-byte character, while "ab" is split into two calls.
    std::vector<TUTF8Char> Typed;
  } Cases[] = {
      {Qt::Key_Eacute, QString::fromUtf8("é"), {"\xC3\xA9"}},
      {Qt::Key_unknown, QString::fromUtf8("€"), {"\xE2\x82\xAC"}},
      {Qt::Key_unknown, QString::fromUtf8("𝄞"), {"\xF0\x9D\x84\x9E"}},
      {Qt::Key_unknown, QString::fromUtf8("ab"), {"a", "b"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text.toStdString());
    Probe->KeyPresses.clear();
    Probe->KeyDowns.clear();
    Press(C.Key, Qt::NoModifier, C.Text);
    EXPECT_EQ(Probe->KeyPresses, C.Typed);
    EXPECT_TRUE(Probe->KeyDowns.empty());  // keys without a code reach only the character hook
  }
}

// The characters a keystroke types are those the native keyboard driver
// sends: none for Delete (X11's DEL) or Alt combinations, control codes for
// Ctrl+letter, CR for both Enter keys.
TEST_F(KeyboardTest, TypedCharactersAreWhatTheNativePlatformSends) {
  struct TCase {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    const char* Text;
    // Ctrl+C gives code 3 whether Qt supplies the letter or the control code itself, since 'c' is
    // 0x63 and its low five bits are 3. Ctrl+1 types nothing. Ctrl and Alt together with a
    // printable text count as AltGr, so the @ is kept although Alt alone types nothing.
    std::vector<TUTF8Char> Typed;
  } Cases[] = {
      {Qt::Key_Delete, Qt::NoModifier, "\x7f", {}},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", {"\b"}},
      {Qt::Key_Return, Qt::NoModifier, "\r", {"\r"}},
      {Qt::Key_Enter, Qt::KeypadModifier, "\n", {"\r"}},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", {"\x1b"}},
      {Qt::Key_C, Qt::ControlModifier, "c", {"\x03"}},
      {Qt::Key_C, Qt::ControlModifier, "\x03", {"\x03"}},
      {Qt::Key_1, Qt::ControlModifier, "1", {}},
      {Qt::Key_X, Qt::AltModifier, "x", {}},
      {Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@", {"@"}},  // AltGr
      {Qt::Key_Left, Qt::NoModifier, "", {}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(QKeySequence(C.Key | C.Mods).toString().toStdString());
    Probe->KeyPresses.clear();
    // Latin-1 maps each byte to the character with the same number, so the control codes reach the
    // event unchanged.
    Press(C.Key, C.Mods, QString::fromLatin1(C.Text));
    EXPECT_EQ(Probe->KeyPresses, C.Typed);
  }
}

// An unhandled key goes on to Qt's default handling, which offers it to the
// widgets above; a handled one stops there. Either way the parent control
// never sees it as its own key.
TEST_F(KeyboardTest, WMKeyDownTrueStopsTheDefaultHandling) {
  struct TCounter : QObject {
    int Keys = 0;
    // Returning false lets the event continue, so counting does not alter the handling being
    // measured.
    bool eventFilter(QObject*, QEvent* E) override {
      if (E->type() == QEvent::KeyPress) ++Keys;
      return false;
    }
  } Counter;
  // The form's widget lies above the probe, so the count rises only when Qt passes an unaccepted
  // key upwards.
  Form->Widget()->installEventFilter(&Counter);
  int FormKeyDowns = 0;
  Form->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++FormKeyDowns; };

  Probe->HandledKeys = {VK_DOWN};
  Press(Qt::Key_Down, Qt::NoModifier, "");
  EXPECT_TRUE(LastAccepted);
  EXPECT_EQ(Counter.Keys, 0);

  // F5 is 112 + 4 = 116 and is not in HandledKeys, so WMKeyDown sees it but doesn't stop it.
  Press(Qt::Key_F5, Qt::NoModifier, "");
  EXPECT_FALSE(LastAccepted);
  EXPECT_EQ(Counter.Keys, 1);
  // The event did reach the form's widget, as the counter shows, but it must not trigger the
  // form's own key hook.
  EXPECT_EQ(FormKeyDowns, 0);
  EXPECT_EQ(Probe->WMKeyDowns, (std::vector<Word>{VK_DOWN, 116}));
}

TEST_F(KeyboardTest, AKeyDownHookClearingTheKeySwallowsItWhole) {
  Probe->OnKeyDown = [](TObject*, Word& Key, TShiftState) {
    // Key is passed by reference, and setting it to 0 marks it as consumed: WMKeyDown and KeyPress
    // are then skipped and Qt sees the event as accepted.
    if (Key == 'A') Key = 0;
  };
  Press(Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_TRUE(LastAccepted);
  EXPECT_TRUE(Probe->WMKeyDowns.empty());
  EXPECT_TRUE(Probe->KeyPresses.empty());
  // The next key must arrive as usual, so the swallowing lasts for one key only.
  Press(Qt::Key_B, Qt::NoModifier, "b");
  EXPECT_EQ(Probe->KeyPresses, std::vector<TUTF8Char>{"b"});
}

TEST_F(KeyboardTest, TabMovesTheFocusAndNeverReachesTheKeyHooks) {
  TProbe* Second = Add(10, 170, 100, 50);
  Second->SetTabStop(true);
  Probe->SetFocus();
  // Without focus on the first probe, the moves below would prove nothing.
  ASSERT_TRUE(Probe->Focused());
  QTest::keyClick(Probe->ClientWidget(), Qt::Key_Tab);
  EXPECT_TRUE(Second->Focused());
  // Qt reports Shift+Tab as a key of its own, Key_Backtab.
  QTest::keyClick(Second->ClientWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(Probe->Focused());
  auto HasTab = [](const std::vector<Word>& Keys) { return std::find(Keys.begin(), Keys.end(), VK_TAB) != Keys.end(); };
  EXPECT_FALSE(HasTab(Probe->KeyDowns));
  EXPECT_FALSE(HasTab(Second->KeyDowns));
  // The release follows after the focus has moved, so the key-up lists of both probes are checked
  // as well.
  EXPECT_FALSE(HasTab(Probe->KeyUps));
  EXPECT_FALSE(HasTab(Second->KeyUps));
}

TEST_F(KeyboardTest, AnExceptionFromAKeyHookReachesTheHandlerAndInputGoesOn) {
  TCaughtExceptions Caught;
  Probe->OnKeyDown = [](TObject*, Word& Key, TShiftState) {
    // Thrown in the middle of event delivery; it has to be caught and reported before it can
    // unwind through Qt's event code.
    if (Key == 'E') throw Exception("key failed");
  };
  QTest::keyClick(Probe->ClientWidget(), Qt::Key_E);
  ASSERT_EQ(Caught.Messages, std::vector<std::string>{"key failed"});
  // The sender is the control whose hook failed, not the form.
  EXPECT_EQ(Caught.Senders[0], Probe);
  // A second key shows that the control still takes input after the failure.
  QTest::keyClick(Probe->ClientWidget(), Qt::Key_F);
  EXPECT_EQ(Probe->KeyPresses.back(), "f");
}

// What an input method commits reaches a drawn control's KeyPress one
// whole character at a time, as typed text does; its candidate window is
// asked for at the caret.
TEST_F(KeyboardTest, AnInputMethodsCommitArrivesAsTypedCharactersAndItsWindowAtTheCaret) {
  QWidget* W = Probe->ClientWidget();
  // Qt sends input method events only to widgets that have this attribute set.
  EXPECT_TRUE(W->testAttribute(Qt::WA_InputMethodEnabled));
  QInputMethodEvent E;
  E.setCommitString(QString::fromUtf8("日本ü"));
  QApplication::sendEvent(W, &E);
  // The commit is three, three and two bytes long in UTF-8 and must give three calls, neither one
  // call with the whole text nor one for each byte.
  EXPECT_EQ(Probe->KeyPresses, (std::vector<TUTF8Char>{"日", "本", "ü"}));
  Probe->CreateCaret(1, 12);
  Probe->SetCaretPos(30, 40);
  // The rectangle joins the caret's position (30, 40) with the size it was created with, 1 by 12.
  EXPECT_EQ(W->inputMethodQuery(Qt::ImCursorRectangle).toRect(), QRect(30, 40, 1, 12));
  Probe->DestroyCaret();
}

}  // namespace
