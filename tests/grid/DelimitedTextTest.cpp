// Delimited text: quoting when writing, telling quoted fields from plain ones
// when reading, line ends, and texts far larger than a screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

#include "CaseNames.h"
#include "DelimitedText.h"

namespace {

using TRows = std::vector<TDelimitedRow>;

// Rows holds the complete expected result, one inner list per row, so a surplus or missing empty
// field fails a case just as wrong text does.
struct TReadCase {
  const char* Name;
  char Separator;
  std::string Text;
  TRows Rows;
};

// A leading quote opens a quoted field only if a closing quote is later found right before a
// separator, a line end or the end of the text; inside, a doubled quote stands for one. Otherwise
// the quote is ordinary text and the field ends at the next separator or line end. In "a LF "b" LF
// the second quote is followed by b, so it closes nothing: the first row is "a with its quote
// kept, and the second is the quoted b.
const TReadCase ReadCases[] = {
    {"empty text", '\t', "", {}},
    {"one field, no line end", '\t', "a", {{"a"}}},
    {"a final CR LF adds no line", '\t', "a\r\n", {{"a"}}},
    {"LF line ends", '\t', "a\nb\n", {{"a"}, {"b"}}},
    {"CR line ends", '\t', "a\rb", {{"a"}, {"b"}}},
    {"LF then CR is two line ends", '\t', "a\n\rb", {{"a"}, {""}, {"b"}}},
    {"an empty line is one empty field", '\t', "a\r\n\r\nb", {{"a"}, {""}, {"b"}}},
    {"a lone line break", '\t', "\n", {{""}}},
    {"empty fields at both ends", '\t', "a\tb\t\n\tc", {{"a", "b", ""}, {"", "c"}}},
    {"a separator at the very end", ',', "a,", {{"a", ""}}},
    {"a quoted separator", '\t', "\"x\ty\"\tz\r\n", {{"x\ty", "z"}}},
    {"a quoted line break", '\t', "\"line1\nline2\"\t2\n", {{"line1\nline2", "2"}}},
    {"a quoted CR LF", '\t', "\"a\r\nb\"\r\nc", {{"a\r\nb"}, {"c"}}},
    {"doubled quotes become one", '\t', "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
    {"a quoted empty field", '\t', "\"\"\t\"\"\n", {{"", ""}}},
    {"a field of one quote", '\t', "\"\"\"\"", {{"\""}}},
    {"closed by the end of the text", '\t', "\"a\"", {{"a"}}},
    {"quoted, then a separator at the end", '\t', "\"a\"\t", {{"a", ""}}},
    {"an unclosed quote reads as it stands", '\t', "\"abc\tdef\nghi", {{"\"abc", "def"}, {"ghi"}}},
    {"a closing quote followed by text", '\t', "\"ab\"c\td", {{"\"ab\"c", "d"}}},
    {"a quote that only pairs on a later line", '\t', "\"a\n\"b\"\n", {{"\"a"}, {"b"}}},
    {"a quote inside a plain field", '\t', "a\"b\tc\"", {{"a\"b", "c\""}}},
    {"commas in a tab-separated text", '\t', "a,\"b,c\",d\r\n", {{"a,\"b,c\",d"}}},
    {"comma-separated with a quoted comma", ',', "a,\"b,c\",d\r\n", {{"a", "b,c", "d"}}},
    {"tabs stay in a comma-separated field", ',', "a\tb,c\n", {{"a\tb", "c"}}},
    {"UTF-8, plain and quoted",
     '\t',
     "Z\xC3\xBCrich\t\xE6\x9D\xB1\xE4\xBA\xAC\r\n\"\xF0\x9F\x98\x80\t\"\n",
     {{"Z\xC3\xBCrich", "\xE6\x9D\xB1\xE4\xBA\xAC"}, {"\xF0\x9F\x98\x80\t"}}},
    {"bytes that are not UTF-8 pass through", ',', "\xFF\xFE,\"\x80\"\n", {{"\xFF\xFE", "\x80"}}},
};

class DelimitedTextRead : public ::testing::TestWithParam<TReadCase> {};

TEST_P(DelimitedTextRead, GivesTheRowsAndFields) {
  const TReadCase& C = GetParam();
  EXPECT_EQ(ReadDelimitedText(C.Text, C.Separator), C.Rows);
}

// Passing the rows over and taking their fields one by one afterwards gives
// the rows that reading them whole gives, and past a row's last field an
// empty one, also after starting the row again.
TEST_P(DelimitedTextRead, SkippedRowsGiveTheSameFieldsOneByOne) {
  // Empty text gives no row at all, while an empty line gives a row with one empty field.
  // Row.front() below relies on this: a skipped row has a Count of at least 1.
  const TReadCase& C = GetParam();
  TDelimitedReader Reader(C.Text, C.Separator);
  std::string_view RowText;
  std::size_t Count = 0;
  TRows Rows;
  while (Reader.SkipRow(RowText, Count)) {
    TDelimitedFields Fields(RowText, C.Separator);
    // Count alone sizes the row, so a miscount by SkipRow shows up as a missing or extra field
    // when Rows is compared.
    TDelimitedRow Row(Count);
    for (std::string& F : Row) Fields.Next(F);
    // The non-empty start value proves that Next overwrites its argument past the last field
    // instead of leaving it untouched.
    std::string Past = "stale";
    Fields.Next(Past);
    EXPECT_EQ(Past, "");
    Fields.Restart();
    std::string First;
    Fields.Next(First);
    EXPECT_EQ(First, Row.front());
    Rows.push_back(std::move(Row));
  }
  EXPECT_EQ(Rows, C.Rows);
  EXPECT_EQ(Reader.Position(), C.Text.size());
}

// The text handed over in blocks of every size, each read as a text that
// goes on until the last: the rows and line ends of the whole text, by
// ReadRow and by SkipRow alike.
TEST_P(DelimitedTextRead, BlocksOfAnySizeGiveTheRowsOfTheWholeText) {
  const TReadCase& C = GetParam();
  struct TRead {
    TRows Rows;
    std::vector<std::string> LineEnds;
    bool operator==(const TRead&) const = default;
  };
  auto ReadInBlocks = [&](std::size_t BlockSize, bool Skip) {
    TRead Read;
    std::string Buffer;
    std::size_t Next = 0;
    for (;;) {
      const bool Last = Next >= C.Text.size();
      TDelimitedReader Reader(Buffer, C.Separator, Last ? TTextEnd::Here : TTextEnd::Later);
      TDelimitedRow Row;
      std::string_view RowText;
      std::size_t Count = 0;
      while (Skip ? Reader.SkipRow(RowText, Count) : Reader.ReadRow(Row)) {
        if (Skip) {
          TDelimitedFields Fields(RowText, C.Separator);
          Row.assign(Count, std::string());
          for (std::string& F : Row) Fields.Next(F);
        }
        Read.Rows.push_back(Row);
        Read.LineEnds.emplace_back(Reader.LineEnd());
      }
      if (Last) {
        EXPECT_EQ(Reader.Position(), Buffer.size());
        return Read;
      }
      EXPECT_TRUE(Skip || Row.empty());
      Buffer.erase(0, Reader.Position());
      Buffer.append(C.Text, Next, BlockSize);
      Next += BlockSize;
    }
  };
  const TRead Whole = ReadInBlocks(C.Text.size() + 1, false);
  EXPECT_EQ(Whole.Rows, C.Rows);
  for (std::size_t Size = 1; Size <= C.Text.size(); ++Size)
    for (bool Skip : {false, true}) EXPECT_EQ(ReadInBlocks(Size, Skip), Whole) << "blocks of " << Size;
}

// Each entry of ReadCases runs through both TEST_P bodies, so a new case checks reading whole rows
// and skipping them alike.
INSTANTIATE_TEST_SUITE_P(Cases, DelimitedTextRead, ::testing::ValuesIn(ReadCases), CaseName<TReadCase>);

// Which fields stood in quotes; the strings of a longer row before are reused
// and a shorter row leaves none of them behind.
TEST(DelimitedText, ReaderTellsQuotedFields) {
  const std::string Text = "\"a\",b,\"\",\"c\"\"\"\r\n\"open,x\"y\n\"l1\nl2\"";
  TDelimitedReader Reader(Text, ',');
  TDelimitedRow Row;
  std::vector<bool> Quoted;
  ASSERT_TRUE(Reader.ReadRow(Row, &Quoted));
  EXPECT_EQ(Row, (TDelimitedRow{"a", "b", "", "c\""}));
  EXPECT_EQ(Quoted, (std::vector<bool>{true, false, true, true}));
  ASSERT_TRUE(Reader.ReadRow(Row, &Quoted));
  EXPECT_EQ(Row, (TDelimitedRow{"\"open", "x\"y"}));
  EXPECT_EQ(Quoted, (std::vector<bool>{false, false}));
  ASSERT_TRUE(Reader.ReadRow(Row, &Quoted));
  EXPECT_EQ(Row, (TDelimitedRow{"l1\nl2"}));
  EXPECT_EQ(Quoted, (std::vector<bool>{true}));
  EXPECT_FALSE(Reader.ReadRow(Row, &Quoted));
  EXPECT_TRUE(Row.empty());
  EXPECT_TRUE(Quoted.empty());
}

TEST(DelimitedText, WritesQuotesOnlyWhereAFieldNeedsThem) {
  struct TCase {
    TDelimitedRow Row;
    char Separator;
    std::string Text;
  };
  // Quotes are needed for a field that contains the separator, CR or LF, or that begins with a
  // quote. A quote further in stays bare, since reading takes it as text: a"b is written
  // unchanged, but "q becomes """q", which is the opening quote, the doubled one, q and the
  // closing quote.
  const TCase Cases[] = {
      {{"a", "b"}, '\t', "a\tb\r\n"},
      {{"x\ty"}, '\t', "\"x\ty\"\r\n"},
      {{"x,y"}, '\t', "x,y\r\n"},
      {{"x,y"}, ',', "\"x,y\"\r\n"},
      {{"l1\nl2"}, '\t', "\"l1\nl2\"\r\n"},
      {{"a\rb"}, '\t', "\"a\rb\"\r\n"},
      {{"\"q"}, '\t', "\"\"\"q\"\r\n"},
      {{"a\"b"}, '\t', "a\"b\r\n"},
      {{"say \"hi\"", "\n"}, '\t', "say \"hi\"\t\"\n\"\r\n"},
      {{""}, '\t', "\r\n"},
      {{"", ""}, '\t', "\t\r\n"},
      {{"\xE6\x9D\xB1", "\xFF"}, ',', "\xE6\x9D\xB1,\xFF\r\n"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(WriteDelimitedText({C.Row}, C.Separator), C.Text) << C.Text;
  EXPECT_EQ(WriteDelimitedText({{"a"}, {"b"}}, ',', "\n"), "a\nb\n");
  EXPECT_EQ(WriteDelimitedText({}, ','), "");
}

TEST(DelimitedText, ReadsBackWhatItWrote) {
  // Pairing each value with each other one puts it both first and last in a row, 18 * 18 = 324
  // rows, and 18 rows of a single field follow. With CR as the line end, a next row starting with
  // an LF field would merge into CR LF if that field were not quoted.
  const std::vector<std::string> Fields = {"",     "plain", "\"",   "\"\"",   "\"x\"", "a\"b",      "\t",
                                           ",",    "\r",    "\n",   "\r\n",   " ",     "x\"\ty",    "\"a\"b",
                                           "\"\t", "end\"", "\xC3", "\xE2\x82\xAC"};
  for (char Separator : {'\t', ','}) {
    TRows Rows;
    for (const std::string& A : Fields)
      for (const std::string& B : Fields) Rows.push_back({A, B});
    for (const std::string& A : Fields) Rows.push_back({A});
    for (const char* LineEnd : {"\r\n", "\n", "\r"})
      EXPECT_EQ(ReadDelimitedText(WriteDelimitedText(Rows, Separator, LineEnd), Separator), Rows)
          << "separator " << int(Separator) << ", line end of " << std::string(LineEnd).size() << " bytes";
  }
}

TEST(DelimitedText, ReaderReportsEachLineEndAndItsPosition) {
  // The line ends lie after bytes 3, 5 and 7; the LF inside the quotes belongs to the field, so
  // the last row runs to byte 12 and reports an empty line end.
  const std::string Text = "a\r\nb\nc\r\"d\ne\"";
  TDelimitedReader Reader(Text, '\t');
  TDelimitedRow Row;
  std::vector<std::string> Ends;
  std::vector<std::size_t> Positions;
  while (Reader.ReadRow(Row)) {
    Ends.emplace_back(Reader.LineEnd());
    Positions.push_back(Reader.Position());
  }
  EXPECT_EQ(Ends, (std::vector<std::string>{"\r\n", "\n", "\r", ""}));
  EXPECT_EQ(Positions, (std::vector<std::size_t>{3, 5, 7, Text.size()}));
  // The call that ended the loop also cleared Row, so no fields of the last row are left over.
  EXPECT_TRUE(Row.empty());
  EXPECT_FALSE(Reader.ReadRow(Row));
}

// Whether a field that begins with a quote reads as quoted: the first quote
// after it that is not doubled decides, wherever it stands.
TEST(DelimitedText, TellsWhetherAFieldReadsAsQuoted) {
  struct TCase {
    std::string Text;
    std::size_t Pos;
    bool Quoted;
  };
  const TCase Cases[] = {
      {"\"a\",b", 0, true},
      {"\"a\"b,c", 0, false},
      {"\"open\nb,c\"\n", 0, true},
      {"\"open\nb,c\"d\n", 0, false},
      {"\"a\"\"b", 0, false},
      {"\"a\"\"\"", 0, true},
      {"a\"", 0, false},
      {"x,\"y\"", 2, true},
      {"\"", 0, false},
      {"", 0, false},
  };
  for (const TCase& C : Cases) EXPECT_EQ(DelimitedFieldIsQuoted(C.Text, C.Pos, ','), C.Quoted) << C.Text;
}

TEST(DelimitedText, RefusesSeparatorsThatCannotSeparate) {
  for (char Bad : {'"', '\r', '\n'}) {
    // The text holds none of the refused characters, so the exception depends on the separator
    // alone and comes before a row is asked for.
    EXPECT_THROW(TDelimitedReader("a", Bad), std::invalid_argument);
    EXPECT_THROW(WriteDelimitedText({{"a"}}, Bad), std::invalid_argument);
    std::string Out;
    EXPECT_THROW(AppendDelimitedField(Out, "a", Bad), std::invalid_argument);
  }
}

// Sizes far beyond any screen, and texts full of quotes that never close or
// pair up late: each is read in one pass (a rescan per field would not end).
TEST(DelimitedText, HugeLinesAndQuoteHeavyTexts) {
  const std::string Long(8 << 20, 'x');
  EXPECT_EQ(ReadDelimitedText(Long + "\ty\n", '\t'), (TRows{{Long, "y"}}));

  std::string Awkward;
  for (int I = 0; I < 200000; ++I) Awkward += (I % 3 == 0) ? "a\"b\n" : (I % 3 == 1) ? "\tx\n" : "\"\"\n";
  const TRows QuotedRow{{Awkward, Long}};
  EXPECT_EQ(ReadDelimitedText(WriteDelimitedText(QuotedRow, '\t'), '\t'), QuotedRow);

  const int Lines = 300000;
  // In Unclosed and OddRuns no quote stands before a tab or line end, so each opening quote looks
  // in vain through all the following lines and then reads as text. In SplitPairs the quote closes
  // one line later, so two lines make one row and 300000 lines give 150000.
  std::string Unclosed, OddRuns, SplitPairs;
  for (int I = 0; I < Lines; ++I) {
    Unclosed += "\"open\tfield\n";
    OddRuns += "\"\"\"x\n";
    SplitPairs += I % 2 == 0 ? "\"a\n" : "b\"\n";
  }
  EXPECT_EQ(ReadDelimitedText(Unclosed, '\t'), TRows(Lines, {"\"open", "field"}));
  EXPECT_EQ(ReadDelimitedText(OddRuns, '\t'), TRows(Lines, {"\"\"\"x"}));
  EXPECT_EQ(ReadDelimitedText(SplitPairs, '\t'), TRows(Lines / 2, {"a\nb"}));

  // Passed over row by row, the same texts in one pass too; a text with no
  // CR or no quote at all is not searched again for each row.
  using TCounts = std::pair<std::size_t, std::size_t>;  // rows, and the most fields in one
  auto SkippedRows = [](const std::string& Text) {
    TDelimitedReader Reader(Text, '\t');
    std::string_view Row;
    std::size_t Fields = 0, Rows = 0, Most = 0;
    while (Reader.SkipRow(Row, Fields)) {
      ++Rows;
      Most = std::max(Most, Fields);
    }
    return TCounts(Rows, Most);
  };
  EXPECT_EQ(SkippedRows(Unclosed), TCounts(Lines, 2));
  EXPECT_EQ(SkippedRows(OddRuns), TCounts(Lines, 1));
  EXPECT_EQ(SkippedRows(SplitPairs), TCounts(Lines / 2, 1));
  std::string Plain;
  for (int I = 0; I < Lines; ++I) Plain += "a\tb\n";
  EXPECT_EQ(SkippedRows(Plain), TCounts(Lines, 2));
  // A row has one field more than it has separators, here 1048576 tabs and 1048577 empty fields,
  // with no line end to close the row.
  EXPECT_EQ(SkippedRows(std::string(1 << 20, '\t')), TCounts(1, (1 << 20) + 1));
}

}  // namespace
