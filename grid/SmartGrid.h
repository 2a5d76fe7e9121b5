// TvxSmartGrid: a custom-drawn grid of text cells with merged multi-line
// headers, a gutter, a footer, a selection with a fill handle, in-place
// editing and a tab-separated clipboard.
//
// This header is the grid's interface: its published properties, events,
// cell operations and commands, the read-only view of its state, and the
// geometry and message handling the platform and the tests use, and nothing
// else: the grid's state and the steps its operations are made of live in
// its private implementation (SmartGridPrivate.h), one source file for each
// concern (see grid/README.md).
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "Controls.h"
#include "Geometry.h"
#include "Graphics.h"
#include "GridDefaults.h"
#include "GridTypes.h"
#include "SmartColumns.h"
#include "SmartInplace.h"
#include "UndoHistory.h"

using TOnDrawCellEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, int X, int Y, TRect Rc, bool& Handled)>;
using TOnDrawHeaderEvent =
    std::function<void(TObject* Sender, TCanvas* ACanvas, TRect Rc, std::string Str, bool& Handled)>;
using TOnFilterChar = std::function<void(TObject* Sender, int Col, int Row, TUTF8Char Chr, bool& Allowed)>;
using TOnHeaderClick = std::function<void(TObject* Sender, int Col, TMouseButton Button, TShiftState Shift)>;
using TOnGutterClick = std::function<void(TObject* Sender, int Row, TMouseButton Button, TShiftState Shift)>;
using TOnCellChange = std::function<void(TObject* Sender, int Col, int Row, std::string& Str)>;
using TOnCellChanging = std::function<void(TObject* Sender, int Col, int Row, bool& CanChange)>;
using TOnColRowChanged = std::function<void(TObject* Sender, int Col, int Row)>;
using TOnRowEvent = std::function<void(TObject* Sender, int ARow)>;
using TOnCellAssignment = std::function<void(TObject* Sender, int Col, int Row, std::string& Str)>;
// A data source refused a write of (Col, Row), or failed ((-1, Row): a row it
// would not insert or remove; (-1, -1): nothing the grid asked for).
using TOnSourceError = std::function<void(TObject* Sender, int Col, int Row, const std::string& Message)>;

// One key of a sort of the rows: a column and its direction.
struct TSortColumn {
  int Col = -1;
  bool Ascending = true;
  friend bool operator==(const TSortColumn&, const TSortColumn&) = default;
};
// Before the rows are sorted by Keys (the first key first): Allowed false
// vetoes the sort; an Order the handler fills in replaces the grid's own,
// new to old (Order[NewRow] is the row that moves there), for the first
// Order.size() rows. An order that is no permutation of 0 .. Order.size()-1,
// or that reaches past the rows, is refused: nothing moves.
using TOnSortRows =
    std::function<void(TObject* Sender, const std::vector<TSortColumn>& Keys, std::vector<int>& Order, bool& Allowed)>;

class TvxSmartGridPrivate;
class TCellSource;

// What a host of the grid hears beside the events (SmartGridWidget relays it
// as Qt signals): told after the fact, each notice right after its event's
// handler, and never while the grid is on its way out.
class TGridListener {
public:
  virtual void ColRowChanged() = 0;  // after OnColRowChanged
  // Rows were inserted or deleted at or above the current row: the current
  // cell stands on another row's cell, wherever its indices now point.
  virtual void CurrentCellShifted() = 0;
  virtual void CellEdited(int Col, int Row) = 0;  // a user edit stored the cell's text
  virtual void CellAssigned(int Col, int Row, const std::string& Text) = 0;  // after OnCellAssignment
  virtual void RowInserted(int Row) = 0;  // after OnInsertRow
  virtual void RowDeleted(int Row) = 0;   // after OnDeleteRow
  virtual void HeaderClicked(int Col, TMouseButton Button, TShiftState Shift) = 0;
  virtual void GutterClicked(int Row, TMouseButton Button, TShiftState Shift) = 0;
  virtual void LayoutChanged() = 0;  // a layout pass ended
  virtual void SourceError(int /*Col*/, int /*Row*/, const std::string& /*Message*/) {}  // after OnSourceError
  virtual void GridGoing() = 0;      // the grid is freed: no notice follows

protected:
  ~TGridListener() = default;
};

class TvxSmartGrid : public TCustomPanel {
public:
  explicit TvxSmartGrid(TComponent* AOwner);
  ~TvxSmartGrid() override;
  // A grid deleted while its code runs (inside one of its handlers, or while
  // the platform hands it an event) goes at once as far as the program can
  // see: no event or notice follows, its window and its place with its
  // owner and parent are gone. It is freed once control is back in the event
  // loop, when nothing of it is still running. Deleted at any other time it
  // is freed at once.
  void operator delete(TvxSmartGrid* Grid, std::destroying_delete_t);

