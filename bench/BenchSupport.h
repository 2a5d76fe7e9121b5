// A shown form holding one grid with a client area of a given size.
#pragma once

#include <QApplication>
#include <memory>
#include <string>

#include "Forms.h"
#include "SmartGrid.h"

struct TBenchGrid {
  TBenchGrid(int Cols, int Rows, int W, int H) : Form(std::make_unique<TForm>(nullptr)) {
    Form->SetBounds(0, 0, W + 40, H + 40);
    Grid = new TvxSmartGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBorderStyle(bsNone);
    Grid->SetBounds(0, 0, W, H);
    Grid->SetColCount(Cols);
    Grid->SetRowCount(Rows);
    Form->Show();
    QApplication::processEvents();
  }

  // Cell texts for the first Rows rows of every column.
  void Fill(int Rows) {
    for (int C = 0; C < Grid->ColCount(); ++C) {
      TStrings& S = Grid->Columns()[C]->Strings();
      S.BeginUpdate();
      for (int R = S.Count(); R < Rows; ++R) S.Add("R" + std::to_string(R) + "C" + std::to_string(C));
      S.EndUpdate();
    }
  }

  std::unique_ptr<TForm> Form;
  TvxSmartGrid* Grid;
};
