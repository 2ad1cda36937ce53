// A conditions request from location key to parsed readings, through the real transfer
// component and the service emulator on 127.0.0.1, with the real catalogue and preset list.
#include "RecordingConditionsView.h"
#include "RecordingUserInterface.h"
#include "ScriptedResolver.h"
#include "TempProfile.h"
#include "conditions/ConditionsParser.h"
#include "conditions/ConditionsRequest.h"
#include "locations/CatalogueStations.h"
#include "locations/PresetList.h"
#include "net/TNMHTTP.h"
#include "platform/CirroluxError.h"
#include "platform/SharedState.h"
#include "servicesim/ServiceEmulator.h"
#include "settings/SettingNames.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace cirrolux;
using servicesim::EmulatorReply;
using servicesim::ServiceEmulator;
namespace names = cirrolux::SettingNames;

namespace {

class RecordingPresetMenu final : public PresetMenu
{
public:
    void showEntry(int index, const std::string& caption) override { entries[index] = caption; }
    void hideEntry(int index) override { entries[index].clear(); }
    void repaint() override {}
    std::array<std::string, Size> entries;
};

} // namespace

// The whole road: emulator, transfer component, catalogue, presets, parser and request, over a
// throwaway profile. `resolver` stands in for the system's host look-up when given.
struct Road
{
    explicit Road(std::unique_ptr<HostResolver> resolver = nullptr)
        : http(nullptr, std::move(resolver)), presets(state, store, ui, menu),
          parser(state, store, ui, view, [this] { presets.AddPreset(); }),
          request(state, ui, view, http, parser, hooks())
    {
        emulator.setNow(QDateTime(QDate(2026, 1, 15), QTime(14, 0), Qt::UTC));
        emulator.setStationDirectory(cirrolux::CatalogueStationDirectory());
    }

    ConditionsRequest::Hooks hooks()
    {
        ConditionsRequest::Hooks h;
        h.updateMoonPhase = [this] { ++moonUpdates; };
        h.rebuildPresets = [this] { presets.RebuildPresets(); };
        return h;
    }

    // Runs one request as a preset click would.
    bool fetch(const std::string& key)
    {
        state.currentLocationKey = key;
        return request.Get_the_Stats();
    }

    std::vector<std::string> requestLines() const
    {
        std::vector<std::string> lines;
        for (const auto& head : emulator.requests())
            lines.push_back(head.raw.left(head.raw.indexOf("\r\n")).toStdString());
        return lines;
    }

    test::TempProfile profile;
    SettingsStore store = profile.store();
    test::RecordingUserInterface ui;
    test::RecordingConditionsView view;
    RecordingPresetMenu menu;
    SharedState state;
    ServiceEmulator emulator;
    TNMHTTP http;
    PresetList presets;
    ConditionsParser parser;
    ConditionsRequest request;
    int moonUpdates = 0;
};

// Through the emulator as the proxy, on any free port.
class ConditionsRoad : public ::testing::Test, protected Road
{
protected:
    ConditionsRoad()
    {
        EXPECT_TRUE(emulator.listen());
        http.Proxy = "127.0.0.1";
        http.ProxyPort = emulator.port();
    }
};

