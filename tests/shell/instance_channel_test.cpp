// Files handed to the running editor: a later start of the real quillane-edit hands its file to
// this test's real window, which asks about unsaved changes as File > Open does; requests that
// are not ours are dropped, and the socket lives only in a private folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>

#include "main_window_fixture.h"
#include "model/file_io.h"
#include "shell/instance_channel.h"

namespace quillane {
namespace {

using testing::HasSubstr;

// Upper bound in milliseconds for each wait on the second process and on the save prompt. It is
// long enough for a slow start, and every wait ends early once its condition holds.
constexpr int kWaitMs = 20000;

// Puts XDG_RUNTIME_DIR back as it was before, unsetting it if it was unset, so later tests in the
// same process see the original environment.
void RestoreRuntime(bool wasSet, const QByteArray& value) {
  if (wasSet)
    qputenv("XDG_RUNTIME_DIR", value);
  else
    qunsetenv("XDG_RUNTIME_DIR");
}

// The base constructor has already built and started window_ before this body runs, so the
// callback below can use it. Each test then has a channel listening on a socket in a private
// runtime folder, plus unsaved work in the window.
class InstanceChannelTest : public MainWindowTest {
 protected:
  InstanceChannelTest() {
    // The folder is narrowed to 0700 just below, because the path test at the end shows that
    // InstanceSocketPath returns an empty path for a folder that others can read.
    QDir(root_.path()).mkpath("runtime");
    runtime_ = root_.path() + "/runtime";
    ::chmod(QFile::encodeName(runtime_).constData(), 0700);
    // The socket the real program computes for the offscreen platform in this runtime folder.
    runtimeWasSet_ = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    // The old value is saved before it is overwritten, so that the destructor can restore it.
    previousRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_));
    // This is computed only after the variable points at the private folder, because
    // InstanceSocketPath reads it.
    socket_ = InstanceSocketPath();
    // With no file, HandOverOrListen returns false and starts listening, which makes this process
    // the first instance. Every path handed over later reaches OpenGivenFile.
    channel_ = std::make_unique<InstanceChannel>(socket_);
    EXPECT_FALSE(channel_->HandOverOrListen(
        "", [this](const QString& path) { window_->OpenGivenFile(path); }));
    EXPECT_TRUE(channel_->Listening());
    // A set that opens with a 7-wide 'A', and unsaved work in the window.
    setPath_ = root_.path() + "/handed over.chr";
    // The return value is not checked here; later expectations on width 7 for character 65 show
    // whether the write took place.
    WriteFileAtomically(setPath_.toStdString(), "NCHR_41 7.000; S0,0 L3,9\r\n");
    // Typing a new width marks the editor as changed, so every hand-over meets the save prompt.
    QLineEdit* width = window_->widthBox();
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, "12.5");
    QTest::keyClick(width, Qt::Key_Return);
  }
  // Runs after each test, so the environment is restored even when an ASSERT ended the test early.
  ~InstanceChannelTest() override { RestoreRuntime(runtimeWasSet_, previousRuntime_); }

  // A second start of the real program with the file, as a file manager would start it.
  void StartSecondEditor(const QString& file) {
    // The process is local to this call and has finished by the time the call returns on success.
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program run without a display. It also leads it to compute
    // the same socket name as the fixture did in this runtime folder.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime_);
    // The config and data homes point into root_, so the second start reads and writes fresh
    // folders instead of those of the user running the tests.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      QDir(root_.path()).mkpath(name);
      env.insert(name, root_.path() + "/" + name);
    }
    second.setProcessEnvironment(env);
    // Only the bare file name is passed, with the working directory set to the file's folder. The
    // program must therefore make the name absolute itself, since the listener drops relative
    // paths (see the "relative path" case).
    second.setWorkingDirectory(QFileInfo(file).absolutePath());
    second.start(QUILLANE_EDIT_PROGRAM, {QFileInfo(file).fileName()});  // a relative name
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(second.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    // This window must keep handling events meanwhile: it is the one answering.
    while (second.state() != QProcess::NotRunning && clock.elapsed() < kWaitMs) QTest::qWait(20);
    // Still running after kWaitMs means the second program neither handed over nor exited.
    ASSERT_EQ(second.state(), QProcess::NotRunning) << "the second start did not hand over";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    // On failure, the second program's stderr is attached to the message.
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  }
  // Scans every text the fixture's message handler has recorded. Callers clear messages_ when they
  // need a fresh check.
  bool Prompted() const {
    for (const QString& m : messages_)
      if (m.contains("The character set has changed!")) return true;
    return false;
  }

  // The temporary folder holds the runtime folder, the handed-over set and the XDG homes, and is
  // deleted when the fixture ends.
  QTemporaryDir root_;
  QString runtime_;
  bool runtimeWasSet_ = false;
  QByteArray previousRuntime_;
  QString socket_;
  QString setPath_;
  // Kept in a unique_ptr so that a test can destroy the listener early, as a crashed or closed
  // first editor would.
  std::unique_ptr<InstanceChannel> channel_;
};

