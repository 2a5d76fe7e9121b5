// The object model of the class library: the root classes, component
// ownership, string lists, pointer lists, collections with change
// notification, and the exception classes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Types.h"

// ---------------------------------------------------------------------------
// Exceptions

class Exception : public std::exception {
public:
  explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
  const std::string& Message() const { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  std::string FMessage;
};

// An index outside a list's or collection's items.
class EListError : public Exception {
public:
  using Exception::Exception;
};

// A resource (form description, cursor image) that the program does not hold.
class EResNotFound : public Exception {
public:
  using Exception::Exception;
};

// An operation that the object's state does not allow.
class EInvalidOperation : public Exception {
public:
  using Exception::Exception;
};

// Raises EListError with the library's message for a bad index.
[[noreturn]] void ListIndexError(int Index);

// ---------------------------------------------------------------------------
// Root classes

class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

class TPersistent : public TObject {
public:
  // Copies Source into this object. The base class accepts nothing and raises
  // an Exception; classes that can copy override it.
  virtual void Assign(const TPersistent* Source);
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// csInherited: created by the description of its root's own class (the form
// or frame description its constructor reads); a description read into that
// root later reads into it rather than create a second one.
enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning, csInherited };
using TComponentState = TSet<TComponentStateItem>;

// A component may own other components and frees them when it is destroyed.
// Names are unique among the components of one owner.
class TComponent : public TPersistent {
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  virtual void SetName(const std::string& Value);  // raises for a duplicate or invalid name
  std::intptr_t Tag() const { return FTag; }
  void SetTag(std::intptr_t Value) { FTag = Value; }

  int ComponentCount() const { return int(FComponents.size()); }
  TComponent* Components(int Index) const;
  TComponent* FindComponent(const std::string& AName) const;  // case-insensitive, as names are

  TComponentState ComponentState() const { return FComponentState; }
  bool Destroying() const { return FComponentState.Contains(csDestroying); }
  // Marks the component (and its owned components) as being destroyed; called
  // first thing by the destructor of every class that must know it.
  void MarkDestroying();

  void SetLoading(bool Value);      // set by the form-description reader
  void SetInherited(bool Value);    // set by InitInheritedComponent
  virtual void Loaded();            // called once the reader has set every stored property

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);

  // Bound event handlers by property name, kept so that a form description
  // can be written back with the method names it was read with.
  void SetEventBinding(const std::string& EventName, const std::string& MethodName);
  std::string EventBinding(const std::string& EventName) const;

protected:
  void DestroyComponents();

private:
  TComponent* FOwner = nullptr;
  std::string FName;
  std::intptr_t FTag = 0;
  std::vector<TComponent*> FComponents;
  TComponentState FComponentState;
  std::vector<std::pair<std::string, std::string>> FEventBindings;
};

// ---------------------------------------------------------------------------
// String lists

// Lines of UTF-8 text. The text form joins each line with CR LF after it and
// splits at CR LF, LF or CR; a final break adds no line.
class TStrings : public TPersistent {
public:
  virtual int Count() const = 0;
  virtual const std::string& Get(int Index) const = 0;  // raises EListError for a bad index
  virtual void Put(int Index, const std::string& S) = 0;
  virtual void Insert(int Index, const std::string& S) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;

  const std::string& operator[](int Index) const { return Get(Index); }
  int Add(const std::string& S);
  void AddStrings(const TStrings& Source);
  int IndexOf(const std::string& S) const;
  std::string Text() const;
  void SetText(const std::string& Value);

  void Assign(const TPersistent* Source) override;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  // Counts every change, inside updates too: whoever keeps something worked
  // out from the lines tells by it whether they changed since.
  unsigned Changes() const { return FChanges; }

