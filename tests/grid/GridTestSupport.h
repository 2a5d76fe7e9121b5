// Fixtures for the grid's tests: a shown form holding one grid, with a client
// area of a chosen size, a grid that counts its layout passes and paints, and
// a comparison of what the grid shows with a fresh paint.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "SmartGrid.h"

class TCountingGrid : public TvxSmartGrid {
public:
  using TvxSmartGrid::TvxSmartGrid;
  int Layouts = 0;
  int Paints = 0;
  void UpdateLayout() override {
    ++Layouts;
    TvxSmartGrid::UpdateLayout();
  }
  void Paint() override {
    ++Paints;
    TvxSmartGrid::Paint();
  }
};

class GridTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { RegisterSmartGridClasses(); }

  void SetUp() override {
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 640, 480);
    Grid = new TCountingGrid(Form.get());
    Grid->SetParent(Form.get());
  }

  void TearDown() override { Form.reset(); }

  // Gives the grid Cols columns and a client area of W x H pixels (no border),
  // shows it and lets every pending event run.
  void MakeGrid(int Cols, int W = 300, int H = 200) {
    Grid->SetBorderStyle(bsNone);
    Grid->SetBounds(0, 0, W, H);
    Grid->SetColCount(Cols);
    Form->Show();
    Flush();
  }

  static void Flush() {
    for (int I = 0; I < 3; ++I) QApplication::processEvents();
  }

  TvxSmartColumn* Col(int I) const { return Grid->Columns()[I]; }

  // The texts of a column's string list.
  std::vector<std::string> Lines(int C) const {
    std::vector<std::string> Out;
    const TStrings& S = Col(C)->Strings();
    for (int I = 0; I < S.Count(); ++I) Out.push_back(S[I]);
    return Out;
  }

  // What the grid shows now is what a fresh paint of all of it shows: no
  // pixel drawn outside its place, none left stale. The caret and the fill
  // handle are left out unless CountHandle is set (a header or gutter
  // selection draws the handle at another corner for one paint only, which
  // a paint of a part need not undo). Paints the whole grid.
  ::testing::AssertionResult ShowsWhatAFreshPaintShows(bool CountHandle = false) {
    Flush();
    const QImage Shown = Grid->ClientWidget()->grab().toImage();
    const QRect HandleBefore = QtRect(Grid->HandleRect());
    Grid->Invalidate();
    Grid->Update();
    const QImage Fresh = Grid->ClientWidget()->grab().toImage();
    if (Shown.size() != Fresh.size()) return ::testing::AssertionFailure() << "the grid changed size on a repaint";
    const TCaretState& Caret = CaretState();
    const QRect CaretRect = Caret.Owner == Grid ? QRect(Caret.X, Caret.Y, Caret.Width, Caret.Height) : QRect();
    QRegion Ignored(CaretRect);
    if (!CountHandle) Ignored += QRegion(HandleBefore) + QtRect(Grid->HandleRect());
    if (Grid->MirroredLayout()) Ignored = MirroredOnScreen(Ignored, Grid->ClientWidth());
    QRect Differ;
    int Count = 0;
    const qsizetype Line = std::min(Shown.bytesPerLine(), Fresh.bytesPerLine());
    for (int Y = 0; Y < Shown.height(); ++Y) {
      if (std::memcmp(Shown.constScanLine(Y), Fresh.constScanLine(Y), std::size_t(Line)) == 0) continue;
      for (int X = 0; X < Shown.width(); ++X)
        if (Shown.pixel(X, Y) != Fresh.pixel(X, Y) && !Ignored.contains(QPoint(X, Y))) {
          ++Count;
          Differ |= QRect(X, Y, 1, 1);
        }
    }
    if (Count == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the grid shows " << Count << " pixels unlike a fresh paint, within "
                                         << ToString(Rect(Differ.left(), Differ.top(), Differ.right() + 1,
                                                          Differ.bottom() + 1));
  }

  // A mirrored grid's logical region R as its client of width W shows it.
  static QRegion MirroredOnScreen(const QRegion& R, int W) {
    QRegion Out;
    for (const QRect& Part : R) Out += QRect(W - 1 - Part.right(), Part.top(), Part.width(), Part.height());
    return Out;
  }

  static QRect QtRect(const TRect& R) { return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }

  std::unique_ptr<TForm> Form;
  TCountingGrid* Grid = nullptr;
};

inline std::ostream& operator<<(std::ostream& Out, const TRect& R) { return Out << ToString(R); }
inline std::ostream& operator<<(std::ostream& Out, const TPoint& P) {
  return Out << "(" << P.X << ", " << P.Y << ")";
}
