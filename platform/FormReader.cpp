// The form-description reader: builds components from a description through
// the class registry, setting every property in stored order as it is read.
#include <algorithm>
#include <any>
#include <limits>

#include "Controls.h"
#include "FormTokenizer.h"
#include "Streaming.h"
#include "StreamingSupport.h"

// Builds a component tree from description text in one forward pass, guided by the class registry.
// ReadComponent hands text and root to a TFormReader, which recurses through objects, assignments
// and collection items, resolving a property before reading its value because the property's kind
// decides the syntax. Component references are queued and set once the whole text is read, so they
// may point forward. Loading marks are then cleared before Loaded runs. Syntax errors and
// exceptions caught from component code become an EReadError with a line number. ReadNewComponent
// first picks the root's class from the header and creates it.
EReadError::EReadError(int Line, const std::string& Problem)
    : Exception("Form description, line " + std::to_string(Line) + ": " + Problem), FLine(Line) {}

namespace {

// Objects and collection items together; deeper input is refused rather than
// risking the stack.
constexpr int MaxNesting = 64;

// Held as 64-bit values so that ReadInteger can compare a number beyond 32 bits with them before
// anything is narrowed.
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t UInt32Max = std::numeric_limits<std::uint32_t>::max();

// Being noreturn, this and Expected may end a function that returns a value or a reference, as in
// ReadBool and IndexOfName, without a dummy return.
[[noreturn]] void Fail(int Line, const std::string& Problem) { throw EReadError(Line, Problem); }

[[noreturn]] void Expected(const std::string& What, const TToken& Found) {
  Fail(Found.Line, What + " expected but " + Describe(Found) + " found");
}

// Runs code of the components being read (factories, setters, Loaded) and
// turns whatever it raises into a read error naming the line.
template <class F>
void Guarded(int Line, const std::string& What, F&& Action) {
  // The action's exception type is lost here; its message survives behind What, as in "naming
  // Edit1: ...". Callers that must undo something do it inside the action or in a catch of their
  // own.
  try {
    Action();
  } catch (const std::exception& E) {
    Fail(Line, What + ": " + E.what());
  } catch (...) {
    Fail(Line, What + ": an exception of unknown type");
  }
}

// Joins the first Count parts with dots: for {Font, Height}, a Count of 1 gives "Font" and 2 gives
// "Font.Height". A Count beyond the path is cut to its size.
std::string Joined(const std::vector<std::string>& Path, std::size_t Count) {
  std::string S;
  for (std::size_t I = 0; I < Count && I < Path.size(); ++I) S += (I ? "." : "") + Path[I];
  return S;
}

struct THeader {
  std::string Name;       // empty for an unnamed object
  std::string ClassName;
  int Line = 1;
  // The name used in error messages, so that an unnamed object is still identified by its class.
  std::string Label() const { return Name.empty() ? ClassName : Name; }
};

// An identifier that is not one of the words that structure the text.
bool IsName(const TToken& T) {
  // The structuring words are identifiers to the tokenizer, so the token kind alone would let
  // "object end" pass as an object named end.
  return T.Kind == TTokenKind::Ident && !T.IsKeyword("object") && !T.IsKeyword("end") && !T.IsKeyword("item");
}

// A property of a (sub-)object that the path of an assignment names.
struct TTarget {
  // The object that holds the last property of the path, not the one the assignment began at: for
  // Font.Height it is the font.
  TPersistent* Instance;
  const TPropInfo* Prop;
};

// A component reference, set once every component of the description exists.
struct TReference {
  // A plain pointer kept until the end of the text. Items of a collection that is cleared
  // meanwhile are covered by Within.
  TPersistent* Instance;
  const TPropInfo* Prop;
  std::string Path;
  std::string Name;
  int Line;
  // Outermost first; clearing an outer collection therefore also drops references held in
  // collections nested in its items.
  std::vector<const TCollection*> Within;  // collections whose items hold Instance
};

class TFormReader {
public:
  TFormReader(const std::string& Text, TComponent* Root) : FTok(Text), FRoot(Root) {}

  // FinishLoading stands outside the try because it clears the marks itself before calling Loaded;
  // a failing Loaded leaves none to clear.
  void Read() {
    FRoot->SetLoading(true);
    try {
      ReadRootObject();
      ResolveReferences();
    } catch (...) {
      ClearLoading();
      throw;
    }
    FinishLoading();
  }

private:
  // --- Objects -------------------------------------------------------------

