// ScrollWindow: moving a custom-drawn window's pixels and painting only what
// comes into view (and what was waiting to be painted, moved along) gives
// exactly the pixels of a full repaint; what becomes invalid; the paint's
// clip bounds.
#include <QPaintEvent>
#include <QRegion>
#include <QStyleHints>

#include <cmath>
#include <utility>

#include "ShownPixels.h"
#include "WindowTestSupport.h"

namespace {

// Numbered cells of 23 x 13 content pixels, each in a colour of its own,
// drawn inside Area shifted by the offset; outside Area a pattern fixed to
// the client (as a grid's header stays while its rows scroll). One cell can
// be marked as changed, which draws it in another colour. Cells are walked
// only where the paint's clip reaches.
class TScroller : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  static constexpr int W = 23, H = 13;

  TRect Area;
  int OffsetX = 40, OffsetY = 50;
  TPoint Changed{-1, -1};
  std::vector<TRect> Clips;
  std::function<void()> DuringPaint;

  TPoint CellAt(int X, int Y) const { return Point((X + OffsetX) / W, (Y + OffsetY) / H); }
  TRect CellRect(TPoint Cell) const {
    return Rect(Cell.X * W - OffsetX, Cell.Y * H - OffsetY, (Cell.X + 1) * W - OffsetX, (Cell.Y + 1) * H - OffsetY);
  }

  void Paint() override {
    TCanvas& C = Canvas();
    Clips.push_back(C.ClipRect());
    if (DuringPaint) std::exchange(DuringPaint, nullptr)();
    for (int Y = 0; Y < ClientHeight(); Y += 4) {
      C.Brush().SetColor(Y % 8 ? 0x808080 : 0xC0C0C0);
      C.FillRect(0, Y, ClientWidth(), Y + 4);
    }
    C.SetClipRegion(TRegion(Area));
    const TRect Clip = C.ClipRect();
    if (!Clip.IsEmpty()) {
      const TPoint First = CellAt(Clip.Left, Clip.Top), Last = CellAt(Clip.Right - 1, Clip.Bottom - 1);
      for (int Row = First.Y; Row <= Last.Y; ++Row)
        for (int Col = First.X; Col <= Last.X; ++Col) {
          const TRect R = CellRect(Point(Col, Row));
          const bool Marked = Changed == Point(Col, Row);
          C.Brush().SetColor(TColor(((Col * 37) & 255) | (((Row * 53) & 255) << 8) | (Marked ? 0xFF0000 : 0x400000)));
          C.FillRect(R);
          C.Font().SetHeight(-10);
          C.TextRect(R, R.Left + 2, R.Top, std::to_string(Row * 100 + Col));
        }
    }
    C.RemoveClip();
  }
};

class ScrollWindowTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    S = Add<TScroller>(20, 20, 120, 80);
    ShowForm();
  }

  // Every pixel of the client is in the region exactly when it is in one of
  // the rectangles.
  void ExpectInvalid(const std::vector<QRect>& Expected, const std::string& Name) {
    QRegion Want;
    for (const QRect& R : Expected) Want += R;
    const TRegion Got = S->InvalidRegion();
    int Wrong = 0;
    for (int Y = 0; Y < 80; ++Y)
      for (int X = 0; X < 120; ++X) Wrong += Got.Contains(Point(X, Y)) != Want.contains(QPoint(X, Y));
    EXPECT_EQ(Wrong, 0) << Name << ": invalid " << Got.Bounds().Left << "," << Got.Bounds().Top << " - "
                        << Got.Bounds().Right << "," << Got.Bounds().Bottom;
  }

  TScroller* S = nullptr;
};

