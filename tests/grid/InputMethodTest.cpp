// Input methods, driven by real QInputMethodEvents on the grid's widget and
// on the in-place editor: commits typed into the current cell as typed keys
// are (each character past OnFilterChar, one user write a commit), the text
// being composed shown at the caret and never stored, and the candidate
// window's place answered at the caret.
#include <QInputMethodEvent>
#include <QLineEdit>

#include "InputTestSupport.h"
#include "PixelTestSupport.h"

namespace {

// Sends input method events straight to the grid's client widget or to the in-place editor's line
// edit, then compares the cell, the composition, the caret and the recorded handler calls. SetUp
// puts "old" into cell (0, 0) and installs two handlers that record into the fixture's fields. The
// records pile up over a test, so a test with several steps clears what it is about to compare.
class InputMethodTest : public InputTest {
protected:
  void SetUp() override {
    InputTest::SetUp();
    MakeFocusedGrid(3);
    Grid->SetCells(0, 0, "old");
    // Refused is searched as UTF-8 bytes for the whole character, so the order of its characters
    // does not matter. While it is empty nothing is found and every character passes.
    Grid->OnFilterChar = [this](TObject* Sender, int, int, TUTF8Char Chr, bool& Allowed) {
      Filtered.push_back(Chr);
      Senders.push_back(Sender);
      Allowed = Refused.find(Chr) == std::string::npos;
    };
    // Leaves the flag as it came, so counting does not veto the write.
    Grid->OnCellChanging = [this](TObject*, int, int, bool&) { ++Writes; };
  }

  // The event carries no composition text, so a commit also ends a composition in progress.
  // sendEvent returns after delivery, so results can be checked at once.
  static void Commit(QWidget* W, const QString& Text) {
    QInputMethodEvent E;
    E.setCommitString(Text);
    QApplication::sendEvent(W, &E);
  }
  // Text being composed, the input method's cursor CursorAt characters in.
  static void Compose(QWidget* W, const QString& Text, int CursorAt) {
    // The length of 1 marks the cursor as visible; Qt reads 0 as a hidden one.
    QInputMethodEvent E(Text, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, CursorAt, 1, QVariant())});
    QApplication::sendEvent(W, &E);
  }

  // The cell's rectangle in client coordinates, 4 pixels in from the sides and 2 from top and
  // bottom.
  TRect TextArea(int C, int R) const {
    const TRect Rc = Grid->ContentToClient(Grid->CellRect(C, R));
    return Rect(Rc.Left + 4, Rc.Top + 2, Rc.Right - 4, Rc.Bottom - 2);
  }
  QRect AskedCursorRect() const { return Client()->inputMethodQuery(Qt::ImCursorRectangle).toRect(); }

  std::vector<std::string> Filtered;
  std::vector<TObject*> Senders;
  std::string Refused;
  int Writes = 0;
};

