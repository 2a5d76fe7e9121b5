// The form-description reader: every value syntax, dotted sub-properties,
// string lists and collections, events, references, the loading protocol and
// the rules for the root and its children.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <variant>

#include "Streaming.h"
#include "StreamingTestClasses.h"

namespace {

class FormReader : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterStreamingTestClasses();
    // The log is reached through a static function and shared by the TSample objects of all tests,
    // so entries of an earlier test would spoil the comparisons of the whole log.
    TSample::LoadedLog().clear();
  }

  // Reads the body into a new root and returns it only when the read succeeded; a read error
  // leaves as an exception and fails the test. The caller owns the root, which in turn owns the
  // components read into it, so pointers to them are valid only while the result is kept.
  std::unique_ptr<TSampleRoot> Read(const std::string& Body) {
    auto Root = std::make_unique<TSampleRoot>(nullptr);
    ReadComponent(SampleText(Body), Root.get());
    return Root;
  }
};

// ---------------------------------------------------------------------------
// Values

struct TValueCase {
  const char* Name;
  std::string Body;
  // Looked up through the class information, so it must name a published property of TSampleRoot.
  const char* Property;
  // The type held here picks the getter: an integer is compared through GetOrd, which also serves
  // booleans, enumerations, sets and colours, and a string through GetStr. Integers are written as
  // std::int64_t so that the variant takes the right alternative.
  std::variant<std::int64_t, std::string> Expected;
  friend void PrintTo(const TValueCase& C, std::ostream* OS) { *OS << C.Name; }
};

// Takes the parameter interface alone, because TestWithParam would bring in a second
// ::testing::Test base next to the one from FormReader.
class ValueSyntax : public FormReader, public ::testing::WithParamInterface<TValueCase> {};

TEST_P(ValueSyntax, ReadsTheValue) {
  const TValueCase& C = GetParam();
  auto Root = Read(C.Body);
  const TPropInfo* P = ClassInfoOf(Root.get())->FindProperty(C.Property);
  // Stops the test on an unknown property name, since P is dereferenced next.
  ASSERT_NE(P, nullptr);
  if (auto* Ord = std::get_if<std::int64_t>(&C.Expected))
    EXPECT_EQ(P->GetOrd(Root.get()), *Ord);
  else
    EXPECT_EQ(P->GetStr(Root.get()), std::get<std::string>(C.Expected));
}

