// The grid in a Qt widget: its window placed in this widget and sized with
// it, the focus handed through, the keys the grid answers kept from the
// window's shortcuts and the widgets above, and the grid's events relayed as
// signals.
#include "SmartGridWidget.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr int MaxHintWidth = 800;
constexpr int MaxHintHeight = 600;
constexpr int HintRows = 10;

bool IsArrow(int Key) { return Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Up || Key == Qt::Key_Down; }

// The keys of the grid's key tables, the free keys it answers while its
// SpreadsheetKeys is on, and typing, while the grid acts on keys at all. Alt
// plays no part in them.
bool GridAnswers(const TvxSmartGrid* Grid, const QKeyEvent* E) {
  if (!Grid || !Grid->Enabled() || Grid->ColCount() == 0 || Grid->RowCount() <= 0) return false;
  const int Key = E->key();
  const bool Free = Grid->SpreadsheetKeys();
  if (E->modifiers() & Qt::ControlModifier)
    return Key == Qt::Key_Home || Key == Qt::Key_End || Key == Qt::Key_Delete || Key == Qt::Key_C ||
           Key == Qt::Key_V || Key == Qt::Key_X ||
           (Free && (Key == Qt::Key_A || Key == Qt::Key_Z || Key == Qt::Key_Y || IsArrow(Key)));
  if (Key == Qt::Key_F2) return Free && !(E->modifiers() & Qt::ShiftModifier);
  switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      return true;
    default:
      break;
  }
  if (E->modifiers() & Qt::AltModifier) return false;  // menu keys
  const QString Text = E->text();
  return !Text.isEmpty() && Text.front().isPrint();
}

// Input that may reach the grid's events: the relay is brought up to date first.
bool IsInput(QEvent::Type T) {
  switch (T) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
      return true;
    default:
      return false;
  }
}

Qt::MouseButton QtButton(TMouseButton B) {
  switch (B) {
    case mbRight: return Qt::RightButton;
    case mbMiddle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
  }
}

Qt::KeyboardModifiers QtModifiers(TShiftState S) {
  Qt::KeyboardModifiers M;
  if (S.Contains(ssShift)) M |= Qt::ShiftModifier;
  if (S.Contains(ssCtrl)) M |= Qt::ControlModifier;
  if (S.Contains(ssAlt)) M |= Qt::AltModifier;
  return M;
}

QString FromUtf8(const std::string& S) { return QString::fromUtf8(S.data(), qsizetype(S.size())); }

// What one of the grid's event slots holds while the widget relays it: the
// program's own handler, if it assigned one, then the signal.
template <class Event>
struct TRelay {
  Event Program;
  Event Signal;
  template <class... A>
  void operator()(A&&... Args) const {
    if (Program) Program(Args...);
    Signal(Args...);
  }
};

// Puts Slot under the relay, keeping what the program assigned there.
template <class Event, class F>
void Relay(Event& Slot, F Signal) {
  if (Slot.template target<TRelay<Event>>()) return;
  Slot = TRelay<Event>{std::move(Slot), Event(std::move(Signal))};
}

int Clamped(std::int64_t V, int Lo, int Hi) { return int(std::clamp<std::int64_t>(V, Lo, Hi)); }

}  // namespace

// Lets the widget know when the program frees the grid: a component the grid
// owns, freed with it.
class SmartGridWidget::TGridWatch : public TComponent {
public:
  TGridWatch(TvxSmartGrid* Grid, SmartGridWidget* Widget) : TComponent(Grid), FWidget(Widget) {}
  ~TGridWatch() override { FWidget->gridFreed(); }

private:
  SmartGridWidget* FWidget;
};

SmartGridWidget::SmartGridWidget(QWidget* parent) : QWidget(parent), FGrid(new TvxSmartGrid(nullptr)) {
  new TGridWatch(FGrid, this);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  FGrid->SetBounds(0, 0, width(), height());
  FGrid->SetParentWindow(this);
  followGridWindow();
  relayEvents();
  qApp->installEventFilter(this);
}

SmartGridWidget::~SmartGridWidget() { delete std::exchange(FGrid, nullptr); }

TvxSmartGrid* SmartGridWidget::grid() const {
  relayEvents();
  return FGrid;
}

bool SmartGridWidget::hasCell(int col, int row) const {
  return FGrid && col >= 0 && row >= 0 && col < FGrid->ColCount() && row < FGrid->RowCount();
}

QString SmartGridWidget::text(int col, int row) const {
  if (!hasCell(col, row)) return {};
  return FromUtf8(FGrid->ReadCell(col, row));
}

void SmartGridWidget::setText(int col, int row, const QString& text) {
  if (!hasCell(col, row)) return;
  relayEvents();
  FGrid->SetCells(col, row, text.toStdString());
}

