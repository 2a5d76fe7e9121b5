// TvxSmartGrid: a custom-drawn grid of text cells with merged multi-line
// headers, a gutter, a footer, a selection with a fill handle, in-place
// editing and a tab-separated clipboard.
//
// This header is the grid's interface: its published properties, events,
// cell operations and commands, the read-only view of its state, and the
// geometry and message handling the platform and the tests use. The class
// is implemented by concern, one source file each (see grid/README.md).
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "Accessibility.h"
#include "CellStore.h"
#include "ColumnPositions.h"
#include "Controls.h"
#include "Geometry.h"
#include "Graphics.h"
#include "GridTypes.h"
#include "NavigationState.h"
#include "Palette.h"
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

// Whether the typing caret is shown: one flag for every grid of the program,
// as the platform has one caret.
extern bool CaretShown;

// The stored defaults of the published properties: the values a new grid
// starts with and the ones a description leaves out.
namespace GridDefault {
constexpr int RowCount = 5;
constexpr int DefRowHeight = 18;
constexpr int DefColWidth = 80;
constexpr int HeaderLine = 1;
constexpr int GutterWidth = 20;
constexpr bool Flat = true;
constexpr bool ShowGrid = true;
constexpr bool Enabled = true;
constexpr TColor Color = clWindow;
constexpr TColor AlternateColor = clWindow;
constexpr TColor GridColor = clBtnFace;
constexpr TColor HeaderColor = clBtnFace;
constexpr TColor HeaderLightColor = clBtnHighlight;
constexpr TColor HeaderDarkColor = clBtnShadow;
constexpr TColor SelectionColor = DefaultSelectionColor;  // pale yellow
constexpr TGutterKind GutterKind = gkBlank;
constexpr bool ClippedTextHints = true;
constexpr bool SpreadsheetKeys = true;
constexpr int UndoLimit = 100;
constexpr TCursor Cursor = MouseMode::Cells;
}  // namespace GridDefault

class TvxSmartGrid;
struct TLayoutInput;
struct TLayoutResult;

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
  virtual void GridGoing() = 0;      // the grid is freed: no notice follows

protected:
  ~TGridListener() = default;
};

