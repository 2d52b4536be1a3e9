// A bare TCP server on 127.0.0.1 for the faults an HTTP library would not commit: it reads a
// request head, writes fixed bytes (a truncated answer, or nothing) and hangs up. It also counts
// connections, so a test can show that a refused address was never contacted.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

class RawSocketServer {
public:
    explicit RawSocketServer(std::string reply) : reply_(std::move(reply)) {
        listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (listenFd_ >= 0 &&
            bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            listen(listenFd_, 8) == 0) {
            socklen_t length = sizeof(address);
            getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
            port_ = ntohs(address.sin_port);
            thread_ = std::thread([this] { run(); });
        }
    }
    ~RawSocketServer() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        if (listenFd_ >= 0) {
            close(listenFd_);
        }
    }
    RawSocketServer(const RawSocketServer&) = delete;
    RawSocketServer& operator=(const RawSocketServer&) = delete;

    // 0 if the server could not start.
    int port() const { return port_; }
    int connections() const { return connections_; }

    // A port on 127.0.0.1 that nothing listens on (bound a moment ago, then closed).
    static int closedPort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        close(fd);
        return ntohs(address.sin_port);
    }

private:
    void run() {
        while (!stop_) {
            pollfd waiting{listenFd_, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0) {
                continue;
            }
            int connection = accept(listenFd_, nullptr, nullptr);
            if (connection < 0) {
                continue;
            }
            ++connections_;
            readHead(connection);
            size_t sent = 0;
            while (sent < reply_.size()) {
                ssize_t n =
                    ::send(connection, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<size_t>(n);
            }
            close(connection);
        }
    }

    // Reads until the blank line ending the request head (or a second of silence).
    void readHead(int connection) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            pollfd waiting{connection, POLLIN, 0};
            if (poll(&waiting, 1, 1000) <= 0) {
                return;
            }
            ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                return;
            }
            head.append(buffer, static_cast<size_t>(n));
        }
    }

    std::string reply_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