QSize SmartGridWidget::sizeHint() const {
  if (!FGrid) return minimumSizeHint();
  const int Extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const std::int64_t Border = FGrid->BorderStyle() == bsSingle ? 2 : 0;
  const std::int64_t Gutter = FGrid->GutterKind() == gkNone ? 0 : std::max(0, FGrid->GutterWidth());
  const std::int64_t Row = std::max(1, FGrid->DefRowHeight());
  const std::int64_t Lines = std::max(1, FGrid->HeaderLine()) + std::clamp(FGrid->RowCount(), 1, HintRows) +
                             (FGrid->ShowFooter() ? 1 : 0);
  const QSize Least = minimumSizeHint();
  return QSize(Clamped(Border + Gutter + FGrid->VisibleColumnsWidth() + Extent, Least.width(), MaxHintWidth),
               Clamped(Border + Lines * Row + Extent, Least.height(), MaxHintHeight));
}

QSize SmartGridWidget::minimumSizeHint() const {
  const int Extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  if (!FGrid) return QSize(4 * Extent, 2 * Extent);
  const int Border = FGrid->BorderStyle() == bsSingle ? 2 : 0;
  const int Row = Clamped(FGrid->DefRowHeight(), 1, MaxHintHeight / 4);
  const int Lines = std::clamp(FGrid->HeaderLine(), 1, 3) + 1;
  return QSize(Border + 4 * Extent, Border + Lines * Row + Extent);
}

bool SmartGridWidget::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::ShortcutOverride:
      // Sent up from the grid's focused window before the window's
      // shortcuts are looked at: the grid's own keys are not shortcuts here.
      if (GridAnswers(FGrid, static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
      }
      break;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
      followGridWindow();
      break;
    default:
      break;
  }
  return QWidget::event(e);
}

bool SmartGridWidget::eventFilter(QObject* watched, QEvent* e) {
  if (FGrid && IsInput(e->type()) && watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(watched)))
    relayEvents();
  return QWidget::eventFilter(watched, e);
}

// What the grid did not take comes up from its window: keep the grid's keys.
void SmartGridWidget::keyPressEvent(QKeyEvent* e) {
  if (GridAnswers(FGrid, e))
    e->accept();
  else
    QWidget::keyPressEvent(e);
}

void SmartGridWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (FGrid) FGrid->SetBounds(0, 0, width(), height());
}

void SmartGridWidget::relayEvents() const {
  if (!FGrid) return;
  QPointer<SmartGridWidget> Self(const_cast<SmartGridWidget*>(this));
  Relay(FGrid->OnColRowChanged, [Self](TObject*, int Col, int Row) {
    if (Self) Q_EMIT Self->currentCellChanged(Col, Row);
  });
  Relay(FGrid->OnCellChange, [Self](TObject*, int Col, int Row, std::string& Str) {
    if (Self) Q_EMIT Self->cellChanged(Col, Row, FromUtf8(Str));
  });
  Relay(FGrid->OnCellAssignment, [Self](TObject*, int Col, int Row, std::string& Str) {
    if (Self) Q_EMIT Self->cellAssigned(Col, Row, FromUtf8(Str));
  });
  Relay(FGrid->OnInsertRow, [Self](TObject*, int Row) {
    if (Self) Q_EMIT Self->rowInserted(Row);
  });
  Relay(FGrid->OnDeleteRow, [Self](TObject*, int Row) {
    if (Self) Q_EMIT Self->rowDeleted(Row);
  });
  Relay(FGrid->OnHeaderClick, [Self](TObject*, int Col, TMouseButton Button, TShiftState Shift) {
    if (Self) Q_EMIT Self->headerClicked(Col, QtButton(Button), QtModifiers(Shift));
  });
  Relay(FGrid->OnGutterClick, [Self](TObject*, int Row, TMouseButton Button, TShiftState Shift) {
    if (Self) Q_EMIT Self->gutterClicked(Row, QtButton(Button), QtModifiers(Shift));
  });
}

void SmartGridWidget::gridFreed() {
  FGrid = nullptr;
  followGridWindow();
}

// The focus given to this widget (Tab, setFocus, a place in setTabOrder)
// goes to the grid's window, whichever window the grid has now; whether Tab
// stops there is the grid's TabStop.
void SmartGridWidget::followGridWindow() {
  QWidget* Client = FGrid && FGrid->HandleAllocated() ? FGrid->ClientWidget() : nullptr;
  if (focusProxy() != Client) setFocusProxy(Client);
  setFocusPolicy(Client ? Qt::StrongFocus : Qt::NoFocus);
}
