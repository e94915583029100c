// One editor per user and display: a later `quillane-edit FILE.chr` (a double-click in the file
// manager) hands its file to the editor already running over a local socket and exits; the
// running window then opens it as File > Open would.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace quillane {

// The socket of this user's editor on this display, in XDG_RUNTIME_DIR; empty when that folder is
// not set or is not private to the user (anyone else could then stand in for the editor).
QString InstanceSocketPath();
// The same in a given folder for a given display name (any text; reduced to a safe file name).
QString InstanceSocketPathIn(const QString& folder, const QString& display);
// True when `folder` is a real directory (not a link) owned by this user with no access for
// group or others.
bool IsPrivateFolder(const QString& folder);

class InstanceChannel : public QObject {
  Q_OBJECT

 public:
  using OpenHandler = std::function<void(const QString& path)>;

  explicit InstanceChannel(QString socketPath, QObject* parent = nullptr);
  ~InstanceChannel() override;

  // The start of an editor: hands `file` (made absolute) to the editor already running and
  // returns true once that editor confirmed it has the file: this start has nothing more to do.
  // Otherwise this editor listens for later starts, calling `open` with each file they hand
  // over, unless another editor holds the socket (it then runs on its own).
  bool HandOverOrListen(const QString& file, OpenHandler open);

  bool Listening() const;

 private:
  bool Listen(OpenHandler open);
  void Accept();
  void Read(QLocalSocket* socket);

  QString socketPath_;
  QLocalServer* server_ = nullptr;
  OpenHandler open_;
};

}  // namespace quillane
