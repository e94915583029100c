// Autosave, the recovery offer of a start and the backup copy kept by a save, with the process
// ids and liveness checks supplied by the test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>

#include "editor/editor.h"
#include "editor/editor_recovery.h"
#include "editor/fake_ui.h"
#include "model/character_file.h"
#include "model/file_io.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

Entity Stroke(double x) {
  return MakeLine({x, 0}, {x, 21}, 1);
}

std::string Read(const std::string& path) {
  return ReadWholeFile(path).value_or("<missing>");
}

// Processes by id: the test says which are running.
struct FakeProcesses {
  std::set<int> alive;
  ProcessPort Port(int self) {
    return {[self] { return self; }, [this](int id) { return alive.count(id) > 0; }};
  }
};

// One editor of a given process over a shared temporary folder.
struct Session {
  Session(const std::string& recovery, ProcessPort port, Settings settings = {})
      : editor(ui, std::move(settings), "/nonexistent-program-folder") {
    editor.ViewOf(Tab::kCharacterEditor).SetViewportSize(800, 600);
    editor.Start();
    editor.UseRecoveryFolder(recovery, std::move(port));
  }
  void Draw(double x) {
    editor.MutableActiveEntities().push_back(Stroke(x));
    editor.EndEdit(10);
  }
  FakeUi ui;
  Editor editor;
};

