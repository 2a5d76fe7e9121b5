// What each row of a table file was, in 12 bytes a row rather than its
// bytes: the row's layout (how many fields, which of them stood in quotes,
// its line end), shared by every row laid out alike, and a fingerprint of its
// fields. While a row's cells have that fingerprint, writing them in that
// layout gives the row's bytes again: a field that stood in quotes is quoted,
// every quote inside doubled, and any other field is written as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum class TLineEnd : unsigned char { None, CRLF, LF, CR };

TLineEnd LineEndOf(std::string_view Text);
std::string_view LineEndText(TLineEnd End);

// Adds fields one after another into one number; field boundaries count, so
// "ab","" and "a","b" differ.
class TFingerprint {
public:
  void Add(std::string_view Field);
  std::uint64_t Value() const { return FValue; }

private:
  std::uint64_t FValue = 0;
};

// A row of the table as the document knows it.
class TRowRecord {
public:
  // A row the user made: nothing to keep.
  static TRowRecord New() { return TRowRecord(); }
  // A row as it was read or saved.
  static TRowRecord Kept(std::uint32_t Layout, std::uint64_t Fingerprint) {
    TRowRecord R;
    R.FLayout = Layout;
    R.FFingerprint[0] = std::uint32_t(Fingerprint);
    R.FFingerprint[1] = std::uint32_t(Fingerprint >> 32);
    return R;
  }
  // The same row once it may have come back after being removed: an undo
  // brings back rows exactly as it brings back a user's insert.
  TRowRecord Returned() const {
    TRowRecord R = *this;
    if (!IsNew()) R.FLayout |= ReturnedFlag;
    return R;
  }

  bool IsNew() const { return FLayout == NewLayout; }
  // Only as long as its cells are what the row held; once they differ, the
  // row is one the user made (it stood where a removed row stood, no more).
  bool IsReturned() const { return !IsNew() && (FLayout & ReturnedFlag); }
  std::uint32_t Layout() const { return FLayout & ~ReturnedFlag; }
  std::uint64_t Fingerprint() const { return std::uint64_t(FFingerprint[1]) << 32 | FFingerprint[0]; }

private:
  static constexpr std::uint32_t NewLayout = 0xFFFFFFFF;
  static constexpr std::uint32_t ReturnedFlag = 0x80000000;

  std::uint32_t FLayout = NewLayout;
  std::uint32_t FFingerprint[2] = {};  // in halves: 12 bytes a row, not 16
};

// The layouts of a file's rows, each kept once. Mostly every row of a file
// has the same one, so the last layout is asked first.
class TRowLayouts {
public:
  // The layout of a row of Quoted.size() fields, Quoted[I] telling whether
  // field I stood in quotes, ending in End.
  std::uint32_t Find(const std::vector<bool>& Quoted, TLineEnd End);

  std::size_t Fields(std::uint32_t Layout) const;
  bool Quoted(std::uint32_t Layout, std::size_t Field) const;
  TLineEnd End(std::uint32_t Layout) const;

private:
  const std::string& Key(std::uint32_t Layout) const { return *FKeys[Layout]; }

  std::unordered_map<std::string, std::uint32_t> FIndex;
  std::vector<const std::string*> FKeys;  // into FIndex, whose keys stay where they are
  std::string FProbe;                     // the key being looked up, its buffer reused
  std::uint32_t FLast = 0;
};

// Appends Field quoted (every quote inside doubled) or as it stands.
void AppendFieldAs(std::string& Out, std::string_view Field, bool Quoted);
