// Saves killed half-way: a child process saves and is killed with SIGKILL at every step of the
// save (and after random delays); afterwards the file is the old one, the new one, or flagged by
// a journal that finishing turns into the new one. Never a mixed file nobody is told about.
#include "model/save_journal.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "model/file_io.h"
#include "support/temp_folder.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// The step at which the child kills itself (0: never); the steps it passed.
int killAtStep = 0;
int stepsPassed = 0;

void KillAtStep(std::string_view) {
  if (++stepsPassed == killAtStep) ::raise(SIGKILL);
}

// A pattern that tells every 64 KiB chunk and both versions apart, so a mixed file shows.
std::string Content(char version, std::size_t size) {
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; text.size() < size; ++i)
    text += "NCHR_41 " + std::string(1, version) + std::to_string(i) + "\r\n";
  text.resize(size);
  return text;
}

// Puts the old content back in place (the inode, and so every link, stays).
void Rewrite(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Read(const std::string& path) {
  return ReadWholeFile(path).value_or("<missing>");
}

std::size_t Temporaries(const std::string& folder) {
  std::size_t count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().filename().string().find(".quillane-") != std::string::npos &&
        entry.path().extension() != ".quillane-journal")
      ++count;
  return count;
}

struct Scene {
  const char* name;
  bool hardLink;        // the file has a second name: saved in place
  bool readOnlyFolder;  // its folder takes no new files: saved in place, journal in the data folder
};

class KilledSaveTest : public testing::TestWithParam<Scene> {
 protected:
  void SetUp() override {
    const Scene& scene = GetParam();
    if (scene.readOnlyFolder && ::geteuid() != 0)
      GTEST_SKIP() << "the folder is made read-only for the unprivileged user, which needs root "
                      "to become";
    fs::create_directories(folder_.File("sets"));
    fs::create_directories(folder_.File("data"));
    fs::permissions(folder_.File("data"), fs::perms::all);
    path_ = folder_.File("sets/set.chr");
    Rewrite(path_, old_);
    if (scene.hardLink) fs::create_hard_link(path_, folder_.File("sets/other.chr"));
    if (scene.readOnlyFolder) {
      ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
      fs::permissions(folder_.File("sets"), fs::perms::owner_read | fs::perms::owner_exec |
                                                fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
    }
    inode_ = Inode();
    ::setenv("XDG_DATA_HOME", folder_.File("data").c_str(), 1);
  }
  void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }

  ino_t Inode() const {
    struct stat info {};
    ::stat(path_.c_str(), &info);
    return info.st_ino;
  }

  // Saves the new content in a child (as the unprivileged user for a read-only folder) that dies
  // at `killAt` (0: never) or after `delay`. The child's exit status: the number of steps it saw
  // when it finished, or -1 when it was killed.
  int SaveInChild(int killAt, std::chrono::microseconds delay = {}) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (GetParam().readOnlyFolder &&
          (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        ::_exit(200);
      killAtStep = killAt;
      stepsPassed = 0;
      SetSaveStepHook(KillAtStep);
      const bool saved = WriteFileAtomically(path_, new_);
      ::_exit(saved ? stepsPassed : 201);
    }
    if (delay.count() > 0) {
      std::this_thread::sleep_for(delay);
      ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 200) << "status " << status;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  }

  // What the kill left: the old file, the new one, or a flagged file that finishing completes.
  // Returns "old", "new" or "journal".
  std::string Judge() {
    const std::string now = Read(path_);
    const std::optional<InterruptedSave> interrupted = FindInterruptedSave(path_);
    if (GetParam().hardLink || GetParam().readOnlyFolder) {
      EXPECT_EQ(Inode(), inode_) << "an in-place save keeps the file itself";
    }
    if (GetParam().hardLink) {
      EXPECT_EQ(Read(folder_.File("sets/other.chr")), now);
    }
    if (!interrupted) {
      EXPECT_TRUE(now == old_ || now == new_)
          << "an unflagged mixed file of " << now.size() << " bytes";
      return now == old_ ? "old" : "new";
    }
    EXPECT_EQ(interrupted->content, new_);
    EXPECT_TRUE(FinishInterruptedSave(*interrupted));
    EXPECT_EQ(Read(path_), new_);
    EXPECT_FALSE(FindInterruptedSave(path_)) << "the journal is gone once the save is finished";
    return "journal";
  }

