/*
 * Serves canned answers from one background thread, which accepts a connection, reads the request
 * head, counts the path and then replies, parks the connection or leaves it silent. The test
 * thread talks to it through answers_ and counts_, both guarded by m_, and through two atomic
 * flags. Connections are handled one after another, so a slow request head delays the next client.
 * Set a path before requesting it, as an unknown one gets a 404.
 */
#pragma once
// A small HTTP/1.0 server on 127.0.0.1 for the tests, on plain sockets: each path answers with a
// given status, headers and body, or holds the connection open and never answers. It counts the
// requests for each path and stops (closing every connection) when destroyed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testhttp {

// Tests fill this by position, as in {302, "", "Location: ..."}, so the order of the fields
// matters.
struct Answer {
    int status = 200;
    std::string body;
    std::string headers;  // extra header lines, each ending in "\r\n"
    bool silent = false;  // accept, read the request, never answer
    bool held = false;    // answer only once Release() is called
};

class Server {
  public:
    // Listening starts before the thread does, so a client may connect as soon as the constructor
    // returns; the connection waits in the backlog.
    Server() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname reads the choice back for Url().
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Loop(); });
    }
    // Joins before closing, because the loop still uses fd_ and open_ until it ends. An idle loop
    // sees stop_ within about 10 ms.
    ~Server() {
        stop_ = true;
        thread_.join();
        for (int c : open_) ::close(c);
        ::close(fd_);
    }

    void Set(const std::string& path, Answer a) {
        std::lock_guard<std::mutex> l(m_);
        answers_[path] = std::move(a);
    }
    // One-way: parked answers go out on the loop's next pass, and later held ones are sent at
    // once.
    void Release() { released_ = true; }
    int Requests(const std::string& path) {
        std::lock_guard<std::mutex> l(m_);
        return counts_[path];
    }
    int TotalRequests() {
        std::lock_guard<std::mutex> l(m_);
        int n = 0;
        for (auto& [p, c] : counts_) n += c;
        return n;
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

  private:
    struct Pending {
        int fd;
        std::string response;
    };

    void Loop() {
        std::vector<Pending> held;
        while (!stop_) {
            // The index stays put after an erase, since the next entry has moved into its place.
            for (size_t i = 0; i < held.size();) {
                if (released_) {
                    Send(held[i].fd, held[i].response);
                    held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
            pollfd p{fd_, POLLIN, 0};
            // The 10 ms timeout brings the loop back to check stop_ and released_ when no client
            // comes.
            if (::poll(&p, 1, 10) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            char buf[4096];
            // Reads up to the blank line that ends the headers. A client that stalls for a second
            // or closes ends the wait, and whatever arrived is parsed.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 1000) <= 0) break;
                ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            // For "GET /ok HTTP/1.0" the spaces are at 3 and 7, giving substr(4, 3), "/ok". A
            // request without a space gives an empty path.
            size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
            std::string path = sp1 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
            Answer a;
            {
                // The answer is copied under the lock and sent outside it, so a slow client does
                // not block Set() or Requests().
                std::lock_guard<std::mutex> l(m_);
                ++counts_[path];
                auto it = answers_.find(path);
                if (it == answers_.end())
                    a = {404, "not here"};
                else
                    a = it->second;
            }
            if (a.silent) {
                open_.push_back(c); // never answered; closed when the server stops
                continue;
            }
            std::string response = "HTTP/1.0 " + std::to_string(a.status) + " X\r\nContent-Length: " +
                                   std::to_string(a.body.size()) + "\r\n" + a.headers + "\r\n" + a.body;
            if (a.held && !released_)
                held.push_back({c, std::move(response)});
            else
                Send(c, response);
        }
        // Parked connections that were not released are closed without an answer.
        for (auto& h : held) ::close(h.fd);
    }
    // Sends the whole response, as send() may take part of it, and closes the socket in every
    // case. MSG_NOSIGNAL turns a vanished client into an error return instead of a signal that
    // would end the test process.
    static void Send(int c, const std::string& r) {
        size_t off = 0;
        while (off < r.size()) {
            ssize_t n = ::send(c, r.data() + off, r.size() - off, MSG_NOSIGNAL);
            if (n <= 0) break;
            off += static_cast<size_t>(n);
        }
        ::close(c);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false}, released_{false};
    std::mutex m_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> counts_;
    // Needs no lock: the loop thread fills it and the destructor reads it after the join.
    std::vector<int> open_;
    std::thread thread_;
};

} // namespace testhttp