  TNotifyEvent OnChange;
  // For the list's owner: told of every change as it is made, inside updates
  // too, whatever a program puts into OnChange; except the owner's own, of
  // which it says beforehand how many of the next changes are (and 0 after).
  void SetChangeWatcher(TNotifyEvent Watcher) { FChangeWatcher = std::move(Watcher); }
  void SetOwnChanges(unsigned Count) { FOwnChanges = Count; }

protected:
  // Subclasses call this after every change; it tells the watcher and raises
  // OnChange unless inside BeginUpdate/EndUpdate, where one notice follows
  // the last EndUpdate.
  void Changed() {
    ++FChanges;
    if (FOwnChanges > 0)
      --FOwnChanges;
    else if (FChangeWatcher)
      FChangeWatcher(this);
    if (FUpdateCount > 0)
      FChangedInUpdate = true;
    else if (OnChange)
      OnChange(this);
  }

private:
  int FUpdateCount = 0;
  bool FChangedInUpdate = false;
  unsigned FChanges = 0;
  TNotifyEvent FChangeWatcher;
  unsigned FOwnChanges = 0;
};

// Lines are kept in chunks of consecutive lines. A stored chunk holds its
// lines (at most ChunkLines of them, so that an insert or delete moves few);
// an empty chunk stands for a run of empty lines and holds nothing, so that a
// list padded with empty lines to any count costs no memory for them, and a
// write far down a padded list touches one chunk. Get returns a reference
// that stays valid until the list next changes.
class TStringList final : public TStrings {
public:
  TStringList() = default;
  int Count() const override { return FCount; }
  const std::string& Get(int Index) const override;
  void Put(int Index, const std::string& S) override;
  void Insert(int Index, const std::string& S) override;  // raises EListError past 2^31-1 lines
  void Delete(int Index) override;
  void Clear() override;
  // Appends empty lines until Count is NewCount, with one change notice;
  // nothing when Count is already as large.
  void PadTo(int NewCount);
  // Puts S at Index unless the line already holds it: true (and one change
  // notice) when it changed, the line it held then handed to *Replaced if
  // given (S may be *Replaced itself). One lookup where Get and Put take two;
  // a stored line of the chunk found last (a walk down the rows) inline.
  bool Replace(int Index, const std::string& S, std::string* Replaced = nullptr) {
    if (FLastChunk < FChunks.size()) {
      TChunk& C = FChunks[FLastChunk];
      const unsigned Offset = unsigned(Index) - unsigned(C.Start);
      if (Offset < unsigned(C.Count) && C.Stored()) return ReplaceLine(C.Lines[Offset], S, Replaced);
    }
    return ReplaceFound(Index, S, Replaced);
  }
  // Add for a list that grows at its end: the same line and notice, without
  // the general insert's search; inline while the last chunk has room.
  void Append(const std::string& S) {
    if (!S.empty() && !FChunks.empty()) {
      TChunk& Last = FChunks.back();
      if (Last.Stored() && Last.Lines.size() < Last.Lines.capacity() && Last.Count < ChunkLines) {
        Last.Lines.push_back(S);
        ++Last.Count;
        ++FCount;
        Changed();
        return;
      }
    }
    AppendGrowing(S);
  }
  // Lines Index .. Index + Count - 1 take the texts Text(I) points to, for I
  // from 0 to Count - 1 (null leaves the line as it is), the list padded
  // with empty lines up to Index first: the lines and the length the
  // Replace or Append of each would leave, made chunk by chunk, with one
  // change notice when anything changed (true then). Index and Count are at
  // least 0, Index + Count at most INT_MAX; Text(Count - 1) is not null.
  template <class F>
  bool ReplaceLines(int Index, int Count, F&& Text);
  // The first line at or after From that has storage of its own, or Count
  // when none has: the lines between are empty, and a walk over the texts of
  // a long, mostly padded list can step over them.
  int NextStoredLine(int From) const;
  // The same backwards: the last line at or before From that has storage of
  // its own, or -1 when none has.
  int PrevStoredLine(int From) const;
  // Another string list's lines are copied chunk by chunk: the same lines and
  // the same single notice as copying them one by one.
  void Assign(const TPersistent* Source) override;
  // The first Order.size() lines put in a new order, with one change notice:
  // line N then holds what line Order[N] held. Order must be a permutation of
  // 0 .. Order.size()-1 (the caller checks); it may reach past Count, whose
  // lines read as empty: the list grows as far as a text moved there needs,
  // and keeps the lines after Order.size() as they are.
  void Reorder(const std::vector<int>& Order);

