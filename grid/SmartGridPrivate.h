// The grid's private implementation: its state (the published properties'
// fields, the owners of the cells, the navigation state and the layout, the
// undo history, the caches) and the steps its operations are made of. Only
// the grid's own source files include this header; SmartGrid.h shows the
// interface alone and reaches all of this through one pointer (D). The
// grid's public members keep their bodies in the concern's file and reach
// the state through D; the steps here reach the public side through Q.
//
// What each file may touch is listed in grid/README.md: the navigation
// state changes only through its transitions (Navigation.cpp, Mouse.cpp),
// the scroll positions only through ScrollTo (Scrolling.cpp), the cells only
// through the store's interface (CellEdits.cpp for the user's and the
// program's writes), and painting reads state without writing any that
// input reads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Accessibility.h"
#include "CellStore.h"
#include "ColumnPositions.h"
#include "Geometry.h"
#include "GridTypes.h"
#include "IntRange.h"
#include "NavigationState.h"
#include "SmartGrid.h"
#include "SourceCellStore.h"
#include "UndoHistory.h"

struct TLayoutInput;
struct TLayoutResult;

// What a key does, found before it is done: KeyDown runs it, AnswersKey only
// asks whether there is one.
using TKeyCommand = std::function<void()>;

// Who asks for a change of the scroll positions (ScrollTo, Scrolling.cpp):
// each decides how a position is limited and what follows the move.
enum class TScrollRule {
  Bar,       // a bar's message: vertical positions on whole rows; only a move sets the bar and moves the view
  Wheel,     // the wheel, in pixels; only a move sets the bar and moves the view
  Program,   // SetScrollX, SetScrollY, a cell brought into view along one axis: vertical positions on
             // whole rows; the bar is set and the band repainted even where the limit keeps the position
  IntoView,  // a cell brought into view along both axes: both bars set, all repainted
  Layout,    // the positions the layout pass left; it sets the bars itself
  Home,      // back to the start before a layout pass (the columns changed, FitToWidth switched)
};

class TvxSmartGridPrivate final : public TColumnsObserver, public TSourceNotices, public TAccessibleTable {
public:
  explicit TvxSmartGridPrivate(TvxSmartGrid& Grid);
  TvxSmartGridPrivate(const TvxSmartGridPrivate&) = delete;
  TvxSmartGridPrivate& operator=(const TvxSmartGridPrivate&) = delete;

  TvxSmartGrid& Q;  // the grid whose state this is

  // The counts and tests the steps ask at every turn, inline here.
  int ColCount() const { return FColumns->Count(); }
  int RowCount() const { return FCells->RowCount(); }
  bool ActsEnabled() const { return FEnabled && Q.WindowEnabled(); }
  TGridGeometry Geometry() const { return GeometryOf(FLayout); }
  // The geometry of another layout of the grid (Layout must outlive it).
  TGridGeometry GeometryOf(const TGridLayout& Layout) const {
    return TGridGeometry(Layout, FPositions, RowCount(), RowStep(), FGutterWidth, FShowFooter);
  }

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
    E(&Q, std::forward<A>(Args)...);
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
  bool RowOutsideView(int Row) const { return ::RowOutsideView(FLayout, RowStep(), Row); }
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
  // the cell store's notices (Painting.cpp, Navigation.cpp, Sorting.cpp)
  bool CellExists(int ACol, int ARow) const { return ACol >= 0 && ACol < ColCount() && ARow >= 0 && ARow < RowCount(); }
  // The same as one unsigned test a side (a negative row count holds no row).
  bool InsideCells(int ACol, int ARow) const {
    return unsigned(ACol) < unsigned(ColCount()) && unsigned(ARow) < unsigned(std::max(RowCount(), 0));
  }
  bool BeyondLastCell(int ACol, int ARow) const;
  bool ColumnIs(int Index, int ID) const;
  int ColumnIndexOf(int ID) const;
  void WriteExistingCell(int ACol, int ARow, const std::string& Value, bool ByUser);
  void WriteAsked(int ACol, int ARow, const std::string& Value);
  bool StoreRecorded(int ACol, int ARow, const std::string& Value, bool ByUser);
  void TextStored(int Col, int Row) final;
  void TextsStored(int Col, int Row, int Count) final;
  void TellHistory(int Col, int Row);
  void StoreBlock(int Col, int Row, TWide Width, TWide Height, const std::function<TColumnTexts(int)>& ColumnTexts);
  // A stored text shows at once, unless a bulk operation repaints at its end
  // or the typing draws the cell itself; most written rows lie outside the
  // view, and mostly nobody listens for the accessible table's changes.
  void ShowStoredText(int Col, int Row) {
    if (!FUpdating && !RowOutsideView(Row) && !(Col == FTypedCell.X && Row == FTypedCell.Y)) Q.RedrawCell(Col, Row);
    if (AccessibilityListening()) AnnounceCellChanged(Col, Row);
  }
  void RowsInserted(int Row, int Count) final;
  void RowsRemoved(int Row, int Count) final;
  void RowCountChanged() final;
  void RowsReordered(const std::vector<int>& Order) final;
  void ColumnCountChanged() final;

