// Grid descriptions over many random combinations of grid and column
// settings: writing a grid, reading the text into a fresh form and writing
// again gives the same text, and the grid read has every setting of the one
// written (a column's own colour and font included, whatever the grid's).
#include <gtest/gtest.h>

#include <QApplication>

#include <climits>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Forms.h"
#include "RandomSupport.h"
#include "SmartGrid.h"
#include "Streaming.h"

namespace {

// Texts a description must carry through unchanged: quotes, the characters
// the format and the grid give a meaning, control characters, UTF-8 of one to
// four bytes, long lines, and bytes that are no UTF-8 at all.
std::string AnyText(TRandom& R) {
  return R.Of<std::string>({"", "plain", "it's", "''", "'quoted'", "Group|A", "one;two", "tab\there",
                            "line\r\nbreak", std::string("nul\0byte", 8), "\x01\x1f\x7f", "#39+'x'",
                            " padded ", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E", std::string(300, 'w'),
                            std::string(120, '\'') + "\xE2\x82\xAC", "\xFF\xFE", "half \xC3"});
}

TColor AnyColor(TRandom& R) {
  return R.Of<TColor>({clWindow, clBtnFace, clBtnHighlight, clBtnShadow, clHighlight, clYellow, clRed, clBlack,
                       clWhite, 0x00CAFFFF, 0x00123456, 0x00010203});
}

int AnyWidth(TRandom& R) { return R.Of({80, 80, 0, 1, 5, 150, 1000, -20, INT_MAX, INT_MIN}); }

// Changes the attributes a description tells apart: name, height, colour,
// style, character set and pitch, and now and then orientation and quality.
// A column's font is stored only when it differs from the grid's in the
// first six, so for a column the last two change only along with one of them.
void ChangeFont(TFont& F, TRandom& R, bool ForColumn = false) {
  auto Told = [](const TFont& A) {
    return std::make_tuple(A.Name(), A.Height(), A.Color(), A.Style().Bits(), A.CharSet(), int(A.Pitch()));
  };
  const auto Before = Told(F);
  if (R.Chance(40)) F.SetName(R.Of<std::string>({"DejaVu Serif", "DejaVu Sans Mono", "Liberation Sans", "Odd Name"}));
  if (R.Chance(50)) F.SetHeight(R.Of({-11, -16, -24, 13, 0}));
  if (R.Chance(40)) F.SetColor(AnyColor(R));
  if (R.Chance(40)) F.SetStyle(TFontStyles::FromBits(std::uint32_t(R.Below(16))));
  if (R.Chance(15)) F.SetCharSet(R.Of({0, 1, 2, 204, 238}));
  if (R.Chance(15)) F.SetPitch(R.Of({fpDefault, fpVariable, fpFixed}));
  if (ForColumn && Told(F) == Before) return;
  if (R.Chance(10)) F.SetOrientation(R.Of({0, 900, -450}));
  if (R.Chance(10)) F.SetQuality(R.Of({fqDefault, fqDraft, fqAntialiased, fqCleartype}));
}

void AnyLines(TStrings& L, TRandom& R) {
  for (int I = R.Between(1, 5); I > 0; --I) L.Add(AnyText(R));
}

void ChangeColumn(TvxSmartGrid& G, TvxSmartColumn& C, TRandom& R) {
  if (R.Chance(60)) C.SetTitle(AnyText(R));
  if (R.Chance(30)) C.SetFooter(AnyText(R));
  if (R.Chance(60)) C.SetWidth(AnyWidth(R));
  if (R.Chance(35)) {
    // A font of the column's own, which may differ from the grid's in one
    // attribute only.
    TFont Own;
    Own.Assign(&G.Font());
    ChangeFont(Own, R, true);
    C.SetFont(&Own);
  }
  // Above all the colours the grid's colour could be mistaken for.
  if (R.Chance(50)) C.SetColor(R.Chance(50) ? R.Of<TColor>({clWindow, G.Color()}) : AnyColor(R));
  if (R.Chance(30)) C.SetHorzAlign(R.Of({haLeft, haCenter, haRight}));
  if (R.Chance(30)) C.SetVertAlign(R.Of({vaTop, vaCenter, vaBottom}));
  if (R.Chance(20)) C.SetVisible(false);
  if (R.Chance(20)) C.SetTag(R.Of({-1, 7, INT_MAX, INT_MIN}));
  if (R.Chance(20)) C.SetTag2(R.Of({-1, 7, INT_MAX, INT_MIN}));
  if (R.Chance(20)) C.SetHint(AnyText(R));
  if (R.Chance(50)) AnyLines(C.Strings(), R);
  if (R.Chance(20)) C.SetCanResize(false);
  if (R.Chance(20)) C.SetReadOnly(true);
}

// A grid with a random choice of settings; untouched ones keep their defaults.
void Randomize(TvxSmartGrid& G, TRandom& R) {
  G.SetBounds(R.Between(0, 40), R.Between(0, 40), R.Between(40, 500), R.Between(40, 400));
  if (R.Chance(15)) G.SetHint(AnyText(R));
  if (R.Chance(15)) G.SetEnabled(false);
  G.SetColCount(R.Of({0, 1, 2, 3, 3, 5}));
  if (R.Chance(50)) G.SetRowCount(R.Of({0, 1, 12, 100, -3, 100000}));
  if (R.Chance(20)) G.SetAutoAddRow(true);
  if (R.Chance(20)) G.SetAutoFillDown(true);
  if (R.Chance(20)) G.SetAutoFillRight(true);
  if (R.Chance(30)) G.SetDefRowHeight(R.Of({1, 9, 30, 0, -5, 100000}));
  if (R.Chance(30)) G.SetDefColWidth(AnyWidth(R));
  if (R.Chance(20)) G.SetFlat(false);
  if (R.Chance(50)) G.SetColor(AnyColor(R));
  if (R.Chance(30)) G.SetAlternateColor(AnyColor(R));
  if (R.Chance(20)) G.SetGridColor(AnyColor(R));
  if (R.Chance(20)) G.SetShowGrid(false);
  if (R.Chance(30)) G.SetHeaderLine(R.Of({0, 2, 3, -1}));
  if (R.Chance(20)) G.SetHeaderColor(AnyColor(R));
  if (R.Chance(20)) G.SetHeaderLightColor(AnyColor(R));
  if (R.Chance(20)) G.SetHeaderDarkColor(AnyColor(R));
  if (R.Chance(30)) ChangeFont(G.HeaderFont(), R);
  if (R.Chance(30)) ChangeFont(G.FooterFont(), R);
  if (R.Chance(20)) G.SetSelectionColor(AnyColor(R));
  if (R.Chance(20)) G.SetFitToWidth(true);
  if (R.Chance(20)) G.SetAutoColWidth(true);
  if (R.Chance(20)) G.SetReadOnly(true);
  if (R.Chance(50)) G.SetGutterKind(R.Of({gkNone, gkPointer, gkNumber, gkString}));
  if (R.Chance(30)) G.SetGutterWidth(R.Of({0, 9, 45, -4, INT_MAX}));
  if (R.Chance(30)) ChangeFont(G.GutterFont(), R);
  if (R.Chance(30)) AnyLines(G.GutterStrings(), R);
  if (R.Chance(40)) G.SetShowFooter(true);
  if (R.Chance(20)) G.SetSpreadsheetKeys(false);
  if (R.Chance(20)) G.SetUndoLimit(R.Of({0, 1, 99, 101, INT_MAX, -3}));
  if (R.Chance(20)) G.SetFixedCols(R.Of({1, 2, 40, -1, INT_MAX, INT_MIN}));
  if (R.Chance(20)) G.SetFixedRows(R.Of({1, 3, 1000, -7, INT_MAX, INT_MIN}));
  // The grid's own font before the columns' settings: changing it gives
  // every column a copy, and a column's own font is set after that.
  if (R.Chance(50)) ChangeFont(G.Font(), R);
  for (int I = 0; I < G.ColCount(); ++I) ChangeColumn(G, *G.Columns()[I], R);
  if (R.Chance(20)) G.SetAnchors(TAnchors::FromBits(std::uint32_t(R.Below(16))));
  if (R.Chance(20)) G.SetBorderStyle(bsNone);
  if (R.Chance(15)) G.SetBevelOuter(R.Of({bvLowered, bvRaised, bvSpace}));
  if (R.Chance(15)) G.SetBevelInner(R.Of({bvLowered, bvRaised, bvSpace}));
  if (R.Chance(15)) G.SetTabStop(false);
  if (R.Chance(15)) G.SetTag(R.Of<std::intptr_t>({-1, 42, INT_MAX}));
}

// Shows a form and lets it settle: widths that AutoColWidth measures and
// FitToWidth fits are those of the grid on the screen.
void ShowSettled(TForm& Form) {
  Form.Show();
  for (int I = 0; I < 3; ++I) QApplication::processEvents();
}

// A string as C source would write it, so control characters and quotes show.
std::string Quoted(const std::string& S) {
  std::string Out = "\"";
  for (unsigned char C : S) {
    if (C == '"' || C == '\\') {
      Out += '\\';
      Out += char(C);
    } else if (C < 32 || C == 127) {
      char Buf[8];
      std::snprintf(Buf, sizeof Buf, "\\x%02X", C);
      Out += Buf;
    } else {
      Out += char(C);
    }
  }
  return Out + "\"";
}

std::string FontText(const TFont& F) {
  std::ostringstream Out;
  Out << Quoted(F.Name()) << " height " << F.Height() << " colour " << F.Color() << " style " << F.Style().Bits()
      << " charset " << F.CharSet() << " pitch " << F.Pitch() << " orientation " << F.Orientation() << " quality "
      << F.Quality();
  return Out.str();
}

std::string LinesText(const TStrings& L) {
  std::string Out;
  for (int I = 0; I < L.Count(); ++I) Out += (I ? ", " : "") + Quoted(L[I]);
  return "[" + Out + "]";
}

// Every published setting of a grid and its columns, one "name = value" each.
std::vector<std::string> Settings(const TvxSmartGrid& G) {
  std::vector<std::string> S;
  auto Add = [&](const std::string& Name, const auto& Value) {
    std::ostringstream Out;
    Out << Name << " = " << Value;
    S.push_back(Out.str());
  };
  Add("Bounds", ToString(G.BoundsRect()));
  Add("Hint", Quoted(G.Hint()));
  Add("Enabled", G.Enabled());
  Add("ColCount", G.ColCount());
  Add("RowCount", G.RowCount());
  Add("AutoAddRow", G.AutoAddRow());
  Add("AutoFillDown", G.AutoFillDown());
  Add("AutoFillRight", G.AutoFillRight());
  Add("DefRowHeight", G.DefRowHeight());
  Add("DefColWidth", G.DefColWidth());
  Add("Flat", G.Flat());
  Add("Color", G.Color());
  Add("AlternateColor", G.AlternateColor());
  Add("GridColor", G.GridColor());
  Add("ShowGrid", G.ShowGrid());
  Add("HeaderLine", G.HeaderLine());
  Add("HeaderColor", G.HeaderColor());
  Add("HeaderLightColor", G.HeaderLightColor());
  Add("HeaderDarkColor", G.HeaderDarkColor());
  Add("HeaderFont", FontText(G.HeaderFont()));
  Add("FooterFont", FontText(G.FooterFont()));
  Add("SelectionColor", G.SelectionColor());
  Add("FitToWidth", G.FitToWidth());
  Add("AutoColWidth", G.AutoColWidth());
  Add("ReadOnly", G.ReadOnly());
  Add("GutterKind", G.GutterKind());
  Add("GutterWidth", G.GutterWidth());
  Add("GutterFont", FontText(G.GutterFont()));
  Add("GutterStrings", LinesText(G.GutterStrings()));
  Add("ShowFooter", G.ShowFooter());
  Add("SpreadsheetKeys", G.SpreadsheetKeys());
  Add("UndoLimit", G.UndoLimit());
  Add("FixedCols", G.FixedCols());
  Add("FixedRows", G.FixedRows());
  Add("Font", FontText(G.Font()));
  Add("Anchors", G.Anchors().Bits());
  Add("Align", G.Align());
  Add("BorderStyle", G.BorderStyle());
  Add("BevelOuter", G.BevelOuter());
  Add("BevelInner", G.BevelInner());
  Add("TabStop", G.TabStop());
  Add("Tag", G.Tag());
  for (int I = 0; I < G.ColCount(); ++I) {
    const TvxSmartColumn& C = *G.Columns()[I];
    const std::string P = "Columns[" + std::to_string(I) + "].";
    Add(P + "Title", Quoted(C.Title()));
    Add(P + "Footer", Quoted(C.Footer()));
    Add(P + "Width", C.Width());
    Add(P + "Font", FontText(C.Font()));
    Add(P + "Color", C.Color());
    Add(P + "HorzAlign", C.HorzAlign());
    Add(P + "VertAlign", C.VertAlign());
    Add(P + "Visible", C.Visible());
    Add(P + "Tag", C.Tag());
    Add(P + "Tag2", C.Tag2());
    Add(P + "Hint", Quoted(C.Hint()));
    Add(P + "Strings", LinesText(C.Strings()));
    Add(P + "CanResize", C.CanResize());
    Add(P + "ReadOnly", C.ReadOnly());
  }
  return S;
}

std::string FirstDifference(const std::string& A, const std::string& B) {
  std::istringstream InA(A), InB(B);
  std::string LA, LB;
  for (int Line = 1;; ++Line) {
    const bool MoreA = bool(std::getline(InA, LA)), MoreB = bool(std::getline(InB, LB));
    if (!MoreA && !MoreB) return "none";
    if (!MoreA || !MoreB || LA != LB)
      return "line " + std::to_string(Line) + ": " + (MoreA ? LA : "(end)") + "  became  " + (MoreB ? LB : "(end)");
  }
}

std::vector<std::string> Differences(const std::vector<std::string>& Written, const std::vector<std::string>& Read) {
  std::vector<std::string> Out;
  for (std::size_t I = 0; I < std::max(Written.size(), Read.size()); ++I) {
    const std::string W = I < Written.size() ? Written[I] : "(none)";
    const std::string R = I < Read.size() ? Read[I] : "(none)";
    if (W != R) Out.push_back(W + "  read back as  " + R);
  }
  return Out;
}

class DescriptionRoundTrip : public ::testing::Test {
protected:
  static void SetUpTestSuite() { RegisterSmartGridClasses(); }

