// A window with a mirrored layout: its paint is the unmirrored paint turned
// round on the screen (but for glyphs), and everything the control hears
// and says stays logical: mouse positions, the wheel, hints, the caret and
// the input method's place, invalidation, scrolling with Qt's own blit, the
// children's bounds, the scroll bars' positions; Qt's direction around a
// window and the notice of its changes.
#include <QHelpEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <utility>

#include "MirrorScene.h"
#include "ScrollBarSupport.h"
#include "ShownPixels.h"
#include "WindowTestSupport.h"

namespace {

// Two conversions recur below. A pixel X mirrors to SceneWidth - 1 - X, so 3 shows at 117. A
// rectangle's edges swap and mirror to SceneWidth - Right and SceneWidth - Left, so 5..25 shows at
// 96..116.
constexpr int SceneWidth = 121, SceneHeight = 70;

// Paints the scene (as wide as the scene, the rest of the client in a colour
// of its own) and records its mouse, hint and direction messages.
class TSceneProbe : public TProbe {
public:
  using TProbe::TProbe;

  // Glyphs are not turned round, so only with boxes in place of texts can two paints be compared
  // in every pixel. Changing this repaints nothing; the test has to invalidate the control
  // afterwards.
  bool TextsAsBoxes = true;
  std::vector<TPoint> Downs, Moves, Ups;
  int Clicks = 0, DoubleClicks = 0;
  // One entry for each Paint, taken before anything is drawn. Tests clear it just before the step
  // they measure, or earlier paints would count too.
  std::vector<TRect> PaintClips;
  TPoint HintAt{-1, -1};
  std::vector<bool> DirectionNotices;  // ParentRightToLeft at each notice

