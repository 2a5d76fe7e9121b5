// The grid in a Qt widget: its window placed in this widget and sized with
// it, the focus handed through, the keys the grid answers kept from the
// window's shortcuts and the widgets above, the widget's font followed, and
// the grid's notices relayed as signals in Qt's (row, column) order.
#include "SmartGridWidget.h"

#include "ModelSource.h"

#include <QEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPointer>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr int MaxHintWidth = 800;
constexpr int MaxHintHeight = 600;
constexpr int HintRows = 10;

// The grid's key code of the Qt keys its tables name (letters are the same).
Word VirtualKey(int Key) {
  if (Key >= Qt::Key_A && Key <= Qt::Key_Z) return Word(Key);
  switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_F2: return VK_F2;
    default: return 0;
  }
}

TShiftState ShiftOf(Qt::KeyboardModifiers M) {
  TShiftState S;
  if (M & Qt::ShiftModifier) S.Include(ssShift);
  if (M & Qt::ControlModifier) S.Include(ssCtrl);
  if (M & Qt::AltModifier) S.Include(ssAlt);
  return S;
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

int Clamped(std::int64_t V, int Lo, int Hi) { return int(std::clamp<std::int64_t>(V, Lo, Hi)); }

const QMetaMethod& CellChangedSignal() {
  static const QMetaMethod M = QMetaMethod::fromSignal(&SmartGridWidget::cellChanged);
  return M;
}

// The widget's font as the grid's fonts hold one: the family Qt found, the
// height in pixels (negative, as a font's Height counts them), the styles;
// colour, pitch and the rest stay as they are.
void TakeQtFont(TFont& F, const QFont& Q, int Dpi) {
  F.SetName(QFontInfo(Q).family().toStdString());
  const int Pixels = Q.pixelSize() > 0 ? Q.pixelSize() : int(std::lround(Q.pointSizeF() * Dpi / 72.0));
  F.SetHeight(-std::max(1, Pixels));
  TFontStyles Style;
  if (Q.bold()) Style.Include(fsBold);
  if (Q.italic()) Style.Include(fsItalic);
  if (Q.underline()) Style.Include(fsUnderline);
  if (Q.strikeOut()) Style.Include(fsStrikeOut);
  F.SetStyle(Style);
}

}  // namespace

SmartGridWidget::SmartGridWidget(QWidget* parent) : QWidget(parent), FGrid(new TvxSmartGrid(nullptr)) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  FShownColumn = FGrid->CurCol();
  FShownRow = FGrid->CurRow();
  FGivenFonts[0].Assign(&FGrid->Font());
  FGivenFonts[1].Assign(&FGrid->HeaderFont());
  FGivenFonts[2].Assign(&FGrid->GutterFont());
  FGivenFonts[3].Assign(&FGrid->FooterFont());
  FGrid->SetListener(this);
  FGrid->SetBounds(0, 0, width(), height());
  FGrid->SetParentWindow(this);
  followGridWindow();
  followFont();
  FHint = sizeHint();
}

// A grid still running below the caller (the widget deleted in one of its
// slots) leaves this widget now and is freed once its code has returned.
SmartGridWidget::~SmartGridWidget() {
  if (TvxSmartGrid* Grid = std::exchange(FGrid, nullptr)) {
    Grid->SetListener(nullptr);
    delete Grid;
  }
}

int SmartGridWidget::rowCount() const { return FGrid ? std::max(0, FGrid->RowCount()) : 0; }

int SmartGridWidget::columnCount() const { return FGrid ? FGrid->ColCount() : 0; }

bool SmartGridWidget::hasCell(int row, int column) const {
  return FGrid && column >= 0 && row >= 0 && column < FGrid->ColCount() && row < FGrid->RowCount();
}

QString SmartGridWidget::text(int row, int column) const {
  if (!hasCell(row, column)) return {};
  return FromUtf8(FGrid->ReadCell(column, row));
}

void SmartGridWidget::setText(int row, int column, const QString& text) {
  if (!hasCell(row, column)) return;
  FGrid->SetCells(column, row, text.toStdString());
}

int SmartGridWidget::currentRow() const { return FGrid ? FGrid->CurRow() : -1; }

int SmartGridWidget::currentColumn() const { return FGrid ? FGrid->CurCol() : -1; }

void SmartGridWidget::setCurrentCell(int row, int column) {
  if (FGrid) FGrid->SetCurrentCell(column, row);
}

QList<QTableWidgetSelectionRange> SmartGridWidget::selectedRanges() const {
  if (!FGrid || FGrid->CurCol() < 0) return {};
  const TRect S = FGrid->Selection();
  return {QTableWidgetSelectionRange(S.Top, S.Left, S.Bottom, S.Right)};
}

void SmartGridWidget::setRangeSelected(const QTableWidgetSelectionRange& range, bool select) {
  const int Top = range.topRow(), Left = range.leftColumn(), Bottom = range.bottomRow(), Right = range.rightColumn();
  if (!hasCell(Top, Left) || !hasCell(Bottom, Right) || Top > Bottom || Left > Right) return;
  const int Col = FGrid->CurCol(), Row = FGrid->CurRow();
  if (!select) {
    const TRect S = FGrid->Selection();
    if (Left <= S.Right && S.Left <= Right && Top <= S.Bottom && S.Top <= Bottom) FGrid->SetCurrentCell(Col, Row);
    return;
  }
  const bool CornerCol = Col == Left || Col == Right, CornerRow = Row == Top || Row == Bottom;
  if (CornerCol && CornerRow)
    FGrid->SelectRange(Col, Row, Col == Left ? Right : Left, Row == Top ? Bottom : Top);
  else
    FGrid->SelectRange(Left, Top, Right, Bottom);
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
      if (gridAnswers(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
      }
      break;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved: followGridWindow(); break;
    case QEvent::FontChange: followFont(); break;
    case QEvent::EnabledChange:
      // A widget above turned the grid off or on: it shows it at once.
      if (FGrid) FGrid->Invalidate();
      break;
    case QEvent::StyleChange:
      hintMayHaveChanged();
      [[fallthrough]];
    case QEvent::PaletteChange:
      // The grid paints with this widget's palette (and its style sheet's colours).
      if (FGrid) FGrid->CMSysColorChange();
      break;
    default: break;
  }
  return QWidget::event(e);
}

