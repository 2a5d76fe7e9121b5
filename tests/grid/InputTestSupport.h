// Fixtures for the grid's input tests: real Qt key and mouse events on the
// grid's client widget (and on the in-place editor), cell positions in client
// coordinates, a second focusable control on the form and a guard that
// collects what reaches the application's exception handler.
#pragma once

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CaughtExceptions.h"
#include "GridTestSupport.h"
#include "StdCtrls.h"

class InputTest : public GridTest {
protected:
  QWidget* Client() const { return Grid->ClientWidget(); }

  // A grid of Cols columns of width 80 and Rows rows, shown and focused.
  void MakeFocusedGrid(int Cols, int Rows = 5, int W = 300, int H = 200) {
    MakeGrid(Cols, W, H);
    Grid->SetRowCount(Rows);
    Focus();
  }

  void Focus() {
    Grid->SetFocus();
    Flush();
  }

  // A plain edit on the form, to take the focus away from the grid.
  TEdit* OtherControl() {
    if (!FOther) {
      FOther = new TEdit(Form.get());
      FOther->SetParent(Form.get());
      FOther->SetBounds(400, 10, 100, 24);
      Flush();
    }
    return FOther;
  }

  // --- Keys ----------------------------------------------------------------
  void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(Client(), K, M); }
  void KeyOn(QWidget* W, Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { QTest::keyClick(W, K, M); }

  // Each character of Text as a key event that types it (any character:
  // QTest's own helpers only know Latin-1).
  static void TypeOn(QWidget* W, const QString& Text) {
    for (char32_t U : Text.toUcs4()) {
      const QString Ch = QString::fromUcs4(&U, 1);
      QKeyEvent Down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, Ch);
      QApplication::sendEvent(W, &Down);
      QKeyEvent Up(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, Ch);
      QApplication::sendEvent(W, &Up);
    }
  }
  void Type(const QString& Text) { TypeOn(Client(), Text); }
  void Type(const char* Utf8) { Type(QString::fromUtf8(Utf8)); }

  // --- Mouse (client coordinates) --------------------------------------------
  // A move without buttons: sets the grid's cursor, which is its mouse mode.
  void Hover(QPoint P) { SendMove(P, Qt::NoButton); }
  // A move with the left button held.
  void DragTo(QPoint P) { SendMove(P, Qt::LeftButton); }
  void Press(QPoint P, Qt::MouseButton B = Qt::LeftButton) { QTest::mousePress(Client(), B, {}, P); }
  void Release(QPoint P, Qt::MouseButton B = Qt::LeftButton) { QTest::mouseRelease(Client(), B, {}, P); }
  // What a user does: moves there, presses and releases.
  void Click(QPoint P, Qt::MouseButton B = Qt::LeftButton) {
    Hover(P);
    Press(P, B);
    Release(P, B);
  }
  // Hover, press, drag through the points with the left button, release at the last.
  void Drag(QPoint From, const std::vector<QPoint>& Through) {
    Hover(From);
    Press(From);
    for (QPoint P : Through) DragTo(P);
    Release(Through.empty() ? From : Through.back());
  }

  // A wheel turn at P: 120 is one notch away from the user.
  void Wheel(QPoint P, int Delta) {
    QWheelEvent E(QPointF(P), Client()->mapToGlobal(QPointF(P)), QPoint(), QPoint(0, Delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Client(), &E);
  }

  void SendMove(QPoint P, Qt::MouseButtons Buttons) {
    QMouseEvent E(QEvent::MouseMove, QPointF(P), QPointF(Client()->mapToGlobal(P)), Qt::NoButton, Buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(Client(), &E);
  }

  // The centre of a cell in client coordinates, as the grid lays it out now.
  QPoint CellPoint(int C, int R) const {
    const TRect Rc = Grid->CellClientRect(C, R);
    return QPoint((Rc.Left + Rc.Right) / 2, (Rc.Top + Rc.Bottom) / 2);
  }
  // Makes (C, R) the current cell by a click (the grid must not be read-only
  // for this to leave no editor open: the cell must not be current yet).
  void ClickCell(int C, int R) { Click(CellPoint(C, R)); }

  TEdit* FOther = nullptr;
};
