#include "commit_dropping_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <list>
#include <stdexcept>
#include <vector>

namespace tamsel::testing {
namespace {

// The requests a client may send before its startup packet; the server
// answers each, and the startup packet follows.
constexpr std::uint32_t kSslRequest = 80877103;
constexpr std::uint32_t kGssEncRequest = 80877104;

std::uint32_t BigEndian32(const std::string& octets, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(octets[at + i]);
  return value;
}

void NonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// A simple-query message's text that ends the unit of work with a commit.
bool IsCommit(const std::string& message) {
  std::string query = message.substr(5);
  while (!query.empty() && (query.back() == '\0' || query.back() == ';' || std::isspace(static_cast<unsigned char>(query.back())))) {
    query.pop_back();
  }
  std::size_t start = 0;
  while (start < query.size() && std::isspace(static_cast<unsigned char>(query[start]))) ++start;
  query.erase(0, start);
  for (char& c : query) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return query == "END" || query.rfind("COMMIT", 0) == 0;
}

// One client's connection and the proxy's own to the server.
struct Link {
  int client = -1;
  int server = -1;
  std::string fromClient;  // octets not yet a whole message
  std::string toServer;
  std::string toClient;
  bool startup = true;  // the startup packet, which has no type octet, is still to come
  bool draining = false;  // the client is gone: the server's answer is read and dropped until it closes
  bool mute = false;      // taken after the drop and never answered: what the client sends is dropped
};

// Writes what the socket takes now; false when the peer is gone.
bool Flush(int fd, std::string& pending) {
  while (!pending.empty()) {
    const ssize_t n = ::send(fd, pending.data(), pending.size(), MSG_NOSIGNAL);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    pending.erase(0, static_cast<std::size_t>(n));
  }
  return true;
}

// Writes all of it, waiting for the socket to take it.
void FlushAll(int fd, std::string& pending) {
  for (int tries = 0; !pending.empty() && tries < 1000; ++tries) {
    if (!Flush(fd, pending)) return;
    if (!pending.empty()) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 10);
    }
  }
}

void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

CommitDroppingProxy::CommitDroppingProxy(const std::string& folder, int serverPort, AtCommit atCommit, int commit,
                                         AfterTheDrop afterTheDrop, std::chrono::milliseconds breakLength)
    : socketPath_(folder + "/.s.PGSQL." + std::to_string(serverPort)),
      serverPort_(serverPort),
      atCommit_(atCommit),
      commit_(commit),
      afterTheDrop_(afterTheDrop),
      breakLength_(breakLength) {
  if (const std::string why = Listen(); !why.empty()) throw std::runtime_error(why);
  thread_ = std::thread([this] { Loop(); });
}

std::string CommitDroppingProxy::Listen() {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (socketPath_.size() >= sizeof address.sun_path) return "socket path too long: " + socketPath_;
  std::memcpy(address.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
  listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0) {
    const std::string why = std::strerror(errno);
    Close(listener_);
    return "the proxy cannot listen on " + socketPath_ + ": " + why;
  }
  NonBlocking(listener_);
  return {};
}

CommitDroppingProxy::~CommitDroppingProxy() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) {
    Close(listener_);
    ::unlink(socketPath_.c_str());
  }
}

std::string CommitDroppingProxy::Fault() const { return faulted_.load() ? fault_ : std::string(); }

