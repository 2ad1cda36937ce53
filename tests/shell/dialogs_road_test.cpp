// The two dialogs of the main window as a user reaches them: the menu entries, the splash while
// the location tree loads, and a city of every continent chosen in the tree, fetched through the
// real transfer component from the service emulator on 127.0.0.1, that then becomes a preset
// fetching the same station again.
#include "MainWindowFixture.h"

#include "locations/CatalogueStations.h"
#include "locations/TfrmLocation.h"
#include "net/TNMHTTP.h"
#include "servicesim/ServiceEmulator.h"
#include "settings/SettingNames.h"
#include "settings/TfrmPref.h"
#include "shell/Startup.h"
#include "shell/TfrmPleaseWait.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace cirrolux;
using cirrolux::test::MainWindowFixture;
namespace names = cirrolux::SettingNames;

class DialogsRoad : public MainWindowFixture
{
protected:
    DialogsRoad()
    {
        emulator.setNow(QDateTime(QDate(2026, 7, 1), QTime(18, 0), Qt::UTC));
        emulator.setStationDirectory(cirrolux::CatalogueStationDirectory());
        EXPECT_TRUE(emulator.listen());
        useProxy(emulator.port());
        createWindow();
        window->show(); // the first show hands the proxy to NMHTTP1
    }

    TfrmLocation& openChooser()
    {
        window->action(QStringLiteral("mnuChooseLocation"))->trigger();
        EXPECT_NE(window->frmLocation(), nullptr);
        return *window->frmLocation();
    }

    std::string lastRequestLine() const
    {
        const auto& head = emulator.requests().back();
        return head.raw.left(head.raw.indexOf("\r\n")).toStdString();
    }

    servicesim::ServiceEmulator emulator;
};

TEST_F(DialogsRoad, MenuEntriesComeFirstInTheirMenus)
{
    const QMenu* getStats = window->findChild<QMenu*>(QStringLiteral("mnuGetStats"));
    ASSERT_NE(getStats, nullptr);
    const QList<QAction*> stats = getStats->actions();
    EXPECT_EQ(stats.at(0)->objectName(), QStringLiteral("mnuChooseLocation"));
    EXPECT_EQ(stats.at(0)->text(), QStringLiteral("&Choose Location..."));
    EXPECT_TRUE(stats.at(1)->isSeparator());
    EXPECT_EQ(stats.at(2)->objectName(), QStringLiteral("mnuViewstats0"));

    const QMenu* preferences = window->findChild<QMenu*>(QStringLiteral("mnuPreferences1"));
    ASSERT_NE(preferences, nullptr);
    EXPECT_EQ(preferences->actions().at(0)->objectName(), QStringLiteral("mnuGeneralPreferences1"));
    EXPECT_EQ(preferences->actions().at(0)->text(), QStringLiteral("&General Preferences..."));
    window->action(QStringLiteral("mnuGeneralPreferences1"))->trigger();
    ASSERT_NE(window->frmPref(), nullptr);
    EXPECT_TRUE(window->frmPref()->isVisible());
}

TEST_F(DialogsRoad, ChooserIsCreatedOnceBehindTheSplashThenShownAndRaised)
{
    auto* splash = new TfrmPleaseWait(window.get(), true);
    const int left = splash->x();
    EXPECT_EQ(window->frmLocation(), nullptr);
    TfrmLocation& chooser = openChooser();
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(splash->x(), left);
    chooser.close();
    EXPECT_EQ(&openChooser(), &chooser);
    EXPECT_TRUE(chooser.isVisible());
}

struct ContinentCase
{
    const char* name;
    std::vector<std::string> path;
    const char* requestLine;
    const char* preset;
};

class DialogsRoadContinents : public DialogsRoad,
                              public ::testing::WithParamInterface<ContinentCase>
{
};

