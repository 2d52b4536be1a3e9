// The HTTP client against a real server on 127.0.0.1: what goes out (methods, headers, form
// bodies, cookies), what comes back and on which thread, and how every fault ends.
#include "HttpTest.h"

#ifdef VV_HAVE_HTTPLIB

#include "LocalHttpServer.h"
#include "LocalHttpsServer.h"
#include "RawSocketServer.h"

#include "engine/assets/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "support/FifoRescue.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>

using namespace engine;
using Type = HttpRequest::Type;

namespace {

// Holds /slow answers back until the test lets them go.
class Gate {
public:
    // Blocks the server thread that runs the handler until open() is called, but for ten seconds
    // at most, so a forgotten gate cannot hold a thread for good. The predicate is checked before
    // sleeping, so a gate that is already open lets the caller straight through. The result is not
    // looked at: after a time-out the handler answers all the same.
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        opened_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
    }
    // There is no way to close the gate again. Later requests to /slow pass at once, and a second
    // call, such as the one in TearDown() after a test has opened the gate itself, changes
    // nothing.
    void open() {
        std::lock_guard<std::mutex> guard(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    bool isOpen() {
        std::lock_guard<std::mutex> guard(mutex_);
        return open_;
    }

private:
    // Guards open_, which the server's threads read while the test's thread sets it.
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Each test gets its own server, listener, gate and counters. The handlers capture this and use
// the gate and counters from the server's threads, and those members are destroyed before http_,
// which is declared first. TearDown() therefore has to stop the server while they all still exist.
class HttpClientTest : public HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        // The routes are all registered before start() at the end, so no request can meet a
        // half-filled table.
        httplib::Server& s = http_.server();
        s.Get("/hello", [this](const httplib::Request& request, httplib::Response& response) {
            // Counted before the header is checked, so a refused request counts as a hit too.
            ++helloHits_;
            if (request.get_header_value("X-Game") != "vantu") {
                response.status = 400;
                response.set_content("missing X-Game", "text/plain");
                return;
            }
            response.set_header("X-Served-By", "test");
            response.set_content("hello vantu", "text/plain");
        });
        s.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("n=" + request.get_param_value("n"), "text/plain");
        });
        s.Post("/form", [](const httplib::Request& request, httplib::Response& response) {
            std::string problem;
            // The raw body is compared before the decoded value, which pins down the encoding
            // itself: a blank must be %20 and not a plus sign, the separators inside the value
            // become %26, %3D and %2F, and the two UTF-8 bytes of the accented letter become
            // %C3%A9. A check of the decoded name alone would accept other spellings.
            if (request.body != "name=a%20b%26c%3Dd%2F%C3%A9&gameId=5a1b") {
                problem = "body was " + request.body;
            } else if (request.get_param_value("name") != "a b&c=d/\xc3\xa9") {
                problem = "name decoded to " + request.get_param_value("name");
            } else if (request.get_header_value("Content-Type") !=
                       "application/x-www-form-urlencoded") {
                problem = "content type " + request.get_header_value("Content-Type");
            } else if (request.get_header_value("User-Agent") != "VantuTest/1") {
                problem = "user agent " + request.get_header_value("User-Agent");
            }
            // The first mismatch goes back as the body of a 400, so the test's failure message
            // shows what the server really received.
            response.status = problem.empty() ? 200 : 400;
            response.set_content(problem.empty() ? R"({"status":"success"})" : problem,
                                 "application/json");
        });
        // Method and body come back in one string, so a single comparison catches a wrong verb as
        // well as a lost body: a PUT of x=1 gives PUT:x=1.
        auto echoMethod = [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.method + ":" + request.body, "text/plain");
        };
        s.Post("/item", echoMethod);
        s.Put("/item", echoMethod);
        s.Delete("/item", echoMethod);
        s.Get("/echo-headers", [](const httplib::Request& request, httplib::Response& response) {
            // Tells a header that arrived on its own from the same text sitting inside the value
            // of X-Note.
            response.set_content("X-Note=" + request.get_header_value("X-Note") + ";injected=" +
                                     (request.has_header("X-Injected") ? "yes" : "no"),
                                 "text/plain");
        });
        s.Get("/set-cookie", [](const httplib::Request&, httplib::Response& response) {
            // Max-Age gives the cookie an hour to live, so it is still valid when a second client
            // reads it back from the file.
            response.set_header("Set-Cookie", "session=abc123; Max-Age=3600; Path=/");
            response.set_content("set", "text/plain");
        });
        s.Get("/cookie", [](const httplib::Request& request, httplib::Response& response) {
            // With no Cookie header the value is an empty string, so an empty answer means that no
            // cookie was sent.
            response.set_content(request.get_header_value("Cookie"), "text/plain");
        });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // Raised before the wait, so a test that sees slowHits_ reach 1 knows its request is
            // at the server and its answer is still being held.
            ++slowHits_;
            gate_.wait();
            response.set_content("late", "text/plain");
        });
        s.Get("/status500", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("oops", "text/plain");
        });
        s.Get("/html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html>not json</html>", "text/html");
        });
        s.Get("/sized", [](const httplib::Request& request, httplib::Response& response) {
            // The n parameter has to be a number, since std::stoul throws on anything else.
            const size_t size = std::stoul(request.get_param_value("n"));
            // Not compressible, so the announced length is the body's.
            response.set_content(std::string(size, 'a'), "application/octet-stream");
        });
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [](size_t offset, httplib::DataSink& sink) {
                                                      // The offset is the number of bytes written so far:
                                                      // chunks go out at 0, 512, 1024 and 1536, and at
                                                      // 2048 the body ends. A chunked answer announces no
                                                      // length, so a client with a cap of 1024 can notice
                                                      // the excess only while the bytes come in.
                                                      if (offset >= 2048) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      const std::string chunk(512, 'b');
                                                      return sink.write(chunk.data(), chunk.size());
                                                  });
        });
        s.Get("/loop", [this](const httplib::Request&, httplib::Response& response) {
            // Every round of the loop passes here, so the counter ends up as the first request
            // plus the redirects that were followed.
            ++loopHits_;
            response.set_redirect("/loop");
        });
        s.Get("/redirect-sized", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/sized?n=5");
        });
        s.Get("/redirect-ftp", [this](const httplib::Request&, httplib::Response& response) {
            // Points at the port of raw_, so a client that did follow the redirect would show up
            // in raw_.connections().
            response.set_redirect("ftp://127.0.0.1:" + std::to_string(raw_.port()) + "/");
        });
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // its server.
        ASSERT_TRUE(http_.start()) << "the test server did not start";
    }

    void TearDown() override {
        // Comes first so that a handler still waiting in /slow can finish. Left shut, the gate
        // would keep that server thread busy for up to ten seconds. The server is stopped last,
        // after the base class has done its own clean-up.
        gate_.open();
        HttpTest::TearDown();
        http_.stop();
    }

    std::string url(const std::string& path) const { return http_.url(path); }

    LocalHttpServer http_;
    // Answers with a fixed response to plain HTTP. The redirect tests use it for its connection
    // count, which has to stay at zero.
    RawSocketServer raw_{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"};
    Gate gate_;
    // The counters are atomic because handlers raise them on server threads while the test's
    // thread reads them.
    std::atomic<int> helloHits_{0};
    std::atomic<int> slowHits_{0};
    std::atomic<int> loopHits_{0};
};