  void ReadRootObject() {
    const TToken First = FTok.Next();
    if (!First.IsKeyword("object")) Expected("'object'", First);
    THeader H = ReadHeader(First.Line);
    // Must be set before the body is read: AssignField looks up the root's fields in it and
    // FindMethod the root's methods.
    FRootInfo = ClassInfoOf(FRoot);
    if (!FRootInfo) Fail(H.Line, "the class of the component read into is not registered");
    if (!SameIdent(H.ClassName, FRootInfo->ClassName))
      Fail(H.Line, "the description is of class " + H.ClassName + ", but it is read into a " + FRootInfo->ClassName);
    // The root is named before its children are read, and its depth of 1 is what the nesting limit
    // counts from.
    NameRoot(H);
    ReadObjectBody(FRoot, *FRootInfo, H, 1);
    const TToken& After = FTok.Peek();
    if (After.Kind != TTokenKind::End)
      Fail(After.Line, "end of text expected after the root object's 'end' but " + Describe(After) + " found");
  }

  THeader ReadHeader(int Line) {
    THeader H;
    H.Line = Line;
    // The first name is ambiguous until the next token is seen: "object Edit1: TEdit" gives name
    // and class, "object TEdit" gives the class alone.
    TToken First = FTok.Next();
    if (!IsName(First)) Expected("object name", First);
    if (FTok.Peek().IsSymbol(':')) {
      FTok.Next();
      TToken Class = FTok.Next();
      if (!IsName(Class)) Expected("class name after ':'", Class);
      H.Name = First.Text;
      H.ClassName = Class.Text;
    } else {
      H.ClassName = First.Text;  // an unnamed object
    }
    return H;
  }

  // The root takes the description's name unless it has one; a name taken by
  // a sibling gets a _n suffix, so that several instances can share an owner.
  void NameRoot(const THeader& H) {
    if (H.Name.empty() || !FRoot->Name().empty()) return;
    std::string Name = H.Name;
    TComponent* Owner = FRoot->Owner();
    // Each try starts from the original name, so suffixes don't pile up: with Form1 and Form1_1
    // taken the result is Form1_2. Finding the root itself under the name counts as free, and
    // without an owner there are no siblings to check.
    for (int N = 1; Owner && Owner->FindComponent(Name) && Owner->FindComponent(Name) != FRoot; ++N)
      Name = H.Name + "_" + std::to_string(N);
    Guarded(H.Line, "naming " + Name, [&] { FRoot->SetName(Name); });
  }

  void ReadObjectBody(TComponent* Instance, const TClassInfo& Info, const THeader& H, int Depth) {
    for (;;) {
      // Peeking leaves the token for the branch that handles it. The tests for 'end' and 'object'
      // must precede the one for an identifier, since both words are identifiers too and would
      // otherwise be read as property names.
      const TToken& T = FTok.Peek();
      if (T.IsKeyword("end")) {
        FTok.Next();
        return;
      }
      if (T.IsKeyword("object")) {
        ReadChildObject(Instance, Depth + 1);
      } else if (T.Kind == TTokenKind::Ident) {
        ReadAssignment(Instance, Info, Depth);
      } else if (T.Kind == TTokenKind::End) {
        Fail(T.Line, "object " + H.Label() + " begun at line " + std::to_string(H.Line) +
                         " is not closed: 'end' expected but end of text found");
      } else {
        Expected("property name, 'object' or 'end'", T);
      }
    }
  }

  void ReadChildObject(TComponent* Enclosing, int Depth) {
    // Takes the 'object' word that the caller only peeked at; its line stands for the whole object
    // in later messages.
    const int Line = FTok.Next().Line;
    // Tested before the recursion goes deeper. With the root at level 1, level 64 is accepted and
    // level 65 refused.
    if (Depth > MaxNesting)
      Fail(Line, "objects nested too deeply (more than " + std::to_string(MaxNesting) + " levels)");
    THeader H = ReadHeader(Line);
    const TClassInfo* Info = FindClass(H.ClassName);
    if (!Info) Fail(Line, "unknown class " + H.ClassName);
    // An existing component is preferred. The check for a factory comes after this, so a class
    // without one can still be read into when the component is already there.
    TComponent* Child = InheritedChild(H);
    if (!Child) {
      if (!Info->Create) Fail(Line, "class " + H.ClassName + " cannot be created from a description");
      Child = CreateChild(*Info, H);
      // The name must be set before AssignField, which finds the root's field by it.
      if (!H.Name.empty()) Guarded(Line, "naming " + H.Name, [&] { Child->SetName(H.Name); });
    }
    AssignField(Child, Line);
    // Placed before the body is read, so the child's setters run with its parent in place and
    // nested controls join a parent that is itself already placed.
    PlaceChild(Child, Enclosing, H);
    ReadObjectBody(Child, *Info, H, Depth);
  }

