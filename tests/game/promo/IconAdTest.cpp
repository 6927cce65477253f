/*
 * Checks the path of a promotion record from JSON text to a click. A single object is parsed
 * first, then whole lists, where reading stops at the first bad record but keeps those before it.
 * The click tests then run IconAd::CallIcon against the fixture's recording launcher and loopback
 * server. They treat its two effects, opening the store page and reporting the click, as
 * independent: a refused page still sends the report, and a refused report still opens the page.
 * Tables drive most cases, so the fixture's logs and launches are cleared between rows while its
 * hit counter keeps running.
 */
#include "tests/game/promo/PromoFixture.h"

#include "game/promo/IconAd.h"

namespace pm::game {
namespace {

// `ignored` is the exact list of notes about values of the wrong type; unknown keys produce none.
struct FieldCase {
    const char* json;
    IconAd expected;  // the six list fields
    std::vector<std::string> ignored;
};

IconAd Fields(std::int32_t id, std::string bundle, std::string imageUrl, bool active, std::string imageLink, std::string hitLink) {
    IconAd ad;
    ad.id = id;
    ad.bundle_id = std::move(bundle);
    ad.image_url = std::move(imageUrl);
    ad.active = active;
    ad.image_link = std::move(imageLink);
    ad.hit_link = std::move(hitLink);
    return ad;
}

// Parsing downloads nothing, so a fresh record must not be ready or hold a texture, whatever its
// fields say.
void ExpectFields(const IconAd& got, const IconAd& want) {
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.bundle_id, want.bundle_id);
    EXPECT_EQ(got.image_url, want.image_url);
    EXPECT_EQ(got.active, want.active);
    EXPECT_EQ(got.image_link, want.image_link);
    EXPECT_EQ(got.hit_link, want.hit_link);
    EXPECT_FALSE(got.ready);
    EXPECT_FALSE(got.myTexture);
}

TEST(IconAdFromJson, KeysFillTheirFieldsAndAnythingElseLeavesTheDefault) {
    // A wrong type costs just that field, and the record is still returned. Notes follow the order
    // of the fields, not of the text: in the fourth row "active" comes before "bundle_id" in the
    // JSON but after it in the notes. The integer rows mark the edges: -2147483648 fits,
    // 2147483648 is one too large, and 3.0 is refused for its fraction part although its value is
    // whole.
    const std::vector<FieldCase> cases = {
        {R"({"id":7,"bundle_id":"com.a.b","image_url":"u","active":true,"image_link":"http://i","hit_link":"http://h"})",
         Fields(7, "com.a.b", "u", true, "http://i", "http://h"), {}},
        {R"({})", Fields(0, "", "", false, "", ""), {}},
        {R"({"id":-2147483648,"unknown":[1,{"x":2}],"active":false})", Fields(INT32_MIN, "", "", false, "", ""), {}},
        {R"({"id":"7","active":1,"bundle_id":42,"hit_link":null})", Fields(0, "", "", false, "", ""),
         {"\"id\" holds \"7\", not a 32-bit integer", "\"bundle_id\" holds 42, not a string",
          "\"active\" holds 1, not true or false", "\"hit_link\" holds null, not a string"}},
        {R"({"id":2147483648})", Fields(0, "", "", false, "", ""), {"\"id\" holds 2147483648, not a 32-bit integer"}},
        {R"({"id":3.0,"image_link":["http://i"]})", Fields(0, "", "", false, "", ""),
         {"\"id\" holds 3.0, not a 32-bit integer", "\"image_link\" holds [\"http://i\"], not a string"}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.json);
        const IconAdParse parsed = IconAd::CreateIconFromJSON(c.json);
        // Stops the test here, since the next line dereferences the record.
        ASSERT_TRUE(parsed.ad) << parsed.error;
        ExpectFields(*parsed.ad, c.expected);
        EXPECT_EQ(parsed.ignored, c.ignored);
    }
}

// The texts are, in order: nothing, an array, a string, a cut-off object, two objects, a trailing
// comma, and a byte that is not valid UTF-8.
TEST(IconAdFromJson, TextThatIsNotOneObjectIsAnError) {
    for (const char* text : {"", "[1]", "\"x\"", "{\"id\":1", "{\"id\":1}{}", "{\"id\":1,}", "{\"a\":\"\xff\"}"}) {
        const IconAdParse parsed = IconAd::CreateIconFromJSON(text);
        EXPECT_FALSE(parsed.ad) << text;
        EXPECT_NE(parsed.error, "") << text;
    }
}

struct ListCase {
    const char* body;
    std::vector<int> ids;
    bool complete;
    const char* error;  // a part of it
};

TEST(IconAdList, TheListIsReadPieceByPieceUpToTheFirstBadOne) {
    // A record ends at the first closing brace, even one inside a string or a nested object. In
    // the fifth row, record 2 is therefore cut off after "a}, fails to parse and ends the reading:
    // record 1 is kept and record 3 never reached. A stray brace makes an empty record. An empty
    // body counts as a complete list without records.
    const std::vector<ListCase> cases = {
        {R"([{"id":1},{"id":2}])", {1, 2}, true, ""},
        {"[\n  {\"id\": 1},\n  {\"id\": 2}\n]\n", {1, 2}, true, ""},
        {"[]", {}, true, ""},
        {"", {}, true, ""},
        {R"([{"id":1},{"id":2,"bundle_id":"a}b"},{"id":3}])", {1}, false, "record 2 is not one flat JSON object"},
        {R"([{"id":1,"o":{"id":9}},{"id":2}])", {}, false, "record 1 is not one flat JSON object"},
        {R"([{"id":1}}])", {1}, false, "record 2 is empty"},
        {R"(}{"id":1})", {}, false, "record 1 is empty"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.body);
        const IconAdList list = ParseIconAdList(c.body);
        std::vector<int> ids;
        for (const IconAd& ad : list.records) ids.push_back(ad.id);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(list.complete, c.complete);
        // An empty expected part is found in any string, so for complete rows the check that
        // matters is the one below: an error exactly when the list is incomplete.
        EXPECT_NE(list.error.find(c.error), std::string::npos) << list.error;
        EXPECT_EQ(list.error.empty(), c.complete);
    }
}

