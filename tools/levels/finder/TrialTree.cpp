#include "levels/finder/TrialTree.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <thread>
#include <type_traits>

namespace walkfinder {
namespace {

struct Command {
  std::uint32_t frames = 0;
  std::uint32_t grow = 0;
  std::uint32_t last = 0;
  std::uint8_t keys[TrialTree::MAX_KEYS] = {};
};

// A node's answer to a command: the child's pid (with the coordinator's end of its channel), or
// -1 when no child could be made.
struct Forked {
  std::int32_t pid = -1;
};

static_assert(std::is_trivially_copyable_v<RunState> && std::is_trivially_copyable_v<Command>);

bool writeAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool readAll(int fd, void* data, std::size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool sendForked(int channel, Forked forked, int fd) {
  msghdr msg{};
  iovec iov{&forked, sizeof forked};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  if (fd >= 0) {
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
  }
  ssize_t n;
  do n = ::sendmsg(channel, &msg, MSG_NOSIGNAL);
  while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof forked);
}

// False when the channel closed; `fd` is -1 when none came along.
bool receiveForked(int channel, Forked& forked, int& fd) {
  fd = -1;
  msghdr msg{};
  iovec iov{&forked, sizeof forked};
  msg.msg_iov = &iov;
  msg.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  ssize_t n;
  do n = ::recvmsg(channel, &msg, MSG_CMSG_CLOEXEC);
  while (n < 0 && errno == EINTR);
  if (n != static_cast<ssize_t>(sizeof forked)) return false;
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
  return true;
}

// Folds the process's larger private memory into huge pages, so that a fork copies one table
// entry for each 2 MiB of it in place of 512: most of a game's memory (pictures, level data) is
// never written between frames, and what is written is split back to small pages by the kernel
// when a child first writes it. A kernel without the call leaves the memory as it is.
void foldIntoHugePages() {
#ifdef __linux__
  constexpr unsigned long HUGE = 2ul << 20;
  constexpr int COLLAPSE = 25;  // MADV_COLLAPSE, Linux 6.1 on
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    unsigned long from = 0, to = 0;
    char perms[5] = {};
    char path[32] = {};
    const int n = std::sscanf(line.c_str(), "%lx-%lx %4s %*s %*s %*s %31s", &from, &to, perms, path);
    if (n < 3 || std::strcmp(perms, "rw-p") != 0) continue;
    if (n == 4 && std::strcmp(path, "[heap]") != 0) continue;  // files, the stack
    const unsigned long start = (from + HUGE - 1) & ~(HUGE - 1), end = to & ~(HUGE - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, COLLAPSE);
  }
#endif
}

RunState lost() {
  RunState s;
  s.status = RunState::Failed;
  return s;
}

}  // namespace

// Every game process descends from this one, which takes in those whose node has quit (a child
// subreaper) and reaps them, so that none is left behind when the search ends.
TrialTree::TrialTree(unsigned jobs) : jobs_(std::max(1u, jobs)) { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }

