// Registration of the streaming test classes.
#include "StreamingTestClasses.h"

// The base starts detached and the item joins its collection only in the body, once FChildren and
// the other fields exist. Joining can lead to a notice, and TSampleItems::Update reads Size from
// the items. The new child collection is empty, so creating an item doesn't create further items.
TSampleItem::TSampleItem(TCollection* Collection)
    : TCollectionItem(TDetached{}), FChildren(std::make_unique<TSampleItems>()) {
  Join(Collection);
}

// Defined here because the header only forward-declares TSampleItems ahead of this class, and
// deleting through the unique_ptr needs the complete type.
TSampleItem::~TSampleItem() = default;

// A null Item means the notice concerns the whole collection. Only those notices add to Seen:
// sizes 1 and 2 give "1,2", and an empty collection gives an empty string.
void TSampleItems::Update(TCollectionItem* Item) {
  if (Item) {
    ++ItemChanges;
    return;
  }
  ++AllChanges;
  std::string Sizes;
  // The parameter hides the method of the same name, hence this->.
  for (int I = 0; I < Count(); ++I) Sizes += (I ? "," : "") + std::to_string(this->Item(I).Size);
  Seen.push_back(Sizes);
}

void TSample::SetNumber(int Value) {
  FNumber = Value;
  // Records whether the component was still loading when the setter ran; a later call overwrites
  // the answer.
  LoadingWhenNumberSet = ComponentState().Contains(csLoading);
}

void TSample::Loaded() { LoadedLog().push_back(Name()); }

// One log serves all instances and nothing here empties it, so a test that compares the whole log
// has to clear it first.
std::vector<std::string>& TSample::LoadedLog() {
  static std::vector<std::string> Log;
  return Log;
}