  TempFolder folder_;
  std::string path_;
  ino_t inode_ = 0;
  const std::string old_ = Content('o', 300'000);
  const std::string new_ = Content('n', 200'000);
};

TEST_P(KilledSaveTest, EveryStepLeavesTheOldFileTheNewOneOrAJournalThatFinishesIt) {
  const int steps = SaveInChild(0);
  ASSERT_GT(steps, 0);
  ASSERT_EQ(Read(path_), new_);
  std::map<std::string, int> outcomes;
  for (int step = 1; step <= steps; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step) + " of " + std::to_string(steps));
    Rewrite(path_, old_);
    ASSERT_EQ(SaveInChild(step), -1);
    ++outcomes[Judge()];
    // The next save sweeps what the killed one left behind.
    ASSERT_EQ(SaveInChild(0), steps);
    EXPECT_EQ(Temporaries(folder_.File("sets")), 0u);
    EXPECT_EQ(Temporaries(folder_.File("data")), 0u);
  }
  const bool inPlace = GetParam().hardLink || GetParam().readOnlyFolder;
  EXPECT_EQ(outcomes["journal"] > 0, inPlace) << "in-place saves are killed mid-rewrite";
  EXPECT_GT(outcomes["old"], 0);
}

TEST_P(KilledSaveTest, KillsAfterRandomDelaysLeaveNoUnflaggedMixedFile) {
  // How long a whole save takes here bounds the delays.
  const auto begin = std::chrono::steady_clock::now();
  ASSERT_GT(SaveInChild(0), 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - begin);
  std::mt19937 random(20261216);
  std::uniform_int_distribution<long> delay(1, std::max<long>(2, took.count() * 3 / 2));
  for (int run = 0; run < 12; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Rewrite(path_, old_);
    SaveInChild(0, std::chrono::microseconds(delay(random)));
    Judge();
  }
}

INSTANTIATE_TEST_SUITE_P(Saves, KilledSaveTest,
                         testing::Values(Scene{"ByRename", false, false},
                                         Scene{"HardLinked", true, false},
                                         Scene{"InAReadOnlyFolder", false, true}),
                         [](const testing::TestParamInfo<Scene>& info) {
                           return std::string(info.param.name);
                         });

TEST(SaveJournalTest, AJournalCutShortOrOfAReplacedFileIsNotReportedAndTheNextSaveRemovesIt) {
  TempFolder folder;
  ::setenv("XDG_DATA_HOME", folder.File("data").c_str(), 1);
  const std::string path = folder.File("set.chr");
  Rewrite(path, "old");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  const std::string beside = JournalPlaces(path, info.st_dev, info.st_ino).front();
  EXPECT_EQ(beside, folder.File(".set.chr.quillane-journal"));

  const std::string whole = FormatJournal(path, info.st_dev, info.st_ino, "new content");
  Rewrite(beside, whole.substr(0, whole.size() - 3));
  EXPECT_FALSE(FindInterruptedSave(path)) << "cut short";
  Rewrite(beside, FormatJournal(path, info.st_dev, info.st_ino + 1, "new content"));
  EXPECT_FALSE(FindInterruptedSave(path)) << "another file's";
  Rewrite(beside, whole);
  const std::optional<InterruptedSave> found = FindInterruptedSave(path);
  ASSERT_TRUE(found);
  EXPECT_FALSE(found->complete);
  EXPECT_EQ(found->content, "new content");

  // Saved by rename, the file is another inode: the old journal goes.
  ASSERT_TRUE(WriteFileAtomically(path, "newer"));
  EXPECT_FALSE(fs::exists(beside));
  ::unsetenv("XDG_DATA_HOME");
}

TEST(SaveJournalTest, ATemporaryHeldByARunningSaveIsNotSwept) {
  TempFolder folder;
  std::string held;
  const int fd = CreateLockedTemporary(folder.File(""), "set.chr", &held);
  ASSERT_GE(fd, 0);
  std::string dead;
  ::close(CreateLockedTemporary(folder.File(""), "set.chr", &dead));
  RemoveStaleTemporaries(folder.File(""), "set.chr");
  EXPECT_TRUE(fs::exists(held));
  EXPECT_FALSE(fs::exists(dead));
  ::close(fd);
}

}  // namespace
}  // namespace quillane
