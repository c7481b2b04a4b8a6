/*
 * Carries a file name from a second start to the running instance over a local socket. Hand_Over
 * blocks its caller: it connects, checks who owns the other end, writes one encoded request and
 * reads until the reply is as long as kOpenTaken. Instance_Server does its half from the event
 * loop: Take_Connection checks the peer in the same way, gathers bytes until the request is
 * complete, answers kOpenTaken and queues onOpen_.
 */
#include "app/qt/instance_link.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <memory>

#include "core/instance_handover.h"

namespace app {

Instance_Server::Instance_Server(OnOpen onOpen, QObject* parent)
    : QObject(parent), onOpen_(std::move(onOpen)) {
  // Qt applies socket options when listening begins, so this has to come before Listen.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(&server_, &QLocalServer::newConnection, this, &Instance_Server::Take_Connection);
}

bool Instance_Server::Listen(const std::string& path, std::string* why) {
  const QString name = QString::fromStdString(path);
  // A socket file left behind would make listen() fail with the address in use.
  QLocalServer::removeServer(name);
  if (!server_.listen(name)) {
    if (why) *why = server_.errorString().toStdString();
    return false;
  }
  // The socket file exists only once listen() has succeeded. On failure the reason is taken before
  // close(), which may change errno.
  if (::chmod(path.c_str(), 0600) != 0) {
    if (why) *why = std::strerror(errno);
    server_.close();
    return false;
  }
  return true;
}

void Instance_Server::Take_Connection() {
  // One signal can stand for several waiting connections, so the queue is emptied.
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!core::Peer_Is_Same_User(static_cast<int>(socket->socketDescriptor()))) {
      socket->abort();
      continue;
    }
    // Counted from the accept, so bytes that trickle in don't extend it. With the socket as
    // context the timer ends with it.
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, received] {
      // A request may arrive in pieces: each signal adds to the shared buffer, and the whole of it
      // is parsed again.
      received->append(socket->readAll());
      const core::OpenRequest request =
          core::Parse_Open_Request(std::string_view(received->constData(), received->size()));
      if (request.status == core::OpenRequest::Status::Incomplete) return;
      if (request.status == core::OpenRequest::Status::Bad) {
        socket->abort();
        return;
      }
      socket->write(core::kOpenTaken.data(), static_cast<qint64>(core::kOpenTaken.size()));
      // Unlike abort(), this sends the bytes still waiting to be written before it closes.
      socket->disconnectFromServer();
      QTimer::singleShot(0, this, [this, path = request.path] { onOpen_(path); });
    });
  }
}

bool Hand_Over(const std::string& path, const std::string& file, int waitMs, std::string* why) {
  const auto fail = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  // One deadline covers the connection, its retries and the reply: with waitMs 3000 and 400 ms
  // spent connecting, 2600 ms are left for the answer.
  QDeadlineTimer deadline(waitMs);
  QLocalSocket socket;
  for (;;) {
    socket.connectToServer(QString::fromStdString(path));
    if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
    const auto error = socket.error();
    // No socket file, or one nobody listens on, can mean an instance still starting, so only these
    // are retried, while at least 100 ms remain for the pause.
    const bool notYet =
        error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
    if (!notYet || deadline.remainingTime() < 100) return fail(socket.errorString().toStdString());
    QThread::msleep(100);
  }
  if (!core::Peer_Is_Same_User(static_cast<int>(socket.socketDescriptor()))) {
    return fail("the socket " + path + " is another user's");
  }
  const std::string request = core::Encode_Open_Request(file);
  socket.write(request.data(), static_cast<qint64>(request.size()));
  QByteArray reply;
  // The reply may come in parts. One that runs longer than kOpenTaken ends the loop too and fails
  // the comparison below.
  while (reply.size() < static_cast<qsizetype>(core::kOpenTaken.size())) {
    if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
      return fail("the running instance did not answer");
    }
    reply.append(socket.readAll());
  }
  if (std::string_view(reply.constData(), reply.size()) != core::kOpenTaken) {
    return fail("the running instance gave an answer of another kind");
  }
  return true;
}

}  // namespace app
