#include "levels/finder/TrialTree.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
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

// A node copies its memory before it forks once it is this many forks from the last process
// that did: about where the copy costs as much as the longer chains it saves.
constexpr std::uint32_t FRESH_GENERATIONS = 8;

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

// A node's private memory, copied into mappings of its own. The kernel links each private
// mapping of a forked process to those of all its forebears, so that a fork, and a child's exit,
// cost more with every generation of the search's tree (ten times as much a hundred generations
// down): a copy starts the chain anew. The copy is laid out in huge pages where the mapping
// allows, so that a fork copies one table entry for each 2 MiB of it in place of 512; what a child
// writes is split back to small pages by the kernel. The memory's bytes and addresses are the
// same afterwards. A mapping that is shared, special (the stack, a device's, one wiped or dropped
// on fork), larger than a game's memory could be or that cannot be copied is left as it is, and
// so is all of it where the system offers no page map, and under the address sanitizer (whose
// shadow and poisoned bytes are no memory to copy).
void TrialTree::freshenMemory() {
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
  constexpr std::uintptr_t PAGE = 4096, HUGE = 2u << 20, LARGEST = 1u << 30;
  struct Range {
    std::uintptr_t from = 0, to = 0;
    int prot = 0;
    bool file = false;  // a file's private mapping: every page is copied, present or not
  };
  std::vector<Range> ranges;
  {
    std::ifstream smaps("/proc/self/smaps");
    Range r;
    bool candidate = false;
    std::uintptr_t anonymous = 0;
    for (std::string line; std::getline(smaps, line);) {
      unsigned long from = 0, to = 0, offset = 0;
      char perms[5] = {};
      char path[256] = {};
      const int n = std::sscanf(line.c_str(), "%lx-%lx %4s %lx %*s %*s %255s", &from, &to, perms, &offset, path);
      if (n >= 4 && line.find(':') > line.find(' ')) {  // a mapping's first line
        r = Range{from, to, (perms[0] == 'r' ? PROT_READ : 0) | (perms[1] == 'w' ? PROT_WRITE : 0), false};
        const std::string name = n == 5 ? path : "";
        r.file = !name.empty() && name[0] == '/';
        // A file's mapping is copied only where all of it lies within the file (reading past
        // its end would fault).
        struct stat file {};
        const bool whole = r.file && name.rfind("/dev/", 0) != 0 && ::stat(name.c_str(), &file) == 0 &&
                           S_ISREG(file.st_mode) &&
                           offset + (to - from) <= (static_cast<std::uintptr_t>(file.st_size) + PAGE - 1) / PAGE * PAGE;
        candidate = perms[0] == 'r' && perms[2] != 'x' && perms[3] == 'p' && to - from <= LARGEST &&
                    (name.empty() || name == "[heap]" || name.rfind("[anon:", 0) == 0 || whole);
        anonymous = 0;
        continue;
      }
      unsigned long kb = 0;
      if (std::sscanf(line.c_str(), "Anonymous: %lu kB", &kb) == 1) anonymous = kb;
      if (line.rfind("VmFlags:", 0) != 0 || !candidate || anonymous == 0) continue;
      std::istringstream flags(line.substr(8));
      bool plain = true;
      for (std::string f; flags >> f;)
        for (const char* special : {"wf", "dc", "io", "pf", "mm", "gd", "ht", "uw", "um", "ui", "lo"})
          if (f == special) plain = false;
      if (plain) ranges.push_back(r);
    }
  }
  const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (pagemap < 0) return;
  std::size_t most = 0;
  for (const Range& r : ranges) most = std::max<std::size_t>(most, (r.to - r.from) / PAGE);
  std::vector<std::uint64_t> entries(most);
  // From here until the last mapping is moved into place, nothing but the copy writes to memory
  // that is being copied: the lists above are only read, the page map is read before each copy.
  for (const Range& r : ranges) {
    const std::size_t size = r.to - r.from, pages = size / PAGE;
    if (!r.file) {
      const ssize_t want = static_cast<ssize_t>(pages * sizeof(std::uint64_t));
      if (::pread(pagemap, entries.data(), static_cast<std::size_t>(want), static_cast<off_t>(r.from / PAGE * 8)) != want)
        continue;
    }
    // The copy's place: the same offset within a huge page as the original's.
    void* reserved = ::mmap(nullptr, size + HUGE, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED) continue;
    const auto base = reinterpret_cast<std::uintptr_t>(reserved);
    const std::uintptr_t at = base + ((r.from - base) & (HUGE - 1));
    if (at > base) ::munmap(reserved, at - base);
    if (base + size + HUGE > at + size) ::munmap(reinterpret_cast<void*>(at + size), base + size + HUGE - at - size);
    void* copy = reinterpret_cast<void*>(at);
    if (::mmap(copy, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
      ::munmap(copy, size);
      continue;
    }
    ::madvise(copy, size, MADV_HUGEPAGE);
    // Pages never written (neither present nor swapped out) read as zero in the copy as well.
    constexpr std::uint64_t PRESENT = 1ull << 63, SWAPPED = 1ull << 62;
    for (std::size_t p = 0; p < pages;) {
      if (!r.file && !(entries[p] & (PRESENT | SWAPPED))) {
        ++p;
        continue;
      }
      std::size_t q = p + 1;
      while (q < pages && (r.file || (entries[q] & (PRESENT | SWAPPED)))) ++q;
      std::memcpy(reinterpret_cast<char*>(at + p * PAGE), reinterpret_cast<const char*>(r.from + p * PAGE),
                  (q - p) * PAGE);
      p = q;
    }
    if ((r.prot != (PROT_READ | PROT_WRITE) && ::mprotect(copy, size, r.prot) != 0) ||
        ::mremap(copy, size, size, MREMAP_MAYMOVE | MREMAP_FIXED, reinterpret_cast<void*>(r.from)) == MAP_FAILED)
      ::munmap(copy, size);
  }
  ::close(pagemap);
#endif
}

void TrialTree::serve(GameRun& run, int channel, const RunState& reached) {
  ::signal(SIGCHLD, SIG_IGN);  // children are reaped by the system
  freshenMemory();
  std::uint32_t generations = 0;  // forks between this process and the last that copied its memory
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
      if (generations >= FRESH_GENERATIONS) {
        freshenMemory();
        generations = 0;
      }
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
      ++generations;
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
