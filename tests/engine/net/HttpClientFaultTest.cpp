// Faults below HTTP (refused connections, answers cut short, addresses the client must not
// contact) and bad settings. These need no HTTP server, only raw sockets.
#include "HttpTest.h"
#include "RawSocketServer.h"

#include "engine/assets/FileUtils.h"

#include <cmath>
#include <limits>

using namespace engine;
using namespace std::string_literals;

namespace {

using HttpClientFaults = HttpTest;

// Nothing listens on the port, so the failure comes from the transport before a status line can
// arrive. The test wants it delivered like another answer: through the callback, on the main
// thread, with a text and one log line.
TEST_F(HttpClientFaults, AConnectionRefusedFailsWithTheTransportsMessage) {
    const std::string url =
        "http://127.0.0.1:" + std::to_string(RawSocketServer::closedPort()) + "/";
    auto answer = get(url);
    ASSERT_TRUE(stepUntilAnswered(*answer));
    EXPECT_FALSE(answer->succeeded);
    // 0 stands for no HTTP status received. A failure can also carry a real status, such as 500,
    // so callers must look at succeeded and not at the code alone.
    EXPECT_EQ(answer->code, 0);
    EXPECT_FALSE(answer->error.empty());
    EXPECT_EQ(answer->thread, mainThread());
    EXPECT_EQ(countLogged("failed"), 1);
}

// The header announces 1000 bytes and the server sends 100, so 900 are missing when the connection
// closes. The connection count shows that the failure came after a successful connect.
TEST_F(HttpClientFaults, AServerClosingInTheMiddleOfTheBodyFails) {
    RawSocketServer server("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000"
                           "\r\n\r\n" +
                           std::string(100, 'x'));
    ASSERT_NE(server.port(), 0);
    auto answer = get("http://127.0.0.1:" + std::to_string(server.port()) + "/profile");
    ASSERT_TRUE(stepUntilAnswered(*answer));
    EXPECT_EQ(server.connections(), 1);
    EXPECT_FALSE(answer->succeeded) << "a 200 whose body was cut short is no success";
    EXPECT_FALSE(answer->error.empty());
}

TEST_F(HttpClientFaults, AnAnswerThatIsNotHttpFails) {
    // The line is sent as it stands in place of an HTTP status line, so the client has no status
    // to report and must fail with an error text.
    RawSocketServer server("SSH-2.0-OpenSSH_9.2\r\n");
    ASSERT_NE(server.port(), 0);
    auto answer = get("http://127.0.0.1:" + std::to_string(server.port()) + "/");
    ASSERT_TRUE(stepUntilAnswered(*answer));
    EXPECT_FALSE(answer->succeeded);
    EXPECT_FALSE(answer->error.empty());
}

// Addresses the client refuses before any transfer; "PORT" is replaced by a listening port.
struct RefusedAddress {
    const char* name;
    // A std::string and not a char pointer, because one address contains a NUL byte that would end
    // a C string early.
    std::string url;
};
void PrintTo(const RefusedAddress& address, std::ostream* out) {
    *out << address.name;
}

class HttpClientRefusedAddresses : public HttpTest,
                                   public ::testing::WithParamInterface<RefusedAddress> {};

// The server would give a valid 200 to whoever connects, so a client that let an address through
// would show up both as a success and in the connection count.
TEST_P(HttpClientRefusedAddresses, FailInALaterFrameWithoutContactingAnyone) {
    RawSocketServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    ASSERT_NE(server.port(), 0);
    std::string url = GetParam().url;
    if (size_t at = url.find("PORT"); at != std::string::npos) {
        url.replace(at, 4, std::to_string(server.port()));
    }
    // The file address points at a file that really exists. Were it missing, a client that reads
    // local files would fail as well and the test could not tell the difference.
    if (size_t at = url.find("DATA"); at != std::string::npos) {
        const std::string file = dataDir() + "/secret.txt";
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("not for the network", file));
        url.replace(at, 4, file);
    }