// The keys of the grid's tables and typing, while the grid acts on keys.
// Alt plays no part in the tables; with Alt a character is a menu's.
bool SmartGridWidget::gridAnswers(const QKeyEvent* e) const {
  if (!FGrid) return false;
  if (const Word Key = VirtualKey(e->key())) return FGrid->AnswersKey(Key, ShiftOf(e->modifiers()));
  if (!FGrid->Enabled() || FGrid->ColCount() == 0 || FGrid->RowCount() <= 0) return false;
  if (e->key() == Qt::Key_Backspace) return true;
  if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
  const QString Text = e->text();
  return !Text.isEmpty() && Text.front().isPrint();
}

// What the grid did not take comes up from its window: keep the grid's keys.
void SmartGridWidget::keyPressEvent(QKeyEvent* e) {
  if (gridAnswers(e))
    e->accept();
  else
    QWidget::keyPressEvent(e);
}

void SmartGridWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (FGrid) FGrid->SetBounds(0, 0, width(), height());
}

// A disconnection (or a receiver deleted) leaves the flag set; the next cell
// written finds the signal unheard and clears it. Qt may tell of a
// disconnection with its own connection lock held, so there is no
// disconnectNotify: asking isSignalConnected from one deadlocks.
void SmartGridWidget::connectNotify(const QMetaMethod& signal) {
  if (signal == CellChangedSignal()) FCellChangedHeard = true;
}

// ---------------------------------------------------------------------------
// The grid's notices

void SmartGridWidget::ColRowChanged() {
  const int Row = FGrid->CurRow(), Column = FGrid->CurCol();
  if (Row == FShownRow && Column == FShownColumn && !FShifted) return;
  const int PreviousRow = std::exchange(FShownRow, Row), PreviousColumn = std::exchange(FShownColumn, Column);
  FShifted = false;
  Q_EMIT currentCellChanged(Row, Column, PreviousRow, PreviousColumn);
}

void SmartGridWidget::CurrentCellShifted() { FShifted = true; }

void SmartGridWidget::CellEdited(int Col, int Row) {
  if (!FCellChangedHeard) return;
  if (!isSignalConnected(CellChangedSignal())) {
    FCellChangedHeard = false;
    return;
  }
  Q_EMIT cellChanged(Row, Col);
}

void SmartGridWidget::CellAssigned(int Col, int Row, const std::string& Text) {
  static const QMetaMethod Signal = QMetaMethod::fromSignal(&SmartGridWidget::cellAssigned);
  if (isSignalConnected(Signal)) Q_EMIT cellAssigned(Row, Col, FromUtf8(Text));
}

void SmartGridWidget::RowInserted(int Row) { Q_EMIT rowInserted(Row); }

void SmartGridWidget::RowDeleted(int Row) { Q_EMIT rowDeleted(Row); }

void SmartGridWidget::HeaderClicked(int Col, TMouseButton Button, TShiftState Shift) {
  Q_EMIT headerClicked(Col, QtButton(Button), QtModifiers(Shift));
}

void SmartGridWidget::GutterClicked(int Row, TMouseButton Button, TShiftState Shift) {
  Q_EMIT gutterClicked(Row, QtButton(Button), QtModifiers(Shift));
}

void SmartGridWidget::LayoutChanged() { hintMayHaveChanged(); }

void SmartGridWidget::GridGoing() {
  FGrid = nullptr;
  followGridWindow();
  hintMayHaveChanged();
}

// ---------------------------------------------------------------------------

void SmartGridWidget::hintMayHaveChanged() {
  const QSize Hint = sizeHint();
  if (Hint == FHint) return;
  FHint = Hint;
  updateGeometry();
}

// The focus given to this widget (Tab, setFocus, a place in setTabOrder)
// goes to the grid's window, whichever window the grid has now; whether Tab
// stops there is the grid's TabStop.
void SmartGridWidget::followGridWindow() {
  QWidget* Client = FGrid && FGrid->HandleAllocated() ? FGrid->ClientWidget() : nullptr;
  if (focusProxy() != Client) setFocusProxy(Client);
  setFocusPolicy(Client ? Qt::StrongFocus : Qt::NoFocus);
}

// Qt's rule for fonts: the widget's font, as Qt resolves it from the parents
// and the application, is the grid's, unless the program gave the grid (or
// its header, gutter or footer) a font of its own.
void SmartGridWidget::followFont() {
  if (!FGrid) return;
  TFont* Fonts[] = {&FGrid->Font(), &FGrid->HeaderFont(), &FGrid->GutterFont(), &FGrid->FooterFont()};
  for (std::size_t I = 0; I < FGivenFonts.size(); ++I) {
    if (!Fonts[I]->IsEqual(FGivenFonts[I])) continue;  // the program's own
    TFont Wanted;
    Wanted.Assign(Fonts[I]);
    TakeQtFont(Wanted, font(), logicalDpiY());
    FGivenFonts[I].Assign(&Wanted);
    Fonts[I]->Assign(&Wanted);
  }
}
