// Saving keeps what the user knows as "the file": links, hard links, owner, group, mode, and a
// read-only mark; folders that take no new files still let a writable file be saved.
#include "model/file_io.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/temp_folder.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

// The conventional unprivileged user and group. Root passes every permission check, so the
// faults that only show for an ordinary user are reproduced as this user.
constexpr uid_t kNobody = 65534;

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Content(const std::string& path) {
  return ReadWholeFile(path).value_or("<missing>");
}

struct stat Status(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

struct Outcome {
  bool written = false;
  std::string error;
};

Outcome Write(const std::string& path, const std::string& bytes) {
  Outcome outcome;
  outcome.written = WriteFileAtomically(path, bytes, &outcome.error);
  return outcome;
}

// Runs `save` as an ordinary user: as the unprivileged user in a child process when we are root,
// directly otherwise. The child's answer comes back through a pipe.
Outcome AsOrdinaryUser(const std::function<Outcome()>& save) {
  if (::geteuid() != 0) return save();
  int channel[2];
  if (::pipe(channel) != 0) return {false, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      ::_exit(2);
    const Outcome outcome = save();
    const std::string message = (outcome.written ? "1" : "0") + outcome.error;
    const bool sent =
        ::write(channel[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
    ::_exit(sent ? 0 : 3);
  }
  ::close(channel[1]);
  std::string message;
  char buffer[512];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || message.empty())
    return {false, "the unprivileged child failed, status " + std::to_string(status)};
  return {message[0] == '1', message.substr(1)};
}

struct LinkCase {
  const char* name;
  const char* link;       // where the link is, in the test folder
  const char* linkText;   // what it holds; "@" stands for the test folder
  const char* target;     // the file the content must reach
  bool targetExists;      // false: a dangling link, whose target the save creates
  const char* extraLink;  // a second link in the chain, or nullptr
  const char* extraText;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class SymbolicLinkTest : public testing::TestWithParam<LinkCase> {};

TEST_P(SymbolicLinkTest, TheLinkStaysAndItsTargetGetsTheContent) {
  const LinkCase& c = GetParam();
  TempFolder folder;
  fs::create_directories(folder.File("data"));
  fs::create_directories(folder.File("links"));
  auto text = [&](std::string s) {
    if (!s.empty() && s[0] == '@') s = folder.File(s.substr(2));
    return s;
  };
  if (c.targetExists) WriteBytes(folder.File(c.target), "old");
  if (c.extraLink) fs::create_symlink(text(c.extraText), folder.File(c.extraLink));
  fs::create_symlink(text(c.linkText), folder.File(c.link));

  const Outcome outcome = Write(folder.File(c.link), "new");
  ASSERT_TRUE(outcome.written) << outcome.error;
  EXPECT_TRUE(S_ISLNK(Status(folder.File(c.link)).st_mode));
  EXPECT_EQ(fs::read_symlink(folder.File(c.link)).string(), text(c.linkText));
  EXPECT_TRUE(S_ISREG(Status(folder.File(c.target)).st_mode));
  EXPECT_EQ(Content(folder.File(c.target)), "new");
  EXPECT_EQ(folder.Count("data"), 1u) << "no temporary file left beside the target";
}

INSTANTIATE_TEST_SUITE_P(
    Links, SymbolicLinkTest,
    testing::Values(LinkCase{"Absolute", "links/set.chr", "@/data/real.chr", "data/real.chr", true,
                             nullptr, nullptr},
                    LinkCase{"RelativeToTheLinksFolder", "links/set.chr", "../data/real.chr",
                             "data/real.chr", true, nullptr, nullptr},
                    LinkCase{"ChainOfLinks", "links/set.chr", "step.chr", "data/real.chr", true,
                             "links/step.chr", "../data/real.chr"},
                    LinkCase{"DanglingCreatesTheTarget", "links/set.chr", "../data/new.chr",
                             "data/new.chr", false, nullptr, nullptr}),
    [](const testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(SymbolicLinkTest, LinksThatLeadNowhereFailWithAReason) {
  TempFolder folder;
  fs::create_symlink("b.chr", folder.File("a.chr"));
  fs::create_symlink("a.chr", folder.File("b.chr"));
  fs::create_symlink("no/such/folder/x.chr", folder.File("lost.chr"));
  for (const char* name : {"a.chr", "lost.chr"}) {
    const Outcome outcome = Write(folder.File(name), "new");
    EXPECT_FALSE(outcome.written) << name;
    EXPECT_FALSE(outcome.error.empty()) << name;
    EXPECT_TRUE(S_ISLNK(Status(folder.File(name)).st_mode)) << name;
  }
  EXPECT_EQ(folder.Count(), 3u);
}

TEST(HardLinkTest, BothNamesSeeTheSavedContentAndAFailedSaveLeavesBothIntact) {
  TempFolder folder;
  const std::string path = folder.File("set.chr");
  const std::string other = folder.File("other name.chr");
  WriteBytes(path, "old");
  fs::create_hard_link(path, other);
  const ino_t inode = Status(path).st_ino;

  const Outcome outcome = Write(path, "new content");
  ASSERT_TRUE(outcome.written) << outcome.error;
  EXPECT_EQ(Status(path).st_ino, inode);
  EXPECT_EQ(Status(other).st_ino, inode);
  EXPECT_EQ(Content(other), "new content");
  EXPECT_EQ(folder.Count(), 2u) << "the safety copy must not be left behind";

  // A file-size limit makes the rewrite fail halfway, the way a full disk would; the previous
  // content must be back under both names.
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto* previous = signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = old;
  limited.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const Outcome failed = Write(path, std::string(10000, 'x'));
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_FALSE(failed.written);
  EXPECT_NE(failed.error.find("set.chr"), std::string::npos) << failed.error;
  EXPECT_EQ(Content(other), "new content");
  EXPECT_EQ(Status(other).st_ino, inode);
  EXPECT_EQ(folder.Count(), 2u);
}

TEST(ReadOnlyFileTest, IsRefusedWithTheReasonAndKeepsItsContent) {
  // Root would pass any permission check, so the mode bits must speak for themselves there; an
  // ordinary user is stopped by the permission itself.
  for (const bool ordinaryUser : {false, true}) {
    SCOPED_TRACE(ordinaryUser ? "ordinary user" : "current user");
    TempFolder folder;
    const std::string path = folder.File("locked.chr");
    WriteBytes(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto save = [&] { return Write(path, "new"); };
    const Outcome outcome = ordinaryUser ? AsOrdinaryUser(save) : save();
    EXPECT_FALSE(outcome.written);
    EXPECT_NE(outcome.error.find("locked.chr"), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find("read-only"), std::string::npos) << outcome.error;
    EXPECT_EQ(Content(path), "old");
    EXPECT_EQ(folder.Count(), 1u);
  }
}

TEST(ReadOnlyFolderTest, AWritableFileInItIsSavedInPlace) {
  TempFolder folder;
  fs::create_directories(folder.File("locked"));
  fs::create_directories(folder.File("temporaries"));
  fs::permissions(folder.File("temporaries"), fs::perms::all);
  const std::string path = folder.File("locked/set.chr");
  WriteBytes(path, "old");
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
  }
  const ino_t inode = Status(path).st_ino;
  fs::permissions(folder.File("locked"), fs::perms::owner_read | fs::perms::owner_exec |
                                             fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);

  // The safety copy cannot go beside the file, so it goes to the temporary folder.
  const Outcome outcome = AsOrdinaryUser([&] {
    ::setenv("TMPDIR", folder.File("temporaries").c_str(), 1);
    Outcome o = Write(path, "new");
    ::unsetenv("TMPDIR");
    return o;
  });
  ASSERT_TRUE(outcome.written) << outcome.error;
  EXPECT_EQ(Content(path), "new");
  EXPECT_EQ(Status(path).st_ino, inode);
  EXPECT_EQ(folder.Count("locked"), 1u);
  EXPECT_EQ(folder.Count("temporaries"), 0u) << "the safety copy must not be left behind";
}

struct IdentityCase {
  const char* name;
  uid_t owner;
  gid_t group;
  fs::perms mode;
  bool ordinaryUser;  // saved as the unprivileged user instead of root
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
  *os << c.name;
}

class FileIdentityTest : public testing::TestWithParam<IdentityCase> {};

TEST_P(FileIdentityTest, OwnerGroupAndModeSurviveTheSave) {
  const IdentityCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner or group needs root";
  TempFolder folder;
  const std::string path = folder.File("set.chr");
  WriteBytes(path, "old");
  ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
  fs::permissions(path, c.mode);

  const auto save = [&] { return Write(path, "new"); };
  const Outcome outcome = c.ordinaryUser ? AsOrdinaryUser(save) : save();
  ASSERT_TRUE(outcome.written) << outcome.error;
  EXPECT_EQ(Content(path), "new");
  const struct stat now = Status(path);
  EXPECT_EQ(now.st_uid, c.owner);
  EXPECT_EQ(now.st_gid, c.group);
  EXPECT_EQ(now.st_mode & 07777, static_cast<mode_t>(c.mode));
  EXPECT_EQ(folder.Count(), 1u);
}

constexpr fs::perms kMode0640 =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
constexpr fs::perms kMode0666 = fs::perms::owner_read | fs::perms::owner_write |
                                fs::perms::group_read | fs::perms::group_write |
                                fs::perms::others_read | fs::perms::others_write;

INSTANTIATE_TEST_SUITE_P(
    Identities, FileIdentityTest,
    testing::Values(
        IdentityCase{"AnotherGroup", 0, kNobody, kMode0640, false},
        IdentityCase{"AnotherOwnerAndGroup", kNobody, kNobody, kMode0640, false},
        // Changing the owner clears the set-group-ID bit, so the mode must be set after it.
        IdentityCase{"SetGroupIdWithAnotherGroup", 0, kNobody,
                     kMode0640 | fs::perms::group_exec | fs::perms::set_gid, false},
        // An ordinary user cannot give a new file root's ownership, so the save must not
        // replace the file but write it in place.
        IdentityCase{"SharedFileOfAnotherUser", 0, 0, kMode0666, true}),
    [](const testing::TestParamInfo<IdentityCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

TEST(ReadBoundTest, WhatIsNoRegularFileOrTooLargeIsRefusedWithTheReason) {
  TempFolder folder;
  const std::string fifo = folder.File("pipe.chr");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = folder.File("big.chr");
  WriteBytes(big, std::string(3000, 'x'));
  struct Case {
    std::string path;
    std::uint64_t limit;
    const char* reason;
  };
  const Case cases[] = {
      {"/dev/zero", kDefaultReadLimit, "it is a device, not a file"},
      {fifo, kDefaultReadLimit, "it is a pipe, not a file"},  // must not wait for a writer
      {folder.File(""), kDefaultReadLimit, "it is a folder, not a file"},
      {big, 2000, "it holds 3000 bytes, more than the 2000 bytes the editor reads"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(ReadWholeFile(c.path, &error, c.limit));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }
  EXPECT_EQ(ReadWholeFile(big, nullptr, 3000)->size(), 3000u) << "the bound itself is allowed";
}

}  // namespace
}  // namespace quillane
