// TFrame1 and its registration for form descriptions.
#include "Unit2.h"

#include "Streaming.h"

TFrame1::TFrame1(TComponent* AOwner) : TFrame(AOwner) { InitInheritedComponent(this); }

void InitializeUnit2() {
  const TClassInfo* Base = FindClass("TFrame");
  if (!Base) throw Exception("TFrame1 cannot be registered: TFrame is not registered");
  // TFrame1 stores what a TFrame stores; only its name, factory and field differ.
  TClassInfo Info = *Base;
  Info.ClassName = "TFrame1";
  Info.Type = typeid(TFrame1);
  Info.Create = [](TComponent* Owner) -> TComponent* { return new TFrame1(Owner); };
  Info.Methods = {};
  Info.Fields = {PublishedField("vxSmartGrid1", &TFrame1::vxSmartGrid1)};
  RegisterClass(std::move(Info));
}