  // A root whose class has a description of its own already holds what that
  // description creates. A description of such a root (as the writer writes
  // it) names those components again: it is read into them, once each,
  // instead of creating a second one of the same name.
  TComponent* InheritedChild(const THeader& H) {
    if (H.Name.empty()) return nullptr;
    TComponent* Child = FRoot->FindComponent(H.Name);
    if (!Child || !Child->ComponentState().Contains(csInherited) || !SameIdent(ClassNameOf(Child), H.ClassName))
      return nullptr;
    // FCreated holds what this reading has already created or read into, so a component is taken
    // over at most once.
    for (const auto& [Read, Line] : FCreated)
      if (Read == Child) return nullptr;  // named twice: naming the second one fails
    // The mark and the entry in FCreated belong together: the list is how ClearLoading later finds
    // the component and how FinishLoading calls its Loaded.
    Child->SetLoading(true);
    FCreated.push_back({Child, H.Line});
    return Child;
  }

  TComponent* CreateChild(const TClassInfo& Info, const THeader& H) {
    TComponent* Child = nullptr;
    // The factory gets the root as owner, whatever object encloses the child in the text; nesting
    // affects only the visual parent.
    Guarded(H.Line, "creating " + H.Label() + ": " + H.ClassName, [&] { Child = Info.Create(FRoot); });
    if (!Child) Fail(H.Line, "class " + H.ClassName + " created no object");
    if (Child->Owner() != FRoot) FRoot->InsertComponent(Child);  // freed with Root, whatever happens next
    Child->SetLoading(true);
    FCreated.push_back({Child, H.Line});
    return Child;
  }

  // Points the root's registered field of the same name at the child. An unnamed child has nothing
  // to match and is skipped; a name without a field is no error.
  void AssignField(TComponent* Child, int Line) {
    if (Child->Name().empty()) return;
    for (const TFieldInfo& F : FRootInfo->Fields)
      if (SameIdent(F.Name, Child->Name())) Guarded(Line, "field " + F.Name, [&] { F.Set(FRoot, Child); });
  }

  // A control nested in a windowed control becomes its child; anything else
  // is only owned by the root.
  void PlaceChild(TComponent* Child, TComponent* Enclosing, const THeader& H) {
    auto* Control = dynamic_cast<TControl*>(Child);
    auto* EnclosingControl = dynamic_cast<TControl*>(Enclosing);
    // Both must be controls for placing to mean anything. A control inside a plain component
    // passes quietly here, while one inside a control that cannot hold children fails below.
    if (!Control || !EnclosingControl) return;
    auto* Parent = dynamic_cast<TWinControl*>(EnclosingControl);
    if (!Parent)
      Fail(H.Line, H.Label() + " cannot be placed in " + (Enclosing->Name().empty() ? "its enclosing object" : Enclosing->Name()) +
                       ", which is not a windowed control");
    Guarded(H.Line, "placing " + H.Label(), [&] { Control->SetParent(Parent); });
  }

  // --- Properties ----------------------------------------------------------

  void ReadAssignment(TPersistent* Instance, const TClassInfo& Info, int Depth) {
    const int Line = FTok.Peek().Line;
    std::vector<std::string> Path = ReadQualifiedName();
    const std::string PathText = Joined(Path, Path.size());
    TToken Eq = FTok.Next();
    if (!Eq.IsSymbol('=')) Expected("'=' after " + PathText, Eq);
    // Resolved before the value is read because only the property's kind tells how to parse what
    // follows. An unknown property therefore ends the reading; its value cannot be skipped.
    TTarget Target = ResolvePath(Instance, Info, Path, Line);
    ReadValue(Target.Instance, *Target.Prop, PathText, Depth);
  }