TEST_F(ScrollWindowTest, PaintingWhatBecameInvalidGivesTheFullRepaint) {
  const TRect Whole = Rect(0, 0, 120, 80);
  const TRect Part = Rect(10, 20, 110, 70);
  struct TCase {
    const char* Name;
    TRect Area;
    int DX, DY;
    QRect Pending;  // a changed cell, invalidated before the scroll (empty: none)
    std::vector<QRect> Invalid;
  };
  const std::vector<TCase> Cases = {
      {"one row up", Whole, 0, -13, {}, {QRect(0, 67, 120, 13)}},
      {"one row down", Whole, 0, 13, {}, {QRect(0, 0, 120, 13)}},
      {"a column left", Whole, -23, 0, {}, {QRect(97, 0, 23, 80)}},
      {"a column right", Whole, 23, 0, {}, {QRect(0, 0, 23, 80)}},
      {"diagonally", Whole, -5, 7, {}, {QRect(0, 0, 120, 7), QRect(115, 0, 5, 80)}},
      {"all but one line", Whole, 0, -79, {}, {QRect(0, 1, 120, 79)}},
      {"as far as the area", Whole, 0, -80, {}, {QRect(0, 0, 120, 80)}},
      {"far beyond it", Whole, 1000000, 0, {}, {QRect(0, 0, 120, 80)}},
      {"not at all", Whole, 0, 0, {}, {}},
      {"within a part", Part, 0, -13, {}, {QRect(10, 57, 100, 13)}},
      {"a pending cell moves along", Whole, 0, -13, QRect(29, 28, 23, 13), {QRect(0, 67, 120, 13), QRect(29, 15, 23, 13)}},
      {"a pending cell across the part's edge", Part, 0, 13, QRect(29, 15, 23, 13),
       {QRect(10, 20, 100, 13), QRect(29, 15, 23, 5), QRect(29, 33, 23, 8)}},
      {"a pending cell moved out of the part, but for what lies outside it", Part, 0, -13, QRect(29, 15, 23, 13),
       {QRect(10, 57, 100, 13), QRect(29, 15, 23, 5)}},
  };
  for (const TCase& C : Cases) {
    S->Area = C.Area;
    S->OffsetX = 40;
    S->OffsetY = 50;
    S->Changed = Point(-1, -1);
    S->Invalidate();
    Shot(S);
    if (!C.Pending.isEmpty()) {
      S->Changed = S->CellAt(C.Pending.center().x(), C.Pending.center().y());
      const TRect Pending = Rect(C.Pending.left(), C.Pending.top(), C.Pending.right() + 1, C.Pending.bottom() + 1);
      ASSERT_EQ(Pending, S->CellRect(S->Changed)) << C.Name;
      S->InvalidateRect(Pending, false);
    }
    S->Clips.clear();
    S->OffsetX -= C.DX;
    S->OffsetY -= C.DY;
    S->ScrollWindow(C.DX, C.DY, C.Area);
    // A fractional pixel ratio moves no pixels: the area is painted again.
    std::vector<QRect> Invalid = C.Invalid;
    const qreal Ratio = S->ClientWidget()->devicePixelRatioF();
    if (Ratio != std::round(Ratio) && (C.DX != 0 || C.DY != 0)) {
      Invalid = {QRect(C.Area.Left, C.Area.Top, C.Area.Width(), C.Area.Height())};
      if (!C.Pending.isEmpty()) Invalid.push_back(C.Pending);
    }
    ExpectInvalid(Invalid, C.Name);
    const TRect Bounds = S->InvalidRegion().Bounds();
    const QImage Scrolled = Shot(S);
    if (Invalid.empty())
      EXPECT_TRUE(S->Clips.empty()) << C.Name;
    else
      EXPECT_EQ(S->Clips, std::vector<TRect>{Bounds}) << C.Name << ": the paint drew only what was invalid";
    S->Invalidate();
    EXPECT_TRUE(Shot(S) == Scrolled) << C.Name;
  }
}

// A paint that scrolls before it draws: the area it was to paint still holds
// stale pixels (here a changed cell), which must not move out of it unpainted;
// the whole area is painted again afterwards.
TEST_F(ScrollWindowTest, AScrollDuringAPaintRepaintsTheArea) {
  S->Area = Rect(0, 0, 120, 80);
  S->Invalidate();
  Shot(S);
  S->Changed = S->CellAt(30, 30);
  S->DuringPaint = [this] {
    S->OffsetY -= 13;
    S->ScrollWindow(0, 13, S->Area);
  };
  S->InvalidateRect(S->CellRect(S->Changed), false);
  Flush();
  const QImage Scrolled = Shot(S);
  EXPECT_TRUE(S->InvalidRegion().IsEmpty());
  S->Invalidate();
  EXPECT_TRUE(Shot(S) == Scrolled);
}

TEST_F(ScrollWindowTest, TheClipRectIsTheWholeImageOutsideAPaint) {
  EXPECT_EQ(S->Canvas().ClipRect(), Rect(0, 0, 120, 80));
  S->Canvas().SetClipRegion(TRegion(Rect(-5, 70, 30, 200)));
  EXPECT_EQ(S->Canvas().ClipRect(), Rect(0, 70, 30, 80));
  S->Canvas().RemoveClip();
  EXPECT_EQ(TCanvas().ClipRect(), TRect{});  // no target: nothing can be drawn
}