TEST_P(DialogsRoadContinents, CityChosenInTheTreeIsFetchedShownAndBecomesAPreset)
{
    const ContinentCase& c = GetParam();
    TfrmLocation& chooser = openChooser();
    ASSERT_TRUE(chooser.selectPath(c.path));
    chooser.findChild<QPushButton*>(QStringLiteral("btnOkay"))->click();

    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(lastRequestLine().find("CirroluxCount") != std::string::npos, true);
    const auto& requests = emulator.requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string page = requests[0].raw.left(requests[0].raw.indexOf("\r\n")).toStdString();
    EXPECT_EQ(page, c.requestLine);

    const std::string preset = c.preset;
    EXPECT_EQ(ui.texts(),
              std::vector<std::string>{"Location added to Get_Stats presets: " + preset});
    EXPECT_EQ(window->windowTitle(), "Cirrolux - " + preset);
    EXPECT_NE(text("lblTemp2"), "");
    EXPECT_NE(text("lblsky2"), "");
    // The usage counter's transfer follows the page on the first request of the run.
    EXPECT_EQ(window->statusPanel(0)->text(), QStringLiteral("Disconnected..."));
    QAction* entry = window->action(QStringLiteral("mnuViewstats0"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());

    // The preset fetches the same station again, and is found, not added twice.
    entry->trigger();
    EXPECT_EQ(lastRequestLine(), c.requestLine);
    EXPECT_EQ(ui.texts().size(), 1u);
    EXPECT_EQ(window->windowTitle(), "Cirrolux - " + preset);
    EXPECT_EQ(store.read_setting(names::Locations, "loc1"), "n/a");
}

INSTANTIATE_TEST_SUITE_P(
    Tree, DialogsRoadContinents,
    ::testing::Values(
        ContinentCase{"Africa",
                      {"Continent", "Africa", "Kenya", "Nairobi"},
                      "GET http://www.wunderground.com/global/stations/63741.html HTTP/1.0",
                      "Nairobi, Kenya (O)"},
        ContinentCase{"Asia",
                      {"Continent", "Asia", "Japan", "Tokyo"},
                      "GET http://www.wunderground.com/global/stations/47662.html HTTP/1.0",
                      "Tokyo, Japan (O)"},
        ContinentCase{"Australia",
                      {"Continent", "Australia", "New South Wales", "Sydney"},
                      "GET http://www.wunderground.com/global/stations/94767.html HTTP/1.0",
                      "Sydney, New South Wales (O)"},
        ContinentCase{"CentralAmerica",
                      {"Continent", "Central America", "Mexico", "Mexico City"},
                      "GET http://www.wunderground.com/global/stations/76679.html HTTP/1.0",
                      "Mexico City, Mexico (O)"},
        ContinentCase{"Europe",
                      {"Continent", "Europe", "France", "Paris"},
                      "GET http://www.wunderground.com/global/stations/07149.html HTTP/1.0",
                      "Paris, France (O)"},
        ContinentCase{"Islands",
                      {"Continent", "Islands", "Bahamas", "Nassau"},
                      "GET http://www.wunderground.com/global/stations/78073.html HTTP/1.0",
                      "Nassau, Bahamas (O)"},
        ContinentCase{"NorthAmerica",
                      {"Continent", "North America", "United States", "Texas", "Austin"},
                      "GET http://www.wunderground.com/US/TX/Austin.html HTTP/1.0",
                      "Austin, TX"},
        ContinentCase{"SouthAmerica",
                      {"Continent", "South America", "Peru", "Lima"},
                      "GET http://www.wunderground.com/global/stations/84628.html HTTP/1.0",
                      "Lima, Peru (O)"}),
    [](const ::testing::TestParamInfo<ContinentCase>& info) { return info.param.name; });

// The start-up tick arrives while the dialog's transfer runs: it waits, and leaves nothing behind
// that would change the dialog's preset or title.
TEST_F(DialogsRoad, TimerTickDuringTheDialogsFetchIsSkipped)
{
    store.write_setting(names::Settings, names::StartupLoc, "Boston, MA");
    bool ticked = false;
    QObject::connect(&window->NMHTTP1(), &TNMHTTP::OnConnect, window.get(), [&] {
        if (!std::exchange(ticked, true))
            window->timer_startupTimer();
    });
    TfrmLocation& chooser = openChooser();
    ASSERT_TRUE(chooser.selectPath({"Continent", "Europe", "France", "Paris"}));
    chooser.findChild<QPushButton*>(QStringLiteral("btnOkay"))->click();
    EXPECT_TRUE(ticked);
    EXPECT_EQ(window->windowTitle(), "Cirrolux - Paris, France (O)");
    EXPECT_EQ(store.read_setting(names::Locations, "loc0"), "Paris, France (O)");
    EXPECT_EQ(window->state().currentLocationKey, "");
    EXPECT_EQ(emulator.requests().size(), 2u); // the page and the usage counter only
    EXPECT_TRUE(ui.errors().empty());
}

// A reply that is no conditions page (here a binary file) gives the parser's two messages; the
// readings of the last good fetch stay on the window and are not recomputed.
TEST_F(DialogsRoad, PageWithoutReadingsKeepsTheLastReadings)
{
    TfrmLocation& chooser = openChooser();
    ASSERT_TRUE(chooser.selectPath({"Continent", "Europe", "France", "Paris"}));
    chooser.findChild<QPushButton*>(QStringLiteral("btnOkay"))->click();
    const std::vector<const char*> labels = {"lblTemp2", "lblsky2",       "lblHumid2",
                                             "lblWind2", "lblHeatIndex2", "lblWindChill2"};
    std::vector<std::string> before;
    for (const char* label : labels)
        before.push_back(text(label));
    ASSERT_NE(before.front(), "");

    QByteArray binary(3000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>((i * 37) & 0xFF);
    emulator.queueReply(servicesim::EmulatorReply::make(200, "application/octet-stream", binary));
    openChooser();
    ASSERT_TRUE(chooser.selectPath({"Continent", "Africa", "Kenya", "Nairobi"}));
    chooser.findChild<QPushButton*>(QStringLiteral("btnOkay"))->click();

    EXPECT_EQ(ui.messages(),
              (std::vector<std::string>{
                  "Error (P1) occurred parsing data.  Please try again in a few minutes.",
                  "Error (P2) occurred parsing data.  Please try again in a few minutes."}));
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(text(labels[i]), before[i]) << labels[i];
    EXPECT_TRUE(ui.errors().empty());
}

// Proxy off and on again in the preferences: the component follows each OK at once.
TEST_F(DialogsRoad, ProxyOffAndOnAgainIsFollowedByTheNextFetch)
{
    store.write_setting(names::Settings, names::ProxyUserid, "weather");
    store.write_setting(names::Settings, names::ProxyPass, "s3cret");
    window->action(QStringLiteral("mnuGeneralPreferences1"))->trigger();
    TfrmPref& preferences = *window->frmPref();
    auto* proxyBox = preferences.findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    auto* okay = preferences.findChild<QPushButton*>(QStringLiteral("btnOkay"));
    ASSERT_TRUE(proxyBox->isChecked());
    proxyBox->click();
    okay->click();
    EXPECT_EQ(window->NMHTTP1().Proxy, "");
    EXPECT_EQ(window->NMHTTP1().HeaderInfo.Password, "");

    window->action(QStringLiteral("mnuGeneralPreferences1"))->trigger();
    EXPECT_FALSE(proxyBox->isChecked());
    proxyBox->click();
    okay->click();
    EXPECT_EQ(window->NMHTTP1().Proxy, "127.0.0.1");
    EXPECT_EQ(window->NMHTTP1().ProxyPort, emulator.port());

    TfrmLocation& chooser = openChooser();
    ASSERT_TRUE(chooser.selectPath({"Continent", "Europe", "France", "Paris"}));
    chooser.findChild<QPushButton*>(QStringLiteral("btnOkay"))->click();
    ASSERT_FALSE(emulator.requests().empty());
    EXPECT_EQ(emulator.requests().front().header("Authorization"), "Basic d2VhdGhlcjpzM2NyZXQ=");
    EXPECT_EQ(window->windowTitle(), "Cirrolux - Paris, France (O)");
}

TEST_F(DialogsRoad, StartupCreatesThePreferencesDialogHidden)
{
    Startup startup(store, ui, quietOptions());
    startup.run();
    ASSERT_NE(startup.mainWindow().frmPref(), nullptr);
    EXPECT_FALSE(startup.mainWindow().frmPref()->isVisible());
    EXPECT_EQ(startup.mainWindow().frmLocation(), nullptr); // made on first use
}
