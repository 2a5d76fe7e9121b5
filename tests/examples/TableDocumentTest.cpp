// The table editor's file model: what a file reads as (whole or block by
// block), that an unchanged table writes back the same bytes, what edits,
// new and removed rows write, and that removed rows brought back are written
// as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CaseNames.h"
#include "TableDocument.h"

namespace {

// A table as the editor's grid holds it: columns of cells.
struct TCells {
  std::vector<std::vector<std::string>> Columns;
  int Rows = 0;

  std::string Get(int C, int R) const {
    const auto& Col = Columns[std::size_t(C)];
    return R < int(Col.size()) ? Col[std::size_t(R)] : std::string();
  }
  void Set(int C, int R, std::string Text) {
    auto& Col = Columns[std::size_t(C)];
    if (R >= int(Col.size())) Col.resize(std::size_t(R) + 1);
    Col[std::size_t(R)] = std::move(Text);
  }
  int Cols() const { return int(Columns.size()); }
  std::vector<std::string> Row(int R) const {
    std::vector<std::string> Texts;
    for (int C = 0; C < Cols(); ++C) Texts.push_back(Get(C, R));
    return Texts;
  }
  // Rows inserted and removed as the grid does it, the document told.
  void Insert(TTableDocument& Doc, int R, const std::vector<std::string>& Texts = {}) {
    for (int C = 0; C < Cols(); ++C) {
      auto& Col = Columns[std::size_t(C)];
      if (R <= int(Col.size())) Col.insert(Col.begin() + R, std::string());
    }
    ++Rows;
    Doc.RowInserted(R);
    for (std::size_t C = 0; C < Texts.size(); ++C) Set(int(C), R, Texts[C]);
  }
  std::vector<std::string> Remove(TTableDocument& Doc, int R) {
    const std::vector<std::string> Texts = Row(R);
    for (auto& Col : Columns)
      if (R < int(Col.size())) Col.erase(Col.begin() + R);
    --Rows;
    Doc.RowDeleted(R);
    return Texts;
  }
};

TCells Read(TTableDocument& Doc, int RowsPerStep = 2) {
  TCells Cells;
  while (Doc.ReadRows(RowsPerStep, [&](int Row, TDelimitedRow& Fields) {
    if (Fields.size() > Cells.Columns.size()) Cells.Columns.resize(Fields.size());
    for (std::size_t C = 0; C < Fields.size(); ++C) Cells.Set(int(C), Row, Fields[C]);
  })) {
  }
  if (Cells.Columns.empty()) Cells.Columns.resize(1);
  Cells.Rows = Doc.RowCount();
  return Cells;
}

std::string Write(const TTableDocument& Doc, const TCells& Cells) {
  return Doc.Write(Cells.Cols(), Cells.Rows, [&](int C, int R) { return Cells.Get(C, R); }).Bytes;
}

// Writes the table and takes what was written as the file.
std::string Save(TTableDocument& Doc, const TCells& Cells) {
  TTableDocument::TWritten File = Doc.Write(Cells.Cols(), Cells.Rows, [&](int C, int R) { return Cells.Get(C, R); });
  const std::string Bytes = File.Bytes;
  Doc.Written(std::move(File));
  return Bytes;
}

struct TFileCase {
  const char* Name;
  std::string Bytes;
  char Separator;
  int Cols, Rows;
};

const TFileCase Files[] = {
    {"CRLF", "a,b\r\nc,d\r\n", ',', 2, 2},
    {"LF, no final line end", "a,b\nc,d", ',', 2, 2},
    {"CR", "a\rb\r", ',', 1, 2},
    {"mixed line ends", "a\r\nb\nc\rd", ',', 1, 4},
    {"quotes where needed", "\"x,y\",\"say \"\"hi\"\"\"\n\"two\nlines\",z\n", ',', 2, 2},
    {"quotes where none are needed", "\"a\",\"b\"\r\n\"c\",d\r\n", ',', 2, 2},
    {"byte order mark", "\xEF\xBB\xBFname,n\n\xC3\xA9t\xC3\xA9,1\n", ',', 2, 2},
    {"rows of different lengths", "a\nb,c,d\ne,\n,\n", ',', 3, 4},
    {"empty lines", "\n\na\n\n", ',', 1, 4},
    {"bytes that are not UTF-8", "\xFF\xFE,\x80\n\xC3(\n", ',', 2, 2},
    {"0 bytes", "", ',', 1, 1},
    {"a lone line end", "\n", ',', 1, 1},
    {"an unclosed quote", "a,\"open\nb,c\n", ',', 2, 2},
    {"tab-separated with commas and quotes", "a,1\t\"b\tc\"\n\"q\"\"\tx\n", '\t', 2, 2},
    {"spaces kept", " a , b \n", ',', 2, 1},
};

class UnchangedTable : public ::testing::TestWithParam<TFileCase> {};

TEST_P(UnchangedTable, ReadsAsExpectedAndWritesTheSameBytes) {
  const TFileCase& F = GetParam();
  TTableDocument Doc(F.Bytes, F.Separator);
  const TCells Cells = Read(Doc);
  EXPECT_EQ(Cells.Cols(), F.Cols);
  EXPECT_EQ(Cells.Rows, F.Rows);
  EXPECT_EQ(Doc.Width(), F.Cols);
  EXPECT_EQ(Doc.Progress(), 1.0);
  EXPECT_EQ(Write(Doc, Cells), F.Bytes);
}

// The file handed over in pieces of a few bytes (as a slow device might):
// the same table, the same bytes written, and a progress that only grows.
TEST_P(UnchangedTable, ReadInPiecesGivesTheSameTable) {
  const TFileCase& F = GetParam();
  TTableDocument Whole(F.Bytes, F.Separator);
  const TCells Expected = Read(Whole);
  for (std::size_t Piece : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7)}) {
    std::size_t Next = 0;
    TTableDocument Doc(
        [&](char* Into, std::int64_t Max) {
          const std::size_t N = std::min({Piece, std::size_t(Max), F.Bytes.size() - Next});
          std::memcpy(Into, F.Bytes.data() + Next, N);
          Next += N;
          return std::int64_t(N);
        },
        std::int64_t(F.Bytes.size()), F.Separator);
    TCells Cells;
    double Progress = Doc.Progress();
    while (Doc.ReadRows(1, [&](int Row, TDelimitedRow& Fields) {
      if (Fields.size() > Cells.Columns.size()) Cells.Columns.resize(Fields.size());
      for (std::size_t C = 0; C < Fields.size(); ++C) Cells.Set(int(C), Row, Fields[C]);
    })) {
      EXPECT_GE(Doc.Progress(), Progress);
      Progress = Doc.Progress();
    }
    if (Cells.Columns.empty()) Cells.Columns.resize(1);
    Cells.Rows = Doc.RowCount();
    EXPECT_EQ(Cells.Columns, Expected.Columns) << "pieces of " << Piece;
    EXPECT_EQ(Cells.Rows, Expected.Rows) << "pieces of " << Piece;
    EXPECT_EQ(Doc.ByteOrderMark(), Whole.ByteOrderMark());
    EXPECT_EQ(Doc.ValidUtf8(), Whole.ValidUtf8());
    EXPECT_FALSE(Doc.ReadFailed());
    EXPECT_EQ(Doc.Progress(), 1.0);
    EXPECT_EQ(Write(Doc, Cells), F.Bytes) << "pieces of " << Piece;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, UnchangedTable, ::testing::ValuesIn(Files), CaseName<TFileCase>);

