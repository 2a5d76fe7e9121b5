// TFont: change notices, the Height/Size relation, Assign and IsEqual, and
// the Qt font that draws it.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>

#include <functional>
#include <string>

#include "Graphics.h"

namespace {

// Counts the notices a font raises.
struct TNoticeCounter {
  // The handler captures the counter's own address, so a counter must not be copied or moved while
  // the font can still raise notices. It also replaces whatever OnChange handler the font held
  // before.
  explicit TNoticeCounter(TFont& F) {
    F.OnChange = [this, &F](TObject* Sender) {
      EXPECT_EQ(Sender, &F);
      ++Count;
    };
  }
  int Count = 0;
};

// Height and Size must agree here: 12 * 72 / 96 = 9. The SetSame values in the setter table below
// repeat these defaults, so a default changed in TFont has to be changed in both places.
TEST(Font, Defaults) {
  TFont F;
  EXPECT_EQ(F.Name(), "DejaVu Sans");
  EXPECT_EQ(F.Height(), -12);
  EXPECT_EQ(F.Size(), 9);
  EXPECT_EQ(F.Color(), clWindowText);
  EXPECT_TRUE(F.Style().Empty());
  EXPECT_EQ(F.CharSet(), DEFAULT_CHARSET);
  EXPECT_EQ(F.Pitch(), fpDefault);
  EXPECT_EQ(F.PixelsPerInch(), 96);
  EXPECT_EQ(F.Orientation(), 0);
  EXPECT_EQ(F.Quality(), fqDefault);
}

struct TSetterCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the table and use
  // only letters, digits and underscores.
  const char* Name;
  friend void PrintTo(const TSetterCase& C, std::ostream* OS) { *OS << C.Name; }
  std::function<void(TFont&)> SetNew;   // a value the default font does not hold
  std::function<void(TFont&)> SetSame;  // the value the default font holds
};

class FontSetters : public ::testing::TestWithParam<TSetterCase> {};

// The order of the steps matters: SetSame has to run while the font still holds its defaults. The
// second SetNew then shows that a setter compares with the current value and not with the default
// one.
TEST_P(FontSetters, NotifyOncePerChangeAndNeverForTheSameValue) {
  const TSetterCase& C = GetParam();
  TFont F;
  TNoticeCounter Notices(F);
  C.SetSame(F);
  EXPECT_EQ(Notices.Count, 0) << "unchanged value";
  C.SetNew(F);
  EXPECT_EQ(Notices.Count, 1) << "changed value";
  C.SetNew(F);
  EXPECT_EQ(Notices.Count, 1) << "the new value again";
  EXPECT_FALSE(F.IsEqual(TFont())) << "the change is visible to IsEqual";
}

