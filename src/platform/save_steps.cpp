/*
 * Carries out the low-level writes, reads and naming of a save, each under per-process test
 * controls: a hook that sees every step and every piece written, a failure that stops a named
 * write after a given count of octets, and a queue of digits that fresh names take before any are
 * drawn by chance. WriteAt is the only place the failure and the hook's piece size act;
 * WriteWholeInto builds on it, and SaveStep reports the steps that write nothing.
 */
#include "platform/save_steps.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <utility>

#include "platform/profile_save.h"

namespace tamsel {
namespace {

// The tests' hook: `step` is called with a write's name and the octets written so far, and a
// nonzero `piece` caps each single write at that size, so the hook runs between pieces.
struct WriteHook {
  std::function<void(std::string_view, std::size_t)> step;
  std::size_t piece = 0;
};

WriteHook& Hook() {
  static WriteHook hook;
  return hook;
}

// Makes a write named in `what` fail with `error` once `after` octets of it are written.
struct WriteFailure {
  std::string what;
  std::size_t after = 0;
  int error = 0;
};

WriteFailure& Failure() {
  static WriteFailure failure;
  return failure;
}

std::mutex& NamesMutex() {
  static std::mutex mutex;
  return mutex;
}

// Digits queued by the tests, taken one per fresh name, front first, under NamesMutex.
std::deque<std::string>& NamesForTesting() {
  static std::deque<std::string> names;
  return names;
}

// Whether `what` is among the writes `names` names ("a|b" names two).
bool FailsHere(std::string_view names, std::string_view what) {
  // Names are split at each '|': with "a|b", "a" is compared first, then "b"; an empty `names`
  // matches nothing.
  while (!names.empty()) {
    const std::size_t bar = names.find('|');
    if (names.substr(0, bar) == what) return true;
    if (bar == std::string_view::npos) break;
    names.remove_prefix(bar + 1);
  }
  return false;
}

std::uint64_t Chance() {
  std::uint64_t value = 0;
  // getrandom without blocking; when it cannot give all eight octets, two draws of
  // std::random_device are combined instead.
  if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof value)) return value;
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

void SetProfileSaveWriteHookForTesting(std::function<void(std::string_view, std::size_t)> step, std::size_t piece) {
  Hook() = {std::move(step), piece};
}

void SetProfileSaveWriteFailureForTesting(std::string what, std::size_t after, int error) {
  Failure() = {std::move(what), after, error};
}

void SetFreshNamesForTesting(std::vector<std::string> digits) {
  const std::lock_guard<std::mutex> lock(NamesMutex());
  NamesForTesting().assign(std::make_move_iterator(digits.begin()), std::make_move_iterator(digits.end()));
}

void SaveStep(std::string_view what) {
  if (Hook().step) Hook().step(what, 0);
}

bool WriteAt(int fd, std::string_view text, off_t offset, std::string_view what) {
  const WriteHook& hook = Hook();
  const WriteFailure& failure = Failure();
  const bool fails = FailsHere(failure.what, what);
  std::size_t done = 0;
  while (done < text.size()) {
    // A failing write stops exactly at `after`: with after 5 and a 12-octet text, the first piece
    // is capped at 5 octets, then errno is set and nothing more is written; with after 0 nothing
    // is written at all.
    if (fails && done >= failure.after) {
      errno = failure.error;
      return false;
    }
    std::size_t size = text.size() - done;
    if (fails) size = std::min(size, std::max<std::size_t>(failure.after - done, 1));
    if (hook.step && hook.piece > 0) size = std::min(size, hook.piece);
    const ssize_t n = ::pwrite(fd, text.data() + done, size, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write of nothing would loop for ever, so it is reported as EIO.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
    if (hook.step) hook.step(what, done);
  }
  return true;
}

bool WriteWholeInto(int fd, std::string_view text, std::string_view what) {
  // Cutting to the text's length drops whatever of a longer old content lies beyond it; the first
  // step that fails ends the chain.
  return WriteAt(fd, text, 0, what) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
}

bool ReadAll(int fd, std::string& text) {
  text.clear();
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[8192];
  for (;;) {
    // pread at the length read so far, so the file's own offset is neither used nor moved.
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

bool WithinSizeLimit(std::size_t size) {
  struct rlimit limit {};
  // No limit, or one that cannot be read, refuses nothing.
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  return size <= limit.rlim_cur;
}

void FlushFolder(int folder) {
  // fsync cannot act on the O_PATH descriptor, so the folder is opened again as "." for reading.
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems cannot flush a folder at all; what was done stands.
  (void)::fsync(fd);
  ::close(fd);
}

std::string FreshName(std::string_view base, std::string_view kind) {
  std::string digits;
  {
    const std::lock_guard<std::mutex> lock(NamesMutex());
    if (!NamesForTesting().empty()) {
      digits = std::move(NamesForTesting().front());
      NamesForTesting().pop_front();
    }
  }
  if (digits.empty()) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::uint64_t value = Chance();
    // Sixteen hex digits from the top nibble down: a value of 0x1f gives "000000000000001f".
    for (int shift = 60; shift >= 0; shift -= 4) digits += kHex[(value >> shift) & 0xF];
  }
  std::string name(base);
  name += kind;
  name += digits;
  return name;
}

}  // namespace tamsel