// --- what goes out and what comes back ---------------------------------------------------------

TEST_F(HttpClientTest, AGetSendsItsHeadersAndDeliversStatusBodyAndHeaders) {
    auto answer = send(Type::GET, url("/hello"), "", {"X-Game: vantu"});
    ASSERT_TRUE(stepUntilAnswered(*answer));
    EXPECT_TRUE(answer->succeeded) << answer->error;
    EXPECT_EQ(answer->code, 200);
    EXPECT_EQ(answer->body, "hello vantu");
    EXPECT_TRUE(answer->error.empty());
    EXPECT_TRUE(answer->hasHeader("X-Served-By: test"));
    ASSERT_FALSE(answer->headers.empty());
    // rfind() with position 0 can match only at the very start, so this is a prefix test: the
    // status line has to be the first entry of the headers.
    EXPECT_EQ(answer->headers.front().rfind("HTTP/1.1 200", 0), 0u) << answer->headers.front();
}

TEST_F(HttpClientTest, AFormPostArrivesPercentEncodedWithItsHeaders) {
    // The encoded result must be exactly the string that /form compares with, in the order in
    // which the pairs are given here.
    const std::string body =
        HttpClient::formEncode({{"name", "a b&c=d/\xc3\xa9"}, {"gameId", "5a1b"}});
    // The game writes its user-agent line without a blank after the colon.
    auto answer = send(Type::POST, url("/form"), body, {"user-agent:VantuTest/1"});
    ASSERT_TRUE(stepUntilAnswered(*answer));
    EXPECT_TRUE(answer->succeeded) << answer->body;
    EXPECT_EQ(answer->body, R"({"status":"success"})");
}