using S = std::string;
// A set is read as a bit mask, one bit for each element: two elements give 0b1010. Colours are
// compared as unsigned 32-bit patterns, so -2147483643 becomes 4294967296 - 2147483643 =
// 0x80000005. Character codes are stored as UTF-8, so #$E9 becomes the two bytes C3 A9. Cases that
// expect a zero or an empty value assign something else first, because otherwise a reader that
// ignored the line would pass. NulCode gives its length, since a string built from a plain literal
// would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueSyntax,
    ::testing::Values(
        TValueCase{"Decimal", "Number = 42\n", "Number", std::int64_t(42)},
        TValueCase{"Negative", "Number = -17\n", "Number", std::int64_t(-17)},
        TValueCase{"NegativeWithBlank", "Number = - 17\n", "Number", std::int64_t(-17)},
        TValueCase{"Hex", "Number = $1F\n", "Number", std::int64_t(31)},
        TValueCase{"NegativeHex", "Number = -$10\n", "Number", std::int64_t(-16)},
        TValueCase{"Int32Min", "Number = -2147483648\n", "Number", std::int64_t(-2147483648LL)},
        TValueCase{"Int32Max", "Number = 2147483647\n", "Number", std::int64_t(2147483647)},
        TValueCase{"LaterAssignmentWins", "Number = 1\nNumber = 2\n", "Number", std::int64_t(2)},
        TValueCase{"PropertyNameAnyCase", "nUMBER = 5\n", "Number", std::int64_t(5)},
        TValueCase{"True", "Flag = True\n", "Flag", std::int64_t(1)},
        TValueCase{"FalseAnyCase", "Flag = TRUE\nFlag = false\n", "Flag", std::int64_t(0)},
        TValueCase{"EnumByName", "Shade = shDark\n", "Shade", std::int64_t(shDark)},
        TValueCase{"EnumAnyCase", "Shade = SHLIGHT\n", "Shade", std::int64_t(shLight)},
        TValueCase{"SetOfTwo", "Tastes = [tsSalty, tsSour]\n", "Tastes", std::int64_t(0b1010)},
        TValueCase{"SetWithoutBlanks", "Tastes = [tsSweet,tsBitter]\n", "Tastes", std::int64_t(0b0101)},
        TValueCase{"EmptySet", "Tastes = [tsSweet]\nTastes = []\n", "Tastes", std::int64_t(0)},
        TValueCase{"ColourName", "Tint = clRed\n", "Tint", std::int64_t(0x0000FF)},
        TValueCase{"SystemColourName", "Tint = clBtnFace\n", "Tint", std::int64_t(0x8000000F)},
        TValueCase{"ColourNameAnyCase", "Tint = CLINFOBK\n", "Tint", std::int64_t(0x80000018)},
        TValueCase{"ColourHex", "Tint = $00CAFFFF\n", "Tint", std::int64_t(0x00CAFFFF)},
        TValueCase{"ColourHexAboveInt32", "Tint = $80000019\n", "Tint", std::int64_t(0x80000019)},
        TValueCase{"ColourNegativeIsItsBitPattern", "Tint = -2147483643\n", "Tint", std::int64_t(0x80000005)},
        TValueCase{"ColourDecimal", "Tint = 255\n", "Tint", std::int64_t(255)},
        TValueCase{"String", "Text = 'abc'\n", "Text", S("abc")},
        TValueCase{"DoubledQuote", "Text = 'it''s'\n", "Text", S("it's")},
        TValueCase{"OnlyAQuote", "Text = ''''\n", "Text", S("'")},
        TValueCase{"EmptyString", "Text = 'x'\nText = ''\n", "Text", S("")},
        TValueCase{"CharacterCodes", "Text = 'a'#9'b'#13#10\n", "Text", S("a\tb\r\n")},
        TValueCase{"OnlyCodes", "Text = #65#66\n", "Text", S("AB")},
        TValueCase{"HexCodes", "Text = #$41#$E9\n", "Text", S("A\xC3\xA9")},
        TValueCase{"ThreeByteCode", "Text = #8364\n", "Text", S("\xE2\x82\xAC")},
        TValueCase{"FourByteCode", "Text = #128512\n", "Text", S("\xF0\x9F\x98\x80")},
        TValueCase{"HighestCode", "Text = #1114111\n", "Text", S("\xF4\x8F\xBF\xBF")},
        TValueCase{"NulCode", "Text = 'a'#0'b'\n", "Text", S("a\0b", 3)},
        TValueCase{"RawUtf8", "Text = '\xC3\xA9t\xC3\xA9 \xE2\x82\xAC'\n", "Text", S("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC")},
        TValueCase{"HashInsideQuotes", "Text = 'it''s #2'#9'tab'\n", "Text", S("it's #2\ttab")},
        TValueCase{"RawTabInsideQuotes", "Text = 'a\tb'\n", "Text", S("a\tb")},
        TValueCase{"JoinedAcrossLines", "Text = 'ab' +\n  'cd' +\n  #33\n", "Text", S("abcd!")},
        TValueCase{"CrLfLineBreaks", "Text = 'x'\r\nNumber = 3\r\n", "Number", std::int64_t(3)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------
// Sub-objects, lists and collections

TEST_F(FormReader, DottedNamesSetPropertiesOfSubObjects) {
  auto Root = Read(
      "  Font.Height = -16\n"
      "  Font.Style = [fsBold, fsItalic]\n"
      "  Font.Name = 'DejaVu Serif'\n"
      "  Settings.Level = 3\n"
      "  Settings.Font.Color = clRed\n"
      "  Settings.Notes.Strings = (\n"
      "    'x'\n"
      "    'y'\n"
      "  )\n");
  EXPECT_EQ(Root->Font.Height(), -16);
  EXPECT_EQ(Root->Font.Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(Root->Font.Name(), "DejaVu Serif");
  // Settings is a sub-object with a Font of its own, so the path has to be followed one step at a
  // time from the root.
  EXPECT_EQ(Root->Settings.Level, 3);
  EXPECT_EQ(Root->Settings.Font.Color(), clRed);
  // Settings.Font was given only a colour. Its height must still be the default and not the -16
  // that went to the root's own Font.
  EXPECT_EQ(Root->Settings.Font.Height(), DefaultFontHeight);
  ASSERT_EQ(Root->Settings.Notes.Count(), 2);
  EXPECT_EQ(Root->Settings.Notes[1], "y");
}

TEST_F(FormReader, StringListIsReplacedInOneChange) {
  auto Root = std::make_unique<TSampleRoot>(nullptr);
  // An entry from before the read, which shows that the list is replaced and not added to.
  Root->Lines.Add("old");
  int Changes = 0;
  // Starts at a value that Count cannot return, so a notice that never came is told apart from one
  // that saw an empty list.
  int CountSeen = -1;
  // Attached after Add, so only the changes made by the read are counted.
  Root->Lines.OnChange = [&](TObject*) {
    ++Changes;
    CountSeen = Root->Lines.Count();
  };
  ReadComponent(SampleText("  Lines = (\n    'first'\n    ''\n    'it''s' + ' joined'\n  )\n"), Root.get());
  ASSERT_EQ(Root->Lines.Count(), 3);
  EXPECT_EQ(Root->Lines[0], "first");
  EXPECT_EQ(Root->Lines[1], "");
  EXPECT_EQ(Root->Lines[2], "it's joined");
  EXPECT_EQ(Changes, 1);
  // The listener already sees all three strings, so the notice comes after the last one has been
  // stored.
  EXPECT_EQ(CountSeen, 3);

  // An empty list empties it; the same list is reached as Lines.Strings too.
  ReadComponent(SampleText("  Lines = ()\n"), Root.get());
  EXPECT_EQ(Root->Lines.Count(), 0);
  // The strings are separated by a blank only; neither commas nor line breaks are needed between
  // them.
  ReadComponent(SampleText("  Lines.Strings = ( 'a' 'b' )\n"), Root.get());
  EXPECT_EQ(Root->Lines.Count(), 2);
}

TEST_F(FormReader, CollectionIsReplacedWithOneNoticeAfterAllItems) {
  auto Root = std::make_unique<TSampleRoot>(nullptr);
  // Two items from before the read: a reader that added to them would end with five items, not
  // three.
  Root->Items.Add();
  Root->Items.Add();
  // The record is cleared after the setup, so that the checks below measure the read alone.
  Root->Items.AllChanges = 0;
  Root->Items.Seen.clear();
  ReadComponent(SampleText("  Items = <\n"
                           "    item\n"
                           "      Size = 1\n"
                           "      Label = 'one'\n"
                           "    end\n"
                           "    item\n"
                           "      Size = 2\n"
                           "      Shade = shDark\n"
                           "    end\n"
                           "    item\n"
                           "    end>\n"),
                Root.get());
  ASSERT_EQ(Root->Items.Count(), 3);
  EXPECT_EQ(Root->Items.Item(0).Label, "one");
  EXPECT_EQ(Root->Items.Item(1).Shade, shDark);
  EXPECT_EQ(Root->Items.Item(2).Size, 0);
  EXPECT_EQ(Root->Items.AllChanges, 1);
  // Setting Size, Label and Shade on the items must not raise a notice for each item while the
  // collection is being read.
  EXPECT_EQ(Root->Items.ItemChanges, 0);
  ASSERT_EQ(Root->Items.Seen.size(), 1u);
  // Holds the sizes as they were when the notice came. The third item, which sets nothing, is
  // there with its 0, so the notice waited for the last item and for the properties of the others.
  EXPECT_EQ(Root->Items.Seen[0], "1,2,0");

  ReadComponent(SampleText("  Items = <>\n"), Root.get());
  EXPECT_EQ(Root->Items.Count(), 0);
}

// The first 'end>' closes the second inner item and the Children list, the second one closes the
// outer item and Items. A reader that confused the two levels would get one of the counts wrong.
TEST_F(FormReader, CollectionsNestInItems) {
  auto Root = Read(
      "  Items = <\n"
      "    item\n"
      "      Size = 1\n"
      "      Children = <\n"
      "        item\n"
      "          Size = 11\n"
      "        end\n"
      "        item\n"
      "          Size = 12\n"
      "        end>\n"
      "    end>\n");
  ASSERT_EQ(Root->Items.Count(), 1);
  ASSERT_EQ(Root->Items.Item(0).Children().Count(), 2);
  EXPECT_EQ(Root->Items.Item(0).Children().Item(1).Size, 12);
}

// ---------------------------------------------------------------------------
// Events and references

TEST_F(FormReader, EventsAreBoundToTheRootsMethodsByName) {
  auto Root = Read(
      "  OnPing = ping\n"
      "  OnCount = Count\n"
      "  object First: TSample\n"
      "    OnPing = Ping\n"
      "  end\n");
  // Stops here if nothing was bound, before the event is called.
  ASSERT_TRUE(Root->OnPing);
  Root->OnPing(Root.get());
  Root->First->OnPing(Root->First);
  // One ping comes from the root's event and one from First's. Both reach the same root object,
  // because handler names are looked up in the root and not in the component that holds the event.
  EXPECT_EQ(Root->Pings, 2);
  Root->OnCount(Root.get(), 5);
  EXPECT_EQ(Root->Counted, 5);
  // The binding keeps the method's own spelling, for writing it back.
  EXPECT_EQ(Root->EventBinding("OnPing"), "Ping");
  EXPECT_EQ(Root->EventBinding("OnCount"), "Count");
  EXPECT_EQ(Root->First->EventBinding("OnPing"), "Ping");
}

// Names are kept while reading and looked up once the components exist: the root's Buddy names
// Second before Second has been created, and First and Second refer to each other, so no order of
// creation would do. The lookup ignores case, as 'root' shows, and can find the root itself.
TEST_F(FormReader, ReferencesResolveByNameAfterTheWholeDescription) {
  auto Root = Read(
      "  Buddy = Second\n"
      "  object First: TSample\n"
      "    Buddy = root\n"
      "    Items = <\n"
      "      item\n"
      "        Buddy = Second\n"
      "      end>\n"
      "  end\n"
      "  object Second: TSample\n"
      "    Buddy = First\n"
      "  end\n");
  // Both pointers are used below, so the test stops if the reader did not fill these fields.
  ASSERT_NE(Root->First, nullptr);
  ASSERT_NE(Root->Second, nullptr);
  EXPECT_EQ(Root->Buddy, Root->Second);
  EXPECT_EQ(Root->First->Buddy, Root.get());
  EXPECT_EQ(Root->Second->Buddy, Root->First);
  // Items are not components, yet their references are resolved in the same way.
  EXPECT_EQ(Root->First->Items.Item(0).Buddy, Root->Second);
}

TEST_F(FormReader, ReferencesFromReplacedItemsAreDropped) {
  // The first list of items is freed by the second; its pending reference
  // must not be set on a freed item.
  auto Root = Read(
      "  Items = <\n"
      "    item\n"
      "      Buddy = Root\n"
      "    end>\n"
      "  Items = <\n"
      "    item\n"
      "      Size = 2\n"
      "    end>\n");
  ASSERT_EQ(Root->Items.Count(), 1);
  // The remaining item names no Buddy. A pending reference that was kept by the item's position
  // instead of being dropped with the old item would show up here as the root.
  EXPECT_EQ(Root->Items.Item(0).Buddy, nullptr);
}

// ---------------------------------------------------------------------------
// Children, the root and the loading protocol

TEST_F(FormReader, ChildrenAreOwnedByTheRootNamedAndGivenToItsFields) {
  auto Root = Read(
      "  object First: TSample\n"
      "    Number = 1\n"
      "    object Second: TSample\n"
      "      Number = 2\n"
      "    end\n"
      "  end\n"
      "  object TSample\n"
      "    Number = 3\n"
      "  end\n");
  ASSERT_EQ(Root->ComponentCount(), 3);
  // The order is the one in which the objects open in the text, so the nested Second comes before
  // the object that follows First.
  EXPECT_EQ(Root->Components(0)->Name(), "First");
  EXPECT_EQ(Root->Components(1)->Name(), "Second");
  EXPECT_EQ(Root->Components(2)->Name(), "");
  // The root's fields are filled by matching their names with those of the components.
  EXPECT_EQ(Root->First, Root->Components(0));
  EXPECT_EQ(Root->Second, Root->Components(1));
  // Second stands inside First in the text, but the root is its owner; nesting does not change who
  // frees a component.
  EXPECT_EQ(Root->Second->Owner(), Root.get());
  EXPECT_EQ(static_cast<TSample*>(Root->Components(2))->Number(), 3);
}

// A root whose class has a description of its own holds what that
// description created (marked inherited); a description of the root read
// later reads into those components, once each, and creates the rest.
TEST_F(FormReader, ComponentsOfTheRootsClassDescriptionAreReadIntoNotCreatedAgain) {
  auto Root = std::make_unique<TSampleRoot>(nullptr);
  auto* First = new TSample(Root.get());
  First->SetName("First");
  // Without this mark the reader would treat First as an ordinary component and refuse the name,
  // as the second body in the loop below shows.
  First->SetInherited(true);
  ReadComponent(SampleText("  object First: TSample\n"
                           "    Number = 7\n"
                           "  end\n"
                           "  object Second: TSample\n"
                           "  end\n"),
                Root.get());
  ASSERT_EQ(Root->ComponentCount(), 2);
  // The same object as before the read, which together with the count of two shows that no second
  // First was made.
  EXPECT_EQ(Root->Components(0), First);
  EXPECT_EQ(First->Number(), 7);
  EXPECT_EQ(Root->First, First);
  EXPECT_FALSE(First->ComponentState().Contains(csLoading));
  // A component that existed before the read gets its Loaded call as well, once, just like the
  // newly created one.
  EXPECT_EQ(TSample::LoadedLog(), (std::vector<std::string>{"Root", "First", "Second"}));

  // Named twice in one description, or naming a component that no class
  // description created: a second component of that name cannot be made.
  for (const char* Body : {"  object First: TSample\n  end\n  object First: TSample\n  end\n",
                           "  object Second: TSample\n  end\n"}) {
    try {
      ReadComponent(SampleText(Body), Root.get());
      // Records the failure without leaving the test, so the other body is still tried.
      ADD_FAILURE() << "read without error: " << Body;
    } catch (const EReadError& E) {
      EXPECT_NE(E.Message().find("already exists"), std::string::npos) << E.Message();
    }
  }
}

// Setters can tell loading from normal use by the csLoading state, and put off work that needs the
// other properties until Loaded. The state must therefore be set before the first property and
// cleared again once the read is over.
TEST_F(FormReader, PropertiesAreSetWhileLoadingAndLoadedFollowsInCreationOrder) {
  auto Root = Read(
      "  Number = 1\n"
      "  object First: TSample\n"
      "    Number = 2\n"
      "  end\n"
      "  object Second: TSample\n"
      "    Number = 3\n"
      "  end\n");
  // TSample notes the state at the moment Number is set, so the check works after the read, when
  // the state has already been cleared.
  EXPECT_TRUE(Root->LoadingWhenNumberSet);
  EXPECT_TRUE(Root->First->LoadingWhenNumberSet);
  EXPECT_FALSE(Root->ComponentState().Contains(csLoading));
  EXPECT_FALSE(Root->Second->ComponentState().Contains(csLoading));
  EXPECT_EQ(TSample::LoadedLog(), (std::vector<std::string>{"Root", "First", "Second"}));
}

TEST_F(FormReader, AFailedReadKeepsWhatItCreatedOwnedAndCallsNoLoaded) {
  auto Root = std::make_unique<TSampleRoot>(nullptr);
  EXPECT_THROW(ReadComponent(SampleText("  object First: TSample\n"
                                        "    Number = 1\n"
                                        "  end\n"
                                        "  object Second: TSample\n"
                                        "    Number = 'two'\n"
                                        "  end\n"),
                             Root.get()),
               EReadError);
  // Second counts although its only property failed, because a component is created and given to
  // its owner before its properties are read. That way the root can free it after an error.
  ASSERT_EQ(Root->ComponentCount(), 2);
  EXPECT_EQ(Root->First, Root->Components(0));
  EXPECT_EQ(Root->First->Number(), 1);
  // The loading state has to be cleared on failure too, or the setters of these components would
  // go on behaving as if a read were under way.
  EXPECT_FALSE(Root->ComponentState().Contains(csLoading));
  EXPECT_FALSE(Root->Components(1)->ComponentState().Contains(csLoading));
  // First was read completely, but Loaded waits for the whole description, so it gets no call
  // either.
  EXPECT_TRUE(TSample::LoadedLog().empty());
}

// The components made with new belong to Owner, which frees them when it goes out of scope.
TEST_F(FormReader, RootTakesTheDescriptionsNameUnlessItHasOne) {
  TComponent Owner(nullptr);
  auto* Taken = new TSample(&Owner);
  // Names must be unique among the components of one owner, so the name in the description is
  // already taken for the next root.
  Taken->SetName("Root");
  auto* Fresh = new TSampleRoot(&Owner);
  ReadComponent(SampleText(""), Fresh);
  EXPECT_EQ(Fresh->Name(), "Root_1");  // a sibling holds the name

  auto* Named = new TSampleRoot(&Owner);
  // A name given before the read stays; the one in the description is used only for a root without
  // a name.
  Named->SetName("Mine");
  ReadComponent(SampleText(""), Named);
  EXPECT_EQ(Named->Name(), "Mine");

  // Without an owner there are no siblings to clash with, so the name is taken unchanged.
  TSampleRoot Alone(nullptr);
  ReadComponent(SampleText(""), &Alone);
  EXPECT_EQ(Alone.Name(), "Root");
}

TEST_F(FormReader, ReadNewComponentCreatesTheRootOrFreesItOnFailure) {
  TComponent Owner(nullptr);
  TComponent* Made = ReadNewComponent("object Made: TSample\n  Number = 7\nend\n", &Owner);
  // Checks the real class first, which makes the static_cast further down valid.
  ASSERT_NE(dynamic_cast<TSample*>(Made), nullptr);
  EXPECT_EQ(Made->Owner(), &Owner);
  EXPECT_EQ(Made->Name(), "Made");
  EXPECT_EQ(static_cast<TSample*>(Made)->Number(), 7);

  // The text fails inside Child, at a point where Bad has already been created for Owner.
  EXPECT_THROW(ReadNewComponent("object Bad: TSample\n  object Child: TSample\n  Number = x\n", &Owner), EReadError);
  // Only Made is left, so the half-read root was freed and has taken itself off its owner's list;
  // the caller gets no pointer and has nothing to clean up.
  EXPECT_EQ(Owner.ComponentCount(), 1);
  // An unknown class of the root is reported as a read error too, just as it is for a child.
  EXPECT_THROW(ReadNewComponent("object Bad: TNoSuchClass\nend\n", &Owner), EReadError);
}

}  // namespace
