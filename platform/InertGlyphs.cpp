// Reading a font's layout tables (GSUB, GPOS, GDEF) far enough to tell which
// glyphs no lookup can act on. Every read is bounds-checked: a table that
// does not read as the format says makes the whole font unanalysable.
#include "InertGlyphs.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct TMalformed {};

// Big-endian reads at byte offsets of one table.
class TTable {
public:
  explicit TTable(const QByteArray& Bytes) : FBytes(Bytes.constData(), std::size_t(Bytes.size())) {}
  bool Empty() const { return FBytes.empty(); }
  std::uint16_t U16(std::size_t At) const {
    Need(At, 2);
    return std::uint16_t((Byte(At) << 8) | Byte(At + 1));
  }
  std::uint32_t U32(std::size_t At) const { return (std::uint32_t(U16(At)) << 16) | U16(At + 2); }
  std::string_view Tag(std::size_t At) const {
    Need(At, 4);
    return std::string_view(FBytes).substr(At, 4);
  }
  // The table's offset16 field at At, taken from Base; 0 stays 0 (none).
  std::size_t Offset(std::size_t Base, std::size_t At) const {
    const std::uint16_t O = U16(At);
    return O == 0 ? 0 : Base + O;
  }

private:
  unsigned Byte(std::size_t At) const { return static_cast<unsigned char>(FBytes[At]); }
  void Need(std::size_t At, std::size_t N) const {
    if (At > FBytes.size() || N > FBytes.size() - At) throw TMalformed{};
  }
  std::string FBytes;
};

// Features a left-to-right horizontal run never gets unless the text asks
// for them: kerning (off in every font the platform makes), vertical and
// right-to-left forms, and the optional typographic features. Fractions
// belong here because the characters that switch them on (the fraction and
// division slashes) are never measured by advances.
bool NeverApplied(std::string_view Tag) {
  static constexpr std::string_view Off[] = {
      "aalt", "afrc", "c2pc", "c2sc", "case", "cpct", "cpsp", "cswh", "dlig", "dnom", "expt", "falt", "frac",
      "fwid", "halt", "hist", "hkna", "hlig", "hngl", "hojo", "hwid", "ital", "jalt", "jp04", "jp78", "jp83",
      "jp90", "kern", "lnum", "mgrk", "nalt", "nlck", "numr", "onum", "ordn", "ornm", "palt", "pcap", "pkna",
      "pnum", "pwid", "qwid", "rtla", "rtlm", "ruby", "salt", "sinf", "smcp", "smpl", "subs", "sups", "swsh",
      "titl", "tnam", "tnum", "trad", "twid", "unic", "valt", "vert", "vhal", "vkna", "vkrn", "vpal", "vrt2",
      "vrtr", "zero"};
  if (std::find(std::begin(Off), std::end(Off), Tag) != std::end(Off)) return true;
  const bool Numbered = (Tag.substr(0, 2) == "ss" || Tag.substr(0, 2) == "cv") &&
                        std::isdigit(static_cast<unsigned char>(Tag[2])) && std::isdigit(static_cast<unsigned char>(Tag[3]));
  return Numbered;
}

// Visit(Glyph, CoverageIndex) for every glyph of the coverage table at At.
template <class F>
void ForEachCovered(const TTable& T, std::size_t At, F&& Visit) {
  if (At == 0) return;
  const int Format = T.U16(At), Count = T.U16(At + 2);
  for (int I = 0; I < Count; ++I) {
    if (Format == 1) {
      Visit(T.U16(At + 4 + std::size_t(I) * 2), I);
    } else if (Format == 2) {
      const std::size_t Range = At + 4 + std::size_t(I) * 6;
      const int First = T.U16(Range), Last = T.U16(Range + 2), Index = T.U16(Range + 4);
      for (int G = First; G <= Last; ++G) Visit(G, Index + (G - First));
    } else {
      throw TMalformed{};
    }
  }
}

