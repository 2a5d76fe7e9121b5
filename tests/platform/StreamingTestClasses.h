// Small component classes with one published property of every kind, for the
// form-description reader and writer tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "Graphics.h"
#include "Streaming.h"

enum TShade { shNone, shLight, shDark };
enum TTaste { tsSweet, tsSour, tsBitter, tsSalty };
using TTastes = TSet<TTaste>;

class TSampleItems;

class TSampleItem : public TCollectionItem {
public:
  explicit TSampleItem(TCollection* Collection);
  ~TSampleItem() override;

  int Size = 0;
  std::string Label;
  TShade Shade = shNone;
  TComponent* Buddy = nullptr;
  TSampleItems& Children() { return *FChildren; }

private:
  std::unique_ptr<TSampleItems> FChildren;
};

// Counts its change notices and remembers the item sizes each one saw.
class TSampleItems : public TCollection {
public:
  TSampleItems() : TCollection([](TCollection* C) { return new TSampleItem(C); }) {}
  TSampleItem& Item(int I) const { return *static_cast<TSampleItem*>(Items(I)); }

  int AllChanges = 0;
  int ItemChanges = 0;
  std::vector<std::string> Seen;  // "1,2" for each notice for all items

protected:
  void Update(TCollectionItem* Item) override;
};

// Settings reached by a dotted path: Settings.Level, Settings.Font.Height,
// Settings.Notes.Strings.
class TSampleSettings : public TPersistent {
public:
  int Level = 0;
  TFont Font;
  TStringList Notes;
};

class TSample : public TComponent {
public:
  explicit TSample(TComponent* Owner) : TComponent(Owner) {}

  int Number() const { return FNumber; }
  void SetNumber(int Value);
  bool Flag = false;
  TShade Shade = shNone;
  TTastes Tastes;
  TColor Tint = clWindow;
  std::string Text;
  TFont Font;
  TStringList Lines;
  TSampleSettings Settings;
  TSampleItems Items;
  TComponent* Buddy = nullptr;
  TNotifyEvent OnPing;
  std::function<void(TObject* Sender, int Count)> OnCount;

  bool LoadingWhenNumberSet = false;
  void Loaded() override;

  // Names of the components whose Loaded ran, in order (shared by all).
  static std::vector<std::string>& LoadedLog();

private:
  int FNumber = 0;
};

// A root class with published methods and fields.
class TSampleRoot : public TSample {
public:
  explicit TSampleRoot(TComponent* Owner) : TSample(Owner) {}
  void Ping(TObject*) { ++Pings; }
  void Count(TObject*, int N) { Counted += N; }
  int Pings = 0;
  int Counted = 0;
  TSample* First = nullptr;
  TSample* Second = nullptr;
};

// Registers TSample, TSampleRoot, TSampleItem and TSampleSettings (once).
void RegisterStreamingTestClasses();

// "object Root: TSampleRoot" + Body + "end", for descriptions of one root.
std::string SampleText(const std::string& Body);