  // The most lines a stored chunk holds.
  static constexpr int ChunkLines = 1024;

private:
  struct TChunk {
    int Start = 0;                   // index of its first line
    int Count = 0;                   // lines in it, never 0
    std::vector<std::string> Lines;  // Count lines, or none for an empty chunk
    bool Stored() const { return !Lines.empty(); }
  };
  void CheckIndex(int Index) const {
    if (Index < 0 || Index >= FCount) ListIndexError(Index);
  }
  // Reads and writes mostly walk the lines in order: the chunk found last is
  // tried first, then the search.
  std::size_t ChunkOf(int Index) const {
    if (FLastChunk < FChunks.size()) {
      const TChunk& Last = FChunks[FLastChunk];
      if (unsigned(Index) - unsigned(Last.Start) < unsigned(Last.Count)) return FLastChunk;
    }
    return FindChunk(Index);
  }
  std::size_t FindChunk(int Index) const;
  // Whether two lines hold the same text. Cells hold short texts that mostly
  // differ in their first bytes: a plain loop answers before a call to
  // memcmp would have begun.
  static bool SameLine(const std::string& A, const std::string& B) {
    if (A.size() != B.size()) return false;
    constexpr std::size_t ShortText = 16;
    if (A.size() > ShortText) return A.compare(B) == 0;
    for (std::size_t I = 0; I < A.size(); ++I)
      if (A[I] != B[I]) return false;
    return true;
  }
  bool ReplaceLine(std::string& Line, const std::string& S, std::string* Replaced) {
    if (SameLine(Line, S)) return false;
    if (!Replaced) {
      Line = S;
    } else if (Replaced != &S) {
      // A short text is copied out; a long one goes out by exchange, not
      // copied, and the line takes S into the room the caller's buffer had.
      if (Line.size() < sizeof(std::string)) {
        Replaced->assign(Line);
      } else {
        Replaced->swap(Line);
      }
      Line = S;
    } else {
      *Replaced = std::exchange(Line, S);
    }
    Changed();
    return true;
  }
  bool ReplaceFound(int Index, const std::string& S, std::string* Replaced);
  // ReplaceLines' steps, each without the change notice.
  void PadLines(int NewCount);
  void AppendLine(const std::string& S, int Coming);
  void AppendGrowing(const std::string& S);
  std::string& StoreLine(std::size_t Chunk, int Index);
  void InsertEmptyLine(int Index);
  void SplitChunk(std::size_t Chunk);
  void RemoveChunk(std::size_t Chunk);
  void ShiftStarts(std::size_t FromChunk, int By);

  // Ordered by Start, covering 0 .. FCount-1 without holes; no two empty
  // chunks are neighbours.
  std::vector<TChunk> FChunks;
  int FCount = 0;
  mutable std::size_t FLastChunk = 0;  // where the last look-up ended: the next is often there or after it
};

template <class F>
bool TStringList::ReplaceLines(int Index, int Count, F&& Text) {
  bool Changes = false;
  int I = 0;
  // The lines the list holds, chunk by chunk: a stored chunk's in one loop;
  // in a run of empty lines only a text that is not empty takes room.
  while (I < Count && Index + I < FCount) {
    const std::size_t K = ChunkOf(Index + I);
    TChunk& C = FChunks[K];
    const int End = std::min(Count, C.Start + C.Count - Index);
    if (C.Stored()) {
      std::string* Line = C.Lines.data() + (Index + I - C.Start);
      for (; I < End; ++I, ++Line)
        if (const std::string* S = Text(I); S && !SameLine(*Line, *S)) {
          *Line = *S;
          Changes = true;
        }
      continue;
    }
    for (; I < End; ++I)
      if (const std::string* S = Text(I); S && !S->empty()) {
        StoreLine(K, Index + I) = *S;
        Changes = true;
        ++I;
        break;  // the chunks changed around it
      }
  }
  // Past the end: the padding, then the texts appended.
  if (I < Count) {
    Changes = true;
    PadLines(Index + I);
    for (; I < Count; ++I) {
      const std::string* S = Text(I);
      AppendLine(S ? *S : std::string(), Count - I);
    }
  }
  if (Changes) Changed();
  return Changes;
}

