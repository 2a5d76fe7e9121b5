// The Qt side of accessible tables: the client widget of a control that
// shows a TAccessibleTable is a QAccessible table, its cells and headers
// children made when asked for (and kept until the table changes shape),
// and the notices become Qt's accessibility events. Qt asks for the
// interfaces itself; a factory installed with the first window finds ours.
#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "Controls.h"
#include "WindowHost.h"

namespace {

// selectedCells() lists at most this many: a whole selected table of a
// million rows must not make a million interfaces for one question.
constexpr int MaxListedCells = 10000;

// The product is taken in 64 bits and cut to INT_MAX, and a negative count is taken as 0:
// 3,000,000 rows of 1,000 columns give 2,147,483,647 instead of a wrapped number.
int SaturatedProduct(int A, int B) {
  return int(std::min<std::int64_t>(std::int64_t(std::max(0, A)) * std::max(0, B), INT_MAX));
}

// Gives the control only when W is its client widget and it shows a table, so another widget of
// the same control gets no table interface. A null W fails the cast and gives null.
TWinControl* TableControlOf(const QWidget* W) {
  auto* Routed = dynamic_cast<const TRoutedWidget<QWidget>*>(W);
  TWinControl* C = Routed ? Routed->WinControl() : nullptr;
  return C && C->AccessibleTable() && C->ClientWidget() == W ? C : nullptr;
}

// Looked up afresh at each call; the cells and the table keep only the widget, so they hold no
// table pointer that could go stale.
TAccessibleTable* TableOf(const QWidget* W) {
  TWinControl* C = W ? TableControlOf(W) : nullptr;
  return C ? C->AccessibleTable() : nullptr;
}

// R in the client coordinates of W's control (a mirrored one shows it turned round).
QRect GlobalRect(const QWidget* W, const TRect& R) {
  if (R.IsEmpty()) return QRect();
  const TRect Shown = MirroredRect(ControlOfWidget(W), R);
  return QRect(W->mapToGlobal(QPoint(Shown.Left, Shown.Top)), QSize(Shown.Width(), Shown.Height()));
}

// Both ends of the range belong to it. A negative Left means that nothing is selected, as in the
// (-1, -1, -1, -1) that stands for no selection.
bool InRange(const TRect& Inclusive, int Row, int Column) {
  return Inclusive.Left >= 0 && Column >= Inclusive.Left && Column <= Inclusive.Right && Row >= Inclusive.Top &&
         Row <= Inclusive.Bottom;
}

// One cell of the table, a column's header (row -1) or a row's (column -1).
class TCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
  // Row and column are fixed for the object's life: it names a position, not the data that was
  // there. That is why the table drops its cells when rows or columns come or go.
  TCellAccessible(QWidget* TableWidget, int Row, int Column) : FWidget(TableWidget), FRow(Row), FColumn(Column) {}

  // Assistive technology may still hold a cell whose widget is gone or whose row no longer exists,
  // so the methods that read the table ask this first. The corner where both headers meet (-1, -1)
  // is not valid either.
  bool isValid() const override {
    const TAccessibleTable* T = Table();
    return T && FRow < T->AccessibleRowCount() && FColumn < T->AccessibleColumnCount() && (FRow >= 0 || FColumn >= 0);
  }
  // A cell has no QObject behind it, so Qt can find it only by the ID it gets when
  // TTableAccessible::Cell registers it.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return FWidget ? FWidget->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return FWidget ? QAccessible::queryAccessibleInterface(FWidget) : nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

  // Name and value are the same text, so a reader that asks for either one hears the cell. It is
  // read from the table at each call, which lets a kept cell show changed data.
  QString text(QAccessible::Text T) const override {
    if ((T != QAccessible::Name && T != QAccessible::Value) || !isValid()) return QString();
    const TAccessibleTable* Tb = Table();
    const std::string S = FRow < 0      ? Tb->AccessibleColumnHeader(FColumn)
                          : FColumn < 0 ? Tb->AccessibleRowHeader(FRow)
                                        : Tb->AccessibleCellText(FRow, FColumn);
    return QString::fromUtf8(S.data(), qsizetype(S.size()));
  }

