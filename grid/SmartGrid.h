// TvxSmartGrid: a custom-drawn grid of text cells with merged multi-line
// headers, a gutter, a footer, a selection with a fill handle, in-place
// editing and a tab-separated clipboard.
//
// The class spans several source files, one per concern: SmartGrid.cpp
// (construction, properties, notifications), CellStore.cpp (counts and cells),
// Layout.cpp (geometry and hit tests), HeaderBlocks.cpp, Painting.cpp,
// Scrolling.cpp, and the input handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ColumnPositions.h"
#include "Controls.h"
#include "Graphics.h"
#include "SmartColumns.h"
#include "SmartInplace.h"

enum TGutterKind { gkNone, gkBlank, gkPointer, gkNumber, gkString };

// One merged header block: its text and the columns (Left..Right) and header
// lines (Top..Bottom) it covers, all inclusive.
struct THeaderInfo {
  std::string Str;
  TRect Rc;
};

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

class TvxSmartGrid : public TCustomPanel {
public:
  explicit TvxSmartGrid(TComponent* AOwner);
  ~TvxSmartGrid() override;

  // --- Published properties ------------------------------------------------
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  int ColCount() const { return FColumns->Count(); }
  void SetColCount(int Value);
  int RowCount() const { return FRowCount; }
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
  std::string ReadCell(int ACol, int ARow) const;
  std::string Cells(int ACol, int ARow) const;  // raises "Cell Index out of bound."
  void SetCells(int ACol, int ARow, const std::string& Value) { WriteCell(ACol, ARow, Value, false); }
  void WriteCell(int ACol, int ARow, const std::string& Value, bool ByUser);
  void InsertRow(int ARow);
  void DeleteRow(int ARow);

  // --- Notifications and repaint requests ----------------------------------
  void NotifyColRowChanged();
  void InvalidateCells();
  void InvalidateHeader();
  void InvalidateGutter();
  void InvalidateColumn(int Index);
  void ColumnsChanged();
  void InvalidateFromX(int Left);
  void InvalidateFromY(int Top);

  // --- Layout and geometry -------------------------------------------------
  virtual void UpdateScrollBar(int Bar, int RangeMax, int Pos, unsigned Mask);
  virtual void ShowScrollBars(bool Horz, bool Vert);
  virtual void UpdateLayout();
  int MeasureColumnWidth(int Index);
  int ColumnLeft(int Index) const;
  int VisibleColumnsWidth() const;
  TRect CellRect(int Col, int Row) const;
  TRect ContentToClient(const TRect& R) const;
  // ContentToClient(CellRect(...)), computed wide: right also for rows
  // whose content position lies beyond the int range.
  TRect CellClientRect(int Col, int Row) const;
  TRect RangeClientRect(const TRect& Range) const;
  TPoint CellAtPos(int X, int Y) const;
  int ColumnAtX(int X) const;
  int RowAtY(int Y) const;
  TRect FooterCellRect(int Col) const;
  TRect HeaderBlockRect(const THeaderInfo& B) const;
  void ChangeSelection(const TRect& NewSelection, bool Force);
  void HideCaretAndEditor();
  void BuildHeaderInfos();

  // --- Scrolling -----------------------------------------------------------
  void SetScrollX(int Value);
  void SetScrollY(int Value);
  void ScrollIntoView(int Col, int Row);

  // --- Painting ------------------------------------------------------------
  TPoint RedrawCell(int Col, int Row);
  TColor CellColor(int Col, int Row) const;