// What Qt shows after a scroll, where it moves the pixels it shows itself, is
// what it shows after a full repaint: with pixels waiting to be painted, the
// caret, drawing done outside a paint, and a child window over the area,
// shown or hidden just before.
class ScrollWindowShownTest : public ScrollWindowTest {
protected:
  void SetUp() override {
    ScrollWindowTest::SetUp();
    SavedFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
    QGuiApplication::styleHints()->setCursorFlashTime(0);  // a caret that stays shown
    S->ClientWidget()->installEventFilter(&Painted);
  }
  void TearDown() override {
    QGuiApplication::styleHints()->setCursorFlashTime(SavedFlashTime);
    ScrollWindowTest::TearDown();
  }

  // The region of each paint event of the client.
  TPaintRegions Painted;
  int SavedFlashTime = 0;
};

TEST_F(ScrollWindowShownTest, TheScreenShowsWhatAFullRepaintShows) {
  auto* Child = Add<TProbe>(30, 30, 24, 16, S);
  Child->PaintColor = clBlue;
  const TRect Part = Rect(10, 20, 110, 70);
  struct TCase {
    const char* Name;
    TRect Area;
    int DX, DY;
    std::function<void()> Before;  // just before the scroll
  };
  const std::vector<TCase> Cases = {
      {"a row up", Rect(0, 0, 120, 80), 0, -13, {}},
      {"a row down within a part", Part, 0, 13, {}},
      {"a column left", Rect(0, 0, 120, 80), -23, 0, {}},
      {"diagonally", Part, 5, -7, {}},
      {"a changed cell waiting to be painted", Part, 0, -13,
       [this] {
         S->Changed = S->CellAt(40, 40);
         S->InvalidateRect(S->CellRect(S->Changed), false);
       }},
      {"drawn outside a paint", Part, 0, 13,
       [this] {
         S->Canvas().Brush().SetColor(clYellow);
         S->Canvas().FillRect(Rect(30, 30, 60, 45));
       }},
      {"the caret in the area", Part, 0, -13,
       [this] {
         S->CreateCaret(2, 12);
         S->SetCaretPos(50, 40);
         S->ShowCaret();
       }},
      {"the caret across the area's edge", Part, 0, 13,
       [this] {
         S->CreateCaret(2, 12);
         S->SetCaretPos(50, 14);
         S->ShowCaret();
       }},
      {"a child shown over the area", Part, 0, -13, [Child] { Child->Show(); }},
      {"a child hidden just before", Part, 0, -13, [Child] { Child->Hide(); }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    S->Area = C.Area;
    S->OffsetX = 40;
    S->OffsetY = 50;
    S->Changed = Point(-1, -1);
    S->DestroyCaret();
    Child->SetVisible(std::string(C.Name).find("child") != std::string::npos);
    S->Invalidate();
    ShownPixels(S->ClientWidget());
    // Pixels drawn outside a paint move with the rest; a full repaint would
    // paint the cells over them.
    const bool KeepsDrawing = std::string(C.Name) == "drawn outside a paint";
    if (C.Before) C.Before();
    Painted.Asked = QRegion();
    S->OffsetX -= C.DX;
    S->OffsetY -= C.DY;
    S->ScrollWindow(C.DX, C.DY, C.Area);
    const QImage Scrolled = ShownPixels(S->ClientWidget());
    const QRegion Asked = Painted.Asked;
    EXPECT_TRUE(SamePixels(Scrolled, Shot(S))) << "Qt shows what the backing image holds";
    if (!KeepsDrawing) {
      S->Invalidate();
      EXPECT_TRUE(SamePixels(Scrolled, ShownPixels(S->ClientWidget()))) << "and what a full repaint shows";
    }
    // Where whole device pixels move, Qt moved them and painted only what came into view.
    const qreal Ratio = S->ClientWidget()->devicePixelRatioF();
    if (Ratio == std::round(Ratio) && !C.Before) {
      EXPECT_FALSE((QRegion(C.Area.Left, C.Area.Top, C.Area.Width(), C.Area.Height()) - Asked).isEmpty());
    }
  }
}

}  // namespace