TEST_F(ConditionsRoad, UsCityFromKeyToReadingsWithStatusTextsInOrder)
{
    ASSERT_TRUE(fetch("Boston, MA"));
    EXPECT_EQ(requestLines(), (std::vector<std::string>{
                                  "GET http://www.cirrolux.net/assets/CirroluxCount.txt HTTP/1.0",
                                  "GET http://www.wunderground.com/US/MA/Boston.html HTTP/1.0"}));
    EXPECT_EQ(emulator.requests()[1].header("Referer"), "Cirrolux by Tallowmere");
    EXPECT_EQ(emulator.requests()[1].header("Proxy-Connection"), "Keep-Alive");

    const ConditionsRecord& r = parser.record();
    EXPECT_EQ(state.locationTitle, "Boston, Massachusetts");
    EXPECT_NE(r.temperature, "n/a");
    EXPECT_NE(r.temperatureF, 999);
    EXPECT_EQ(view.reading(ConditionsView::Reading::Temperature), r.temperature);
    EXPECT_EQ(view.trayTip(), r.sky + " && " + r.temperature);
    EXPECT_EQ(view.windowTitles().back(), "Cirrolux - Boston, MA");
    EXPECT_EQ(ui.texts(),
              (std::vector<std::string>{"Location added to Get_Stats presets: Boston, MA"}));
    EXPECT_EQ(store.read_setting(names::Locations, "loc0"), "Boston, MA");
    EXPECT_EQ(moonUpdates, 1);
    EXPECT_EQ(state.currentLocationKey, "");
    EXPECT_EQ(state.requestSucceeded, "");

    // The end of the conditions transfer and what follows it, as the status bar shows it.
    std::vector<std::string> road = view.statusTexts();
    road.erase(std::remove_if(road.begin(), road.end(),
                              [](const std::string& t) {
                                  return t.ends_with("bytes retrieved") ||
                                         t.ends_with("bytes retrieved...") || t == "Packet sent...";
                              }),
               road.end());
    ASSERT_GE(road.size(), 10u);
    const std::vector<std::string> tail(road.end() - 10, road.end());
    const std::vector<std::string> expected{"Get Succeeded",
                                            "Status = Transaction Completed",
                                            "Status = Request Close Socket",
                                            "Disconnected...",
                                            "Connection process complete...",
                                            "...parsing data...",
                                            "Thank you for using Cirrolux...",
                                            "Processing moon phase image...",
                                            "Thank you for using Cirrolux..."};
    EXPECT_EQ(std::vector<std::string>(tail.begin() + 1, tail.end()), expected);
}

TEST_F(ConditionsRoad, ProgressShowsReceivedAndExpectedBytes)
{
    ASSERT_TRUE(fetch("Boston, MA")); // counter out of the way
    emulator.queueReply(EmulatorReply::make(200, "text/html", QByteArray(300000, 'x')));
    view.clearLog();
    ASSERT_TRUE(fetch("Denver, CO"));
    const auto& texts = view.statusTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.ends_with(" of 300000 bytes retrieved");
    }));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Connected..."), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Sending request..."), texts.end());
    // Not a conditions page: the parser says so.
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{
                                 "Error (P1) occurred parsing data.  Please try again in a few "
                                 "minutes.",
                                 "Error (P2) occurred parsing data.  Please try again in a few "
                                 "minutes."}));
}

struct RoadCase
{
    const char* name;
    const char* key;
    const char* requestLine;
    const char* preset;
};

class ConditionsRoadKeys : public ConditionsRoad, public ::testing::WithParamInterface<RoadCase>
{
};