  // The grid on a data source (DataSource.cpp): the store swapped, and the
  // notices of a store over a source
  void ShowSource(TCellSource* Value);
  void ClearOwnTexts();
  void CellsChangedElsewhere(int FirstCol, int FirstRow, int LastCol, int LastRow) final;
  void CellsToRepaint(int FirstCol, int FirstRow, int LastCol, int LastRow) final;
  void RowsInsertedElsewhere(int Row, int Count) final;
  void RowsRemovedElsewhere(int Row, int Count) final;
  void RowsMovedElsewhere(int Row, int Count, int To) final;
  std::vector<int> RowsToFollow() final;
  void RowsRearranged(const std::vector<int>& Followed, const std::vector<int>& NewRows) final;
  void StoreReset() final;
  void SourceError(int Col, int Row, const std::string& Message) final;
  void SourceGone() final;
  template <class F>
  void FollowRowsElsewhere(F&& NewRowOf, int GoneTo);
  void InvalidateRange(int FirstCol, int FirstRow, int LastCol, int LastRow);

  // Layout (Layout.cpp; the pass itself is LayoutPass.cpp)
  int EffectiveHeaderLines() const;
  TLayoutInput LayoutInput();
  void ApplyLayout(const TLayoutResult& Result);
  void StoreLayout(const TGridLayout& Layout);
  void ForgetSizingColIfGone();
  void ResizeColumnTo(int X);
  int MeasureShownRows(int Index) const;

  // Header blocks (HeaderBlocks.cpp)
  void HeaderTitlesChanged();
  void MakeHeaderInfos() const;
  void ClearHeaderInfos() const;
  std::vector<const THeaderInfo*> HeaderBlocksOver(int Col) const;

  // A sort key as the header shows it: its direction, and its place among
  // several keys (from 1; 0 when it is the only one).
  struct TSortMark {
    bool Ascending;
    int Number;
  };
  struct TSortMarkOf {
    const THeaderInfo* Block;
    TSortMark Mark;
  };

  // Painting (Painting.cpp)
  void InvalidateColumn(int Index);
  bool PaintPanes(const TGridGeometry& G, const TRect& V, const TRect& Dirty);
  bool PaintCells(const TGridGeometry& G, const TRect& Area, TPart Cols, TPart Rows);
  bool DrawCell(const TGridGeometry& G, int Col, int Row, const TRect& Area);
  void PrepareCellCanvas(int Col, int Row);
  bool ColumnsSame(unsigned Since) const { return FColumnSetChanges == Since; }
  TPoint DrawCellText(const std::string& S, const TRect& R, THorzAlign HAlign, TVertAlign VAlign, bool KeepEndVisible);
  void DrawBlockText(const std::string& S, const TRect& R, THorzAlign HAlign, TVertAlign VAlign);
  void DrawHeaderBlock(const TRect& R, const std::string& S, const TFont& AFont, const TOnDrawHeaderEvent& Event,
                       const TSortMark* Mark = nullptr);
  int SortMarkRoom(const TRect& R, const TSortMark& Mark) const;
  void DrawSortMark(const TRect& R, const TSortMark& Mark);
  void DrawGutter(const TGridGeometry& G, const TRect& Dirty);
  void DrawPointer(const TRect& GutterBlock);
  void DrawHeader(const TGridGeometry& G, const TRect& Dirty);
  void DrawFooter(const TGridGeometry& G, const TRect& Dirty);
  void DrawBlockIn(const TRect& Dirty, const TRect& R, const TFont& AFont, const TOnDrawHeaderEvent& Event);
  void FillOutside(const TGridGeometry& G);
  bool ShowsSelectionFrame() const;
  void DrawFrozenEdges(const TGridGeometry& G);
  void DrawSelectionFrame(const TGridGeometry& G, const TRect& V);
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
  void ScrollTo(const TScrollTarget& To, TScrollRule Rule);
  int ScrollPosition(int Bar, std::int64_t Value, TScrollRule Rule) const;
  void ScrollByBar(int Bar, int Code, int Pos);
  void MoveView(int OldX, int OldY);
  bool AtVerticalEnd(int ScrollY) const;
  void InvalidateEndFill(int OldY, int CW, int CH);
  void InvalidateFramesAcrossFrozenEdges(int OldX, int OldY);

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
  bool TakesKeys() const;
  TKeyCommand KeyCommand(Word Key, TShiftState Shift);
  TKeyCommand TableKeyCommand(Word Key, TShiftState Shift);
  TKeyCommand SpreadsheetKeyCommand(Word Key, TShiftState Shift);
  Word LogicalKey(Word Key) const;

