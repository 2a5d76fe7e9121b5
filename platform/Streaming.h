// Form descriptions: the class registry with each class's published
// properties, the reader that builds components from a description and the
// writer that turns components back into one.
//
// The text has one block per object, properties in stored order:
//
//   object Form1: TForm1
//     Left = 501
//     Caption = 'Form1'
//     Font.Height = -12
//     Strings.Strings = (
//       'first'
//       'it''s #2'#9'tab'
//     )
//     Columns = <
//       item
//         Width = 80
//       end>
//     OnClick = Button1Click
//     object Button1: TButton
//       ...
//     end
//   end
//
// Values: integers (decimal, $hex, negative), identifiers (enumeration values,
// True, False, colour names), strings ('' for a quote, #n for code point n,
// + to join pieces), sets ([a, b]), string lists in parentheses, collections in
// angle brackets, dotted sub-properties, and events bound by method name to
// the root's published methods.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "Classes.h"

// A description that cannot be read. Message() names the line and the problem.
class EReadError : public Exception {
public:
  EReadError(int Line, const std::string& Problem);
  int Line() const { return FLine; }

private:
  int FLine;
};

// Names of an enumeration's values, in ordinal order.
struct TEnumInfo {
  std::string TypeName;
  std::vector<std::string> Names;
};

enum class TPropKind {
  Integer,     // Ord
  Bool,        // Ord (0 or 1)
  Enum,        // Ord, named through Enum
  Set,         // Ord holds the bits, element names through Enum
  Color,       // Ord; written as a colour name when it has one, else $hex
  String,      // Str
  Object,      // a sub-object written through its own properties (Name.Sub = ...)
  Strings,     // the lines of a string list: Name = ( 'a' 'b' )
  Collection,  // Name = < item ... end >
  Event,       // bound to a method of the root by name
  Component,   // a reference to another component of the root, by name
};

struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::Integer;
  const TEnumInfo* Enum = nullptr;

  std::function<std::int64_t(TPersistent*)> GetOrd;
  std::function<void(TPersistent*, std::int64_t)> SetOrd;
  std::function<std::string(TPersistent*)> GetStr;
  std::function<void(TPersistent*, const std::string&)> SetStr;
  std::function<TPersistent*(TPersistent*)> GetObject;          // Object, Strings, Collection
  std::function<void(TPersistent*, const std::any&)> SetEvent;  // the bound handler (an std::function of the event's type)
  std::function<bool(TPersistent*)> HasEvent;
  std::function<TComponent*(TPersistent*)> GetComponent;
  std::function<void(TPersistent*, TComponent*)> SetComponent;

  // Whether the writer writes the property. For an Object it decides whether
  // the sub-object is written at all; its sub-properties are then written
  // where their own rule allows and they differ from Baseline's (or from a
  // fresh object's when no Baseline is given: TClassInfo::CreateDefault).
  // Without IsStored: a string list is written while it holds lines, a
  // collection while it holds items, an event while it is bound by name, any
  // other property always.
  std::function<bool(TPersistent*)> IsStored;
  std::function<const TPersistent*(TPersistent*)> Baseline;
};

// A published method of a root class, bound to an instance of it.
struct TMethodInfo {
  std::string Name;
  std::function<std::any(TComponent* Root)> Bind;  // an std::function of the method's event type
};

// A field of a root class that holds one of its components (Form1.Button1).
struct TFieldInfo {
  std::string Name;
  std::function<void(TComponent* Root, TComponent* Value)> Set;
};

struct TClassInfo {
  std::string ClassName;
  std::type_index Type = typeid(void);
  // Creates an instance owned by Owner; empty for classes that are never
  // created by name (fonts, string lists, collection items).
  std::function<TComponent*(TComponent* Owner)> Create;
  // A fresh instance with every attribute at its default, which the writer
  // compares a sub-object with when its property gives no Baseline (fonts,
  // string lists). Empty: such sub-objects write every stored property.
  std::function<std::unique_ptr<TPersistent>()> CreateDefault;
  std::vector<TPropInfo> Properties;  // in published (stored) order
  std::vector<TMethodInfo> Methods;
  std::vector<TFieldInfo> Fields;

