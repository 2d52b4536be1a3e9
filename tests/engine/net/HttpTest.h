// The fixture of the HTTP client's tests: the headless director, and helpers that send a
// request, record what its callback saw, and step frames (with short real-time pauses, since
// the answer comes from a real socket) until it arrives.
#pragma once

#include "engine/net/HttpClient.h"
#include "support/HeadlessTest.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class HttpTest : public HeadlessTest {
protected:
    // What one request's callback saw.
    struct Answer {
        int calls = 0;
        bool succeeded = false;
        long code = 0;
        std::string body;
        std::string error;
        std::string tag;
        std::vector<std::string> headers;
        std::thread::id thread;
        void* userData = nullptr;

        bool hasHeader(const std::string& line) const {
            for (const std::string& header : headers) {
                if (header == line) {
                    return true;
                }
            }
            return false;
        }
    };

    void SetUp() override {
        HeadlessTest::SetUp();
        engine::HttpClient::destroyInstance();
        mainThread_ = std::this_thread::get_id();
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        HeadlessTest::TearDown();
    }

    engine::HttpClient* client() { return engine::HttpClient::getInstance(); }
    std::thread::id mainThread() const { return mainThread_; }

    static engine::HttpRequest* makeRequest(engine::HttpRequest::Type type, const std::string& url,
                                            const std::string& body = "",
                                            const std::vector<std::string>& headers = {},
                                            const std::string& tag = "") {
        engine::HttpRequest* request = engine::HttpRequest::create();
        request->setRequestType(type);
        request->setUrl(url);
        request->setRequestData(body.data(), body.size());
        request->setHeaders(headers);
        request->setTag(tag);
        return request;
    }

    // Makes the request's callback fill the returned record.
    static std::shared_ptr<Answer> record(engine::HttpRequest* request) {
        auto answer = std::make_shared<Answer>();
        request->setResponseCallback([answer](engine::HttpClient*, engine::HttpResponse* response) {
            ++answer->calls;
            answer->thread = std::this_thread::get_id();
            answer->succeeded = response->isSucceed();
            answer->code = response->getResponseCode();
            answer->body = response->getResponseDataString();
            answer->error = response->getErrorBuffer();
            answer->headers = response->getResponseHeaders();
            answer->tag = response->getHttpRequest()->getTag();
            answer->userData = response->getHttpRequest()->getUserData();
        });
        return answer;
    }

    std::shared_ptr<Answer> send(engine::HttpRequest::Type type, const std::string& url,
                                 const std::string& body = "",
                                 const std::vector<std::string>& headers = {},
                                 const std::string& tag = "") {
        engine::HttpRequest* request = makeRequest(type, url, body, headers, tag);
        auto answer = record(request);
        client()->send(request);
        return answer;
    }
    std::shared_ptr<Answer> get(const std::string& url) {
        return send(engine::HttpRequest::Type::GET, url);
    }

    // Steps frames until done() holds or about `seconds` of real time passed; returns done().
    bool stepUntil(const std::function<bool()>& done, double seconds = 15) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool stepUntilAnswered(const Answer& answer) {
        return stepUntil([&answer] { return answer.calls > 0; });
    }
    // Steps frames for about this much real time: long enough for a stray answer to show up.
    void stepFor(double seconds) {
        stepUntil([] { return false; }, seconds);
    }
    // Every request sent has been answered or dropped.
    bool stepUntilIdle() {
        return stepUntil([this] { return client()->getPendingCount() == 0; });
    }

private:
    std::thread::id mainThread_;
};
