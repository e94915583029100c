// Journals and temporaries of saves. A journal becomes visible under its name only by a rename
// after it was synced, so a journal that can be found is whole; its length and checksum guard
// against everything else (a copy cut short, a disk that lied).
#include "model/save_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "model/file_io.h"
#include "model/file_names.h"
#include "model/settings_folders.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;

// First line of every journal; ParseJournal rejects a file whose first line differs by a single
// character, so changing it makes journals already on disk unreadable.
constexpr std::string_view kMagicLine = "QUILLANE SAVE JOURNAL 1";
constexpr std::string_view kJournalSuffix = ".quillane-journal";
// A temporary is named "." + journal name + this infix + kTemporaryPattern, and mkostemp replaces
// the six X's; IsTemporaryOf recognises exactly that shape.
constexpr std::string_view kTemporaryInfix = ".quillane-";
constexpr std::string_view kTemporaryPattern = "XXXXXX";
// Chunks of the in-place rewrite: small enough that a kill lands between two of them in tests,
// large enough that a real save makes few system calls.
constexpr std::size_t kRewriteChunk = 64 * 1024;
// No header line is longer than a path can be, and paths are at most a few kilobytes.
constexpr std::size_t kLongestHeader = 16 * 1024;

// Null unless a test sets it; SaveStep calls it after each step of a save, so a test can stop the
// save between two steps.
SaveStepHook stepHook = nullptr;

// Covers the content bytes only, not the header; FormatJournal writes the sum in hex and
// ParseJournal recomputes it.
std::uint64_t Checksum(std::string_view bytes) {
  // FNV-1a: not for security, only to tell a whole journal from a damaged one.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// An fsync of the folder makes a rename or unlink in it durable; a folder that cannot be opened is
// skipped without an error.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Device and inode name the file the journal was written for, so FindInterruptedSave can ignore a
// journal whose target was replaced by another file at the same path.
struct ParsedJournal {
  std::string target;
  dev_t device = 0;
  ino_t inode = 0;
  std::string content;
};

// The journal's parts, or nullopt when it is not a whole journal.
std::optional<ParsedJournal> ParseJournal(std::string_view bytes) {
  // Exactly four newline-ended header lines are read: the magic line, TARGET, the FILE numbers and
  // an empty separator; the content starts right after the fourth newline.
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (lines.size() < 4) {
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos || end - at > kLongestHeader) return std::nullopt;
    lines.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  if (lines[0] != kMagicLine || !lines[1].starts_with("TARGET ") || !lines[3].empty())
    return std::nullopt;
  ParsedJournal parsed;
  // Seven characters is the length of "TARGET ".
  parsed.target = UnescapePath(lines[1].substr(7));
  unsigned long long device = 0, inode = 0, size = 0, sum = 0;
  const std::string numbers(lines[2]);
  // The format mirrors FormatJournal's snprintf; fewer than four fields read means a damaged
  // header.
  if (std::sscanf(numbers.c_str(), "FILE %llu %llu BYTES %llu %llx", &device, &inode, &size,
                  &sum) != 4)
    return std::nullopt;
  const std::string_view content = bytes.substr(at);
  // A copy cut short fails the length test; a same-length corruption fails the checksum.
  if (content.size() != size || Checksum(content) != sum) return std::nullopt;
  parsed.device = static_cast<dev_t>(device);
  parsed.inode = static_cast<ino_t>(inode);
  parsed.content = std::string(content);
  return parsed;
}

// For the journal name "x", the entry must be ".x.quillane-" followed by exactly six letters or
// digits, the shape mkostemp produces.
bool IsTemporaryOf(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + std::string(kTemporaryInfix);
  if (entry.size() != prefix.size() + kTemporaryPattern.size() || !entry.starts_with(prefix))
    return false;
  for (std::size_t i = prefix.size(); i < entry.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
  return true;
}

}  // namespace

void SetSaveStepHook(SaveStepHook hook) {
  stepHook = hook;
}

void SaveStep(std::string_view step) {
  if (stepHook) stepHook(step);
}

// XDG_DATA_HOME counts only when absolute, then HOME/.local/share; the result is empty when
// folders.Known() is false.
std::string JournalDataFolder() {
  std::string base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    base = std::string(home) + "/.local/share";
  }
  const DataFolders folders = DataFoldersUnder(base);
  return folders.Known() ? (fs::path(folders.version) / "Journals").string() : std::string();
}