  const TPropInfo* FindProperty(const std::string& Name) const;  // case-insensitive
};

// Registers a class, replacing an earlier registration of the same name.
void RegisterClass(TClassInfo Info);
// A registered class's info to build a derived class's on: its properties,
// methods and fields, with ClassName set and no type or factory. Raises
// Exception when BaseClassName is not registered.
TClassInfo InheritedClassInfo(const std::string& BaseClassName, const std::string& ClassName);
const TClassInfo* FindClass(const std::string& ClassName);  // case-insensitive; nullptr if unknown
const TClassInfo* ClassInfoOf(const TPersistent* Instance);  // by dynamic type; nullptr if unknown
std::string ClassNameOf(const TPersistent* Instance);        // "" if unregistered

// Reads a description into Root, an existing instance of the description's
// root class. Every child is created by class name, owned by Root, parented
// to the control it is nested in, named, and given its properties in stored
// order; each setter takes full effect at once. Raises EReadError.
//
// Root's name is set from the description when Root has none (made unique
// among its owner's components with a _n suffix). Root and every child are
// marked loading while the text is read; after it, component references are
// resolved, the marks cleared and Loaded called: Root first, then the
// children in creation order. A child named like one that the root's own
// class description created (csInherited) is read into that one instead of
// being created again, so a root of such a class reads back what the writer
// wrote of it. When the read fails, no Loaded is called, the
// loading marks are cleared and the children created so far stay owned by
// Root (they are freed with it), with the properties read up to the error.
void ReadComponent(const std::string& Text, TComponent* Root);
// Reads a description whose root is created from the registry, owned by
// Owner. When the read fails the new root (with its children) is freed.
TComponent* ReadNewComponent(const std::string& Text, TComponent* Owner);

// Writes Root and the components it owns, each property only when stored,
// in published order. Write, read, write gives the same text.
std::string WriteComponent(TComponent* Root);

// The description resource of a class (":/forms/<CLASSNAME>"); false when absent.
bool FindFormResource(const std::string& ClassName, std::string& Text);

// ---------------------------------------------------------------------------
// Builders for property tables. C is the class whose instances the table describes.

template <class C>
class TPropertyBuilder {
public:
  explicit TPropertyBuilder(std::vector<TPropInfo>& Props) : FProps(Props) {}

  using TStoredFn = std::function<bool(const C&)>;

  // Stored when the value read by Get (a member function or callable taking
  // const C&) differs from Default.
  template <class G, class V>
  static TStoredFn DefaultIs(G Get, V Default) {
    return [Get, Default](const C& O) { return std::invoke(Get, O) != Default; };
  }
  static TStoredFn Always() { return [](const C&) { return true; }; }
  static TStoredFn Never() { return [](const C&) { return false; }; }