  // Editing (Editing.cpp): typing, Enter, the editor, the row commands
  void TypeCharacter(TUTF8Char& Key);
  bool TakeTypedCharacter(const TUTF8Char& Key);
  void WriteTypedText();
  bool IsCurrentCell(int Col, int Row) const;
  bool TakesUserEdits(int Col, int Row) const;
  bool Editable(int Col, int Row) const;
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
  bool RemoveSourceRowAsUser(int Row);
  int RestoreRowAsUser(const TRemovedRow& Removed, int Row);
  void RestorePlace(const TUndoPlace& P);
  void ClearSelection();
  bool PastSourceWrites(const TRect& Range) const;
  std::optional<std::string> SelectionText() const;
  enum class TColumnsWalked { All, Visible };
  int NextRowWithText(const TRect& Range, int From, TColumnsWalked Columns) const;
  void ClearVisibleSelection();
  void PasteText(const std::string& Text);
  void FillFromSource();
  void FillFromCurrentCell(std::string Text, bool Down);

  // Sorting (Sorting.cpp)
  struct TSortKeyOf {
    int ColumnID;  // the column's ID, which stays with it wherever code moves it
    bool Ascending;
    friend bool operator==(const TSortKeyOf&, const TSortKeyOf&) = default;
  };
  bool SortBy(std::vector<TSortKeyOf> Keys);
  bool SortInStore(std::vector<TSortKeyOf> Keys);
  std::vector<TSortColumn> SortColumnsOf(const std::vector<TSortKeyOf>& Keys) const;
  std::vector<TSortKeyOf> ClickedSortKeys(int Col, bool Further) const;
  int RowsToSort() const;
  std::vector<int> SortedOrder(const std::vector<TSortColumn>& Keys) const;
  void ReorderRowsAsUser(const std::vector<int>& Order, std::vector<TSortKeyOf> Keys);
  bool ReplayReorder(const std::string& Recorded);
  void FollowRows(const std::vector<int>& Positions);
  TUndoPlace FollowedPlace(const TUndoPlace& P, const std::vector<int>& Positions) const;
  void PressHeaderForSort(TMouseButton Button, int X, int Y);
  void ReleaseHeaderForSort(TShiftState Shift, int X, int Y);
  const THeaderInfo* HeaderBlockAt(int X, int Y) const;
  const THeaderInfo* SortBlockOf(int Col) const;
  std::vector<TSortMarkOf> SortMarks() const;

  void RegisterCursors();

  // --- The published properties' fields --------------------------------------
  bool FEnabled = GridDefault::Enabled;
  bool FAutoAddRow = false;
  bool FAutoFillDown = false;
  bool FAutoFillRight = false;
  int FDefRowHeight = GridDefault::DefRowHeight;
  int FDefColWidth = GridDefault::DefColWidth;
  bool FFlat = GridDefault::Flat;
  TColor FColor = GridDefault::Color;
  TColor FAlternateColor = GridDefault::AlternateColor;
  TColor FGridColor = GridDefault::GridColor;
  bool FShowGrid = GridDefault::ShowGrid;
  int FHeaderLine = GridDefault::HeaderLine;
  TColor FHeaderColor = GridDefault::HeaderColor;
  TColor FHeaderLightColor = GridDefault::HeaderLightColor;
  TColor FHeaderDarkColor = GridDefault::HeaderDarkColor;
  std::unique_ptr<TFont> FHeaderFont;
  std::unique_ptr<TFont> FFooterFont;
  TColor FSelectionColor = GridDefault::SelectionColor;
  bool FFitToWidth = false;
  bool FAutoColWidth = false;
  bool FReadOnly = false;
  TGutterKind FGutterKind = GridDefault::GutterKind;
  int FGutterWidth = GridDefault::GutterWidth;
  std::unique_ptr<TFont> FGutterFont;
  std::unique_ptr<TStringList> FGutterStrings;
  bool FShowFooter = false;
  int FFixedCols = GridDefault::FixedCols;
  int FFixedRows = GridDefault::FixedRows;
  bool FClippedTextHints = GridDefault::ClippedTextHints;
  bool FSpreadsheetKeys = GridDefault::SpreadsheetKeys;
  TBiDiMode FBiDiMode = GridDefault::BiDiMode;
  bool FSortOnHeaderClick = false;