  // The one host that hears the grid's notices (null: none).
  TGridListener* Listener() const;
  void SetListener(TGridListener* Value);

  // --- Published properties ------------------------------------------------
  bool Enabled() const;
  void SetEnabled(bool Value);
  // Enabled, and not kept from input by Qt (a disabled widget above the
  // grid's window): what the handlers and the look go by.
  bool ActsEnabled() const;
  int ColCount() const;
  void SetColCount(int Value);
  int RowCount() const;
  void SetRowCount(int Value);
  bool AutoAddRow() const;
  void SetAutoAddRow(bool Value);
  bool AutoFillDown() const;
  void SetAutoFillDown(bool Value);
  bool AutoFillRight() const;
  void SetAutoFillRight(bool Value);
  int DefRowHeight() const;
  void SetDefRowHeight(int Value);
  int DefColWidth() const;
  void SetDefColWidth(int Value);
  bool Flat() const;
  void SetFlat(bool Value);
  TColor Color() const;
  void SetColor(TColor Value);
  TColor AlternateColor() const;
  void SetAlternateColor(TColor Value);
  TColor GridColor() const;
  void SetGridColor(TColor Value);
  bool ShowGrid() const;
  void SetShowGrid(bool Value);
  int HeaderLine() const;
  void SetHeaderLine(int Value);
  TColor HeaderColor() const;
  void SetHeaderColor(TColor Value);
  TColor HeaderLightColor() const;
  void SetHeaderLightColor(TColor Value);
  TColor HeaderDarkColor() const;
  void SetHeaderDarkColor(TColor Value);
  TFont& HeaderFont();
  const TFont& HeaderFont() const;
  void SetHeaderFont(const TFont* Value);
  TFont& FooterFont();
  const TFont& FooterFont() const;
  void SetFooterFont(const TFont* Value);
  TColor SelectionColor() const;
  void SetSelectionColor(TColor Value);
  bool FitToWidth() const;
  void SetFitToWidth(bool Value);
  bool AutoColWidth() const;
  void SetAutoColWidth(bool Value);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  TvxSmartColumns& Columns();
  const TvxSmartColumns& Columns() const;
  void SetColumns(const TvxSmartColumns* Value);
  TGutterKind GutterKind() const;
  void SetGutterKind(TGutterKind Value);
  int GutterWidth() const;
  void SetGutterWidth(int Value);
  TFont& GutterFont();
  const TFont& GutterFont() const;
  void SetGutterFont(const TFont* Value);
  TStrings& GutterStrings();
  const TStrings& GutterStrings() const;
  void SetGutterStrings(const TStrings* Value);
  bool ShowFooter() const;
  void SetShowFooter(bool Value);
  // The first FixedCols visible columns stay in place as the grid scrolls
  // sideways, the first FixedRows rows below the header as it scrolls down;
  // the gutter, the header blocks and the footer follow. As many stay as
  // leave part of the cells to the rest while that part scrolls (all of them
  // while everything fits); 0 or less: none.
  int FixedCols() const;
  void SetFixedCols(int Value);
  int FixedRows() const;
  void SetFixedRows(int Value);
  // Whether a cell, header or footer text that does not fit shows whole in
  // a tooltip under the pointer.
  bool ClippedTextHints() const;
  void SetClippedTextHints(bool Value);
  // Whether the grid also answers the keys its key tables leave free, as
  // spreadsheets use them: F2, Ctrl+A, Shift+Home and Shift+End, Ctrl (with
  // Shift too) and an arrow, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, and the
  // desktop's other clipboard keys: Ctrl+Insert (copy), Shift+Insert (paste)
  // and Shift+Delete (cut).
  bool SpreadsheetKeys() const;
  void SetSpreadsheetKeys(bool Value);
  // How many of the user's actions Undo can take back; 0 keeps no history
  // (a negative value is taken as 0), and lowering it forgets the oldest.
  int UndoLimit() const;
  void SetUndoLimit(int Value);
  // bdRightToLeft mirrors the grid for right-to-left languages: the gutter
  // at the right, the columns from right to left, the vertical bar at the
  // left, Left and Right moving as they point. The grid mirrors as well
  // while Qt lays out right to left where it sits (the application, the
  // widget it is shown in, or a mirrored parent). A value outside the
  // enumeration is ignored.
  TBiDiMode BiDiMode() const;
  void SetBiDiMode(TBiDiMode Value);
  // Whether the grid shows mirrored now, for either reason.
  bool RightToLeft() const;
  // Whether a click on a column's own header block (one that spans that
  // column alone) sorts the rows by it: ascending, then descending on the
  // next click; Shift+click adds the column as a further key, or turns the
  // direction of a key it is already. The header then shows the keys.
  bool SortOnHeaderClick() const;
  void SetSortOnHeaderClick(bool Value);