  std::vector<std::string> ReadQualifiedName() {
    // The caller has already checked that the first token is an identifier. After a dot the token
    // kind alone is tested, so a structuring word is accepted there as a property name.
    std::vector<std::string> Path{FTok.Next().Text};
    while (FTok.Peek().IsSymbol('.')) {
      FTok.Next();
      TToken Part = FTok.Next();
      if (Part.Kind != TTokenKind::Ident) Expected("property name after '.'", Part);
      Path.push_back(Part.Text);
    }
    return Path;
  }

  // Walks Font.Height, GutterStrings.Strings, ... through object properties.
  TTarget ResolvePath(TPersistent* Instance, const TClassInfo& Info, const std::vector<std::string>& Path, int Line) {
    // For Font.Height the first round finds Font and steps into its object, and the second finds
    // Height and returns it with that object. The path must not be empty. The loop needs no end
    // condition: the last part returns, and a part that cannot be followed throws.
    TPersistent* Current = Instance;
    const TClassInfo* CurrentInfo = &Info;
    for (std::size_t I = 0;; ++I) {
      const TPropInfo* P = CurrentInfo->FindProperty(Path[I]);
      if (!P) {
        std::string Where = I == 0 ? "" : " (in " + Joined(Path, Path.size()) + ")";
        Fail(Line, "unknown property " + Path[I] + " of class " + CurrentInfo->ClassName + Where);
      }
      if (I + 1 == Path.size()) return TTarget{Current, P};
      const std::string Prefix = Joined(Path, I + 1);
      // Strings is let through along with Object because a string list is an object with
      // properties of its own.
      if (P->Kind != TPropKind::Object && P->Kind != TPropKind::Strings)
        Fail(Line, "bad property path " + Joined(Path, Path.size()) + ": " + Prefix + " is not an object");
      TPersistent* Sub = P->GetObject ? P->GetObject(Current) : nullptr;
      if (!Sub) Fail(Line, "bad property path " + Joined(Path, Path.size()) + ": " + Prefix + " holds no object");
      const TClassInfo* SubInfo = ClassInfoOf(Sub);
      if (!SubInfo) Fail(Line, "the class of " + Prefix + " is not registered");
      Current = Sub;
      CurrentInfo = SubInfo;
    }
  }

  void ReadValue(TPersistent* Instance, const TPropInfo& P, const std::string& Path, int Depth) {
    // The line where the value starts, so a setter's complaint about a string spread over several
    // lines points at its first piece.
    const int Line = FTok.Peek().Line;
    switch (P.Kind) {
      // The value is parsed as an argument, before SetOrd runs; a malformed value is thus reported
      // ahead of a read-only property.
      case TPropKind::Integer: return SetOrd(Instance, P, Path, Line, ReadInteger(Path, Int32Min, Int32Max));
      case TPropKind::Color: return SetOrd(Instance, P, Path, Line, ReadColor(Path));
      case TPropKind::Bool: return SetOrd(Instance, P, Path, Line, ReadBool(Path));
      case TPropKind::Enum: return SetOrd(Instance, P, Path, Line, ReadEnum(P, Path));
      case TPropKind::Set: return SetOrd(Instance, P, Path, Line, ReadSet(P, Path));
      case TPropKind::String: return SetString(Instance, P, Path, Line, ReadString("string value for " + Path));
      case TPropKind::Strings: return ReadStrings(Instance, P, Path);
      case TPropKind::Collection: return ReadCollection(Instance, P, Path, Depth);
      case TPropKind::Event: return ReadEvent(Instance, P, Path);
      case TPropKind::Component: return ReadReference(Instance, P, Path);
      case TPropKind::Object:
        Fail(Line, Path + " is an object: set its properties one by one (" + Path + ".Name = ...)");
    }
  }

  // The common end of the ordinal kinds, which arrive as one 64-bit number: a truth value as 0 or
  // 1, an enum as its index, a set as its bits, a colour as its 32-bit pattern.
  void SetOrd(TPersistent* Instance, const TPropInfo& P, const std::string& Path, int Line, std::int64_t V) {
    if (!P.SetOrd) Fail(Line, "property " + Path + " is read-only");
    Guarded(Line, Path, [&] { P.SetOrd(Instance, V); });
  }

