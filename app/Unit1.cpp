// TForm1, its two button handlers and its registration for form descriptions.
#include "Unit1.h"

#include "Streaming.h"
#include "Unit2.h"

TForm1* Form1 = nullptr;
TFrame1* Frame1 = nullptr;

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) { InitInheritedComponent(this); }

// The form frees the frame it owns along with its other components; the
// variables must not outlive what they point to.
TForm1::~TForm1() {
  if (Frame1 && Frame1->Owner() == this) Frame1 = nullptr;
  if (Form1 == this) Form1 = nullptr;
}

// The form handling the click owns the frame; in the program that is Form1.
void TForm1::Button1Click(TObject*) {
  if (!Frame1) Frame1 = new TFrame1(this);
  Frame1->SetParent(this);
  Frame1->SetTop(0);
  Frame1->SetLeft(0);
  Frame1->SetVisible(true);
}

void TForm1::Button2Click(TObject*) {
  if (!Frame1) return;
  TFrame1* Frame = Frame1;
  Frame1 = nullptr;
  delete Frame;
}

void InitializeUnit1() {
  const TClassInfo* Base = FindClass("TForm");
  if (!Base) throw Exception("TForm1 cannot be registered: TForm is not registered");
  // TForm1 stores what a TForm stores; it adds its handlers and fields.
  TClassInfo Info = *Base;
  Info.ClassName = "TForm1";
  Info.Type = typeid(TForm1);
  Info.Create = [](TComponent* Owner) -> TComponent* { return new TForm1(Owner); };
  Info.Methods = {PublishedMethod("Button1Click", &TForm1::Button1Click),
                  PublishedMethod("Button2Click", &TForm1::Button2Click)};
  Info.Fields = {PublishedField("vxSmartGrid1", &TForm1::vxSmartGrid1), PublishedField("Label1", &TForm1::Label1),
                 PublishedField("GroupBox1", &TForm1::GroupBox1), PublishedField("Button1", &TForm1::Button1),
                 PublishedField("Button2", &TForm1::Button2)};
  RegisterClass(std::move(Info));
  Frame1 = nullptr;
}