  QRect rect() const override {
    if (!IsCell() || !isValid()) return QRect();
    return GlobalRect(FWidget, Table()->AccessibleCellRect(FRow, FColumn));
  }

  QAccessible::Role role() const override {
    if (FRow < 0) return QAccessible::ColumnHeader;
    if (FColumn < 0) return QAccessible::RowHeader;
    return QAccessible::Cell;
  }

  QAccessible::State state() const override {
    QAccessible::State S;
    if (!IsCell() || !isValid()) return S;
    const TAccessibleTable* T = Table();
    S.selectable = true;
    S.focusable = true;
    S.selected = isSelected();
    const TPoint Current = T->AccessibleCurrentCell();
    // Points carry the column in X and the row in Y, the reverse of this class's (Row, Column)
    // order.
    S.active = Current == Point(FColumn, FRow);
    S.focused = S.active && FWidget->hasFocus();
    S.editable = T->AccessibleCellEditable(FRow, FColumn);
    S.readOnly = !S.editable;
    // An empty rectangle from the table is what marks a cell as out of view.
    S.invisible = S.offscreen = T->AccessibleCellRect(FRow, FColumn).IsEmpty();
    return S;
  }

  void* interface_cast(QAccessible::InterfaceType T) override {
    // The cast to the second base comes before the pointer turns into void*, because that base
    // lies at another address within the object. Headers answer null here although their class has
    // the methods.
    if (T == QAccessible::TableCellInterface && IsCell()) return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  bool isSelected() const override { return isValid() && InRange(Table()->AccessibleSelection(), FRow, FColumn); }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override;
  int columnIndex() const override { return FColumn; }
  int rowIndex() const override { return FRow; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  int Row() const { return FRow; }
  int Column() const { return FColumn; }

private:
  bool IsCell() const { return FRow >= 0 && FColumn >= 0; }
  const TAccessibleTable* Table() const { return TableOf(FWidget); }

  // Becomes null by itself when the widget is destroyed; TableOf then gives null and isValid()
  // false.
  QPointer<QWidget> FWidget;
  int FRow, FColumn;
};

// The table: column headers first, then the cells row by row, then the open
// editor.
class TTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
  explicit TTableAccessible(QWidget* W) : QAccessibleWidget(W, QAccessible::Table) {}
  // The cells are registered with Qt apart from the table, so they would outlive it if they were
  // not deleted here.
  ~TTableAccessible() override { ForgetCells(); }

  // A cell or header, made once and kept until the table changes shape.
  QAccessibleInterface* Cell(int Row, int Column) const {
    const TAccessibleTable* T = Table();
    if (!T || Row < -1 || Column < -1 || Row >= T->AccessibleRowCount() || Column >= T->AccessibleColumnCount())
      return nullptr;
    // Adding 1 turns the header index -1 into 0, so each pair has its own key: cell (2, 3) gives 3
    // in the upper half and 4 in the lower, column 3's header gives 0 and 4, row 2's header 3 and
    // 0.
    const quint64 Key = (quint64(quint32(Row + 1)) << 32) | quint32(Column + 1);
    if (auto It = FCells.constFind(Key); It != FCells.constEnd()) return QAccessible::accessibleInterface(*It);
    auto* Made = new TCellAccessible(widget(), Row, Column);
    // From here on Qt's cache owns the cell, and it must be deleted through its ID, as ForgetCells
    // does.
    FCells.insert(Key, QAccessible::registerAccessibleInterface(Made));
    return Made;
  }

  void ForgetCells() {
    // as_const keeps the loop from detaching the hash, which would copy it if it were shared.
    for (QAccessible::Id Id : std::as_const(FCells)) QAccessible::deleteAccessibleInterface(Id);
    FCells.clear();
  }

  QString text(QAccessible::Text T) const override {
    TWinControl* C = TableControlOf(widget());
    if (T == QAccessible::Name && C) return QString::fromStdString(C->Hint());
    return QAccessibleWidget::text(T);
  }

  // With 3 columns, 10 rows and an open editor this gives 3 + 30 + 1 = 34. Row headers are not
  // counted; they are reached only through the cells and rowDescription.
  int childCount() const override {
    const TAccessibleTable* T = Table();
    if (!T) return 0;
    const int Cols = T->AccessibleColumnCount();
    const std::int64_t N = std::int64_t(Cols) + SaturatedProduct(T->AccessibleRowCount(), Cols) + (Editor() ? 1 : 0);
    return int(std::min<std::int64_t>(N, INT_MAX));
  }

  // The order must match childCount and indexOfChild. With 3 columns and 10 rows, index 1 is a
  // column header; index 7 leaves 4 after the headers, which is row 1, column 1; index 33 is the
  // editor, if one is open.
  QAccessibleInterface* child(int Index) const override {
    const TAccessibleTable* T = Table();
    if (!T || Index < 0) return nullptr;
    const int Cols = T->AccessibleColumnCount();
    if (Index < Cols) return Cell(-1, Index);
    const std::int64_t I = std::int64_t(Index) - Cols;
    if (Cols > 0 && I < std::int64_t(SaturatedProduct(T->AccessibleRowCount(), Cols)))
      return Cell(int(I / Cols), int(I % Cols));
    QWidget* E = Editor();
    return E && Index == childCount() - 1 ? QAccessible::queryAccessibleInterface(E) : nullptr;
  }

  // The inverse of child: with 3 columns, row 1, column 1 gives 3 + 1 * 3 + 1 = 7.
  int indexOfChild(const QAccessibleInterface* Child) const override {
    const TAccessibleTable* T = Table();
    if (!T || !Child) return -1;
    if (QWidget* E = Editor(); E && Child->object() == E) return childCount() - 1;
    auto* C = dynamic_cast<const TCellAccessible*>(Child);
    // A cell of another table must not get an index here; Qt keeps one interface per widget, so
    // comparing the parents tells them apart.
    if (!C || C->parent() != this) return -1;
    const int Cols = T->AccessibleColumnCount();
    if (C->Row() < 0) return C->Column();
    if (C->Column() < 0) return -1;  // row headers are the cells' headers, not children
    const std::int64_t I = std::int64_t(Cols) + std::int64_t(C->Row()) * Cols + C->Column();
    // An index too large for an int is reported as not found rather than wrapped to some other
    // child's.
    return I <= INT_MAX ? int(I) : -1;
  }

  QAccessibleInterface* childAt(int X, int Y) const override {
    const TAccessibleTable* T = Table();
    if (!T) return nullptr;
    if (QWidget* E = Editor(); E && E->rect().contains(E->mapFromGlobal(QPoint(X, Y))))
      return QAccessible::queryAccessibleInterface(E);
    const QPoint P = MirroredPoint(ControlOfWidget(widget()), widget()->mapFromGlobal(QPoint(X, Y)));
    const TPoint At = T->AccessibleCellAt(Point(P.x(), P.y()));
    return At.X >= 0 && At.Y >= 0 ? Cell(At.Y, At.X) : nullptr;
  }

  // The open editor while it has the focus, else the current cell.
  QAccessibleInterface* focusChild() const override {
    const TAccessibleTable* T = Table();
    if (!T) return nullptr;
    if (QWidget* E = Editor(); E && E->hasFocus()) return QAccessible::queryAccessibleInterface(E);
    const TPoint Current = T->AccessibleCurrentCell();
    return Current.X >= 0 && Current.Y >= 0 ? Cell(Current.Y, Current.X) : nullptr;
  }

  void* interface_cast(QAccessible::InterfaceType T) override {
    if (T == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(T);
  }

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int Row, int Column) const override {
    return Row >= 0 && Column >= 0 ? Cell(Row, Column) : nullptr;
  }
  int columnCount() const override { return Table() ? Table()->AccessibleColumnCount() : 0; }
  int rowCount() const override { return Table() ? Table()->AccessibleRowCount() : 0; }
  QString columnDescription(int Column) const override { return HeaderText(-1, Column); }
  QString rowDescription(int Row) const override { return HeaderText(Row, -1); }

  int selectedCellCount() const override {
    const TRect S = Selection();
    return S.Left < 0 ? 0 : SaturatedProduct(S.Right - S.Left + 1, S.Bottom - S.Top + 1);
  }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> Cells;
    const TRect S = Selection();
    if (S.Left < 0) return Cells;
    for (int R = S.Top; R <= S.Bottom && Cells.size() < MaxListedCells; ++R)
      for (int C = S.Left; C <= S.Right && Cells.size() < MaxListedCells; ++C) Cells.append(Cell(R, C));
    return Cells;
  }
  bool isColumnSelected(int Column) const override {
    const TRect S = Selection();
    return WholeColumns(S) && Column >= S.Left && Column <= S.Right;
  }
  bool isRowSelected(int Row) const override {
    const TRect S = Selection();
    return WholeRows(S) && Row >= S.Top && Row <= S.Bottom;
  }
  // The lists walk the selection alone, never the whole table; the rows stop
  // after MaxListedCells. The counts are the selection's extent.
  QList<int> selectedColumns() const override {
    const TRect S = Selection();
    return WholeColumns(S) ? Span(S.Left, S.Right, INT_MAX) : QList<int>{};
  }
  QList<int> selectedRows() const override {
    const TRect S = Selection();
    return WholeRows(S) ? Span(S.Top, S.Bottom, MaxListedCells) : QList<int>{};
  }
  int selectedColumnCount() const override {
    const TRect S = Selection();
    return WholeColumns(S) ? S.Right - S.Left + 1 : 0;
  }
  int selectedRowCount() const override {
    const TRect S = Selection();
    return WholeRows(S) ? S.Bottom - S.Top + 1 : 0;
  }
  // Selecting through assistive technology is not offered: the user's
  // selection goes through the grid's own keys and mouse.
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* E) override {
    if (E->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged) ForgetCells();
  }

