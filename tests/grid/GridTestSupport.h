// Fixtures for the grid's tests: a shown form holding one grid, with a client
// area of a chosen size, and a grid that counts its layout passes and paints.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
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

  std::unique_ptr<TForm> Form;
  TCountingGrid* Grid = nullptr;
};

inline std::ostream& operator<<(std::ostream& Out, const TRect& R) { return Out << ToString(R); }
inline std::ostream& operator<<(std::ostream& Out, const TPoint& P) {
  return Out << "(" << P.X << ", " << P.Y << ")";
}