TEST_F(HttpClientTest, EachMethodCarriesItsBody) {
    struct Case {
        Type type;
        std::string body;
        std::string echoed;
    };
    // The empty bodies matter as much as the filled ones: a POST or DELETE with nothing to send
    // must still go out under its own method, which the echo shows as POST: or DELETE: with
    // nothing after the colon.
    const std::vector<Case> cases = {
        {Type::POST, "score=120", "POST:score=120"},
        {Type::POST, "", "POST:"},
        {Type::PUT, "x=1", "PUT:x=1"},
        {Type::DELETE, "", "DELETE:"},
        {Type::DELETE, "y=2", "DELETE:y=2"},
    };
    for (const Case& c : cases) {
        auto answer = send(c.type, url("/item"), c.body);
        ASSERT_TRUE(stepUntilAnswered(*answer)) << c.echoed;
        EXPECT_TRUE(answer->succeeded) << c.echoed << ": " << answer->error;
        EXPECT_EQ(answer->body, c.echoed);
    }
}

TEST_F(HttpClientTest, TagsAndUserDataReachTheirOwnRequestsCallback) {
    // The values are never used. The three addresses serve as distinct user data, one for each
    // request.
    int marks[3] = {};
    std::vector<std::shared_ptr<Answer>> answers;
    for (int i = 0; i < 3; ++i) {
        HttpRequest* request = makeRequest(Type::GET, url("/echo?n=" + std::to_string(i)), "", {},
                                           "tag" + std::to_string(i));
        request->setUserData(&marks[i]);
        answers.push_back(record(request));
        client()->send(request);
    }
    // Waits for all three requests. The checks below go by index and not by arrival, so the
    // answers may come in any order.
    ASSERT_TRUE(stepUntilIdle());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(answers[i]->calls, 1);
        EXPECT_EQ(answers[i]->tag, "tag" + std::to_string(i));
        EXPECT_EQ(answers[i]->userData, &marks[i]);
        EXPECT_EQ(answers[i]->body, "n=" + std::to_string(i));
    }
}

TEST_F(HttpClientTest, RedirectsWithinHttpAreFollowed) {
    auto answer = get(url("/redirect-sized"));
    ASSERT_TRUE(stepUntilAnswered(*answer));
    EXPECT_TRUE(answer->succeeded) << answer->error;
    // Five letters are what /sized?n=5 returns, so the body comes from the redirect's target.
    EXPECT_EQ(answer->body, "aaaaa");
    EXPECT_EQ(answer->headers.front().rfind("HTTP/1.1 200", 0), 0u)
        << "only the final response's headers are kept";
}

