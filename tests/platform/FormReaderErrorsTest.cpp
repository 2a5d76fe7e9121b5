// Descriptions that cannot be read: each fails with EReadError naming the
// line and what was expected or found; random and mutated input never does
// anything worse.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "Streaming.h"
#include "StreamingTestClasses.h"

namespace {

struct TErrorCase {
  const char* Name;
  std::string Text;
  // Counted from 1. The reader must give it both as a number through Line() and inside the message
  // text.
  int Line;
  // Matched as plain substrings, case included, so a reworded message has to be changed here too.
  std::vector<std::string> Words;  // each must appear in the message
  friend void PrintTo(const TErrorCase& C, std::ostream* OS) { *OS << C.Name; }
};

std::string Nested(int Depth) {
  std::string Text = "object Root: TSampleRoot\n";
  for (int I = 0; I < Depth; ++I) Text += "object O" + std::to_string(I) + ": TSample\n";
  for (int I = 0; I <= Depth; ++I) Text += "end\n";
  return Text;
}

std::string NestedItems(int Depth) {
  std::string Text = "object Root: TSampleRoot\nItems = <\n";
  for (int I = 0; I < Depth; ++I) Text += "item\nChildren = <\n";
  Text += ">\n";
  for (int I = 0; I < Depth; ++I) Text += "end>\n";
  return Text + "end\n";
}

class ReadErrors : public ::testing::TestWithParam<TErrorCase> {
protected:
  // The reader finds classes by the names in the text, so they must be registered before a read.
  // This runs before each case, so registering has to stand being repeated.
  void SetUp() override { RegisterStreamingTestClasses(); }
};

TEST_P(ReadErrors, NameTheLineAndTheProblem) {
  const TErrorCase& C = GetParam();
  TSampleRoot Root(nullptr);
  try {
    ReadComponent(C.Text, &Root);
    // FAIL leaves the test function at once, so a text that is wrongly accepted does not reach the
    // checks in the handler. An exception of another type passes through the handler and is
    // reported by the test framework.
    FAIL() << "read without error";
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Line(), C.Line) << E.Message();
    EXPECT_NE(E.Message().find("line " + std::to_string(C.Line)), std::string::npos) << E.Message();
    for (const std::string& Word : C.Words) EXPECT_NE(E.Message().find(Word), std::string::npos) << E.Message();
  }
}

