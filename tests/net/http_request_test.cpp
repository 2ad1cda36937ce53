#include "net/HttpRequest.h"

#include <gtest/gtest.h>

using namespace cirrolux;

namespace {

const std::string Accept = "Accept: www/source, text/html, video/mpeg, image/jpeg, image/x-tiff\r\n"
                           "Accept: image/x-rgb, image/x-xbm, image/gif, */*, "
                           "application/postscript\r\n";
const std::string ContentType = "Content-type: application/x-www-form-urlencoded\r\n\r\n";

struct RequestCase
{
    const char* name;
    std::string target;
    bool viaProxy;
    THeaderInfo info;
    std::string expected;
};

class BuildHttpRequestTest : public ::testing::TestWithParam<RequestCase>
{
};

TEST_P(BuildHttpRequestTest, GivesExactBytes)
{
    const RequestCase& c = GetParam();
    EXPECT_EQ(BuildHttpRequest(c.target, "www.example.com", c.viaProxy, c.info), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuildHttpRequestTest,
    ::testing::Values(
        RequestCase{"DirectPlain",
                    "/US/MA/Boston.html",
                    false,
                    {},
                    "GET /US/MA/Boston.html HTTP/1.0\r\nHost: www.example.com\r\n" + Accept +
                        ContentType},
        RequestCase{"ProxyWholeUrl",
                    "http://www.example.com/",
                    true,
                    {},
                    "GET http://www.example.com/ HTTP/1.0\r\nProxy-Connection: Keep-Alive\r\n"
                    "Host: www.example.com\r\n" +
                        Accept + ContentType},
        RequestCase{"CookieThenReferer",
                    "/",
                    false,
                    {"id=42", "Cirrolux by Tallowmere", "", ""},
                    "GET / HTTP/1.0\r\nHost: www.example.com\r\n" + Accept +
                        "Cookie: id=42\r\nReferer: Cirrolux by Tallowmere\r\n" + ContentType},
        RequestCase{"BasicAuthorization",
                    "/",
                    false,
                    {"", "", "Aladdin", "open sesame"},
                    "GET / HTTP/1.0\r\nHost: www.example.com\r\n" + Accept +
                        "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n" + ContentType},
        RequestCase{"UserWithoutPasswordSendsNoAuthorization",
                    "/",
                    false,
                    {"", "", "user", ""},
                    "GET / HTTP/1.0\r\nHost: www.example.com\r\n" + Accept + ContentType},
        RequestCase{"PasswordWithoutUserSendsNoAuthorization",
                    "/",
                    false,
                    {"", "", "", "pw"},
                    "GET / HTTP/1.0\r\nHost: www.example.com\r\n" + Accept + ContentType},
        RequestCase{"LongCookieKeptWhole",
                    "/",
                    false,
                    {std::string(400, 'c'), "", "", ""},
                    "GET / HTTP/1.0\r\nHost: www.example.com\r\n" + Accept +
                        "Cookie: " + std::string(400, 'c') + "\r\n" + ContentType}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

} // namespace