// SetNew must lead to a state that differs from the default after conversion too. Size 14 gives
// -14 * 96 / 72 = -18.67, stored as Height -19, while Size 9 gives exactly -12 and so counts as no
// change. The last argument turns each case's Name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    Attributes, FontSetters,
    ::testing::Values(
        TSetterCase{"Name", [](TFont& F) { F.SetName("DejaVu Serif"); }, [](TFont& F) { F.SetName("DejaVu Sans"); }},
        TSetterCase{"Height", [](TFont& F) { F.SetHeight(-20); }, [](TFont& F) { F.SetHeight(-12); }},
        TSetterCase{"Size", [](TFont& F) { F.SetSize(14); }, [](TFont& F) { F.SetSize(9); }},
        TSetterCase{"Color", [](TFont& F) { F.SetColor(clRed); }, [](TFont& F) { F.SetColor(clWindowText); }},
        TSetterCase{"Style", [](TFont& F) { F.SetStyle({fsBold, fsUnderline}); }, [](TFont& F) { F.SetStyle({}); }},
        TSetterCase{"CharSet", [](TFont& F) { F.SetCharSet(ANSI_CHARSET); },
                    [](TFont& F) { F.SetCharSet(DEFAULT_CHARSET); }},
        TSetterCase{"Pitch", [](TFont& F) { F.SetPitch(fpFixed); }, [](TFont& F) { F.SetPitch(fpDefault); }},
        TSetterCase{"PixelsPerInch", [](TFont& F) { F.SetPixelsPerInch(120); },
                    [](TFont& F) { F.SetPixelsPerInch(96); }},
        TSetterCase{"Orientation", [](TFont& F) { F.SetOrientation(900); }, [](TFont& F) { F.SetOrientation(0); }},
        TSetterCase{"Quality", [](TFont& F) { F.SetQuality(fqNonAntialiased); },
                    [](TFont& F) { F.SetQuality(fqDefault); }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Height = -Size * PPI / 72 and Size = -Height * 72 / PPI, each rounded half
// away from zero.
TEST(Font, HeightAndSizeAreOneQuantity) {
  // Worked rows at 96 PPI: Size 10 gives -13.33, so -13; Size 11 gives -14.67, so -15; Size 8
  // gives -10.67, so -11. The sign flips in both directions, so Size -12 becomes Height 16.
  struct {
    int PPI, Size, Height;
  } FromSize[] = {{96, 9, -12}, {96, 10, -13}, {96, 11, -15}, {96, 8, -11}, {120, 9, -15}, {144, 9, -18}, {72, 9, -9},
                  {96, -12, 16}, {96, 0, 0}};
  for (auto C : FromSize) {
    TFont F;
    // The density goes first because SetSize converts with the density in force, and a later
    // change of density would leave the Height as it was.
    F.SetPixelsPerInch(C.PPI);
    F.SetSize(C.Size);
    EXPECT_EQ(F.Height(), C.Height) << "Size " << C.Size << " at " << C.PPI;
  }
  // Height -13 gives 9.75 and so Size 10, -11 gives 8.25 and so 8. Height -14 gives exactly 10.5,
  // the tie that shows rounding away from zero, to 11.
  struct {
    int PPI, Height, Size;
  } FromHeight[] = {{96, -12, 9}, {96, -13, 10}, {96, -11, 8}, {96, -14, 11}, {120, -15, 9}, {96, 16, -12}, {96, 0, 0}};
  for (auto C : FromHeight) {
    TFont F;
    F.SetPixelsPerInch(C.PPI);
    F.SetHeight(C.Height);
    EXPECT_EQ(F.Size(), C.Size) << "Height " << C.Height << " at " << C.PPI;
  }
}

TEST(Font, DensityChangeKeepsTheHeight) {
  TFont F;
  // Height is the stored side of the pair, so only the derived Size moves: 12 * 72 / 192 = 4.5.
  F.SetPixelsPerInch(192);
  EXPECT_EQ(F.Height(), -12);
  EXPECT_EQ(F.Size(), 5);  // 4.5 rounds away from zero
  EXPECT_THROW(F.SetPixelsPerInch(0), Exception);
  EXPECT_THROW(F.SetPixelsPerInch(-96), Exception);
  // A rejected density must leave the old one in place, so the check for zero and negative values
  // has to come before the value is stored.
  EXPECT_EQ(F.PixelsPerInch(), 192);
}

TEST(Font, SetSizeWithTheSameHeightRaisesNothing) {
  TFont F;
  TNoticeCounter Notices(F);
  F.SetSize(9);  // already -12
  F.SetHeight(-12);
  EXPECT_EQ(Notices.Count, 0);
}

TEST(Font, AssignCopiesEveryAttributeWithOneNotice) {
  // The values set here all differ from the defaults, so an attribute that Assign left out would
  // show up in Target as a default value.
  TFont Source;
  Source.SetName("DejaVu Sans Mono");
  Source.SetHeight(-17);
  Source.SetColor(clNavy);
  Source.SetStyle({fsItalic, fsStrikeOut});
  Source.SetCharSet(ANSI_CHARSET);
  Source.SetPitch(fpFixed);
  Source.SetPixelsPerInch(144);
  Source.SetOrientation(450);
  Source.SetQuality(fqProof);

  TFont Target;
  TNoticeCounter Notices(Target);
  Target.Assign(&Source);
  // Nine attributes change, yet the listener hears of it once, so Assign cannot simply call the
  // public setters with their notices left on.
  EXPECT_EQ(Notices.Count, 1);
  EXPECT_TRUE(Target.IsEqual(Source));
  // The getters are checked one by one as well, because IsEqual would overlook an attribute that
  // it does not compare itself.
  EXPECT_EQ(Target.Name(), "DejaVu Sans Mono");
  EXPECT_EQ(Target.Height(), -17);
  EXPECT_EQ(Target.Color(), clNavy);
  EXPECT_TRUE(Target.Style() == TFontStyles({fsItalic, fsStrikeOut}));
  EXPECT_EQ(Target.CharSet(), ANSI_CHARSET);
  EXPECT_EQ(Target.Pitch(), fpFixed);
  EXPECT_EQ(Target.PixelsPerInch(), 144);
  EXPECT_EQ(Target.Orientation(), 450);
  EXPECT_EQ(Target.Quality(), fqProof);

  // An equal font changes nothing and says nothing; a font is not a pen.
  Target.Assign(&Source);
  Target.Assign(&Target);
  EXPECT_EQ(Notices.Count, 1);
  TPen Pen;
  EXPECT_THROW(Target.Assign(&Pen), Exception);
  EXPECT_THROW(Target.Assign(nullptr), Exception);
  // The two refused assignments must leave the font as it was.
  EXPECT_TRUE(Target.IsEqual(Source));
}

TEST(Font, IsEqualComparesEveryAttribute) {
  // Each entry alters a single attribute. Height 12 has the same magnitude as the default -12 but
  // another meaning, so the sign has to count as a difference.
  const std::function<void(TFont&)> Changes[] = {
      [](TFont& F) { F.SetName("x"); },           [](TFont& F) { F.SetHeight(12); },
      [](TFont& F) { F.SetColor(clBlack); },      [](TFont& F) { F.SetStyle({fsStrikeOut}); },
      [](TFont& F) { F.SetCharSet(2); },          [](TFont& F) { F.SetPitch(fpVariable); },
      [](TFont& F) { F.SetPixelsPerInch(97); },   [](TFont& F) { F.SetOrientation(1); },
      [](TFont& F) { F.SetQuality(fqDraft); }};
  const TFont Default;
  EXPECT_TRUE(TFont().IsEqual(Default));
  for (std::size_t I = 0; I < std::size(Changes); ++I) {
    // A fresh font for each change keeps one difference from hiding that another is not compared.
    TFont F;
    Changes[I](F);
    EXPECT_FALSE(F.IsEqual(Default)) << "change " << I;
    // Asked from both sides, so that a comparison that works in one direction only is caught.
    EXPECT_FALSE(Default.IsEqual(F)) << "change " << I;
  }
}

// ---------------------------------------------------------------------------
// ToQFont

// Inherit takes the other font's attributes except those a setter gave this
// one since it was last assigned, even a setter that changed nothing.
TEST(Font, InheritKeepsWhatSettersGaveAndTakesTheRest) {
  TFont Parent;
  Parent.SetName("DejaVu Serif");
  Parent.SetSize(14);
  Parent.SetStyle({fsBold});
  Parent.SetColor(clRed);

  TFont F;
  F.SetStyle({fsItalic});
  F.SetHeight(DefaultFontHeight);  // the value it held: still its own
  int Notices = 0;
  // Attached after the setters above, so that only the notices of Inherit are counted.
  F.OnChange = [&](TObject*) { ++Notices; };
  F.Inherit(Parent);
  // Name and Color both change here, but they are reported together.
  EXPECT_EQ(Notices, 1);
  EXPECT_EQ(F.Name(), "DejaVu Serif");
  EXPECT_EQ(F.Color(), clRed);
  EXPECT_EQ(F.Style(), TFontStyles{fsItalic});
  EXPECT_EQ(F.Height(), DefaultFontHeight);
  F.Inherit(Parent);
  EXPECT_EQ(Notices, 1);  // nothing changed the second time

  // After a whole assignment nothing is its own any more.
  TFont Plain;
  F.Assign(&Plain);
  F.Inherit(Parent);
  // The italic style and the Height of -12 that F held on to before now give way to the parent's
  // bold and -19.
  EXPECT_TRUE(F.IsEqual(Parent));
}

TEST(QtFont, NegativeHeightIsThePixelSizeAndStylesCarryOver) {
  TFont F;
  F.SetHeight(-15);
  F.SetStyle({fsBold, fsItalic, fsUnderline, fsStrikeOut});
  const QFont Q = ToQFont(F);
  EXPECT_EQ(Q.pixelSize(), 15);
  // QFontInfo reports the family Qt really matched, not the one asked for, so this check needs
  // DejaVu Sans installed where the tests run.
  EXPECT_EQ(QFontInfo(Q).family(), "DejaVu Sans");
  EXPECT_TRUE(Q.bold());
  EXPECT_TRUE(Q.italic());
  EXPECT_TRUE(Q.underline());
  EXPECT_TRUE(Q.strikeOut());
  const QFont Plain = ToQFont(TFont());
  EXPECT_EQ(Plain.pixelSize(), 12);
  EXPECT_FALSE(Plain.bold() || Plain.italic() || Plain.underline() || Plain.strikeOut());
}

// A positive Height is the cell height: ascent plus descent.
TEST(QtFont, PositiveHeightIsTheCellHeight) {
  for (int Height : {10, 14, 16, 21, 30, 48}) {
    TFont F;
    F.SetHeight(Height);
    const QFont Q = ToQFont(F);
    // The pixel size is the em size, which for this font is smaller than ascent plus descent, so
    // it has to come out below the requested cell height.
    EXPECT_LT(Q.pixelSize(), Height);
    // Pixel sizes are whole numbers, so not every cell height can be hit exactly; one pixel either
    // way is accepted.
    EXPECT_LE(std::abs(QFontMetrics(Q).height() - Height), 1) << "Height " << Height;
  }
}

TEST(QtFont, OddRequestsGiveAUsableFont) {
  TFont F;
  F.SetHeight(0);
  // Height 0 is drawn at 12 pixels, the same size as the default font.
  EXPECT_EQ(ToQFont(F).pixelSize(), 12);
  F.SetHeight(-1000000);
  // For extreme heights only a positive size is required; the test does not pin the limit that is
  // applied.
  EXPECT_GT(ToQFont(F).pixelSize(), 0);
  F.SetHeight(1000000);
  EXPECT_GT(ToQFont(F).pixelSize(), 0);
  F.SetName("");
  // The font still holds 1000000 from the step above, so an ordinary height is put back before the
  // family is looked at.
  F.SetHeight(-12);
  EXPECT_EQ(QFontInfo(ToQFont(F)).family(), "DejaVu Sans");
  F.SetName("DejaVu Sans Mono");
  F.SetPitch(fpFixed);
  EXPECT_TRUE(QFontInfo(ToQFont(F)).fixedPitch());
}

}  // namespace