  void Paint() override {
    ++Paints;
    PaintClips.push_back(Canvas().ClipRect());
    Canvas().Brush().SetColor(0x305070);
    Canvas().FillRect(ClientRect());
    PaintScene(Canvas(), SceneWidth, SceneHeight, TextsAsBoxes);
  }
  void MouseDown(TMouseButton, TShiftState, int X, int Y) override { Downs.push_back(Point(X, Y)); }
  void MouseMove(TShiftState, int X, int Y) override { Moves.push_back(Point(X, Y)); }
  void MouseUp(TMouseButton, TShiftState, int X, int Y) override { Ups.push_back(Point(X, Y)); }
  void Click() override { ++Clicks; }
  void DblClick() override { ++DoubleClicks; }
  bool CMHintShow(THintInfo& Info) override {
    HintAt = Info.CursorPos;
    return false;
  }
  // Asks for the direction while the notice runs, so a notice that came before the new answer was
  // in place would be recorded with the old one.
  void CMParentRightToLeftChanged() override { DirectionNotices.push_back(ParentRightToLeft()); }
};

class MirroredLayoutTest : public FormTest {
protected:
  // A scene probe of the scene's size (plus its bars when Scrolling).
  TSceneProbe* AddScene(int L, int T, bool Mirrored, bool Scrolling = false, TWinControl* Parent = nullptr) {
    // The bars' room is added to the outer size, so the client is exactly SceneWidth by
    // SceneHeight with or without bars, and the same coordinates hold for both.
    const int Extent = Scrolling ? ScrollBarExtent() : 0;
    auto* P = Add<TSceneProbe>(L, T, SceneWidth + Extent, SceneHeight + Extent, Parent, Scrolling);
    P->SetMirroredLayout(Mirrored);
    return P;
  }
  static int ScrollBarExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
  static qreal Ratio(const TWinControl* C) { return C->ClientWidget()->devicePixelRatioF(); }
  // The device pixels of the logical client rectangle R of C as the screen
  // shows it mirrored, a pixel more each way.
  static QRect ShownDevicePixels(const TWinControl* C, const TRect& R) {
    const int W = C->ClientWidth();
    // With W = 121, a logical 10..30 becomes 91..111. The edges are mirrored in logical units
    // first and only then scaled to device pixels.
    return DeviceAround(Rect(W - R.Right, R.Top, W - R.Left, R.Bottom), Ratio(C));
  }
};

// ---------------------------------------------------------------------------
// Painting

TEST_F(MirroredLayoutTest, APaintShowsTheUnmirroredPaintTurnedRoundButForTheGlyphs) {
  TSceneProbe* Plain = AddScene(0, 0, false);
  TSceneProbe* Mirrored = AddScene(0, 80, true);
  TSceneProbe* PlainBars = AddScene(130, 0, false, true);
  TSceneProbe* MirroredBars = AddScene(130, 110, true, true);
  ShowForm();
  for (auto [A, B] : {std::pair(Plain, Mirrored), std::pair(PlainBars, MirroredBars)}) {
    // The shot is flipped left to right only, not top to bottom.
    EXPECT_TRUE(SamePixels(Shot(B), Shot(A).mirrored(true, false))) << "boxes for texts: every device pixel";
    // From here the texts are real glyphs. Both controls are invalidated, since the field alone
    // would leave the boxes on show.
    A->TextsAsBoxes = B->TextsAsBoxes = false;
    A->Invalidate();
    B->Invalidate();
    std::vector<QRect> Boxes;
    // Painting once more with boxes serves to learn where the texts lie, from the list PaintScene
    // returns. It draws on A's canvas as well, so it comes before A's shot and while A still waits
    // to be repainted.
    for (const TSceneText& T : PaintScene(A->Canvas(), SceneWidth, SceneHeight, true))
      Boxes.push_back(ShownDevicePixels(B, T.Box));
    const QImage Turned = Shot(A).mirrored(true, false);
    EXPECT_EQ(PixelsDifferingOutside(Shot(B), Turned, Boxes), 0) << "texts differ only within their boxes";
    // The counter-check: with no boxes left out, the same comparison must find differences.
    // Otherwise the check above would also pass if the glyphs had been flipped along with the
    // rest.
    EXPECT_GT(PixelsDifferingOutside(Shot(B), Turned, {}), 0) << "where their glyphs read as they do";
  }
}

// A text drawn from the logical left edge is right-aligned on the screen: its
// box's logical left edge is the physical right one.
TEST_F(MirroredLayoutTest, ATextFromTheLeftEdgeEndsAtTheRightOne) {
  struct TTextProbe : TProbe {
    using TProbe::TProbe;
    // Measured in Paint, with the font that draws the text, so it can be read only after the shot
    // has made the control paint.
    int Advance = 0;
    void Paint() override {
      Canvas().Brush().SetColor(clWhite);
      Canvas().FillRect(ClientRect());
      Canvas().Font().SetColor(clBlack);
      Canvas().Brush().SetStyle(bsClear);
      Advance = Canvas().TextWidth("HHHH");
      Canvas().TextOut(0, 2, "HHHH");
    }
  };
  auto* P = Add<TTextProbe>(10, 10, 100, 20);
  P->SetMirroredLayout(true);
  ShowForm();
  const QImage Shown = Shot(P);
  const qreal R = Ratio(P);
  // Both start beyond the opposite ends, so the first text pixel found replaces them. If there is
  // none, Right stays -1 and the assertion after the loop stops the test before the edges are
  // compared.
  int Left = Shown.width(), Right = -1;
  for (int Y = 0; Y < Shown.height(); ++Y)
    for (int X = 0; X < Shown.width(); ++X)
      if (Shown.pixel(X, Y) != qRgb(255, 255, 255)) Left = std::min(Left, X), Right = std::max(Right, X);
  ASSERT_GE(Right, 0);
  // Two logical pixels are allowed for the space beside the letter. At a ratio of 1 the last text
  // pixel must be in column 98 or 99.
  EXPECT_GE(Right, int((100 - 2) * R)) << "H stands on the box's right edge";
  EXPECT_LT(Right, int(std::ceil(100 * R)));
  // With an advance of 40 at a ratio of 1, the first text pixel must lie in columns 60 to 62.
  EXPECT_GE(Left, int((100 - P->Advance) * R)) << "and the text starts where its advance ends";
  EXPECT_LE(Left, int((100 - P->Advance + 2) * R));
}

// A window mirrored and back, and one mirrored before it has a window, show
// what they would have shown.
TEST_F(MirroredLayoutTest, SwitchingTheLayoutRepaintsTheWholeClient) {
  TSceneProbe* Plain = AddScene(0, 0, false);
  TSceneProbe* Switched = AddScene(0, 80, false);
  ShowForm();
  // Plain is never switched, so this one picture serves as the reference for each of the layouts
  // below.
  const QImage Unmirrored = Shot(Plain);
  Switched->SetMirroredLayout(true);
  // Read before events are handled, since the paint that ShownPixels brings about empties the
  // region.
  EXPECT_EQ(Switched->InvalidRegion().Bounds(), Switched->ClientRect());
  EXPECT_TRUE(SamePixels(ShownPixels(Switched->ClientWidget()), Unmirrored.mirrored(true, false)));
  Switched->SetMirroredLayout(false);
  EXPECT_TRUE(SamePixels(ShownPixels(Switched->ClientWidget()), Unmirrored));
  TSceneProbe* Late = AddScene(150, 0, true);
  Flush();
  EXPECT_TRUE(SamePixels(ShownPixels(Late->ClientWidget()), Unmirrored.mirrored(true, false)));
}

// Growing keeps the pixels where their logical places land, which is further
// right: only the strip that comes in at the screen's left is painted.
TEST_F(MirroredLayoutTest, GrowingKeepsThePixelsAtTheirLogicalPlaces) {
  TSceneProbe* P = AddScene(0, 0, true);
  ShowForm();
  for (const int Wider : {30, 31}) {
    SCOPED_TRACE(Wider);
    // Each round starts again from the scene's width and is painted in full, so nothing left
    // invalid by shrinking mixes with what growing invalidates.
    P->SetWidth(SceneWidth);
    P->Invalidate();
    Flush();
    P->PaintClips.clear();
    P->SetWidth(SceneWidth + Wider);
    // Logically the new strip lies at the right. Grown by 30 to 151, the logical strip 121..151
    // shows at 0..30, and logical pixel 0 moves on the screen from column 120 to 150.
    EXPECT_EQ(P->InvalidRegion().Bounds(), Rect(SceneWidth, 0, SceneWidth + Wider, SceneHeight));
    const QImage Grown = ShownPixels(P->ClientWidget());
    // Exactly one paint, clipped to the strip: the pixels shown before were moved, not drawn
    // again.
    EXPECT_EQ(P->PaintClips, std::vector<TRect>{Rect(SceneWidth, 0, SceneWidth + Wider, SceneHeight)});
    P->Invalidate();
    EXPECT_TRUE(SamePixels(Grown, ShownPixels(P->ClientWidget()))) << "what a full repaint shows";
  }
}

// ---------------------------------------------------------------------------
// Invalidation and drawing outside a paint

TEST_F(MirroredLayoutTest, InvalidationIsLogicalAndTheScreenRepaintsItsMirror) {
  TSceneProbe* P = AddScene(0, 0, true);
  ShowForm();
  TPaintRegions Painted;
  // Installed after the form is shown, so the first full paint is not gathered. What it collects
  // comes from Qt's paint events and is in screen direction, unlike PaintClips.
  P->ClientWidget()->installEventFilter(&Painted);
  P->PaintClips.clear();
  P->InvalidateRect(Rect(5, 10, 25, 20), false);
  EXPECT_EQ(P->InvalidRegion().Bounds(), Rect(5, 10, 25, 20));
  Flush();
  EXPECT_EQ(P->PaintClips, std::vector<TRect>{Rect(5, 10, 25, 20)}) << "the paint's clip is logical";
  // Logical 5..25 turns into 96..116 on the screen, so the same 20 pixels start at 121 - 25 = 96.
  EXPECT_TRUE(Painted.Asked.contains(QRect(SceneWidth - 25, 10, 20, 10)));
  // Covers columns 0 to 94. Column 95, next to the repainted strip, is left out, so a strip
  // widened by one pixel still passes.
  EXPECT_FALSE(Painted.Asked.intersects(QRect(0, 0, SceneWidth - 26, SceneHeight)));

  // Drawn outside a paint: shown at once, turned round.
  Painted.Asked = QRegion();
  P->Canvas().Brush().SetColor(clYellow);
  // Logical 2..12 shows at 109..119. Of the columns probed below, 114 lies inside it and 104
  // outside; row 35 is within 30..40.
  P->Canvas().FillRect(Rect(2, 30, 12, 40));
  const QImage Shown = ShownPixels(P->ClientWidget());
  const qreal R = Ratio(P);
  EXPECT_EQ(Shown.pixel(int((SceneWidth - 7) * R), int(35 * R)), Rgb(clYellow));
  EXPECT_NE(Shown.pixel(int((SceneWidth - 17) * R), int(35 * R)), Rgb(clYellow));
  // Drawing directly must not ask for a paint, which would wipe out what was drawn.
  EXPECT_TRUE(P->InvalidRegion().IsEmpty());
}

// ---------------------------------------------------------------------------
// Input

TEST_F(MirroredLayoutTest, TheMouseArrivesInLogicalCoordinates) {
  TSceneProbe* P = AddScene(0, 0, true);
  ShowForm();
  QWidget* Client = P->ClientWidget();
  QTest::mousePress(Client, Qt::LeftButton, {}, QPoint(3, 7));
  QTest::mouseMove(Client, QPoint(10, 8));
  QTest::mouseRelease(Client, Qt::LeftButton, {}, QPoint(20, 9));
  const int Last = SceneWidth - 1;
  EXPECT_EQ(P->Downs, std::vector<TPoint>{Point(Last - 3, 7)});
  ASSERT_FALSE(P->Moves.empty());
  // Only the last move is compared, so further moves reported on the way do no harm.
  EXPECT_EQ(P->Moves.back(), Point(Last - 10, 8));
  EXPECT_EQ(P->Ups, std::vector<TPoint>{Point(Last - 20, 9)});
  EXPECT_EQ(P->Clicks, 1) << "released inside: a click";
  QTest::mouseDClick(Client, Qt::LeftButton, {}, QPoint(0, 1));
  EXPECT_EQ(P->Downs.back(), Point(Last, 1));
  EXPECT_EQ(P->DoubleClicks, 1);
  // Column 126 mirrors to 120 - 126 = -6. The position is not clamped to the client, so the
  // control can tell that the button was let go outside.
  QTest::mouseRelease(Client, Qt::LeftButton, {}, QPoint(SceneWidth + 5, 0));
  EXPECT_EQ(P->Ups.back(), Point(-6, 0)) << "a captured release beyond the screen's right edge lies left of 0";

  QHelpEvent Help(QEvent::ToolTip, QPoint(4, 6), Client->mapToGlobal(QPoint(4, 6)));
  QApplication::sendEvent(Client, &Help);
  EXPECT_EQ(P->HintAt, Point(Last - 4, 6)) << "a hint is asked for logically";
}

// The vertical wheel is the same either way; the horizontal one keeps the
// direction the user turned it in on the screen, which a mirrored window
// takes the other way round logically.
TEST_F(MirroredLayoutTest, TheWheelArrivesLogicallyAndTheSidewaysTurnKeepsItsScreenDirection) {
  TSceneProbe* Plain = AddScene(0, 0, false, true);
  TSceneProbe* Mirrored = AddScene(0, 100, true, true);
  ShowForm();
  // Sends the wheel straight to the widget. The global position is worked out from the local one,
  // so the two agree whichever of them the receiver uses.
  const auto Turn = [](QWidget* W, QPoint At, QPoint Angle) {
    QWheelEvent Wheel(At, W->mapToGlobal(At), QPoint(), Angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(W, &Wheel);
  };
  for (TSceneProbe* P : {Plain, Mirrored}) {
    Turn(P->ClientWidget(), QPoint(5, 6), QPoint(0, -120));
    Turn(P->ClientWidget(), QPoint(5, 6), QPoint(120, 0));  // to the left on the screen
    // Turned over the bar, not the client: the control must hear it in its client's coordinates,
    // which here lie outside the client.
    Turn(ScrollBarOf(P, SB_VERT), QPoint(2, 3), QPoint(0, 120));
  }
  const int Last = SceneWidth - 1;
  // The unmirrored bar begins where the client ends, so column 2 of the bar is client column 121 +
  // 2 = 123.
  EXPECT_EQ(Plain->WheelPositions, (std::vector<TPoint>{Point(5, 6), Point(SceneWidth + 2, 3)}));
  // The mirrored bar lies left of the client, so its column 2 is 2 - extent seen from the client's
  // screen origin. Mirrored, that is 120 - (2 - extent); an extent of 16 gives 134. Logically the
  // bar is thus still beyond the client's right edge.
  EXPECT_EQ(Mirrored->WheelPositions,
            (std::vector<TPoint>{Point(Last - 5, 6), Point(SceneWidth - 1 + ScrollBarExtent() - 2, 3)}));
  EXPECT_EQ(Mirrored->WheelDeltas, Plain->WheelDeltas);
  EXPECT_EQ(Plain->HWheelDeltas, std::vector<int>{-120}) << "left is negative";
  EXPECT_EQ(Mirrored->HWheelDeltas, std::vector<int>{120}) << "the screen's left is the logical right";
  EXPECT_EQ(Mirrored->HWheelPositions, std::vector<TPoint>{Point(Last - 5, 6)});
}

// A child passes the wheel on to its mirrored parent in the parent's logical
// coordinates, and a sideways turn in the parent's logical direction.
TEST_F(MirroredLayoutTest, AChildPassesTheWheelOnToItsMirroredParentLogically) {
  TSceneProbe* Parent = AddScene(0, 0, true);
  auto* Child = Add<TCustomControl>(10, 5, 40, 20, Parent);
  ShowForm();
  QWidget* W = Child->ClientWidget();
  // The child's logical 10..50 shows at 71..111 in a parent 121 wide.
  EXPECT_EQ(Child->Widget()->geometry(), QRect(SceneWidth - 50, 5, 40, 20));
  // One event turns both wheels, so both the position and the sideways direction are checked on
  // their way through a child that is not mirrored itself.
  QWheelEvent Wheel(QPoint(3, 4), W->mapToGlobal(QPoint(3, 4)), QPoint(), QPoint(120, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(W, &Wheel);
  // Column 3 of the child is column 71 + 3 = 74 of the parent on the screen, and 120 - 74 = 46
  // logically. The row is not mirrored: 5 + 4 = 9.
  EXPECT_EQ(Parent->WheelPositions, std::vector<TPoint>{Point(10 + 40 - 1 - 3, 9)});
  EXPECT_EQ(Parent->HWheelDeltas, std::vector<int>{120}) << "to the left on the screen: the parent's logical right";
}

// The caret's inverted pixels, and so the input method's candidate window,
// lie at the mirror of the caret's logical place.
TEST_F(MirroredLayoutTest, TheCaretAndTheInputMethodsPlaceAreMirrored) {
  // A flash time of 0 stops the blinking; otherwise a picture could be taken while the caret is
  // hidden. The setting belongs to the whole application, so it is put back at the end.
  const int SavedFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
  QGuiApplication::styleHints()->setCursorFlashTime(0);
  TSceneProbe* P = AddScene(0, 0, true);
  P->SetTabStop(true);
  ShowForm();
  P->SetFocus();
  // Taken after the focus is set, so whatever the focus changes is in both pictures and only the
  // caret makes the difference.
  const QImage Before = ShownPixels(P->ClientWidget());
  P->CreateCaret(2, 10);
  // The caret covers logical columns 20 and 21, which show at 99 and 100, so its left edge on the
  // screen is 121 - 22 = 99.
  P->SetCaretPos(20, 5);
  P->ShowCaret();
  const QImage After = ShownPixels(P->ClientWidget());
  QImage Want = Before;
  const qreal R = Ratio(P);
  const QRect Inverted = QRectF(QPointF(SceneWidth - 22, 5) * R, QSizeF(2, 10) * R).toRect();
  // QRect's bottom and right are the last pixels inside, hence the inclusive loops. The XOR
  // inverts the three colour bytes and leaves alpha as it is.
  for (int Y = Inverted.top(); Y <= Inverted.bottom(); ++Y)
    for (int X = Inverted.left(); X <= Inverted.right(); ++X) Want.setPixel(X, Y, Before.pixel(X, Y) ^ 0x00FFFFFF);
  if (R == std::round(R)) {
    EXPECT_TRUE(SamePixels(After, Want));
  } else {
    // At a fractional ratio the edges may round differently. Shifted by one device column, the
    // caret loses a column on one side and gains one on the other: two columns of its height.
    EXPECT_LE(PixelsDifferingOutside(After, Want, {}), 2 * Inverted.height()) << "at most a device column off";
  }
  // Qt takes this rectangle in the widget's own logical units, so the device ratio plays no part
  // here.
  EXPECT_EQ(P->ClientWidget()->inputMethodQuery(Qt::ImCursorRectangle).toRect(), QRect(SceneWidth - 22, 5, 2, 10));
  P->DestroyCaret();
  QGuiApplication::styleHints()->setCursorFlashTime(SavedFlashTime);
}

// ---------------------------------------------------------------------------
// Scrolling: Qt moves the pixels it shows, mirrored, and paints only what
// comes into view; the result is what a full repaint shows.

// Numbered cells of 23 x 13 pixels in colours of their own, moved by the
// offset, with a band fixed to the client above them.
class TCells : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  // How far the cells are moved up and to the left. Paint reads them afresh, so they must be
  // changed before the scrolled-in part is painted.
  int OffsetX = 40, OffsetY = 50;
  // No cell has these numbers, so none is marked.
  TPoint Changed{-1, -1};
  std::vector<TRect> Clips;

  // The 10 added to the rows is the band's height. With offsets 40 and 50, cell (3, 5) runs from 3
  // * 23 - 40 = 29 to 52 across and from 5 * 13 - 50 + 10 = 25 to 38 down.
  TRect CellRect(TPoint Cell) const {
    return Rect(Cell.X * 23 - OffsetX, Cell.Y * 13 - OffsetY + 10, (Cell.X + 1) * 23 - OffsetX,
                (Cell.Y + 1) * 13 - OffsetY + 10);
  }
  void Paint() override {
    TCanvas& C = Canvas();
    // Recorded before Paint sets a clip of its own below, which would hide what the paint was
    // asked for.
    Clips.push_back(C.ClipRect());
    C.Brush().SetColor(0x808080);
    C.FillRect(0, 0, ClientWidth(), 10);
    // Keeps cells that are partly scrolled out at the top from drawing over the band.
    C.SetClipRegion(TRegion(Rect(0, 10, ClientWidth(), ClientHeight())));
    // No background is filled under the cells, so the grid has to cover the area at each offset
    // the cases use. It is 230 by 156; with the largest offsets, 63 and 63, it still reaches 167
    // across and 103 down in a client of 120 by 80.
    for (int Row = 0; Row < 12; ++Row)
      for (int Col = 0; Col < 10; ++Col) {
        const TRect R = CellRect(Point(Col, Row));
        // The low byte tells the column, the next the row, and the high byte marks the changed
        // cell. Cut to eight bits, the multiples of 37 and 53 stay distinct for these 10 columns
        // and 12 rows, so a cell moved to the wrong place shows up.
        C.Brush().SetColor(TColor(((Col * 37) & 255) | (((Row * 53) & 255) << 8) |
                                  (Changed == Point(Col, Row) ? 0xFF0000 : 0x400000)));
        C.FillRect(R);
        C.Font().SetHeight(-10);
        C.TextRect(R, R.Left + 2, R.Top, std::to_string(Row * 100 + Col));
      }
    C.RemoveClip();
  }
};

TEST_F(MirroredLayoutTest, ScrollingShowsWhatAFullRepaintShowsAndPaintsOnlyWhatComesIntoView) {
  const int SavedFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
  QGuiApplication::styleHints()->setCursorFlashTime(0);
  auto* S = Add<TCells>(20, 20, 120, 80);
  S->SetMirroredLayout(true);
  ShowForm();
  TPaintRegions Painted;
  S->ClientWidget()->installEventFilter(&Painted);
  // The scrolled area leaves out the band in rows 0 to 9, which must stay where it is.
  const TRect Cells = Rect(0, 10, 120, 80);
  struct TCase {
    const char* Name;
    int DX, DY;
    std::vector<TRect> Invalid;  // logical, as for an unmirrored window
    // Run once the start picture has been painted and before the scroll; empty for the plain
    // cases.
    std::function<void()> Before;
  };
  // The strips follow from the shift: 13 up in an area ending at 80 leaves 67..80 to paint, and 23
  // to the left leaves 97..120. A diagonal shift leaves one strip along each of two sides.
  const std::vector<TCase> Cases = {
      {"a row up", 0, -13, {Rect(0, 67, 120, 80)}, {}},
      {"a column left", -23, 0, {Rect(97, 10, 120, 80)}, {}},
      {"a column right", 23, 0, {Rect(0, 10, 23, 80)}, {}},
      {"diagonally", 5, -7, {Rect(0, 10, 5, 80), Rect(0, 73, 120, 80)}, {}},
      {"a changed cell waiting to be painted", 0, -13, {Rect(0, 67, 120, 80), Rect(29, 12, 52, 25)},
       [S] {
         // The cell is invalid at rows 25..38 when the scroll comes. Its pixels move up by 13, so
         // the waiting region has to move along to 12..25; left behind, it would have the wrong
         // place painted and the old colour kept.
         S->Changed = Point(3, 5);
         S->InvalidateRect(S->CellRect(S->Changed), false);
       }},
      {"drawn outside a paint", 7, 0, {Rect(0, 10, 7, 80)},
       [S] {
         // Paint knows nothing of this rectangle, so it stays on show only if the scroll carries
         // its pixels along. A full repaint would remove it, which is why this case skips the last
         // comparison below.
         S->Canvas().Brush().SetColor(clYellow);
         S->Canvas().FillRect(Rect(30, 30, 60, 45));
       }},
      {"the caret in the area", 0, 13, {Rect(0, 10, 120, 23)},
       [S] {
         // The caret is inverted pixels within the moved area. Had the scroll dragged them along,
         // a stray bar would remain that a full repaint does not show.
         S->CreateCaret(2, 12);
         S->SetCaretPos(50, 40);
         S->ShowCaret();
       }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    S->OffsetX = 40;
    S->OffsetY = 50;
    S->Changed = Point(-1, -1);
    S->DestroyCaret();
    S->Invalidate();
    // Called only to have the start picture painted, so that nothing but what Before and the
    // scroll invalidate is pending later.
    ShownPixels(S->ClientWidget());
    if (C.Before) C.Before();
    // Cleared after Before has run, so only the paint that follows the scroll is counted.
    S->Clips.clear();
    Painted.Asked = QRegion();
    // The offsets run against the shift: moving the cells 23 to the right takes OffsetX from 40 to
    // 17. Only then do newly painted cells fit those that were moved.
    S->OffsetX -= C.DX;
    S->OffsetY -= C.DY;
    S->ScrollWindow(C.DX, C.DY, Cells);
    const qreal R = Ratio(S);
    // Must be read before ShownPixels, whose paint empties the region.
    const TRect Invalid = S->InvalidRegion().Bounds();
    if (R == std::round(R)) {
      TRegion Want;
      for (const TRect& I : C.Invalid) Want = TRegion::Union(Want, TRegion(I));
      const TRegion Got = S->InvalidRegion();
      // Compared point by point, because the same area can be cut into rectangles in different
      // ways.
      int Wrong = 0;
      for (int Y = 0; Y < 80; ++Y)
        for (int X = 0; X < 120; ++X) Wrong += Got.Contains(Point(X, Y)) != Want.Contains(Point(X, Y));
      EXPECT_EQ(Wrong, 0) << "what becomes invalid is what an unmirrored window has";
    }
    const QImage Scrolled = ShownPixels(S->ClientWidget());
    // One paint, clipped to the bounding rectangle of the invalid region. For the diagonal case
    // that is the whole area, although the region itself is only two strips.
    EXPECT_EQ(S->Clips, std::vector<TRect>{Invalid}) << "the paint drew only what was invalid";
    if (R == std::round(R) && !C.Before) {
      // If Qt had been asked to paint the whole middle of the area again, nothing would be left
      // after the subtraction. A remainder shows that at least part of it was moved.
      EXPECT_FALSE((QRegion(20, 10, 80, 60) - Painted.Asked).isEmpty()) << "Qt moved the pixels it shows";
    }
    EXPECT_TRUE(SamePixels(Scrolled, Shot(S))) << "Qt shows what the backing image holds";
    if (std::string(C.Name) != "drawn outside a paint") {
      S->Invalidate();
      EXPECT_TRUE(SamePixels(Scrolled, ShownPixels(S->ClientWidget()))) << "and what a full repaint shows";
    }
  }
  S->DestroyCaret();
  QGuiApplication::styleHints()->setCursorFlashTime(SavedFlashTime);
}

// ---------------------------------------------------------------------------
// Children and scroll bars

TEST_F(MirroredLayoutTest, ChildrenSitAtTheirMirroredBoundsAndTakeTheRightToLeftDirection) {
  TSceneProbe* P = AddScene(0, 0, true);
  auto* Edit = Add<TEdit>(10, 5, 60, 20, P);
  // Left and right differ, so a swap can be seen.
  Edit->SetTextMargins({3, 0, 9, 0});
  auto* Child = Add<TProbe>(80, 30, 20, 20, P);
  ShowForm();
  QLineEdit* Line = qobject_cast<QLineEdit*>(Edit->Widget());
  ASSERT_NE(Line, nullptr);
  EXPECT_EQ(Line->geometry(), QRect(SceneWidth - 70, 5, 60, 20));
  EXPECT_EQ(Child->Widget()->geometry(), QRect(SceneWidth - 100, 30, 20, 20));
  EXPECT_EQ(Line->layoutDirection(), Qt::RightToLeft);
  // The edit keeps its logical left alignment; Qt itself turns it into the right one for a
  // right-to-left widget.
  EXPECT_EQ(QStyle::visualAlignment(Line->layoutDirection(), Line->alignment()) & (Qt::AlignLeft | Qt::AlignRight),
            Qt::AlignRight)
      << "a left-aligned edit aligns at the right";
  EXPECT_EQ(Line->textMargins(), QMargins(9, 0, 3, 0)) << "its left margin at the right";
  // The control still answers with its logical margins; only the Qt widget has them swapped.
  EXPECT_EQ(Edit->TextMargins(), (TTextMargins{3, 0, 9, 0}));

  // The edit's own bounds do not change, but its place on the screen depends on the parent's
  // width: 161 - 70 = 91 instead of 51.
  P->SetWidth(SceneWidth + 40);
  EXPECT_EQ(Line->geometry(), QRect(SceneWidth + 40 - 70, 5, 60, 20)) << "keeping its distance to the right edge";
  Edit->SetBounds(0, 5, 30, 20);
  EXPECT_EQ(Line->geometry(), QRect(SceneWidth + 40 - 30, 5, 30, 20));
  EXPECT_EQ(Edit->Left(), 0);

  P->SetMirroredLayout(false);
  EXPECT_EQ(Line->geometry(), QRect(0, 5, 30, 20));
  EXPECT_EQ(Child->Widget()->geometry(), QRect(80, 30, 20, 20));
  // Back to the application's direction, not to a fixed left-to-right, so this holds whatever the
  // application is set to.
  EXPECT_EQ(Line->layoutDirection(), QGuiApplication::layoutDirection());
  EXPECT_EQ(Line->textMargins(), QMargins(3, 0, 9, 0));
}

// A container Qt draws mirrors its children's places and directions too:
// labels, buttons and windows alike, also those that come later.
TEST_F(MirroredLayoutTest, AMirroredContainerPlacesEveryKindOfChildMirrored) {
  auto* Box = Add<TFrame>(10, 10, 200, 100);
  Box->SetMirroredLayout(true);
  auto* Label = new TLabel(Form.get());
  Label->SetAutoSize(false);
  Label->SetBounds(5, 5, 50, 17);
  Label->SetParent(Box);
  auto* Button = Add<TButton>(5, 30, 75, 25, Box);
  ShowForm();
  // Added once the frame is mirrored and shown, so its place comes from the frame's present state
  // and not from the switch.
  auto* Later = Add<TEdit>(100, 60, 50, 20, Box);
  // In a frame 200 wide the left edges are 200 - 55 = 145, 200 - 80 = 120 and 200 - 150 = 50.
  EXPECT_EQ(Label->Widget()->geometry(), QRect(145, 5, 50, 17));
  EXPECT_EQ(Button->Widget()->geometry(), QRect(120, 30, 75, 25));
  EXPECT_EQ(Later->Widget()->geometry(), QRect(50, 60, 50, 20));
  for (QWidget* W : {Label->Widget(), Button->Widget(), Later->Widget()})
    EXPECT_EQ(W->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(Box->Widget()->layoutDirection(), QGuiApplication::layoutDirection()) << "the frame itself as Qt has it";
  // The frame is still mirrored here, so the edit must drop the mirroring because it leaves. Its
  // logical bounds stay, and the form shows them unmirrored at 100.
  Later->SetParent(Form.get());
  EXPECT_EQ(Later->Widget()->layoutDirection(), QGuiApplication::layoutDirection()) << "taken out: as its new place";
  EXPECT_EQ(Later->Widget()->geometry(), QRect(100, 60, 50, 20));
  Box->SetMirroredLayout(false);
  EXPECT_EQ(Label->Widget()->geometry(), QRect(5, 5, 50, 17));
  EXPECT_EQ(Button->Widget()->layoutDirection(), QGuiApplication::layoutDirection());
}

// The vertical bar sits at the left, the corner below it; the horizontal bar
// shows its minimum at the right, and its parts keep their scroll codes.
TEST_F(MirroredLayoutTest, TheBarsAreMirroredAndTheirMessagesMeanWhatTheyAlwaysDo) {
  TSceneProbe* P = AddScene(0, 0, true, true);
  ShowForm();
  const int E = ScrollBarExtent();
  QScrollBar* H = ScrollBarOf(P, SB_HORZ);
  QScrollBar* V = ScrollBarOf(P, SB_VERT);
  EXPECT_EQ(V->geometry(), QRect(0, 0, E, SceneHeight));
  EXPECT_EQ(H->geometry(), QRect(E, SceneHeight, SceneWidth, E));
  EXPECT_EQ(P->ClientWidget()->geometry(), QRect(E, 0, SceneWidth, SceneHeight));
  // The client widget is moved right by the bar's extent, yet the control's own coordinates still
  // begin at 0.
  EXPECT_EQ(P->ClientRect(), Rect(0, 0, SceneWidth, SceneHeight));
  EXPECT_EQ(H->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(V->layoutDirection(), Qt::RightToLeft);

  P->SetBar(SB_HORZ, 300, 0);
  const QRect AtStart = ScrollBarPart(H, QStyle::SC_ScrollBarSlider);
  EXPECT_GT(AtStart.left(), H->width() / 2) << "position 0: the thumb at the right";
  P->SetBar(SB_HORZ, 300, 300);
  EXPECT_LT(ScrollBarPart(H, QStyle::SC_ScrollBarSlider).right(), H->width() / 2);

  P->SetBar(SB_HORZ, 300, 50);
  P->Scrolls.clear();
  // The part is looked up by its meaning, not by its place, so the click lands on the arrow that
  // goes forward wherever the style draws it.
  QTest::mouseClick(H, Qt::LeftButton, {}, ScrollBarPart(H, QStyle::SC_ScrollBarAddLine).center());
  EXPECT_LT(ScrollBarPart(H, QStyle::SC_ScrollBarAddLine).center().x(), H->width() / 2);
  const std::vector<TScrollMessage> Expected = {{SB_HORZ, SB_LINERIGHT, 0}, {SB_HORZ, SB_ENDSCROLL, 0}};
  EXPECT_EQ(P->Scrolls, Expected) << "the arrow at the screen's left scrolls to the logical right";

  P->Scrolls.clear();
  // Sets the bar to each position reported during the drag, as a window that follows the thumb
  // does.
  P->OnScroll = [P](int Bar, int Code, int Pos) {
    if (Code == SB_THUMBTRACK) P->SetBarPos(Bar, Pos);
  };
  // Looked up after the position was set to 50, since the thumb's place depends on it.
  const QPoint Thumb = ScrollBarPart(H, QStyle::SC_ScrollBarSlider).center();
  QTest::mousePress(H, Qt::LeftButton, {}, Thumb);
  QTest::mouseMove(H, Thumb - QPoint(15, 0));
  QTest::mouseRelease(H, Qt::LeftButton, {}, Thumb - QPoint(15, 0));
  ASSERT_FALSE(P->Scrolls.empty());
  EXPECT_EQ(P->Scrolls.front().Code, SB_THUMBTRACK);
  EXPECT_GT(P->Scrolls.front().Pos, 50) << "dragged to the screen's left: further on";
  // The handler is needed for the drag only.
  P->OnScroll = nullptr;

  P->SetMirroredLayout(false);
  EXPECT_EQ(V->geometry(), QRect(SceneWidth, 0, E, SceneHeight));
  EXPECT_EQ(H->layoutDirection(), Qt::LeftToRight) << "the bars keep the window's own direction";
}

// ---------------------------------------------------------------------------
// Qt's direction around a window

TEST_F(MirroredLayoutTest, ParentRightToLeftFollowsQtsDirectionWhereTheWindowSitsAndTellsOfChanges) {
  const Qt::LayoutDirection Saved = QGuiApplication::layoutDirection();
  // Fixed first, so the outcome does not depend on the direction the application started with. The
  // setting is global and is put back at the end.
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  TSceneProbe* Outer = AddScene(0, 0, false);
  // Made without a parent, so the direction can first be asked for with no surroundings at all.
  auto* Inner = new TSceneProbe(Form.get());
  Inner->SetBounds(5, 5, 30, 30);
  EXPECT_FALSE(Inner->ParentRightToLeft());
  Inner->SetParent(Outer);
  ShowForm();
  // Getting a parent that runs the same way changes nothing, so there is no notice.
  EXPECT_TRUE(Inner->DirectionNotices.empty());

  Outer->SetMirroredLayout(true);
  EXPECT_TRUE(Inner->ParentRightToLeft()) << "in a mirrored parent";
  // A window's own mirroring counts for its children, not for the answer about its surroundings.
  EXPECT_FALSE(Outer->ParentRightToLeft());
  EXPECT_EQ(Inner->DirectionNotices, std::vector<bool>{true});
  Outer->SetMirroredLayout(false);
  EXPECT_EQ(Inner->DirectionNotices, (std::vector<bool>{true, false}));

  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  Flush();
  EXPECT_TRUE(Outer->ParentRightToLeft()) << "as the application lays out";
  EXPECT_TRUE(Inner->ParentRightToLeft());
  EXPECT_EQ(Outer->DirectionNotices, std::vector<bool>{true});
  // Exactly one more notice, although the change reaches the inner window through the outer one.
  EXPECT_EQ(Inner->DirectionNotices, (std::vector<bool>{true, false, true}));
  // For the inner window nothing changes: right to left came from the application and now comes
  // from the mirrored parent, which then shields it when the application turns back.
  Outer->SetMirroredLayout(true);
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  Flush();
  EXPECT_EQ(Outer->DirectionNotices, (std::vector<bool>{true, false})) << "a mirrored window still hears of it";
  EXPECT_EQ(Inner->DirectionNotices.back(), true) << "its child stays in a mirrored parent";
  Outer->SetMirroredLayout(false);

  // Shown in a Qt program's widget: as that widget lays out.
  QWidget Holder;
  Holder.setLayoutDirection(Qt::RightToLeft);
  // Declared after Holder and so destroyed before it.
  TSceneProbe Alone(nullptr);
  Alone.SetBounds(0, 0, 40, 30);
  Alone.SetParentWindow(&Holder);
  EXPECT_TRUE(Alone.ParentRightToLeft());
  // Moving into the widget is itself the change: the application runs left to right, the holder
  // right to left.
  EXPECT_EQ(Alone.DirectionNotices, std::vector<bool>{true});
  Holder.setLayoutDirection(Qt::LeftToRight);
  EXPECT_EQ(Alone.DirectionNotices, (std::vector<bool>{true, false}));
  Alone.SetParentWindow(nullptr);
  QGuiApplication::setLayoutDirection(Saved);
}

// A notice that throws is reported and leaves the window working.
TEST_F(MirroredLayoutTest, AFailingNoticeIsReported) {
  struct TThrowing : TProbe {
    using TProbe::TProbe;
    void CMParentRightToLeftChanged() override { throw Exception("notice failed"); }
  };
  TSceneProbe* Outer = AddScene(0, 0, false);
  auto* Inner = Add<TThrowing>(5, 5, 30, 30, Outer);
  ShowForm();
  // Must exist before the layout is switched, as it gathers what is reported while it lives.
  TCaughtExceptions Errors;
  Outer->SetMirroredLayout(true);
  EXPECT_EQ(Errors.Messages, std::vector<std::string>{"notice failed"});
  // The new direction and the child's new place, 121 - 35 = 86, are both in effect although the
  // notice threw.
  EXPECT_TRUE(Inner->ParentRightToLeft());
  EXPECT_EQ(Inner->Widget()->geometry(), QRect(SceneWidth - 35, 5, 30, 30));
}

// ---------------------------------------------------------------------------
// Extreme bounds

// Mirrored windows anywhere in the int range, of any size: they show, paint,
// take the mouse, the wheel, a caret and a scroll, and place a child, with
// nothing overflowing.
TEST_F(MirroredLayoutTest, MirroredWindowsAtTheIntRangesEndsWorkSafely) {
  TSceneProbe* Host = AddScene(0, 0, true);
  ShowForm();
  struct TBounds {
    int Left, Top, Width, Height;
  };
  // In some of these the right or bottom edge, left plus width or top plus height, does not fit an
  // int. Others have negative sizes, or a huge width with an ordinary height.
  const TBounds Corners[] = {{10, 10, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                             {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
                             {INT_MAX - 1, 10, 100, 60}, {10, 10, -1, -1}, {-20, 5, 1 << 30, 50}};
  for (const TBounds& B : Corners) {
    SCOPED_TRACE(testing::Message() << B.Left << ", " << B.Top << ", " << B.Width << ", " << B.Height);
    TCaughtExceptions Errors;
    auto* P = new TSceneProbe(Form.get(), true);
    P->SetMirroredLayout(true);
    P->SetParent(Host);
    P->SetBounds(B.Left, B.Top, B.Width, B.Height);
    auto* Edit = new TEdit(Form.get());
    Edit->SetParent(P);
    Edit->SetBounds(INT_MIN, INT_MAX, INT_MAX, 20);
    P->CreateCaret(INT_MAX, INT_MAX);
    P->SetCaretPos(INT_MIN, INT_MAX);
    P->ShowCaret();
    P->ClientWidget()->inputMethodQuery(Qt::ImCursorRectangle);
    P->InvalidateRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), false);
    // INT_MIN has no positive counterpart in an int, so a shift by it cannot simply be negated for
    // the mirrored direction. The small scroll after it shows that ordinary scrolling still goes
    // through.
    P->ScrollWindow(INT_MIN, INT_MAX, Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    P->ScrollWindow(3, -2, P->ClientRect());
    P->Canvas().Brush().SetColor(clRed);
    P->Canvas().FillRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    QWidget* Client = P->ClientWidget();
    // Sent straight to the widget, since a window of no size or far off the screen could not be
    // hit by a real press.
    QMouseEvent Press(QEvent::MouseButtonPress, QPointF(1, 1), Client->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Client, &Press);
    ASSERT_EQ(P->Downs.size(), 1u);
    // Column 1 mirrors to width - 1 - 1. An empty client gives -2. The sum is done in 64 bits so
    // that the expected value cannot overflow either.
    EXPECT_EQ(P->Downs[0].X, int(std::max<std::int64_t>(INT_MIN, std::int64_t(P->ClientWidth()) - 2)));
    Host->WheelPositions.clear();
    QWheelEvent Wheel(QPoint(1, 1), Client->mapToGlobal(QPoint(1, 1)), QPoint(), QPoint(INT_MIN, INT_MIN),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Client, &Wheel);
    P->SetMirroredLayout(false);
    P->SetMirroredLayout(true);
    Flush();
    // Makes the whole form render, whatever part of it the window under test covers.
    EXPECT_FALSE(Form->ClientWidget()->grab().isNull());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(Errors.Messages.empty()) << Errors.Messages.front();
    P->DestroyCaret();
    // Each case removes its window, so the next one starts with the host empty of it.
    delete P;
  }
}

}  // namespace
