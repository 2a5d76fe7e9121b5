// The platform's own classes in form descriptions: forms with nested standard
// controls read and written back, the stored rules of their properties, and
// every published property reaching its control.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "Forms.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "StreamingTestClasses.h"

namespace {

// Reads form descriptions into real forms and controls, checks what arrived and writes the
// components back to compare the text. The form declared here publishes its event methods and
// fields under the names the descriptions use, so that reading can bind events and fill the
// pointers; the fixture registers it before a test reads anything and supplies a fresh form each
// time. Texts that must come back unchanged are compared as whole strings, so the order of their
// properties counts. Two broader tests set simple properties through the tables of six classes and
// feed in damaged descriptions, where EReadError is the one accepted failure.
class TStdForm : public TForm {
public:
  using TForm::TForm;
  void ButtonClick(TObject* Sender) { Clicked = Sender; }
  void EditChange(TObject*) { ++Changes; }
  TObject* Clicked = nullptr;
  int Changes = 0;
  // Null until a description with components of these names is read. The components belong to the
  // form as their owner, so nothing is deleted through these pointers.
  TGroupBox* Box = nullptr;
  TButton* Ok = nullptr;
  TEdit* Edit1 = nullptr;
};

// The fixture calls this before each test, and the flag lets the registration happen only once per
// process. The streaming test classes are registered along with the form because one description
// below uses TSample.
void RegisterStdForm() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  RegisterStreamingTestClasses();
  TClassInfo Info = FormClassInfo<TStdForm>("TStdForm");
  // These strings link the text to the members: "OnClick = ButtonClick" in a description finds its
  // method through the name given here.
  Info.Methods = {PublishedMethod("ButtonClick", &TStdForm::ButtonClick),
                  PublishedMethod("EditChange", &TStdForm::EditChange)};
  Info.Fields = {PublishedField("Box", &TStdForm::Box), PublishedField("Ok", &TStdForm::Ok),
                 PublishedField("Edit1", &TStdForm::Edit1)};
  RegisterClass(Info);
}

class StandardClasses : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterStdForm();
    Form = std::make_unique<TStdForm>(nullptr);
  }
  std::unique_ptr<TStdForm> Form;
};

// Serves both as input and as the expected output, so indentation, property order and the doubled
// quote inside strings are all part of the test. The mutation test at the end starts from the same
// text, so a change here alters its inputs too.
const std::string StdFormText =
    "object StdForm: TStdForm\n"
    "  Left = 10\n"
    "  Height = 220\n"
    "  Top = 20\n"
    "  Width = 300\n"
    "  Caption = 'Standard'\n"
    "  ClientHeight = 220\n"
    "  ClientWidth = 300\n"
    "  object Label1: TLabel\n"
    "    Left = 8\n"
    "    Height = 15\n"
    "    Top = 8\n"
    "    Width = 91\n"
    "    AutoSize = False\n"
    "    Caption = 'It''s a label'\n"
    "  end\n"
    "  object Box: TGroupBox\n"
    "    Left = 8\n"
    "    Height = 105\n"
    "    Top = 40\n"
    "    Width = 280\n"
    "    Caption = 'Box'\n"
    "    ClientHeight = 85\n"
    "    ClientWidth = 276\n"
    "    TabOrder = 0\n"
    "    object Ok: TButton\n"
    "      Left = 10\n"
    "      Height = 25\n"
    "      Top = 26\n"
    "      Width = 75\n"
    "      Caption = 'OK'\n"
    "      TabOrder = 0\n"
    "      OnClick = ButtonClick\n"
    "    end\n"
    "    object Edit1: TEdit\n"
    "      Left = 100\n"
    "      Height = 23\n"
    "      Top = 26\n"
    "      Width = 120\n"
    "      TabOrder = 1\n"
    "      Text = 'it''s'\n"
    "      OnChange = EditChange\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST_F(StandardClasses, FormWithNestedControlsIsBuiltAndWrittenBackExactly) {
  ReadComponent(StdFormText, Form.get());
  ASSERT_NE(Form->Box, nullptr);
  ASSERT_NE(Form->Ok, nullptr);
  ASSERT_NE(Form->Edit1, nullptr);
  EXPECT_EQ(Form->Name(), "StdForm");
  EXPECT_EQ(Form->Caption(), "Standard");
  // Label1, Box, Ok and Edit1: the form owns the nested ones as well, while ControlCount below
  // counts only its direct children.
  EXPECT_EQ(Form->ComponentCount(), 4);
  // Children of the form in description order; the box holds the button and the edit.
  ASSERT_EQ(Form->ControlCount(), 2);
  EXPECT_EQ(Form->Controls(0)->Name(), "Label1");
  EXPECT_EQ(Form->Controls(1), Form->Box);
  EXPECT_EQ(Form->Ok->Parent(), Form->Box);
  EXPECT_EQ(Form->Ok->Owner(), Form.get());
  // The box's outer and client heights differ by 20, and both have to arrive as written, neither
  // overriding the other.
  EXPECT_EQ(Form->Box->ClientHeight(), 85);
  EXPECT_EQ(Form->Box->Height(), 105);
  EXPECT_EQ(Form->Edit1->Text(), "it's");
  EXPECT_EQ(Form->Changes, 0);  // OnChange is bound after Text was set

  Form->Ok->Click();
  EXPECT_EQ(Form->Clicked, Form->Ok);
  Form->Edit1->SetText("typed");
  EXPECT_EQ(Form->Changes, 1);

  // Puts the original text back, as "typed" would otherwise appear in the written form.
  Form->Edit1->SetText("it's");
  EXPECT_EQ(WriteComponent(Form.get()), StdFormText);
}

