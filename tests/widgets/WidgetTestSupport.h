// Fixtures for SmartGridWidget: a top-level Qt window to put widgets in, and
// real key and mouse input on the grid inside a widget.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "SmartGridWidget.h"
#include "grid/InputTestSupport.h"  // TCaughtExceptions, InputTest::TypeOn

// Sets Flag when freed: owned by a grid, it tells a test that the grid went.
class TFreedFlag : public TComponent {
public:
  TFreedFlag(TComponent* Owner, bool& Flag) : TComponent(Owner), FFlag(Flag) {}
  ~TFreedFlag() override { FFlag = true; }

private:
  bool& FFlag;
};

// The grid tests' helper that types any character as a key event.
struct TTyping : InputTest {
  using InputTest::TypeOn;
};

class WidgetTest : public ::testing::Test {
protected:
  void SetUp() override {
    Window = new QWidget;
    Window->resize(640, 480);
  }
  void TearDown() override { delete Window; }

  // The window shown, active and painted.
  void ShowWindow() {
    Window->show();
    QApplication::setActiveWindow(Window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
    Flush();
  }
  static void Flush() {
    for (int I = 0; I < 3; ++I) QApplication::processEvents();
  }

  // A widget with Cols columns and Rows rows in a layout that fills the window.
  SmartGridWidget* AddTable(int Cols = 3, int Rows = 5) {
    auto* Layout = Window->layout() ? static_cast<QVBoxLayout*>(Window->layout()) : new QVBoxLayout(Window);
    auto* Table = new SmartGridWidget;
    Table->grid()->SetColCount(Cols);
    Table->grid()->SetRowCount(Rows);
    Layout->addWidget(Table);
    return Table;
  }

public:
  // Real input, also for tables of cases outside the fixture.
  static QWidget* Client(SmartGridWidget* T) { return T->grid()->ClientWidget(); }

  // The centre of a cell in the grid's client coordinates.
  static QPoint CellPoint(SmartGridWidget* T, int C, int R) {
    const TRect Rc = T->grid()->ContentToClient(T->grid()->CellRect(C, R));
    return QPoint((Rc.Left + Rc.Right) / 2, (Rc.Top + Rc.Bottom) / 2);
  }

  // What a user does: moves there (the grid takes its mouse mode from the
  // hover), presses and releases.
  static void Click(QWidget* W, QPoint P, Qt::MouseButton B = Qt::LeftButton, Qt::KeyboardModifiers M = {}) {
    QMouseEvent Move(QEvent::MouseMove, QPointF(P), QPointF(W->mapToGlobal(P)), Qt::NoButton, Qt::NoButton, M);
    QApplication::sendEvent(W, &Move);
    QTest::mousePress(W, B, M, P);
    QTest::mouseRelease(W, B, M, P);
  }
  static void ClickCell(SmartGridWidget* T, int C, int R) { Click(Client(T), CellPoint(T, C, R)); }

  static void Type(QWidget* W, const QString& Text) { TTyping::TypeOn(W, Text); }

  // A key as the window system delivers it: to the focus widget, shortcuts first.
  static void KeyToFocus(Qt::Key K, Qt::KeyboardModifiers M = {}) {
    QWidget* Focus = QApplication::focusWidget();
    ASSERT_NE(Focus, nullptr);
    QTest::keyClick(Focus->window()->windowHandle(), K, M);
  }

protected:
  QPointer<QWidget> Window;
};