void CommitDroppingProxy::Loop() {
  std::list<Link> links;
  const auto fault = [this](const std::string& what) {
    if (!faulted_.exchange(true)) fault_ = what;
  };
  const auto stopListening = [this] {
    Close(listener_);
    ::unlink(socketPath_.c_str());
  };
  while (!stop_) {
    if (listener_ < 0 && dropped_ && afterTheDrop_ == AfterTheDrop::RefuseForABreak &&
        std::chrono::steady_clock::now() >= droppedAt_ + breakLength_) {
      if (const std::string why = Listen(); !why.empty()) {
        fault(why);
        break;
      }
    }
    std::vector<pollfd> fds;
    if (listener_ >= 0) fds.push_back({listener_, POLLIN, 0});
    for (const Link& link : links) {
      if (link.client >= 0) fds.push_back({link.client, static_cast<short>(POLLIN | (link.toClient.empty() ? 0 : POLLOUT)), 0});
      if (link.server >= 0) fds.push_back({link.server, static_cast<short>(POLLIN | (link.toServer.empty() ? 0 : POLLOUT)), 0});
    }
    if (::poll(fds.data(), fds.size(), 50) < 0 && errno != EINTR) {
      fault(std::string("poll: ") + std::strerror(errno));
      break;
    }
    if (listener_ >= 0) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client >= 0 && dropped_) ++connectionsAfter_;
      const bool mute = afterTheDrop_ == AfterTheDrop::TakeAndNeverAnswer ||
                        (afterTheDrop_ == AfterTheDrop::TakeAndNeverAnswerForABreak &&
                         std::chrono::steady_clock::now() < droppedAt_ + breakLength_);
      if (client >= 0 && (silent_ || (dropped_ && mute))) {
        NonBlocking(client);
        Link& link = links.emplace_back();
        link.client = client;
        link.mute = true;
      } else if (client >= 0) {
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(serverPort_));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
          fault(std::string("connect to the server: ") + std::strerror(errno));
          ::close(client);
          if (server >= 0) ::close(server);
        } else {
          NonBlocking(client);
          NonBlocking(server);
          Link& link = links.emplace_back();
          link.client = client;
          link.server = server;
        }
      }
    }
    char buffer[16384];
    for (auto it = links.begin(); it != links.end();) {
      Link& link = *it;
      bool gone = false;
      // From the client: whole messages, each looked at before it goes on.
      if (link.client >= 0) {
        const ssize_t n = ::recv(link.client, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
          gone = true;
        } else if (n > 0) {
          link.fromClient.append(buffer, static_cast<std::size_t>(n));
        }
        if (link.mute) link.fromClient.clear();
        while (!gone && link.client >= 0 && !link.mute) {
          std::size_t size = 0;
          if (link.startup) {
            if (link.fromClient.size() < 8) break;
            size = BigEndian32(link.fromClient, 0);
          } else {
            if (link.fromClient.size() < 5) break;
            size = 1 + BigEndian32(link.fromClient, 1);
          }
          if (size < 4 || link.fromClient.size() < size) break;
          const std::string message = link.fromClient.substr(0, size);
          link.fromClient.erase(0, size);
          if (link.startup) {
            const std::uint32_t code = BigEndian32(message, 4);
            link.startup = code == kSslRequest || code == kGssEncRequest;
          } else if (message[0] == 'Q' && IsCommit(message) && ++commits_ == commit_) {
            // Refused from now on, before the client can see its side go and
            // try again.
            droppedAt_ = std::chrono::steady_clock::now();
            if (afterTheDrop_ == AfterTheDrop::Refuse || afterTheDrop_ == AfterTheDrop::RefuseForABreak) {
              stopListening();
            }
            if (atCommit_ == AtCommit::PassItThenDrop) link.toServer += message;
            FlushAll(link.server, link.toServer);
            // The client's side goes at once: the answer has nowhere to go.
            ::shutdown(link.client, SHUT_RDWR);
            Close(link.client);
            if (atCommit_ == AtCommit::PassItThenDrop) {
              // The server is told no more is coming only after the COMMIT,
              // and is heard out, so that it surely acts on it.
              ::shutdown(link.server, SHUT_WR);
              link.draining = true;
            } else {
              Close(link.server);
            }
            link.fromClient.clear();
            link.toClient.clear();
            dropped_ = true;
            break;
          }
          link.toServer += message;
        }
      }
      // From the server: passed on as it comes, or dropped while draining.
      if (!gone && link.server >= 0) {
        const ssize_t n = ::recv(link.server, buffer, sizeof buffer, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
          if (link.client >= 0) FlushAll(link.client, link.toClient);
          gone = true;
        } else if (n > 0 && !link.draining) {
          link.toClient.append(buffer, static_cast<std::size_t>(n));
        }
      }
      if (!gone && link.server >= 0 && !Flush(link.server, link.toServer)) gone = true;
      if (!gone && link.client >= 0 && !Flush(link.client, link.toClient)) gone = true;
      if (gone || (link.client < 0 && link.server < 0)) {
        Close(link.client);
        Close(link.server);
        it = links.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (Link& link : links) {
    Close(link.client);
    Close(link.server);
  }
}

}  // namespace tamsel::testing