TEST_F(StandardClasses, TabOrdersReadInAnyOrderTakeTheirPlacesOnceTheParentIsLoaded) {
  // Read one by one, the first button could only take place 0 of a list of one.
  const std::string Text =
      "object StdForm: TStdForm\n"
      "  Left = 0\n  Height = 100\n  Top = 0\n  Width = 100\n  ClientHeight = 100\n  ClientWidth = 100\n"
      "  object Box: TGroupBox\n"
      "    Left = 0\n    Height = 90\n    Top = 0\n    Width = 90\n    ClientHeight = 70\n    ClientWidth = 86\n"
      "    TabOrder = 0\n"
      "    object Ok: TButton\n      Left = 0\n      Height = 25\n      Top = 0\n      Width = 75\n"
      "      TabOrder = 2\n    end\n"
      "    object Edit1: TEdit\n      Left = 0\n      Height = 23\n      Top = 30\n      Width = 75\n"
      "      TabOrder = 1\n    end\n"
      "    object Extra: TButton\n      Left = 0\n      Height = 25\n      Top = 60\n      Width = 75\n"
      "      TabOrder = 0\n    end\n"
      "  end\n"
      "end\n";
  // Ok, Edit1 and Extra are read in this order but ask for places 2, 1 and 0, the exact reverse.
  ReadComponent(Text, Form.get());
  // The form publishes no field for Extra, so it has to be looked up by name.
  auto* Extra = dynamic_cast<TWinControl*>(Form->FindComponent("Extra"));
  ASSERT_NE(Extra, nullptr);
  EXPECT_EQ(Extra->TabOrder(), 0);
  EXPECT_EQ(Form->Edit1->TabOrder(), 1);
  EXPECT_EQ(Form->Ok->TabOrder(), 2);
  // The controls are written in the order of the description, not by tab order, so the text comes
  // back unchanged.
  EXPECT_EQ(WriteComponent(Form.get()), Text);

  // Once loaded, a change applies at once, as before.
  Form->Ok->SetTabOrder(0);
  // Moving Ok from place 2 to 0 pushes the others back by one: Extra from 0 to 1 and Edit1 from 1
  // to 2.
  EXPECT_EQ(Extra->TabOrder(), 1);
  EXPECT_EQ(Form->Edit1->TabOrder(), 2);
}