TEST_F(InputMethodTest, TheGridTakesInputMethods) {
  EXPECT_TRUE(Client()->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_TRUE(Client()->inputMethodQuery(Qt::ImEnabled).toBool());
  // Before anything is typed the candidate window belongs where the caret will stand.
  const TRect T = TextArea(0, 0);
  // TextArea starts 2 pixels below the cell's top, so this expects the caret 1 pixel below it.
  EXPECT_EQ(AskedCursorRect().topLeft(), QPoint(T.Left, T.Top - 1));
}

TEST_F(InputMethodTest, ACommitIsTypedCharacterByCharacterAndWrittenOnce) {
  struct TCase {
    const char* Name;
    QString Commit;
    std::vector<std::string> Offered;
    std::string Cell;
  };
  // The order matters: all cases type into the same cell. The first replaces "old", and each later
  // one expects the text gathered so far plus its own character.
  const TCase Cases[] = {
      {"CJK", QString::fromUtf8("日本"), {"日", "本"}, "日本"},
      {"appended to what was typed", QString::fromUtf8("語"), {"語"}, "日本語"},
      {"a dead key's accent", QString::fromUtf8("é"), {"é"}, "日本語é"},
      {"beyond the basic plane", QString::fromUtf8("𠀋"), {"𠀋"}, "日本語é𠀋"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Filtered.clear();
    Writes = 0;
    Commit(Client(), C.Commit);
    EXPECT_EQ(Filtered, C.Offered);
    EXPECT_EQ(Writes, 1);
    EXPECT_EQ(Grid->Cells(0, 0), C.Cell);
    EXPECT_EQ(Grid->TypedText(), C.Cell);
    EXPECT_TRUE(CaretState().Shown());
    EXPECT_EQ(AskedCursorRect().left(), CaretState().X);
  }
  // Senders is not cleared between cases, so its front belongs to the very first character.
  EXPECT_EQ(Senders.front(), Grid);
}

TEST_F(InputMethodTest, TextBeingComposedShowsAtTheCaretAndIsNotStored) {
  const TRect T = TextArea(0, 0);
  const int W = WidthIn(Col(0)->Font(), "ni");
  Compose(Client(), "ni", 1);
  EXPECT_EQ(Grid->PreEdit(), "ni");
  EXPECT_EQ(Grid->Cells(0, 0), "old");
  EXPECT_EQ(Writes, 0);
  EXPECT_TRUE(Filtered.empty());
  // The cursor is one character in, so only "i" lies to its right. If "ni" measured 9 and "i" 3,
  // the caret would stand 6 pixels into the text area.
  EXPECT_EQ(CaretState().X, T.Left + W - WidthIn(Col(0)->Font(), "i")) << "the caret at the input method's cursor";
  EXPECT_TRUE(CaretState().Shown());
  EXPECT_EQ(AskedCursorRect().left(), CaretState().X);

  // Drawn: "ni" underlined on the text area's last row, "old" gone; a paint keeps it so.
  Grid->Invalidate();
  Flush();
  const QImage Img = Client()->grab().toImage();
  const int X = CaretState().X;  // the caret's column shows inverted, or not, as it blinks
  // Right edges are exclusive, so the two strips cover the underline except column X. With W = 9
  // and X 6 pixels in, they count 6 + 2 = 8, which is W - 1.
  EXPECT_EQ(CountColor(Img, Rect(T.Left, T.Bottom - 1, X, T.Bottom), clWindowText) +
                CountColor(Img, Rect(X + 1, T.Bottom - 1, T.Left + W, T.Bottom), clWindowText),
            W - 1);
  EXPECT_EQ(CountColor(Img, Rect(T.Left + W + 2, T.Top, T.Right, T.Bottom), clWindowText), 0);

  // The commit replaces the composition, and only it is stored.
  Commit(Client(), QString::fromUtf8("你"));
  EXPECT_EQ(Grid->PreEdit(), "");
  EXPECT_EQ(Grid->Cells(0, 0), "你");
  EXPECT_EQ(Writes, 1);
}

TEST_F(InputMethodTest, ACompositionGivenUpLeavesTheCellAsItWas) {
  Compose(Client(), "ka", 2);
  // An empty composition without a commit string is how an input method cancels.
  Compose(Client(), "", 0);
  EXPECT_EQ(Grid->PreEdit(), "");
  EXPECT_EQ(Grid->Cells(0, 0), "old");
  EXPECT_FALSE(CaretState().Shown());
  const QImage Img = Client()->grab().toImage();
  const TRect T = TextArea(0, 0);
  // Looks only at the row where the underline was drawn.
  EXPECT_EQ(CountColor(Img, Rect(T.Left, T.Bottom - 1, T.Right, T.Bottom), clWindowText), 0);
}

TEST_F(InputMethodTest, RefusedCharactersAreLeftOutAndAllRefusedWritesNothing) {
  Refused = "本";
  Commit(Client(), QString::fromUtf8("日本語"));
  // A refused character is still offered, so the filter sees three while the cell gets two.
  EXPECT_EQ(Filtered, (std::vector<std::string>{"日", "本", "語"}));
  EXPECT_EQ(Grid->Cells(0, 0), "日語");
  EXPECT_EQ(Writes, 1);

  // Moves to an empty cell, so a wrong write would show as text.
  ClickCell(1, 0);
  Writes = 0;
  Refused = "本日";
  Commit(Client(), QString::fromUtf8("日本"));
  EXPECT_EQ(Grid->Cells(1, 0), "");
  EXPECT_EQ(Writes, 0);
  EXPECT_FALSE(CaretState().Shown());
}

TEST_F(InputMethodTest, AReadOnlyGridTakesNothingAndShowsNoComposition) {
  Grid->SetReadOnly(true);
  Compose(Client(), "ni", 2);
  EXPECT_EQ(Grid->PreEdit(), "");
  Commit(Client(), QString::fromUtf8("日本"));
  EXPECT_EQ(Grid->Cells(0, 0), "old");
  // Read-only is decided before the filter is asked.
  EXPECT_TRUE(Filtered.empty());
}

TEST_F(InputMethodTest, InTheOpenEditorACommitPassesTheFilterAndChangesTheCellOnce) {
  ClickCell(0, 0);
  ClickCell(0, 0);
  ASSERT_TRUE(Grid->Inplace().Visible());
  auto* Line = qobject_cast<QLineEdit*>(Grid->Inplace().Widget());
  QTest::mouseClick(Line, Qt::LeftButton, {}, QPoint(2, 2));
  // End puts the cursor behind "old", so the commit appends to it.
  KeyOn(Line, Qt::Key_End);
  ASSERT_TRUE(Grid->Inplace().Focused());
  Refused = "本";
  Writes = 0;
  Commit(Line, QString::fromUtf8("日本語"));
  EXPECT_EQ(Filtered, (std::vector<std::string>{"日", "本", "語"}));
  // Here the editor is the sender, not the grid.
  EXPECT_EQ(Senders.back(), &Grid->Inplace());
  EXPECT_EQ(Grid->Inplace().Text(), "old日語");
  EXPECT_EQ(Grid->Cells(0, 0), "old日語");
  EXPECT_EQ(Writes, 1);
}

TEST_F(InputMethodTest, ACommitToTheGridClosesTheEditorAsAKeystrokeDoes) {
  ClickCell(0, 0);
  ClickCell(0, 0);
  ASSERT_TRUE(Grid->Inplace().Visible());
  // Opening alone leaves the focus in the grid, so the commit goes to its client widget.
  ASSERT_TRUE(Grid->Focused());
  Commit(Client(), QString::fromUtf8("日"));
  EXPECT_FALSE(Grid->Inplace().Visible());
  // The commit starts a new typed text and replaces "old" instead of extending it.
  EXPECT_EQ(Grid->Cells(0, 0), "日");
}

}  // namespace