// Order matters: beside the target first, then the data folder, then the temporary folder.
// WriteJournal uses the first place that works and FindInterruptedSave searches in the same order,
// so both agree. Places away from the target are named by device and inode, since file names from
// different folders could clash there.
std::vector<std::string> JournalPlaces(const std::string& target, dev_t device, ino_t inode) {
  fs::path folder = fs::path(target).parent_path();
  if (folder.empty()) folder = ".";
  const std::string name = fs::path(target).filename().string();
  const std::string byIdentity = std::to_string(static_cast<unsigned long long>(device)) + "-" +
                                 std::to_string(static_cast<unsigned long long>(inode)) +
                                 std::string(kJournalSuffix);
  std::vector<std::string> places{(folder / ("." + name + std::string(kJournalSuffix))).string()};
  if (const std::string data = JournalDataFolder(); !data.empty())
    places.push_back((fs::path(data) / byIdentity).string());
  std::error_code ignored;
  const fs::path temporaries = fs::temp_directory_path(ignored);
  if (!temporaries.empty()) places.push_back((temporaries / ("quillane-" + byIdentity)).string());
  return places;
}

// mkostemp writes the chosen name into temp's buffer, so temp must hold the template. A failed
// lock is ignored and the descriptor is still returned.
int CreateLockedTemporary(const std::string& folder, const std::string& name, std::string* temp) {
  *temp = (fs::path(folder) /
           ("." + name + std::string(kTemporaryInfix) + std::string(kTemporaryPattern)))
              .string();
  const int fd = ::mkostemp(temp->data(), O_CLOEXEC);
  if (fd < 0) return -1;
  // Held until the descriptor closes, and dropped by the kernel when the process dies.
  ::flock(fd, LOCK_EX | LOCK_NB);
  return fd;
}

// Each leftover temporary whose lock can be taken is deleted; one locked by a save still running
// is kept. An error while listing ends the loop quietly.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
  std::error_code error;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
       it.increment(error)) {
    if (!IsTemporaryOf(it->path().filename().string(), name)) continue;
    // O_NOFOLLOW keeps a link with a matching name from being followed; O_NONBLOCK keeps a FIFO
    // from blocking the open.
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    // A lock we can take belongs to nobody: its save was killed.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
    ::close(fd);
  }
}

// Overwrites from offset 0 and truncates afterwards, so the file keeps its inode and still matches
// the journal's identity. Returns 0 or an errno value; a kill between chunks leaves a file that
// the journal's content can rewrite again.
int RewriteInPlace(int fd, std::string_view bytes) {
  if (::lseek(fd, 0, SEEK_SET) < 0) return errno;
  for (std::size_t at = 0; at < bytes.size(); at += kRewriteChunk) {
    if (const int code = WriteAll(fd, bytes.substr(at, kRewriteChunk))) return code;
    SaveStep("rewrite chunk");
  }
  if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  SaveStep("rewrite cut");
  return ::fsync(fd) == 0 ? 0 : errno;
}

// Layout: magic line, "TARGET path", "FILE 2049 131 BYTES 5 <hex sum>", an empty line, then the
// bytes (the numbers are only an example).
std::string FormatJournal(const std::string& target, dev_t device, ino_t inode,
                          std::string_view bytes) {
  char numbers[128];
  std::snprintf(numbers, sizeof numbers, "FILE %llu %llu BYTES %llu %llx",
                static_cast<unsigned long long>(device), static_cast<unsigned long long>(inode),
                static_cast<unsigned long long>(bytes.size()),
                static_cast<unsigned long long>(Checksum(bytes)));
  std::string text(kMagicLine);
  text += "\nTARGET " + EscapePath(target) + "\n" + numbers + "\n\n";
  text += bytes;
  return text;
}

