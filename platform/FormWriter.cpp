// The form-description writer: a component and the components it owns, each
// published property that is stored, in published order.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <unordered_set>

#include "Controls.h"
#include "Streaming.h"
#include "StreamingSupport.h"

namespace {

// Turns a live component tree into form-description text. WriteComponent creates a TFormWriter for
// one root, and WriteObject then emits a header, the properties, the nested children and a closing
// end, calling itself for each child. WriteProperty picks a writer by property kind, and the free
// functions here format the values. FOwned, filled before writing starts, decides which controls
// are nested and which references can be named. Sub-objects are compared with a baseline so that
// only their differences appear, and the text collects in FOut.
std::string QuotedString(const std::string& S) {
  if (S.empty()) return "''";
  std::string Out;
  // Tracks whether a quoted piece is open. Control characters must stand outside quotes, because a
  // line break inside them would leave the string unterminated for the tokenizer: a, CR, LF, b
  // becomes 'a'#13#10'b'. Bytes from 0x80 up, such as UTF-8 sequences, stay inside the quotes
  // unchanged.
  bool InQuotes = false;
  for (char C : S) {
    const unsigned char Byte = static_cast<unsigned char>(C);
    const bool Control = Byte < 0x20 || Byte == 0x7F;
    if (Control) {
      if (InQuotes) Out += '\'';
      InQuotes = false;
      Out += '#' + std::to_string(Byte);
      continue;
    }
    if (!InQuotes) Out += '\'';
    InQuotes = true;
    Out += C;
    if (C == '\'') Out += '\'';
  }
  if (InQuotes) Out += '\'';
  return Out;
}

// A known name is preferred; otherwise the value is written as eight hexadecimal digits, so an
// unnamed 0x123456 gives $00123456.
std::string ColorValue(std::int64_t Ord) {
  const TColor Color = TColor(Ord);
  std::string Name = ColorToIdent(Color);
  if (!Name.empty()) return Name;
  char Buffer[16];
  std::snprintf(Buffer, sizeof Buffer, "$%08X", unsigned(Color));
  return Buffer;
}

// A value outside the list of names is written as its number instead of being dropped: with three
// names, 1 gives the second name and 5 gives 5.
std::string EnumValue(const TPropInfo& P, std::int64_t Ord) {
  if (P.Enum && Ord >= 0 && Ord < std::int64_t(P.Enum->Names.size())) return P.Enum->Names[std::size_t(Ord)];
  return std::to_string(Ord);
}

std::string SetValue(const TPropInfo& P, std::int64_t Bits) {
  std::string Out = "[";
  const std::size_t Count = P.Enum ? std::min<std::size_t>(P.Enum->Names.size(), 32) : 0;
  for (std::size_t I = 0; I < Count; ++I) {
    if (!(std::uint64_t(Bits) & (std::uint64_t(1) << I))) continue;
    // Out starts as the bracket alone, so a length above 1 means a name has already been added.
    if (Out.size() > 1) Out += ", ";
    Out += P.Enum->Names[I];
  }
  return Out + "]";
}

bool SameLines(const TStrings& A, const TStrings& B) {
  if (A.Count() != B.Count()) return false;
  for (int I = 0; I < A.Count(); ++I)
    if (A[I] != B[I]) return false;
  return true;
}

// The getters take a mutable object; comparison objects are only read.
TPersistent* Readable(const TPersistent* P) { return const_cast<TPersistent*>(P); }

// Serves one Write call, which moves the collected text out. The root is not owned, and its
// component list must stay as it is while writing, since FOwned is a snapshot taken by the
// constructor.
class TFormWriter {
public:
  explicit TFormWriter(TComponent* Root) : FRoot(Root) {
    for (int I = 0; I < Root->ComponentCount(); ++I) FOwned.insert(Root->Components(I));
  }

  std::string Write() {
    WriteObject(FRoot, 0);
    return std::move(FOut);
  }

private:
  void Line(int Indent, const std::string& Text) {
    FOut.append(std::size_t(Indent) * 2, ' ');
    FOut += Text;
    FOut += '\n';
  }

  // The exception leaves Write altogether, so one unregistered class means that no text is
  // returned, not even the part already collected.
  const TClassInfo& InfoOf(const TPersistent* Instance, const std::string& What) {
    const TClassInfo* Info = ClassInfoOf(Instance);
    if (!Info) throw Exception("Cannot write " + What + ": its class is not registered");
    return *Info;
  }

  // --- Objects -------------------------------------------------------------

  void WriteObject(TComponent* C, int Indent) {
    const TClassInfo& Info = InfoOf(C, C->Name().empty() ? "an unnamed component" : C->Name());
    // Gives object Button1: TButton for a named component and object TButton for an unnamed one.
    Line(Indent, "object " + (C->Name().empty() ? Info.ClassName : C->Name() + ": " + Info.ClassName));
    WriteProperties(C, Info, "", Indent + 1, nullptr);
    for (TComponent* Child : ChildrenOf(C)) WriteObject(Child, Indent + 1);
    Line(Indent, "end");
  }