namespace {

// The names follow the order of the enumerators in the header, shNone to shDark, so a change to
// one list needs the same change in the other.
const TEnumInfo ShadeInfo{"TShade", {"shNone", "shLight", "shDark"}};
const TEnumInfo TasteInfo{"TTaste", {"tsSweet", "tsSour", "tsBitter", "tsSalty"}};

// Despite the name, the predicate is true when the member differs from Default: a Tint still at
// clWindow gives false. Only C is written out at the call; M and V are deduced.
template <class C, class M, class V>
auto MemberIs(M Member, V Default) {
  return [Member, Default](const C& O) { return O.*Member != Default; };
}

// Font, Lines, Settings and Items hand out a pointer to the member itself and have no setter, so
// they are filled in place and stay owned by the component.
void AddSampleProperties(std::vector<TPropInfo>& Props) {
  using B = TPropertyBuilder<TSample>;
  B(Props)
      .Int("Number", &TSample::Number, &TSample::SetNumber, B::DefaultIs(&TSample::Number, 0))
      .Bool("Flag", &TSample::Flag, [](TSample& S, bool V) { S.Flag = V; }, MemberIs<TSample>(&TSample::Flag, false))
      .Enum("Shade", ShadeInfo, &TSample::Shade, [](TSample& S, TShade V) { S.Shade = V; },
            MemberIs<TSample>(&TSample::Shade, shNone))
      .Set("Tastes", TasteInfo, &TSample::Tastes, [](TSample& S, TTastes V) { S.Tastes = V; },
           [](const TSample& S) { return !S.Tastes.Empty(); })
      .Color("Tint", &TSample::Tint, [](TSample& S, TColor V) { S.Tint = V; }, MemberIs<TSample>(&TSample::Tint, clWindow))
      .String("Text", &TSample::Text, [](TSample& S, const std::string& V) { S.Text = V; },
              [](const TSample& S) { return !S.Text.empty(); })
      .Object("Font", [](TSample& S) -> TPersistent* { return &S.Font; }, B::Always())
      .Strings("Lines", [](TSample& S) -> TPersistent* { return &S.Lines; }, nullptr)
      .Object("Settings", [](TSample& S) -> TPersistent* { return &S.Settings; }, B::Always())
      .Collection("Items", [](TSample& S) -> TPersistent* { return &S.Items; }, nullptr)
      .Component("Buddy", [](const TSample& S) { return S.Buddy; }, [](TSample& S, TComponent* V) { S.Buddy = V; })
      .Event("OnPing", &TSample::OnPing)
      .Event("OnCount", &TSample::OnCount);
}

// Sets no creation function, as items come from the factory that TSampleItems passes to its base.
// Children holds items of this same class, so one description covers nested levels too.
TClassInfo ItemClass() {
  using B = TPropertyBuilder<TSampleItem>;
  TClassInfo Info;
  Info.ClassName = "TSampleItem";
  Info.Type = typeid(TSampleItem);
  B(Info.Properties)
      .Int("Size", [](const TSampleItem& I) { return I.Size; }, [](TSampleItem& I, int V) { I.Size = V; }, B::Always())
      .String("Label", [](const TSampleItem& I) { return I.Label; },
              [](TSampleItem& I, const std::string& V) { I.Label = V; },
              [](const TSampleItem& I) { return !I.Label.empty(); })
      .Enum("Shade", ShadeInfo, [](const TSampleItem& I) { return I.Shade; }, [](TSampleItem& I, TShade V) { I.Shade = V; },
            [](const TSampleItem& I) { return I.Shade != shNone; })
      .Component("Buddy", [](const TSampleItem& I) { return I.Buddy; }, [](TSampleItem& I, TComponent* V) { I.Buddy = V; })
      .Collection("Children", [](TSampleItem& I) -> TPersistent* { return &I.Children(); }, nullptr);
  return Info;
}

TClassInfo SettingsClass() {
  using B = TPropertyBuilder<TSampleSettings>;
  TClassInfo Info;
  Info.ClassName = "TSampleSettings";
  Info.Type = typeid(TSampleSettings);
  // The properties below pass null where others pass a predicate, so the initial values, such as
  // Level 0, are found only in a fresh instance like this one.
  Info.CreateDefault = [] { return std::make_unique<TSampleSettings>(); };
  B(Info.Properties)
      .Int("Level", [](const TSampleSettings& S) { return S.Level; }, [](TSampleSettings& S, int V) { S.Level = V; },
           nullptr)
      .Object("Font", [](TSampleSettings& S) -> TPersistent* { return &S.Font; }, nullptr)
      .Object("Notes", [](TSampleSettings& S) -> TPersistent* { return &S.Notes; }, nullptr);
  return Info;
}

}  // namespace

void RegisterStreamingTestClasses() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  RegisterClass(ItemClass());
  RegisterClass(SettingsClass());

  TClassInfo Sample;
  Sample.ClassName = "TSample";
  Sample.Type = typeid(TSample);
  Sample.Create = [](TComponent* Owner) -> TComponent* { return new TSample(Owner); };
  AddSampleProperties(Sample.Properties);
  RegisterClass(Sample);

  // Starts from TSample's description by name, so TSample has to be registered first.
  TClassInfo Root = InheritedClassInfo("TSample", "TSampleRoot");
  Root.Type = typeid(TSampleRoot);
  // Replaces the creator set for TSample, whose objects lack Ping, Count, First and Second.
  Root.Create = [](TComponent* Owner) -> TComponent* { return new TSampleRoot(Owner); };
  // The signatures match the events: Ping fits OnPing, and Count with its extra int fits OnCount.
  Root.Methods = {PublishedMethod("Ping", &TSampleRoot::Ping), PublishedMethod("Count", &TSampleRoot::Count)};
  Root.Fields = {PublishedField("First", &TSampleRoot::First), PublishedField("Second", &TSampleRoot::Second)};
  RegisterClass(Root);
}

// Body must end with its own line break, or "end" would join its last line. An empty Body gives a
// root without properties.
std::string SampleText(const std::string& Body) { return "object Root: TSampleRoot\n" + Body + "end\n"; }