  // --- Events --------------------------------------------------------------
  TOnDrawCellEvent OnDrawCell;
  TOnDrawHeaderEvent OnDrawHeader;
  TOnDrawHeaderEvent OnDrawGutter;
  TOnDrawHeaderEvent OnDrawFooter;
  TOnFilterChar OnFilterChar;
  TOnHeaderClick OnHeaderClick;
  TOnGutterClick OnGutterClick;
  TOnCellChange OnCellChange;
  TOnCellChanging OnCellChanging;
  TOnColRowChanged OnColRowChanged;
  TOnRowEvent OnInsertRow;
  TOnRowEvent OnDeleteRow;
  TOnCellAssignment OnCellAssignment;
  TOnSourceError OnSourceError;
  TOnSortRows OnSortRows;

  // --- Cells ---------------------------------------------------------------
  std::string ReadCell(int ACol, int ARow) const;       // no range test of its own
  std::string Cells(int ACol, int ARow) const;          // raises "Cell Index out of bound."
  void SetCells(int ACol, int ARow, const std::string& Value);  // WriteCell(ACol, ARow, Value, false)
  void WriteCell(int ACol, int ARow, const std::string& Value, bool ByUser);
  // A program loading its data: many cells at once, each as SetCells writes
  // it (no events; the undo history marks the cells as the program's), but
  // tested once, written column by column into the store, and repainted
  // once. SetColumnCells puts Texts[I] into (ACol, ARow + I); SetCellBlock
  // puts Rows[I][J] into (ACol + J, ARow + I), where a row shorter than the
  // others leaves the cells past its end as they are. A block with no texts,
  // and a grid with no cells, change nothing; a block that does not lie
  // wholly inside the grid raises "Cell Index out of bound." before any cell
  // is written.
  void SetColumnCells(int ACol, int ARow, const std::vector<std::string>& Texts);
  void SetCellBlock(int ACol, int ARow, const std::vector<std::vector<std::string>>& Rows);
  void InsertRow(int ARow);
  void DeleteRow(int ARow);

  // --- Cells from where the data lives (CellSource.h) ------------------------
  // The source the grid shows instead of its own cells; null: its own. The
  // program keeps the source, which tells the grid when it goes. Switching
  // either way drops the grid's own texts and rows (back on its own cells
  // the grid has no rows), the undo history, an open editor, the typing and
  // a drag under way; the current cell goes to the first cell, the view to
  // the start. The columns keep their settings and take the source's count
  // and titles. A source another grid shows raises an Exception, and
  // nothing changes.
  TCellSource* Source() const;
  void SetSource(TCellSource* Value);

  // --- Commands --------------------------------------------------------------
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  // The user's last action taken back, or the last one taken back done
  // again (Ctrl+Z, Ctrl+Y). Not while the grid is ReadOnly.
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  const TUndoHistory& UndoHistory() const;
  // The rows sorted by the keys, the first key first; rows that tie on every
  // key keep their order. Numbers (in the locale's forms) sort by value and
  // before other texts, which sort by the locale's collation; empty cells
  // come last in either direction. Every column moves with its rows (hidden
  // and read-only ones too), so do the gutter's strings; the current cell and
  // the selection follow their rows; an open editor is closed first. One
  // action to undo. False, and nothing changes, when a key's column does not
  // exist, there are no keys, OnSortRows vetoes or gives an invalid order,
  // or the cells come from a source.
  bool SortRows(int Col, bool Ascending = true);
  bool SortRows(const std::vector<TSortColumn>& Keys);
  // The keys of the last sort (columns that are gone left out).
  std::vector<TSortColumn> SortColumns() const;

  // --- The program's moves ----------------------------------------------------
  // Both go the way the keys go: the editor and the typing end, the current
  // cell scrolls into view, what changed repaints, and OnColRowChanged is
  // raised once. A cell outside the grid (a negative index, or one past the
  // last column or row) changes nothing. A hidden column may hold the current
  // cell, as it does when the program hides the current column; the keys go
  // on from there to the visible columns.
  // (Col, Row) becomes the current cell and the whole selection.
  void SetCurrentCell(int Col, int Row);
  // (Col, Row) becomes the current cell, (EndCol, EndRow) the selection's
  // moving end, and the range they span the selection, as a Shift+click
  // makes it.
  void SelectRange(int Col, int Row, int EndCol, int EndRow);