TrialTree::~TrialTree() {
  for (auto& [id, fd] : nodes_) ::close(fd);
  nodes_.clear();
  // Nodes quit on their closed channels, trials once their keys are played. A root still
  // starting the game is stopped.
  const auto until = Clock::now() + std::chrono::seconds(30);
  for (int waited = 0;; ++waited) {
    if (!reap() || Clock::now() > until) break;
    if (waited == 200 && root_ > 0) ::kill(root_, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

bool TrialTree::reap() {
  for (;;) {
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, WNOHANG);
    if (pid > 0) {
      if (pid == root_) root_ = -1;
      continue;
    }
    return !(pid < 0 && errno == ECHILD);
  }
}

RunState TrialTree::startRoot(const std::function<void(int channel)>& body) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return lost();
  std::fflush(nullptr);
  root_ = ::fork();
  if (root_ < 0) {
    ::close(pair[0]);
    ::close(pair[1]);
    return lost();
  }
  if (root_ == 0) {
    ::close(pair[0]);
    body(pair[1]);
    ::_exit(1);
  }
  ::close(pair[1]);
  RunState first;
  if (!readAll(pair[0], &first, sizeof first)) {
    ::close(pair[0]);
    return lost();
  }
  nodes_[0] = pair[0];
  return first;
}

std::vector<RunState> TrialTree::run(const std::vector<Trial>& trials, std::vector<std::uint32_t>& grown,
                                     Clock::time_point deadline, bool& expired,
                                     const volatile std::sig_atomic_t* stop) {
  std::vector<RunState> out(trials.size(), lost());
  grown.assign(trials.size(), 0);
  expired = false;
  std::size_t next = 0, running = 0;
  std::map<std::uint32_t, std::deque<std::size_t>> awaitingFork;  // by node, in the order asked
  std::map<int, std::size_t> awaitingReport;                      // child channel to trial
  auto dispatch = [&] {
    while (running < jobs_ && next < trials.size()) {
      const std::size_t t = next++;
      const Trial& trial = trials[t];
      auto node = nodes_.find(trial.node);
      if (node == nodes_.end() || trial.keys.size() > MAX_KEYS) continue;
      Command c;
      c.frames = static_cast<std::uint32_t>(trial.keys.size());
      c.grow = trial.grow ? 1 : 0;
      c.last = trial.last ? 1 : 0;
      std::copy(trial.keys.begin(), trial.keys.end(), c.keys);
      if (!writeAll(node->second, &c, sizeof c)) continue;
      awaitingFork[trial.node].push_back(t);
      ++running;
    }
  };
  dispatch();
  while (running > 0) {
    std::vector<pollfd> fds;
    std::vector<std::uint32_t> nodeOf;
    for (auto& [node, queue] : awaitingFork)
      if (!queue.empty() && nodes_.count(node)) {
        fds.push_back({nodes_[node], POLLIN, 0});
        nodeOf.push_back(node);
      }
    const std::size_t firstChild = fds.size();
    for (auto& [fd, t] : awaitingReport) fds.push_back({fd, POLLIN, 0});
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0 || (stop && *stop)) {
      expired = true;
      break;
    }
    int ready = ::poll(fds.data(), fds.size(), static_cast<int>(std::min<long long>(left, 200)));
    reap();
    if (ready < 0 && errno != EINTR) break;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      if (i < firstChild) {
        const std::uint32_t node = nodeOf[i];
        std::deque<std::size_t>& queue = awaitingFork[node];
        Forked forked;
        int child = -1;
        if (!receiveForked(fds[i].fd, forked, child)) {
          // The node is gone, and with it every trial it was asked for.
          running -= queue.size();
          queue.clear();
          ::close(nodes_[node]);
          nodes_.erase(node);
          continue;
        }
        const std::size_t t = queue.front();
        queue.pop_front();
        if (trials[t].last) {  // the node went on as the trial's player
          ::close(nodes_[node]);
          nodes_.erase(node);
        }
        if (forked.pid < 0 || child < 0) {
          if (child >= 0) ::close(child);
          --running;
        } else {
          awaitingReport[child] = t;
        }
      } else {
        const int fd = fds[i].fd;
        const std::size_t t = awaitingReport[fd];
        awaitingReport.erase(fd);
        --running;
        RunState s;
        if (!readAll(fd, &s, sizeof s)) {
          ::close(fd);
          continue;
        }
        out[t] = s;
        if (trials[t].grow) {
          grown[t] = nextId_++;
          nodes_[grown[t]] = fd;
        } else {
          ::close(fd);
        }
      }
    }
    dispatch();
  }
  for (auto& [fd, t] : awaitingReport) ::close(fd);
  return out;
}

void TrialTree::release(std::uint32_t node) {
  auto it = nodes_.find(node);
  if (it == nodes_.end()) return;
  ::close(it->second);
  nodes_.erase(it);
}

void TrialTree::serve(GameRun& run, int channel, const RunState& reached) {
  ::signal(SIGCHLD, SIG_IGN);  // children are reaped by the system
  foldIntoHugePages();
  if (!writeAll(channel, &reached, sizeof reached)) ::_exit(0);
  for (;;) {
    Command c;
    if (!readAll(channel, &c, sizeof c)) ::_exit(0);
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
      if (!sendForked(channel, Forked{}, -1)) ::_exit(0);
      continue;
    }
    if (!c.last) {
      std::fflush(nullptr);
      const pid_t pid = ::fork();
      if (pid != 0) {  // the node hands the child's channel over and waits for the next command
        const bool told = sendForked(channel, Forked{static_cast<std::int32_t>(pid)}, pid > 0 ? pair[0] : -1);
        ::close(pair[0]);
        ::close(pair[1]);
        if (!told) ::_exit(0);
        continue;
      }
      ::close(channel);
    } else {
      // Let go after this trial, the node plays the keys itself, as its child would.
      const bool told = sendForked(channel, Forked{static_cast<std::int32_t>(::getpid())}, pair[0]);
      ::close(channel);
      if (!told) ::_exit(0);
    }
    ::close(pair[0]);
    RunState s = run.playKeys(leveltools::HeldKeys(c.keys, c.keys + std::min<std::size_t>(c.frames, MAX_KEYS)));
    if (!writeAll(pair[1], &s, sizeof s) || !c.grow) ::_exit(0);
    channel = pair[1];
  }
}

}  // namespace walkfinder
