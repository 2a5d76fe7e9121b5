// String lists, collections and component ownership: the contracts the grid's
// cell store and column collection stand on.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "Classes.h"
#include "ScopedChange.h"

namespace {

// ---------------------------------------------------------------------------
// TStringList text round trips

struct TTextCase {
  const char* Name;
  std::string Text;
  std::vector<std::string> Lines;
};

class StringListText : public ::testing::TestWithParam<TTextCase> {};

TEST_P(StringListText, SplitsAtEveryKindOfBreak) {
  const TTextCase& C = GetParam();
  TStringList L;
  L.SetText(C.Text);
  ASSERT_EQ(L.Count(), int(C.Lines.size()));
  for (int I = 0; I < L.Count(); ++I) EXPECT_EQ(L[I], C.Lines[std::size_t(I)]) << "line " << I;

  // The text form always ends each line with CR LF, and reads back the same lines.
  std::string Expected;
  for (auto& Line : C.Lines) Expected += Line + "\r\n";
  EXPECT_EQ(L.Text(), Expected);
  TStringList Again;
  Again.SetText(L.Text());
  EXPECT_EQ(Again.Text(), L.Text());
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, StringListText,
    ::testing::Values(TTextCase{"Empty", "", {}}, TTextCase{"OneLineNoBreak", "a", {"a"}},
                      TTextCase{"CrLf", "a\r\nb\r\n", {"a", "b"}}, TTextCase{"Lf", "a\nb", {"a", "b"}},
                      TTextCase{"Cr", "a\rb\r", {"a", "b"}},
                      TTextCase{"FinalBreakAddsNoLine", "a\r\n", {"a"}},
                      TTextCase{"EmptyLinesKept", "\r\n\nx\r\r\n", {"", "", "x", ""}},
                      TTextCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
                      TTextCase{"TabsAndUtf8Untouched", "a\tb\n\xC3\xA9", {"a\tb", "\xC3\xA9"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(StringList, IndexErrorsRaiseListError) {
  TStringList L;
  L.Add("a");
  EXPECT_THROW(L.Get(1), EListError);
  EXPECT_THROW(L.Get(-1), EListError);
  EXPECT_THROW(L.Put(1, "x"), EListError);
  EXPECT_THROW(L.Delete(1), EListError);
  EXPECT_THROW(L.Insert(3, "x"), EListError);
  EXPECT_NO_THROW(L.Insert(1, "b"));  // inserting at Count appends
  EXPECT_EQ(L.Text(), "a\r\nb\r\n");
  try {
    L.Get(7);
  } catch (const EListError& E) {
    EXPECT_EQ(E.Message(), "List index (7) out of bounds");
  }
}

TEST(StringList, ChangeNoticesAreBatchedByUpdates) {
  TStringList L;
  int Notices = 0;
  L.OnChange = [&](TObject*) { ++Notices; };
  L.Add("a");
  L.Put(0, "b");
  EXPECT_EQ(Notices, 2);
  L.BeginUpdate();
  L.Add("c");
  L.Delete(0);
  EXPECT_EQ(Notices, 2);
  L.EndUpdate();
  EXPECT_EQ(Notices, 3);
  L.SetText("x\ny");  // one notice for the whole replacement
  EXPECT_EQ(Notices, 4);
  TStringList Source;
  Source.SetText("p\nq");
  L.Assign(&Source);
  EXPECT_EQ(Notices, 5);
  EXPECT_EQ(L.Text(), "p\r\nq\r\n");
}

// The owner's watcher hears of each change as it is made, inside updates
// too, beside the program's OnChange; the changes the owner announces as its
// own pass it by, and one the program's OnChange makes meanwhile does not.
TEST(StringList, TheWatcherHearsEveryChangeButTheOwnersOwn) {
  TStringList L;
  std::vector<std::string> Heard;
  L.SetChangeWatcher([&](TObject*) { Heard.push_back(L.Text()); });
  int Notices = 0;
  L.OnChange = [&](TObject*) { ++Notices; };
  L.Add("a");
  L.BeginUpdate();
  L.Add("b");
  L.Put(0, "A");
  EXPECT_EQ(Heard, (std::vector<std::string>{"a\r\n", "a\r\nb\r\n", "A\r\nb\r\n"}));
  L.EndUpdate();
  EXPECT_EQ(Notices, 2);

  Heard.clear();
  L.SetOwnChanges(2);
  L.Put(0, "own");
  L.Add("own too");
  L.Add("not");
  EXPECT_EQ(Heard, std::vector<std::string>{"own\r\nb\r\nown too\r\nnot\r\n"});
  EXPECT_EQ(Notices, 5) << "OnChange is told of every change";

  Heard.clear();
  L.OnChange = [&](TObject*) {
    if (L.Count() < 6) L.Add("by OnChange");
  };
  L.SetOwnChanges(1);
  L.Add("own");
  L.SetOwnChanges(0);
  EXPECT_EQ(Heard.size(), 1u) << "the change OnChange made";
  L.SetChangeWatcher(nullptr);
  L.Add("unheard");
  EXPECT_EQ(Heard.size(), 1u);
}

// ---------------------------------------------------------------------------
// TStringList storage: whatever its chunks look like, a list reads and
// notifies exactly as a plain vector of lines would.

class StringListStorage : public ::testing::Test {
protected:
  StringListStorage() { L.OnChange = [this](TObject*) { ++Notices; }; }

  void ExpectSameAsModel(const std::string& Step) {
    ASSERT_EQ(L.Count(), int(Model.size())) << Step;
    ASSERT_EQ(Notices, ExpectedNotices) << Step;
    for (int I = 0; I < L.Count(); ++I) ASSERT_EQ(L.Get(I), Model[std::size_t(I)]) << Step << ", line " << I;
  }

  std::string Text(std::mt19937& Random) {
    switch (Random() % 4) {
      case 0: return "";
      case 1: return "r" + std::to_string(Random() % 1000);
      case 2: return std::string(40, char('a' + Random() % 26));  // too long for a short string
      default: return "x";
    }
  }

  TStringList L;
  std::vector<std::string> Model;
  int Notices = 0;
  int ExpectedNotices = 0;
};

// Random edits over a list long enough for several full chunks, with runs of
// padding written sparsely, lines copied within the list, and copies of it.
TEST_F(StringListStorage, RandomEditsReadLikeAVector) {
  std::mt19937 Random(20240611);
  for (int I = 0; I < 2500; ++I) {
    const std::string S = I % 7 == 0 ? "" : "r" + std::to_string(I);
    L.Add(S);
    Model.push_back(S);
    ++ExpectedNotices;
  }
  ExpectSameAsModel("filled");
  for (int Step = 0; Step < 30000; ++Step) {
    const int N = int(Model.size());
    const int Kind = int(Random() % 100);
    const std::string Name = "step " + std::to_string(Step) + " kind " + std::to_string(Kind);
    if (Kind < 30 && N > 0) {
      const int I = int(Random() % unsigned(N));
      const std::string S = Text(Random);
      L.Put(I, S);
      Model[std::size_t(I)] = S;
    } else if (Kind < 50) {
      const int I = int(Random() % unsigned(N + 1));
      const std::string S = Text(Random);
      L.Insert(I, S);
      Model.insert(Model.begin() + I, S);
    } else if (Kind < 70 && N > 0) {
      const int I = int(Random() % unsigned(N));
      L.Delete(I);
      Model.erase(Model.begin() + I);
    } else if (Kind < 80 && N > 0) {  // a line of the list itself as the value
      const int From = int(Random() % unsigned(N)), To = int(Random() % unsigned(N));
      if (Kind % 2) {
        L.Put(To, L.Get(From));
        Model[std::size_t(To)] = Model[std::size_t(From)];
      } else {
        L.Insert(To, L.Get(From));
        Model.insert(Model.begin() + To, std::string(Model[std::size_t(From)]));
      }
    } else if (Kind < 81) {
      const int Pad = N + int(Random() % 200);
      if (Pad > N) ++ExpectedNotices;
      L.PadTo(Pad);
      Model.resize(std::size_t(Pad));
      continue;
    } else if (Kind < 98 && N > 0) {  // a burst of writes spaced out, down or up
      const int Gap = 1 + int(Random() % 8);
      const bool Down = Random() % 2;
      for (int K = 0; K < 20; ++K) {
        const int I = Down ? K * Gap : N - 1 - K * Gap;
        if (I < 0 || I >= N) break;
        L.Put(I, "w" + std::to_string(K));
        Model[std::size_t(I)] = "w" + std::to_string(K);
        ++ExpectedNotices;
      }
      continue;
    } else if (Kind == 98) {
      TStringList Copy;
      Copy.Assign(&L);
      ASSERT_EQ(Copy.Text(), L.Text()) << Name;
      if (N > 0) ++ExpectedNotices;
      L.Assign(&Copy);  // the same lines again: still one notice
      continue;
    } else {
      if (N > 0) ++ExpectedNotices;
      L.Clear();
      Model.clear();
      continue;
    }
    ++ExpectedNotices;
    if (Step % 211 == 0) ExpectSameAsModel(Name);
  }
  ExpectSameAsModel("end");
}

// A run of lines written at once reads as the writes of each line would
// leave it, whatever the chunks it meets (stored, padding, past the end),
// with lines left out between, and gives one notice when anything changed.
TEST_F(StringListStorage, AWriteOfManyLinesReadsLikeTheWritesOfEach) {
  std::mt19937 Random(20270102);
  for (int Step = 0; Step < 4000; ++Step) {
    const int N = int(Model.size());
    const std::string Name = "step " + std::to_string(Step);
    if (Random() % 5 == 0) {  // some padding, or a text far down, to meet
      const int At = N + int(Random() % 3000);
      L.PadTo(At);
      Model.resize(std::size_t(At));
      if (At > N) ++ExpectedNotices;
      if (Random() % 2) {
        L.Append("far");
        Model.push_back("far");
        ++ExpectedNotices;
      }
      continue;
    }
    const int Index = int(Random() % unsigned(N + 50));
    const int Count = 1 + int(Random() % (Random() % 4 == 0 ? 2500u : 40u));
    std::vector<std::optional<std::string>> Texts(static_cast<std::size_t>(Count));
    const int Holes = int(Random() % 3);  // none, some, many lines left out
    for (int I = 0; I < Count; ++I)
      if (I == Count - 1 || Holes == 0 || Random() % unsigned(Holes * 2) != 0) Texts[std::size_t(I)] = Text(Random);
    bool Changes = Index + Count > N;
    if (Changes) Model.resize(std::size_t(Index + Count));
    for (int I = 0; I < Count; ++I)
      if (const auto& T = Texts[std::size_t(I)]; T && Model[std::size_t(Index + I)] != *T) {
        Model[std::size_t(Index + I)] = *T;
        Changes = true;
      }
    const bool Told =
        L.ReplaceLines(Index, Count, [&](int I) { return Texts[std::size_t(I)] ? &*Texts[std::size_t(I)] : nullptr; });
    ASSERT_EQ(Told, Changes) << Name;
    if (Changes) ++ExpectedNotices;
    if (Step % 97 == 0) ExpectSameAsModel(Name);
  }
  ExpectSameAsModel("end");
  // The padding and the stored lines are told apart as before.
  for (int I = 0; I < L.Count(); I = L.NextStoredLine(I + 1))
    for (int J = I + 1; J < L.NextStoredLine(I + 1) && J < L.Count(); ++J) ASSERT_EQ(L.Get(J), "") << J;
}

// Reorder over lists of every shape (long runs of padding, full chunks,
// lines past the order's end, orders reaching past the list) reads as the
// vector reordered, with one notice, and keeps working as a list after.
TEST_F(StringListStorage, ReorderReadsLikeTheVectorReordered) {
  std::mt19937 Random(23);
  for (int Round = 0; Round < 40; ++Round) {
    const int N = int(Random() % 5000);
    L.Clear();
    Model.clear();
    for (int I = 0; I < N; ++I) {
      const bool Sparse = Round % 3 == 0;
      const std::string S = Sparse && Random() % 50 != 0 ? "" : Text(Random);
      L.Add(S);
      Model.push_back(S);
    }
    if (Round % 4 == 1) {
      L.PadTo(N + 3000);  // a long empty run at the end
      Model.resize(std::size_t(N) + 3000);
    }
    const int Count = int(Model.size());
    const int K = Round % 5 == 2 ? Count + int(Random() % 300) : int(Random() % unsigned(Count + 1));
    std::vector<int> Order(static_cast<std::size_t>(K));
    std::iota(Order.begin(), Order.end(), 0);
    std::shuffle(Order.begin(), Order.end(), Random);
    std::vector<std::string> Wanted(static_cast<std::size_t>(std::max(K, Count)));
    for (int I = 0; I < K; ++I)
      Wanted[std::size_t(I)] = Order[std::size_t(I)] < Count ? Model[std::size_t(Order[std::size_t(I)])] : "";
    for (int I = K; I < Count; ++I) Wanted[std::size_t(I)] = Model[std::size_t(I)];
    // The list grows only as far as its last text needs.
    while (int(Wanted.size()) > Count && Wanted.back().empty()) Wanted.pop_back();
    Model = Wanted;
    Notices = ExpectedNotices = 0;
    L.Reorder(Order);
    ExpectedNotices = K > 0 ? 1 : 0;
    ExpectSameAsModel("round " + std::to_string(Round));
    // Still a list: edits after the reorder read as the vector's.
    const int At = int(Random() % unsigned(Model.size() + 1));
    L.Insert(At, "after");
    Model.insert(Model.begin() + At, "after");
    L.Delete(0);
    Model.erase(Model.begin());
    ExpectedNotices += 2;
    ExpectSameAsModel("edited after round " + std::to_string(Round));
  }
}

// Replace tells a changed line by every byte, whatever its length: texts
// that differ only in their last byte, on both sides of the short-string
// length, are changes; the same text again is none.
TEST(StringListReplace, AChangeInTheLastByteIsAChangeAtEveryLength) {
  for (const std::size_t Length : std::vector<std::size_t>{1, 15, 16, 17, 300}) {
    TStringList L;
    const std::string Old(Length, 'a');
    std::string New = Old;
    New.back() = 'b';
    L.Add(Old);
    EXPECT_FALSE(L.Replace(0, Old)) << Length;
    EXPECT_TRUE(L.Replace(0, New)) << Length;
    EXPECT_EQ(L.Get(0), New) << Length;
    EXPECT_FALSE(L.Replace(0, New)) << Length;
    EXPECT_TRUE(L.Replace(0, New + 'c')) << Length << ": a longer text";
    // The text handed back may be the one stored: the two change places.
    std::string Buffer = Old;
    EXPECT_TRUE(L.Replace(0, Buffer, &Buffer)) << Length;
    EXPECT_EQ(L.Get(0), Old) << Length;
    EXPECT_EQ(Buffer, New + 'c') << Length;
  }
}

// Replace stores only a changed line (one notice, true) and hands back the
// line it replaced; Append is Add at
// the end; NextStoredLine and PrevStoredLine never step over a line that
// holds text; Changes
// counts every notice, also those an update holds back.
TEST_F(StringListStorage, ReplaceAppendAndTheStoredLinesReadLikeAVector) {
  std::mt19937 Random(977);
  for (int Step = 0; Step < 40000; ++Step) {
    const int N = int(Model.size());
    const std::string S = Text(Random);
    const unsigned Before = L.Changes();
    const int NoticesBefore = Notices;
    const int Kind = int(Random() % 10);
    if (Kind < 4 && N > 0) {
      const int I = int(Random() % unsigned(N));
      const bool Changes = Model[std::size_t(I)] != S;
      const bool HandBack = Random() % 2;
      std::string Was = "untouched";
      ASSERT_EQ(HandBack ? L.Replace(I, S, &Was) : L.Replace(I, S), Changes) << Step;
      if (HandBack && Changes) {
        ASSERT_EQ(Was, Model[std::size_t(I)]) << Step << ": the line replaced";
      }
      Model[std::size_t(I)] = S;
      ExpectedNotices += Changes;
    } else if (Kind < 7) {
      L.Append(S);
      Model.push_back(S);
      ++ExpectedNotices;
    } else if (Kind < 8) {
      const int Pad = N + int(Random() % 3000);
      L.PadTo(Pad);
      ExpectedNotices += Pad > N;
      Model.resize(std::size_t(Pad));
    } else if (N > 0) {
      const int From = int(Random() % unsigned(N + 2)) - 1;
      const int Next = L.NextStoredLine(From);
      ASSERT_GE(Next, std::max(From, 0)) << Step;
      ASSERT_LE(Next, N) << Step;
      for (int I = std::max(From, 0); I < Next; ++I) ASSERT_EQ(Model[std::size_t(I)], "") << Step << ", line " << I;
      const int Prev = L.PrevStoredLine(From);
      ASSERT_LE(Prev, std::min(From, N - 1)) << Step;
      ASSERT_GE(Prev, -1) << Step;
      for (int I = std::min(From, N - 1); I > Prev; --I) ASSERT_EQ(Model[std::size_t(I)], "") << Step << ", line " << I;
    }
    ASSERT_EQ(L.Changes() - Before, unsigned(Notices - NoticesBefore)) << Step;
    if (Step % 997 == 0) ExpectSameAsModel("step " + std::to_string(Step));
  }
  ExpectSameAsModel("end");
  L.BeginUpdate();
  const unsigned Before = L.Changes();
  L.Append("held back");
  L.Append("twice");
  EXPECT_EQ(L.Changes() - Before, 2u);
  L.EndUpdate();
}

// Padding to the largest count costs nothing per line: a write at the end,
// inserts and deletes at the front, and reads anywhere all work at once.
TEST_F(StringListStorage, PaddedToTheLargestCount) {
  for (int I = 0; I < 100; ++I) L.Add("r" + std::to_string(I));
  L.PadTo(2'000'000'000);
  EXPECT_EQ(L.Count(), 2'000'000'000);
  L.Put(1'999'999'999, "last");
  EXPECT_EQ(L.Get(1'999'999'999), "last");
  EXPECT_EQ(L.Get(1'000'000'000), "");
  EXPECT_EQ(L.Get(99), "r99");
  L.Insert(0, "first");
  L.Delete(50);
  EXPECT_EQ(L.Get(0), "first");
  EXPECT_EQ(L.Get(49), "r48");
  EXPECT_EQ(L.Get(50), "r50");
  EXPECT_EQ(L.Get(1'999'999'999), "last");
  L.PadTo(INT_MAX);
  EXPECT_THROW(L.Add("one too many"), EListError);
  EXPECT_THROW(L.Insert(0, ""), EListError);
  EXPECT_EQ(L.Count(), INT_MAX);
  TStringList Copy;
  Copy.Assign(&L);
  EXPECT_EQ(Copy.Count(), INT_MAX);
  EXPECT_EQ(Copy.Get(1'999'999'999), "last");
  L.PadTo(10);  // never shrinks
  EXPECT_EQ(L.Count(), INT_MAX);
}

// ---------------------------------------------------------------------------
// Collections

class TTestItem;

// Records every Update call with the item it names.
class TTestCollection : public TCollection {
public:
  TTestCollection();
  std::vector<TCollectionItem*> Updates;
  void Update(TCollectionItem* Item) override { Updates.push_back(Item); }
};

class TTestItem : public TCollectionItem {
public:
  explicit TTestItem(TCollection* C) : TCollectionItem(C) {}
  int Value = 0;
  void SetValue(int V, bool AllItems) {
    Value = V;
    Changed(AllItems);
  }
  void Assign(const TPersistent* Source) override {
    if (auto* Other = dynamic_cast<const TTestItem*>(Source)) SetValue(Other->Value, false);
  }
};

TTestCollection::TTestCollection() : TCollection([](TCollection* C) { return new TTestItem(C); }) {}

TTestItem* Item(TCollection& C, int I) { return static_cast<TTestItem*>(C.Items(I)); }

TEST(Collection, AddDeleteAndChangesNotifyOutsideUpdates) {
  TTestCollection C;
  auto* A = static_cast<TTestItem*>(C.Add());
  auto* B = static_cast<TTestItem*>(C.Add());
  EXPECT_EQ(C.Updates, (std::vector<TCollectionItem*>{nullptr, nullptr}));

  C.Updates.clear();
  B->SetValue(5, false);  // a change of one item names it
  A->SetValue(6, true);   // a change that concerns all items names none
  EXPECT_EQ(C.Updates, (std::vector<TCollectionItem*>{B, nullptr}));

  C.Updates.clear();
  C.Delete(0);
  EXPECT_EQ(C.Updates, (std::vector<TCollectionItem*>{nullptr}));
  EXPECT_EQ(C.Count(), 1);
  EXPECT_EQ(C.Items(0), B);
  EXPECT_EQ(B->Index(), 0);
  EXPECT_THROW(C.Items(1), EListError);
  EXPECT_THROW(C.Items(-1), EListError);
  EXPECT_THROW(C.Delete(3), EListError);
}

TEST(Collection, BatchedChangesEndInOneUpdateOfAll) {
  TTestCollection C;
  C.BeginUpdate();
  C.Add();
  auto* B = static_cast<TTestItem*>(C.Add());
  B->SetValue(3, false);
  C.BeginUpdate();  // updates nest
  C.Add();
  C.EndUpdate();
  EXPECT_TRUE(C.Updates.empty());
  C.EndUpdate();
  EXPECT_EQ(C.Updates, (std::vector<TCollectionItem*>{nullptr}));
  EXPECT_EQ(C.Count(), 3);

  C.Updates.clear();
  C.Clear();  // one notice for the whole clear
  EXPECT_EQ(C.Updates, (std::vector<TCollectionItem*>{nullptr}));
  EXPECT_EQ(C.Count(), 0);
}

TEST(Collection, AssignCopiesItemsInOneUpdate) {
  TTestCollection Source;
  for (int V : {1, 2, 3}) static_cast<TTestItem*>(Source.Add())->Value = V;
  TTestCollection Target;
  Target.Add();
  Target.Updates.clear();
  Target.Assign(&Source);
  EXPECT_EQ(Target.Updates, (std::vector<TCollectionItem*>{nullptr}));
  ASSERT_EQ(Target.Count(), 3);
  for (int I = 0; I < 3; ++I) EXPECT_EQ(Item(Target, I)->Value, I + 1);
}

TEST(Collection, MovingAnItemReordersAndNotifiesAll) {
  TTestCollection C;
  for (int V : {10, 20, 30}) static_cast<TTestItem*>(C.Add())->Value = V;
  C.Updates.clear();
  Item(C, 0)->SetIndex(2);
  EXPECT_EQ(C.Updates, (std::vector<TCollectionItem*>{nullptr}));
  EXPECT_EQ(Item(C, 0)->Value, 20);
  EXPECT_EQ(Item(C, 1)->Value, 30);
  EXPECT_EQ(Item(C, 2)->Value, 10);
  EXPECT_EQ(Item(C, 2)->Index(), 2);
  C.Updates.clear();
  Item(C, 1)->SetIndex(1);  // same place: nothing
  EXPECT_TRUE(C.Updates.empty());
  EXPECT_THROW(Item(C, 1)->SetIndex(3), EListError);
}

// Each item knows its index; it must follow every insert, removal and move,
// from the front, the middle and the end.
TEST(Collection, EveryItemKnowsItsIndexAfterEachChange) {
  TTestCollection C;
  std::vector<TCollectionItem*> Expected;
  auto Check = [&](const char* Step) {
    ASSERT_EQ(C.Count(), int(Expected.size())) << Step;
    for (int I = 0; I < C.Count(); ++I) {
      ASSERT_EQ(C.Items(I), Expected[std::size_t(I)]) << Step << ", position " << I;
      ASSERT_EQ(C.Items(I)->Index(), I) << Step;
    }
  };
  for (int I = 0; I < 8; ++I) Expected.push_back(C.Add());
  Check("add");
  struct TStep {
    const char* Name;
    int Index;      // the item acted on
    int NewIndex;   // -1: delete it, else move it there
  };
  for (const TStep& S : {TStep{"delete first", 0, -1}, TStep{"delete middle", 3, -1}, TStep{"delete last", 5, -1},
                         TStep{"move forward", 0, 4}, TStep{"move back", 4, 1}, TStep{"move to end", 1, 4},
                         TStep{"move to front", 4, 0}}) {
    TCollectionItem* Item = Expected[std::size_t(S.Index)];
    Expected.erase(Expected.begin() + S.Index);
    if (S.NewIndex < 0) {
      C.Delete(S.Index);
    } else {
      Expected.insert(Expected.begin() + S.NewIndex, Item);
      Item->SetIndex(S.NewIndex);
    }
    Check(S.Name);
  }
  Expected.push_back(C.Add());
  Check("add after changes");
}

// A collection told that an item is about to go may change itself first
// (here: by freeing the item after it); the removal still takes the right one.
TEST(Collection, RemovalSurvivesAHandlerThatChangesTheCollection) {
  struct TGreedy : TTestCollection {
    bool Armed = true;
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
      if (Action != cnExtracting || !Armed) return;
      Armed = false;
      if (Item->Index() + 1 < Count()) Delete(Item->Index() + 1);
    }
  } C;
  for (int V : {1, 2, 3, 4}) static_cast<TTestItem*>(C.Add())->Value = V;
  C.Delete(1);  // takes 3 with it, through the handler
  ASSERT_EQ(C.Count(), 2);
  EXPECT_EQ(Item(C, 0)->Value, 1);
  EXPECT_EQ(Item(C, 1)->Value, 4);
  EXPECT_EQ(Item(C, 1)->Index(), 1);
}

TEST(Collection, DestructionReportsNothing) {
  std::vector<TCollectionItem*> Seen;
  {
    struct TWatched : TTestCollection {
      std::vector<TCollectionItem*>* Out;
      void Update(TCollectionItem* I) override { Out->push_back(I); }
    } C;
    C.Out = &Seen;
    C.Add();
    C.Add();
    Seen.clear();
  }
  EXPECT_TRUE(Seen.empty());
}

// ---------------------------------------------------------------------------
// Components

struct TCounted : TComponent {
  explicit TCounted(TComponent* Owner, int* Alive) : TComponent(Owner), FAlive(Alive) { ++*FAlive; }
  ~TCounted() override { --*FAlive; }
  int* FAlive;
};

TEST(Component, OwnerFreesWhatItOwnsAndChildrenLeaveTheirOwner) {
  int Alive = 0;
  auto Root = std::make_unique<TComponent>(nullptr);
  auto* A = new TCounted(Root.get(), &Alive);
  new TCounted(A, &Alive);
  auto* C = new TCounted(Root.get(), &Alive);
  EXPECT_EQ(Alive, 3);
  EXPECT_EQ(Root->ComponentCount(), 2);

  delete C;  // freeing a component removes it from its owner
  EXPECT_EQ(Root->ComponentCount(), 1);
  EXPECT_EQ(Alive, 2);
  Root.reset();
  EXPECT_EQ(Alive, 0);
}

TEST(Component, NamesAreUniqueWithinTheOwnerIgnoringCase) {
  TComponent Root(nullptr);
  auto* A = new TComponent(&Root);
  auto* B = new TComponent(&Root);
  A->SetName("Grid1");
  EXPECT_THROW(B->SetName("GRID1"), Exception);
  EXPECT_EQ(B->Name(), "");
  EXPECT_THROW(B->SetName("1st"), Exception);
  B->SetName("Grid2");
  EXPECT_EQ(Root.FindComponent("grid2"), B);
  EXPECT_EQ(Root.FindComponent("Grid3"), nullptr);
  A->SetName("Grid1");  // its own name again is fine

  TComponent Other(nullptr);  // the same name under another owner is fine
  auto* C = new TComponent(&Other);
  EXPECT_NO_THROW(C->SetName("Grid1"));
}

TEST(Component, DestroyingStateIsVisibleToOwnedComponents) {
  bool SawDestroying = false;
  struct TProbe : TComponent {
    TProbe(TComponent* O, bool* Out) : TComponent(O), FOut(Out) {}
    ~TProbe() override { *FOut = Owner() == nullptr && Destroying(); }
    bool* FOut;
  };
  {
    TComponent Root(nullptr);
    new TProbe(&Root, &SawDestroying);
  }
  EXPECT_TRUE(SawDestroying);
}

// A scoped change puts back the value it found, so nested changes of one
// flag unwind in order, also when the scope is left by an exception.
TEST(ScopedChange, RestoresTheValueItFound) {
  bool Flag = false;
  {
    TScopedChange<bool> Outer(Flag, true);
    {
      TScopedChange<bool> Inner(Flag, true);
      EXPECT_TRUE(Flag);
    }
    EXPECT_TRUE(Flag);
    try {
      TScopedChange<bool> Failing(Flag, false);
      throw Exception("handler failed");
    } catch (const Exception&) {
    }
    EXPECT_TRUE(Flag);
  }
  EXPECT_FALSE(Flag);
}

}  // namespace