  // What goes wrong when a grid given its settings by Setup is written, read
  // and written again, or nothing.
  static std::string RoundTrip(const std::function<void(TvxSmartGrid&)>& Setup) {
    TForm Written(nullptr);
    Written.SetName("Form9");
    auto* G = new TvxSmartGrid(&Written);
    G->SetName("Grid1");
    G->SetParent(&Written);
    Setup(*G);
    ShowSettled(Written);
    const std::string Text = WriteComponent(&Written);

    TForm Read(nullptr);
    try {
      ReadComponent(Text, &Read);
    } catch (const std::exception& E) {
      return std::string("reading it failed: ") + E.what() + "\n" + Text;
    }
    auto* Back = dynamic_cast<TvxSmartGrid*>(Read.FindComponent("Grid1"));
    if (!Back) return "no grid read back\n" + Text;
    ShowSettled(Read);
    std::string Failure;
    const std::string Again = WriteComponent(&Read);
    if (Again != Text) Failure += "\n  written again differently, first at " + FirstDifference(Text, Again);
    for (const std::string& D : Differences(Settings(*G), Settings(*Back))) Failure += "\n  " + D;
    return Failure.empty() ? Failure : Failure + "\ndescription:\n" + Text;
  }
};

TEST_F(DescriptionRoundTrip, WriteReadWriteKeepsTextAndSettings) {
  constexpr unsigned Combinations = 300;
  std::vector<std::string> Failures;
  for (unsigned Seed = 1; Seed <= Combinations; ++Seed)
    if (const std::string F = RoundTrip([Seed](TvxSmartGrid& G) {
          TRandom R(Seed);
          Randomize(G, R);
        });
        !F.empty())
      Failures.push_back("seed " + std::to_string(Seed) + ":" + F);
  EXPECT_TRUE(Failures.empty()) << Failures.size() << " of " << Combinations
                                << " combinations do not come back as written; the first:\n"
                                << (Failures.empty() ? "" : Failures.front());
}

// A column's own colour and font come back whatever the grid's are.
TEST_F(DescriptionRoundTrip, ColumnsKeepTheirOwnColourAndFont) {
  const std::string WindowColourUnderYellow = RoundTrip([](TvxSmartGrid& G) {
    G.SetColor(clYellow);
    G.SetColCount(2);
    G.Columns()[1]->SetColor(clWindow);
  });
  EXPECT_TRUE(WindowColourUnderYellow.empty()) << WindowColourUnderYellow;
  const std::string BoldUnderALargerFont = RoundTrip([](TvxSmartGrid& G) {
    G.SetColCount(2);
    G.Font().SetHeight(-16);
    TFont Bold;
    Bold.Assign(&G.Font());
    Bold.SetStyle({fsBold});
    G.Columns()[1]->SetFont(&Bold);
  });
  EXPECT_TRUE(BoldUnderALargerFont.empty()) << BoldUnderALargerFont;
}

// Widths that FitToWidth fitted come back as they were, although the gutter
// and the border are read after the columns and the read grid fits them
// first to a narrower area.
TEST_F(DescriptionRoundTrip, FittedWidthsComeBack) {
  const std::string Fitted = RoundTrip([](TvxSmartGrid& G) {
    G.SetColCount(5);
    G.Columns()[3]->SetCanResize(false);
    G.Columns()[4]->SetCanResize(false);
    G.SetFitToWidth(true);
    G.SetGutterKind(gkNone);
    G.SetBorderStyle(bsNone);
  });
  EXPECT_TRUE(Fitted.empty()) << Fitted;
}

}  // namespace