TEST_F(HttpClientTest, LineBreaksInHeaderValuesAreRemovedBeforeSending) {
    auto answer = send(Type::GET, url("/echo-headers"), "", {"X-Note: one\r\nX-Injected: yes"});
    ASSERT_TRUE(stepUntilAnswered(*answer));
    // Just the two characters of the line break disappear, so the rest joins up as oneX-Injected:
    // yes and stays a single header value. The server must not see X-Injected as a header of its
    // own.
    EXPECT_EQ(answer->body, "X-Note=oneX-Injected: yes;injected=no");
    EXPECT_EQ(countLogged("removed line breaks"), 1);
}

TEST_F(HttpClientTest, AnyBodyWithinTheCapIsASuccessAtThisLayer) {
    // The cap is inclusive: a body of exactly 1024 bytes passes here, while the fault cases below
    // show 1025 failing. The 21 bytes of HTML and the empty body show that neither the content nor
    // a length of zero counts as an error.
    client()->setMaxResponseSize(1024);
    struct Case {
        std::string path;
        size_t size;
    };
    const std::vector<Case> cases = {{"/html", 21}, {"/sized?n=0", 0}, {"/sized?n=1024", 1024}};
    for (const Case& c : cases) {
        auto answer = get(url(c.path));
        ASSERT_TRUE(stepUntilAnswered(*answer)) << c.path;
        EXPECT_TRUE(answer->succeeded) << c.path << ": " << answer->error;
        EXPECT_EQ(answer->body.size(), c.size) << c.path;
    }
}