private:
  const TAccessibleTable* Table() const { return TableOf(widget()); }
  TRect Selection() const { return Table() ? Table()->AccessibleSelection() : Rect(-1, -1, -1, -1); }
  QWidget* Editor() const {
    TWinControl* C = TableControlOf(widget());
    TWinControl* E = C ? C->AccessibleTable()->AccessibleEditor() : nullptr;
    return E ? E->Widget() : nullptr;
  }
  QString HeaderText(int Row, int Column) const {
    QAccessibleInterface* H = Cell(Row, Column);
    return H ? H->text(QAccessible::Name) : QString();
  }
  // A selection of whole columns spans every row; one of whole rows every column.
  bool WholeColumns(const TRect& S) const { return S.Left >= 0 && S.Top == 0 && S.Bottom == rowCount() - 1; }
  bool WholeRows(const TRect& S) const { return S.Left == 0 && S.Right == columnCount() - 1; }
  static QList<int> Span(int First, int Last, int Most) {
    QList<int> List;
    for (int I = First; I <= Last && List.size() < Most; ++I) List.append(I);
    return List;
  }

  // Mutable because Qt asks for children through const methods that make cells on demand.
  mutable QHash<quint64, QAccessible::Id> FCells;
};

// Defined after TTableAccessible because it needs the whole class. A column with an empty header
// text reports no header, so a reader has no blank one to announce.
QList<QAccessibleInterface*> TCellAccessible::columnHeaderCells() const {
  auto* T = dynamic_cast<TTableAccessible*>(parent());
  QAccessibleInterface* H = T && Table() && !Table()->AccessibleColumnHeader(FColumn).empty() ? T->Cell(-1, FColumn) : nullptr;
  return H ? QList<QAccessibleInterface*>{H} : QList<QAccessibleInterface*>{};
}

