// Names from a save dialog: the chosen type's extension is added only to a bare name.
#include "model/file_names.h"

#include <gtest/gtest.h>

namespace quillane {
namespace {

TEST(FileNamesTest, ABareNameGetsTheChosenTypesExtension) {
  const std::string filter =
      "PNG Image (*.png)|*.png|G-code (*.nc *.gcode)|*.NC;*.gcode|"
      "All Files (*.*)|*.*|";
  EXPECT_EQ(FilterExtension(filter, 0), "png");
  EXPECT_EQ(FilterExtension(filter, 1), "nc");
  EXPECT_EQ(FilterExtension(filter, 2), "png");  // All Files: the first type's
  EXPECT_EQ(FilterExtension(filter, 9), "png");
  EXPECT_EQ(FilterExtension("", 0), "");

  const struct {
    const char* path;
    const char* extension;
    const char* result;
  } cases[] = {
      {"/home/u/font", "chr", "/home/u/font.chr"},
      {"/home/u/font.", "chr", "/home/u/font.chr"},
      {"/home/u/font.CHR", "chr", "/home/u/font.CHR"},
      {"/home/u/font.lff", "chr", "/home/u/font.lff"},
      {"/home/u.d/font", "chr", "/home/u.d/font.chr"},  // a dot in a folder is not the file's
      {"/home/u/.hidden", "chr", "/home/u/.hidden.chr"},
      {"font", "", "font"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WithDefaultExtension(c.path, c.extension), c.result) << c.path;
  EXPECT_EQ(ExtensionOf("/a.b/Font.SVG"), "svg");
  EXPECT_EQ(ExtensionOf("/a.b/Font"), "");
}

TEST(FileNamesTest, EscapedPathsTakeOneLineAndComeBackWhole) {
  for (const std::string path :
       {"", "/tmp/a b/Font.chr", "/odd/50%0A\r\nname.chr", "/x/%25%0D%", "/y/\n\n\r"}) {
    const std::string escaped = EscapePath(path);
    EXPECT_EQ(escaped.find_first_of("\r\n"), std::string::npos) << escaped;
    EXPECT_EQ(UnescapePath(escaped), path) << escaped;
  }
}

}  // namespace
}  // namespace quillane