class RecoveryTest : public testing::Test {
 protected:
  RecoveryTest() {
    folder_ = fs::temp_directory_path() / ("quillane-recovery-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    recovery_ = (folder_ / "Recovery").string();
  }
  ~RecoveryTest() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  std::unique_ptr<Session> Open(int pid) {
    processes_.alive.insert(pid);
    return std::make_unique<Session>(recovery_, processes_.Port(pid));
  }
  // The process ends without closing: its copy stays behind.
  void Crash(std::unique_ptr<Session>& session, int pid) {
    processes_.alive.erase(pid);
    session.reset();
  }
  std::vector<std::string> RecoveryFiles() const {
    std::vector<std::string> names;
    if (fs::is_directory(recovery_))
      for (const auto& entry : fs::directory_iterator(recovery_))
        if (entry.path().extension() == ".recovery")
          names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A set on disk with one stroke in 'A', saved a while ago.
  std::string SavedSet(const std::string& name) {
    CharacterSet set;
    set[65].entities.push_back(Stroke(3));
    set[65].width = 9;
    const std::string path = Path(name);
    EXPECT_TRUE(WriteCharacterFile(path, set));
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
    return path;
  }

  fs::path folder_;
  std::string recovery_;
  FakeProcesses processes_;
};

TEST_F(RecoveryTest, TheTickCopiesUnsavedWorkIncludingTheCurrentStrokesAndLetsGoOnceSaved) {
  auto session = Open(4242);
  session->editor.AutosaveTick();
  EXPECT_TRUE(RecoveryFiles().empty()) << "nothing changed, nothing to copy";

  session->Draw(5);
  session->editor.AutosaveTick();
  ASSERT_EQ(RecoveryFiles(), std::vector<std::string>{"Untitled.4242.recovery"});
  const std::string copy = Read(recovery_ + "/Untitled.4242.recovery");
  // The stroke is still only in the working list, yet the copy has it.
  const SetBuild build = BuildCharacterSet(ParseCharacterDefinitions(copy));
  ASSERT_EQ(build.set[65].entities.size(), 1u);
  EXPECT_DOUBLE_EQ(build.set[65].entities[0].start.x, 5.0);

  // Saved under a name: the copy is out of date and goes at once.
  session->ui.fileNames.push_back(Path("Work.chr"));
  ASSERT_TRUE(session->editor.SaveAs());
  EXPECT_TRUE(RecoveryFiles().empty());

  // More work is copied under the set's name; a clean close removes it.
  session->Draw(6);
  session->editor.AutosaveTick();
  EXPECT_EQ(RecoveryFiles(), std::vector<std::string>{"Work.4242.recovery"});
  session->ui.answers.push_back(MessageAnswer::kNo);  // don't save
  ASSERT_TRUE(session->editor.QueryClose());
  EXPECT_TRUE(RecoveryFiles().empty());
}

TEST_F(RecoveryTest, TwoRunningEditorsOfOneSetKeepSeparateCopiesAndNeitherIsOffered) {
  const std::string set = SavedSet("Shared.chr");
  auto first = Open(100);
  auto second = Open(200);
  first->editor.OpenCharacterFile(set);
  second->editor.OpenCharacterFile(set);
  first->Draw(1);
  second->Draw(2);
  first->editor.AutosaveTick();
  second->editor.AutosaveTick();
  second->editor.AutosaveTick();
  EXPECT_EQ(RecoveryFiles(),
            (std::vector<std::string>{"Shared.100.recovery", "Shared.200.recovery"}));

  // A third editor starts while both run: their copies are theirs, not offered.
  auto third = Open(300);
  EXPECT_FALSE(third->editor.OfferRecovery());
  EXPECT_TRUE(third->ui.messages.empty());

  // The second one crashes: only its copy is offered.
  Crash(second, 200);
  auto fourth = Open(400);
  fourth->ui.answers.push_back(MessageAnswer::kCancel);
  EXPECT_FALSE(fourth->editor.OfferRecovery());
  ASSERT_EQ(fourth->ui.messages.size(), 1u);
  EXPECT_THAT(fourth->ui.messages[0], HasSubstr("\"Shared.chr\""));
  EXPECT_EQ(RecoveryFiles().size(), 2u) << "an unanswered offer keeps the copy";
}

TEST_F(RecoveryTest, RestoreBringsBackTheWorkAsChangedUnderTheSetsOwnNameOrUntitled) {
  struct Case {
    const char* name;
    bool titled;
  };
  for (const Case& c : {Case{"untitled", false}, Case{"titled", true}}) {
    SCOPED_TRACE(c.name);
    const std::string set = SavedSet("Font.chr");
    const std::string savedBytes = Read(set);
    auto crashed = Open(11);
    if (c.titled) crashed->editor.OpenCharacterFile(set);
    crashed->Draw(7);
    crashed->editor.SwitchChar(66);
    crashed->Draw(8);
    crashed->editor.AutosaveTick();
    Crash(crashed, 11);

    auto next = Open(12);
    next->ui.answers.push_back(MessageAnswer::kYes);
    ASSERT_TRUE(next->editor.OfferRecovery());
    ASSERT_EQ(next->ui.messages.size(), 1u);
    EXPECT_THAT(next->ui.messages[0], HasSubstr(c.titled ? "\"Font.chr\"" : "\"Untitled\""));
    const Editor& e = next->editor;
    EXPECT_TRUE(e.Changed());
    EXPECT_EQ(e.CurrentFile(), c.titled ? set : "");
    EXPECT_EQ(e.Set()[65].entities.size(), c.titled ? 2u : 1u);
    ASSERT_EQ(e.Set()[66].entities.size(), 1u);
    EXPECT_DOUBLE_EQ(e.Set()[66].entities[0].start.x, 8.0);
    EXPECT_EQ(Read(set), savedBytes) << "restoring never writes the set";
    // The copy now belongs to the restoring editor, so another crash offers it again.
    EXPECT_EQ(RecoveryFiles(), std::vector<std::string>{
                                   std::string(c.titled ? "Font" : "Untitled") + ".12.recovery"});
    next->ui.answers.push_back(MessageAnswer::kNo);
    ASSERT_TRUE(next->editor.QueryClose());
    EXPECT_TRUE(RecoveryFiles().empty());
  }
}

TEST_F(RecoveryTest, DiscardRemovesTheCopyAndLeavesTheSavedSetAlone) {
  const std::string set = SavedSet("Font.chr");
  const std::string savedBytes = Read(set);
  auto crashed = Open(21);
  crashed->editor.OpenCharacterFile(set);
  crashed->Draw(4);
  crashed->editor.AutosaveTick();
  Crash(crashed, 21);

  auto next = Open(22);
  next->ui.answers.push_back(MessageAnswer::kNo);
  EXPECT_FALSE(next->editor.OfferRecovery());
  EXPECT_TRUE(RecoveryFiles().empty());
  EXPECT_FALSE(next->editor.Changed());
  EXPECT_TRUE(next->editor.Set()[65].entities.empty());
  EXPECT_EQ(Read(set), savedBytes);
}

TEST_F(RecoveryTest, TheScanOffersEveryCopyOfAnEndedEditorTellingWhichSetsWereSavedSince) {
  const std::string older = SavedSet("Older.chr");  // saved an hour ago
  const std::string newer = Path("Newer.chr");
  ASSERT_TRUE(WriteCharacterFile(newer, CharacterSet{}));
  fs::create_directories(recovery_);
  // Editors 6 and 7 hold their locks (they run); 8's lock file is free although its id still
  // answers "alive" (a dead editor not yet reaped, or an id since reused).
  RecoveryLock running6, running7;
  ASSERT_TRUE(running6.Acquire(recovery_, 6));
  ASSERT_TRUE(running7.Acquire(recovery_, 7));
  {
    RecoveryLock dead8;
    ASSERT_TRUE(dead8.Acquire(recovery_, 8));
  }
  struct Case {
    const char* file;
    std::string setPath;
    int pid;
    const char* expect;  // "offered", "saved since" (offered, with the set's later time) or
                         // "ignored"
  };
  const std::vector<Case> cases = {
      {"a.1.recovery", older, 1, "offered"},             // set saved before the copy
      {"b.2.recovery", newer, 2, "saved since"},         // set saved after the copy
      {"c.3.recovery", "", 3, "offered"},                // untitled
      {"d.4.recovery", Path("Gone.chr"), 4, "offered"},  // the set has vanished
      {"e.5.recovery", older, 5, "ignored"},             // no lock file, its id runs
      {"f.9.recovery", older, 9, "offered"},             // our own id: a dead namesake's copy
      {"g.6.recovery", older, 6, "ignored"},             // locked, though its id answers dead
      {"h.7.recovery", newer, 7, "ignored"},             // locked, its set saved since
      {"i.8.recovery", older, 8, "offered"},             // lock free, though its id answers alive
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteFileAtomically(recovery_ + "/" + c.file,
                                    FormatRecoveryFile(c.setPath, c.pid, CharacterSet{})));
    fs::last_write_time(recovery_ + "/" + c.file,
                        fs::file_time_type::clock::now() - std::chrono::minutes(30));
  }
  fs::last_write_time(newer, fs::file_time_type::clock::now());
  ASSERT_TRUE(WriteFileAtomically(recovery_ + "/g.recovery", "not a recovery file\r\n"));
  ASSERT_TRUE(WriteFileAtomically(recovery_ + "/h.7.chr", FormatRecoveryFile("", 7, {})));

  processes_.alive = {5, 8, 9};
  const RecoveryScan scan = ScanRecoveryFolder(recovery_, processes_.Port(9));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = recovery_ + "/" + c.file;
    const auto found = std::find_if(scan.offered.begin(), scan.offered.end(),
                                    [&](const RecoveryCandidate& r) { return r.file == path; });
    const std::string expect = c.expect;
    ASSERT_EQ(found != scan.offered.end(), expect != "ignored");
    if (found != scan.offered.end()) {
      EXPECT_EQ(found->setSavedSince.has_value(), expect == "saved since");
    }
  }
  EXPECT_EQ(scan.offered.size(), 6u) << "foreign files are never offered";
}

