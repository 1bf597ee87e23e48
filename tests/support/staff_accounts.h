#pragma once
// The accounts of a library's staff sharing settings files in a group's
// folder, by number, so that no account needs to be made: daemon owns the
// shared file; bin and sys are other members of the group staff; nobody
// reads as an outsider; 4242, an account the system does not know, is named
// by the file's ACL. Each piece of a test runs in a child process under one
// of them (only the superuser can).
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_attributes.h"
#include "platform/profile_save.h"

namespace tamsel::testing {

constexpr uid_t kDaemon = 1, kBin = 2, kSys = 3, kNamed = 4242, kNobody = 65534;
constexpr gid_t kStaff = 50, kNogroup = 65534;

struct Account {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
  const char* name;
};

// How a child process ended.
struct Ended {
  bool killed = false;
  int status = -1;
};

// Runs `body` in a child under `account`.
inline Ended RunAs(const Account& account, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return {};
  if (child == 0) {
    if (::setgroups(account.groups.size(), account.groups.data()) != 0 ||
        ::setresgid(account.gid, account.gid, account.gid) != 0 ||
        ::setresuid(account.uid, account.uid, account.uid) != 0) {
      ::_exit(126);
    }
    ::_exit(body());
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return {};
  }
  if (WIFSIGNALED(status)) return {WTERMSIG(status) == SIGKILL, -1};
  return {false, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// What a child under `account` hands back through a pipe, and how it ended.
inline std::string OutputOf(const Account& account, const std::function<std::string()>& body, Ended* ended = nullptr) {
  int pipe[2];
  if (::pipe(pipe) != 0) return "(no pipe)";
  const Ended end = RunAs(account, [&] {
    ::close(pipe[0]);
    const std::string text = body();
    return ::write(pipe[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
  });
  ::close(pipe[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  if (ended != nullptr) *ended = end;
  return end.status == 0 ? text : "(ended with " + std::to_string(end.status) + ")";
}

// The text of the file as a reader of the save road has it, read by
// `account`; "(not read: why)" when refused.
inline std::string ReadAs(const Account& account, const std::string& file) {
  return OutputOf(account, [&] {
    std::string text;
    std::string problem;
    if (ReadProfileFileText(file, text, problem) != ProfileReadResult::kRead) text = "(not read: " + problem + ")";
    return text;
  });
}

// An access ACL in the system's form: owner, named users, group, mask, other.
inline std::string Acl(unsigned owner, const std::map<std::uint32_t, unsigned>& users, unsigned group, unsigned other) {
  std::string acl;
  const auto put = [&acl](std::uint32_t value, int octets) {
    for (int i = 0; i < octets; ++i) acl += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  const auto entry = [&put](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
    put(tag, 2);
    put(perm, 2);
    put(id, 4);
  };
  unsigned mask = group;
  entry(0x01, static_cast<std::uint16_t>(owner), 0xFFFFFFFF);
  for (const auto& [id, perm] : users) {
    entry(0x02, static_cast<std::uint16_t>(perm), id);
    mask |= perm;
  }
  entry(0x04, static_cast<std::uint16_t>(group), 0xFFFFFFFF);
  entry(0x10, static_cast<std::uint16_t>(mask), 0xFFFFFFFF);
  entry(0x20, static_cast<std::uint16_t>(other), 0xFFFFFFFF);
  return acl;
}

inline std::map<std::string, std::string> AttributesOf(const std::string& path) {
  std::map<std::string, std::string> attributes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd >= 0) {
    ReadFileAttributes(fd, attributes);
    ::close(fd);
  }
  return attributes;
}

inline void WriteFile(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The names in the folder, the file's own aside.
inline std::vector<std::string> NamesBeside(const std::filesystem::path& folder, const std::string& file) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != std::filesystem::path(file).filename().string()) names.push_back(name);
  }
  return names;
}

}  // namespace tamsel::testing