QList<QAccessibleInterface*> TCellAccessible::rowHeaderCells() const {
  auto* T = dynamic_cast<TTableAccessible*>(parent());
  QAccessibleInterface* H = T && Table() && !Table()->AccessibleRowHeader(FRow).empty() ? T->Cell(FRow, -1) : nullptr;
  return H ? QList<QAccessibleInterface*>{H} : QList<QAccessibleInterface*>{};
}

// Qt offers objects of other kinds here too; null leaves them to the other factories and to Qt's
// own.
QAccessibleInterface* TableFactory(const QString&, QObject* Object) {
  auto* W = qobject_cast<QWidget*>(Object);
  return W && TableControlOf(W) ? new TTableAccessible(W) : nullptr;
}

// The table interface of a control while assistive technology listens.
QAccessibleInterface* ListeningTable(TWinControl* Control) {
  if (!Control || !QAccessible::isActive() || !Control->AccessibleTable()) return nullptr;
  QWidget* W = Control->ClientWidget();
  QAccessibleInterface* I = W ? QAccessible::queryAccessibleInterface(W) : nullptr;
  // Callers use tableInterface() without a check of their own, so an interface that has none must
  // not get past here.
  return I && I->tableInterface() ? I : nullptr;
}

// Cell changes wait for the end of the event that made them, so that a
// paste of many cells is one notice: those told one by one here, those a
// control keeps in its TAccessibleCellChanges in the list of ranges.
struct TPendingChange {
  // The widget may be destroyed before the queued call runs; this then reads as null.
  QPointer<QWidget> Widget;
  // A plain pointer that may dangle by then, so it is only compared until the widget is known to
  // belong to it still.
  TWinControl* Control;
  TRect Cells;  // inclusive: Left and Right columns, Top and Bottom rows
};
std::vector<TPendingChange> PendingChanges;
std::vector<TAccessibleCellChanges*> PendingRanges;
// The ranges being told: one freed by a handler meanwhile is taken out.
std::vector<TAccessibleCellChanges*>* RangesBeingTold = nullptr;