TEST_P(ConditionsRoadKeys, FetchAndAddTheirPreset)
{
    ASSERT_TRUE(fetch(GetParam().key));
    EXPECT_EQ(requestLines().back(), GetParam().requestLine);
    EXPECT_NE(parser.record().temperature, "n/a");
    EXPECT_EQ(state.lastPresetName, GetParam().preset);
    EXPECT_EQ(store.read_setting(names::Locations, "loc0"), GetParam().preset);
    EXPECT_EQ(ui.messages(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ConditionsRoadKeys,
    ::testing::Values(
        RoadCase{"Zip", "02134 - Boston, MA",
                 "GET http://www.wunderground.com/cgi-bin/findweather/getForecast?query=02134 "
                 "HTTP/1.0",
                 "02134 - Boston, MA"},
        RoadCase{"FullStateName", "Boston, Massachusetts",
                 "GET http://www.wunderground.com/US/MA/Boston.html HTTP/1.0", "Boston, MA"},
        RoadCase{"SpacesInCity", "San Antonio, TX",
                 "GET http://www.wunderground.com/US/TX/San_Antonio.html HTTP/1.0",
                 "San_Antonio, TX"},
        RoadCase{"ForeignWithUnderscore", "Boscombe_Down, United Kingdom (O)",
                 "GET http://www.wunderground.com/global/stations/03746.html HTTP/1.0",
                 "Boscombe Down, United Kingdom (O)"},
        RoadCase{"ForeignProvince", "Parc Des Laurentid, Quebec (O)",
                 "GET http://www.wunderground.com/global/stations/71382.html HTTP/1.0",
                 "Parc Des Laurentid, Quebec (O)"}),
    [](const ::testing::TestParamInfo<RoadCase>& info) { return info.param.name; });

TEST_F(ConditionsRoad, ForeignPresetFetchesAgainToTheSameStation)
{
    ASSERT_TRUE(fetch("Nairobi, Kenya (O)"));
    const std::string first = requestLines().back();
    const std::string preset = store.read_setting(names::Locations, "loc0");
    EXPECT_EQ(preset, "Nairobi, Kenya (O)");
    ASSERT_TRUE(fetch(preset));
    EXPECT_EQ(requestLines().back(), first);
    EXPECT_EQ(ui.texts().size(), 1u); // added once; the second fetch found it
}

TEST_F(ConditionsRoad, MetricModeShowsCelsius)
{
    store.write_setting(names::Settings, names::Metric, "y");
    ASSERT_TRUE(fetch("Phoenix, AZ"));
    EXPECT_TRUE(parser.record().temperature.ends_with("\xB0 C  ")) << parser.record().temperature;
}

TEST_F(ConditionsRoad, UsageCounterIsFetchedOncePerRun)
{
    ASSERT_TRUE(fetch("Boston, MA"));
    ASSERT_TRUE(fetch("Denver, CO"));
    const auto lines = requestLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("CirroluxCount.txt") != std::string::npos;
                            }),
              1);
}

TEST_F(ConditionsRoad, ProxyWithAuthorization)
{
    emulator.setRequiredAuthorization(std::pair<std::string, std::string>{"weather", "s3cret"});
    http.HeaderInfo.UserId = "weather";
    http.HeaderInfo.Password = "s3cret";
    ASSERT_TRUE(fetch("Boston, MA"));
    EXPECT_EQ(emulator.requests().back().header("Authorization"), "Basic d2VhdGhlcjpzM2NyZXQ=");
    EXPECT_NE(parser.record().temperature, "n/a");

    http.HeaderInfo.Password = "wrong";
    view.clearLog();
    ASSERT_TRUE(fetch("Denver, CO"));
    EXPECT_NE(std::find(view.statusTexts().begin(), view.statusTexts().end(), "Get Failed"),
              view.statusTexts().end());
    EXPECT_NE(
        std::find(view.statusTexts().begin(), view.statusTexts().end(), "Error retrieving data..."),
        view.statusTexts().end());
    EXPECT_TRUE(view.windowTitles().empty()); // nothing parsed: the previous readings stay
}

TEST_F(ConditionsRoad, NotFoundReplyKeepsThePreviousReadings)
{
    ASSERT_TRUE(fetch("Boston, MA"));
    const std::string temperature = view.reading(ConditionsView::Reading::Temperature);
    emulator.queueReply(EmulatorReply::make(404, "text/html", "<html>Not Found</html>"));
    view.clearLog();
    state.forecastMode = "f"; // the 404 notice goes to the main window even then
    ASSERT_TRUE(fetch("Denver, CO"));
    const auto& texts = view.statusTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Error 404 - Object Not Found"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Get Failed"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Error retrieving data..."), texts.end());
    EXPECT_EQ(view.reading(ConditionsView::Reading::Temperature), temperature);
    EXPECT_EQ(moonUpdates, 2);
}

TEST_F(ConditionsRoad, TransferErrorEndsTheRequestAndKeepsTheKeyAndReadings)
{
    ASSERT_TRUE(fetch("Boston, MA"));
    const std::string temperature = view.reading(ConditionsView::Reading::Temperature);
    emulator.close();
    view.clearLog();
    try {
        fetch("Denver, CO");
        FAIL() << "a refused connection must raise the component's error";
    } catch (const TransferError& e) {
        EXPECT_STREQ(e.what(), "Connection Failed");
    }
    EXPECT_EQ(state.currentLocationKey, "Denver, CO");
    EXPECT_EQ(view.reading(ConditionsView::Reading::Temperature), temperature);
    EXPECT_EQ(std::find(view.statusTexts().begin(), view.statusTexts().end(),
                        "Connection process complete..."),
              view.statusTexts().end());
    EXPECT_EQ(moonUpdates, 1);
    EXPECT_FALSE(request.running());
}