// Splits a text into lines the way a string list reads it.
std::vector<std::string> SplitLines(const std::string& Text);

// ---------------------------------------------------------------------------
// A list of pointers. It owns nothing: whoever adds an item frees it.

template <class T>
class TList {
public:
  int Count() const { return int(FItems.size()); }
  T* Items(int Index) const { Check(Index); return FItems[std::size_t(Index)]; }
  T* operator[](int Index) const { return Items(Index); }
  int Add(T* Item) { FItems.push_back(Item); return Count() - 1; }
  void Delete(int Index) { Check(Index); FItems.erase(FItems.begin() + Index); }
  void Clear() { FItems.clear(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  void Check(int Index) const {
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
  }
  std::vector<T*> FItems;
};

// ---------------------------------------------------------------------------
// Collections

class TCollection;

class TCollectionItem : public TPersistent {
public:
  // Creates the item and appends it to Collection (when not null).
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;  // leaves the collection, which notifies Update(nullptr)

  TCollection* Collection() const { return FCollection; }
  int Index() const { return FCollection ? FIndex : -1; }
  // Moves the item (and what it holds) to another position, then Changed(true).
  void SetIndex(int Value);
  int ID() const { return FID; }

protected:
  // For item classes whose construction must finish before they join their
  // collection: construct detached, then call Join as the last step.
  struct TDetached {};
  explicit TCollectionItem(TDetached) {}
  void Join(TCollection* Collection);

  // Reports a change: Update(nullptr) on the collection for AllItems, else
  // Update(this); nothing while the collection is inside BeginUpdate/EndUpdate.
  void Changed(bool AllItems);

private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FIndex = -1;  // kept by the collection on every insert, removal and move
  int FID = 0;
};

enum TCollectionNotification { cnAdded, cnExtracting, cnMoved };

class TCollection : public TPersistent {
public:
  using TItemFactory = std::function<TCollectionItem*(TCollection*)>;

  explicit TCollection(TItemFactory ItemFactory);
  ~TCollection() override;  // frees every item without reporting changes

  TCollectionItem* Add();  // a new item from the factory, appended
  void Delete(int Index);  // frees the item
  void Clear();
  int Count() const { return int(FItems.size()); }
  TCollectionItem* Items(int Index) const {  // raises EListError for a bad index
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
    return FItems[std::size_t(Index)];
  }

  void BeginUpdate();
  void EndUpdate();  // the last one ends in one Update(nullptr)
  int UpdateCount() const { return FUpdateCount; }

  // Clears and adds one item per source item, assigned from it, in one update.
  void Assign(const TPersistent* Source) override;

  // The object that owns the collection (for naming and streaming).
  virtual TPersistent* Owner() const { return nullptr; }

protected:
  // Change notification: Item for a change of that item alone, nullptr for a
  // change that concerns all items (and for adding, removing and moving).
  virtual void Update(TCollectionItem* Item);
  void Changed();  // Update(nullptr) unless inside an update
  // Raised for every item added, about to be removed or moved, also inside
  // BeginUpdate/EndUpdate (for caches that must never be stale).
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);

private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void MoveItem(int CurIndex, int NewIndex);
  void Renumber(int From, int To);  // items From .. To-1 learn their index

  TItemFactory FItemFactory;
  std::vector<TCollectionItem*> FItems;
  int FUpdateCount = 0;
  int FNextID = 0;
};