// --- threads and frames ------------------------------------------------------------------------

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadOnlyWhenAFrameIsStepped) {
    auto answer = send(Type::GET, url("/hello"), "", {"X-Game: vantu"});
    // The server answers, and the worker has it, but no frame runs: nothing may arrive.
    for (int i = 0; i < 1000 && helloHits_ == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(helloHits_, 1);
    // The handler raises its counter before it answers, so the worker gets a little longer to
    // receive the response before the test claims that nothing was delivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(answer->calls, 0);

    ASSERT_TRUE(stepUntilAnswered(*answer));
    EXPECT_EQ(answer->thread, mainThread());
    EXPECT_TRUE(answer->succeeded) << answer->error;
    // Further frames must not deliver the same answer a second time.
    stepFor(0.1);
    EXPECT_EQ(answer->calls, 1);
}

TEST_F(HttpClientTest, FramesKeepSteppingWhileTheServerHoldsTheAnswer) {
    auto answer = get(url("/slow"));
    // Once the handler has been entered, the frames counted below run while the answer is really
    // being held back.
    ASSERT_TRUE(stepUntil([this] { return slowHits_ == 1; }));
    const unsigned long before = director()->getTotalFrames();
    stepFor(0.2);
    EXPECT_GT(director()->getTotalFrames(), before + 5);
    EXPECT_EQ(answer->calls, 0);

    gate_.open();
    ASSERT_TRUE(stepUntilAnswered(*answer));
    EXPECT_TRUE(answer->succeeded) << answer->error;
    EXPECT_EQ(answer->body, "late");
}

// --- cookies -----------------------------------------------------------------------------------

TEST_F(HttpClientTest, CookiesAreKeptInTheCookieFileAndSentBackLater) {
    const std::string jar = dataDir() + "/vanturider.txt";
    client()->setCookieFilename(jar);
    auto set = get(url("/set-cookie"));
    ASSERT_TRUE(stepUntilAnswered(*set));
    ASSERT_TRUE(set->succeeded) << set->error;

    // Written by the time the answer that set it arrives.
    bool ok = false;
    const std::string saved = FileUtils::getInstance()->getStringFromFile(jar, &ok);
    ASSERT_TRUE(ok) << "no cookie file at " << jar;
    EXPECT_NE(saved.find("abc123"), std::string::npos) << saved;
    const auto perms = std::filesystem::status(jar).permissions();
    // Masks out everything but the group and others bits, so the owner's own permissions do not
    // matter here.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none)
        << "cookies are for this user's eyes only";

    auto same = get(url("/cookie"));
    ASSERT_TRUE(stepUntilAnswered(*same));
    // Only the name and value go back to the server; Max-Age and Path are instructions to the
    // client.
    EXPECT_EQ(same->body, "session=abc123");

    // A new client (the next start of the game) reads the file.
    HttpClient::destroyInstance();
    // The file name belongs to the instance that was destroyed, so the new client has to be told
    // again.
    client()->setCookieFilename(jar);
    auto next = get(url("/cookie"));
    ASSERT_TRUE(stepUntilAnswered(*next));
    EXPECT_EQ(next->body, "session=abc123");

    // And only the file carried it over.
    HttpClient::destroyInstance();
    // No cookie file is set this time. An empty answer shows that no cookie survived in memory
    // when the client was destroyed.
    auto without = get(url("/cookie"));
    ASSERT_TRUE(stepUntilAnswered(*without));
    EXPECT_EQ(without->body, "");
}

// A link planted at the jar's name would have the client write (and read) whatever it points
// at: the jar replaces the link with a private file of its own, and the link's target is never
// touched, nor its cookies taken.
TEST_F(HttpClientTest, ACookieFileThatIsALinkIsNeitherReadNorWrittenThrough) {
    const std::string target = dataDir() + "/player-file.txt";
    // One line in the Netscape cookie format, with fields separated by tabs: domain, subdomain
    // flag, path, secure flag, expiry, name and value. It matches the test server, so a client
    // that read it would send stolen=yes and /cookie would echo that.
    const std::string planted = "127.0.0.1\tFALSE\t/\tFALSE\t0\tstolen\tyes\n";
    std::ofstream(target) << planted;
    const std::string jar = dataDir() + "/vanturider.txt";
    std::filesystem::create_symlink(target, jar);

    client()->setCookieFilename(jar);
    auto sent = get(url("/cookie"));
    ASSERT_TRUE(stepUntilAnswered(*sent));
    EXPECT_EQ(sent->body, "") << "cookies read through the link";
    auto set = get(url("/set-cookie"));
    ASSERT_TRUE(stepUntilAnswered(*set));
    // Comes before the files are examined, so anything written during shutdown is covered by the
    // checks as well.
    HttpClient::destroyInstance(); // the program's exit

    bool ok = false;
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(target, &ok), planted);
    EXPECT_FALSE(std::filesystem::is_symlink(jar));
    const std::string saved = FileUtils::getInstance()->getStringFromFile(jar, &ok);
    EXPECT_NE(saved.find("abc123"), std::string::npos) << saved;
    // The permissions must be exactly 0600: read and write for the owner and nothing for anybody
    // else.
    EXPECT_EQ(std::filesystem::status(jar).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(countLogged(jar), 1) << "one line says the link is not read";
}

// A FIFO at the jar's name held the worker in open() for ever: no answer came, and the exit
// waited on the worker.
TEST_F(HttpClientTest, AFifoInPlaceOfTheCookieFileHoldsUpNeitherRequestsNorTheExit) {
    const std::string jar = dataDir() + "/vanturider.txt";
    ASSERT_EQ(::mkfifo(jar.c_str(), 0600), 0);
    // The four seconds given here are longer than the three the test waits for its answer, so an
    // answer that arrives in time did not depend on the rescue.
    FifoRescue rescue(jar, std::chrono::seconds(4));
    client()->setCookieFilename(jar);
    auto set = get(url("/set-cookie"));
    // The result is kept and checked later. An assertion here could leave the test before the
    // client is destroyed and the rescue stopped.
    const bool answered = stepUntil([&] { return set->calls > 0; }, 3);
    HttpClient::destroyInstance();
    rescue.stop();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(rescue.rescued()) << "the client waited on the FIFO";
    struct stat info;
    // lstat() looks at the name itself and would not follow a link, so a link to a regular file
    // could not pass for the jar.
    ASSERT_EQ(::lstat(jar.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the jar replaces the FIFO";
    EXPECT_EQ(countLogged(jar), 1);
}

// --- faults ------------------------------------------------------------------------------------

struct Fault {
    // The name becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ from case to case.
    const char* name;
    const char* path;
    long code;
    // Only a part of the error text, so the wording around it can change.
    const char* errorText;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Fault.
// Without it, a failure would show the parameter as raw bytes.
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class HttpClientFaultAnswers : public HttpClientTest,
                               public ::testing::WithParamInterface<Fault> {};

TEST_P(HttpClientFaultAnswers, FailWithAnErrorTextWhileFramesGoOn) {
    // Half a second is far below the gate's ten, so for /slow the client gives up first; the gate
    // stays shut until TearDown(). Both limits are set for every case, though each matters to only
    // some of them.
    client()->setTimeoutForRead(0.5);
    client()->setMaxResponseSize(1024);
    const Fault& fault = GetParam();
    auto answer = get(url(fault.path));
    ASSERT_TRUE(stepUntilAnswered(*answer));
    EXPECT_FALSE(answer->succeeded);
    // The code is that of the last response received, even when the request fails for another
    // reason: 0 if none came, 200 for a body over the cap, 302 when the redirects run out.
    EXPECT_EQ(answer->code, fault.code);
    EXPECT_NE(answer->error.find(fault.errorText), std::string::npos) << answer->error;
    EXPECT_EQ(answer->thread, mainThread());
    EXPECT_EQ(countLogged("failed"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HttpClientFaultAnswers,
    ::testing::Values(Fault{"serverError", "/status500", 500, "HTTP status 500"},
                      Fault{"notFound", "/nowhere", 404, "HTTP status 404"},
                      Fault{"readTimeOut", "/slow", 0, "timed out"},
                      Fault{"announcedBodyOverTheCap", "/sized?n=1025", 200, "limit of 1024"},
                      Fault{"chunkedBodyOverTheCap", "/big-chunked", 200, "limit of 1024"},
                      Fault{"endlessRedirects", "/loop", 302, "redirects"}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST_F(HttpClientTest, AServerErrorStillHandsOverItsBody) {
    auto answer = get(url("/status500"));
    ASSERT_TRUE(stepUntilAnswered(*answer));
    // The status alone makes the request fail, yet the body has to reach the callback so that the
    // caller can read what the server said.
    EXPECT_FALSE(answer->succeeded);
    EXPECT_EQ(answer->body, "oops");
}

TEST_F(HttpClientTest, RedirectsAreFollowedAtMostFiveTimes) {
    auto answer = get(url("/loop"));
    ASSERT_TRUE(stepUntilAnswered(*answer));
    EXPECT_FALSE(answer->succeeded);
    EXPECT_EQ(loopHits_, 6) << "the first request and five redirects";
}

TEST_F(HttpClientTest, ARedirectToAnotherSchemeIsRefused) {
    // Without a listening port, a count of zero connections at the end would prove nothing.
    ASSERT_NE(raw_.port(), 0);
    auto answer = get(url("/redirect-ftp"));
    ASSERT_TRUE(stepUntilAnswered(*answer));
    EXPECT_FALSE(answer->succeeded);
    EXPECT_FALSE(answer->error.empty());
    EXPECT_EQ(raw_.connections(), 0);
}

// A request asked for over TLS is not handed over in the clear by a redirect: the answer could
// be read and changed on the way, and what it sends (cookies, the form) read.
TEST_F(HttpClientTest, ARequestSentOverHttpsIsNeverRedirectedToHttp) {
    ASSERT_NE(raw_.port(), 0);
    LocalHttpsServer https;
    https.server().Get("/secure", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("secure", "text/plain");
    });
    https.server().Get("/to-https", [&https](const httplib::Request&, httplib::Response& response) {
        response.set_redirect(https.url("/secure"));
    });
    https.server().Get("/to-http", [this](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("http://127.0.0.1:" + std::to_string(raw_.port()) + "/");
    });
    ASSERT_TRUE(https.start()) << "the HTTPS test server did not start";
    // The client gets the test server's certificate as its list of authorities. The /secure case
    // runs first and has to succeed, which shows that the connection itself works, so the failure
    // of /to-http is due to its redirect.
    ASSERT_TRUE(https.writeCertificate(dataDir() + "/authority.pem"));
    client()->setCertificateAuthorities(dataDir() + "/authority.pem");

    struct Case {
        const char* path;
        bool succeeds;
    };
    for (const Case& c :
         {Case{"/secure", true}, Case{"/to-https", true}, Case{"/to-http", false}}) {
        auto answer = get(https.url(c.path));
        ASSERT_TRUE(stepUntilAnswered(*answer)) << c.path;
        EXPECT_EQ(answer->succeeded, c.succeeds) << c.path << ": " << answer->error;
        // A redirect that was followed to the plain server would bring back its body, ok, so the
        // empty string also shows that nothing was taken from there.
        EXPECT_EQ(answer->body, c.succeeds ? "secure" : "") << c.path;
    }
    EXPECT_EQ(raw_.connections(), 0) << "the plain server was contacted";
    EXPECT_EQ(countLogged("redirect away from https"), 1);
}

// --- lifetimes ---------------------------------------------------------------------------------

class HttpClientOwners : public HttpClientTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HttpClientOwners, TheCallbackRunsOnlyWhileTheOwnerLives) {
    const bool destroyOwner = GetParam();
    // Taken before the node and the request are made, so the comparison at the end covers both of
    // them and the response.
    const int64_t liveBefore = Ref::liveCount();
    Node* owner = Node::create();
    // Gives the test a reference of its own, to be dropped either while the request is under way
    // or after its callback has run.
    owner->retain();
    HttpRequest* request = makeRequest(Type::GET, url("/hello"), "", {"X-Game: vantu"});
    request->setOwner(owner);
    auto answer = record(request);
    client()->send(request);
    stepFrames(1);
    if (destroyOwner) {
        owner->release();
    }
    // Waits for the client to become idle and not for an answer, because with the owner destroyed
    // the callback never runs.
    ASSERT_TRUE(stepUntilIdle());
    stepFrames(1);
    // The request reaches the server in both cases. Losing the owner suppresses the callback, not
    // the transfer.
    EXPECT_EQ(helloHits_, 1);
    EXPECT_EQ(answer->calls, destroyOwner ? 0 : 1);
    if (!destroyOwner) {
        owner->release();
    }
    stepFrames(1);
    EXPECT_EQ(Ref::liveCount(), liveBefore) << "request, response or owner left behind";
}

INSTANTIATE_TEST_SUITE_P(Owner, HttpClientOwners, ::testing::Values(false, true),
                         [](const auto& entry) { return entry.param ? "destroyed" : "kept"; });

TEST_F(HttpClientTest, CancelAllDropsEveryCallbackAndReleasesTheRequests) {
    const int64_t liveBefore = Ref::liveCount();
    auto slow = get(url("/slow"));
    auto quick = send(Type::GET, url("/hello"), "", {"X-Game: vantu"});
    ASSERT_TRUE(stepUntil([this] { return slowHits_ == 1; }));
    client()->cancelAll();
    // The count drops to zero at once, although the server is still holding the answer to /slow.
    EXPECT_EQ(client()->getPendingCount(), 0u);
    gate_.open();
    // With the gate open the late answer can now come in, and these frames give it the chance to
    // reach a callback wrongly.
    stepFor(0.3);
    EXPECT_EQ(slow->calls, 0);
    EXPECT_EQ(quick->calls, 0);
    EXPECT_EQ(Ref::liveCount(), liveBefore);

    auto after = send(Type::GET, url("/hello"), "", {"X-Game: vantu"});
    ASSERT_TRUE(stepUntilAnswered(*after));
    EXPECT_TRUE(after->succeeded) << "the client works on after a cancel";
}

TEST_F(HttpClientTest, ShuttingDownWithATransferInFlightDropsItsCallback) {
    const int64_t liveBefore = Ref::liveCount();
    auto slow = get(url("/slow"));
    ASSERT_TRUE(stepUntil([this] { return slowHits_ == 1; }));
    HttpClient::destroyInstance(); // returns although the server still holds the answer
    EXPECT_FALSE(gate_.isOpen());
    // Opened only after the client is gone, so the answer arrives when nobody is left to take it.
    // The frames that follow would reveal a callback that still ran.
    gate_.open();
    stepFor(0.2);
    EXPECT_EQ(slow->calls, 0);
    EXPECT_EQ(Ref::liveCount(), liveBefore);
}

TEST_F(HttpClientTest, ACallbackCanSendTheNextRequest) {
    // The outer pointer is a slot shared by the test and the callback. It is empty until the first
    // answer arrives, which is why the wait below checks the slot before it looks at the calls.
    auto second = std::make_shared<std::shared_ptr<Answer>>();
    HttpRequest* first = makeRequest(Type::GET, url("/echo?n=1"));
    first->setResponseCallback([this, second](HttpClient* http, HttpResponse*) {
        HttpRequest* next = makeRequest(Type::GET, url("/echo?n=2"));
        *second = record(next);
        http->send(next);
    });
    client()->send(first);
    ASSERT_TRUE(stepUntil([&second] { return *second && (*second)->calls > 0; }));
    EXPECT_EQ((*second)->body, "n=2");
}

TEST_F(HttpClientTest, ACallbackCanShutTheClientDown) {
    int calls = 0;
    // Two requests are sent so that one is still outstanding, or already answered and waiting,
    // when the first callback destroys the client.
    for (int i = 0; i < 2; ++i) {
        HttpRequest* request = makeRequest(Type::GET, url("/echo?n=" + std::to_string(i)));
        request->setResponseCallback([&calls](HttpClient*, HttpResponse*) {
            ++calls;
            HttpClient::destroyInstance();
        });
        client()->send(request);
    }
    ASSERT_TRUE(stepUntil([&calls] { return calls > 0; }));
    // Gives the second answer time to turn up, which would raise the count to 2.
    stepFor(0.2);
    EXPECT_EQ(calls, 1) << "the second callback belonged to the client that was shut down";
}

TEST_F(HttpClientTest, ARequestMadeWithNewAndReleasedInItsCallbackIsFreed) {
    const int64_t liveBefore = Ref::liveCount();
    // Made with new, so the first reference belongs to the test, and the release() in the callback
    // gives it up. The request must outlive that call, which takes a reference held by the client
    // while the callback runs.
    auto* request = new HttpRequest();
    request->setUrl(url("/echo?n=7"));
    std::string body;
    request->setResponseCallback([&body](HttpClient*, HttpResponse* response) {
        // Copied out before the release, since the response is used again on the next line and the
        // test needs the text after both objects are gone.
        body = response->getResponseDataString();
        response->getHttpRequest()->release();
    });
    client()->send(request);
    ASSERT_TRUE(stepUntil([&body] { return !body.empty(); }));
    // One more frame lets the last references go before the live objects are counted.
    stepFrames(1);
    EXPECT_EQ(body, "n=7");
    EXPECT_EQ(Ref::liveCount(), liveBefore);
}

} // namespace

#else

// The server tests need cpp-httplib, a compiled library; the build links it and defines
// VV_HAVE_HTTPLIB where it is found.
TEST(HttpClientTest, NeedsCppHttplibForItsServerTests) {
    // Reports a skipped test, so a run without the library shows that these checks did not take
    // place.
    GTEST_SKIP() << "cpp-httplib not linked into this test program (VV_HAVE_HTTPLIB undefined)";
}

#endif