TEST_F(StandardClasses, ComponentsThatAreNotControlsAreWrittenUnderTheRoot) {
  ReadComponent(
      "object StdForm: TStdForm\n"
      "  Left = 0\n  Height = 100\n  Top = 0\n  Width = 100\n  ClientHeight = 100\n  ClientWidth = 100\n"
      "  object Box: TGroupBox\n"
      "    Left = 0\n    Height = 50\n    Top = 0\n    Width = 50\n    ClientHeight = 30\n    ClientWidth = 46\n"
      "    TabOrder = 0\n"
      "    object Helper: TSample\n"
      "      Number = 1\n"
      "    end\n"
      "  end\n"
      "end\n",
      Form.get());
  const TComponent* Helper = Form->FindComponent("Helper");
  ASSERT_NE(Helper, nullptr);
  // Nesting in the text does not decide ownership: Helper stands inside the box but belongs to the
  // form.
  EXPECT_EQ(Helper->Owner(), Form.get());
  const std::string Text = WriteComponent(Form.get());
  // The indentation is what proves the place. Written inside the box, Number would have six spaces
  // before it instead of four, and the search would fail.
  const std::size_t HelperAt = Text.find("  object Helper: TSample\n    Number = 1\n  end\n");
  EXPECT_NE(HelperAt, std::string::npos) << Text;
  EXPECT_LT(HelperAt, Text.find("object Box")) << Text;
}

TEST_F(StandardClasses, AControlCannotBeNestedInALabel) {
  try {
    ReadComponent(
        "object StdForm: TStdForm\n"
        "  object Label1: TLabel\n"
        "    object Ok: TButton\n"
        "    end\n"
        "  end\n"
        "end\n",
        Form.get());
    // Reached only when no exception came; an exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "read without error";
  } catch (const EReadError& E) {
    // Lines are counted from 1, so 3 is the line that opens the button, not the one that opens the
    // label.
    EXPECT_EQ(E.Line(), 3);
    EXPECT_NE(E.Message().find("not a windowed control"), std::string::npos) << E.Message();
  }
}

TEST_F(StandardClasses, OwnFontsAndColoursAreStoredAndReadBack) {
  const std::string Text =
      "object StdForm: TStdForm\n"
      "  Cursor = -14\n"
      "  Left = 0\n"
      "  Height = 100\n"
      "  Hint = 'a tip'\n"
      "  Top = 0\n"
      "  Width = 100\n"
      "  ClientHeight = 100\n"
      "  ClientWidth = 100\n"
      "  Color = clWindow\n"
      "  Font.Height = -16\n"
      "  Font.Style = [fsBold]\n"
      "  object Label1: TLabel\n"
      "    Left = 1\n"
      "    Height = 15\n"
      "    Top = 2\n"
      "    Width = 40\n"
      "    AutoSize = False\n"
      "    Caption = 'x'\n"
      "    Color = clYellow\n"
      "    Font.Color = clRed\n"
      "    ParentFont = False\n"
      "    Visible = False\n"
      "  end\n"
      "end\n";
  ReadComponent(Text, Form.get());
  EXPECT_EQ(Form->Font().Height(), -16);
  // The description gives the cursor as the number -14.
  EXPECT_EQ(Form->Cursor(), crHSplit);
  auto* Label = dynamic_cast<TLabel*>(Form->FindComponent("Label1"));
  ASSERT_NE(Label, nullptr);
  EXPECT_EQ(Label->Color(), clYellow);
  EXPECT_FALSE(Label->AutoSize());
  // The label took the form's font when it was placed, then its own colour:
  // its font is written in full, so that it reads back the same anywhere.
  EXPECT_EQ(Label->Font().Color(), clRed);
  // The label's own description sets only the font colour, so the height can only have come from
  // the form.
  EXPECT_EQ(Label->Font().Height(), -16);
  // Builds the expected text from the input plus two lines: the height and style taken over from
  // the form, written after the label's colour.
  std::string Expected = Text;
  const std::string Colour = "    Font.Color = clRed\n";
  Expected.insert(Expected.find(Colour) + Colour.size(), "    Font.Height = -16\n    Font.Style = [fsBold]\n");
  const std::string Written = WriteComponent(Form.get());
  EXPECT_EQ(Written, Expected);
  TStdForm Again(nullptr);
  ReadComponent(Written, &Again);
  // The first write added lines, so it is the second round that must change nothing: the written
  // text read into a new form gives the same text again.
  EXPECT_EQ(WriteComponent(&Again), Written);
}

