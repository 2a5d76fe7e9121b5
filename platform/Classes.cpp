// The object model: exceptions, component ownership, the string-list base
// and collections with their change notification (TStringList's storage is in
// StringList.cpp).
#include "Classes.h"

#include <algorithm>
#include <cctype>

#include "ScopedChange.h"

// ---------------------------------------------------------------------------
// Exceptions

void ListIndexError(int Index) {
  throw EListError("List index (" + std::to_string(Index) + ") out of bounds");
}

// Ends in an exception in both cases, so an override can hand over any source it cannot read: a
// null Source fails its dynamic_cast too and gets the nil message here.
void TPersistent::Assign(const TPersistent* Source) {
  throw Exception(Source ? "Cannot assign this object to an object of another class"
                         : "Cannot assign nil to an object");
}

// ---------------------------------------------------------------------------
// TComponent

namespace {

bool SameText(const std::string& A, const std::string& B) {
  // The size test comes first because this form of std::equal reads as many characters from B as A
  // has. The casts matter since tolower is undefined for negative char values, which bytes above
  // 127 can be.
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
         });
}

bool IsValidIdent(const std::string& S) {
  if (S.empty()) return false;
  auto IsStart = [](unsigned char C) { return std::isalpha(C) || C == '_'; };
  if (!IsStart(static_cast<unsigned char>(S[0]))) return false;
  // Skipping the first character is valid only because the empty string was rejected above.
  return std::all_of(S.begin() + 1, S.end(), [](char C) {
    return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
  });
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Marking comes before any freeing, so an owned component already reports Destroying while its
  // siblings are being deleted.
  MarkDestroying();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) ListIndexError(Index);
  return FComponents[std::size_t(Index)];
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  // Unnamed components hold an empty name, so without this test an empty AName would find the
  // first of them.
  if (AName.empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (SameText(C->FName, AName)) return C;
  return nullptr;
}

void TComponent::SetName(const std::string& Value) {
  if (Value == FName) return;
  if (!Value.empty() && !IsValidIdent(Value))
    throw Exception("\"" + Value + "\" is not a valid component name");
  // Clearing the name skips the checks, so one owner can hold several unnamed components. Both
  // checks precede the assignment, and a refused name leaves the old one in place.
  if (FOwner && !Value.empty()) {
    TComponent* Other = FOwner->FindComponent(Value);
    // The lookup ignores case, so changing "edit1" to "Edit1" finds the component itself, which is
    // no conflict.
    if (Other && Other != this) throw Exception("A component named " + Value + " already exists");
  }
  FName = Value;
}

void TComponent::MarkDestroying() {
  // Each owned component's destructor marks again; stopping here saves walking its subtree a
  // second time.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* C : FComponents) C->MarkDestroying();
}

void TComponent::SetLoading(bool Value) {
  if (Value)
    FComponentState.Include(csLoading);
  else
    FComponentState.Exclude(csLoading);
}

void TComponent::SetInherited(bool Value) {
  if (Value)
    FComponentState.Include(csInherited);
  else
    FComponentState.Exclude(csInherited);
}

void TComponent::Loaded() {}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent->FOwner == this) return;
  // The old owner must let go first: RemoveComponent sets FOwner to null, which would wipe out the
  // new owner if it ran after the assignment below.
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  auto It = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (It != FComponents.end()) FComponents.erase(It);
  AComponent->FOwner = nullptr;
}

// Frees the owned components, last created first; each removes itself.
void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* C = FComponents.back();
    // Detached before the delete, so C's destructor finds no owner and does not come back into
    // this list.
    RemoveComponent(C);
    delete C;
  }
}

void TComponent::SetEventBinding(const std::string& EventName, const std::string& MethodName) {
  for (auto& [Event, Method] : FEventBindings) {
    if (SameText(Event, EventName)) {
      // A rebound event keeps its place in the list and the spelling it was first stored with.
      Method = MethodName;
      return;
    }
  }
  FEventBindings.emplace_back(EventName, MethodName);
}

std::string TComponent::EventBinding(const std::string& EventName) const {
  for (const auto& [Event, Method] : FEventBindings)
    if (SameText(Event, EventName)) return Method;
  return {};
}

// ---------------------------------------------------------------------------
// String lists

std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  const std::size_t N = Text.size();
  std::size_t I = 0;
  while (I < N) {
    char C = Text[I];
    if (C == '\r' || C == '\n') {
      Lines.emplace_back(Text, Start, I - Start);
      // CR LF is consumed as one break. "a\r\nb\n\nc" gives "a", "b", an empty line and "c": the
      // second LF closes a line of length zero.
      I += (C == '\r' && I + 1 < N && Text[I + 1] == '\n') ? 2 : 1;
      Start = I;
    } else {
      ++I;
    }
  }
  // Only text after the last break is left here; for "a\n" Start equals N and nothing is added.
  if (Start < N) Lines.emplace_back(Text, Start, N - Start);
  return Lines;
}

int TStrings::Add(const std::string& S) {
  int Index = Count();
  Insert(Index, S);
  return Index;
}

void TStrings::AddStrings(const TStrings& Source) {
  BeginUpdate();
  for (int I = 0; I < Source.Count(); ++I) Add(Source.Get(I));
  EndUpdate();
}

int TStrings::IndexOf(const std::string& S) const {
  for (int I = 0; I < Count(); ++I)
    if (Get(I) == S) return I;
  return -1;
}