void TellCellChanges();

// A zero timer times out once the events waiting have been handled, with no
// wake-up of the event loop as a posted event needs: the first change of an
// event costs no system call.
QPointer<QTimer> TellingTimer;

void QueueTelling() {
  if (!QCoreApplication::instance()) return;
  if (!TellingTimer) {
    TellingTimer = new QTimer(QCoreApplication::instance());
    TellingTimer->setSingleShot(true);
    TellingTimer->setInterval(0);
    QObject::connect(TellingTimer, &QTimer::timeout, TellingTimer, &TellCellChanges);
  }
  if (!TellingTimer->isActive()) TellingTimer->start();
}

// A handler that hears the change may free the table: its interface goes
// with its widget.
void TellChange(TWinControl* Control, const TRect& R) {
  QAccessibleInterface* T = ListeningTable(Control);
  if (!T) return;
  const QPointer<QObject> Widget = T->object();
  QAccessibleTableModelChangeEvent Data(T, QAccessibleTableModelChangeEvent::DataChanged);
  Data.setFirstRow(R.Top);
  Data.setLastRow(R.Bottom);
  Data.setFirstColumn(R.Left);
  Data.setLastColumn(R.Right);
  QAccessible::updateAccessibility(&Data);
  if (!Widget || R.Left != R.Right || R.Top != R.Bottom) return;
  if (QAccessibleInterface* Cell = T->tableInterface()->cellAt(R.Top, R.Left)) {
    QAccessibleValueChangeEvent Value(Cell, Cell->text(QAccessible::Value));
    QAccessible::updateAccessibility(&Value);
  }
}

}  // namespace

struct TCellChangesTeller {
  static void Enqueue(TAccessibleCellChanges* Changes) {
    if (Changes->FQueued) return;
    Changes->FQueued = true;
    PendingRanges.push_back(Changes);
    QueueTelling();
  }
  static TRect Take(TAccessibleCellChanges* Changes) {
    Changes->FQueued = false;
    return std::exchange(Changes->FCells, Rect(-1, -1, -1, -1));
  }
  static void Forget(TWinControl* Table) {
    auto ForgetIn = [Table](const std::vector<TAccessibleCellChanges*>& List) {
      for (TAccessibleCellChanges* C : List)
        if (C && C->FTable == Table) C->FCells = Rect(-1, -1, -1, -1);
    };
    ForgetIn(PendingRanges);
    if (RangesBeingTold) ForgetIn(*RangesBeingTold);
  }
  // Changes made while these are told go to the next telling.
  static void TellRanges() {
    std::vector<TAccessibleCellChanges*> Due = std::exchange(PendingRanges, {});
    RangesBeingTold = &Due;
    for (TAccessibleCellChanges* C : Due) {
      if (!C) continue;
      const TRect R = Take(C);
      if (R.Left >= 0) TellChange(C->FTable, R);
    }
    RangesBeingTold = nullptr;
  }
};