// Visit(Glyph, Class) for every glyph the class definition at At lists.
template <class F>
void ForEachClassed(const TTable& T, std::size_t At, F&& Visit) {
  if (At == 0) return;
  const int Format = T.U16(At);
  if (Format == 1) {
    const int First = T.U16(At + 2), Count = T.U16(At + 4);
    for (int I = 0; I < Count; ++I) Visit(First + I, int(T.U16(At + 6 + std::size_t(I) * 2)));
  } else if (Format == 2) {
    const int Ranges = T.U16(At + 2);
    for (int I = 0; I < Ranges; ++I) {
      const std::size_t Range = At + 4 + std::size_t(I) * 6;
      const int Class = T.U16(Range + 4);
      for (int G = T.U16(Range); G <= T.U16(Range + 2); ++G) Visit(G, Class);
    }
  } else {
    throw TMalformed{};
  }
}

// The class of one glyph; 0 for a glyph the definition does not list.
int ClassOf(const TTable& T, std::size_t At, int Glyph) {
  if (At == 0) return 0;
  const int Format = T.U16(At);
  if (Format == 1) {
    const int First = T.U16(At + 2), Count = T.U16(At + 4);
    return Glyph >= First && Glyph < First + Count ? T.U16(At + 6 + std::size_t(Glyph - First) * 2) : 0;
  }
  if (Format != 2) throw TMalformed{};
  const int Ranges = T.U16(At + 2);
  for (int I = 0; I < Ranges; ++I) {
    const std::size_t Range = At + 4 + std::size_t(I) * 6;
    if (Glyph >= T.U16(Range) && Glyph <= T.U16(Range + 2)) return T.U16(Range + 4);
  }
  return 0;
}

// One layout table (GSUB or GPOS) and the set it narrows.
class TLookupReader {
public:
  TLookupReader(const TTable& Table, bool Substitution, TGlyphSet& Set)
      : T(Table), FSubstitution(Substitution), S(Set) {}

  void Run() {
    if (T.Empty()) return;
    const std::uint16_t Minor = T.U16(2);
    const std::size_t FeatureList = T.Offset(0, 6), LookupList = T.Offset(0, 8);
    if (LookupList == 0) return;
    const int LookupCount = T.U16(LookupList);
    std::vector<bool> Considered(std::size_t(LookupCount), false);
    // Feature variations swap in lookups under conditions: then every lookup counts.
    if (Minor >= 1 && T.U32(10) != 0) {
      Considered.assign(Considered.size(), true);
    } else if (FeatureList != 0) {
      const int FeatureCount = T.U16(FeatureList);
      for (int F = 0; F < FeatureCount; ++F) {
        const std::size_t Record = FeatureList + 2 + std::size_t(F) * 6;
        if (NeverApplied(T.Tag(Record))) continue;
        const std::size_t Feature = FeatureList + T.U16(Record + 4);
        const int Indices = T.U16(Feature + 2);
        for (int I = 0; I < Indices; ++I) {
          const int Lookup = T.U16(Feature + 4 + std::size_t(I) * 2);
          if (Lookup >= LookupCount) throw TMalformed{};
          Considered[std::size_t(Lookup)] = true;
        }
      }
    }
    for (int L = 0; L < LookupCount; ++L)
      if (Considered[std::size_t(L)]) Lookup(T.Offset(LookupList, LookupList + 2 + std::size_t(L) * 2));
  }

private:
  void Lookup(std::size_t At) {
    if (At == 0) return;
    const int Type = T.U16(At);
    const int Subtables = T.U16(At + 4);
    for (int I = 0; I < Subtables; ++I) Subtable(T.Offset(At, At + 6 + std::size_t(I) * 2), Type);
  }

  void Subtable(std::size_t At, int Type) {
    if (At == 0) return;
    const int Extension = FSubstitution ? 7 : 9;
    if (Type == Extension) {
      const int Real = T.U16(At + 2);
      if (Real == Extension) throw TMalformed{};
      return Subtable(At + T.U32(At + 4), Real);
    }
    const int Context = FSubstitution ? 5 : 7, Chained = FSubstitution ? 6 : 8;
    if (Type == Context) return SequenceContext(At);
    if (Type == Chained) return ChainedContext(At);
    if (FSubstitution && Type == 4) return Ligatures(At);
    if (FSubstitution && Type == 8) return ReverseChained(At);
    if (!FSubstitution && Type == 2) return Pairs(At);
    // Every other kind acts on each glyph of its first coverage.
    RemoveCovered(T.Offset(At, At + 2));
  }

  bool Has(int Glyph) const { return std::size_t(Glyph) < S.size() && S[std::size_t(Glyph)]; }

