// The grid on a form of the platform layer: the smallest whole program.
#include <SmartGrid/Forms.h>
#include <SmartGrid/SmartGrid.h>

class TMainForm : public TForm {
public:
  explicit TMainForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Smart Grid on a form");
    SetBounds(100, 100, 480, 320);
    Grid = new TvxSmartGrid(this);  // owned by the form, freed with it
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
    Grid->SetGutterKind(gkNumber);
    Grid->SetColCount(3);
    Grid->SetRowCount(100);
    Grid->Columns()[0]->SetTitle("Name");
    Grid->Columns()[1]->SetTitle("Amount");
    Grid->Columns()[1]->SetHorzAlign(haRight);
    Grid->SetCells(0, 0, "first");
    Grid->OnCellChange = [](TObject*, int, int, std::string& Text) {
      if (Text.size() > 40) Text.resize(40);  // a user edit, about to be stored
    };
  }

  TvxSmartGrid* Grid;
};

int main(int argc, char** argv) {
  Application->Initialize(argc, argv);
  TMainForm* MainForm = nullptr;
  Application->CreateForm(MainForm);
  return Application->Run();
}