  // What is written nested in C: for the root, its components that are not
  // controls, then its child controls, then its controls placed outside it;
  // for any other control, its child controls that the root owns.
  std::vector<TComponent*> ChildrenOf(TComponent* C) const {
    std::vector<TComponent*> Children;
    if (C == FRoot) {
      for (int I = 0; I < FRoot->ComponentCount(); ++I)
        if (!dynamic_cast<TControl*>(FRoot->Components(I))) Children.push_back(FRoot->Components(I));
    }
    if (auto* W = dynamic_cast<TWinControl*>(C)) {
      for (int I = 0; I < W->ControlCount(); ++I)
        if (FOwned.count(W->Controls(I))) Children.push_back(W->Controls(I));
    }
    if (C == FRoot) {
      for (int I = 0; I < FRoot->ComponentCount(); ++I) {
        // Picks up owned controls that no nested object will write, for example one sitting in a
        // panel the root does not own. That panel is not written, so without this pass the control
        // would be lost.
        auto* Control = dynamic_cast<TControl*>(FRoot->Components(I));
        if (Control && !IsWrittenInParent(Control)) Children.push_back(Control);
      }
    }
    return Children;
  }

  // Must stay the exact complement of the child-control loop in ChildrenOf; if the two disagree, a
  // control is written twice or not at all.
  bool IsWrittenInParent(const TControl* Control) const {
    const TWinControl* Parent = Control->Parent();
    return Parent && (Parent == FRoot || FOwned.count(Parent));
  }

  // --- Properties ----------------------------------------------------------

  // Baseline: the object Instance is compared with (a sub-object's), or null
  // for a component, whose properties follow their own stored rules only.
  void WriteProperties(TPersistent* Instance, const TClassInfo& Info, const std::string& Prefix, int Indent,
                       const TPersistent* Baseline) {
    for (const TPropInfo& P : Info.Properties) WriteProperty(Instance, P, Prefix, Indent, Baseline);
  }

  void WriteProperty(TPersistent* Instance, const TPropInfo& P, const std::string& Prefix, int Indent,
                     const TPersistent* Baseline) {
    // The stored rule can only suppress a property. When it agrees to writing, a value equal to
    // the baseline's is still left out by the writers that compare.
    if (P.IsStored && !P.IsStored(Instance)) return;
    const std::string Name = Prefix + P.Name;
    switch (P.Kind) {
      case TPropKind::Integer:
      case TPropKind::Bool:
      case TPropKind::Enum:
      case TPropKind::Set:
      case TPropKind::Color: return WriteOrdinal(Instance, P, Name, Indent, Baseline);
      case TPropKind::String:
        if (!P.GetStr || (Baseline && P.GetStr(Instance) == P.GetStr(Readable(Baseline)))) return;
        return Line(Indent, Name + " = " + QuotedString(P.GetStr(Instance)));
      case TPropKind::Object: return WriteObjectProperty(Instance, P, Name, Indent, Baseline);
      case TPropKind::Strings: return WriteStrings(Instance, P, Name, Indent, Baseline);
      case TPropKind::Collection: return WriteCollection(Instance, P, Name, Indent);
      case TPropKind::Event: return WriteEvent(Instance, P, Name, Indent);
      case TPropKind::Component: return WriteReference(Instance, P, Name, Indent);
    }
  }

  void WriteOrdinal(TPersistent* Instance, const TPropInfo& P, const std::string& Name, int Indent,
                    const TPersistent* Baseline) {
    if (!P.GetOrd) return;
    const std::int64_t V = P.GetOrd(Instance);
    // The same getter is applied to both objects, so a baseline has to be of a class that this
    // property's getters accept.
    if (Baseline && V == P.GetOrd(Readable(Baseline))) return;
    std::string Text;
    switch (P.Kind) {
      case TPropKind::Bool: Text = V ? "True" : "False"; break;
      case TPropKind::Enum: Text = EnumValue(P, V); break;
      case TPropKind::Set: Text = SetValue(P, V); break;
      case TPropKind::Color: Text = ColorValue(V); break;
      default: Text = std::to_string(V); break;
    }
    Line(Indent, Name + " = " + Text);
  }

  // Sub-properties as Name.Sub = ..., those that differ from the baseline:
  // the property's own, else the enclosing baseline's sub-object, else a
  // fresh object of the class.
  void WriteObjectProperty(TPersistent* Instance, const TPropInfo& P, const std::string& Name, int Indent,
                           const TPersistent* Baseline) {
    TPersistent* Sub = P.GetObject ? P.GetObject(Instance) : nullptr;
    // A sub-object that is absent leaves no line at all, so the text does not tell it apart from
    // one equal to its baseline.
    if (!Sub) return;
    const TClassInfo& SubInfo = InfoOf(Sub, Name);
    const TPersistent* SubBaseline = nullptr;
    if (P.Baseline)
      SubBaseline = P.Baseline(Instance);
    else if (Baseline)
      SubBaseline = P.GetObject(Readable(Baseline));
    else
      SubBaseline = DefaultOf(SubInfo);
    // The prefix grows with each level while the indent stays, so Size inside Font becomes the
    // flat line Font.Size = ... among the owner's own properties.
    WriteProperties(Sub, SubInfo, Name + ".", Indent, SubBaseline);
  }