  bool Intersects(std::size_t Coverage) const {
    bool Any = false;
    ForEachCovered(T, Coverage, [&](int G, int) { Any = Any || Has(G); });
    return Any;
  }

  void RemoveCovered(std::size_t Coverage) {
    ForEachCovered(T, Coverage, [&](int G, int) {
      if (Has(G)) S[std::size_t(G)] = false;
    });
  }

  // The classes that some glyph of the set belongs to (class 0: a glyph of
  // the set that the definition does not list).
  std::vector<bool> ClassesPresent(std::size_t ClassDef) const {
    std::vector<bool> Present(1, false);
    TGlyphSet Listed(S.size(), false);
    ForEachClassed(T, ClassDef, [&](int G, int Class) {
      if (!Has(G)) return;
      Listed[std::size_t(G)] = true;
      if (std::size_t(Class) >= Present.size()) Present.resize(std::size_t(Class) + 1, false);
      Present[std::size_t(Class)] = true;
    });
    for (std::size_t G = 0; G < S.size() && !Present[0]; ++G)
      if (S[G] && !Listed[G]) Present[0] = true;
    return Present;
  }

  // Count glyph ids (or classes, with Present) at At, each of which the set can hold.
  bool AllPossible(std::size_t At, int Count, const std::vector<bool>* Present) const {
    for (int I = 0; I < Count; ++I) {
      const int V = T.U16(At + std::size_t(I) * 2);
      const bool Possible = Present ? std::size_t(V) < Present->size() && (*Present)[std::size_t(V)] : Has(V);
      if (!Possible) return false;
    }
    return true;
  }

  bool AllCoveragesIntersect(std::size_t Base, std::size_t At, int Count) const {
    for (int I = 0; I < Count; ++I)
      if (!Intersects(T.Offset(Base, At + std::size_t(I) * 2))) return false;
    return true;
  }

  // For each glyph of the set in the coverage at CoverageAt: if any rule of
  // its rule set (an offset16 array at SetsAt, by coverage index or by the
  // glyph's class) can fire, the glyph leaves the set.
  template <class CanFire>
  void RuleSets(std::size_t At, std::size_t SetsAt, std::size_t ClassDef, bool ByClass, CanFire&& RuleCanFire) {
    const int SetCount = T.U16(SetsAt);
    std::vector<int> Leaving;
    ForEachCovered(T, T.Offset(At, At + 2), [&](int G, int Index) {
      if (!Has(G)) return;
      const int Which = ByClass ? ClassOf(T, ClassDef, G) : Index;
      if (Which >= SetCount) return;
      const std::size_t Set = T.Offset(At, SetsAt + 2 + std::size_t(Which) * 2);
      if (Set == 0) return;
      const int Rules = T.U16(Set);
      for (int R = 0; R < Rules; ++R)
        if (RuleCanFire(Set + T.U16(Set + 2 + std::size_t(R) * 2))) return Leaving.push_back(G);
    });
    for (int G : Leaving) S[std::size_t(G)] = false;
  }

  // --- Rule families ---------------------------------------------------------

  void SequenceContext(std::size_t At) {
    const int Format = T.U16(At);
    if (Format == 3) {
      const int Glyphs = T.U16(At + 2);
      if (Glyphs > 0 && AllCoveragesIntersect(At, At + 6, Glyphs)) RemoveCovered(T.Offset(At, At + 6));
      return;
    }
    if (Format != 1 && Format != 2) throw TMalformed{};
    const bool ByClass = Format == 2;
    const std::size_t ClassDef = ByClass ? T.Offset(At, At + 4) : 0;
    const std::vector<bool> Present = ByClass ? ClassesPresent(ClassDef) : std::vector<bool>{};
    RuleSets(At, At + (ByClass ? 6 : 4), ClassDef, ByClass, [&](std::size_t Rule) {
      const int Glyphs = T.U16(Rule);
      return AllPossible(Rule + 4, Glyphs - 1, ByClass ? &Present : nullptr);
    });
  }