TEST(TableDocument, AFileThatFailsHalfWayKeepsTheRowsReadAndSaysSo) {
  const std::string First = "a,b\r\nc,d\r\n";
  bool Given = false;
  TTableDocument Doc(
      [&](char* Into, std::int64_t) -> std::int64_t {
        if (std::exchange(Given, true)) return -1;
        std::memcpy(Into, First.data(), First.size());
        return std::int64_t(First.size());
      },
      1000, ',');
  const TCells Cells = Read(Doc);
  EXPECT_TRUE(Doc.ReadFailed());
  EXPECT_EQ(Cells.Rows, 2);
  EXPECT_EQ(Cells.Get(1, 1), "d");
}

TEST(TableDocument, TellsUtf8AndByteOrderMark) {
  TTableDocument Plain("a,\xC3\xA9\n", ',');
  TTableDocument Bom("\xEF\xBB\xBF" "a\n", ',');
  TTableDocument Broken("ok\n\xC3\n", ',');
  Read(Plain);
  const TCells BomCells = Read(Bom);
  Read(Broken);
  EXPECT_TRUE(Plain.ValidUtf8());
  EXPECT_FALSE(Plain.ByteOrderMark());
  EXPECT_TRUE(Bom.ByteOrderMark());
  EXPECT_EQ(BomCells.Get(0, 0), "a");  // the mark is not part of the first cell
  EXPECT_FALSE(Broken.ValidUtf8());
}

