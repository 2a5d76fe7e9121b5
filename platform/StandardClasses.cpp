// The published properties of the platform's own classes: forms, frames, the
// standard controls, fonts and string lists.
#include "Forms.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "Streaming.h"

// Describes the platform's classes to the streaming code: which properties each has, how they are
// read and set, and when their values are stored. Each class function fills a TClassInfo, for
// components starting from ComponentClass, and passes its Properties vector through the Add
// helpers, which append entries in call order. A property usually carries a stored rule that
// decides whether its current value is written. RegisterPlatformClasses hands the finished
// descriptions to RegisterClass, once per program run. The enum tables come from functions of
// their own, which the enum and set properties call for the names of their values.
const TEnumInfo& AlignEnumInfo() {
  // Built on the first call and kept until the program ends, so the returned reference stays good
  // and the table is ready even during another file's static initialisation. The table holds names
  // without numbers, so keep their order in step with the enum's constants.
  static const TEnumInfo Info{"TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"}};
  return Info;
}
const TEnumInfo& AnchorKindEnumInfo() {
  // These name the members of a set: Anchors holds any combination of them, not one.
  static const TEnumInfo Info{"TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}};
  return Info;
}
const TEnumInfo& BorderStyleEnumInfo() {
  static const TEnumInfo Info{"TBorderStyle", {"bsNone", "bsSingle"}};
  return Info;
}
const TEnumInfo& BevelCutEnumInfo() {
  static const TEnumInfo Info{"TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}};
  return Info;
}
const TEnumInfo& BiDiModeEnumInfo() {
  static const TEnumInfo Info{"TBiDiMode", {"bdLeftToRight", "bdRightToLeft"}};
  return Info;
}
const TEnumInfo& FontStyleEnumInfo() {
  static const TEnumInfo Info{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
  return Info;
}
const TEnumInfo& FontPitchEnumInfo() {
  static const TEnumInfo Info{"TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}};
  return Info;
}
const TEnumInfo& FontQualityEnumInfo() {
  static const TEnumInfo Info{"TFontQuality", {"fqDefault", "fqDraft", "fqProof", "fqNonAntialiased",
                                               "fqAntialiased", "fqCleartype", "fqCleartypeNatural"}};
  return Info;
}

namespace {

using TControlProps = TPropertyBuilder<TControl>;
using TWinControlProps = TPropertyBuilder<TWinControl>;

// The stored rule shared by Caption, Hint and Text: an empty string is left out of the
// description.
bool HasText(const std::string& S) { return !S.empty(); }

// T must derive from TControl, since the bounds properties work through TControl's members, and
// must have a constructor that takes an owner. The bounds go in first, ahead of whatever the class
// function appends.
template <class T>
TClassInfo ComponentClass(const std::string& Name) {
  TClassInfo Info;
  Info.ClassName = Name;
  Info.Type = typeid(T);
  Info.Create = [](TComponent* Owner) -> TComponent* { return new T(Owner); };
  AddControlBoundsProperties(Info.Properties);
  return Info;
}

// Where a control sits in its parent beyond its bounds: stored only when
// it is aligned or anchored otherwise than to the top-left corner.
void AddAlignment(std::vector<TPropInfo>& Props) {
  // A control with alNone and {akLeft, akTop} writes neither property. Add akRight to its anchors
  // and Anchors is written, while Align still is not.
  TControlProps(Props)
      .Enum("Align", AlignEnumInfo(), &TControl::Align, &TControl::SetAlign,
            TControlProps::DefaultIs(&TControl::Align, alNone))
      .Set("Anchors", AnchorKindEnumInfo(), &TControl::Anchors, &TControl::SetAnchors,
           TControlProps::DefaultIs(&TControl::Anchors, TAnchors{akLeft, akTop}));
}

void AddCaption(std::vector<TPropInfo>& Props) {
  TControlProps(Props).String("Caption", &TControl::Caption, &TControl::SetCaption,
                              [](const TControl& C) { return HasText(C.Caption()); });
}

void AddClientSize(std::vector<TPropInfo>& Props) {
  // ClientHeight and ClientWidth are virtual, so these member pointers still reach an override.
  // For a group box of the initial 185 by 105 they give 181 and 85, the space inside its frame. A
  // form, frame or group box therefore stores its client size as well as its outer Width and
  // Height.
  TWinControlProps(Props)
      .Int("ClientHeight", &TWinControl::ClientHeight, &TWinControl::SetClientHeight, TWinControlProps::Always())
      .Int("ClientWidth", &TWinControl::ClientWidth, &TWinControl::SetClientWidth, TWinControlProps::Always());
}

// A control that takes its parent's colour stores none; giving it a colour
// ends that, so reading Color back restores both.
void AddParentedColor(std::vector<TPropInfo>& Props) {
  // The rule asks about ParentColor, not about the value: a control given the very colour its
  // parent has still stores it.
  TControlProps(Props).Color("Color", &TControl::Color, &TControl::SetColor,
                             [](const TControl& C) { return !C.ParentColor(); });
}

void AddEnabled(std::vector<TPropInfo>& Props) {
  // Only a disabled control writes this; true is taken as read.
  TControlProps(Props).Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled,
                            TControlProps::DefaultIs(&TControl::Enabled, true));
}

void AddVisible(std::vector<TPropInfo>& Props) {
  TControlProps(Props).Bool("Visible", &TControl::Visible, &TControl::SetVisible,
                            TControlProps::DefaultIs(&TControl::Visible, true));
}

// A control's own font is stored only while it does not follow its parent's,
// and then only where it differs from the default font.
void AddParentedFont(std::vector<TPropInfo>& Props) {
  // Font has no setter: the getter hands out the address of the control's own font object, whose
  // properties are then filled in place. ParentFont is written only when false, the same case in
  // which Font is.
  TControlProps(Props)
      .Object("Font", [](TControl& C) -> TPersistent* { return &C.Font(); },
              [](const TControl& C) { return !C.ParentFont(); })
      .Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont,
            TControlProps::DefaultIs(&TControl::ParentFont, true));
}

void AddTabOrder(std::vector<TPropInfo>& Props) {
  // Written even when 0, because a position among siblings has no default that could stand in for
  // it.
  TWinControlProps(Props).Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder,
                              TWinControlProps::Always());
}

void AddMouseEvents(std::vector<TPropInfo>& Props) {
  // These are TControl members, so a label, which is no TWinControl, can publish them too.
  TControlProps(Props)
      .Event("OnClick", &TControl::OnClick)
      .Event("OnDblClick", &TControl::OnDblClick)
      .Event("OnMouseDown", &TControl::OnMouseDown)
      .Event("OnMouseMove", &TControl::OnMouseMove)
      .Event("OnMouseUp", &TControl::OnMouseUp);
}

void AddKeyEvents(std::vector<TPropInfo>& Props) {
  // These belong to TWinControl: add them only to classes derived from it.
  TWinControlProps(Props)
      .Event("OnEnter", &TWinControl::OnEnter)
      .Event("OnExit", &TWinControl::OnExit)
      .Event("OnKeyDown", &TWinControl::OnKeyDown)
      .Event("OnKeyPress", &TWinControl::OnKeyPress)
      .Event("OnKeyUp", &TWinControl::OnKeyUp);
}

TClassInfo FontClass() {
  TClassInfo Info;
  Info.ClassName = "TFont";
  Info.Type = typeid(TFont);
  // A font is made without an owner, so it gets CreateDefault where the components get Create.
  Info.CreateDefault = [] { return std::make_unique<TFont>(); };
  // No stored rules: a font is written where it differs from its baseline.
  // Size says what Height says, so only Height is written.
  TPropertyBuilder<TFont>(Info.Properties)
      .Int("CharSet", &TFont::CharSet, &TFont::SetCharSet, nullptr)
      .Color("Color", &TFont::Color, &TFont::SetColor, nullptr)
      .Int("Height", &TFont::Height, &TFont::SetHeight, nullptr)
      .String("Name", &TFont::Name, &TFont::SetName, nullptr)
      .Int("Orientation", &TFont::Orientation, &TFont::SetOrientation, nullptr)
      .Enum("Pitch", FontPitchEnumInfo(), &TFont::Pitch, &TFont::SetPitch, nullptr)
      .Enum("Quality", FontQualityEnumInfo(), &TFont::Quality, &TFont::SetQuality, nullptr)
      .Int("Size", &TFont::Size, &TFont::SetSize, TPropertyBuilder<TFont>::Never())
      .Set("Style", FontStyleEnumInfo(), &TFont::Style, &TFont::SetStyle, nullptr);
  return Info;
}

TClassInfo StringListClass() {
  TClassInfo Info;
  Info.ClassName = "TStringList";
  Info.Type = typeid(TStringList);
  Info.CreateDefault = [] { return std::make_unique<TStringList>(); };
  // The list is its own property value: the getter returns the object itself, so reading Strings
  // fills the very list being described.
  TPropertyBuilder<TStringList>(Info.Properties)
      .Strings("Strings", [](TStringList& L) -> TPersistent* { return &L; }, nullptr);
  return Info;
}

TClassInfo FormClass() {
  TClassInfo Info = ComponentClass<TForm>("TForm");
  AddCaption(Info.Properties);
  AddClientSize(Info.Properties);
  // A form compares its colour with clBtnFace instead of asking about its parent, and offers its
  // font for writing every time, with no ParentFont beside it.
  TControlProps(Info.Properties)
      .Color("Color", &TControl::Color, &TControl::SetColor, TControlProps::DefaultIs(&TControl::Color, clBtnFace))
      .Object("Font", [](TControl& C) -> TPersistent* { return &C.Font(); }, TControlProps::Always());
  AddMouseEvents(Info.Properties);
  AddKeyEvents(Info.Properties);
  return Info;
}

TClassInfo FrameClass() {
  TClassInfo Info = ComponentClass<TFrame>("TFrame");
  AddAlignment(Info.Properties);
  AddClientSize(Info.Properties);
  AddParentedColor(Info.Properties);
  AddParentedFont(Info.Properties);
  AddTabOrder(Info.Properties);
  AddMouseEvents(Info.Properties);
  AddKeyEvents(Info.Properties);
  return Info;
}

TClassInfo GroupBoxClass() {
  TClassInfo Info = ComponentClass<TGroupBox>("TGroupBox");
  AddAlignment(Info.Properties);
  AddCaption(Info.Properties);
  AddClientSize(Info.Properties);
  AddParentedColor(Info.Properties);
  AddEnabled(Info.Properties);
  AddParentedFont(Info.Properties);
  AddTabOrder(Info.Properties);
  AddVisible(Info.Properties);
  AddMouseEvents(Info.Properties);
  AddKeyEvents(Info.Properties);
  return Info;
}

TClassInfo ButtonClass() {
  TClassInfo Info = ComponentClass<TButton>("TButton");
  AddAlignment(Info.Properties);
  AddCaption(Info.Properties);
  AddEnabled(Info.Properties);
  AddParentedFont(Info.Properties);
  AddTabOrder(Info.Properties);
  AddVisible(Info.Properties);
  AddMouseEvents(Info.Properties);
  AddKeyEvents(Info.Properties);
  return Info;
}

TClassInfo LabelClass() {
  TClassInfo Info = ComponentClass<TLabel>("TLabel");
  // TLabel derives from TControl directly, so the helpers built on TWinControl (tab order, client
  // size, key events) must stay out of this list.
  AddAlignment(Info.Properties);
  // AutoSize first: a label that keeps its stored size must not fit itself
  // to the caption that follows.
  TPropertyBuilder<TLabel>(Info.Properties)
      .Bool("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, TPropertyBuilder<TLabel>::DefaultIs(&TLabel::AutoSize, true));
  AddCaption(Info.Properties);
  AddParentedColor(Info.Properties);
  AddEnabled(Info.Properties);
  AddParentedFont(Info.Properties);
  AddVisible(Info.Properties);
  AddMouseEvents(Info.Properties);
  return Info;
}

TClassInfo EditClass() {
  using TEditProps = TPropertyBuilder<TEdit>;
  TClassInfo Info = ComponentClass<TEdit>("TEdit");
  AddAlignment(Info.Properties);
  // The default must equal the initial FBorderStyle in TEdit. If the two differed, an edit with
  // bsSingle would store nothing and come back with the other border.
  TEditProps(Info.Properties)
      .Enum("BorderStyle", BorderStyleEnumInfo(), &TEdit::BorderStyle, &TEdit::SetBorderStyle,
            TEditProps::DefaultIs(&TEdit::BorderStyle, bsSingle));
  AddParentedColor(Info.Properties);
  AddEnabled(Info.Properties);
  AddParentedFont(Info.Properties);
  AddTabOrder(Info.Properties);
  // Text stands before OnChange in the list. SetText raises OnChange when the text changes, so
  // properties applied in this order set the text before the handler is attached.
  TEditProps(Info.Properties).String("Text", &TEdit::Text, &TEdit::SetText, [](const TEdit& E) { return HasText(E.Text()); });
  AddVisible(Info.Properties);
  TEditProps(Info.Properties).Event("OnChange", &TEdit::OnChange);
  AddMouseEvents(Info.Properties);
  AddKeyEvents(Info.Properties);
  return Info;
}

}  // namespace

void AddControlBoundsProperties(std::vector<TPropInfo>& Props) {
  // The four bounds are written even when 0, while a crDefault cursor and an empty hint are left
  // out. Each bound has its own setter, so they are applied one at a time, not as one rectangle.
  TControlProps(Props)
      .Int("Cursor", &TControl::Cursor, &TControl::SetCursor, TControlProps::DefaultIs(&TControl::Cursor, crDefault))
      .Int("Left", &TControl::Left, &TControl::SetLeft, TControlProps::Always())
      .Int("Height", &TControl::Height, &TControl::SetHeight, TControlProps::Always())
      .String("Hint", &TControl::Hint, &TControl::SetHint, [](const TControl& C) { return HasText(C.Hint()); })
      .Int("Top", &TControl::Top, &TControl::SetTop, TControlProps::Always())
      .Int("Width", &TControl::Width, &TControl::SetWidth, TControlProps::Always());
}

void RegisterPlatformClasses() {
  // Lets the work run once: a later call returns at once, and so does a call nested inside the
  // first RegisterClass. Were the flag set only at the end, that nested call would start the
  // registration over, without end.
  static bool Registered = false;
  if (Registered) return;
  Registered = true;  // first, as RegisterClass asks for the platform classes too
  RegisterClass(FontClass());
  RegisterClass(StringListClass());
  RegisterClass(FormClass());
  RegisterClass(FrameClass());
  RegisterClass(GroupBoxClass());
  RegisterClass(ButtonClass());
  RegisterClass(LabelClass());
  RegisterClass(EditClass());
}
