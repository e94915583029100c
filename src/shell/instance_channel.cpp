// The hand-over between a later start and the running editor: one request (a fixed word and an
// absolute path, each ended by a NUL byte) answered by "ok\n" once the editor has the path.
#include "shell/instance_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

namespace quillane {
namespace {

constexpr char kRequestWord[] = "quillane-edit open";
constexpr char kAccepted[] = "ok\n";
// A path is at most a few kilobytes (PATH_MAX 4096); a longer request is not one of ours.
constexpr qsizetype kMaxRequest = 16 * 1024;
// A peer that connects and never completes its request is dropped after this long.
constexpr int kPeerTimeoutMs = 3000;
// How long a start waits for the running editor, and for another start deciding at the same time.
constexpr int kHandOverTimeoutMs = 3000;
constexpr int kLockTimeoutMs = 5000;
constexpr qsizetype kMaxDisplayKey = 40;

enum class Reach { kNobody, kDelivered, kNoAnswer };

QByteArray Request(const QString& file) {
  QByteArray request(kRequestWord);
  request += '\0';
  request += QFile::encodeName(QFileInfo(file).absoluteFilePath());
  request += '\0';
  return request;
}

// An empty request only asks whether an editor listens.
Reach Send(const QString& socketPath, const QByteArray& request, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(socketPath);
  if (!socket.waitForConnected(timeoutMs)) return Reach::kNobody;
  if (request.isEmpty()) return Reach::kNoAnswer;
  socket.write(request);
  QElapsedTimer clock;
  clock.start();
  QByteArray reply;
  while (!reply.contains('\n') && reply.size() < 16 && clock.elapsed() < timeoutMs) {
    if (!socket.waitForReadyRead(static_cast<int>(timeoutMs - clock.elapsed()))) break;
    reply += socket.readAll();
  }
  return reply == kAccepted ? Reach::kDelivered : Reach::kNoAnswer;
}

// The private runtime folder already keeps others out; checking the peer as well costs nothing.
bool PeerIsThisUser(qintptr descriptor) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  const int descriptorNumber = static_cast<int>(descriptor);
  if (::getsockopt(descriptorNumber, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
    return false;
  return credentials.uid == ::geteuid();
}

}  // namespace

bool IsPrivateFolder(const QString& folder) {
  struct stat info {};
  const QByteArray name = QFile::encodeName(folder);
  return !name.isEmpty() && ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString InstanceSocketPathIn(const QString& folder, const QString& display) {
  QString key;
  for (const QChar c : display.left(kMaxDisplayKey))
    key += (c.isLetterOrNumber() && c.unicode() < 128) || c == '.' || c == '-' ? c : QChar('_');
  return QDir::cleanPath(folder) + "/quillane-editor-" + key + ".socket";
}

QString InstanceSocketPath() {
  const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (folder.isEmpty() || !IsPrivateFolder(folder)) return {};
  // Each display has its editor: a file opened on one screen session must not appear in a window
  // on another.
  const QString platform = QGuiApplication::platformName();
  QString display = platform;
  if (platform.startsWith("wayland"))
    display += "-" + qEnvironmentVariable("WAYLAND_DISPLAY");
  else if (platform == "xcb")
    display += "-" + qEnvironmentVariable("DISPLAY");
  return InstanceSocketPathIn(folder, display);
}

InstanceChannel::InstanceChannel(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::HandOverOrListen(const QString& file, OpenHandler open) {
  // Two starts at the same moment must not both conclude that no editor runs (the second would
  // take the socket from the first): they decide one after the other.
  QLockFile lock(socketPath_ + ".lock");
  if (!lock.tryLock(kLockTimeoutMs)) return false;
  const Reach reach =
      Send(socketPath_, file.isEmpty() ? QByteArray() : Request(file), kHandOverTimeoutMs);
  if (reach == Reach::kDelivered) return true;
  // An editor that does not answer keeps its socket; this one then simply runs on its own.
  if (reach == Reach::kNobody) Listen(std::move(open));
  return false;
}

bool InstanceChannel::Listening() const {
  return server_ && server_->isListening();
}

bool InstanceChannel::Listen(OpenHandler open) {
  // Nobody answers on the socket: it is left over from an editor that crashed.
  QLocalServer::removeServer(socketPath_);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socketPath_)) {
    delete server_;
    server_ = nullptr;
    return false;
  }
  open_ = std::move(open);
  connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::Accept);
  return true;
}

void InstanceChannel::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!PeerIsThisUser(socket->socketDescriptor())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    socket->setReadBufferSize(kMaxRequest + 1);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    QTimer::singleShot(kPeerTimeoutMs, socket, [socket] {
      socket->abort();
      socket->deleteLater();
    });
    if (socket->bytesAvailable() > 0) Read(socket);
  }
}

void InstanceChannel::Read(QLocalSocket* socket) {
  const auto drop = [socket] {
    socket->abort();
    socket->deleteLater();
  };
  // The request stays in the socket's buffer until it is complete.
  const QByteArray data = socket->peek(kMaxRequest + 1);
  const qsizetype wordEnd = data.indexOf('\0');
  if (wordEnd < 0) {
    if (data.size() >= qsizetype(sizeof kRequestWord)) drop();
    return;
  }
  if (data.left(wordEnd) != kRequestWord) return drop();
  const qsizetype pathEnd = data.indexOf('\0', wordEnd + 1);
  if (pathEnd < 0) {
    if (data.size() > kMaxRequest) drop();
    return;
  }
  const QString path = QFile::decodeName(data.mid(wordEnd + 1, pathEnd - wordEnd - 1));
  if (path.isEmpty() || !QDir::isAbsolutePath(path)) return drop();
  socket->readAll();
  socket->write(kAccepted);
  socket->flush();
  socket->disconnectFromServer();
  // Outside the socket's signal: opening may ask about unsaved changes in a dialog.
  QTimer::singleShot(0, this, [this, path] {
    if (open_) open_(path);
  });
}

}  // namespace quillane