TEST(TableDocument, OnlyChangedRowsAreWrittenAnew) {
  const std::string File = "\"a\",\"b\"\r\nc,d\n\"e\",f";
  TTableDocument Doc(File, ',');
  TCells Cells = Read(Doc);

  Cells.Set(1, 1, "d,2");  // a quote needed; the row keeps its LF
  EXPECT_EQ(Write(Doc, Cells), "\"a\",\"b\"\r\nc,\"d,2\"\n\"e\",f");

  Cells.Set(0, 2, "E");  // the last row, written anew, still without a final line end
  EXPECT_EQ(Write(Doc, Cells), "\"a\",\"b\"\r\nc,\"d,2\"\nE,f");
}

TEST(TableDocument, AShortRowKeepsItsLengthUnlessCellsFurtherRightAreFilled) {
  TTableDocument Doc("a\nb,c,d\n", ',');
  TCells Cells = Read(Doc);
  Cells.Set(0, 0, "A");
  EXPECT_EQ(Write(Doc, Cells), "A\nb,c,d\n");
  Cells.Set(2, 0, "z");
  EXPECT_EQ(Write(Doc, Cells), "A,,z\nb,c,d\n");
}

TEST(TableDocument, InsertedAndRemovedRows) {
  TTableDocument Doc("h1,h2\r\nx,y\r\nlast,row", ',');
  TCells Cells = Read(Doc);

  // A row inserted at 1 (the grid moves the rows below down), then filled.
  Doc.RowInserted(1);
  Cells.Columns[0].insert(Cells.Columns[0].begin() + 1, "new");
  Cells.Columns[1].insert(Cells.Columns[1].begin() + 1, "");
  ++Cells.Rows;
  EXPECT_EQ(Write(Doc, Cells), "h1,h2\r\nnew,\r\nx,y\r\nlast,row");

  // The first row removed; a row appended after the one that had no line end.
  Doc.RowDeleted(0);
  for (auto& Col : Cells.Columns) Col.erase(Col.begin());
  Doc.RowInserted(Cells.Rows - 1);
  Cells.Set(0, Cells.Rows - 1, "end");
  EXPECT_EQ(Write(Doc, Cells), "new,\r\nx,y\r\nlast,row\r\nend,");

  // Rows the document was not told of count as new; rows past the table's end as gone.
  Cells.Rows += 1;
  EXPECT_EQ(Write(Doc, Cells), "new,\r\nx,y\r\nlast,row\r\nend,\r\n,");
  Cells.Rows = 1;
  EXPECT_EQ(Write(Doc, Cells), "new,");
}

// A field that opened a quote it never closed is kept as it stood, until a
// quote written after it would close it: then it goes in quotes, so that the
// file reads back as the table.
TEST(TableDocument, AQuoteThatNeverClosedStaysOpen) {
  const std::string File = "\"open,a\nb,c\n";
  TTableDocument Doc(File, ',');
  TCells Cells = Read(Doc);
  ASSERT_EQ(Cells.Get(0, 0), "\"open");
  Cells.Set(1, 1, "d\"x");  // the first quote after it decides: followed by text, it closes nothing
  EXPECT_EQ(Write(Doc, Cells), "\"open,a\nb,d\"x\n");
  Cells.Set(0, 1, "hi\"");  // followed by the separator, it would close the field
  const std::string Written = Write(Doc, Cells);
  EXPECT_EQ(Written, "\"\"\"open\",a\nhi\",d\"x\n");
  EXPECT_EQ(ReadDelimitedText(Written, ','), (std::vector<TDelimitedRow>{{"\"open", "a"}, {"hi\"", "d\"x"}}));
}

// After a save the saved file is what counts: saving again without changes
// gives its bytes again, also for rows that have nothing to tell apart (an
// empty last row without a line end).
TEST(TableDocument, SavingTwiceWithoutChangesGivesTheSameBytes) {
  TTableDocument Doc("\"a\"\nb", ',');
  TCells Cells = Read(Doc);
  Cells.Set(0, 1, "b,2");
  Doc.RowInserted(2);
  ++Cells.Rows;
  const std::string First = Save(Doc, Cells);
  EXPECT_EQ(First, "\"a\"\n\"b,2\"\n");
  EXPECT_EQ(Save(Doc, Cells), First);
  Cells.Set(0, 0, "A");
  EXPECT_EQ(Save(Doc, Cells), "A\n\"b,2\"\n");
}