  // --- Read-only view of the grid's state ----------------------------------
  int SizingCol() const { return FSizingCol; }
  int GutterPixels() const { return FGutterPixels; }
  int HeaderHeight() const { return FHeaderHeight; }
  int ColumnsWidth() const { return FColumnsWidth; }
  int RowsHeight() const { return FRowsHeight; }
  int UsedWidth() const { return FUsedWidth; }
  int UsedHeight() const { return FUsedHeight; }
  int FooterTop() const { return FFooterTop; }
  TRect CellArea() const { return FCellArea; }
  int ScrollX() const { return FScrollX; }
  int ScrollY() const { return FScrollY; }
  int MaxScrollX() const { return FMaxScrollX; }
  int MaxScrollY() const { return FMaxScrollY; }
  int LineStep() const { return FLineStep; }
  int PageStep() const { return FPageStep; }
  const TList<THeaderInfo>& HeaderInfos() const { return FHeaderInfos; }
  bool Updating() const { return FUpdating; }
  TvxSmartInplace& Inplace() const { return *FInplace; }
  int CurCol() const { return FCurCol; }
  int CurRow() const { return FCurRow; }
  int SelEndCol() const { return FSelEndCol; }
  int SelEndRow() const { return FSelEndRow; }
  TRect Selection() const { return FSelection; }
  TRect HandleRect() const { return FHandleRect; }
  TRect FillSource() const { return FFillSource; }
  unsigned char HandleCorner() const { return FHandleCorner; }
  const std::string& TypedText() const { return FTypedText; }
  bool Editing() const { return FEditing; }
  int ResizeCol() const { return FResizeCol; }
  int ResizeColLeft() const { return FResizeColLeft; }
  int DragIndex() const { return FDragIndex; }

  // Typing into the current cell.
  void KeyPress(TUTF8Char& Key) override;
  void ShowTypingCaret();

  // Mouse: the zone under a point (setting ResizeCol on a column border) and
  // the cursor each zone shows, which is also the mode a press acts in.
  int HitZone(int X, int Y);
  static constexpr TCursor ZoneCursors[7] = {crDefault, 105, 103, 104, 101, crHSplit, 102};
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  // Keyboard navigation, row commands and the clipboard.
  void KeyDown(Word& Key, TShiftState Shift) override;
  int FirstVisibleCol() const;
  int LastVisibleCol() const;
  int NextVisibleCol(int Start) const;
  int PrevVisibleCol(int Start) const;
  void ExtendSelection();
  void AfterMove();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  // Message handlers and hooks of the platform control.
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
  bool CMHintShow(THintInfo& Info) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CMFontChanged() override;

private:
  friend class TvxSmartColumn;
  friend class TvxSmartColumns;
  friend class TvxSmartInplace;

  // Row height as the formulas use it: DefRowHeight, or 1 when that is below 1.
  int RowStep() const { return FDefRowHeight > 0 ? FDefRowHeight : 1; }
  // The height of all rows in content pixels, computed wide.
  std::int64_t ContentHeight() const;
  // Content coordinates of a client point, computed wide.
  std::int64_t ContentX(int X) const;
  std::int64_t ContentY(int Y) const;
  int FirstColumnFrom(std::int64_t CX, int Limit) const;

  // Cells and the current cell under program changes
  bool CellExists(int ACol, int ARow) const;
  bool BeyondLastCell(int ACol, int ARow) const;
  void ClampCurrentCell();
  void LeaveCurrentCell();
  void RowsMoved(int ARow);
  bool ColumnIs(int Index, int ID) const;
  void ClearHeaderInfos();
  void RegisterCursors();
  void ColumnPositionsChanged() { FPositions.Invalidate(); }
  static void RemoveLastCharacter(std::string& S);

  // Layout steps
  struct TBars {
    bool Horz = false;
    bool Vert = false;
    friend bool operator==(const TBars&, const TBars&) = default;
  };
  int EffectiveHeaderLines() const;
  void ApplyAutoColWidths();
  void FitColumnsToWidth(int AvailWidth);
  TBars BarsNeededWith(TBars Shown) const;
  TBars SettledBars(TBars Decision) const;
  static int RoundUpToRow(std::int64_t M, int H);

  // Mouse steps
  void SelectAll();
  void SelectRowAt(int Y, TMouseButton Button, TShiftState Shift);
  void SelectColumnAt(int X, TMouseButton Button, TShiftState Shift);
  void PressCell(int X, int Y);
  void DragCells(int X, int Y);
  void DragFill(int X, int Y);
  void DragRows(int Y);
  void DragColumns(int X);
  void DragBorder(int X);
  void FillFromSource();

  // Keyboard steps
  int HomeCol(int From) const;
  int EndCol(int From) const;
  int LeftOf(int From) const;
  int RightOf(int From) const;
  void KeyDownCtrl(Word Key);
  void KeyDownShift(Word Key);
  void KeyDownPlain(Word Key);
  void MoveCurrentCell(int Col, int Row);
  void PressEnter();
  void StepThroughRange(bool Forward);
  void MoveDown();
  void MoveUp();
  bool RowIsEmpty(int Row) const;
  void ClearSelection();
  std::string SelectionText() const;
  void ClearVisibleSelection();