// Each ordinal and string property of each platform class: a value set
// through the table is the value its getter reports, and survives a write
// and a read into a fresh instance.
TEST_F(StandardClasses, EveryPublishedValuePropertyReachesItsControl) {
  for (const char* ClassName : {"TForm", "TFrame", "TButton", "TLabel", "TGroupBox", "TEdit"}) {
    const TClassInfo* Info = FindClass(ClassName);
    ASSERT_NE(Info, nullptr);
    std::unique_ptr<TComponent> Control(Info->Create(nullptr));
    Control->SetName("Probe");
    // Each value is checked right after it is set, because a later property may change it again,
    // as ClientWidth does with Width. The loop therefore ends with whatever state the setters
    // leave together, and that state is what gets written.
    for (const TPropInfo& P : Info->Properties) {
      SCOPED_TRACE(std::string(ClassName) + "." + P.Name);
      switch (P.Kind) {
        case TPropKind::Integer: {
          const std::int64_t V = P.Name == "Cursor" ? crHSplit : 37;
          P.SetOrd(Control.get(), V);
          EXPECT_EQ(P.GetOrd(Control.get()), V);
          break;
        }
        case TPropKind::Bool: {
          // The opposite of the current value, so that a setter without effect is noticed.
          const std::int64_t V = !P.GetOrd(Control.get());
          P.SetOrd(Control.get(), V);
          EXPECT_EQ(P.GetOrd(Control.get()), V);
          break;
        }
        case TPropKind::Enum: {
          // Takes the next value and wraps at the end: with three names, 2 becomes 0. This relies
          // on the ordinals running from 0 without gaps.
          const std::int64_t V = (P.GetOrd(Control.get()) + 1) % std::int64_t(P.Enum->Names.size());
          P.SetOrd(Control.get(), V);
          EXPECT_EQ(P.GetOrd(Control.get()), V);
          break;
        }
        case TPropKind::Color:
          P.SetOrd(Control.get(), clTeal);
          EXPECT_EQ(P.GetOrd(Control.get()), clTeal);
          break;
        case TPropKind::String:
          // The apostrophe also makes the value pass through the doubling of quotes when it is
          // written and read below.
          P.SetStr(Control.get(), "it's");
          EXPECT_EQ(P.GetStr(Control.get()), "it's");
          break;
        // Properties of other kinds are not set here; they take part only in the comparison of the
        // written texts.
        default: break;
      }
    }
    const std::string Text = WriteComponent(Control.get());
    std::unique_ptr<TComponent> Again(Info->Create(nullptr));
    ReadComponent(Text, Again.get());
    // Compares text with text, so a property that is written but not read back properly shows up
    // as a difference.
    EXPECT_EQ(WriteComponent(Again.get()), Text) << ClassName;
  }
}

// Mutated descriptions of real controls (odd sizes, tab orders, nesting,
// events) fail only with read errors.
TEST_F(StandardClasses, MutatedFormDescriptionsRaiseOnlyReadErrors) {
  // The fixed seed gives the same 800 inputs on each run, so a failure can be repeated.
  std::mt19937 Random(4242);
  // Fragments that still mean something to the reader, such as signs, a huge number, an early end,
  // extra objects and an event, so that some damage gets past the first syntax check.
  const std::vector<std::string> Pieces = {"-", "999999", "end", "object Extra: TButton\n", "object B: TGroupBox\n",
                                           "=", "'", "<", "(", "0", "OnClick = ButtonClick\n", "\n"};
  for (int N = 0; N < 800; ++N) {
    std::string Text = StdFormText;
    // Makes one to three edits and stops early if erasing has emptied the text, since the
    // remainder by a size of 0 below would be undefined.
    for (int E = 0, Edits = 1 + int(Random() % 3); E < Edits && !Text.empty(); ++E) {
      const std::size_t At = Random() % Text.size();
      switch (Random() % 3) {
        // Removes one to eight characters; erase stops by itself at the end of the text.
        case 0: Text.erase(At, 1 + Random() % 8); break;
        case 1: Text.insert(At, Pieces[Random() % Pieces.size()]); break;
        // Any byte value can come up, including zero and bytes that are not valid UTF-8 on their
        // own.
        case 2: Text[At] = char(Random() % 256); break;
      }
    }
    // A new form for each input, so that what a failed read has already built cannot affect the
    // next one.
    TStdForm Target(nullptr);
    try {
      // Reading without an error is fine too, as some edits leave a valid description.
      ReadComponent(Text, &Target);
    } catch (const EReadError&) {
    } catch (const std::exception& E) {
      // Prints the whole input, so that the failing description can be tried on its own.
      ADD_FAILURE() << "not a read error: " << E.what() << "\n--- input ---\n" << Text;
    }
  }
}

}  // namespace
