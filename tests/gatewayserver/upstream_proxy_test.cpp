// The gateway's way to NOAA through a proxy: the proxy addresses it takes, the hosts it reaches
// directly, the system's variables, and a transfer that really goes through a proxy on
// 127.0.0.1.
#include "FakeNoaa.h"
#include "WaitFor.h"
#include "gateway/UpstreamFetcher.h"
#include "gateway/UpstreamProxy.h"

#include <gtest/gtest.h>

#include <string>

using namespace cirrolux;
using namespace cirrolux::gateway;

namespace {

struct ParseCase
{
    const char* name;
    const char* address;
    const char* expected; // "type host port user password", or the error text
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string describe(const QNetworkProxy& proxy)
{
    const char* type = proxy.type() == QNetworkProxy::HttpProxy     ? "http"
                       : proxy.type() == QNetworkProxy::Socks5Proxy ? "socks5"
                                                                    : "other";
    return std::string(type) + " " + proxy.hostName().toStdString() + " " +
           std::to_string(proxy.port()) + " " + proxy.user().toStdString() + " " +
           proxy.password().toStdString();
}

class ProxyAddress : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ProxyAddress, IsReadOrRefusedInWords)
{
    QString error;
    const std::optional<QNetworkProxy> proxy =
        UpstreamProxy::parse(QString::fromUtf8(GetParam().address), &error);
    EXPECT_EQ(proxy ? describe(*proxy) : error.toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ProxyAddress,
    ::testing::Values(
        ParseCase{"Http", "http://proxy.example:3128", "http proxy.example 3128  "},
        ParseCase{"HttpSlash", "http://proxy.example:3128/", "http proxy.example 3128  "},
        ParseCase{"NoScheme", "10.0.0.1:8080", "http 10.0.0.1 8080  "},
        ParseCase{"UserAndEncodedPassword", "http://ann:p%40ss@proxy.example:3128",
                  "http proxy.example 3128 ann p@ss"},
        ParseCase{"Socks", "socks5://127.0.0.1:1080", "socks5 127.0.0.1 1080  "},
        ParseCase{"Blanks", "  http://proxy.example:3128 ", "http proxy.example 3128  "},
        ParseCase{"NoPort", "http://proxy.example",
                  "the proxy \"http://proxy.example\" names no port (http://host:port)"},
        ParseCase{"OtherScheme", "ftp://proxy.example:21",
                  "the proxy \"ftp://proxy.example:21\" is neither an http:// nor a socks5:// "
                  "proxy"},
        ParseCase{"WithPath", "http://proxy.example:3128/pac",
                  "the proxy \"http://proxy.example:3128/pac\" has a path; a proxy is only host "
                  "and port"},
        ParseCase{"NoHost", "http://:3128",
                  "the proxy \"http://:3128\" is not an address of the form http://host:port"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BypassCase
{
    const char* name;
    const char* noProxy;
    const char* host;
    bool direct;
};

void PrintTo(const BypassCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoProxyList : public ::testing::TestWithParam<BypassCase>
{
};

TEST_P(NoProxyList, ChoosesDirectOrProxy)
{
    EXPECT_EQ(UpstreamProxy::bypasses(QString::fromUtf8(GetParam().noProxy),
                                      QString::fromUtf8(GetParam().host)),
              GetParam().direct);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, NoProxyList,
    ::testing::Values(BypassCase{"EmptyListUsesProxy", "", "tgftp.nws.noaa.gov", false},
                      BypassCase{"Loopback", "", "127.0.0.1", true},
                      BypassCase{"LoopbackV6", "", "::1", true},
                      BypassCase{"Localhost", "", "LocalHost", true},
                      BypassCase{"Domain", "noaa.gov", "tgftp.nws.noaa.gov", true},
                      BypassCase{"LeadingDot", ".noaa.gov", "tgftp.nws.noaa.gov", true},
                      BypassCase{"ExactHost", "example.org,tgftp.nws.noaa.gov",
                                 "tgftp.nws.noaa.gov", true},
                      BypassCase{"NotASuffixOfTheName", "aa.gov", "tgftp.nws.noaa.gov", false},
                      BypassCase{"OtherDomain", "example.org, .corp", "tgftp.nws.noaa.gov", false},
                      BypassCase{"PortIgnored", "noaa.gov:443", "tgftp.nws.noaa.gov", true},
                      BypassCase{"Star", "*", "tgftp.nws.noaa.gov", true},
                      BypassCase{"CaseInsensitive", "NOAA.GOV", "tgftp.nws.noaa.gov", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets environment variables for one test and puts the old values back.
class Environment
{
public:
    void set(const char* name, const char* value)
    {
        m_saved.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~Environment()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (std::get<2>(*it))
                qputenv(std::get<0>(*it), std::get<1>(*it));
            else
                qunsetenv(std::get<0>(*it));
        }
    }

private:
    std::vector<std::tuple<const char*, QByteArray, bool>> m_saved;
};

TEST(UpstreamSettingsEnvironment, TakesTheSystemsHttpsProxyAndNoProxy)
{
    const struct
    {
        const char* https;
        const char* httpsUpper;
        const char* noProxy;
        const char* noProxyUpper;
        const char* proxy;
        const char* bypass;
    } rows[] = {
        {nullptr, nullptr, nullptr, nullptr, "", ""},
        {"http://a.example:1", "http://b.example:2", "x.org", "y.org", "http://a.example:1",
         "x.org"},
        {nullptr, "http://b.example:2", nullptr, "y.org", "http://b.example:2", "y.org"},
        {" http://a.example:1 ", nullptr, "", "y.org", "http://a.example:1", "y.org"},
    };
    for (const auto& row : rows) {
        Environment environment;
        environment.set("https_proxy", row.https);
        environment.set("HTTPS_PROXY", row.httpsUpper);
        environment.set("no_proxy", row.noProxy);
        environment.set("NO_PROXY", row.noProxyUpper);
        const UpstreamSettings settings = UpstreamSettings::fromEnvironment();
        EXPECT_EQ(settings.proxy.toStdString(), row.proxy);
        EXPECT_EQ(settings.noProxy.toStdString(), row.bypass);
    }
}

// A transfer to an address only the proxy knows: through the proxy it arrives, the proxy sees
// the whole address; with the host in the no-proxy list it goes direct and fails.
class UpstreamThroughProxy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        proxy.setFile("/data/observations/metar/stations/KBOS.TXT", "2026/01/15 14:54\nKBOS\n");
        ASSERT_TRUE(proxy.listen());
    }

    UpstreamResult fetch(const UpstreamSettings& settings)
    {
        UpstreamFetcher fetcher(settings);
        std::optional<UpstreamResult> result;
        QObject context;
        fetcher.get(
            QUrl(QStringLiteral("http://noaa.invalid/data/observations/metar/stations/KBOS.TXT")),
            UpstreamFetcher::Lane::Observations, &context,
            [&](const UpstreamResult& r) { result = r; });
        EXPECT_TRUE(test::WaitFor([&] { return result.has_value(); }, 15000));
        return result.value_or(UpstreamResult{});
    }

    fakenoaa::FakeNoaa proxy;
};

TEST_F(UpstreamThroughProxy, ReachesTheFileThroughTheProxy)
{
    UpstreamSettings settings;
    settings.proxy = QStringLiteral("http://127.0.0.1:%1").arg(proxy.port());
    settings.timeout = std::chrono::seconds(10);
    const UpstreamResult result = fetch(settings);
    EXPECT_EQ(result.outcome, UpstreamResult::Outcome::Ok) << result.error.toStdString();
    EXPECT_EQ(result.body.toStdString(), "2026/01/15 14:54\nKBOS\n");
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_TRUE(proxy.requests().front().proxyForm);
    EXPECT_EQ(proxy.requests().front().host.toStdString(), "noaa.invalid");
}

TEST_F(UpstreamThroughProxy, NoProxyHostGoesDirect)
{
    UpstreamSettings settings;
    settings.proxy = QStringLiteral("http://127.0.0.1:%1").arg(proxy.port());
    settings.noProxy = QStringLiteral("example.org,.invalid");
    settings.timeout = std::chrono::seconds(10);
    const UpstreamResult result = fetch(settings);
    EXPECT_EQ(result.outcome, UpstreamResult::Outcome::Failed);
    EXPECT_TRUE(proxy.requests().empty());
}

} // namespace
