// Fuzz target: the table editor's file model. The input decodes to a
// separator, the size of the pieces a slow file hands over, a run of the
// user's changes (rows removed and inserted, cells written, undo and redo of
// any of them, saves) and, after them, the file's bytes. Whatever the bytes:
// read in pieces they give the table they give whole, the table unchanged
// writes them back, every write reads back as the table's cells, and once
// every change is undone (with no save between) the table writes the file's
// bytes again: rows an undo brought back are written as they were.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "TableDocument.h"

namespace {

using TTable = std::vector<std::vector<std::string>>;

struct TModel {
  TTable Rows;
  int Cols = 1;

  std::string Cell(int C, int R) const {
    const auto& Row = Rows[std::size_t(R)];
    return std::size_t(C) < Row.size() ? Row[std::size_t(C)] : std::string();
  }
  std::string Written(const TTableDocument& Doc) const {
    return Doc.Write(Cols, int(Rows.size()), [this](int C, int R) { return Cell(C, R); }).Bytes;
  }
};

TModel ReadTable(TTableDocument& Doc) {
  TModel M;
  while (Doc.ReadRows(3, [&](int Row, TDelimitedRow& Fields) {
    FUZZ_CHECK(Row == int(M.Rows.size()), "rows come in order");
    M.Rows.push_back(Fields);
  })) {
  }
  M.Cols = Doc.Width();
  M.Rows.resize(std::size_t(Doc.RowCount()));
  return M;
}

// What the grid shows: every row as wide as the table, empty cells at its end.
TTable Shown(const TTable& Rows, int Cols) {
  TTable Out = Rows;
  for (auto& Row : Out) Row.resize(std::size_t(Cols));
  while (!Out.empty() && std::all_of(Out.back().begin(), Out.back().end(), [](auto& S) { return S.empty(); }))
    Out.pop_back();  // an empty last row without a line end writes nothing
  return Out;
}

// A change as the user makes it, and its undo: each is the other's undo.
struct TChange {
  enum TKind { Remove, Insert, Write } Kind;
  int Row;
  int Col = 0;
  std::vector<std::string> Texts;  // Insert: the row's texts; Write: the text
};

void Apply(TModel& M, TTableDocument& Doc, TChange& Change) {
  switch (Change.Kind) {
    case TChange::Remove: {
      std::vector<std::string> Texts = M.Rows[std::size_t(Change.Row)];
      M.Rows.erase(M.Rows.begin() + Change.Row);
      Doc.RowDeleted(Change.Row);
      Change = {TChange::Insert, Change.Row, 0, std::move(Texts)};
      break;
    }
    case TChange::Insert:
      // The grid inserts an empty row, tells, then writes the row's texts.
      M.Rows.insert(M.Rows.begin() + Change.Row, std::vector<std::string>());
      Doc.RowInserted(Change.Row);
      M.Rows[std::size_t(Change.Row)] = Change.Texts;
      Change = {TChange::Remove, Change.Row, 0, {}};
      break;
    case TChange::Write: {
      auto& Row = M.Rows[std::size_t(Change.Row)];
      if (Row.size() <= std::size_t(Change.Col)) Row.resize(std::size_t(Change.Col) + 1);
      std::swap(Row[std::size_t(Change.Col)], Change.Texts[0]);
      break;
    }
  }
}

const char* const Texts[] = {"", "x", "a,b", "a\tb", "\"q", "x\"", "l1\nl2", "say \"hi\"", "\xC3\xA9"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitializeFuzzApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TFuzzInput In(Data, Size);
  const char Separator = In.Bool() ? '\t' : ',';
  const std::size_t Piece = 1 + In.Pick(16);
  const std::string Plan = In.Bytes(72);  // steps of three bytes
  const std::string File(In.Rest());

  TTableDocument Whole(File, Separator);
  TModel M = ReadTable(Whole);
  std::size_t Next = 0;
  TTableDocument Doc(
      [&](char* Into, std::int64_t Max) {
        const std::size_t N = std::min({Piece, std::size_t(Max), File.size() - Next});
        std::memcpy(Into, File.data() + Next, N);
        Next += N;
        return std::int64_t(N);
      },
      std::int64_t(File.size()), Separator);
  const TModel Pieces = ReadTable(Doc);
  FUZZ_CHECK(Pieces.Rows == M.Rows && Pieces.Cols == M.Cols, "read in pieces of " + std::to_string(Piece));
  FUZZ_CHECK(Doc.ByteOrderMark() == Whole.ByteOrderMark() && Doc.ValidUtf8() == Whole.ValidUtf8(), "the flags");
  FUZZ_CHECK(M.Written(Doc) == File, "an unchanged table writes the file");
  const std::size_t Mark = Doc.ByteOrderMark() ? 3 : 0;
  auto ReadsBack = [&] {
    return Shown(ReadDelimitedText(std::string_view(M.Written(Doc)).substr(Mark), Separator), M.Cols) ==
           Shown(M.Rows, M.Cols);
  };

  std::vector<TChange> Undo, Redo;
  bool Saved = false;
  for (std::size_t I = 0; I + 2 < Plan.size(); I += 3) {
    const auto A = std::uint8_t(Plan[I]), B = std::uint8_t(Plan[I + 1]), C = std::uint8_t(Plan[I + 2]);
    const int Rows = int(M.Rows.size());
    std::vector<TChange>* Done = &Undo;
    TChange Change{};
    switch (A % 6) {
      case 0:
        if (Rows < 2) continue;  // the grid keeps one row
        Change = {TChange::Remove, B % Rows, 0, {}};
        break;
      case 1: Change = {TChange::Insert, B % (Rows + 1), 0, {}}; break;
      case 2: Change = {TChange::Write, B % Rows, C % M.Cols, {Texts[C / M.Cols % std::size(Texts)]}}; break;
      case 3:
      case 4: {
        auto& From = A % 6 == 3 ? Undo : Redo;
        if (From.empty()) continue;
        Change = std::move(From.back());
        From.pop_back();
        Done = A % 6 == 3 ? &Redo : &Undo;
        break;
      }
      default: {
        TTableDocument::TWritten Out = Doc.Write(M.Cols, Rows, [&](int Col, int Row) { return M.Cell(Col, Row); });
        Doc.Written(std::move(Out));
        Saved = true;
        continue;
      }
    }
    if (Done == &Undo && A % 6 < 3) Redo.clear();
    Apply(M, Doc, Change);
    Done->push_back(std::move(Change));
    FUZZ_CHECK(ReadsBack(), "a write reads back as the table");
  }
  while (!Undo.empty()) {
    Apply(M, Doc, Undo.back());
    Undo.pop_back();
  }
  FUZZ_CHECK(Saved || M.Written(Doc) == File, "every change undone, the table writes the file");
  return 0;
}