  void ChainedContext(std::size_t At) {
    const int Format = T.U16(At);
    if (Format == 3) {
      std::size_t P = At + 2;
      bool Possible = true;
      std::size_t FirstInput = 0;
      for (int Part = 0; Part < 3; ++Part) {  // backtrack, input, lookahead
        const int Count = T.U16(P);
        if (Part == 1 && Count > 0) FirstInput = T.Offset(At, P + 2);
        Possible = Possible && AllCoveragesIntersect(At, P + 2, Count);
        P += 2 + std::size_t(Count) * 2;
      }
      if (Possible) RemoveCovered(FirstInput);
      return;
    }
    if (Format != 1 && Format != 2) throw TMalformed{};
    const bool ByClass = Format == 2;
    std::vector<bool> Present[3];
    std::size_t InputClassDef = 0;
    if (ByClass) {
      for (int Part = 0; Part < 3; ++Part) Present[Part] = ClassesPresent(T.Offset(At, At + 4 + std::size_t(Part) * 2));
      InputClassDef = T.Offset(At, At + 6);
    }
    RuleSets(At, At + (ByClass ? 10 : 4), InputClassDef, ByClass, [&](std::size_t Rule) {
      std::size_t P = Rule;
      for (int Part = 0; Part < 3; ++Part) {
        const int Count = T.U16(P) - (Part == 1 ? 1 : 0);  // the first input is the covered glyph
        if (Count < 0) throw TMalformed{};
        if (!AllPossible(P + 2, Count, ByClass ? &Present[Part] : nullptr)) return false;
        P += 2 + std::size_t(Count) * 2;
      }
      return true;
    });
  }

  void Ligatures(std::size_t At) {
    RuleSets(At, At + 4, 0, false, [&](std::size_t Ligature) {
      return AllPossible(Ligature + 4, T.U16(Ligature + 2) - 1, nullptr);
    });
  }

  void ReverseChained(std::size_t At) {
    std::size_t P = At + 4;
    const int Backtrack = T.U16(P);
    bool Possible = AllCoveragesIntersect(At, P + 2, Backtrack);
    P += 2 + std::size_t(Backtrack) * 2;
    Possible = Possible && AllCoveragesIntersect(At, P + 2, T.U16(P));
    if (Possible) RemoveCovered(T.Offset(At, At + 2));
  }

  // A pair acts on its first glyph when the second can follow it.
  void Pairs(std::size_t At) {
    const int Format = T.U16(At);
    if (Format == 2) {
      const std::vector<bool> Second = ClassesPresent(T.Offset(At, At + 10));
      if (std::find(Second.begin(), Second.end(), true) != Second.end()) RemoveCovered(T.Offset(At, At + 2));
      return;
    }
    if (Format != 1) throw TMalformed{};
    const int RecordSize = 2 + 2 * (std::popcount(unsigned(T.U16(At + 4) & 0xFF)) +
                                    std::popcount(unsigned(T.U16(At + 6) & 0xFF)));
    const int SetCount = T.U16(At + 8);
    std::vector<int> Leaving;
    ForEachCovered(T, T.Offset(At, At + 2), [&](int G, int Index) {
      if (!Has(G) || Index >= SetCount) return;
      const std::size_t Set = T.Offset(At, At + 10 + std::size_t(Index) * 2);
      if (Set == 0) return;
      const int Pairs = T.U16(Set);
      for (int I = 0; I < Pairs; ++I)
        if (Has(T.U16(Set + 2 + std::size_t(I) * std::size_t(RecordSize)))) return Leaving.push_back(G);
    });
    for (int G : Leaving) S[std::size_t(G)] = false;
  }

  const TTable& T;
  bool FSubstitution;
  TGlyphSet& S;
};

// Marks (glyph class 3) attach to what precedes them; none is measured alone.
void RemoveMarks(const TTable& GDEF, TGlyphSet& S) {
  if (GDEF.Empty()) return;
  ForEachClassed(GDEF, GDEF.Offset(0, 4), [&](int G, int Class) {
    if (Class == 3 && std::size_t(G) < S.size()) S[std::size_t(G)] = false;
  });
}

}  // namespace

std::optional<TGlyphSet> InertGlyphs(const TFontTableSource& Table, TGlyphSet Candidates) {
  for (const char* Apple : {"morx", "mort", "kerx", "trak"})
    if (!Table(Apple).isEmpty()) return std::nullopt;
  try {
    RemoveMarks(TTable(Table("GDEF")), Candidates);
    const TTable Substitutions(Table("GSUB")), Positions(Table("GPOS"));
    TLookupReader(Substitutions, true, Candidates).Run();
    TLookupReader(Positions, false, Candidates).Run();
  } catch (const TMalformed&) {
    return std::nullopt;
  }
  return Candidates;
}