TEST_F(RecoveryTest, ACrashedEditorsCopySurvivesALaterSaveOfItsSetAndIsOfferedWithBothTimes) {
  const std::string set = SavedSet("Font.chr");
  auto crashed = Open(31);
  crashed->editor.OpenCharacterFile(set);
  crashed->Draw(4);
  crashed->editor.AutosaveTick();
  Crash(crashed, 31);

  // Another editor, whose start was answered by closing the question, saves the same set.
  auto other = Open(32);
  other->ui.answers.push_back(MessageAnswer::kCancel);
  EXPECT_FALSE(other->editor.OfferRecovery());
  other->editor.OpenCharacterFile(set);
  other->Draw(9);
  ASSERT_TRUE(other->editor.Save());
  ASSERT_TRUE(other->editor.QueryClose());
  ASSERT_EQ(RecoveryFiles(), std::vector<std::string>{"Font.31.recovery"});

  auto next = Open(33);
  next->ui.answers.push_back(MessageAnswer::kYes);
  ASSERT_TRUE(next->editor.OfferRecovery());
  ASSERT_EQ(next->ui.messages.size(), 1u);
  EXPECT_THAT(next->ui.messages[0], HasSubstr("was saved again since"));
  ASSERT_EQ(next->editor.ActiveEntities().size(), 2u);
  EXPECT_DOUBLE_EQ(next->editor.ActiveEntities()[1].start.x, 4.0);
}