namespace {

void TellCellChanges() {
  const std::vector<TPendingChange> Changes = std::exchange(PendingChanges, {});
  for (const TPendingChange& P : Changes)
    if (P.Widget && ControlOfWidget(P.Widget) == P.Control) TellChange(P.Control, P.Cells);
  TCellChangesTeller::TellRanges();
}

}  // namespace

namespace {

// Whether assistive technology listens, kept in the plain flag as Qt
// reports each change: a grid asks on every stored cell, and Qt's own answer
// asks the platform.
class TListening : public QAccessible::ActivationObserver {
public:
  TListening() {
    AccessibilityState::Listening = QAccessible::isActive();
    QAccessible::installActivationObserver(this);
  }
  void accessibilityActiveChanged(bool Active) override { AccessibilityState::Listening = Active; }
};

// Never freed: Qt's list of observers may be gone before it would be.
void Listen() {
  static const TListening* const Kept = new TListening;
  (void)Kept;
}

}  // namespace

void InstallAccessibleTables() {
  static bool Installed = false;
  if (Installed) return;
  QAccessible::installFactory(TableFactory);
  Listen();
  Installed = true;
}

// Nothing is sent unless the control has the focus, since a focus event would draw the reader to a
// table the user is not in. With no current cell the indexes are negative, cellAt gives null and
// nothing is sent either.
void AccessibleCurrentCellMoved(TWinControl* Table) {
  QAccessibleInterface* T = ListeningTable(Table);
  if (!T || !Table->Focused()) return;
  const TPoint Current = Table->AccessibleTable()->AccessibleCurrentCell();
  QAccessibleInterface* Cell = T->tableInterface()->cellAt(Current.Y, Current.X);
  if (!Cell) return;
  QAccessibleEvent Focus(Cell, QAccessible::Focus);
  QAccessible::updateAccessibility(&Focus);
}

void AccessibleSelectionChanged(TWinControl* Table) {
  QAccessibleInterface* T = ListeningTable(Table);
  if (!T) return;
  QAccessibleEvent Changed(T, QAccessible::SelectionWithin);
  QAccessible::updateAccessibility(&Changed);
}

void AccessibleCellChanged(TWinControl* Table, int Row, int Column) {
  if (!QAccessible::isActive() || !Table || !Table->ClientWidget() || Row < 0 || Column < 0) return;
  auto It = std::find_if(PendingChanges.begin(), PendingChanges.end(),
                         [Table](const TPendingChange& P) { return P.Control == Table; });
  if (It == PendingChanges.end()) {
    QueueTelling();
    PendingChanges.push_back({Table->ClientWidget(), Table, Rect(Column, Row, Column, Row)});
    return;
  }
  TRect& R = It->Cells;
  R = Rect(std::min(R.Left, Column), std::min(R.Top, Row), std::max(R.Right, Column), std::max(R.Bottom, Row));
}

void TAccessibleCellChanges::Begin(int Row, int Column) {
  FCells = Rect(Column, Row, Column, Row);
  TCellChangesTeller::Enqueue(this);
}

TAccessibleCellChanges::~TAccessibleCellChanges() {
  std::erase(PendingRanges, this);
  if (RangesBeingTold)
    std::replace(RangesBeingTold->begin(), RangesBeingTold->end(), this, static_cast<TAccessibleCellChanges*>(nullptr));
}

void AccessibleTableReset(TWinControl* Table) {
  std::erase_if(PendingChanges, [Table](const TPendingChange& P) { return P.Control == Table; });
  TCellChangesTeller::Forget(Table);
  QAccessibleInterface* T = ListeningTable(Table);
  if (!T) return;
  QAccessibleTableModelChangeEvent Reset(T, QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&Reset);
}
