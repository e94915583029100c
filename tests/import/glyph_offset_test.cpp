// Offsets of real glyph outlines (DejaVu Sans and Serif converted at the default resolution) at
// ±0.5, ring by ring, against Boost.Geometry's round buffer of the same ring: a handful of glyphs
// whose rings once lost most of their length or grew spikes. The whole fonts are checked by
// bench/offset_glyph_bench.
#include <gtest/gtest.h>

#include <string>

#include "import/font_lookup.h"
#include "import/freetype_glyph_source.h"
#include "import/truetype_conversion.h"
#include "processing/offset.h"
#include "support/offset_reference.h"

namespace quillane {
namespace {

constexpr double kHausdorffLimit = 0.02;
constexpr double kClearanceLimit = -0.005;

class GlyphOffsetTest : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const auto found = FindInstalledFont({GetParam(), "Book", false, false});
    ASSERT_TRUE(found) << GetParam() << " is not installed";
    opened_ = OpenFreeTypeGlyphSource({found->file, 0, 20.25});
    ASSERT_TRUE(opened_.source) << opened_.error;
    scale_ = MeasureCapitalA(*opened_.source).scale;
  }

  std::vector<EntityList> Rings(char code) {
    const GlyphEntities glyph = GlyphToEntities(*opened_.source, static_cast<unsigned char>(code),
                                                CurveStep(kDefaultCharacterResolution), scale_);
    return reference::Rings(glyph.entities);
  }

  GlyphSourceOpened opened_;
  double scale_ = 1.0;
};

EntityList OffsetRing(const EntityList& ring, double d) {
  EntityList list = ring;
  for (Entity& e : list) e.selected = true;
  OffsetSelected(list, d);
  return EntityList(list.begin() + static_cast<std::ptrdiff_t>(ring.size()), list.end());
}

// Every ring's offset lies within the limit of the buffer's boundary both ways and keeps its
// distance from the ring.
TEST_P(GlyphOffsetTest, EveryRingMatchesTheRoundBufferAtBothDistances) {
  for (const char code : std::string("38RgE)L")) {
    const std::vector<EntityList> rings = Rings(code);
    ASSERT_FALSE(rings.empty()) << code;
    for (const double d : {0.5, -0.5}) {
      for (std::size_t r = 0; r < rings.size(); ++r) {
        SCOPED_TRACE(testing::Message() << "'" << code << "' ring " << r << " at " << d);
        const EntityList pieces = OffsetRing(rings[r], d);
        const reference::RingCheck check = reference::CheckRingOffset(rings[r], pieces, d);
        EXPECT_FALSE(pieces.empty());
        EXPECT_LE(check.offsetToReference, kHausdorffLimit);
        EXPECT_LE(check.referenceToOffset, kHausdorffLimit);
        EXPECT_GE(check.clearance, kClearanceLimit);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DejaVu, GlyphOffsetTest, testing::Values("DejaVu Sans", "DejaVu Serif"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(7);
                         });

}  // namespace
}  // namespace quillane
