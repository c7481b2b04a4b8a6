/*
 * Turns three termination signals into an ordinary callback: the signal handler puts a byte in a
 * pipe, the notifier sees it in the event loop, and Drain empties the pipe before calling
 * onSignal_ once, however many bytes had gathered. The pipe is shared by the whole process and is
 * kept when a watch is destroyed.
 */
#include "app/qt/signal_watch.h"

#include <fcntl.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace app {
namespace {

int gPipe[2] = {-1, -1};

void On_Signal(int) {
  // write may change errno, which the interrupted code may be about to read.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(gPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

Signal_Watch::Signal_Watch(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  // Non-blocking at both ends: Drain's loop stops once the pipe is empty, and a full pipe cannot
  // hang the handler.
  if (gPipe[0] < 0 && pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Drain(); });
  struct sigaction action = {};
  action.sa_handler = On_Signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

Signal_Watch::~Signal_Watch() {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

void Signal_Watch::Drain() {
  char buffer[64];
  bool any = false;
  while (read(gPipe[0], buffer, sizeof buffer) > 0) any = true;
  if (any && onSignal_) onSignal_();
}

}  // namespace app
