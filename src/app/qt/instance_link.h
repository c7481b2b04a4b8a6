#pragma once

#include <QLocalServer>
#include <QObject>
#include <functional>
#include <string>

namespace app {

// The running instance's end of the hand-over: takes each second start's request as events
// (nothing waits here), answers it, and hands the file on to `onOpen` as an event of its own,
// after the connection's signal has returned.
class Instance_Server : public QObject {
 public:
  // A connection that has not sent its whole request by then is dropped.
  static constexpr int kRequestTimeoutMs = 5000;
  using OnOpen = std::function<void(const std::string& path)>;
  explicit Instance_Server(OnOpen onOpen, QObject* parent = nullptr);

  // Listens at `path` (mode 0600, in a private folder), replacing a socket left by an instance
  // that ended without removing it: the caller holds the application folder. False with the
  // reason in `why`.
  bool Listen(const std::string& path, std::string* why);

 private:
  void Take_Connection();

  QLocalServer server_;
  OnOpen onOpen_;
};

// The second start's end: hands `file` ("" for none) to the instance listening at `path`,
// waiting (there is no window yet) at most `waitMs` for it to connect and answer; an instance
// that is starting has a moment to begin listening. False with the reason in `why` when no
// instance of this user took it.
bool Hand_Over(const std::string& path, const std::string& file, int waitMs, std::string* why);

}  // namespace app