class TvxSmartGrid : public TCustomPanel,
                     private TColumnsObserver,
                     private TCellStoreNotices,
                     private TAccessibleTable {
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
  TGridListener* Listener() const { return FListener; }
  void SetListener(TGridListener* Value) { FListener = Value; }

  // --- Published properties ------------------------------------------------
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Enabled, and not kept from input by Qt (a disabled widget above the
  // grid's window): what the handlers and the look go by.
  bool ActsEnabled() const { return FEnabled && WindowEnabled(); }
  int ColCount() const { return FColumns->Count(); }
  void SetColCount(int Value);
  int RowCount() const { return FCells->RowCount(); }
  void SetRowCount(int Value);
  bool AutoAddRow() const { return FAutoAddRow; }
  void SetAutoAddRow(bool Value) { FAutoAddRow = Value; }
  bool AutoFillDown() const { return FAutoFillDown; }
  void SetAutoFillDown(bool Value) { FAutoFillDown = Value; }
  bool AutoFillRight() const { return FAutoFillRight; }
  void SetAutoFillRight(bool Value) { FAutoFillRight = Value; }
  int DefRowHeight() const { return FDefRowHeight; }
  void SetDefRowHeight(int Value);
  int DefColWidth() const { return FDefColWidth; }
  void SetDefColWidth(int Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TColor AlternateColor() const { return FAlternateColor; }
  void SetAlternateColor(TColor Value);
  TColor GridColor() const { return FGridColor; }
  void SetGridColor(TColor Value);
  bool ShowGrid() const { return FShowGrid; }
  void SetShowGrid(bool Value);
  int HeaderLine() const { return FHeaderLine; }
  void SetHeaderLine(int Value);
  TColor HeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(TColor Value);
  TColor HeaderLightColor() const { return FHeaderLightColor; }
  void SetHeaderLightColor(TColor Value);
  TColor HeaderDarkColor() const { return FHeaderDarkColor; }
  void SetHeaderDarkColor(TColor Value);
  TFont& HeaderFont() { return *FHeaderFont; }
  const TFont& HeaderFont() const { return *FHeaderFont; }
  void SetHeaderFont(const TFont* Value);
  TFont& FooterFont() { return *FFooterFont; }
  const TFont& FooterFont() const { return *FFooterFont; }
  void SetFooterFont(const TFont* Value);
  TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor Value);
  bool FitToWidth() const { return FFitToWidth; }
  void SetFitToWidth(bool Value);
  bool AutoColWidth() const { return FAutoColWidth; }
  void SetAutoColWidth(bool Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  TvxSmartColumns& Columns() { return *FColumns; }
  const TvxSmartColumns& Columns() const { return *FColumns; }
  void SetColumns(const TvxSmartColumns* Value);
  TGutterKind GutterKind() const { return FGutterKind; }
  void SetGutterKind(TGutterKind Value);
  int GutterWidth() const { return FGutterWidth; }
  void SetGutterWidth(int Value);
  TFont& GutterFont() { return *FGutterFont; }
  const TFont& GutterFont() const { return *FGutterFont; }
  void SetGutterFont(const TFont* Value);
  TStrings& GutterStrings() { return *FGutterStrings; }
  const TStrings& GutterStrings() const { return *FGutterStrings; }
  void SetGutterStrings(const TStrings* Value);
  bool ShowFooter() const { return FShowFooter; }
  void SetShowFooter(bool Value);
  // Whether a cell, header or footer text that does not fit shows whole in
  // a tooltip under the pointer.
  bool ClippedTextHints() const { return FClippedTextHints; }
  void SetClippedTextHints(bool Value) { FClippedTextHints = Value; }
  // Whether the grid also answers the keys its key tables leave free, as
  // spreadsheets use them: F2, Ctrl+A, Shift+Home and Shift+End, Ctrl (with
  // Shift too) and an arrow, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, and the
  // desktop's other clipboard keys: Ctrl+Insert (copy), Shift+Insert (paste)
  // and Shift+Delete (cut).
  bool SpreadsheetKeys() const { return FSpreadsheetKeys; }
  void SetSpreadsheetKeys(bool Value) { FSpreadsheetKeys = Value; }
  // How many of the user's actions Undo can take back; 0 keeps no history
  // (a negative value is taken as 0), and lowering it forgets the oldest.
  int UndoLimit() const { return FUndo.Limit(); }
  void SetUndoLimit(int Value) { FUndo.SetLimit(Value); }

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

  // --- Cells ---------------------------------------------------------------
  std::string ReadCell(int ACol, int ARow) const;       // no range test of its own
  std::string Cells(int ACol, int ARow) const;          // raises "Cell Index out of bound."
  void SetCells(int ACol, int ARow, const std::string& Value) { WriteCell(ACol, ARow, Value, false); }
  void WriteCell(int ACol, int ARow, const std::string& Value, bool ByUser);
  void InsertRow(int ARow);
  void DeleteRow(int ARow);

  // --- Commands --------------------------------------------------------------
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  // The user's last action taken back, or the last one taken back done
  // again (Ctrl+Z, Ctrl+Y). Not while the grid is ReadOnly.
  bool CanUndo() const { return !FReadOnly && FUndo.CanUndo(); }
  bool CanRedo() const { return !FReadOnly && FUndo.CanRedo(); }
  void Undo();
  void Redo();
  const TUndoHistory& UndoHistory() const { return FUndo; }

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
  int CurCol() const { return FNav.CurCol(); }
  int CurRow() const { return FNav.CurRow(); }
  int SelEndCol() const { return FNav.SelEndCol(); }
  int SelEndRow() const { return FNav.SelEndRow(); }
  TRect Selection() const { return FNav.Selection(); }
  // The fill handle as the frame on the screen shows it, where the mouse
  // grabs it: (-1, -1, -1, -1) before the first frame was painted and while
  // no frame shows.
  TRect HandleRect() const;
  TRect FillSource() const { return FNav.FillSource(); }
  // The corner the next frame draws the fill handle at.
  unsigned char HandleCorner() const { return FNav.HandleCorner(); }
  const std::string& TypedText() const { return FNav.TypedText(); }
  bool Editing() const { return FInplace->Editing(); }
  int ResizeCol() const { return FNav.ResizeCol(); }
  int ResizeColLeft() const { return FNav.ResizeColLeft(); }
  int DragIndex() const { return FNav.DragIndex(); }
  bool Updating() const { return FUpdating; }
  // Layout
  int SizingCol() const { return FSizingCol; }
  int GutterPixels() const { return FLayout.GutterPixels; }
  int HeaderHeight() const { return FLayout.HeaderHeight; }
  int ColumnsWidth() const { return FLayout.ColumnsWidth; }
  int RowsHeight() const { return FLayout.RowsHeight; }
  int UsedWidth() const { return FLayout.UsedWidth; }
  int UsedHeight() const { return FLayout.UsedHeight; }
  int FooterTop() const { return FLayout.FooterTop; }
  TRect CellArea() const { return FLayout.CellArea; }
  int ScrollX() const { return FLayout.ScrollX; }
  int ScrollY() const { return FLayout.ScrollY; }
  int MaxScrollX() const { return FLayout.MaxScrollX; }
  int MaxScrollY() const { return FLayout.MaxScrollY; }
  int LineStep() const { return FLineStep; }
  int PageStep() const { return FPageStep; }
  // The header blocks, built from the titles when first asked for after a
  // change (a thousand title changes in a row cost one build).
  const TList<THeaderInfo>& HeaderInfos() const;
  TvxSmartInplace& Inplace() const { return *FInplace; }
  // The geometry as one value: rectangles, visible ranges, hit tests.
  TGridGeometry Geometry() const {
    return TGridGeometry(FLayout, FPositions, RowCount(), RowStep(), FGutterWidth, FShowFooter);
  }

  // --- Layout and geometry ---------------------------------------------------
  virtual void UpdateScrollBar(int Bar, int RangeMax, int Pos, unsigned Mask);
  virtual void ShowScrollBars(bool Horz, bool Vert);
  virtual void UpdateLayout();
  int MeasureColumnWidth(int Index);
  int ColumnLeft(int Index) const { return FPositions.Left(Index); }
  int VisibleColumnsWidth() const { return FPositions.Left(ColCount()); }
  // A column index that is neither -1 nor one of the grid's raises, as the
  // column lookup does.
  TRect CellRect(int Col, int Row) const {
    if (Col != -1 && Row != -1) FColumns->Items(Col);
    return Geometry().CellRect(Col, Row);
  }
  TRect ContentToClient(const TRect& R) const { return Geometry().ContentToClient(R); }
  // ContentToClient(CellRect(...)), computed wide: right also for rows whose
  // content position lies beyond the int range.
  TRect CellClientRect(int Col, int Row) const {
    if (Col != -1 && Row != -1) FColumns->Items(Col);
    return Geometry().CellClientRect(Col, Row);
  }
  TRect RangeClientRect(const TRect& Range) const { return Geometry().RangeClientRect(Range); }
  TPoint CellAtPos(int X, int Y) const { return Geometry().CellAtPos(X, Y); }
  int ColumnAtX(int X) const { return Geometry().ColumnAtX(X); }
  int RowAtY(int Y) const { return Geometry().RowAtY(Y); }
  TRect FooterCellRect(int Col) const { return Geometry().FooterCellRect(Col); }
  TRect HeaderBlockRect(const THeaderInfo& B) const { return Geometry().HeaderBlockRect(B.Rc); }
  void ChangeSelection(const TRect& NewSelection, bool Force);
  void HideCaretAndEditor();
  void ShowTypingCaret();
  void NotifyColRowChanged() {
    AccessibleCurrentCellMoved(this);
    Raise(OnColRowChanged, FNav.CurCol(), FNav.CurRow());
    Tell([](TGridListener& L) { L.ColRowChanged(); });
  }
  // The grid as an accessible table (Accessibility.cpp).
  TAccessibleTable* AccessibleTable() override { return this; }
  // Input methods: committed text typed in, the text being composed shown.
  void WMImeComposition(const TImeComposition& Composition) override;
  TRect ImeCursorRect() const override;
  const std::string& PreEdit() const { return FPreEdit; }

  // --- Scrolling -----------------------------------------------------------
  void SetScrollX(int Value);
  void SetScrollY(int Value);
  void ScrollIntoView(int Col, int Row);

  // --- Painting and repaint requests (none erases the background) ------------
  TPoint RedrawCell(int Col, int Row);
  TColor CellColor(int Col, int Row) const;
  // The cells with the grid lines at their top and left edges, and all below
  // and right of them.
  void InvalidateCells() {
    InvalidateRect(Rect(FLayout.GutterPixels - 2, FLayout.HeaderHeight - 2, ClientWidth(), ClientHeight()), false);
  }
  void InvalidateHeader() { InvalidateRect(Rect(0, 0, ClientWidth(), FLayout.HeaderHeight), false); }
  void InvalidateGutter() {
    InvalidateRect(Rect(0, FLayout.HeaderHeight, FLayout.GutterPixels, ClientHeight()), false);
  }
  void InvalidateFromX(int Left) { InvalidateRect(Rect(Left, 0, ClientWidth(), ClientHeight()), false); }
  void InvalidateFromY(int Top) { InvalidateRect(Rect(0, Top, ClientWidth(), ClientHeight()), false); }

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

private:
  friend class TvxSmartInplace;  // its edits are the user's actions (EditorTextChanged)

  // Program code runs from here on: the grid counts as in use meanwhile, so
  // that a handler deleting it does not free it under its own feet. Nothing
  // is raised or told once the grid is on its way out.
  struct TInUse {
    explicit TInUse(int& Depth) : FDepth(Depth) { ++FDepth; }
    ~TInUse() { --FDepth; }
    TInUse(const TInUse&) = delete;
    TInUse& operator=(const TInUse&) = delete;
    int& FDepth;
  };
  template <class Event, class... A>
  void Raise(const Event& E, A&&... Args) {
    if (!E || FRetired) return;
    TInUse Busy(FInUse);
    E(this, std::forward<A>(Args)...);
  }
  template <class F>
  void Tell(F&& Notice) {
    if (!FListener || FRetired) return;
    TInUse Busy(FInUse);
    Notice(*FListener);
  }
  void RaiseRowInserted(int Row);
  void RaiseRowDeleted(int Row);
  bool InUse() const;
  void Retire();

  // Row height as the formulas use it: DefRowHeight, or 1 when that is below 1.
  int RowStep() const { return FDefRowHeight > 0 ? FDefRowHeight : 1; }
  // Whether row Row lies wholly above or below the cell area, as most
  // written cells do: their redraw needs nothing more.
  bool RowOutsideView(int Row) const {
    const std::int64_t RowTop = std::int64_t(Row) * RowStep() + FLayout.HeaderHeight - FLayout.ScrollY;
    return RowTop - 1 >= FLayout.CellArea.Bottom || RowTop + RowStep() <= FLayout.CellArea.Top;
  }
  int FirstVisibleCol() const { return FColumns->FirstVisible(); }
  int LastVisibleCol() const { return FColumns->LastVisible(); }
  int NextVisibleCol(int Start) const { return FColumns->NextVisible(Start); }
  int PrevVisibleCol(int Start) const { return FColumns->PrevVisible(Start); }
  bool HasCurrentCell() const { return CellExists(FNav.CurCol(), FNav.CurRow()); }
  TGridShape Shape() const { return {ColCount(), RowCount()}; }

  // Columns' notices (SmartGrid.cpp, Navigation.cpp, Painting.cpp, Layout.cpp)
  int NewColumnWidth() const override;
  TColor NewColumnColor() const override;
  const TFont& NewColumnFont() const override;
  void ColumnsChanged() override;
  void ColumnChanged(int Index) override;
  void ColumnExtentsChanged() override;
  void ColumnVisibilityChanging(int Index) override;
  void ColumnWidthChanged(int Index, int OldWidth, int NewWidth) override;
  void ColumnSetChanged() override;
  int MeasureText(const std::string& Text) const override;
  unsigned MeasureGeneration() const override { return FFontGeneration; }
  void CellsEditedOutside() override { FUndo.CellsEditedOutside(); }

  // The cells as the program and the user change them (CellEdits.cpp), and
  // the cell store's notices (Painting.cpp, Navigation.cpp)
  bool CellExists(int ACol, int ARow) const {
    return ACol >= 0 && ACol < ColCount() && ARow >= 0 && ARow < RowCount();
  }
  bool BeyondLastCell(int ACol, int ARow) const;
  bool ColumnIs(int Index, int ID) const;
  int ColumnIndexOf(int ID) const;
  void WriteExistingCell(int ACol, int ARow, const std::string& Value, bool ByUser);
  void WriteAsked(int ACol, int ARow, const std::string& Value);
  bool StoreRecorded(int ACol, int ARow, const std::string& Value, bool ByUser);
  void TextStored(int Col, int Row) final;
  void ShowStoredText(int Col, int Row);
  void RowsInserted(int Row, int Count) final;
  void RowsRemoved(int Row, int Count) final;
  void RowCountChanged() final;
  void ColumnCountChanged() final;

  // Layout (Layout.cpp; the pass itself is LayoutPass.cpp)
  int EffectiveHeaderLines() const;
  TLayoutInput LayoutInput();
  void ApplyLayout(const TLayoutResult& Result);
  void StoreLayout(const TGridLayout& Layout);
  void ForgetSizingColIfGone();
  void ResizeColumnTo(int X);

  // Header blocks (HeaderBlocks.cpp)
  void BuildHeaderInfos();
  void MakeHeaderInfos() const;
  void ClearHeaderInfos() const;
  std::vector<const THeaderInfo*> HeaderBlocksOver(int Col) const;

  // Painting (Painting.cpp)
  void InvalidateColumn(int Index);
  bool PaintCells(const TGridGeometry& G, const TRect& Area);
  bool DrawCell(const TGridGeometry& G, int Col, int Row, const TRect& Area);
  void PrepareCellCanvas(int Col, int Row);
  bool ColumnsSame(unsigned Since) const { return FColumnSetChanges == Since; }
  TPoint DrawCellText(const std::string& S, const TRect& R, THorzAlign HAlign, TVertAlign VAlign, bool KeepEndVisible);
  void DrawBlockText(const std::string& S, const TRect& R, THorzAlign HAlign, TVertAlign VAlign);
  void DrawHeaderBlock(const TRect& R, const std::string& S, const TFont& AFont, const TOnDrawHeaderEvent& Event);
  void DrawGutter(const TGridGeometry& G, const TRect& Dirty);
  void DrawPointer(const TRect& GutterBlock);
  void DrawHeader(const TGridGeometry& G, const TRect& Dirty);
  void DrawFooter(const TGridGeometry& G, const TRect& Dirty);
  void DrawBlockIn(const TRect& Dirty, const TRect& R, const TFont& AFont, const TOnDrawHeaderEvent& Event);
  void FillOutside(const TGridGeometry& G);
  bool ShowsSelectionFrame() const;
  void DrawSelectionFrame(const TGridGeometry& G);
  // The lines of a header, gutter or footer text: separated by ";".
  static std::vector<std::string> BlockLines(const std::string& S);

  // The accessible table (Accessibility.cpp): visible columns only, counted
  // from the first; rows as they are.
  int AccessibleRowCount() const override;
  int AccessibleColumnCount() const override;
  std::string AccessibleCellText(int Row, int Column) const override;
  std::string AccessibleColumnHeader(int Column) const override;
  std::string AccessibleRowHeader(int Row) const override;
  TRect AccessibleCellRect(int Row, int Column) const override;
  TPoint AccessibleCellAt(TPoint ClientPos) const override;
  TRect AccessibleSelection() const override;
  TPoint AccessibleCurrentCell() const override;
  bool AccessibleCellEditable(int Row, int Column) const override;
  TWinControl* AccessibleEditor() const override;
  int AccessibleColumnOf(int Col) const;
  int GridColumnOf(int AccessibleColumn) const;
  // Asked for each stored cell once the caller has seen that someone listens:
  // a lookup and four comparisons, inline.
  void AnnounceCellChanged(int Col, int Row) { FAccessibleChanges.Changed(Row, FPositions.VisibleNumberOf(Col)); }

  // Tooltips for clipped texts (ClippedTextHints.cpp)
  bool CellHint(THintInfo& Info);
  bool HeaderHint(THintInfo& Info);
  bool FooterHint(THintInfo& Info);

  // Scrolling (Scrolling.cpp). Every change of the scroll positions goes
  // through ScrollTo; who asks decides how a position is limited and what
  // follows the move.
  enum class TScrollRule {
    Bar,       // a bar's message: vertical positions on whole rows; only a move sets the bar and moves the view
    Wheel,     // the wheel, in pixels; only a move sets the bar and moves the view
    Program,   // SetScrollX, SetScrollY, a cell brought into view along one axis: vertical positions on
               // whole rows; the bar is set and the band repainted even where the limit keeps the position
    IntoView,  // a cell brought into view along both axes: both bars set, all repainted
    Layout,    // the positions the layout pass left; it sets the bars itself
    Home,      // back to the start before a layout pass (the columns changed, FitToWidth switched)
  };
  void ScrollTo(const TScrollTarget& To, TScrollRule Rule);
  int ScrollPosition(int Bar, std::int64_t Value, TScrollRule Rule) const;
  void ScrollByBar(int Bar, int Code, int Pos);
  void MoveView(int OldX, int OldY);
  bool AtVerticalEnd(int ScrollY) const;
  void InvalidateEndFill(int OldY, int CW, int CH);

  // Navigation (Navigation.cpp): the funnel that applies the navigation
  // state's transitions and runs their side effects, each kind of move
  // through the same steps in the same order: caret and editor hidden, typed
  // text ended, the cell scrolled into view, the changed area repainted, the
  // move notified.
  void MoveCurrentCell(int Col, int Row, TSelect How, const TRect& Range = {}, TPoint End = {});
  void ExtendTo(int Col, int Row, TExtend How);
  void RepaintSelection(const TSelectionChange& Change);
  void ClampCurrentCell();
  void StepOntoAppendedRow();
  int HomeCol(int From) const;
  int EndCol(int From) const;
  int LeftOf(int From) const;
  int RightOf(int From) const;
  void JumpToBlockEdge(int DCol, int DRow, bool Extend);
  bool Filled(int Col, int Row) const;
  int JumpCol(int From, int Row, int Step) const;
  int JumpRow(int Col, int From, int Step) const;

  // Mouse (Mouse.cpp)
  void SetCursorFromZone(int X, int Y);
  void BeginDrag(TDragMode Mode);

  // Keyboard (Keyboard.cpp)
  void TableKey(Word Key, TShiftState Shift);
  bool SpreadsheetKey(Word Key, TShiftState Shift);

  // Editing (Editing.cpp): typing, Enter, the editor, the row commands
  void TypeCharacter(TUTF8Char& Key);
  bool TakeTypedCharacter(const TUTF8Char& Key);
  void WriteTypedText();
  bool IsCurrentCell(int Col, int Row) const;
  void OpenEditorOnCurrentCell();
  void EditCurrentCell();
  void PressEnter();
  void StepBack();
  void InsertRowAtCurrentCell();
  void DeleteCurrentRow();
  void ReportRowThenSettle(bool Inserted, int Row);
  void MoveDown();
  void MoveUp();
  bool RowIsEmpty(int Row) const;

  // The editor's side (Inplace.cpp)
  void EditorTextChanged(int Col, int Row, const std::string& Text);
  // The open editor follows its cell through every change of the layout and
  // of the scroll position.
  void PlaceEditor();

  // Input methods (InputMethod.cpp)
  void TypeCommittedText(const std::vector<TUTF8Char>& Characters);
  void ShowPreEdit(const std::string& PreEdit, std::size_t Cursor);
  void DrawPreEdit();

  // Bulk edits (BulkEdits.cpp), undo and redo among them
  TUndoPlace Place() const { return FNav.Place(); }
  void Replay(bool Back);
  void ApplyStep(const TUndoStep& Step, std::uint64_t Stamp, int& ColumnHint);
  bool ChangeRowsAsUser(TUndoStep::TKind Change, int Row);
  void RecordRowTexts(int Row);
  void RestorePlace(const TUndoPlace& P);
  void ClearSelection();
  std::optional<std::string> SelectionText() const;
  int NextRowWithVisibleText(const TRect& Range, int From) const;
  void ClearVisibleSelection();
  void FillFromSource();
  void FillFromCurrentCell(std::string Text, bool Down);

  void RegisterCursors();

  // Layout fields
  TGridLayout FLayout;
  std::optional<TScrollBars> FBarsShowing;  // the bars ShowScrollBars is showing, while it is
  int FSizingCol = -1;
  int FSizingColumnID = -1;  // the column SizingCol named when it was set
  int FLineStep = GridDefault::DefRowHeight;
  int FPageStep = 5 * GridDefault::DefRowHeight;

  // Published fields
  bool FAutoAddRow = false;
  int FDefRowHeight = GridDefault::DefRowHeight;
  int FDefColWidth = GridDefault::DefColWidth;
  bool FFlat = GridDefault::Flat;
  int FHeaderLine = GridDefault::HeaderLine;
  mutable TList<THeaderInfo> FHeaderInfos;
  mutable bool FHeaderInfosStale = false;
  mutable std::vector<std::vector<const THeaderInfo*>> FHeaderLineBlocks;  // by the line each begins on, left to right
  bool FUpdating = false;
  TColor FColor = GridDefault::Color;
  TColor FAlternateColor = GridDefault::AlternateColor;
  TColor FGridColor = GridDefault::GridColor;
  bool FShowGrid = GridDefault::ShowGrid;
  TColor FHeaderColor = GridDefault::HeaderColor;
  TColor FHeaderLightColor = GridDefault::HeaderLightColor;
  TColor FHeaderDarkColor = GridDefault::HeaderDarkColor;
  TColor FSelectionColor = GridDefault::SelectionColor;
  std::unique_ptr<TFont> FHeaderFont;
  std::unique_ptr<TFont> FGutterFont;
  TGutterKind FGutterKind = GridDefault::GutterKind;
  int FGutterWidth = GridDefault::GutterWidth;
  bool FFitToWidth = false;
  bool FAutoColWidth = false;
  bool FReadOnly = false;
  std::unique_ptr<TvxSmartColumns> FColumns;
  // The cells' texts and the row count: the grid's own store over the
  // columns, read and changed only through its interface.
  std::unique_ptr<TCellStore> FCells;
  std::unique_ptr<TvxSmartInplace> FInplace;

  // Navigation state: written only through its transitions, by the funnel
  // (Navigation.cpp) and the mouse.
  TNavigationState FNav;

  std::unique_ptr<TStringList> FGutterStrings;
  bool FShowFooter = false;
  bool FClippedTextHints = GridDefault::ClippedTextHints;
  bool FSpreadsheetKeys = GridDefault::SpreadsheetKeys;

  // The text an input method is composing, shown in the current cell.
  std::string FPreEdit;
  std::size_t FPreEditCursor = 0;
  std::unique_ptr<TFont> FFooterFont;
  bool FEnabled = GridDefault::Enabled;
  bool FAutoFillRight = false;
  bool FAutoFillDown = false;

  // The columns (by collection ID) that the typed text and the open editor
  // belong to: when code moves or removes them, the typing and the edit end.
  int FTypedColumnID = -1;
  int FEditColumnID = -1;
  int FEditSession = 0;  // counts the editor's openings: each is one action

  // The user's actions, to undo and redo. A change of the rows made by the
  // user (a row command, an undo) is marked, so the history stays: one made
  // by code clears it, since the positions it holds no longer hold.
  TUndoHistory FUndo{GridDefault::UndoLimit};
  bool FUserShapeChange = false;
  // The write the store is doing for the grid, as its notice records it: the
  // user's or the program's, and the text it replaced, on its way into the history.
  bool FUserWrite = false;
  std::string FReplacedText;
  // The cell typed into: its redraw after the write is the typing's, once it
  // is in view, with the caret after its text.
  TPoint FTypedCell{-1, -1};

  TGridListener* FListener = nullptr;
  int FInUse = 0;         // program code is running from inside the grid
  bool FRetired = false;  // deleted while in use: freed once back in the event loop
  TAccessibleCellChanges FAccessibleChanges{this};  // told to assistive technology after the event

  // Caches that answer geometry and measuring quickly; never part of the state.
  TColumnPositions FPositions;
  mutable std::unique_ptr<TCanvas> FMeasureCanvas;  // in the grid's font: automatic widths
  unsigned FFontGeneration = 1;
  int FLayoutDepth = 0;  // layout passes running, one inside another: the host hears of the outermost
  unsigned FColumnSetChanges = 0;  // columns added, removed, moved or shown/hidden: counted for paints under change
  unsigned FWidthChanges = 0;      // widths written, also by the layout
  bool FPainting = false;  // inside Paint: a cell written meanwhile is repainted, not drawn at once
};

// Registers the grid's classes and published properties for form descriptions.
void RegisterSmartGridClasses();
