// The undo history as a value of its own, without a grid: the steps an
// action records and their order, nested actions, merging, the replays that
// move entries from side to side, the limit in actions, the memory ceiling
// and the ceiling of program writes (both passed in small), and the marks of
// the program's writes with the rows they move with.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "UndoHistory.h"

namespace {

const char* KindName(TUndoStep::TKind Kind) {
  switch (Kind) {
    case TUndoStep::UserText: return "user";
    case TUndoStep::CodeText: return "code";
    case TUndoStep::InsertRow: return "insert";
    case TUndoStep::DeleteRow: return "delete";
    case TUndoStep::AppendRow: return "append";
    case TUndoStep::DropLastRow: return "drop";
    case TUndoStep::ProgramWrite: return "program";
    case TUndoStep::RestoreRow: return "restore";
    case TUndoStep::ReorderRows: return "reorder";
  }
  return "?";
}

// An entry's steps as they replay, the last recorded first.
std::vector<std::string> Steps(const TUndoEntry& Entry) {
  std::vector<std::string> Out;
  Entry.VisitBackwards([&](const TUndoStep& S) {
    std::string Line = std::string(KindName(S.Kind)) + " " + std::to_string(S.Column) + "," + std::to_string(S.Row);
    if (S.Kind == TUndoStep::ProgramWrite)
      Line += " @" + std::to_string(S.When);
    else if (!S.Text.empty())
      Line += " '" + S.Text + "'";
    Out.push_back(Line);
    return true;
  });
  return Out;
}

// One action of a single write of (Column, Row) that replaced Old.
void Write(TUndoHistory& H, int Column, int Row, const std::string& Old, TUndoMerge Merge = {}) {
  TUndoAction Action(H, {}, Merge);
  H.Record(TUndoStep::UserText, Column, Row, Old);
}

// Takes the last entry back as the grid would: what the replay replaces
// goes to the other side.
TUndoEntry Replay(TUndoHistory& H, bool Back, const std::string& Replaced = "replaced") {
  TUndoEntry E = Back ? H.TakeUndo() : H.TakeRedo();
  H.BeginReplay(E.Place, Back);
  E.VisitBackwards([&](const TUndoStep& S) {
    H.Record(S.Kind, S.Column, S.Row, Replaced);
    return true;
  });
  H.EndReplay();
  return E;
}

// A data source's record of a removed row stays with its entry, counted in
// its bytes, and comes back with its step wherever the entry goes.
TEST(UndoHistory, ARemovedRowsRecordTravelsWithItsEntry) {
  struct TRecord final : TRemovedRow {
    std::size_t Bytes() const override { return 1000; }
  };
  TUndoHistory H(10);
  {
    TUndoAction Action(H, {});
    H.RecordRestore(7, std::make_unique<TRecord>());
    H.RecordRestore(8, nullptr);  // a source that keeps no record: nothing to bring back
  }
  EXPECT_GE(H.Bytes(), 1000u);
  TUndoEntry E = H.TakeUndo();
  const TUndoEntry Moved = std::move(E);
  std::vector<const TRemovedRow*> Records;
  Moved.VisitBackwards([&](const TUndoStep& S) {
    Records.push_back(S.Removed);
    return true;
  });
  EXPECT_EQ(Steps(Moved), (std::vector<std::string>{"restore 0,7"}));
  ASSERT_EQ(Records.size(), 1u);
  EXPECT_EQ(Records[0]->Bytes(), 1000u);
}

TEST(UndoHistory, AnActionsStepsReplayLastFirstWithTheirTexts) {
  TUndoHistory H(10);
  EXPECT_FALSE(H.Recording());
  {
    TUndoAction Outer(H, {1, 2, 3, 4, {1, 2, 3, 4}});
    H.Record(TUndoStep::UserText, 0, 0, "a");
    H.Record(TUndoStep::UserText, 0, 0, "written again");  // the text from before the action is kept
    {
      TUndoAction Nested(H, {});  // part of the outer action
      H.Record(TUndoStep::CodeText, 1, 0, std::string(300, 'x'));
      H.Record(TUndoStep::DeleteRow, -1, 5);
    }
    EXPECT_TRUE(H.Recording());
    H.Record(TUndoStep::UserText, 0, 0, "not in a row with the first");
    H.Record(TUndoStep::UserText, 2, 1);
  }
  { TUndoAction NothingChanged(H, {}); }
  EXPECT_FALSE(H.Recording());
  ASSERT_EQ(H.UndoCount(), 1u);
  ASSERT_TRUE(H.CanUndo());
  const TUndoEntry E = H.TakeUndo();
  EXPECT_EQ(Steps(E), (std::vector<std::string>{"user 2,1", "user 0,0 'not in a row with the first'", "delete -1,5",
                                                "code 1,0 '" + std::string(300, 'x') + "'", "user 0,0 'a'"}));
  EXPECT_EQ(E.Place.Col, 1);
  EXPECT_EQ(E.Place.Selection, Rect(1, 2, 3, 4));
  EXPECT_EQ(H.Bytes(), 0u) << "what was taken is no longer held";
  EXPECT_GE(E.Bytes(), 5 * 16 + 300u);
}

// Steps added one by one replay as they were added, last first, however
// the entry packs them: blocks of cells row by row through columns whose
// IDs follow each other (one wide, several wide, broken off by a jump, by
// another kind, by a row change or a program's mark between), texts of 255
// bytes and more among short and empty ones, the int range's last columns
// and rows. A block of short texts costs a byte a cell beside its texts.
TEST(UndoEntry, StepsReplayAsAddedWhateverRunsTheyForm) {
  std::mt19937 Random(21);
  for (int Round = 0; Round < 200; ++Round) {
    TUndoEntry E;
    std::vector<std::string> Added;
    int Column = int(Random() % 5), Row = int(Random() % 5);
    if (Round % 10 == 0) Column = INT_MAX - 3, Row = INT_MAX - 3;
    const int Width = 1 + int(Random() % 4);
    int InRow = 0;
    for (int Step = 0; Step < 60; ++Step) {
      const unsigned Jump = Random() % 40;
      auto Kind = Random() % 15 == 0 ? TUndoStep::CodeText : TUndoStep::UserText;
      if (Jump == 0) {
        Column = int(Random() % 8);
        InRow = 0;
      } else if (Jump == 1) {
        const auto When = std::uint64_t(Random() % 1000);
        E.AddProgramWrite(Column, Row, When);
        Added.push_back("program " + std::to_string(Column) + "," + std::to_string(Row) + " @" + std::to_string(When));
        continue;
      } else if (Jump == 2) {
        E.Add(TUndoStep::DeleteRow, -1, Row, "");
        Added.push_back("delete -1," + std::to_string(Row));
        continue;
      }
      const std::size_t Length = Random() % 20 == 0 ? 255 + Random() % 300 : Random() % 6;
      const std::string Text(Length, char('a' + Random() % 26));
      E.Add(Kind, Column, Row, Text);
      EXPECT_TRUE(E.LastIs(Kind, Column, Row));
      Added.push_back(std::string(KindName(Kind)) + " " + std::to_string(Column) + "," + std::to_string(Row) +
                      (Text.empty() ? "" : " '" + Text + "'"));
      // The next cell of a block: right, or the next row's first.
      if (++InRow < Width && Column < INT_MAX) {
        ++Column;
      } else if (Row < INT_MAX) {
        Column -= InRow - 1;
        ++Row;
        InRow = 0;
      }
    }
    ASSERT_EQ(Steps(E), std::vector<std::string>(Added.rbegin(), Added.rend())) << "round " << Round;
  }
  TUndoEntry Block;
  std::size_t Texts = 0;
  for (int R = 0; R < 1000; ++R)
    for (int C = 0; C < 10; ++C) {
      const std::string Text = "r" + std::to_string(R) + "c" + std::to_string(C);
      Block.Add(TUndoStep::UserText, C, R, Text);
      Texts += Text.size();
    }
  Block.ReleaseSpareRoom();
  EXPECT_LE(Block.Bytes(), Texts + 10'000 + 16 + 64);
}

// An undo's replay goes to the redo side and back; a new action forgets
// the redo side; nothing replays while an action is under way.
TEST(UndoHistory, ReplaysMoveEntriesFromSideToSide) {
  TUndoHistory H(10);
  Write(H, 0, 0, "first");
  Write(H, 0, 1, "second");
  EXPECT_EQ(Steps(Replay(H, true, "s")), std::vector<std::string>{"user 0,1 'second'"});
  EXPECT_EQ(H.UndoCount(), 1u);
  ASSERT_EQ(H.RedoCount(), 1u);
  EXPECT_EQ(Steps(Replay(H, false)), std::vector<std::string>{"user 0,1 's'"});
  EXPECT_EQ(H.UndoCount(), 2u);
  EXPECT_FALSE(H.CanRedo());
  Replay(H, true);
  Replay(H, true);
  EXPECT_FALSE(H.CanUndo());
  EXPECT_EQ(H.RedoCount(), 2u);
  {
    TUndoAction Action(H, {});
    EXPECT_FALSE(H.CanRedo()) << "not during an action";
    H.Record(TUndoStep::UserText, 5, 5);
  }
  EXPECT_EQ(H.RedoCount(), 0u) << "a new action: what the redo side held no longer follows";
  EXPECT_EQ(H.UndoCount(), 1u);
  // A replay that changed nothing (the program wrote every cell since) is
  // still one step to redo: the keys go through the actions in turn.
  TUndoEntry E = H.TakeUndo();
  H.BeginReplay(E.Place, true);
  H.EndReplay();
  EXPECT_FALSE(H.CanUndo());
  EXPECT_EQ(H.RedoCount(), 1u);
  EXPECT_EQ(Steps(Replay(H, false)), std::vector<std::string>{});
  EXPECT_EQ(H.UndoCount(), 1u);
}

// Typing into one cell, and one editor session, join while nothing else
// happens between; another cell, another session, a move (EndMerging), a
// replay, the program's write of that cell or an action alone start anew.
TEST(UndoHistory, TypingAndEditorSessionsJoin) {
  TUndoHistory H(10);
  const TUndoMerge Cell{TUndoMerge::Typing, 3, 4};
  Write(H, 3, 4, "before", Cell);
  Write(H, 3, 4, "b", Cell);
  Write(H, 3, 4, "bc", Cell);
  EXPECT_EQ(H.UndoCount(), 1u);
  Write(H, 3, 5, "other", {TUndoMerge::Typing, 3, 5});
  EXPECT_EQ(H.UndoCount(), 2u);
  H.EndMerging();
  Write(H, 3, 5, "x", {TUndoMerge::Typing, 3, 5});
  EXPECT_EQ(H.UndoCount(), 3u);
  Write(H, 3, 5, "y");
  Write(H, 3, 5, "z");
  EXPECT_EQ(H.UndoCount(), 5u) << "actions alone never join";
  Write(H, 0, 0, "e", {TUndoMerge::Editor, 0, 0, 7});
  Write(H, 0, 0, "ed", {TUndoMerge::Editor, 0, 0, 7});
  Write(H, 0, 0, "f", {TUndoMerge::Editor, 0, 0, 8});
  EXPECT_EQ(H.UndoCount(), 7u);
  Replay(H, true);
  Replay(H, false);
  Write(H, 0, 0, "g", {TUndoMerge::Editor, 0, 0, 8});
  EXPECT_EQ(H.UndoCount(), 8u) << "a replay between";
  H.ProgramWrote(9, 9);  // another cell
  Write(H, 0, 0, "gh", {TUndoMerge::Editor, 0, 0, 8});
  EXPECT_EQ(H.UndoCount(), 8u);
  H.ProgramWrote(0, 0);  // the session's cell: its text is the next one to take back
  Write(H, 0, 0, "P", {TUndoMerge::Editor, 0, 0, 8});
  EXPECT_EQ(H.UndoCount(), 9u);
  EXPECT_EQ(Steps(H.TakeUndo()), std::vector<std::string>{"user 0,0 'P'"});
  while (H.UndoCount() > 1) H.TakeUndo();
  EXPECT_EQ(Steps(H.TakeUndo()), std::vector<std::string>{"user 3,4 'before'"}) << "the first keystroke's text";
}

// At most Limit actions on each side, the oldest going first; a lower limit
// forgets at once; 0 (and a negative limit) keeps and records nothing.
TEST(UndoHistory, TheLimitKeepsTheLatestActions) {
  TUndoHistory H(3);
  for (int I = 0; I < 5; ++I) Write(H, 0, I, std::to_string(I));
  ASSERT_EQ(H.UndoCount(), 3u);
  for (int I = 0; I < 3; ++I) Replay(H, true);
  EXPECT_EQ(H.RedoCount(), 3u);
  H.SetLimit(2);
  EXPECT_EQ(H.RedoCount(), 2u);
  EXPECT_EQ(Steps(Replay(H, false)), std::vector<std::string>{"user 0,2 'replaced'"});
  EXPECT_EQ(Steps(Replay(H, false)), std::vector<std::string>{"user 0,3 'replaced'"});
  EXPECT_FALSE(H.CanRedo()) << "the farthest redo went";
  H.SetLimit(-4);
  EXPECT_EQ(H.Limit(), 0);
  EXPECT_FALSE(H.CanUndo() || H.CanRedo());
  Write(H, 0, 0, "kept nowhere");
  EXPECT_FALSE(H.CanUndo());
  EXPECT_EQ(H.Bytes(), 0u);
  EXPECT_EQ(TUndoHistory(-1).Limit(), 0);
}

// The memory ceiling, passed in small: the oldest actions go once the texts
// pass it, by count of bytes on each side; the latest action of a side stays
// however large.
TEST(UndoHistory, TheMemoryCeilingDropsTheOldestActions) {
  TUndoHistory H(100, 1000);
  EXPECT_EQ(H.MemoryLimit(), 1000u);
  EXPECT_EQ(TUndoHistory(100).MemoryLimit(), GridLimits::UndoMemory);
  TUndoEntry Sample;
  Sample.Add(TUndoStep::UserText, 0, 0, std::string(200, 'a'));
  for (int I = 0; I < 10; ++I) Write(H, 0, I, std::string(200, char('a' + I)));
  EXPECT_LE(H.Bytes(), 1000u);
  EXPECT_EQ(H.UndoCount(), 1000 / Sample.Bytes()) << "as many as fit";
  EXPECT_EQ(Steps(H.TakeUndo()), std::vector<std::string>{"user 0,9 '" + std::string(200, 'j') + "'"});
  Write(H, 0, 99, std::string(5000, 'z'));
  EXPECT_EQ(H.UndoCount(), 1u);
  EXPECT_GT(H.Bytes(), 5000u) << "the latest stays undoable";
  const TUndoEntry Big = Replay(H, true, std::string(4000, 'r'));
  EXPECT_EQ(Steps(Big), std::vector<std::string>{"user 0,99 '" + std::string(5000, 'z') + "'"});
  EXPECT_EQ(H.RedoCount(), 1u);
  EXPECT_GT(H.Bytes(), 4000u);
  H.Clear();
  EXPECT_EQ(H.Bytes(), 0u);
}

// A program's write outranks the entries before it; the marks move with
// the user's rows and come back with a deleted row; nothing is noted while
// there is nothing to undo; past the ceiling the stale marks go first, then
// the history.
// A reorder of the first rows (a sort, its undo) takes their marks along;
// rows past it keep theirs.
TEST(UndoHistory, TheProgramsWriteMarksGoWithReorderedRows) {
  TUndoHistory H(10);
  Write(H, 0, 0, "old");
  H.ProgramWrote(2, 1);
  H.ProgramWrote(2, 9);
  H.RowsReordered({2, 0, 1});
  EXPECT_TRUE(H.ProgramWroteSince(2, 0, 0));
  EXPECT_FALSE(H.ProgramWroteSince(2, 1, 0));
  EXPECT_TRUE(H.ProgramWroteSince(2, 9, 0));
  H.RowsReordered({1, 2, 0});
  EXPECT_TRUE(H.ProgramWroteSince(2, 1, 0));
  EXPECT_FALSE(H.ProgramWroteSince(2, 0, 0));
}

TEST(UndoHistory, TheProgramsWritesOutrankOlderEntries) {
  TUndoHistory H(10, GridLimits::UndoMemory, 3);
  EXPECT_EQ(H.ProgramWritesLimit(), 3u);
  H.ProgramWrote(0, 0);  // nothing to undo: nothing noted
  Write(H, 0, 0, "old");
  const std::uint64_t Before = H.TakeUndo().Stamp;
  EXPECT_FALSE(H.ProgramWroteSince(0, 0, 0));

  Write(H, 0, 0, "old");
  H.ProgramWrote(0, 5);
  H.ProgramWrote(1, 7);
  EXPECT_TRUE(H.ProgramWroteSince(0, 5, Before));
  H.RowsMoved(5, 1);  // a row inserted at 5
  EXPECT_FALSE(H.ProgramWroteSince(0, 5, Before));
  EXPECT_TRUE(H.ProgramWroteSince(0, 6, Before));
  EXPECT_TRUE(H.ProgramWroteSince(1, 8, Before));
  {
    TUndoAction DeleteRow6(H, {});
    H.RecordProgramWrite(0, 6);
    H.RecordProgramWrite(1, 6);  // not written by the program: nothing
    H.Record(TUndoStep::InsertRow, -1, 6);
    H.RowsMoved(6, -1);
  }
  EXPECT_FALSE(H.ProgramWroteSince(0, 6, Before));
  EXPECT_TRUE(H.ProgramWroteSince(1, 7, Before)) << "the row below moved up";
  const TUndoEntry E = H.TakeUndo();
  const std::vector<std::string> S = Steps(E);
  ASSERT_EQ(S.size(), 2u);
  EXPECT_EQ(S[0], "insert -1,6");
  EXPECT_EQ(S[1].substr(0, 12), "program 0,6 ");
  E.VisitBackwards([&](const TUndoStep& Step) {
    if (Step.Kind == TUndoStep::ProgramWrite) H.RestoreProgramWrite(Step.Column, Step.Row, Step.When);
    return true;
  });
  EXPECT_TRUE(H.ProgramWroteSince(0, 6, Before)) << "the mark came back with its time";
  EXPECT_FALSE(H.ProgramWroteSince(0, 6, E.Stamp)) << "older than the deletion";

  const unsigned Clears = H.Clears();
  H.ProgramWrote(2, 0);
  ASSERT_TRUE(H.CanUndo());
  H.ProgramWrote(2, 1);  // a fourth mark, none of them stale
  EXPECT_FALSE(H.CanUndo());
  EXPECT_EQ(H.Clears(), Clears + 1);
  EXPECT_FALSE(H.ProgramWroteSince(2, 0, 0));

  // Marks older than every entry outrank none: they go before the history.
  TUndoHistory One(1, GridLimits::UndoMemory, 3);
  Write(One, 0, 0, "a");
  for (int R = 0; R < 3; ++R) One.ProgramWrote(1, R);
  Write(One, 0, 1, "b");  // the only entry now, newer than the marks
  One.ProgramWrote(1, 3);
  EXPECT_TRUE(One.CanUndo());
  EXPECT_FALSE(One.ProgramWroteSince(1, 0, 0));
  EXPECT_TRUE(One.ProgramWroteSince(1, 3, 0));
}

// An edit behind the grid's back forgets everything, an action under way
// too; with nothing to forget it changes nothing.
TEST(UndoHistory, EditsBehindItsBackForgetEverything) {
  TUndoHistory H(10);
  const unsigned Clears = H.Clears();
  H.CellsEditedOutside();
  EXPECT_EQ(H.Clears(), Clears);
  Write(H, 0, 0, "a");
  Write(H, 0, 1, "b");
  Replay(H, true);
  H.CellsEditedOutside();
  EXPECT_FALSE(H.CanUndo() || H.CanRedo());
  {
    TUndoAction Action(H, {});
    H.Record(TUndoStep::UserText, 0, 0, "c");
    H.CellsEditedOutside();
    EXPECT_FALSE(H.Recording());
    H.Record(TUndoStep::UserText, 0, 1, "d");
  }
  EXPECT_FALSE(H.CanUndo());
  Write(H, 0, 0, "the next action records again");
  EXPECT_TRUE(H.CanUndo());
}

}  // namespace