    auto answer = get(url);
    EXPECT_EQ(answer->calls, 0) << "answers never arrive inside send()";
    stepFrames(1);
    EXPECT_EQ(answer->calls, 0) << "nor in the frame that sent the request";
    ASSERT_TRUE(stepUntilAnswered(*answer));
    EXPECT_FALSE(answer->succeeded);
    EXPECT_FALSE(answer->error.empty());
    EXPECT_TRUE(answer->body.empty());
    // Gives a late connection or a second callback time to happen before both are counted.
    stepFor(0.1);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(answer->calls, 1);
    // The lineBreak address carries CR and LF. If the client logged it raw, the text after the
    // break could pass for a log entry of its own.
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos)
            << "a log line was split: " << line;
    }
}

// The s suffix on the nulByte address keeps the character after the NUL; a plain literal would be
// cut to end in /a and would test an ordinary address.
INSTANTIATE_TEST_SUITE_P(
    Addresses, HttpClientRefusedAddresses,
    ::testing::Values(RefusedAddress{"ftp", "ftp://127.0.0.1:PORT/scores"},
                      RefusedAddress{"ftpUpperCase", "FTP://127.0.0.1:PORT/scores"},
                      RefusedAddress{"gopher", "gopher://127.0.0.1:PORT/"},
                      RefusedAddress{"file", "file://DATA"},
                      RefusedAddress{"noScheme", "127.0.0.1:PORT/apps/user"},
                      RefusedAddress{"empty", ""},
                      RefusedAddress{"lineBreak", "http://127.0.0.1:PORT/a\r\nX-Evil: 1"},
                      RefusedAddress{"nulByte", "http://127.0.0.1:PORT/a\0b"s}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST_F(HttpClientFaults, SendingNothingIsLoggedAndIgnored) {
    client()->send(nullptr);
    EXPECT_TRUE(logged("no request given"));
    EXPECT_EQ(client()->getPendingCount(), 0u);
}

// A bad setting is refused with one error line and the earlier value stays.
struct BadSetting {
    const char* name;
    std::function<void(HttpClient*)> apply;
    const char* logText;
};
void PrintTo(const BadSetting& setting, std::ostream* out) {
    *out << setting.name;
}

class HttpClientBadSettings : public HttpTest, public ::testing::WithParamInterface<BadSetting> {};

// Three valid values are set first, so a refused call can be told from one that falls back to a
// default. All three are read back, which also catches a setter that changes its neighbour.
TEST_P(HttpClientBadSettings, AreRefusedWithOneLineAndTheOldValueKept) {
    HttpClient* http = client();
    http->setTimeoutForConnect(3);
    http->setTimeoutForRead(7);
    http->setMaxResponseSize(4096);
    // Cleared after the valid calls, so the count covers the bad call alone.
    clearLog();
    GetParam().apply(http);
    EXPECT_EQ(countLogged(GetParam().logText), 1);
    EXPECT_EQ(http->getTimeoutForConnect(), 3);
    EXPECT_EQ(http->getTimeoutForRead(), 7);
    EXPECT_EQ(http->getMaxResponseSize(), 4096u);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HttpClientBadSettings,
    ::testing::Values(BadSetting{"zeroConnect", [](HttpClient* h) { h->setTimeoutForConnect(0); },
                                 "setTimeoutForConnect"},
                      BadSetting{"negativeRead", [](HttpClient* h) { h->setTimeoutForRead(-1); },
                                 "setTimeoutForRead"},
                      BadSetting{"nanRead",
                                 [](HttpClient* h) {
                                     // NaN compares false with every number, so a check like
                                     // "value <= 0" would let it through.
                                     h->setTimeoutForRead(std::numeric_limits<double>::quiet_NaN());
                                 },
                                 "setTimeoutForRead"},
                      BadSetting{"infiniteConnect",
                                 [](HttpClient* h) {
                                     // Infinity is greater than zero and passes a plain sign
                                     // check, so it needs its own refusal.
                                     h->setTimeoutForConnect(
                                         std::numeric_limits<double>::infinity());
                                 },
                                 "setTimeoutForConnect"},
                      BadSetting{"zeroBodyCap", [](HttpClient* h) { h->setMaxResponseSize(0); },
                                 "setMaxResponseSize"}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST_F(HttpClientFaults, ACookieFileInAMissingFolderIsReported) {
    // No request is sent: the report has to come from setting the name, not from a later attempt
    // to write cookies.
    client()->setCookieFilename(dataDir() + "/no/such/folder/vanturider.txt");
    EXPECT_EQ(countLogged("does not exist"), 1);
}

} // namespace
