// What the editor does for files it did not write last: a file changed on disk since it was
// opened, a file whose last save was interrupted, a file that holds no characters or is too big.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "editor/editor.h"
#include "editor/fake_ui.h"
#include "model/character_file.h"
#include "model/file_io.h"
#include "model/save_journal.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// A stroke in 'A' and one near the end of the file, so the halves of two such files differ.
CharacterSet SetWithStrokeAt(double x) {
  CharacterSet set;
  set[65].entities.push_back(MakeLine({x, 0}, {x, 21}, 1));
  set[65].width = 10;
  set[250].entities.push_back(MakeLine({x, 1}, {x, 2}, 1));
  return set;
}

class FileSafetyTest : public testing::Test {
 protected:
  FileSafetyTest() : editor_(ui_, Settings{}, "/nonexistent-program-folder") {
    folder_ = fs::temp_directory_path() / ("quillane-file-safety-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    editor_.ViewOf(Tab::kCharacterEditor).SetViewportSize(800, 600);
    editor_.Start();
  }
  ~FileSafetyTest() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  void Draw(double x) {
    editor_.MutableActiveEntities().push_back(MakeLine({x, 0}, {x, 5}, 9));
    editor_.SetEditFlag();
  }
  std::string Read(const std::string& path) { return ReadWholeFile(path).value_or("<missing>"); }

  FakeUi ui_;
  Editor editor_;
  fs::path folder_;
};

TEST_F(FileSafetyTest, SavingAFileChangedOnDiskAsksOverwriteSaveAsOrCancel) {
  const std::string path = Path("Shared.chr");
  ASSERT_TRUE(WriteCharacterFile(path, SetWithStrokeAt(1)));
  editor_.OpenCharacterFile(path);
  Draw(2);
  // Another editor saves the same set in the meantime.
  const std::string theirs = FormatCharacterFile(SetWithStrokeAt(5));
  ASSERT_TRUE(WriteFileAtomically(path, theirs));

  // Cancel keeps their file; Save As writes ours elsewhere (and that file is then current); back
  // on the shared file, Overwrite writes ours over theirs.
  ui_.answers = {MessageAnswer::kCancel};
  EXPECT_FALSE(editor_.Save());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_THAT(ui_.messages[0], HasSubstr("The file changed on disk since it was opened."));
  EXPECT_THAT(ui_.messages[0], HasSubstr(path));
  EXPECT_EQ(Read(path), theirs);
  EXPECT_TRUE(editor_.Changed());

  ui_.answers = {MessageAnswer::kNo};
  ui_.fileNames = {Path("Mine.chr")};
  EXPECT_TRUE(editor_.Save());
  EXPECT_EQ(Read(path), theirs);
  EXPECT_EQ(editor_.CurrentFile(), Path("Mine.chr"));
  EXPECT_EQ(
      BuildCharacterSet(ReadCharacterFile(Path("Mine.chr")).definitions).set[65].entities.size(),
      2u);

  editor_.OpenCharacterFile(path);
  Draw(3);
  ASSERT_TRUE(WriteFileAtomically(path, theirs));  // changed again
  ui_.messages.clear();
  ui_.answers = {MessageAnswer::kYes};
  EXPECT_TRUE(editor_.Save());
  EXPECT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(Read(path), theirs);
  EXPECT_FALSE(editor_.Changed());

  // Saved here last: the next save does not ask.
  Draw(4);
  ui_.messages.clear();
  EXPECT_TRUE(editor_.Save());
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(FileSafetyTest, OpeningAFileWithAnInterruptedSaveOffersToFinishItOrKeepTheFile) {
  ::setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
  const std::string path = Path("Half.chr");
  const std::string old = FormatCharacterFile(SetWithStrokeAt(1));
  const std::string fresh = FormatCharacterFile(SetWithStrokeAt(7));
  // What a save killed mid-rewrite leaves: the new content's start over the old file, and the
  // journal beside it.
  const std::string mixed = fresh.substr(0, fresh.size() / 2) + old.substr(fresh.size() / 2);
  const auto leaveInterruptedSave = [&] {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << mixed;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    const std::string journal = JournalPlaces(path, info.st_dev, info.st_ino).front();
    std::ofstream(journal, std::ios::binary)
        << FormatJournal(path, info.st_dev, info.st_ino, fresh);
  };
  struct Case {
    const char* name;
    MessageAnswer answer;
    bool opened;
    const char* fileHolds;  // "new", "mixed"
  };
  const Case cases[] = {
      {"finish", MessageAnswer::kYes, true, "new"},
      {"keep", MessageAnswer::kNo, true, "mixed"},
      {"closed", MessageAnswer::kCancel, false, "mixed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor_.New();
    leaveInterruptedSave();
    ui_.messages.clear();
    ui_.answers = {c.answer};
    ASSERT_TRUE(FindInterruptedSave(path).has_value());
    editor_.OpenCharacterFile(path);
    ASSERT_FALSE(ui_.messages.empty());
    EXPECT_THAT(ui_.messages[0], HasSubstr("The last save of " + path + " was interrupted"));
    EXPECT_EQ(editor_.CurrentFile(), c.opened ? path : "");
    EXPECT_EQ(Read(path), std::string(c.fileHolds) == "new" ? fresh : mixed);
    EXPECT_EQ(FindInterruptedSave(path).has_value(), !c.opened)
        << "an answer settles the journal; a closed question leaves it for the next open";
    if (c.opened && std::string(c.fileHolds) == "new") {
      EXPECT_DOUBLE_EQ(editor_.ActiveEntities().at(0).start.x, 7.0);
    }
  }
  ::unsetenv("XDG_DATA_HOME");
}

TEST_F(FileSafetyTest, AFileWithoutCharactersOrBeyondTheBoundLeavesTheSetAsItWas) {
  Settings small;
  small.general.largestFileMB = 1;
  FakeUi ui;
  Editor editor(ui, small, "/nonexistent-program-folder");
  editor.ViewOf(Tab::kCharacterEditor).SetViewportSize(800, 600);
  editor.Start();
  const std::string good = Path("Good.chr");
  ASSERT_TRUE(WriteCharacterFile(good, SetWithStrokeAt(3)));
  editor.OpenCharacterFile(good);
  std::ofstream(Path("Binary.chr"), std::ios::binary) << std::string("\x01\x02\0\0\xFF", 5);
  std::ofstream(Path("Huge.chr"), std::ios::binary)
      << FormatCharacterFile(SetWithStrokeAt(2)) << std::string(1 << 20, ' ');
  const std::pair<std::string, std::string> cases[] = {
      {Path("Binary.chr"), "holds no character definitions"},
      {Path("Huge.chr"), "the editor reads (the setting \"Largest File MB\")"},
      {"/dev/zero", "it is a device, not a file"},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    ui.messages.clear();
    editor.OpenCharacterFile(path);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_THAT(ui.messages[0], HasSubstr(reason));
    EXPECT_EQ(editor.CurrentFile(), good);
    EXPECT_EQ(editor.ActiveEntities().size(), 1u);
  }
}

}  // namespace
}  // namespace quillane