  // Creates one default object per class on first need and keeps it for the writer's lifetime, so
  // the returned pointer stays valid through nested calls. A class without CreateDefault gives
  // null, and then its properties are written without comparison.
  const TPersistent* DefaultOf(const TClassInfo& Info) {
    if (!Info.CreateDefault) return nullptr;
    // The key is the address of the class information, so InfoOf has to return the same object for
    // the same class each time.
    auto& Slot = FDefaults[&Info];
    if (!Slot) Slot = Info.CreateDefault();
    return Slot.get();
  }

  // Written while the list holds lines (or, for a sub-object, when its lines
  // differ from the baseline's), unless the property's stored rule decides.
  void WriteStrings(TPersistent* Instance, const TPropInfo& P, const std::string& Name, int Indent,
                    const TPersistent* Baseline) {
    auto* List = dynamic_cast<TStrings*>(P.GetObject ? P.GetObject(Instance) : nullptr);
    if (!List) return;
    // With a baseline, a list that has been emptied while the baseline's holds lines is still
    // written, as an empty pair of parentheses, so the emptying is recorded.
    if (Baseline) {
      auto* Other = dynamic_cast<TStrings*>(P.GetObject(Readable(Baseline)));
      if (Other && SameLines(*List, *Other)) return;
      if (!Other && List->Count() == 0) return;
    } else if (!P.IsStored && List->Count() == 0) {
      return;
    }
    Line(Indent, Name + " = (");
    for (int I = 0; I < List->Count(); ++I) Line(Indent + 1, QuotedString(List->Get(I)));
    Line(Indent, ")");
  }

  // Name = < item ... end item ... end>, the last end closing the list.
  void WriteCollection(TPersistent* Instance, const TPropInfo& P, const std::string& Name, int Indent) {
    auto* Items = dynamic_cast<TCollection*>(P.GetObject ? P.GetObject(Instance) : nullptr);
    // As with string lists, an empty collection appears only when a stored rule asked for it, and
    // then as <>.
    if (!Items || (!P.IsStored && Items->Count() == 0)) return;
    if (Items->Count() == 0) return Line(Indent, Name + " = <>");
    Line(Indent, Name + " = <");
    for (int I = 0; I < Items->Count(); ++I) {
      TCollectionItem* Item = Items->Items(I);
      Line(Indent + 1, "item");
      // Items get no baseline, so each property their stored rules allow is written, even at its
      // default value. Sub-objects inside an item are still compared, through DefaultOf or their
      // own baseline.
      WriteProperties(Item, InfoOf(Item, "an item of " + Name), "", Indent + 2, nullptr);
      // Two items close with end and then end>, so the list needs no closing line of its own.
      Line(Indent + 1, I + 1 == Items->Count() ? "end>" : "end");
    }
  }

  // Only handlers bound by method name can be written back.
  void WriteEvent(TPersistent* Instance, const TPropInfo& P, const std::string& Name, int Indent) {
    // Bindings are looked up on a component, so an event of a sub-object or a collection item is
    // passed over.
    auto* Component = dynamic_cast<TComponent*>(Instance);
    if (!Component || !P.HasEvent || !P.HasEvent(Instance)) return;
    const std::string Method = Component->EventBinding(P.Name);
    if (!Method.empty()) Line(Indent, Name + " = " + Method);
  }

  // A reference is written by name when it names the root or one of its
  // components; others cannot be found again by a reader.
  void WriteReference(TPersistent* Instance, const TPropInfo& P, const std::string& Name, int Indent) {
    TComponent* Target = P.GetComponent ? P.GetComponent(Instance) : nullptr;
    // Membership is tested by pointer among the components the root directly owns, so a component
    // owned by one of those does not count.
    if (!Target || Target->Name().empty() || (Target != FRoot && !FOwned.count(Target))) return;
    Line(Indent, Name + " = " + Target->Name());
  }

  TComponent* FRoot;
  // The components directly owned by the root, without the root itself, which is why the tests
  // compare with FRoot separately.
  std::unordered_set<const TComponent*> FOwned;
  std::map<const TClassInfo*, std::unique_ptr<TPersistent>> FDefaults;
  std::string FOut;
};

}  // namespace

std::string WriteComponent(TComponent* Root) {
  // The check has to come first, because the TFormWriter constructor reads the root's components
  // at once.
  if (!Root) throw Exception("Cannot write a description of no component");
  return TFormWriter(Root).Write();
}
