// The grid's and the columns' published properties for form descriptions:
// stored order and stored defaults.
#include "SmartGrid.h"
#include "Streaming.h"

namespace {

// Names for the enums that the grid and its columns publish: GutterKind is the grid's, the two
// alignments are the columns'. The platform control's enums take their tables from functions such
// as AlignEnumInfo() instead.
const TEnumInfo GutterKindInfo{"TGutterKind", {"gkNone", "gkBlank", "gkPointer", "gkNumber", "gkString"}};
const TEnumInfo HorzAlignInfo{"THorzAlign", {"haLeft", "haCenter", "haRight"}};
const TEnumInfo VertAlignInfo{"TVertAlign", {"vaTop", "vaCenter", "vaBottom"}};

// One default-constructed TFont stands for the platform's default. Being a function-local static,
// it is built on the first call rather than during static initialisation, and every later call
// returns a reference to the same object, so a stored test does not build a font each time.
const TFont& DefaultFont() {
  static const TFont Font;
  return Font;
}

// A font property is stored when the font differs from the platform's default.
template <class C, class G>
std::function<bool(const C&)> FontDiffersFromDefault(G Get) {
  // Get is captured by value because the returned function outlives this call. The getters passed
  // in spell out "-> const TFont&" as their return type; without it the lambda would deduce a
  // plain TFont and copy the font for each comparison.
  return [Get](const C& O) { return !Get(O).IsEqual(DefaultFont()); };
}

// A column's font is stored unless it equals the grid's font, which a column
// read back starts from (every attribute counts: one that differed alone
// would otherwise be lost on reading).
bool ColumnFontStored(const TvxSmartColumn& Column) {
  // A column may have no grid, so the pointer is tested before it is used.
  const TvxSmartGrid* Grid = Column.Grid();
  // Without a grid there is no font to start from, so the column's own is stored whatever it is.
  // With one, a column font that differs from the grid's only in being bold is still stored whole.
  return !Grid || !Column.Font().IsEqual(Grid->Font());
}

// A column's colour is stored unless it is the default clWindow and also the
// grid's colour, which a column read back starts from.
bool ColumnColorStored(const TvxSmartColumn& Column) {
  const TvxSmartGrid* Grid = Column.Grid();
  // Both halves are needed. A clWindow column in a clWindow grid is left out. A clWindow column in
  // a red grid is stored, or it would come back red. A red column in a red grid is stored too,
  // because it fails the first test. Without a grid only the comparison with the default counts.
  return Column.Color() != ColumnDefault::Color || (Grid && Grid->Color() != Column.Color());
}

// Describes a column's properties in the order in which the chained calls name them, so moving a
// call changes the stored order. Each call pairs a getter and setter, or an object's accessor,
// with a test that decides whether the value is stored. Unlike RegisterGrid, it sets no Create
// function.
void RegisterColumn() {
  using B = TPropertyBuilder<TvxSmartColumn>;
  TClassInfo Info;
  Info.ClassName = "TvxSmartColumn";
  Info.Type = typeid(TvxSmartColumn);
  B P(Info.Properties);
  // Turns a string getter into a stored test: a column titled "Qty" has its Title stored, one with
  // an empty Title does not. std::invoke is what lets a pointer to a member function be called on
  // the column.
  auto NotEmpty = [](auto Get) { return [Get](const TvxSmartColumn& C) { return !std::invoke(Get, C).empty(); }; };
  P.String("Title", &TvxSmartColumn::Title, &TvxSmartColumn::SetTitle, NotEmpty(&TvxSmartColumn::Title))
      .String("Footer", &TvxSmartColumn::Footer, &TvxSmartColumn::SetFooter, NotEmpty(&TvxSmartColumn::Footer))
      .Int("Width", &TvxSmartColumn::Width, &TvxSmartColumn::SetWidth, B::Always())
      .Object("Font", [](TvxSmartColumn& C) { return &C.Font(); }, ColumnFontStored,
              [](const TvxSmartColumn& C) -> const TPersistent* {
                // This is the same grid font that ColumnFontStored compares with, and the two must
                // change together: a font left out as equal to one font must not be restored from
                // another. Null goes with the case in which the font is always stored.
                return C.Grid() ? &C.Grid()->Font() : nullptr;
              })
      .Color("Color", &TvxSmartColumn::Color, &TvxSmartColumn::SetColor, ColumnColorStored)
      .Enum("HorzAlign", HorzAlignInfo, &TvxSmartColumn::HorzAlign, &TvxSmartColumn::SetHorzAlign,
            B::DefaultIs(&TvxSmartColumn::HorzAlign, ColumnDefault::HorzAlign))
      .Enum("VertAlign", VertAlignInfo, &TvxSmartColumn::VertAlign, &TvxSmartColumn::SetVertAlign,
            B::DefaultIs(&TvxSmartColumn::VertAlign, ColumnDefault::VertAlign))
      .Bool("Visible", &TvxSmartColumn::Visible, &TvxSmartColumn::SetVisible,
            B::DefaultIs(&TvxSmartColumn::Visible, ColumnDefault::Visible))
      .Int("Tag", &TvxSmartColumn::Tag, &TvxSmartColumn::SetTag, B::DefaultIs(&TvxSmartColumn::Tag, ColumnDefault::Tag))
      .Int("Tag2", &TvxSmartColumn::Tag2, &TvxSmartColumn::SetTag2, B::DefaultIs(&TvxSmartColumn::Tag2, ColumnDefault::Tag))
      .String("Hint", &TvxSmartColumn::Hint, &TvxSmartColumn::SetHint, NotEmpty(&TvxSmartColumn::Hint))
      .Object("Strings", [](TvxSmartColumn& C) { return &C.Strings(); },
              [](const TvxSmartColumn& C) { return C.Strings().Count() > 0; })
      .Bool("CanResize", &TvxSmartColumn::CanResize, &TvxSmartColumn::SetCanResize,
            B::DefaultIs(&TvxSmartColumn::CanResize, ColumnDefault::CanResize))
      .Bool("ReadOnly", &TvxSmartColumn::ReadOnly, &TvxSmartColumn::SetReadOnly,
            B::DefaultIs(&TvxSmartColumn::ReadOnly, ColumnDefault::ReadOnly));
  // Info is moved from here, so all properties must be in it before this line, and neither it nor
  // the builder P is to be used afterwards.
  RegisterClass(std::move(Info));
}

// Describes the grid in three runs whose order is the stored order: the control's bounds, the
// grid's own properties, then those of the platform control. One builder serves the last two runs.
void RegisterGrid() {
  using G = TvxSmartGrid;
  using B = TPropertyBuilder<G>;
  TClassInfo Info;
  Info.ClassName = "TvxSmartGrid";
  Info.Type = typeid(G);
  // The new grid gets Owner through its constructor and is returned as a raw pointer; nothing here
  // keeps or deletes it.
  Info.Create = [](TComponent* Owner) -> TComponent* { return new G(Owner); };
  // Has to come before the first use of P, so that the bounds precede the grid's own properties.
  AddControlBoundsProperties(Info.Properties);

  B P(Info.Properties);
  // A value equal to its DefaultIs constant is left out, so that constant must match what a newly
  // constructed grid holds; otherwise an omitted value would come back different. ColCount,
  // ShowFooter and TabOrder use Always and are written whatever they hold. Events and PopupMenu
  // give no stored test here.
  P.Bool("Enabled", &G::Enabled, &G::SetEnabled, B::DefaultIs(&G::Enabled, GridDefault::Enabled))
      .Int("ColCount", &G::ColCount, &G::SetColCount, B::Always())
      .Int("RowCount", &G::RowCount, &G::SetRowCount, B::DefaultIs(&G::RowCount, GridDefault::RowCount))
      .Bool("AutoAddRow", &G::AutoAddRow, &G::SetAutoAddRow, B::DefaultIs(&G::AutoAddRow, false))
      .Bool("AutoFillDown", &G::AutoFillDown, &G::SetAutoFillDown, B::DefaultIs(&G::AutoFillDown, false))
      .Bool("AutoFillRight", &G::AutoFillRight, &G::SetAutoFillRight, B::DefaultIs(&G::AutoFillRight, false))
      .Int("DefRowHeight", &G::DefRowHeight, &G::SetDefRowHeight, B::DefaultIs(&G::DefRowHeight, GridDefault::DefRowHeight))
      .Int("DefColWidth", &G::DefColWidth, &G::SetDefColWidth, B::DefaultIs(&G::DefColWidth, GridDefault::DefColWidth))
      .Bool("Flat", &G::Flat, &G::SetFlat, B::DefaultIs(&G::Flat, GridDefault::Flat))
      .Color("Color", &G::Color, &G::SetColor, B::DefaultIs(&G::Color, GridDefault::Color))
      .Color("AlternateColor", &G::AlternateColor, &G::SetAlternateColor, B::DefaultIs(&G::AlternateColor, GridDefault::AlternateColor))
      .Color("GridColor", &G::GridColor, &G::SetGridColor, B::DefaultIs(&G::GridColor, GridDefault::GridColor))
      .Bool("ShowGrid", &G::ShowGrid, &G::SetShowGrid, B::DefaultIs(&G::ShowGrid, GridDefault::ShowGrid))
      .Int("HeaderLine", &G::HeaderLine, &G::SetHeaderLine, B::DefaultIs(&G::HeaderLine, GridDefault::HeaderLine))
      .Color("HeaderColor", &G::HeaderColor, &G::SetHeaderColor, B::DefaultIs(&G::HeaderColor, GridDefault::HeaderColor))
      .Color("HeaderLightColor", &G::HeaderLightColor, &G::SetHeaderLightColor,
             B::DefaultIs(&G::HeaderLightColor, GridDefault::HeaderLightColor))
      .Color("HeaderDarkColor", &G::HeaderDarkColor, &G::SetHeaderDarkColor,
             B::DefaultIs(&G::HeaderDarkColor, GridDefault::HeaderDarkColor))
      .Object("HeaderFont", [](G& O) { return &O.HeaderFont(); },
              FontDiffersFromDefault<G>([](const G& O) -> const TFont& { return O.HeaderFont(); }))
      .Object("FooterFont", [](G& O) { return &O.FooterFont(); },
              FontDiffersFromDefault<G>([](const G& O) -> const TFont& { return O.FooterFont(); }))
      .Color("SelectionColor", &G::SelectionColor, &G::SetSelectionColor,
             B::DefaultIs(&G::SelectionColor, GridDefault::SelectionColor))
      .Bool("FitToWidth", &G::FitToWidth, &G::SetFitToWidth, B::DefaultIs(&G::FitToWidth, false))
      .Bool("AutoColWidth", &G::AutoColWidth, &G::SetAutoColWidth, B::DefaultIs(&G::AutoColWidth, false))
      .Bool("ReadOnly", &G::ReadOnly, &G::SetReadOnly, B::DefaultIs(&G::ReadOnly, false))
      .Collection("Columns", [](G& O) { return &O.Columns(); }, [](const G& O) { return O.ColCount() > 0; })
      .Enum("GutterKind", GutterKindInfo, &G::GutterKind, &G::SetGutterKind, B::DefaultIs(&G::GutterKind, GridDefault::GutterKind))
      .Int("GutterWidth", &G::GutterWidth, &G::SetGutterWidth, B::DefaultIs(&G::GutterWidth, GridDefault::GutterWidth))
      .Object("GutterFont", [](G& O) { return &O.GutterFont(); },
              FontDiffersFromDefault<G>([](const G& O) -> const TFont& { return O.GutterFont(); }))
      .Object("GutterStrings", [](G& O) { return &O.GutterStrings(); },
              [](const G& O) { return O.GutterStrings().Count() > 0; })
      .Bool("ShowFooter", &G::ShowFooter, &G::SetShowFooter, B::Always())
      .Bool("ClippedTextHints", &G::ClippedTextHints, &G::SetClippedTextHints, B::DefaultIs(&G::ClippedTextHints, GridDefault::ClippedTextHints))
      .Bool("SpreadsheetKeys", &G::SpreadsheetKeys, &G::SetSpreadsheetKeys,
            B::DefaultIs(&G::SpreadsheetKeys, GridDefault::SpreadsheetKeys))
      .Int("UndoLimit", &G::UndoLimit, &G::SetUndoLimit, B::DefaultIs(&G::UndoLimit, GridDefault::UndoLimit))
      .Int("FixedCols", &G::FixedCols, &G::SetFixedCols, B::DefaultIs(&G::FixedCols, GridDefault::FixedCols))
      .Int("FixedRows", &G::FixedRows, &G::SetFixedRows, B::DefaultIs(&G::FixedRows, GridDefault::FixedRows))
      .Bool("SortOnHeaderClick", &G::SortOnHeaderClick, &G::SetSortOnHeaderClick,
            B::DefaultIs(&G::SortOnHeaderClick, false))
      .Event("OnDrawCell", &G::OnDrawCell)
      .Event("OnDrawHeader", &G::OnDrawHeader)
      .Event("OnDrawGutter", &G::OnDrawGutter)
      .Event("OnDrawFooter", &G::OnDrawFooter)
      .Event("OnFilterChar", &G::OnFilterChar)
      .Event("OnHeaderClick", &G::OnHeaderClick)
      .Event("OnGutterClick", &G::OnGutterClick)
      .Event("OnCellChange", &G::OnCellChange)
      .Event("OnCellChanging", &G::OnCellChanging)
      .Event("OnColRowChanged", &G::OnColRowChanged)
      .Event("OnInsertRow", &G::OnInsertRow)
      .Event("OnDeleteRow", &G::OnDeleteRow)
      .Event("OnCellAssignment", &G::OnCellAssignment)
      .Event("OnSortRows", &G::OnSortRows);

  // The platform control's properties, published unchanged after the grid's own.
  P.Object("Font", [](G& O) { return &O.Font(); },
           FontDiffersFromDefault<G>([](const G& O) -> const TFont& { return O.Font(); }))
      .Set("Anchors", AnchorKindEnumInfo(), &G::Anchors, &G::SetAnchors,
           B::DefaultIs(&G::Anchors, TAnchors{akLeft, akTop}))
      .Enum("Align", AlignEnumInfo(), &G::Align, &G::SetAlign, B::DefaultIs(&G::Align, alNone))
      .Enum("BorderStyle", BorderStyleEnumInfo(), &G::BorderStyle, &G::SetBorderStyle,
            B::DefaultIs(&G::BorderStyle, bsSingle))
      .Enum("BevelOuter", BevelCutEnumInfo(), &G::BevelOuter, &G::SetBevelOuter, B::DefaultIs(&G::BevelOuter, bvNone))
      .Enum("BevelInner", BevelCutEnumInfo(), &G::BevelInner, &G::SetBevelInner, B::DefaultIs(&G::BevelInner, bvNone))
      .Enum("BiDiMode", BiDiModeEnumInfo(), &G::BiDiMode, &G::SetBiDiMode,
            B::DefaultIs(&G::BiDiMode, GridDefault::BiDiMode))
      .Int("TabOrder", &G::TabOrder, &G::SetTabOrder, B::Always())
      .Bool("TabStop", &G::TabStop, &G::SetTabStop, B::DefaultIs(&G::TabStop, true))
      .Event("OnClick", &G::OnClick)
      .Event("OnDblClick", &G::OnDblClick)
      .Event("OnMouseDown", &G::OnMouseDown)
      .Event("OnMouseMove", &G::OnMouseMove)
      .Event("OnMouseUp", &G::OnMouseUp)
      .Event("OnKeyPress", &G::OnKeyPress)
      .Event("OnKeyDown", &G::OnKeyDown)
      .Event("OnKeyUp", &G::OnKeyUp)
      .Component("PopupMenu", &G::PopupMenu, &G::SetPopupMenu)
      .Int("Tag", &G::Tag, [](G& O, std::intptr_t V) { O.SetTag(V); }, B::DefaultIs(&G::Tag, std::intptr_t(0)));
  // Comes after both chains, since a property added later would miss the registered description.
  RegisterClass(std::move(Info));
}

}  // namespace

// The two helpers run only from here, so a program has to call this before it relies on either
// class being registered.
void RegisterSmartGridClasses() {
  // The column goes first, so its description is already registered when the grid's, with its
  // Columns collection, follows.
  RegisterColumn();
  RegisterGrid();
}