// Rows removed and brought back as an undo does it (an insert at the place
// the row left, its texts written after), among the user's own inserts and
// edits. A row that comes back is written as it was, whatever else happened
// meanwhile, also after a save; a row the user inserts is a new one.
TEST(TableDocument, RemovedRowsThatComeBackAreWrittenAsTheyWere) {
  const std::string File = "\"a\",\"b\"\r\n\"c\",d\ne,f\r\"g\",\"h\"";
  struct TCase {
    const char* Name;
    std::function<void(TTableDocument&, TCells&)> Steps;
    std::string Written;
  };
  const TCase Cases[] = {
      {"a middle row", [](TTableDocument& D, TCells& T) { T.Insert(D, 1, T.Remove(D, 1)); }, File},
      {"the last row, without a line end", [](TTableDocument& D, TCells& T) { T.Insert(D, 3, T.Remove(D, 3)); }, File},
      {"the first row", [](TTableDocument& D, TCells& T) { T.Insert(D, 0, T.Remove(D, 0)); }, File},
      {"two rows, back in turn",
       [](TTableDocument& D, TCells& T) {
         const auto C = T.Remove(D, 1);
         const auto E = T.Remove(D, 1);
         T.Insert(D, 1, E);
         T.Insert(D, 1, C);
       },
       File},
      {"removed again (a redo), then back again",
       [](TTableDocument& D, TCells& T) {
         const auto C = T.Remove(D, 1);
         T.Insert(D, 1, C);
         T.Remove(D, 1);
         T.Insert(D, 1, C);
       },
       File},
      {"back, edited, the edit undone",
       [](TTableDocument& D, TCells& T) {
         T.Insert(D, 2, T.Remove(D, 2));
         T.Set(0, 2, "E");
         T.Set(0, 2, "e");
       },
       File},
      {"back and edited: written anew",
       [](TTableDocument& D, TCells& T) {
         T.Insert(D, 2, T.Remove(D, 2));
         T.Set(1, 2, "F");
       },
       "\"a\",\"b\"\r\n\"c\",d\ne,F\r\n\"g\",\"h\""},
      {"a user's row where one was removed stays new",
       [](TTableDocument& D, TCells& T) {
         T.Remove(D, 1);
         T.Insert(D, 1);
       },
       "\"a\",\"b\"\r\n,\r\ne,f\r\"g\",\"h\""},
      {"and so does one filled as the removed row was, somewhere else",
       [](TTableDocument& D, TCells& T) {
         T.Remove(D, 1);
         T.Insert(D, 0, {"c", "d"});
       },
       "c,d\r\n\"a\",\"b\"\r\ne,f\r\"g\",\"h\""},
      {"a user's row removed after a row of the file at the same place, both back in turn",
       [](TTableDocument& D, TCells& T) {
         T.Insert(D, 1);
         const auto A = T.Remove(D, 0);
         T.Insert(D, 1);
         T.Remove(D, 0);
         T.Insert(D, 0);  // the user's row back first
         T.Remove(D, 1);
         T.Insert(D, 0, A);
         T.Remove(D, 1);
       },
       File},
      {"inserted and removed rows between",
       [](TTableDocument& D, TCells& T) {
         const auto C = T.Remove(D, 1);
         T.Insert(D, 0, {"new"});
         T.Remove(D, 0);
         T.Insert(D, 1, C);
       },
       File},
  };
  for (const TCase& C : Cases) {
    TTableDocument Doc(File, ',');
    TCells Cells = Read(Doc);
    C.Steps(Doc, Cells);
    EXPECT_EQ(Write(Doc, Cells), C.Written) << C.Name;
  }

  // Removed, saved without it, brought back and saved again: what was read.
  TTableDocument Doc(File, ',');
  TCells Cells = Read(Doc);
  const auto Row = Cells.Remove(Doc, 2);
  EXPECT_EQ(Save(Doc, Cells), "\"a\",\"b\"\r\n\"c\",d\n\"g\",\"h\"");
  Cells.Insert(Doc, 2, Row);
  EXPECT_EQ(Save(Doc, Cells), File);
}

TEST(TableDocument, ANewTable) {
  TTableDocument Doc('\t', 3, 1);
  TCells Cells;
  Cells.Columns.resize(3);
  Cells.Rows = 1;
  EXPECT_EQ(Write(Doc, Cells), "\t\t\n");
  Cells.Set(1, 0, "a\tb");
  EXPECT_EQ(Write(Doc, Cells), "\t\"a\tb\"\t\n");
}

TEST(TableDocument, SeparatorFromTheFileName) {
  EXPECT_EQ(SeparatorForFileName("data.tsv"), '\t');
  EXPECT_EQ(SeparatorForFileName("DATA.TAB"), '\t');
  EXPECT_EQ(SeparatorForFileName("data.csv"), ',');
  EXPECT_EQ(SeparatorForFileName("tsv"), ',');
  EXPECT_EQ(SeparatorForFileName(""), ',');
}

}  // namespace