  // --- The owners of the state -----------------------------------------------
  std::unique_ptr<TvxSmartColumns> FColumns;
  // The cells' texts and the row count: the grid's own store over the
  // columns, read and changed only through its interface.
  std::unique_ptr<TCellStore> FCells;
  // The store over the program's data source while it shows one (FCells
  // itself); null while the grid shows its own cells.
  TSourceCellStore* FSource = nullptr;
  // Stores over sources let go of while a call of theirs ran: freed with the grid.
  std::vector<std::unique_ptr<TCellStore>> FLetGoStores;
  // The navigation state: written only through its transitions, by the
  // funnel (Navigation.cpp) and the mouse.
  TNavigationState FNav;
  // The bands, scroll positions and limits the last layout pass left; the
  // positions written only through ScrollTo.
  TGridLayout FLayout;
  std::unique_ptr<TvxSmartInplace> FInplace;

  // --- Layout ----------------------------------------------------------------
  std::optional<TScrollBars> FBarsShowing;  // the bars ShowScrollBars is showing, while it is
  int FSizingCol = -1;
  int FSizingColumnID = -1;  // the column SizingCol named when it was set
  int FLineStep = GridDefault::DefRowHeight;
  int FPageStep = 5 * GridDefault::DefRowHeight;
  int FLayoutDepth = 0;  // layout passes running, one inside another: the host hears of the outermost

  // --- Header blocks, built when next asked for after a change ---------------
  mutable TList<THeaderInfo> FHeaderInfos;
  mutable bool FHeaderInfosStale = false;
  mutable std::vector<std::vector<const THeaderInfo*>> FHeaderLineBlocks;  // by the line each begins on, left to right

  // --- Editing ---------------------------------------------------------------
  // The columns (by collection ID) that the typed text and the open editor
  // belong to: when code moves or removes them, the typing and the edit end.
  int FTypedColumnID = -1;
  int FEditColumnID = -1;
  int FEditSession = 0;  // counts the editor's openings: each is one action
  // The cell typed into: its redraw after the write is the typing's, once it
  // is in view, with the caret after its text.
  TPoint FTypedCell{-1, -1};
  // The text an input method is composing, shown in the current cell.
  std::string FPreEdit;
  std::size_t FPreEditCursor = 0;
  bool FUpdating = false;  // a bulk edit or a move under way: nothing paints, the end repaints once
  bool FPainting = false;  // inside Paint: a cell written meanwhile is repainted, not drawn at once

  // --- The user's actions, to undo and redo ----------------------------------
  // A change of the rows made by the user (a row command, an undo) is
  // marked, so the history stays: one made by code clears it, since the
  // positions it holds no longer hold.
  TUndoHistory FUndo{GridDefault::UndoLimit, GridLimits::UndoMemory, GridLimits::UndoProgramWrites};
  bool FUserShapeChange = false;
  // The rows a replayed reorder moved, old to new: a redo's place follows them.
  std::vector<int> FReplayedPositions;
  // The write the store is doing for the grid, as its notice records it: the
  // user's or the program's, and the text it replaced, on its way into the history.
  bool FUserWrite = false;
  std::string FReplacedText;

  // --- Sorting ----------------------------------------------------------------
  std::vector<TSortKeyOf> FSortKeys;  // the last sort's, which the header shows
  int FSortPressColumnID = -1;        // the column whose own header block the left button went down on

  // --- Who hears of the grid, and its life -----------------------------------
  TGridListener* FListener = nullptr;
  int FInUse = 0;                                 // program code is running from inside the grid
  bool FRetired = false;                          // deleted while in use: freed once back in the event loop
  TAccessibleCellChanges FAccessibleChanges{&Q};  // told to assistive technology after the event

  // --- Caches for quick geometry and measuring; never part of the state -----
  TColumnPositions FPositions{nullptr};
  mutable std::unique_ptr<TCanvas> FMeasureCanvas;  // in the grid's font: automatic widths
  unsigned FFontGeneration = 1;
  unsigned FColumnSetChanges = 0;  // columns added, removed, moved or shown/hidden: counted for paints under change
  unsigned FWidthChanges = 0;      // widths written, also by the layout
};
