// The class registry: lookup by name and by dynamic type, replacement, the
// platform's own registrations and the helpers for derived classes.
#include <gtest/gtest.h>

#include "Forms.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "StreamingTestClasses.h"

namespace {

// Two empty types that differ only in their typeid, so a lookup by dynamic type can tell which of
// them an entry describes.
class TProbeA : public TComponent {
public:
  using TComponent::TComponent;
};
class TProbeB : public TComponent {
public:
  using TComponent::TComponent;
};

class TProbeForm : public TForm {
public:
  using TForm::TForm;
};

// Keeps the table's order, so comparing two results checks the sequence of the properties as well
// as their names.
std::vector<std::string> PropertyNames(const TClassInfo& Info) {
  std::vector<std::string> Names;
  for (const TPropInfo& P : Info.Properties) Names.push_back(P.Name);
  return Names;
}

TEST(ClassRegistry, FindsClassesByNameIgnoringCase) {
  RegisterStreamingTestClasses();
  const TClassInfo* Info = FindClass("tsampleROOT");
  ASSERT_NE(Info, nullptr);
  EXPECT_EQ(Info->ClassName, "TSampleRoot");
  EXPECT_EQ(FindClass("TNoSuchClass"), nullptr);
  EXPECT_EQ(Info->FindProperty("nUmBeR"), Info->FindProperty("Number"));
  EXPECT_EQ(Info->FindProperty("Numbers"), nullptr);
}

TEST(ClassRegistry, FindsTheInfoOfTheDynamicType) {
  RegisterStreamingTestClasses();
  TSampleRoot Root(nullptr);
  // The pointer's static type no longer says TSampleRoot, so the name can only come from the
  // object's dynamic type.
  const TPersistent* AsBase = static_cast<TSample*>(&Root);
  EXPECT_EQ(ClassNameOf(AsBase), "TSampleRoot");
  TFont Font;
  TStringList List;
  EXPECT_EQ(ClassNameOf(&Font), "TFont");
  EXPECT_EQ(ClassNameOf(&List), "TStringList");
  TProbeA Unregistered(nullptr);
  EXPECT_EQ(ClassInfoOf(&Unregistered), nullptr);
  // A type without an entry yields an empty name; it does not fall back to that of its base,
  // TComponent.
  EXPECT_EQ(ClassNameOf(&Unregistered), "");
  EXPECT_EQ(ClassInfoOf(nullptr), nullptr);
}

TEST(ClassRegistry, ARegistrationReplacesTheOneOfTheSameName) {
  TClassInfo A;
  A.ClassName = "TProbe";
  A.Type = typeid(TProbeA);
  RegisterClass(A);
  const TClassInfo* First = FindClass("TProbe");

  TClassInfo B;
  // Lookup ignores case, so this spelling counts as the same name as "TProbe" and replaces that
  // entry.
  B.ClassName = "TPROBE";
  B.Type = typeid(TProbeB);
  B.Create = [](TComponent* Owner) -> TComponent* { return new TProbeB(Owner); };
  RegisterClass(B);

  EXPECT_EQ(FindClass("TProbe"), First);  // the entry stays where it was
  EXPECT_EQ(FindClass("tprobe")->ClassName, "TPROBE");
  TProbeA OldType(nullptr);
  TProbeB NewType(nullptr);
  // The type lookup has to follow the replacement: a leftover link from TProbeA would lead to an
  // entry that now creates TProbeB.
  EXPECT_EQ(ClassInfoOf(&OldType), nullptr);
  EXPECT_EQ(ClassInfoOf(&NewType), First);
}

TEST(ClassRegistry, PlatformRegistrationRunsOnceAndNeverOverridesAnApplications) {
  // Held by value because a registration overwrites the entry in place; a reference would show the
  // emptied table and leave nothing to restore.
  const TClassInfo Original = *FindClass("TButton");
  TClassInfo Custom = Original;
  Custom.Properties.clear();
  RegisterClass(Custom);
  RegisterPlatformClasses();
  EXPECT_TRUE(FindClass("TButton")->Properties.empty());
  // The registry outlives this test, and a later one reads TButton's first six properties, so the
  // full entry must go back.
  RegisterClass(Original);
  EXPECT_EQ(PropertyNames(*FindClass("TButton")), PropertyNames(Original));
}

TEST(ClassRegistry, FormClassInfoStartsFromTheFormsTable) {
  TClassInfo Info = FormClassInfo<TProbeForm>("TProbeForm");
  EXPECT_EQ(Info.ClassName, "TProbeForm");
  EXPECT_EQ(Info.Type, std::type_index(typeid(TProbeForm)));
  EXPECT_EQ(PropertyNames(Info), PropertyNames(*FindClass("TForm")));
  ASSERT_TRUE(Info.Create);
  // Owns the form made below and frees it at the end of the scope.
  TComponent Owner(nullptr);
  TComponent* Made = Info.Create(&Owner);
  EXPECT_NE(dynamic_cast<TProbeForm*>(Made), nullptr);
  EXPECT_EQ(Made->Owner(), &Owner);

  EXPECT_THROW(InheritedClassInfo("TNoSuchBase", "TDerived"), Exception);
}

TEST(ClassRegistry, ControlsStartWithTheirPositionInStoredOrder) {
  for (const char* Name : {"TForm", "TFrame", "TButton", "TLabel", "TGroupBox", "TEdit"}) {
    const TClassInfo* Info = FindClass(Name);
    ASSERT_NE(Info, nullptr) << Name;
    std::vector<std::string> Names = PropertyNames(*Info);
    // Only the first six names matter; a shorter table is filled up with empty strings and fails
    // the comparison.
    Names.resize(6);
    EXPECT_EQ(Names, (std::vector<std::string>{"Cursor", "Left", "Height", "Hint", "Top", "Width"})) << Name;
  }
}

TEST(FormResources, AClassWithoutADescriptionHasNone) {
  // A marker value: a failed lookup must leave the output text as it was.
  std::string Text = "untouched";
  EXPECT_FALSE(FindFormResource("TNoSuchForm", Text));
  EXPECT_FALSE(FindFormResource("", Text));
  EXPECT_EQ(Text, "untouched");
}

}  // namespace