const std::string Head = "object Root: TSampleRoot\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadErrors,
    ::testing::Values(
        TErrorCase{"EmptyText", "", 1, {"'object' expected", "end of text"}},
        TErrorCase{"NotAnObject", "Number = 1\n", 1, {"'object' expected", "Number"}},
        TErrorCase{"RootOfAnotherClass", "object Root: TSample\nend\n", 1, {"TSample", "TSampleRoot"}},
        TErrorCase{"UnknownClass", Head + "  object X: TNoSuch\n  end\nend\n", 2, {"unknown class", "TNoSuch"}},
        TErrorCase{"UnknownProperty", Head + "  Number = 1\n  Bogus = 1\nend\n", 3,
                   {"unknown property", "Bogus", "TSampleRoot"}},
        TErrorCase{"LinesEndingInCrLf", "object Root: TSampleRoot\r\n  Number = 1\r\n  Bogus = 1\r\nend\r\n", 3,
                   {"Bogus"}},
        TErrorCase{"LinesEndingInCr", "object Root: TSampleRoot\r\r  Bogus = 1\rend\r", 3, {"Bogus"}},
        TErrorCase{"LineBreaksInsideJoinedStrings", Head + "  Text = 'a' +\n\n  'b' +\n  12\nend\n", 5,
                   {"string after '+'"}},
        TErrorCase{"UnknownSubProperty", Head + "  Font.Bogus = 1\nend\n", 2, {"unknown property", "Bogus", "TFont"}},
        TErrorCase{"PathThroughANonObject", Head + "  Number.Size = 1\nend\n", 2, {"Number", "not an object"}},
        TErrorCase{"PathThroughAnEvent", Head + "  OnPing.X = 1\nend\n", 2, {"OnPing", "not an object"}},
        TErrorCase{"ObjectGivenAValue", Head + "  Font = 5\nend\n", 2, {"Font", "object"}},
        TErrorCase{"StringForInteger", Head + "  Number = 'abc'\nend\n", 2, {"integer", "string 'abc'"}},
        TErrorCase{"IntegerForString", Head + "  Text = 12\nend\n", 2, {"string", "number 12"}},
        TErrorCase{"NumberForBool", Head + "  Flag = 1\nend\n", 2, {"True or False", "number 1"}},
        TErrorCase{"StringForEnum", Head + "  Shade = 'shDark'\nend\n", 2, {"TShade", "string"}},
        TErrorCase{"UnknownEnumValue", Head + "  Shade = shPurple\nend\n", 2, {"shPurple", "TShade"}},
        TErrorCase{"UnknownSetElement", Head + "  Tastes = [tsSweet, tsUmami]\nend\n", 2, {"tsUmami", "TTaste"}},
        TErrorCase{"SetWithoutBrackets", Head + "  Tastes = tsSweet\nend\n", 2, {"set", "tsSweet"}},
        TErrorCase{"UnclosedSet", Head + "  Tastes = [tsSweet\nend\n", 3, {"',' or ']'", "end"}},
        TErrorCase{"UnknownColour", Head + "  Tint = clPlaid\nend\n", 2, {"unknown colour", "clPlaid"}},
        TErrorCase{"UnknownMethod", Head + "  OnPing = Nowhere\nend\n", 2, {"method", "Nowhere", "not found"}},
        TErrorCase{"MethodOfTheWrongType", Head + "  OnPing = Count\nend\n", 2, {"Count", "type", "OnPing"}},
        TErrorCase{"UnknownComponent", Head + "  Number = 1\n  Buddy = Nobody\nend\n", 3, {"Nobody", "not found"}},
        TErrorCase{"IntegerAboveInt32", Head + "  Number = 2147483648\nend\n", 2, {"out of range", "2147483648"}},
        TErrorCase{"IntegerBelowInt32", Head + "  Number = -2147483649\nend\n", 2, {"out of range"}},
        TErrorCase{"HugeInteger", Head + "  Number = 99999999999999999999999999\nend\n", 2, {"out of range"}},
        TErrorCase{"HexAboveInt32", Head + "  Number = $80000000\nend\n", 2, {"out of range"}},
        TErrorCase{"ColourAbove32Bits", Head + "  Tint = $100000000\nend\n", 2, {"out of range"}},
        TErrorCase{"HexWithoutDigits", Head + "  Number = $\nend\n", 2, {"hexadecimal"}},
        TErrorCase{"NumberRunningIntoLetters", Head + "  Number = 12ab\nend\n", 2, {"invalid number"}},
        TErrorCase{"Fraction", Head + "  Number = 1.5\nend\n", 2, {"invalid number"}},
        TErrorCase{"UnterminatedString", Head + "  Text = 'abc\nend\n", 2, {"unterminated string"}},
        TErrorCase{"StringEndsTheText", Head + "  Text = 'abc", 2, {"unterminated string"}},
        TErrorCase{"CodeBeyondUnicode", Head + "  Text = #1114112\nend\n", 2, {"beyond U+10FFFF"}},
        TErrorCase{"SurrogateCode", Head + "  Text = #$D800\nend\n", 2, {"surrogate"}},
        TErrorCase{"HashWithoutCode", Head + "  Text = 'a'#\nend\n", 2, {"character code expected"}},
        TErrorCase{"PlusWithoutString", Head + "  Text = 'a' +\nend\n", 3, {"string after '+'", "end"}},
        TErrorCase{"UnterminatedStringList", Head + "  Lines = (\n    'a'\n", 4, {"Lines", "')'", "end of text"}},
        TErrorCase{"NumberInStringList", Head + "  Lines = (\n    'a' 12\n  )\nend\n", 3, {"string or ')'", "number 12"}},
        TErrorCase{"UnterminatedCollection", Head + "  Items = <\n    item\n    end\n", 5,
                   {"collection Items", "not closed", "end of text"}},
        TErrorCase{"UnterminatedItem", Head + "  Items = <\n    item\n      Size = 1\n", 5, {"item", "'end'", "end of text"}},
        TErrorCase{"GarbageInCollection", Head + "  Items = <\n    Size = 1\n  >\nend\n", 3, {"'item' or '>'", "Size"}},
        TErrorCase{"ObjectInAnItem", Head + "  Items = <\n    item\n      object A: TSample\n", 4, {"property name or 'end'"}},
        TErrorCase{"MissingEnd", Head + "  object A: TSample\n    Number = 1\n  end\n", 5, {"Root", "'end'", "end of text"}},
        TErrorCase{"MissingEndOfChild", Head + "  object A: TSample\n    Number = 1\n", 4, {"object A", "line 2"}},
        TErrorCase{"TextEndsAfterEquals", Head + "  Number =", 2, {"integer", "end of text"}},
        TErrorCase{"MissingEquals", Head + "  Number 5\nend\n", 2, {"'='", "number 5"}},
        TErrorCase{"MissingClassName", Head + "  object A:\n  end\nend\n", 3, {"class name"}},
        TErrorCase{"UnexpectedCharacter", Head + "  Number = 5\n  ? = 1\nend\n", 3, {"unexpected character '?'"}},
        TErrorCase{"ControlCharacter", Head + "  \x01\nend\n", 2, {"unexpected character #1"}},
        TErrorCase{"TrailingGarbage", Head + "end\nextra\n", 3, {"end of text expected", "extra"}},
        TErrorCase{"SecondRoot", Head + "end\n" + Head + "end\n", 3, {"end of text expected", "object"}},
        TErrorCase{"DuplicateName", Head + "  object A: TSample\n  end\n  object a: TSample\n  end\nend\n", 4,
                   {"naming a", "already exists"}},
        TErrorCase{"DeepNesting", Nested(70), 65, {"nested too deeply", "64"}},
        TErrorCase{"DeepNestingOfItems", NestedItems(70), 2 + 2 * 63 + 1, {"nested too deeply", "64"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The accepted side of the limit: 63 nested objects and the root make exactly 64 levels.
TEST(ReadErrorsAtDepth, SixtyFourLevelsAreRead) {
  RegisterStreamingTestClasses();
  TSampleRoot Root(nullptr);
  ReadComponent(Nested(63), &Root);
  // The count is 63 because the root owns the nested components directly, however deep they stand
  // in the text.
  EXPECT_EQ(Root.ComponentCount(), 63);
}

// ---------------------------------------------------------------------------
// Random and mutated input: only EReadError, never a crash or a hang.

const std::string RichSample =
    "object Root: TSampleRoot\n"
    "  Number = -12\n"
    "  Flag = True\n"
    "  Shade = shDark\n"
    "  Tastes = [tsSweet, tsSalty]\n"
    "  Tint = $00CAFFFF\n"
    "  Text = 'it''s'#9'x' + 'y'\n"
    "  Font.Height = -16\n"
    "  Font.Style = [fsBold]\n"
    "  Lines = (\n"
    "    'a'\n"
    "    ''\n"
    "  )\n"
    "  Settings.Notes.Strings = (\n"
    "    'n'\n"
    "  )\n"
    "  Items = <\n"
    "    item\n"
    "      Size = 1\n"
    "      Buddy = First\n"
    "      Children = <\n"
    "        item\n"
    "          Size = 2\n"
    "        end>\n"
    "    end>\n"
    "  Buddy = First\n"
    "  OnPing = Ping\n"
    "  object First: TSample\n"
    "    Number = $10\n"
    "    OnCount = Count\n"
    "    object Second: TSample\n"
    "      Buddy = Root\n"
    "    end\n"
    "  end\n"
    "end\n";

// A text that happens to be readable passes too; the only failure is an exception of another kind.
// The input is printed with it, so that the failing text can be turned into a case of its own.
// Each call uses a fresh root, so one input cannot affect the next.
void ReadExpectingAtMostAReadError(const std::string& Text) {
  TSampleRoot Root(nullptr);
  try {
    ReadComponent(Text, &Root);
  } catch (const EReadError&) {
  } catch (const std::exception& E) {
    ADD_FAILURE() << "not a read error: " << E.what() << "\n--- input ---\n" << Text;
  }
}

TEST(ReadGarbage, RandomBytesRaiseOnlyReadErrors) {
  RegisterStreamingTestClasses();
  // A fixed seed makes std::mt19937 give the same sequence on every run, so a failure comes back
  // with the same input. An extra draw anywhere in the loop shifts the inputs after it.
  std::mt19937 Random(20240611);
  // Drawn from one character at a time, not word by word. Repeated characters, such as the blanks,
  // come up more often.
  const std::string Alphabet = "object end item Root TSample : = . , + - [ ] ( ) < > ' # $ 0 9 \n\t";
  for (int N = 0; N < 3000; ++N) {
    std::string Text;
    const int Length = int(Random() % 120);
    // Raw bytes come every third round and the header below every second, so six rounds cover the
    // four combinations: N = 0 is raw without a header, 1 mixed with one, 2 mixed without, 3 raw
    // with one.
    const bool Raw = N % 3 == 0;
    for (int I = 0; I < Length; ++I)
      Text += Raw ? char(Random() % 256) : Alphabet[Random() % Alphabet.size()];
    // Without a valid first line a random text is likely to stop at the check for 'object'; the
    // header lets the rest reach the code that reads properties.
    if (N % 2) Text = "object Root: TSampleRoot\n" + Text;
    ReadExpectingAtMostAReadError(Text);
  }
}

TEST(ReadGarbage, MutatedDescriptionsRaiseOnlyReadErrors) {
  RegisterStreamingTestClasses();
  {
    TSampleRoot Root(nullptr);
    // The unedited sample has to be readable first. Otherwise the edited texts could all stop at
    // the same early error and the loop would test little.
    ASSERT_NO_THROW(ReadComponent(RichSample, &Root));
  }
  std::mt19937 Random(77);
  const std::vector<std::string> Pieces = {"end", "item", "object", "=", "<", ">", "(", ")", "[", "]",
                                           "'", "#", "+", "-", ".", "Root", "First", "$", "\n", "end>"};
  for (int N = 0; N < 4000; ++N) {
    std::string Text = RichSample;
    const int Edits = 1 + int(Random() % 4);
    // Erasing or cutting can leave the text empty, and taking a remainder by a size of zero is
    // undefined, so the size is checked before each edit.
    for (int E = 0; E < Edits && !Text.empty(); ++E) {
      // Lies between 0 and size - 1, which makes it a valid index as well as a valid position for
      // inserting and erasing.
      const std::size_t At = Random() % Text.size();
      switch (Random() % 5) {
        // Removes 1 to 12 characters; erase stops at the end of the text if fewer are left.
        case 0: Text.erase(At, 1 + Random() % 12); break;
        case 1: Text.insert(At, Pieces[Random() % Pieces.size()]); break;
        case 2: Text[At] = char(Random() % 256); break;
        // Cuts the text off at a random place, which gives descriptions that end in the middle of
        // a token, a list or an object.
        case 3: Text.resize(At); break;
        case 4: {
          const std::size_t From = Random() % Text.size();
          // substr returns a copy, so the text can be inserted into itself. Up to 39 characters
          // are repeated, which can double an object header or open a list twice.
          Text.insert(At, Text.substr(From, Random() % 40));
          break;
        }
      }
    }
    ReadExpectingAtMostAReadError(Text);
  }
}

TEST(ReadGarbage, LongInputIsReadInFull) {
  RegisterStreamingTestClasses();
  std::string Body;
  // The children come before the Text property in the finished body, so the reader must still
  // accept a property of the root after 2000 objects.
  for (int I = 0; I < 2000; ++I) Body += "  object C" + std::to_string(I) + ": TSample\n    Number = " +
                                         std::to_string(I) + "\n  end\n";
  std::string Long = "  Text = '" + std::string(100000, 'x') + "'";
  // Each round adds one more piece on a line of its own, so a single value spans about a thousand
  // lines.
  for (int I = 0; I < 1000; ++I) Long += " +\n    'y'";
  TSampleRoot Root(nullptr);
  ReadComponent(SampleText(Body + Long + "\n"), &Root);
  EXPECT_EQ(Root.ComponentCount(), 2000);
  // 100000 characters from the first piece and one from each of the 1000 joined ones; a smaller
  // number would mean that a piece was cut or lost.
  EXPECT_EQ(Root.Text.size(), 101000u);
}

}  // namespace
