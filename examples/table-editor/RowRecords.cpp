// Row layouts kept once each, the fingerprint of a row's fields, and a field
// written the way it stood.
#include "RowRecords.h"

#include <cstring>
#include <functional>

namespace {

// A layout's key: its line end, its field count, then one bit a field.
constexpr std::size_t CountAt = 1;
constexpr std::size_t BitsAt = CountAt + sizeof(std::uint64_t);

// splitmix64's finaliser: every bit of the input moves about half the bits of the output.
std::uint64_t Mix(std::uint64_t Z) {
  Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9;
  Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EB;
  return Z ^ (Z >> 31);
}

}  // namespace

TLineEnd LineEndOf(std::string_view Text) {
  if (Text == "\r\n") return TLineEnd::CRLF;
  if (Text == "\n") return TLineEnd::LF;
  if (Text == "\r") return TLineEnd::CR;
  return TLineEnd::None;
}

std::string_view LineEndText(TLineEnd End) {
  switch (End) {
    case TLineEnd::CRLF: return "\r\n";
    case TLineEnd::LF: return "\n";
    case TLineEnd::CR: return "\r";
    default: return {};
  }
}

void TFingerprint::Add(std::string_view Field) {
  FValue = Mix(FValue + std::hash<std::string_view>()(Field) + 0x9E3779B97F4A7C15);
}

std::uint32_t TRowLayouts::Find(const std::vector<bool>& Quoted, TLineEnd End) {
  const std::uint64_t Count = Quoted.size();
  FProbe.assign(BitsAt + (Quoted.size() + 7) / 8, '\0');
  FProbe[0] = char(End);
  std::memcpy(FProbe.data() + CountAt, &Count, sizeof Count);
  for (std::size_t I = 0; I < Quoted.size(); ++I)
    if (Quoted[I]) FProbe[BitsAt + I / 8] = char(FProbe[BitsAt + I / 8] | 1 << (I % 8));
  if (!FKeys.empty() && Key(FLast) == FProbe) return FLast;
  const auto [Found, Added] = FIndex.try_emplace(FProbe, std::uint32_t(FKeys.size()));
  if (Added) FKeys.push_back(&Found->first);
  FLast = Found->second;
  return FLast;
}

std::size_t TRowLayouts::Fields(std::uint32_t Layout) const {
  std::uint64_t Count;
  std::memcpy(&Count, Key(Layout).data() + CountAt, sizeof Count);
  return std::size_t(Count);
}

bool TRowLayouts::Quoted(std::uint32_t Layout, std::size_t Field) const {
  return Field < Fields(Layout) && (Key(Layout)[BitsAt + Field / 8] >> (Field % 8) & 1);
}

TLineEnd TRowLayouts::End(std::uint32_t Layout) const { return TLineEnd(Key(Layout)[0]); }

void AppendFieldAs(std::string& Out, std::string_view Field, bool Quoted) {
  if (!Quoted) {
    Out += Field;
    return;
  }
  Out += '"';
  for (std::size_t I = 0;;) {
    const std::size_t Q = Field.find('"', I);
    if (Q == std::string_view::npos) {
      Out += Field.substr(I);
      break;
    }
    Out += Field.substr(I, Q + 1 - I);
    Out += '"';
    I = Q + 1;
  }
  Out += '"';
}
