// The table editor's file model: what a file reads as, that an unchanged
// table writes back the same bytes, and what edits, new and removed rows
// write.
#include <gtest/gtest.h>

#include <string>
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
};

TCells Read(TTableDocument& Doc) {
  TCells Cells;
  while (Doc.ReadRows(2, [&](int Row, TDelimitedRow& Fields) {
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

INSTANTIATE_TEST_SUITE_P(Files, UnchangedTable, ::testing::ValuesIn(Files), CaseName<TFileCase>);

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