  // --- Read-only view of the state ------------------------------------------
  // Navigation
  int CurCol() const;
  int CurRow() const;
  int SelEndCol() const;
  int SelEndRow() const;
  TRect Selection() const;
  // The fill handle as the frame on the screen shows it, where the mouse
  // grabs it: (-1, -1, -1, -1) before the first frame was painted and while
  // no frame shows.
  TRect HandleRect() const;
  TRect FillSource() const;
  // The corner the next frame draws the fill handle at.
  unsigned char HandleCorner() const;
  const std::string& TypedText() const;
  bool Editing() const;
  int ResizeCol() const;
  int ResizeColLeft() const;
  int DragIndex() const;
  bool Updating() const;
  // Layout
  int SizingCol() const;
  int GutterPixels() const;
  int HeaderHeight() const;
  int ColumnsWidth() const;
  int RowsHeight() const;
  int UsedWidth() const;
  int UsedHeight() const;
  int FooterTop() const;
  TRect CellArea() const;
  int ScrollX() const;
  int ScrollY() const;
  int MaxScrollX() const;
  int MaxScrollY() const;
  int LineStep() const;
  int PageStep() const;
  // The header blocks, built from the titles when first asked for after a
  // change (a thousand title changes in a row cost one build).
  const TList<THeaderInfo>& HeaderInfos() const;
  TvxSmartInplace& Inplace() const;
  // The geometry as one value: rectangles, visible ranges, hit tests.
  TGridGeometry Geometry() const;

  // --- Layout and geometry ---------------------------------------------------
  virtual void UpdateScrollBar(int Bar, int RangeMax, int Pos, unsigned Mask);
  virtual void ShowScrollBars(bool Horz, bool Vert);
  virtual void UpdateLayout();
  int MeasureColumnWidth(int Index);
  int ColumnLeft(int Index) const;
  int VisibleColumnsWidth() const;
  // A column index that is neither -1 nor one of the grid's raises, as the
  // column lookup does.
  TRect CellRect(int Col, int Row) const;
  TRect ContentToClient(const TRect& R) const;
  // ContentToClient(CellRect(...)), computed wide: right also for rows whose
  // content position lies beyond the int range.
  TRect CellClientRect(int Col, int Row) const;
  TRect RangeClientRect(const TRect& Range) const;
  TPoint CellAtPos(int X, int Y) const;
  int ColumnAtX(int X) const;
  int RowAtY(int Y) const;
  TRect FooterCellRect(int Col) const;
  TRect HeaderBlockRect(const THeaderInfo& B) const;
  void ChangeSelection(const TRect& NewSelection, bool Force);
  void HideCaretAndEditor();
  void ShowTypingCaret();
  void NotifyColRowChanged();
  // The grid as an accessible table (Accessibility.cpp).
  TAccessibleTable* AccessibleTable() override;
  // Input methods: committed text typed in, the text being composed shown.
  void WMImeComposition(const TImeComposition& Composition) override;
  TRect ImeCursorRect() const override;
  const std::string& PreEdit() const;

  // --- Scrolling -----------------------------------------------------------
  void SetScrollX(int Value);
  void SetScrollY(int Value);
  void ScrollIntoView(int Col, int Row);

  // --- Painting and repaint requests (none erases the background) ------------
  TPoint RedrawCell(int Col, int Row);
  TColor CellColor(int Col, int Row) const;
  // The cells with the grid lines at their top and left edges, and all below
  // and right of them.
  void InvalidateCells();
  void InvalidateHeader();
  void InvalidateGutter();
  void InvalidateFromX(int Left);
  void InvalidateFromY(int Top);

  // --- Message handlers and hooks of the platform control --------------------
  void WMSize() override;
  void WMSetFocus() override;
  void WMKillFocus(TWinControl* NewFocus) override;
  bool WMEraseBkgnd() override;
  bool WMKeyDown(Word Key, TShiftState Shift) override;
  void WMHScroll(int Code, int Pos) override;
  void WMVScroll(int Code, int Pos) override;
  void WMMouseWheel(int Delta, TShiftState Shift, TPoint MousePos) override;
  void WMMouseHWheel(int Delta, TShiftState Shift, TPoint MousePos) override;
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  // Whether KeyDown acts on Key with Shift now (its tables, and the free
  // keys while SpreadsheetKeys is on); typed characters are not asked here.
  bool AnswersKey(Word Key, TShiftState Shift) const;
  void KeyPress(TUTF8Char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Click() override;
  void DblClick() override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  bool CMHintShow(THintInfo& Info) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Loaded() override;
  void CMFontChanged() override;
  void CMParentRightToLeftChanged() override;

private:
  std::unique_ptr<TvxSmartGridPrivate> D;  // the state, and the steps the operations above are made of
};

// Registers the grid's classes and published properties for form descriptions.
void RegisterSmartGridClasses();