  // Get and Set are member functions (of C or a base) or callables taking C.
  template <class G, class S>
  TPropertyBuilder& Int(const std::string& Name, G Get, S Set, TStoredFn Stored) {
    return Ordinal(Name, TPropKind::Integer, nullptr, Get, Set, std::move(Stored));
  }
  template <class G, class S>
  TPropertyBuilder& Bool(const std::string& Name, G Get, S Set, TStoredFn Stored) {
    return Ordinal(Name, TPropKind::Bool, nullptr, Get, Set, std::move(Stored));
  }
  template <class G, class S>
  TPropertyBuilder& Enum(const std::string& Name, const TEnumInfo& Info, G Get, S Set, TStoredFn Stored) {
    return Ordinal(Name, TPropKind::Enum, &Info, Get, Set, std::move(Stored));
  }
  template <class G, class S>
  TPropertyBuilder& Color(const std::string& Name, G Get, S Set, TStoredFn Stored) {
    return Ordinal(Name, TPropKind::Color, nullptr, Get, Set, std::move(Stored));
  }
  template <class G, class S>
  TPropertyBuilder& Set(const std::string& Name, const TEnumInfo& Info, G Get, S Setter, TStoredFn Stored) {
    TPropInfo P = Base(Name, TPropKind::Set, std::move(Stored));
    P.Enum = &Info;
    using SetType = std::remove_cvref_t<std::invoke_result_t<G, C&>>;
    P.GetOrd = [Get](TPersistent* O) { return std::int64_t(std::invoke(Get, *Self(O)).Bits()); };
    P.SetOrd = [Setter](TPersistent* O, std::int64_t V) {
      std::invoke(Setter, *Self(O), SetType::FromBits(std::uint32_t(V)));
    };
    FProps.push_back(std::move(P));
    return *this;
  }
  template <class G, class S>
  TPropertyBuilder& String(const std::string& Name, G Get, S Set, TStoredFn Stored) {
    TPropInfo P = Base(Name, TPropKind::String, std::move(Stored));
    P.GetStr = [Get](TPersistent* O) { return std::string(std::invoke(Get, *Self(O))); };
    P.SetStr = [Set](TPersistent* O, const std::string& V) { std::invoke(Set, *Self(O), V); };
    FProps.push_back(std::move(P));
    return *this;
  }
  // A sub-object reached through Get (a callable C& -> T*). Baseline gives the
  // object its sub-properties are compared with (empty: a fresh object).
  template <class G>
  TPropertyBuilder& Object(const std::string& Name, G Get, TStoredFn Stored,
                           std::function<const TPersistent*(const C&)> Baseline = nullptr) {
    TPropInfo P = Base(Name, TPropKind::Object, std::move(Stored));
    P.GetObject = [Get](TPersistent* O) -> TPersistent* { return Get(*Self(O)); };
    if (Baseline) P.Baseline = [Baseline](TPersistent* O) { return Baseline(*Self(O)); };
    FProps.push_back(std::move(P));
    return *this;
  }
  template <class G>
  TPropertyBuilder& Strings(const std::string& Name, G Get, TStoredFn Stored) {
    TPropInfo P = Base(Name, TPropKind::Strings, std::move(Stored));
    P.GetObject = [Get](TPersistent* O) -> TPersistent* { return Get(*Self(O)); };
    FProps.push_back(std::move(P));
    return *this;
  }
  template <class G>
  TPropertyBuilder& Collection(const std::string& Name, G Get, TStoredFn Stored) {
    TPropInfo P = Base(Name, TPropKind::Collection, std::move(Stored));
    P.GetObject = [Get](TPersistent* O) -> TPersistent* { return Get(*Self(O)); };
    FProps.push_back(std::move(P));
    return *this;
  }
  // An event data member (an std::function, of C or a base). Stored while it
  // is assigned and was bound by name (TComponent::EventBinding).
  template <class M>
  TPropertyBuilder& Event(const std::string& Name, M Member) {
    TPropInfo P = Base(Name, TPropKind::Event, nullptr);
    P.SetEvent = [Member](TPersistent* O, const std::any& Handler) {
      using F = std::remove_cvref_t<decltype(std::invoke(Member, *Self(O)))>;
      std::invoke(Member, *Self(O)) = std::any_cast<F>(Handler);  // bad_any_cast: wrong method type
    };
    P.HasEvent = [Member](TPersistent* O) { return bool(std::invoke(Member, *Self(O))); };
    FProps.push_back(std::move(P));
    return *this;
  }
  template <class G, class S>
  TPropertyBuilder& Component(const std::string& Name, G Get, S Set) {
    TPropInfo P = Base(Name, TPropKind::Component, nullptr);
    P.GetComponent = [Get](TPersistent* O) -> TComponent* { return std::invoke(Get, *Self(O)); };
    P.SetComponent = [Set](TPersistent* O, TComponent* V) { std::invoke(Set, *Self(O), V); };
    P.IsStored = [Get](TPersistent* O) { return std::invoke(Get, *Self(O)) != nullptr; };
    FProps.push_back(std::move(P));
    return *this;
  }

private:
  static C* Self(TPersistent* O) { return static_cast<C*>(O); }