  void SetString(TPersistent* Instance, const TPropInfo& P, const std::string& Path, int Line, const std::string& V) {
    if (!P.SetStr) Fail(Line, "property " + Path + " is read-only");
    Guarded(Line, Path, [&] { P.SetStr(Instance, V); });
  }

  // --- Values --------------------------------------------------------------

  std::int64_t ReadInteger(const std::string& Path, std::int64_t Min, std::int64_t Max) {
    TToken T = FTok.Next();
    // The sign is a token of its own, so "-5" is read as '-' and then 5.
    const bool Negative = T.IsSymbol('-');
    if (Negative) T = FTok.Next();
    if (T.Kind != TTokenKind::Integer) Expected("integer value for " + Path, T);
    const std::int64_t V = Negative ? -std::int64_t(T.Value) : std::int64_t(T.Value);
    // The cap is tested on the token's own value, so a number that reaches it is refused whatever
    // V came out as. The message quotes the digits as written.
    if (T.Value >= IntegerCap || V < Min || V > Max)
      Fail(T.Line, "integer " + std::string(Negative ? "-" : "") + T.Text + " out of range for " + Path + " (" +
                       std::to_string(Min) + " .. " + std::to_string(Max) + ")");
    return V;
  }

  // A colour name, or a number: negative ones are taken as their 32-bit pattern.
  std::int64_t ReadColor(const std::string& Path) {
    const TToken& T = FTok.Peek();
    if (T.Kind == TTokenKind::Ident) {
      TToken Name = FTok.Next();
      auto Color = IdentToColor(Name.Text);
      if (!Color) Fail(Name.Line, "unknown colour " + Name.Text + " for " + Path);
      return std::int64_t(*Color);
    }
    // Only looks at the token, leaving a minus sign for ReadInteger to take.
    if (T.Kind != TTokenKind::Integer && !T.IsSymbol('-')) Expected("colour for " + Path, T);
    // The range runs from the lowest signed to the highest unsigned 32-bit number; the cast then
    // folds negatives over, so -1 becomes 4294967295.
    return std::int64_t(std::uint32_t(ReadInteger(Path, Int32Min, UInt32Max)));
  }

  std::int64_t ReadBool(const std::string& Path) {
    TToken T = FTok.Next();
    if (T.IsKeyword("True")) return 1;
    if (T.IsKeyword("False")) return 0;
    Expected("True or False for " + Path, T);
  }

  const TEnumInfo& EnumOf(const TPropInfo& P, const std::string& Path, int Line) {
    if (!P.Enum) Fail(Line, "property " + Path + " has no list of value names");
    return *P.Enum;
  }

  // The position in Names is the ordinal handed to the setter, so the list must be in ordinal
  // order without gaps: the second name gives 1.
  std::int64_t IndexOfName(const TEnumInfo& E, const TToken& T, const std::string& Path) {
    for (std::size_t I = 0; I < E.Names.size(); ++I)
      if (SameIdent(E.Names[I], T.Text)) return std::int64_t(I);
    Fail(T.Line, T.Text + " is not a value of " + E.TypeName + " (for " + Path + ")");
  }

  std::int64_t ReadEnum(const TPropInfo& P, const std::string& Path) {
    TToken T = FTok.Next();
    const TEnumInfo& E = EnumOf(P, Path, T.Line);
    if (T.Kind != TTokenKind::Ident) Expected(E.TypeName + " value for " + Path, T);
    return IndexOfName(E, T, Path);
  }

  std::int64_t ReadSet(const TPropInfo& P, const std::string& Path) {
    TToken Open = FTok.Next();
    const TEnumInfo& E = EnumOf(P, Path, Open.Line);
    if (!Open.IsSymbol('[')) Expected("set ([...]) for " + Path, Open);
    // Each element sets the bit of its index: elements 0 and 2 give 1 + 4 = 5. Repeating an
    // element changes nothing, and [] gives 0.
    std::uint32_t Bits = 0;
    if (FTok.Peek().IsSymbol(']')) {
      FTok.Next();
      return Bits;
    }
    for (;;) {
      TToken Element = FTok.Next();
      if (Element.Kind != TTokenKind::Ident) Expected(E.TypeName + " value in the set for " + Path, Element);
      std::int64_t Index = IndexOfName(E, Element, Path);
      // Must come before the shift, which is undefined for a 32-bit value from 32 on.
      if (Index >= 32) Fail(Element.Line, Element.Text + " cannot be a set element (ordinal above 31)");
      Bits |= std::uint32_t(1) << Index;
      // After a comma the loop demands another element, so a trailing comma is an error.
      TToken Sep = FTok.Next();
      if (Sep.IsSymbol(']')) return Bits;
      if (!Sep.IsSymbol(',')) Expected("',' or ']' in the set for " + Path, Sep);
    }
  }