// Returns the place that now holds the journal. On failure at every place, the error text carries
// the errno of the last attempt.
std::optional<std::string> WriteJournal(const std::string& target, dev_t device, ino_t inode,
                                        std::string_view bytes, std::string* error) {
  const std::string journal = FormatJournal(target, device, inode, bytes);
  int code = ENOENT;
  for (const std::string& place : JournalPlaces(target, device, inode)) {
    const fs::path folder = fs::path(place).parent_path();
    const std::string name = fs::path(place).filename().string();
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    RemoveStaleTemporaries(folder.string(), name);
    std::string temp;
    const int fd = CreateLockedTemporary(folder.string(), name, &temp);
    if (fd < 0) {
      code = errno;
      continue;
    }
    ::fchmod(fd, 0600);
    code = WriteAll(fd, journal);
    SaveStep("journal written");
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    SaveStep("journal synced");
    if (code == 0 && ::rename(temp.c_str(), place.c_str()) != 0) code = errno;
    ::close(fd);
    if (code != 0) {
      ::unlink(temp.c_str());
      continue;
    }
    SyncFolder(folder);
    SaveStep("journal in place");
    return place;
  }
  if (error)
    *error = "Cannot write the journal of the save of " + target + ": " + std::strerror(code);
  return std::nullopt;
}

// The folder is synced only when the unlink succeeded; the step hook runs either way.
void RemoveJournal(const std::string& journal) {
  if (::unlink(journal.c_str()) == 0) SyncFolder(fs::path(journal).parent_path());
  SaveStep("journal removed");
}

// Links are resolved so the journal of the real file is found. The first journal that parses whole
// and names this file's device and inode wins.
std::optional<InterruptedSave> FindInterruptedSave(const std::string& path) {
  const std::string target = FileBehindLinks(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  for (const std::string& place : JournalPlaces(target, info.st_dev, info.st_ino)) {
    struct stat journalInfo {};
    if (::stat(place.c_str(), &journalInfo) != 0) continue;
    // The journal holds the file's new content, so it may be as large as any file we read.
    const std::optional<std::string> bytes = ReadWholeFile(place, nullptr, kDefaultReadLimit * 2);
    if (!bytes) continue;
    std::optional<ParsedJournal> parsed = ParseJournal(*bytes);
    if (!parsed || parsed->device != info.st_dev || parsed->inode != info.st_ino) continue;
    InterruptedSave save;
    save.journal = place;
    save.target = target;
    // A target that cannot be read compares unequal, so complete is false and the content is
    // written again.
    save.complete = ReadWholeFile(target, nullptr, kDefaultReadLimit * 2) == parsed->content;
    save.content = std::move(parsed->content);
    return save;
  }
  return std::nullopt;
}

// Opened without O_TRUNC, because RewriteInPlace cuts the file itself. On any failure the journal
// stays, so the save can be finished later.
bool FinishInterruptedSave(const InterruptedSave& save, std::string* error) {
  if (!save.complete) {
    const int fd = ::open(save.target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
      if (error) *error = "Cannot write " + save.target + ": " + std::strerror(errno);
      return false;
    }
    int code = RewriteInPlace(fd, save.content);
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) {
      if (error) *error = "Cannot write " + save.target + ": " + std::strerror(code);
      return false;
    }
  }
  RemoveJournal(save.journal);
  return true;
}

// Keeps the target as it is now and discards the journal's content.
void DropInterruptedSave(const InterruptedSave& save) {
  RemoveJournal(save.journal);
}

}  // namespace quillane