  TPropInfo Base(const std::string& Name, TPropKind Kind, TStoredFn Stored) {
    TPropInfo P;
    P.Name = Name;
    P.Kind = Kind;
    if (Stored) P.IsStored = [Stored](TPersistent* O) { return Stored(*Self(O)); };
    return P;
  }

  template <class G, class S>
  TPropertyBuilder& Ordinal(const std::string& Name, TPropKind Kind, const TEnumInfo* Info, G Get, S Set,
                            TStoredFn Stored) {
    TPropInfo P = Base(Name, Kind, std::move(Stored));
    P.Enum = Info;
    using Arg = std::remove_cvref_t<std::invoke_result_t<G, C&>>;
    P.GetOrd = [Get](TPersistent* O) { return std::int64_t(std::invoke(Get, *Self(O))); };
    P.SetOrd = [Set](TPersistent* O, std::int64_t V) { std::invoke(Set, *Self(O), static_cast<Arg>(V)); };
    FProps.push_back(std::move(P));
    return *this;
  }

  std::vector<TPropInfo>& FProps;
};

// A published method of root class R, for the method table.
template <class R, class... Args>
TMethodInfo PublishedMethod(const std::string& Name, void (R::*Method)(Args...)) {
  return TMethodInfo{Name, [Method](TComponent* Root) -> std::any {
                       R* Self = static_cast<R*>(Root);
                       return std::function<void(Args...)>(
                           [Self, Method](Args... A) { (Self->*Method)(std::forward<Args>(A)...); });
                     }};
}

// A component field of root class R.
template <class R, class T>
TFieldInfo PublishedField(const std::string& Name, T* R::*Field) {
  return TFieldInfo{Name, [Field](TComponent* Root, TComponent* Value) {
                      static_cast<R*>(Root)->*Field = dynamic_cast<T*>(Value);
                    }};
}

// The published position properties of every control, for building the
// tables of derived classes: Cursor, Left, Height, Hint, Top, Width (appended
// in this order; Cursor stored when not crDefault, Hint when not empty, the
// others always).
void AddControlBoundsProperties(std::vector<TPropInfo>& Props);

// Registers the platform's own classes (forms, frames, standard controls,
// fonts, string lists). Idempotent; the registry calls it before first use.
void RegisterPlatformClasses();

// The info of a form or frame class T derived from TForm or TFrame: the
// base's published properties, T's type and a factory. Add Fields and Methods,
// then RegisterClass it.
template <class T>
TClassInfo FormClassInfo(const std::string& ClassName) {
  TClassInfo Info = InheritedClassInfo("TForm", ClassName);
  Info.Type = typeid(T);
  Info.Create = [](TComponent* Owner) -> TComponent* { return new T(Owner); };
  return Info;
}
template <class T>
TClassInfo FrameClassInfo(const std::string& ClassName) {
  TClassInfo Info = InheritedClassInfo("TFrame", ClassName);
  Info.Type = typeid(T);
  Info.Create = [](TComponent* Owner) -> TComponent* { return new T(Owner); };
  return Info;
}

// The platform's enumerations, for the property tables of derived classes.
const TEnumInfo& AlignEnumInfo();        // TAlign
const TEnumInfo& AnchorKindEnumInfo();   // TAnchorKind (the elements of TAnchors)
const TEnumInfo& BorderStyleEnumInfo();  // TBorderStyle
const TEnumInfo& BevelCutEnumInfo();     // TBevelCut
const TEnumInfo& BiDiModeEnumInfo();     // TBiDiMode
const TEnumInfo& FontStyleEnumInfo();    // TFontStyle (the elements of TFontStyles)
const TEnumInfo& FontPitchEnumInfo();    // TFontPitch
const TEnumInfo& FontQualityEnumInfo();  // TFontQuality