TEST(RecoveryFile, HeaderRoundTripsAnyPathAndRejectsOtherFiles) {
  for (const std::string& path :
       {std::string(), std::string("/tmp/a b/Font.chr"), std::string("/odd/50%0A\r\nname.chr")}) {
    const std::optional<RecoveryHeader> header =
        ReadRecoveryHeader(FormatRecoveryFile(path, 31337, CharacterSet{}));
    ASSERT_TRUE(header) << path;
    EXPECT_EQ(header->setPath, path);
    EXPECT_EQ(header->processId, 31337);
  }
  for (const char* bytes :
       {"", "QUILLANE RECOVERY 1\r\n", "QUILLANE RECOVERY 1\r\nPID x\r\nSET \r\n",
        "QUILLANE RECOVERY 1\r\nPID 99999999999\r\nSET \r\n", "NCHR_65 ...\r\nPID 1\r\nSET \r\n"})
    EXPECT_FALSE(ReadRecoveryHeader(bytes)) << bytes;
}

TEST(RecoveryFile, TheIntervalFollowsTheSettingWithinSaneBounds) {
  struct Case {
    double minutes;
    std::optional<int> ms;
  };
  for (const Case& c : {Case{2, 120000}, Case{0, std::nullopt}, Case{-3, std::nullopt},
                        Case{std::nan(""), std::nullopt}, Case{0.05, 3000}, Case{0.0001, 1000},
                        Case{1e12, 24 * 60 * 60000}}) {
    Settings settings;
    settings.general.autosaveMinutes = c.minutes;
    EXPECT_EQ(AutosaveIntervalMs(settings), c.ms) << c.minutes;
  }
}

TEST_F(RecoveryTest, SavingKeepsThePreviousFileAsABackupCopy) {
  struct Case {
    const char* name;
    bool keep;
    bool existed;
    bool bakIsFolder;  // the copy cannot be written: the save still happens, with a warning
    bool expectBak;
  };
  for (const Case& c :
       {Case{"kept", true, true, false, true}, Case{"off", false, true, false, false},
        Case{"first save", true, false, false, false},
        Case{"unwritable", true, true, true, false}}) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(std::string(c.name) + ".chr");
    std::string before;
    if (c.existed) before = Read(SavedSet(std::string(c.name) + ".chr"));
    if (c.bakIsFolder) fs::create_directories(path + ".bak");
    Settings settings;
    settings.general.keepBackupCopy = c.keep;
    Session session(recovery_, processes_.Port(1), settings);
    session.Draw(12);
    session.ui.fileNames.push_back(path);
    ASSERT_TRUE(session.editor.SaveAs());
    const SetBuild saved = BuildCharacterSet(ParseCharacterDefinitions(Read(path)));
    EXPECT_EQ(saved.set[65].entities.size(), 1u);
    EXPECT_EQ(fs::is_regular_file(path + ".bak"), c.expectBak);
    if (c.expectBak) {
      EXPECT_EQ(Read(path + ".bak"), before);
    }
    const bool warned = std::any_of(session.ui.messages.begin(), session.ui.messages.end(),
                                    [](const std::string& m) { return m.find(".bak") != m.npos; });
    EXPECT_EQ(warned, c.bakIsFolder);
  }
}

}  // namespace
}  // namespace quillane
