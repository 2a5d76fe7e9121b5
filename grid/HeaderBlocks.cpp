// Header blocks: the column titles, split into header lines at "|", merged
// into blocks where neighbouring header cells hold the same text. A change
// marks them to be built again; they are built when next asked for.
#include <algorithm>

#include "SmartGridPrivate.h"

namespace {

// The lines of a title: "|" and line breaks separate them; a separator at
// the very end adds no line. Padded with the last line (or an empty one) to
// Count lines, cut after Count.
std::vector<std::string> TitleLines(const std::string& Title, int Count) {
  std::string Text = Title;
  std::replace(Text.begin(), Text.end(), '|', '\r');
  std::vector<std::string> Lines = SplitLines(Text);
  while (int(Lines.size()) < Count) Lines.push_back(Lines.empty() ? std::string() : Lines.back());
  Lines.resize(std::size_t(Count));
  return Lines;
}

}  // namespace

// The titles or the header lines changed: the blocks are built again when
// next asked for, and the header's height may change the layout.
void TvxSmartGridPrivate::HeaderTitlesChanged() {
  FHeaderInfosStale = true;
  Q.UpdateLayout();
}

const TList<THeaderInfo>& TvxSmartGrid::HeaderInfos() const {
  if (D->FHeaderInfosStale) D->MakeHeaderInfos();
  return D->FHeaderInfos;
}

void TvxSmartGridPrivate::MakeHeaderInfos() const {
  ClearHeaderInfos();
  FHeaderInfosStale = false;
  const int Lines = EffectiveHeaderLines();
  FHeaderLineBlocks.resize(std::size_t(std::max(Lines, 0)));

  // The block each line's header cell would merge into from the left, and
  // from above; none at the start of a line and after a hidden column.
  auto SameText = [](const THeaderInfo* B, const std::string& S) { return B && B->Str == S; };
  std::vector<THeaderInfo*> Left(std::size_t(Lines), nullptr);

  for (int I = 0; I < ColCount(); ++I) {
    const TvxSmartColumn* Column = FColumns->Items(I);
    if (!Column->Visible()) {
      std::fill(Left.begin(), Left.end(), nullptr);  // a hidden column ends every block left of it
      continue;
    }
    const std::vector<std::string> Title = TitleLines(Column->Title(), Lines);
    THeaderInfo* Above = nullptr;
    for (int J = 0; J < Lines; ++J) {
      const std::string& S = Title[std::size_t(J)];
      THeaderInfo* Current;
      if (SameText(Above, S)) {
        Above->Rc.Bottom = std::max(Above->Rc.Bottom, J);  // merge down
        Current = Above;
      } else if (SameText(Left[std::size_t(J)], S)) {
        Current = Left[std::size_t(J)];
        Current->Rc.Right += 1;  // merge right
        Left[std::size_t(J)] = Current;
      } else {
        Current = new THeaderInfo{S, Rect(I, J, I, J)};
        FHeaderInfos.Add(Current);
        FHeaderLineBlocks[std::size_t(J)].push_back(Current);
        Left[std::size_t(J)] = Current;
      }
      Above = Current;
    }
  }
}

void TvxSmartGridPrivate::ClearHeaderInfos() const {
  for (THeaderInfo* Info : FHeaderInfos) delete Info;
  FHeaderInfos.Clear();
  for (auto& Line : FHeaderLineBlocks) Line.clear();
}

// A block only grows right and down from the cell it begins in, and only the
// newest block of its first line grows right, so the blocks begun on one line
// lie apart in column order: on each line at most one covers Col, found by
// binary search. Top line first, as the blocks' Top orders them.
std::vector<const THeaderInfo*> TvxSmartGridPrivate::HeaderBlocksOver(int Col) const {
  Q.HeaderInfos();
  std::vector<const THeaderInfo*> Over;
  for (const auto& Line : FHeaderLineBlocks) {
    auto After = std::upper_bound(Line.begin(), Line.end(), Col,
                                  [](int C, const THeaderInfo* B) { return C < B->Rc.Left; });
    if (After == Line.begin()) continue;
    const THeaderInfo* B = *std::prev(After);
    if (Col <= B->Rc.Right) Over.push_back(B);
  }
  return Over;
}

// The block drawn at a point of the header (the last of overlapping ones,
// which paints over the others), or none.
const THeaderInfo* TvxSmartGridPrivate::HeaderBlockAt(int X, int Y) const {
  const int Col = Geometry().ColumnAtX(X);
  if (Col < 0 || Y < 0 || Y >= FLayout.HeaderHeight) return nullptr;
  const int Line = Y / RowStep();
  const THeaderInfo* At = nullptr;
  for (const THeaderInfo* B : HeaderBlocksOver(Col))
    if (B->Rc.Top <= Line && Line <= B->Rc.Bottom) At = B;
  return At;
}

// The lowest block that spans the column alone: where a click sorts by it
// and where its sort mark shows. None when every block over it spans more.
const THeaderInfo* TvxSmartGridPrivate::SortBlockOf(int Col) const {
  const THeaderInfo* Own = nullptr;
  for (const THeaderInfo* B : HeaderBlocksOver(Col))
    if (B->Rc.Left == Col && B->Rc.Right == Col) Own = B;
  return Own;
}
