#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace doubles {

// An X server as far as a client's connection set-up, at a display number of its own (Linux's
// abstract socket, where libxcb looks first, so no file is made and no display is shared). It
// drops the first `drops` connections once their set-up request is in, as a server does while
// it resets; it answers the next `answers` with a minimal success reply and keeps them; later
// ones it keeps unanswered, as a server still busy would. For each connection it notes how many
// answered ones were still held by their client when it came.
class FakeXServer {
 public:
  explicit FakeXServer(int drops = 0, int answers = 1000);
  ~FakeXServer();
  FakeXServer(const FakeXServer&) = delete;
  FakeXServer& operator=(const FakeXServer&) = delete;

  const std::string& Display() const { return display_; }  // ":N"
  int Connections() const { return connections_.load(); }  // dropped ones included
  // How many answered connections were open when connection `i` (from 0, in order) came.
  int Held_When(int i) const;
  // Whether the client still holds answered connection `i`.
  bool Still_Held(int i) const;

 private:
  struct Client {
    int fd = -1;
    bool answered = false;
    int heldWhenItCame = 0;
  };
  void Serve();
  void Take(int fd);
  bool Open(int fd) const;

  int drops_;
  int answers_;
  int listen_ = -1;
  int stop_[2] = {-1, -1};
  std::string display_;
  std::atomic<int> connections_{0};
  std::atomic<int> reading_{-1};
  mutable std::mutex mutex_;
  std::vector<Client> clients_;
  std::thread thread_;
};

}  // namespace doubles