TEST(IconAdList, RecordsPastTheCapAreNotReadAndTheCapIsNoted) {
    std::string body = "[";
    for (int i = 1; i <= 5; ++i) body += (i > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(i) + "}";
    // The sixth record is malformed on purpose. Had it been read, the list would have ended as
    // incomplete with an error, so `complete` shows that reading stopped at the cap.
    body += ",{broken}]";
    const IconAdList list = ParseIconAdList(body, 5);
    EXPECT_TRUE(list.complete);
    EXPECT_EQ(list.records.size(), 5u);
    EXPECT_EQ(list.notes, std::vector<std::string>{"only the first 5 records are read; the rest of the list is ignored"});
}

using CallIconTest = testing::PromoFixture;

struct PackageCase {
    std::string bundle;
    std::string opened;  // empty: refused
};

// A package name reaches the launcher only inside the store's address, as one argument.
TEST_F(CallIconTest, OnlyPackageNamesOpenTheStorePageAndEveryClickIsReported) {
    // Accepted names have dot-separated parts of ASCII letters, digits and underscores, with a
    // letter first. The long rows bracket the length limit: 255 characters pass and 300 do not.
    // The refused rows include ones that would read as an option, a shell command or an extra
    // query parameter.
    const std::vector<PackageCase> cases = {
        {"com.studio.game", "https://store.example/store/apps/details?id=com.studio.game"},
        {"A_b.C9.d_", "https://store.example/store/apps/details?id=A_b.C9.d_"},
        {"com.a" + std::string(250, 'x'), "https://store.example/store/apps/details?id=com.a" + std::string(250, 'x')},
        {"-x", ""},
        {"--help", ""},
        {"a;b", ""},
        {"a b", ""},
        {"$(id)", ""},
        {"com..x", ""},
        {"1a.b", ""},
        {"com.caf\xc3\xa9.app", ""},
        {"com.a" + std::string(295, 'x'), ""},
        {"nodots", ""},
        {"com.x&id=evil.app", ""},
        {"", ""},
    };
    int reports = 0;
    for (const PackageCase& c : cases) {
        SCOPED_TRACE(c.bundle.substr(0, 40));
        launched.clear();
        log.Clear();
        IconAd ad;
        ad.id = 9;
        ad.bundle_id = c.bundle;
        ad.hit_link = Url("/hit");
        // The launch is checked right after this call, without a frame, while the report needs
        // frames to finish.
        auto report = ad.CallIcon({application, web, "https://store.example/"});
        if (c.opened.empty()) {
            EXPECT_TRUE(launched.empty());
            EXPECT_TRUE(Logged("promo icon 9: the store page is not opened: bundle_id")) << ::testing::PrintToString(log.Errors());
        } else {
            ASSERT_EQ(launched.size(), 1u);
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.opened}));
        }
        ASSERT_TRUE(report);
        ASSERT_TRUE(FramesUntil([&] { return report->IsDone(); }));
        // The server's counter is never reset, so it must match the number of rows so far: one
        // report per click, refused names included.
        EXPECT_EQ(clickHits, ++reports);
    }
}

// A `hitLink` beginning with "/" is a path on the loopback server; others are used as written.
struct ReportCase {
    const char* hitLink;
    const char* storeAddress;
    bool sent;
    bool opened;
    const char* logged;  // empty: nothing logged
};

TEST_F(CallIconTest, TheReportGoesOnlyToWebAddressesAndTheStoreAddressMustBeOne) {
    // Rows two to four spoil the report and still open the store; the last two spoil the store
    // address and still send the report. The address must end in "/" because the page's path is
    // appended straight to it.
    const std::vector<ReportCase> cases = {
        {"/hit", "https://store.example/", true, true, ""},
        {"ftp://127.0.0.1/hit", "https://store.example/", false, true, "hit_link \"ftp://127.0.0.1/hit\" is not an http:// or https:// address"},
        {"javascript:alert(1)", "https://store.example/", false, true, "hit_link \"javascript:alert(1)\" is not an"},
        {"", "https://store.example/", false, true, "hit_link \"\" is not an"},
        {"/hit", "https://store.example", true, false, "must be an http:// or https:// address ending in \"/\"; fix promo.store_url"},
        {"/hit", "market://", true, false, "fix promo.store_url"},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.hitLink);
        SCOPED_TRACE(c.storeAddress);
        launched.clear();
        log.Clear();
        const int before = clickHits;
        IconAd ad;
        ad.id = 4;
        ad.bundle_id = "com.studio.game";
        ad.hit_link = std::string(c.hitLink).starts_with("/") ? Url(c.hitLink) : c.hitLink;
        auto report = ad.CallIcon({application, web, c.storeAddress});
        // No report object comes back when the link is refused, which is why the wait below is
        // conditional.
        EXPECT_EQ(static_cast<bool>(report), c.sent);
        if (report) {
            ASSERT_TRUE(FramesUntil([&] { return report->IsDone(); }));
        }
        EXPECT_EQ(clickHits - before, c.sent ? 1 : 0);
        EXPECT_EQ(launched.size(), c.opened ? 1u : 0u);
        if (*c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << ::testing::PrintToString(log.Errors());
        } else {
            EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
        }
    }
}

}  // namespace
}  // namespace pm::game
