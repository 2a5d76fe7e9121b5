// The form-description writer: only stored values, in published order, in the
// format the reader reads; and write, read, write giving the same text.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "Streaming.h"
#include "StreamingTestClasses.h"

namespace {

// Checks WriteComponent on TSampleRoot trees that are either built by hand from NewRoot or read
// from text by ReadAndWrite. The sample classes are registered before each test, because
// descriptions name their classes as text. Many tests compare the complete output, so a surplus,
// missing or misplaced line fails as surely as a wrong value. Others search for one written line
// and read the text into a second root to see that the value survives.
class FormWriter : public ::testing::Test {
protected:
  void SetUp() override { RegisterStreamingTestClasses(); }

  // The root has no owner, so the unique_ptr frees it. It is named because the name is part of the
  // header line, "object Root: TSampleRoot".
  static std::unique_ptr<TSampleRoot> NewRoot() {
    auto Root = std::make_unique<TSampleRoot>(nullptr);
    Root->SetName("Root");
    return Root;
  }

  // A fresh, unnamed root is used on each call, so the name and values in the result can only have
  // come from Text.
  static std::string ReadAndWrite(const std::string& Text) {
    TSampleRoot Root(nullptr);
    ReadComponent(Text, &Root);
    return WriteComponent(&Root);
  }
};

TEST_F(FormWriter, DefaultsWriteNothing) {
  auto Root = NewRoot();
  EXPECT_EQ(WriteComponent(Root.get()), "object Root: TSampleRoot\nend\n");
}

TEST_F(FormWriter, WritesChangedValuesInPublishedOrder) {
  auto Root = NewRoot();
  // Set in reverse order: the output follows the table, not the history.
  Root->Items.Add();
  // The collection hands out its items as a base type, so the cast is needed to reach Size.
  static_cast<TSampleItem*>(Root->Items.Items(0))->Size = 80;
  Root->Settings.Notes.Add("note");
  Root->Settings.Level = 2;
  Root->Lines.Add("one");
  // An empty string is still a line of the list. It must come out as '' or the list would be one
  // line shorter after reading.
  Root->Lines.Add("");
  Root->Font.SetHeight(-16);
  // Sets have no memory of insertion order: italic is given first here, yet bold is written first.
  // Tastes below shows the same with tsSalty and tsSweet.
  Root->Font.SetStyle(TFontStyles{fsItalic, fsBold});
  Root->Text = "it's";
  Root->Tint = clRed;
  Root->Tastes = TTastes{tsSalty, tsSweet};
  Root->Shade = shLight;
  Root->Flag = true;
  Root->SetNumber(-5);
  // The two string lists differ in form: the root's own is written as "Lines = (", the nested one
  // as "Settings.Notes.Strings = (". The closing > of a collection sits on the last item's end
  // line.
  EXPECT_EQ(WriteComponent(Root.get()),
            "object Root: TSampleRoot\n"
            "  Number = -5\n"
            "  Flag = True\n"
            "  Shade = shLight\n"
            "  Tastes = [tsSweet, tsSalty]\n"
            "  Tint = clRed\n"
            "  Text = 'it''s'\n"
            "  Font.Height = -16\n"
            "  Font.Style = [fsBold, fsItalic]\n"
            "  Lines = (\n"
            "    'one'\n"
            "    ''\n"
            "  )\n"
            "  Settings.Level = 2\n"
            "  Settings.Notes.Strings = (\n"
            "    'note'\n"
            "  )\n"
            "  Items = <\n"
            "    item\n"
            "      Size = 80\n"
            "    end>\n"
            "end\n");
}

// Written is the exact literal expected after "Text = ", including its quotes and # codes.
struct TStringCase {
  const char* Name;
  std::string Value;
  std::string Written;
  // GoogleTest finds this through the argument's type and prints the case name instead of dumping
  // strings that hold control bytes.
  friend void PrintTo(const TStringCase& C, std::ostream* OS) { *OS << C.Name; }
};

// Deriving from FormWriter keeps its SetUp, so the classes are registered for the parameterized
// cases too.
class WrittenStrings : public FormWriter, public ::testing::WithParamInterface<TStringCase> {};

TEST_P(WrittenStrings, QuoteAndReadBack) {
  const TStringCase& C = GetParam();
  auto Root = NewRoot();
  Root->Text = C.Value;
  Root->Shade = shDark;  // keeps the text written when the value is empty
  const std::string Text = WriteComponent(Root.get());
  // The leading spaces and the trailing newline pin the whole line, so a literal with something
  // extra at its end does not match.
  EXPECT_NE(Text.find("  Text = " + C.Written + "\n"), std::string::npos) << Text;
  TSampleRoot Back(nullptr);
  ReadComponent(Text, &Back);
  EXPECT_EQ(Back.Text, C.Value);
}

// Quotes are doubled inside the literal and control characters leave it as decimal codes: two
// quotes become four plus the enclosing pair, six in all, and a tab between letters gives
// 'a'#9'b'. Bytes above 127 stay raw inside the quotes. The Nul case passes its length of 3, since
// a plain C string would end at the zero byte. The last argument names each test after its case,
// so the names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenStrings,
    ::testing::Values(TStringCase{"Plain", "abc", "'abc'"}, TStringCase{"Quote", "it's", "'it''s'"},
                      TStringCase{"OnlyQuotes", "''", "''''''"}, TStringCase{"Tab", "a\tb", "'a'#9'b'"},
                      TStringCase{"LeadingControl", "\tx", "#9'x'"}, TStringCase{"OnlyControls", "\r\n", "#13#10"},
                      TStringCase{"Delete", "a\x7F", "'a'#127"}, TStringCase{"Nul", std::string("a\0b", 3), "'a'#0'b'"},
                      TStringCase{"Utf8Raw", "\xC3\xA9\xE2\x82\xAC", "'\xC3\xA9\xE2\x82\xAC'"},
                      TStringCase{"HashAndPlus", "#1 + 2", "'#1 + 2'"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(FormWriter, ColoursByNameElseAsEightHexDigits) {
  struct TCase {
    TColor Color;
    const char* Written;
  };
  // Values without a name are padded to eight digits, so 0x12 becomes $00000012. The last two have
  // the top bit set and must come back without a change of sign or width.
  for (TCase C : {TCase{clBtnFace, "clBtnFace"}, TCase{clBlack, "clBlack"}, TCase{0x00CAFFFF, "$00CAFFFF"},
                  TCase{0x12, "$00000012"}, TCase{0x80000019, "$80000019"}, TCase{0xFFFFFFFF, "$FFFFFFFF"}}) {
    auto Root = NewRoot();
    Root->Tint = C.Color;
    const std::string Text = WriteComponent(Root.get());
    EXPECT_NE(Text.find(std::string("  Tint = ") + C.Written + "\n"), std::string::npos) << Text;
    TSampleRoot Back(nullptr);
    ReadComponent(Text, &Back);
    EXPECT_EQ(Back.Tint, C.Color) << C.Written;
  }
}

TEST_F(FormWriter, SubObjectsWriteOnlyWhatDiffersFromTheirBaseline) {
  auto Root = NewRoot();
  // The setter runs, but the value equals the baseline, so no Font.Name line may appear. What
  // counts is the difference in value, not that something was assigned.
  Root->Font.SetName(DefaultFontName());  // the default's own value
  Root->Settings.Font.SetColor(clNavy);
  // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels, and the height is written as
  // -16.
  Root->Settings.Font.SetSize(12);  // Size is written as Height
  const std::string Text = WriteComponent(Root.get());
  EXPECT_EQ(Text,
            "object Root: TSampleRoot\n"
            "  Settings.Font.Color = clNavy\n"
            "  Settings.Font.Height = -16\n"
            "end\n");
}

TEST_F(FormWriter, EventsAreWrittenOnlyWhenBoundByName) {
  // The name Ping has to survive reading for the writer to have something to put after OnPing.
  const std::string Bound = "object Root: TSampleRoot\n  OnPing = Ping\nend\n";
  EXPECT_EQ(ReadAndWrite(Bound), Bound);

  auto Root = NewRoot();
  Root->OnPing = [](TObject*) {};  // assigned in code: no name to write
  EXPECT_EQ(WriteComponent(Root.get()), "object Root: TSampleRoot\nend\n");
}

TEST_F(FormWriter, ReferencesAreWrittenByNameWhenTheReaderCanFindThem) {
  // Buddy names Second before the object Second has appeared, so the reader can't resolve it on
  // the spot. First refers the other way, up to the root itself.
  const std::string Text =
      "object Root: TSampleRoot\n"
      "  Buddy = Second\n"
      "  object First: TSample\n"
      "    Buddy = Root\n"
      "  end\n"
      "  object Second: TSample\n"
      "  end\n"
      "end\n";
  EXPECT_EQ(ReadAndWrite(Text), Text);

  auto Root = NewRoot();
  // Outsider has a name but no owner, so it is not part of Root's tree. A name alone is not enough
  // for the reference to be written.
  TSample Outsider(nullptr);
  Outsider.SetName("Outsider");
  Root->Buddy = &Outsider;
  EXPECT_EQ(WriteComponent(Root.get()), "object Root: TSampleRoot\nend\n");
}

TEST_F(FormWriter, UnnamedChildrenAndAnUnregisteredClass) {
  auto Root = NewRoot();
  // With no name set, the header loses both name and colon and reads "object TSample".
  auto* Child = new TSample(Root.get());
  Child->SetNumber(3);
  EXPECT_EQ(WriteComponent(Root.get()),
            "object Root: TSampleRoot\n"
            "  object TSample\n"
            "    Number = 3\n"
            "  end\n"
            "end\n");
  new TComponent(Root.get());  // nothing describes it: the writer says so rather than drop it
  EXPECT_THROW(WriteComponent(Root.get()), Exception);
}

// A description using every kind of value, in the writer's own form.
const std::string Rich =
    "object Root: TSampleRoot\n"
    "  Number = -2147483648\n"
    "  Flag = True\n"
    "  Shade = shDark\n"
    "  Tastes = [tsSweet, tsSour, tsBitter, tsSalty]\n"
    "  Tint = $80000019\n"
    "  Text = 'it''s'#9'a '#13#10'\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80'#0\n"
    "  Font.Color = clHighlight\n"
    "  Font.Height = -20\n"
    "  Font.Name = 'DejaVu Serif'\n"
    "  Font.Orientation = 900\n"
    "  Font.Pitch = fpFixed\n"
    "  Font.Quality = fqCleartypeNatural\n"
    "  Font.Style = [fsUnderline, fsStrikeOut]\n"
    "  Lines = (\n"
    "    ''\n"
    "    ''''\n"
    "    #9\n"
    "    '" + std::string(5000, 'L') + "'\n"
    "    'end'\n"
    "  )\n"
    "  Settings.Level = 2147483647\n"
    "  Items = <\n"
    "    item\n"
    "      Size = 0\n"
    "    end\n"
    "    item\n"
    "      Size = -1\n"
    "      Label = 'second ''item'''\n"
    "      Shade = shLight\n"
    "      Buddy = Child\n"
    "      Children = <\n"
    "        item\n"
    "          Size = 7\n"
    "        end>\n"
    "    end>\n"
    "  OnPing = Ping\n"
    "  OnCount = Count\n"
    "  object Child: TSample\n"
    "    Number = 255\n"
    "    Tint = clWindowText\n"
    "    Text = ''\n"
    "    Buddy = Root\n"
    "    OnPing = Ping\n"
    "  end\n"
    "  object TSample\n"
    "  end\n"
    "end\n";

TEST_F(FormWriter, RichDescriptionReadsAndWritesBackUnchanged) {
  // Text = '' is not stored (empty), so the canonical form drops it.
  std::string Canonical = Rich;
  // Four spaces of indent pick out the child's line. The root's Text line has two and a value that
  // isn't empty, so find can't hit it.
  const std::string EmptyText = "    Text = ''\n";
  Canonical.erase(Canonical.find(EmptyText), EmptyText.size());
  EXPECT_EQ(ReadAndWrite(Rich), Canonical);
  // The canonical text has to be a fixed point: another pass may not change it.
  EXPECT_EQ(ReadAndWrite(Canonical), Canonical);
}

TEST_F(FormWriter, WriteReadWriteIsStableForHandBuiltContent) {
  auto Root = NewRoot();
  Root->SetNumber(0x7FFF);
  // The bytes FF and FE are not valid UTF-8 and must still pass through unchanged. The 300 quotes
  // double to 600 in the literal.
  Root->Text = std::string("\x01quote' \xFF\xFE raw bytes ") + std::string(300, '\'');
  Root->Tint = 0x00FEDCBA;
  // Line lengths run from 0 to 49 letters, each followed by a tab and a #, which must not be taken
  // for the start of a character code. For I = 27 the line is 27 times 'b'.
  for (int I = 0; I < 50; ++I) Root->Lines.Add(std::string(size_t(I), char('a' + I % 26)) + "\t#");
  auto* Child = new TSample(Root.get());
  Child->SetName("Child");
  // A list holding one empty string is not an empty list and has to stay distinct from it.
  Child->Settings.Notes.Add("");
  Child->Settings.Font.SetStyle(TFontStyles{fsBold});
  Child->Buddy = Root.get();
  const std::string First = WriteComponent(Root.get());
  // No expected text is spelled out here: the first output serves as the reference, so this proves
  // stability and not a particular layout.
  EXPECT_EQ(ReadAndWrite(First), First);
}

}  // namespace