TEST_F(ConditionsRoad, AbortDuringTheBodyEndsWithTheCancelText)
{
    ASSERT_TRUE(fetch("Boston, MA")); // counter out of the way
    EmulatorReply stall = EmulatorReply::make(200, "text/html", QByteArray(5000, 'x'));
    stall.delivery = EmulatorReply::Delivery::Stall;
    emulator.queueReply(stall);
    QTimer::singleShot(300, &http, [this] { request.mnuAbortconnectionClick(); });
    try {
        fetch("Denver, CO");
        FAIL() << "an aborted transfer must raise the component's error";
    } catch (const TransferError& e) {
        EXPECT_STREQ(e.what(), "Socket capture aborted");
    }
    EXPECT_EQ(view.statusTexts().back(), "Connection Aborted...");
}

TEST_F(ConditionsRoad, ASecondRequestWhileOneRunsIsRefused)
{
    bool nested = true;
    QObject::connect(&http, &TNMHTTP::OnConnect, &http, [&] {
        if (request.running())
            nested = request.Get_the_Stats();
    });
    ASSERT_TRUE(fetch("Boston, MA"));
    EXPECT_FALSE(nested);
}

TEST_F(ConditionsRoad, ArmedRemovalRemovesTheClickedPresetInsteadOfFetching)
{
    ASSERT_TRUE(fetch("Boston, MA"));
    ASSERT_TRUE(fetch("Denver, CO"));
    const auto before = emulator.requests().size();
    state.removeLocationMode = "Y";
    ASSERT_TRUE(fetch("Boston, MA"));
    EXPECT_EQ(emulator.requests().size(), before);
    EXPECT_EQ(store.read_setting(names::Locations, "loc0"), "Denver, CO");
    EXPECT_EQ(store.read_setting(names::Locations, "loc1"), "n/a");
    EXPECT_EQ(state.removeLocationMode, "");
}

// Without a proxy the component looks the service's host up itself and connects to port 80, so
// these run where the test may listen on 127.0.0.1:80 (as root, or with the capability).
class ConditionsRoadDirect : public ::testing::TestWithParam<RoadCase>, protected Road
{
protected:
    ConditionsRoadDirect() : Road(std::make_unique<test::ScriptedResolver>())
    {
        listening = emulator.listen(80);
    }

    bool listening = false;
};

TEST_P(ConditionsRoadDirect, FetchesFromTheServiceHostItself)
{
    if (!listening)
        GTEST_SKIP() << "127.0.0.1:80 is not available here";
    ASSERT_TRUE(fetch(GetParam().key));
    const auto& head = emulator.requests().back();
    EXPECT_FALSE(head.proxyForm);
    EXPECT_EQ(head.header("Host"), "www.wunderground.com");
    const std::string line = GetParam().requestLine;
    EXPECT_EQ("GET " + head.path.toStdString() + " HTTP/1.0",
              ReplaceAll(line, "http://www.wunderground.com", ""));
    EXPECT_NE(parser.record().temperature, "n/a");
    EXPECT_EQ(state.lastPresetName, GetParam().preset);
    const auto& texts = view.statusTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Host resolved..."), texts.end());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ConditionsRoadDirect,
    ::testing::Values(
        RoadCase{"UsCity", "Boston, MA",
                 "GET http://www.wunderground.com/US/MA/Boston.html HTTP/1.0", "Boston, MA"},
        RoadCase{"Zip", "02134 - Boston, MA",
                 "GET http://www.wunderground.com/cgi-bin/findweather/getForecast?query=02134 "
                 "HTTP/1.0",
                 "02134 - Boston, MA"},
        RoadCase{"Foreign", "Nairobi, Kenya (O)",
                 "GET http://www.wunderground.com/global/stations/63741.html HTTP/1.0",
                 "Nairobi, Kenya (O)"}),
    [](const ::testing::TestParamInfo<RoadCase>& info) { return info.param.name; });