  // String pieces joined with +, which may cross lines.
  std::string ReadString(const std::string& What) {
    // Pieces without a + between them stay apart: in a string list 'a' + 'b' 'c' gives the two
    // lines ab and c.
    TToken T = FTok.Next();
    if (T.Kind != TTokenKind::String) Expected(What, T);
    std::string S = std::move(T.Text);
    while (FTok.Peek().IsSymbol('+')) {
      FTok.Next();
      TToken More = FTok.Next();
      if (More.Kind != TTokenKind::String) Expected("string after '+'", More);
      S += More.Text;
    }
    return S;
  }

  // ( 'a' 'b' ): replaces the lines, in one change notice.
  void ReadStrings(TPersistent* Instance, const TPropInfo& P, const std::string& Path) {
    TToken Open = FTok.Next();
    // A missing getter, a null object and an object of another type all end as null here and share
    // one message.
    auto* List = dynamic_cast<TStrings*>(P.GetObject ? P.GetObject(Instance) : nullptr);
    if (!List) Fail(Open.Line, Path + " holds no string list");
    if (!Open.IsSymbol('(')) Expected("string list ( ... ) for " + Path, Open);
    // The lines are gathered before the list is touched, so a syntax error inside the parentheses
    // leaves the old lines in place.
    std::vector<std::string> Lines;
    for (;;) {
      const TToken& T = FTok.Peek();
      if (T.IsSymbol(')')) break;
      if (T.Kind == TTokenKind::End)
        Fail(T.Line, "string list " + Path + " begun at line " + std::to_string(Open.Line) +
                         " is not closed: ')' expected but end of text found");
      if (T.Kind != TTokenKind::String) Expected("string or ')' in the list " + Path, T);
      Lines.push_back(ReadString("string"));
    }
    FTok.Next();
    Guarded(Open.Line, Path, [&] {
      List->BeginUpdate();
      try {
        List->Clear();
        for (const std::string& L : Lines) List->Add(L);
      } catch (...) {
        EndUpdateQuietly(*List);
        throw;
      }
      // Outside the inner try, so that a failing EndUpdate is not followed by a second one for the
      // same BeginUpdate.
      List->EndUpdate();
    });
  }

  // < item ... end ... >: replaces the items; the collection's owner sees one
  // change, at the end.
  void ReadCollection(TPersistent* Instance, const TPropInfo& P, const std::string& Path, int Depth) {
    TToken Open = FTok.Next();
    auto* Items = dynamic_cast<TCollection*>(P.GetObject ? P.GetObject(Instance) : nullptr);
    if (!Items) Fail(Open.Line, Path + " holds no collection");
    if (!Open.IsSymbol('<')) Expected("collection < ... > for " + Path, Open);
    // Unlike a string list, items are read straight into the collection, so the update spans the
    // parsing and an error can leave the collection partly filled.
    Items->BeginUpdate();
    try {
      // Must precede Clear: a collection assigned twice would otherwise leave references to its
      // freed first items, and ResolveReferences would write through them.
      ForgetReferencesInto(Items);
      Guarded(Open.Line, Path, [&] { Items->Clear(); });
      // References read from here on copy this stack. An error skips the pop, which does no harm
      // because the exception ends the whole reading.
      FWithin.push_back(Items);
      ReadItems(*Items, Path, Open.Line, Depth);
      FWithin.pop_back();
    } catch (...) {
      EndUpdateQuietly(*Items);
      throw;
    }
    Guarded(FTok.Peek().Line, Path, [&] { Items->EndUpdate(); });
  }

