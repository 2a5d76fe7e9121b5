// The main form: a grid placed on the form itself, and two buttons that put a
// frame holding a second grid on the form and free it again.
#pragma once

#include "Forms.h"
#include "SmartGrid.h"
#include "StdCtrls.h"

class TFrame1;

class TForm1 : public TForm {
public:
  explicit TForm1(TComponent* AOwner);
  ~TForm1() override;

  // Published fields, set by the description's reader.
  TvxSmartGrid* vxSmartGrid1 = nullptr;
  TLabel* Label1 = nullptr;
  TGroupBox* GroupBox1 = nullptr;
  TButton* Button1 = nullptr;
  TButton* Button2 = nullptr;

  // "Call Frame": creates the frame unless it exists, then places it over the
  // form's top-left corner, in front of the form's other children.
  void Button1Click(TObject* Sender);
  // "CloseFrame": frees the frame and its grid; nothing when there is none.
  void Button2Click(TObject* Sender);
};

// The program's main form.
extern TForm1* Form1;
// The frame while one exists, owned by the form that created it; nullptr otherwise.
extern TFrame1* Frame1;

// The module's initialisation: registers TForm1 for form descriptions and
// starts without a frame. Needs the platform's TForm registered.
void InitializeUnit1();