// The save prompt's answer decides the outcome. Cancel keeps the unsaved width and opens nothing;
// No discards the edit and opens the handed file, whose character 65 has width 7.
TEST_F(InstanceChannelTest, ASecondStartHandsItsFileOverAndTheSavePromptDecides) {
  ASSERT_TRUE(window_->editor().Changed());
  struct Case {
    MessageAnswer answer;
    bool opened;
  };
  // Cancel runs first because it leaves the edit unsaved, so the kNo case still starts from a
  // changed editor.
  for (const Case& c : {Case{MessageAnswer::kCancel, false}, Case{MessageAnswer::kNo, true}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    messages_.clear();
    answers_ = {c.answer};
    StartSecondEditor(setPath_);
    // After the prompt appears, a further 50 ms gives the answered open time to finish.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Prompted(); }, kWaitMs));
    QTest::qWait(50);
    EXPECT_EQ(window_->editor().CurrentFile() == setPath_.toStdString(), c.opened);
    EXPECT_EQ(window_->editor().Set()[65].width == 7.0, c.opened);
    EXPECT_NE(window_->editor().Changed(), c.opened);
  }
}

// A modal dialog holds back a file that was handed over. The request is already delivered when
// StartSecondEditor returns, yet the prompt waits until the dialog closes.
TEST_F(InstanceChannelTest, AFileHandedOverWhileADialogIsOpenWaitsForIt) {
  answers_ = {MessageAnswer::kNo};
  QDialog busy(window_.get());
  busy.setModal(true);
  busy.show();
  StartSecondEditor(setPath_);
  // Gives any handling 400 ms to happen while the dialog is still open.
  QTest::qWait(400);
  EXPECT_FALSE(Prompted());
  EXPECT_TRUE(window_->editor().CurrentFile().empty());
  busy.close();
  // Closing the dialog lets the waiting request run, and answers_ lets it open the file.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Prompted(); }, kWaitMs));
  EXPECT_EQ(window_->editor().CurrentFile(), setPath_.toStdString());
}

// Raw requests written straight to the socket. Only the first case, the word followed by an
// absolute path and a zero byte, is answered "ok\n" and opens the file. Every other case must get
// no reply and a closed connection.
TEST_F(InstanceChannelTest, RequestsThatAreNotOursAreDroppedUnanswered) {
  struct Case {
    const char* name;
    QByteArray request;
    QByteArray reply;
  };
  // The explicit length 19 keeps the trailing zero byte, which a plain literal would drop. The
  // "another word" request below is built the same way, with length 31.
  const QByteArray word("quillane-edit open\0", 19);
  const Case cases[] = {
      {"ours", word + QFile::encodeName(setPath_) + '\0', "ok\n"},
      {"relative path", word + "handed over.chr" + '\0', ""},
      {"empty path", word + '\0', ""},
      {"another word", QByteArray("quillane-edit close\0/tmp/x.chr\0", 31), ""},
      {"endless", QByteArray(20000, 'x'), ""},
      {"endless path", word + QByteArray(20000, '/'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh set before each case, so CurrentFile equals setPath_ only if this case opened it.
    // The queued kNo answers any prompt.
    window_->editor().New();
    answers_ = {MessageAnswer::kNo};
    QLocalSocket socket;
    socket.connectToServer(socket_);
    ASSERT_TRUE(socket.waitForConnected(1000));
    socket.write(c.request);
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    // Collects the reply for as long as the editor keeps the connection, for up to 2 seconds. The
    // loop ends early once the editor disconnects.
    while (socket.state() == QLocalSocket::ConnectedState && clock.elapsed() < 2000) {
      QTest::qWait(10);
      reply += socket.readAll();
    }
    // Picks up any bytes that arrived just before the disconnect.
    reply += socket.readAll();
    EXPECT_EQ(reply, c.reply);
    EXPECT_NE(socket.state(), QLocalSocket::ConnectedState) << "the editor kept the connection";
    QTest::qWait(20);
    // The file must be open exactly when a reply came back; the 20 ms wait lets the open finish.
    EXPECT_EQ(window_->editor().CurrentFile() == setPath_.toStdString(), !c.reply.isEmpty());
  }
}

TEST_F(InstanceChannelTest, TheSocketIsPrivateAndAStaleOneIsReplaced) {
  // Zero-initialised so that the fields are defined before stat fills them.
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(socket_).constData(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  // No permission bits for group or others may be set on the socket.
  EXPECT_EQ(info.st_mode & 077, 0u);

  // A second editor without a file runs alone and leaves the first one's socket alone.
  InstanceChannel alone(socket_);
  // With the first channel still listening, this one neither hands over nor listens.
  EXPECT_FALSE(alone.HandOverOrListen("", {}));
  EXPECT_FALSE(alone.Listening());
  EXPECT_TRUE(channel_->Listening());

  // What a crashed editor leaves behind does not stop the next one from listening.
  channel_.reset();
  WriteFileAtomically(socket_.toStdString(), "left over");
  InstanceChannel next(socket_);
  // The leftover file does not stop the new instance from listening on the same path.
  EXPECT_FALSE(next.HandOverOrListen("", {}));
  EXPECT_TRUE(next.Listening());
}

// Only a real folder with mode 0700 is accepted. A folder readable by others, a symlink to a
// private folder, a missing folder and an unset variable all give an empty socket path.
TEST(InstanceSocketPathTest, OnlyAPrivateRuntimeFolderHoldsTheSocket) {
  QTemporaryDir root;
  const QString open = root.path() + "/open";
  const QString closed = root.path() + "/closed";
  QDir().mkpath(open);
  QDir().mkpath(closed);
  ::chmod(QFile::encodeName(open).constData(), 0755);
  ::chmod(QFile::encodeName(closed).constData(), 0700);
  // The link points to the accepted 0700 folder, so its rejection comes from being a link, not
  // from the target.
  QFile::link(closed, root.path() + "/link");
  const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
  const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
  struct Case {
    const char* name;
    QString folder;
    bool used;
  };
  for (const Case& c : {Case{"private", closed, true}, Case{"readable by others", open, false},
                        Case{"a link to a private one", root.path() + "/link", false},
                        Case{"missing", root.path() + "/none", false}, Case{"unset", "", false}}) {
    SCOPED_TRACE(c.name);
    // The folder check is made directly first; the path below comes through the environment
    // variable.
    EXPECT_EQ(IsPrivateFolder(c.folder), c.used);
    if (c.folder.isEmpty())
      qunsetenv("XDG_RUNTIME_DIR");
    else
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.folder));
    const QString socket = InstanceSocketPath();
    EXPECT_EQ(!socket.isEmpty(), c.used);
    if (c.used) {
      // For the accepted folder, the name joins the folder, the program name and the offscreen
      // platform.
      EXPECT_EQ(socket, closed + "/quillane-editor-offscreen.socket");
    }
  }
  // Restored before the last check, which takes its folder as an argument and not from the
  // environment.
  RestoreRuntime(wasSet, previous);
  // A display name never leaves the folder.
  EXPECT_EQ(InstanceSocketPathIn("/run/user/7", "xcb-:0/../x"),
            "/run/user/7/quillane-editor-xcb-_0_.._x.socket");
}

}  // namespace
}  // namespace quillane