  // Painting steps
  void PaintCells();
  void DrawCell(int Col, int Row);
  TPoint DrawCellText(const std::string& S, const TRect& R, THorzAlign HAlign, TVertAlign VAlign, bool KeepEndVisible);
  void DrawBlockText(const std::string& S, const TRect& R, THorzAlign HAlign, TVertAlign VAlign);
  void DrawHeaderBlock(const TRect& R, const std::string& S, const TFont& AFont, const TOnDrawHeaderEvent& Event);
  void DrawGutter();
  void DrawPointer(const TRect& GutterBlock);
  void DrawHeader();
  void DrawFooter();
  void FillOutside();
  void DrawSelectionFrame();
  void VisibleRows(const TRect& Area, std::int64_t DY, int& First, int& Last) const;
  static TRect CellTextArea(const TRect& CellRect);
  const std::string& CellText(int Col, int Row) const;
  // The lines of a header, gutter or footer text: separated by ";".
  static std::vector<std::string> BlockLines(const std::string& S);

  // Tooltips for clipped texts
  bool CellHint(THintInfo& Info);
  bool HeaderHint(THintInfo& Info);
  bool FooterHint(THintInfo& Info);

  // Layout fields
  int FSizingCol = -1;
  int FGutterPixels = 0;
  int FHeaderHeight = 0;
  int FColumnsWidth = 0;
  int FRowsHeight = 0;
  int FUsedWidth = 200;
  int FUsedHeight = 200;
  int FFooterTop = 0;
  TRect FCellArea{0, 0, 0, 0};
  int FScrollX = 0;
  int FScrollY = 0;
  int FMaxScrollX = 0;
  int FMaxScrollY = 0;
  int FLineStep = 18;
  int FPageStep = 90;

  // Published fields
  bool FAutoAddRow = false;
  int FRowCount = 5;
  int FDefRowHeight = 18;
  int FDefColWidth = 80;
  bool FFlat = true;
  int FHeaderLine = 1;
  TList<THeaderInfo> FHeaderInfos;
  bool FUpdating = false;
  TColor FColor = clWindow;
  TColor FAlternateColor = clWindow;
  TColor FGridColor = clBtnFace;
  bool FShowGrid = true;
  TColor FHeaderColor = clBtnFace;
  TColor FHeaderLightColor = clBtnHighlight;
  TColor FHeaderDarkColor = clBtnShadow;
  TColor FSelectionColor = 0x00CAFFFF;
  std::unique_ptr<TFont> FHeaderFont;
  std::unique_ptr<TFont> FGutterFont;
  TGutterKind FGutterKind = gkBlank;
  int FGutterWidth = 20;
  bool FFitToWidth = false;
  bool FAutoColWidth = false;
  bool FReadOnly = false;
  std::unique_ptr<TvxSmartColumns> FColumns;
  std::unique_ptr<TvxSmartInplace> FInplace;

  // Navigation state
  int FCurCol = 0;
  int FCurRow = 0;
  int FSelEndCol = 0;
  int FSelEndRow = 0;
  TRect FSelection{0, 0, 0, 0};
  TRect FHandleRect{-1, -1, -1, -1};
  TRect FFillSource{-1, -1, -1, -1};
  unsigned char FHandleCorner = 0;
  std::string FTypedText;
  bool FEditing = false;
  int FResizeCol = -1;
  int FResizeColLeft = -1;
  int FDragIndex = 0;

  std::unique_ptr<TStringList> FGutterStrings;
  bool FShowFooter = false;
  bool FClippedTextHints = true;
  std::unique_ptr<TFont> FFooterFont;
  bool FEnabled = true;
  bool FAutoFillRight = false;
  bool FAutoFillDown = false;

  // The columns (by collection ID) that the typed text and the open editor
  // belong to: when code moves or removes them, the typing and the edit end.
  int FTypedColumnID = -1;
  int FEditColumnID = -1;

  // Caches that answer geometry and measuring quickly; never part of the state.
  TColumnPositions FPositions;
  unsigned FFontGeneration = 1;
  int FLayoutDepth = 0;
  bool FPainting = false;  // inside Paint: a cell written meanwhile is repainted, not drawn at once
};

// Registers the grid's classes and published properties for form descriptions.
void RegisterSmartGridClasses();