  void ReadItems(TCollection& Items, const std::string& Path, int OpenLine, int Depth) {
    for (;;) {
      TToken T = FTok.Next();
      if (T.IsSymbol('>')) return;
      if (T.Kind == TTokenKind::End)
        Fail(T.Line, "collection " + Path + " begun at line " + std::to_string(OpenLine) +
                         " is not closed: 'item' or '>' expected but end of text found");
      if (!T.IsKeyword("item")) Expected("'item' or '>' in the collection " + Path, T);
      // Items share the nesting count with objects: those of a collection on the root are at level
      // 2, and an object at level 64 can hold none.
      if (Depth + 1 > MaxNesting)
        Fail(T.Line, "objects nested too deeply (more than " + std::to_string(MaxNesting) + " levels)");
      TCollectionItem* Item = nullptr;
      Guarded(T.Line, "adding an item to " + Path, [&] { Item = Items.Add(); });
      // Looked up for each item from the object itself, since the collection decides which class
      // Add creates.
      const TClassInfo* Info = ClassInfoOf(Item);
      if (!Info) Fail(T.Line, "the item class of " + Path + " is not registered");
      ReadItemBody(Item, *Info, Path, T.Line, Depth + 1);
    }
  }

  void ReadItemBody(TCollectionItem* Item, const TClassInfo& Info, const std::string& Path, int ItemLine,
                    int Depth) {
    for (;;) {
      const TToken& T = FTok.Peek();
      if (T.IsKeyword("end")) {
        FTok.Next();
        return;
      }
      if (T.Kind == TTokenKind::End)
        Fail(T.Line, "item of " + Path + " begun at line " + std::to_string(ItemLine) +
                         " is not closed: 'end' expected but end of text found");
      // The test for 'end' has already been made above. An item holds assignments alone, though
      // one of them may be a further collection, which recurses through ReadAssignment with the
      // item's depth.
      if (T.Kind != TTokenKind::Ident || T.IsKeyword("object") || T.IsKeyword("item"))
        Expected("property name or 'end' in an item of " + Path, T);
      ReadAssignment(Item, Info, Depth);
    }
  }

  // A template so that string lists and collections can share it. It is called from catch blocks,
  // where an escaping exception would replace the one about to be rethrown.
  template <class L>
  static void EndUpdateQuietly(L& List) {
    try {
      List.EndUpdate();
    } catch (...) {
      // The error being reported is the first one.
    }
  }

  void ReadEvent(TPersistent* Instance, const TPropInfo& P, const std::string& Path) {
    TToken T = FTok.Next();
    if (T.Kind != TTokenKind::Ident) Expected("method name for " + Path, T);
    // Handlers are looked up in the root's class, even for an event of a nested child or item, and
    // are bound to the root object below.
    const TMethodInfo* Method = FindMethod(T.Text);
    if (!Method) Fail(T.Line, "method " + T.Text + " not found in class " + FRootInfo->ClassName + " (for " + Path + ")");
    if (!P.SetEvent) Fail(T.Line, "event " + Path + " cannot be set");
    try {
      P.SetEvent(Instance, Method->Bind(FRoot));
    } catch (const std::bad_any_cast&) {
      Fail(T.Line, "method " + Method->Name + " does not have the type of event " + Path);
    } catch (const std::exception& E) {
      Fail(T.Line, Path + ": " + E.what());
    }
    // Recorded once the event has been set, under the registered spelling of the method rather
    // than the one in the text. Instances that are not components, such as collection items, get
    // no record.
    if (auto* Component = dynamic_cast<TComponent*>(Instance)) Component->SetEventBinding(P.Name, Method->Name);
  }

  const TMethodInfo* FindMethod(const std::string& Name) const {
    for (const TMethodInfo& M : FRootInfo->Methods)
      if (SameIdent(M.Name, Name)) return &M;
    return nullptr;
  }

  void ReadReference(TPersistent* Instance, const TPropInfo& P, const std::string& Path) {
    TToken T = FTok.Next();
    if (T.Kind != TTokenKind::Ident) Expected("component name for " + Path, T);
    // Checked now, while the token is at hand; ResolveReferences relies on it and calls the setter
    // without a test.
    if (!P.SetComponent) Fail(T.Line, "property " + Path + " is read-only");
    FReferences.push_back(TReference{Instance, &P, Path, T.Text, T.Line, FWithin});
  }

  // Items about to be cleared take their pending references with them.
  void ForgetReferencesInto(const TCollection* Items) {
    // Matches the collection at any depth of Within, not just the innermost one.
    std::erase_if(FReferences, [&](const TReference& R) {
      return std::find(R.Within.begin(), R.Within.end(), Items) != R.Within.end();
    });
  }

  // --- Completion ----------------------------------------------------------

