// Tooltips for texts that do not fit: while ClippedTextHints is on, a cell,
// header block or footer block under the pointer whose text is wider or
// taller than the area it is drawn in shows the whole text in a tooltip, for
// as long as the pointer stays over it. Whether a text fits its area is all
// that is asked: a cell cut off by the edge of the view shows a tooltip only
// when its text would not fit the cell either, and an owner-drawn cell is
// judged by its text. Texts are measured in the fonts they are drawn in, on
// a canvas of their own: the grid's canvas keeps the font its last drawing
// left, which the editor's height depends on.
#include "IntRange.h"
#include "SmartGridPrivate.h"

namespace {

bool FitsIn(const std::vector<std::string>& Lines, const TFont& Font, const TRect& Area) {
  TCanvas Measure;
  Measure.Font().Assign(&Font);
  if (TWide(Measure.TextHeight("gM")) * TWide(Lines.size()) > Area.Height()) return false;
  for (const std::string& Line : Lines)
    if (Measure.TextWidth(Line) > Area.Width()) return false;
  return true;
}

// A block's text area: inside its outline and edges, as its text is drawn.
TRect BlockTextArea(const TRect& R) {
  return SaturatedRect(TWide(R.Left) + 2, TWide(R.Top) + 2, TWide(R.Right) - 3, TWide(R.Bottom) - 3);
}

std::string OneLinePerLine(const std::vector<std::string>& Lines) {
  std::string Text;
  for (std::size_t I = 0; I < Lines.size(); ++I) {
    if (I > 0) Text += '\n';
    Text += Lines[I];
  }
  return Text;
}

}  // namespace

bool TvxSmartGrid::CMHintShow(THintInfo& Info) {
  if (!D->FClippedTextHints || D->ColCount() == 0) return false;
  return D->CellHint(Info) || D->HeaderHint(Info) || D->FooterHint(Info);
}

bool TvxSmartGridPrivate::CellHint(THintInfo& Info) {
  const TPoint P = Info.CursorPos;
  if (!FLayout.CellArea.Contains(P)) return false;
  const int Col = Q.ColumnAtX(P.X), Row = Q.RowAtY(P.Y);
  if (Col < 0 || Row < 0 || !FColumns->Items(Col)->Visible()) return false;
  const std::string& Text = FCells->Text(Col, Row);
  const TRect R = Q.CellClientRect(Col, Row);
  if (Text.empty() || FitsIn({Text}, FColumns->Items(Col)->Font(), TGridGeometry::CellTextArea(R))) return false;
  Info.HintStr = Text;
  Info.CursorRect = Intersection(R, Geometry().PaneOf(Col, Row));
  return true;
}

// The block part under the pointer: a frozen one where the pointer is over
// the frozen columns, whatever lies scrolled under them.
bool TvxSmartGridPrivate::HeaderHint(THintInfo& Info) {
  const TPoint P = Info.CursorPos;
  const TRect Band = Rect(FLayout.GutterPixels, 0, Q.ClientWidth(), FLayout.HeaderHeight);
  if (!Band.Contains(P)) return false;
  const TGridGeometry G = Geometry();
  const TPart Part = G.PartAtX(P.X);
  const TRect PartBand = Intersection(Band, G.ColumnsBand(Part, Q.ClientRect()));
  for (const THeaderInfo* B : Q.HeaderInfos()) {
    const std::optional<TRect> R = G.HeaderBlockPart(B->Rc, Part);
    if (!R || !R->Contains(P)) continue;
    const std::vector<std::string> Lines = BlockLines(B->Str);
    if (B->Str.empty() || FitsIn(Lines, *FHeaderFont, BlockTextArea(*R))) return false;
    Info.HintStr = OneLinePerLine(Lines);
    Info.CursorRect = Intersection(*R, PartBand);
    return true;
  }
  return false;
}

bool TvxSmartGridPrivate::FooterHint(THintInfo& Info) {
  const TPoint P = Info.CursorPos;
  if (!FShowFooter) return false;
  const TRect Band = Rect(FLayout.GutterPixels, FLayout.FooterTop, Q.ClientWidth(),
                          Saturate(TWide(FLayout.FooterTop) + RowStep() + 1));
  const int Col = Q.ColumnAtX(P.X);
  if (!Band.Contains(P) || Col < 0) return false;
  const TGridGeometry G = Geometry();
  const TRect R = G.FooterCellRect(Col);
  const std::string& Text = FColumns->Items(Col)->Footer();
  const std::vector<std::string> Lines = BlockLines(Text);
  if (Text.empty() || !R.Contains(P) || FitsIn(Lines, *FFooterFont, BlockTextArea(R))) return false;
  Info.HintStr = OneLinePerLine(Lines);
  Info.CursorRect = Intersection(Intersection(R, Band), G.ColumnsBand(G.ColumnPart(Col), Q.ClientRect()));
  return true;
}