std::string TStrings::Text() const {
  std::string Result;
  for (int I = 0; I < Count(); ++I) {
    Result += Get(I);
    // The last line gets its break too, so a list of one empty line gives "\r\n" and reads back as
    // one line, while an empty list gives an empty text.
    Result += "\r\n";
  }
  return Result;
}

void TStrings::SetText(const std::string& Value) {
  BeginUpdate();
  Clear();
  for (auto& Line : SplitLines(Value)) Add(Line);
  EndUpdate();
}

void TStrings::Assign(const TPersistent* Source) {
  auto* Other = dynamic_cast<const TStrings*>(Source);
  if (!Other) {
    TPersistent::Assign(Source);
    return;
  }
  // Assigning a list to itself would otherwise clear the lines before they are copied.
  if (Other == this) return;
  BeginUpdate();
  Clear();
  // AddStrings opens a nested update; its EndUpdate only lowers the count from 2 to 1, leaving the
  // notice to the one below.
  AddStrings(*Other);
  EndUpdate();
}

void TStrings::BeginUpdate() { ++FUpdateCount; }

void TStrings::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FChangedInUpdate) {
    // Reset before the call, so a handler that opens and closes an update without changing
    // anything does not set off another notice.
    FChangedInUpdate = false;
    if (OnChange) OnChange(this);
  }
}

// ---------------------------------------------------------------------------
// Collections

TCollectionItem::TCollectionItem(TCollection* Collection) { Join(Collection); }

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::Join(TCollection* Collection) {
  if (Collection) Collection->InsertItem(this);
}

void TCollectionItem::SetIndex(int Value) {
  int Current = Index();
  // Index() is -1 without a collection, so this test also protects the uses of FCollection below.
  if (Current < 0 || Value == Current) return;
  if (Value < 0 || Value >= FCollection->Count()) ListIndexError(Value);
  FCollection->MoveItem(Current, Value);
  Changed(true);
}

void TCollectionItem::Changed(bool AllItems) {
  if (!FCollection || FCollection->FUpdateCount > 0) return;
  FCollection->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TItemFactory ItemFactory) : FItemFactory(std::move(ItemFactory)) {}

// The deletes still pass through RemoveItem, but during this destructor Notify and Update resolve
// to the empty versions of this class, not to a subclass's overrides.
TCollection::~TCollection() {
  // Nothing is reported while the collection goes away.
  FUpdateCount = 1;
  while (!FItems.empty()) delete FItems.back();
}

TCollectionItem* TCollection::Add() {
  // The factory's item joins this collection itself (which reports the change).
  TCollectionItem* Item = FItemFactory(this);
  // Covers a factory that returns its item still detached; an item that has joined is not entered
  // twice.
  if (Item->FCollection != this) InsertItem(Item);
  return Item;
}

void TCollection::Delete(int Index) { delete Items(Index); }

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  while (!FItems.empty()) delete FItems.back();
  EndUpdate();
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  if (FUpdateCount == 0) return;
  // Unlike a string list's, this update reports at its end even if nothing changed.
  if (--FUpdateCount == 0) Changed();
}

void TCollection::Assign(const TPersistent* Source) {
  auto* Other = dynamic_cast<const TCollection*>(Source);
  if (!Other) {
    TPersistent::Assign(Source);
    return;
  }
  if (Other == this) return;
  BeginUpdate();
  // Bound to the scope because an item's Assign can raise, and the update count must not stay
  // raised then.
  TAtScopeEnd End([this] { EndUpdate(); });
  Clear();
  for (TCollectionItem* Item : Other->FItems) Add()->Assign(Item);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
  Item->FIndex = Count();
  FItems.push_back(Item);
  Item->FCollection = this;
  // IDs are not reused: after items 0, 1 and 2, removing 1 and adding another gives ID 3. Clear
  // does not restart the numbering.
  Item->FID = FNextID++;
  Notify(Item, cnAdded);
  Changed();
}

// The item's own index finds it, so removing the last item (as Clear and the
// destructor do, item after item) costs nothing for the items before it.
void TCollection::RemoveItem(TCollectionItem* Item) {
  if (Item->FCollection != this) return;
  // Reached from the item's destructor, so the parts added by its subclass are already gone; a
  // handler can rely only on what TCollectionItem itself holds.
  Notify(Item, cnExtracting);
  // The handler may have changed the collection; the item's index is current.
  if (Item->FCollection != this) return;
  const int Index = Item->FIndex;
  FItems.erase(FItems.begin() + Index);
  // Only the items behind the gap move down: removing index 1 of 4 leaves 3 items, and 1 and 2 are
  // renumbered.
  Renumber(Index, Count());
  Item->FCollection = nullptr;
  Item->FIndex = -1;
  Changed();
}

void TCollection::MoveItem(int CurIndex, int NewIndex) {
  TCollectionItem* Item = FItems[std::size_t(CurIndex)];
  FItems.erase(FItems.begin() + CurIndex);
  // NewIndex is the final position, counted with the item already taken out. Moving 1 to 3 in A B
  // C D E gives A C D B E, and only indexes 1 to 3 need renumbering.
  FItems.insert(FItems.begin() + NewIndex, Item);
  Renumber(std::min(CurIndex, NewIndex), std::max(CurIndex, NewIndex) + 1);
  Notify(Item, cnMoved);
}

void TCollection::Renumber(int From, int To) {
  for (int I = From; I < To; ++I) FItems[std::size_t(I)]->FIndex = I;
}