  void ResolveReferences() {
    for (const TReference& R : FReferences) {
      // The root is compared first because FindComponent searches what the root owns, and the root
      // is not among that.
      TComponent* Target = SameIdent(R.Name, FRoot->Name()) ? FRoot : FRoot->FindComponent(R.Name);
      if (!Target) Fail(R.Line, "component " + R.Name + " (for " + R.Path + ") not found");
      Guarded(R.Line, R.Path, [&] { R.Prop->SetComponent(R.Instance, Target); });
    }
  }

  // Root and the children that are still Root's (a setter may have freed one),
  // with the line each was declared on.
  std::vector<std::pair<TComponent*, int>> LiveComponents() const {
    // The root comes first, so its Loaded runs before its children's; those follow in the order
    // their headers were read.
    std::vector<std::pair<TComponent*, int>> Live{{FRoot, 1}};
    for (const auto& [C, Line] : FCreated)
      if (OwnedByRoot(C)) Live.emplace_back(C, Line);
    return Live;
  }

  // Compares addresses without touching C, which may already be freed; callers must ask this
  // before using a pointer from FCreated.
  bool OwnedByRoot(const TComponent* C) const {
    for (int I = 0; I < FRoot->ComponentCount(); ++I)
      if (FRoot->Components(I) == C) return true;
    return false;
  }

  // Also runs after a failed reading, when FCreated may hold just part of the tree.
  void ClearLoading() {
    for (const auto& [C, Line] : LiveComponents()) C->SetLoading(false);
  }

  // Every mark is cleared before the first Loaded, so that each sees its
  // siblings finished. A Loaded that frees a sibling spares it its own.
  void FinishLoading() {
    // A snapshot of who was alive before the first Loaded; the loop asks again for each child
    // because an earlier Loaded may have freed it.
    const auto Live = LiveComponents();
    ClearLoading();
    for (const auto& [C, Line] : Live) {
      if (C != FRoot && !OwnedByRoot(C)) continue;
      const std::string Label = C->Name().empty() ? ClassNameOf(C) : C->Name();
      // A Loaded that throws ends the loop, so the components after it don't get theirs.
      Guarded(Line, "finishing " + Label, [C = C] { C->Loaded(); });
    }
  }

  TFormTokenizer FTok;
  // Not owned: the reader never deletes it, even when reading fails.
  TComponent* FRoot;
  const TClassInfo* FRootInfo = nullptr;
  // Created, or read into (InheritedChild); with the line each was declared on.
  std::vector<std::pair<TComponent*, int>> FCreated;
  std::vector<TReference> FReferences;
  std::vector<const TCollection*> FWithin;  // collections being read, innermost last
};

}  // namespace

void ReadComponent(const std::string& Text, TComponent* Root) {
  if (!Root) throw EReadError(1, "no component to read into");
  // On an error the root stays with the caller, including the children and properties it has
  // received so far.
  TFormReader(Text, Root).Read();
}

TComponent* ReadNewComponent(const std::string& Text, TComponent* Owner) {
  // This tokenizer reads just the header, to learn which class to create; ReadComponent then reads
  // the same text again from its start.
  TFormTokenizer Tok(Text);
  TToken First = Tok.Next();
  if (!First.IsKeyword("object")) Expected("'object'", First);
  TToken Name = Tok.Next();
  if (!IsName(Name)) Expected("object name", Name);
  // Taken as the class until a colon shows that it was the object's name.
  std::string ClassName = Name.Text;
  if (Tok.Peek().IsSymbol(':')) {
    Tok.Next();
    TToken Class = Tok.Next();
    if (!IsName(Class)) Expected("class name after ':'", Class);
    ClassName = Class.Text;
  }
  const TClassInfo* Info = FindClass(ClassName);
  if (!Info) Fail(First.Line, "unknown class " + ClassName);
  if (!Info->Create) Fail(First.Line, "class " + ClassName + " cannot be created from a description");
  TComponent* Root = nullptr;
  Guarded(First.Line, "creating " + ClassName, [&] { Root = Info->Create(Owner); });
  if (!Root) Fail(First.Line, "class " + ClassName + " created no object");
  try {
    ReadComponent(Text, Root);
  } catch (...) {
    // The caller never sees the half-read root, so it is deleted here together with the components
    // it owns.
    delete Root;
    throw;
  }
  return Root;
}
