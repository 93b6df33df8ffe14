/*
 * Drives the game server through its HTTP paths and checks the status, the answer and what the
 * store holds afterwards. The GameServerTest cases run once per store kind: each builds a
 * ServerFixture, and most register an account through a Client, extend a signed JSON body and send
 * it, either sealed at that moment or as an exact envelope that can be sent again. Refusals are
 * checked by comparing a dump of the store before and after, and money and strength by comparing
 * answers with ledger sums. Time comes from the fixture's clock, which tests move forward instead
 * of waiting. The remaining tests read settings and run two servers on one PostgreSQL database.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/ServerFixture.h"

namespace ph::server::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Ordered = nlohmann::ordered_json;

// The parameter is a StoreKind: GetParam() picks the store a fixture is built on, so a test body
// must hold for every store and branch on the kind only to name its database.
class GameServerTest : public StoreSuite {};
PH_ON_EVERY_STORE(GameServerTest);

// The order of the result depends on the JSON type: nlohmann::ordered_json iterates in the order
// of the parsed text, plain nlohmann::json sorted by name. A check of member order therefore has
// to pass an ordered_json.
template <typename Json>
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST_P(GameServerTest, RegistrationGivesATokenAndSignInAnswersEveryMemberInOrder) {
    ServerFixture f(GetParam());
    Client c = f.NewClient();
    Ordered reg;
    reg["N1"] = 1;
    reg["Ts"] = f.now.load();
    reg["Cc"] = "KR";
    Answer a = c.Sealed("/tova/register", reg);
    ASSERT_EQ(a.status, 200) << a.text;
    const std::string token = a.body["Token"];
    // The registration token is an id, a dot and a secret. Later requests are signed with the part
    // behind the first dot, not with the whole token.
    const std::size_t dot = token.find('.');
    ASSERT_NE(dot, std::string::npos);
    // The figure of 128 bits counts 4 bits to a character, as for hex digits: 32 times 4 is 128.
    EXPECT_GE(token.size() - dot - 1, 32u) << "at least 128 bits of secret";
    EXPECT_EQ(a.body["N1"], 0) << "every account is in cash mode by default";
    EXPECT_EQ(a.body["Level"], 1);
    EXPECT_EQ(a.body["Strength"], 5);
    EXPECT_EQ(a.body["Strength_"], 5);

    Answer login = c.Sealed("/tova/login", f.Signed(token.substr(dot + 1)));
    ASSERT_EQ(login.status, 200) << login.text;
    // The text is parsed a second time as ordered_json because the order is part of what is
    // checked. ElementsAre also fails on a missing or an additional member, so a new member in the
    // login answer must be added here.
    EXPECT_THAT(
        Keys(nlohmann::ordered_json::parse(login.text)),
        ElementsAre("Level", "Usd", "Strength", "Strength_", "Milliseconds", "Milliseconds_",
                    "DailyADStrength", "AdvStrength", "GCount", "Dayth", "Days", "LvRwd", "N1",
                    "NowTime", "SId", "SThis", "SAmount", "SType", "SMultiple", "SIndex"));
    // An exact time can be expected because the server reads the fixture's clock and not the
    // machine's.
    EXPECT_EQ(login.body["NowTime"], "2025-12-23 08:00:00");
    EXPECT_EQ(login.body["Milliseconds_"], 60000);
    EXPECT_EQ(login.body["DailyADStrength"], 3);
    EXPECT_EQ(login.body["AdvStrength"], 2);
    // Level 1 pays coins; the next cash is at level 2.
    EXPECT_EQ(login.body["LvRwd"],
              nlohmann::json::parse(
                  R"({"Id":1,"This":1,"Type":1,"Amount":30,"Multiple":1,"Need":true,"Next":2})"));

    // The secret is kept only as a hash.
    EXPECT_THAT(f.Dump(), Not(HasSubstr(token.substr(dot + 1))));
}

TEST_P(GameServerTest, TheModeComesFromThePolicyOnTheUserType) {
    ServerSettings s = ServerFixture::Defaults();
    // Type 2 is the one type with an entry, so types 1 and 7 in the loop show that a type without
    // an entry falls back to mode 0.
    s.modeByUserType = {{2, 1}};
    ServerFixture f(GetParam(), s);
    Client c = f.NewClient();
    for (auto [type, mode] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{7, 0}}) {
        const std::string secret = f.Register(c, type);
        EXPECT_EQ(c.Sealed("/tova/login", f.Signed(secret)).body["N1"], mode) << type;
    }
}

TEST_P(GameServerTest, ATokenOnlyEverReachesItsOwnAccount) {
    ServerFixture f(GetParam());
    Client c = f.NewClient();
    std::int64_t idA = 0, idB = 0;
    const std::string a = f.Register(c, 1, &idA);
    const std::string b = f.Register(c, 1, &idB);

    // B plays a game; A's strength is untouched.
    Ordered cost = f.Signed(b);
    // A game start takes one strength, so B must drop from 5 to 4 while A stays at 5.
    cost["RewardId"] = 1;
    ASSERT_EQ(c.Sealed("/tova/gonext", cost).status, 200);
    EXPECT_EQ(c.Sealed("/tova/login", f.Signed(a)).body["Strength"], 5);
    EXPECT_EQ(c.Sealed("/tova/login", f.Signed(b)).body["Strength"], 4);

    // Another account's id in front of a secret, a secret changed in one
    // digit, the full registration token: none of them names an account.
    std::string altered = a;
    // Swaps the first character for another that a secret can hold: 'a' becomes 'b' and anything
    // else becomes 'a'. The result has the same length and surely differs from the real secret.
    altered[0] = altered[0] == 'a' ? 'b' : 'a';
    const std::string refused[] = {std::to_string(idB) + "." + a, altered,
                                   std::to_string(idA) + "." + a, "", "."};
    // An empty token gets 401 like an unknown one, because the Token member is there; a request
    // without the member is a 400. RewardId is filled in so that the token is the one thing wrong
    // with the call.
    for (const std::string& token : refused) {
        SCOPED_TRACE(token);
        const std::string before = f.Dump();
        Ordered call = f.Signed(token);
        call["RewardId"] = 1;
        EXPECT_EQ(c.Sealed("/tova/gonext", call).status, 401);
        EXPECT_EQ(f.Dump(), before);
    }
}

// Every malformed or refused request gets its 4xx and stores nothing.
TEST_P(GameServerTest, EveryBadInputIsRefusedAndLeavesTheDatabaseUnchanged) {
    ServerFixture f(GetParam());
    Client c = f.NewClient();
    const std::string secret = f.Register(c);
    const std::int64_t now = f.now.load();
    // Starts from a validly signed body and lays the extra members over it, replacing those of the
    // same name, so that a case can spoil one thing at a time. An empty argument has nothing to
    // iterate and leaves the body as signed.
    auto signedJson = [&](nlohmann::ordered_json extra) {
        nlohmann::ordered_json j = f.Signed(secret);
        for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
        return j.dump();
    };
    Bytes wrongKey = TestKey();
    // Flipping all eight bits of one byte gives a key of the right length that is certain to
    // differ from the real one.
    wrongKey[0] ^= 0xff;
    std::string tampered = Seal(signedJson({}));
    {
        auto bytes = Base64Decode(tampered).Value();
        // One bit is flipped in the decoded bytes and the result encoded again, so the text is
        // still well-formed Base64 of full length and the refusal has to come from opening the
        // envelope.
        bytes[14] ^= 0x01;
        tampered = Base64Encode(bytes);
    }
    // Sent once here so that the table can send the same bytes a second time. It also claims
    // reward 1, which pays coins and no cash, so the cases below start with reward 2 pending and
    // an empty cash balance.
    const std::string replayed = Seal(signedJson({{"RewardId", 1}, {"Mutiple", 1}}));
    ASSERT_EQ(c.Raw("/tova/reward", replayed).status, 200);

    // The body is sent exactly as given, so a case that should get past the envelope has to seal
    // its own text. The name is used just to label a failure.
    struct Case {
        const char* name;
        const char* path;
        std::string body;
        int status;
    };
    // The clock stands still while the table runs, so a Ts case fails by its own offset: 360000 ms
    // is six minutes. A Ts that is missing or of the wrong type is a 400, one outside the window a
    // 403. RewardId 4294967298 is 2^32 + 2: cut down to 32 bits it would read as 2, the pending
    // reward, and be paid, so the range has to be checked before the number is narrowed.
    const Case cases[] = {
        {"not Base64", "/tova/login", "this is not base64!", 400},
        {"empty body", "/tova/login", "", 400},
        {"Base64 too short for an envelope", "/tova/login", "AAAA", 400},
        {"wrong key", "/tova/login", Seal(signedJson({}), wrongKey), 400},
        {"one byte altered", "/tova/login", tampered, 400},
        {"not JSON", "/tova/login", Seal("{\"Token\":"), 400},
        {"JSON but not an object", "/tova/login", Seal("[1,2,3]"), 400},
        {"no Ts", "/tova/login", Seal(R"({"Token":")" + secret + "\"}"), 400},
        {"no Token", "/tova/login", Seal(R"({"Ts":)" + std::to_string(now) + "}"), 400},
        {"Ts as text", "/tova/login",
         Seal(R"({"Token":")" + secret + R"(","Ts":")" + std::to_string(now) + "\"}"), 400},
        {"Ts six minutes old", "/tova/login",
         Seal(R"({"Token":")" + secret + R"(","Ts":)" + std::to_string(now - 360000) + "}"), 403},
        {"Ts six minutes ahead", "/tova/login",
         Seal(R"({"Token":")" + secret + R"(","Ts":)" + std::to_string(now + 360000) + "}"), 403},
        {"Ts 0 before the time server answered", "/tova/login",
         Seal(R"({"Token":")" + secret + R"(","Ts":0})"), 403},
        {"an envelope seen before", "/tova/reward", replayed, 403},
        {"unknown token", "/tova/login",
         Seal(R"({"Token":"feed","Ts":)" + std::to_string(now) + "}"), 401},
        {"RewardId missing", "/tova/gonext", Seal(signedJson({})), 400},
        {"StartId as a number", "/tova/gonext", Seal(signedJson({{"RewardId", 1}, {"StartId", 7}})),
         400},
        {"StartId too long", "/tova/gonext",
         Seal(signedJson({{"RewardId", 1}, {"StartId", std::string(65, 'a')}})), 400},
        {"RewardId as text", "/tova/reward", Seal(signedJson({{"RewardId", "2"}, {"Mutiple", 1}})),
         400},
        {"RewardId beyond 32 bits", "/tova/reward",
         Seal(signedJson({{"RewardId", 4294967298LL}, {"Mutiple", 1}})), 400},
        {"not the pending reward", "/tova/reward",
         Seal(signedJson({{"RewardId", 9}, {"Mutiple", 1}})), 409},
        {"withdrawal without balance", "/tova/goods/20",
         Seal(signedJson({{"GCount", 0},
                          {"Account", "me@example.com"},
                          {"AccountName", ""},
                          {"Email", "me@example.com"},
                          {"AccountCom", ""}})),
         409},
        {"withdrawal with a stale count", "/tova/goods/20",
         Seal(signedJson({{"GCount", 5},
                          {"Account", "me@example.com"},
                          {"AccountName", ""},
                          {"Email", "me@example.com"}})),
         409},
        {"withdrawal without e-mail", "/tova/goods/20",
         Seal(signedJson({{"GCount", 0}, {"Account", "a"}, {"AccountName", "n"}})), 400},
        {"withdrawal of an unknown kind", "/tova/goods/20",
         Seal(signedJson({{"GCount", 0},
                          {"Account", "a"},
                          {"AccountName", "n"},
                          {"Email", "a@b.cd"},
                          {"AccountCom", "bank"}})),
         400},
        {"field text too long", "/tova/goods/20",
         Seal(signedJson({{"GCount", 0},
                          {"Account", std::string(300, 'a')},
                          {"AccountName", "n"},
                          {"Email", "a@b.cd"}})),
         400},
        {"Avth missing", "/tova/strength/adv", Seal(signedJson({})), 400},
        {"spin that is not pending", "/tova/spin", Seal(signedJson({{"RewardId", 77}})), 409},
        {"registration without Cc", "/tova/register",
         Seal(R"({"N1":1,"Ts":)" + std::to_string(now) + "}"), 400},
        {"registration with N1 as text", "/tova/register",
         Seal(R"({"N1":"1","Ts":)" + std::to_string(now) + R"(,"Cc":"US"})"), 400},
        {"ad unit without SlotId", "/adbox/v1/load", "", 400},
        {"body over the size limit", "/tova/login", std::string(100 * 1024, 'A'), 413},
    };
    // Taken after the registration and the accepted reward, since both change the store. From here
    // on no request may change it, so one snapshot serves all cases.
    const std::string before = f.Dump();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Answer a = c.Raw(k.path, k.body);
        EXPECT_EQ(a.status, k.status) << a.text;
        // The 413 answer is the one that need not carry an Error member; every other refusal in
        // the table must explain itself in JSON.
        if (k.status != 413) {
            EXPECT_TRUE(a.body.contains("Error")) << a.text;
        }
        EXPECT_EQ(f.Dump(), before);
    }
    // The table sends an empty body to this path; here the form is well formed and carries the
    // other two members, so the missing SlotId alone must cause the 400.
    const Answer adUnit = c.Raw("/adbox/v1/load", "AdId=1&App=com.pairheap.game",
                                "application/x-www-form-urlencoded");
    EXPECT_EQ(adUnit.status, 400);
    EXPECT_EQ(f.Dump(), before);
}

// Control characters (U+0000 to U+001F and U+007F) in any text field are
// refused with 400 and nothing stored, alike on every store; the texts
// just beside that range go through.
TEST_P(GameServerTest, ControlCharactersInTextFieldsAreRefusedAndStoreNothing) {
    ServerSettings s = ServerFixture::Defaults();
    s.levelRewards = {{1, 1, 2, 2000, 1}};  // every level pays 2000 cents
    ServerFixture f(GetParam(), s);
    Client c = f.NewClient();
    std::int64_t id = 0;
    const std::string secret = f.Register(c, 1, &id);
    // Claiming level 1 puts 2000 cents on the account. Without a balance a withdrawal would be
    // refused with 409 anyway, and the valid one at the end could not be paid.
    Ordered pass = f.Signed(secret);
    pass["RewardId"] = 1;
    pass["Mutiple"] = 1;
    ASSERT_EQ(c.Sealed("/tova/reward", pass).status, 200);

    // Builds a withdrawal that would be accepted and replaces one member with the text under test.
    // A null field leaves all members at their valid values.
    auto withdrawal = [&](const char* field, const std::string& text) {
        Ordered j = f.Signed(secret);
        j["GCount"] = 0;
        j["Account"] = "holder@example.com";
        j["AccountName"] = "Holder Name";
        j["Email"] = "holder@example.com";
        j["AccountCom"] = "";
        if (field) j[field] = text;
        return j;
    };
    // The request builds a whole body around the text, because the fields live in differently
    // shaped requests: Cc belongs to a registration, which has no token, and Token is itself the
    // text handed to Signed.
    struct Field {
        const char* name;
        const char* path;
        std::function<Ordered(const std::string&)> request;
    };
    const Field fields[] = {
        {"Account", "/tova/goods/20",
         [&](const std::string& t) { return withdrawal("Account", t); }},
        {"AccountName", "/tova/goods/20",
         [&](const std::string& t) { return withdrawal("AccountName", t); }},
        {"Email", "/tova/goods/20", [&](const std::string& t) { return withdrawal("Email", t); }},
        {"AccountCom", "/tova/goods/20",
         [&](const std::string& t) { return withdrawal("AccountCom", t); }},
        {"Cc", "/tova/register",
         [&](const std::string& t) {
             Ordered j;
             j["N1"] = 1;
             j["Ts"] = f.now.load();
             j["Cc"] = t;
             return j;
         }},
        {"Token", "/tova/login", [&](const std::string& t) { return f.Signed(t); }},
    };
    // Holds both ends of the lower range, 0 and 0x1f, and the lone 0x7f above it. Tab, line feed
    // and carriage return are included because they count as white space and could be let through
    // by a looser check.
    const char controls[] = {'\0', '\x01', '\t', '\n', '\r', '\x1b', '\x1f', '\x7f'};
    const std::string before = f.Dump();
    for (const Field& field : fields) {
        // Each plain text is acceptable for its field, so the added control character is the only
        // reason to refuse. The names are compared through std::string because two const char
        // pointers would compare by address.
        const std::string plain = field.name == std::string("Token")        ? secret
                                  : field.name == std::string("AccountCom") ? "kakao"
                                  : field.name == std::string("Cc")         ? "US"
                                                                            : "me@example.com";
        for (char control : controls) {
            // Puts the character first, after the second character and last. For "US" the last two
            // give the same text, while "kakao" is split into "ka" and "kao". The texts are built
            // from a char and not from a literal, so the zero character is kept and does not end
            // the string.
            for (const std::string& text :
                 {std::string(1, control) + plain, plain.substr(0, 2) + control + plain.substr(2),
                  plain + control}) {
                SCOPED_TRACE(std::string(field.name) + " with " + std::to_string(control) + " at " +
                             std::to_string(text.find(control)));
                const Answer a = c.Sealed(field.path, field.request(text));
                EXPECT_EQ(a.status, 400) << a.text;
                // Many mistakes answer 400, so the message is checked to make sure that this rule
                // refused the request.
                EXPECT_THAT(a.text, HasSubstr("control character"));
            }
        }
        // Compared once per field, after its 24 requests: eight characters at three positions.
        EXPECT_EQ(f.Dump(), before) << field.name;
    }
    // Percent escapes carry the character through the form encoding. Each of the three forms
    // spoils a different member, so the check has to run on the decoded values of all of them.
    for (const char* form : {"AdId=ad%00x&SlotId=home&App=com.pairheap.game",
                             "AdId=ad7&SlotId=home%1f&App=com.pairheap.game",
                             "AdId=ad7&SlotId=home&App=com.pairheap.game%7f"}) {
        SCOPED_TRACE(form);
        EXPECT_EQ(c.Raw("/adbox/v1/load", form, "application/x-www-form-urlencoded").status, 400);
    }
    EXPECT_EQ(f.Dump(), before);

    // A space, a tilde and letters beyond ASCII are ordinary text.
    const std::string name = "Zoë ~ Kim 김";
    // Count 0 is still the right one here, because none of the refused withdrawals was booked.
    const Answer paid = c.Sealed("/tova/goods/20", withdrawal("AccountName", name));
    ASSERT_EQ(paid.status, 200) << paid.text;
    const auto list = f.GetStore().Withdrawals(id).Value();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].holderName, name);
}

// A server restarted within the time window still refuses every envelope it
// took before the restart: the seen nonces are kept in the store.
TEST_P(GameServerTest, AnEnvelopeReplayedAfterARestartIsRefused) {
    ph::test::TempFolder folder("ph-restart");
    // Both fixtures have to open the same database, so its name is fixed before either exists. The
    // SQLite file lies in the temporary folder, which is declared ahead of the fixtures and
    // therefore outlives them.
    const std::string database = GetParam() == StoreKind::Sqlite
                                     ? (folder.Path() / "server.db").string()
                                     : PgCluster::Shared().NewDatabase();
    std::int64_t id = 0;
    std::vector<std::pair<std::string, std::string>> taken;  // path, envelope
    {
        // The end of this block destroys the first fixture before the second one opens the same
        // database, which is what stands for the restart. Only the account id and the envelopes
        // are carried over.
        ServerFixture f(GetParam(), ServerFixture::Defaults(), database);
        Client c = f.NewClient();
        const std::string secret = f.Register(c, 1, &id);
        Ordered registration;
        registration["N1"] = 1;
        registration["Ts"] = f.now.load();
        registration["Cc"] = "US";
        Ordered cost = f.Signed(secret);
        cost["RewardId"] = 1;
        Ordered video = f.Signed(secret);
        video["Avth"] = 3;
        // The envelopes are sealed once and kept as text. Sealing a body again would make a new
        // envelope, which the server would take as a new request.
        taken = {{"/tova/register", Seal(registration.dump())},
                 {"/tova/gonext", Seal(cost.dump())},
                 {"/tova/strength/adv", Seal(video.dump())},
                 {"/tova/login", Seal(f.Signed(secret).dump())}};
        for (const auto& [path, envelope] : taken) ASSERT_EQ(c.Raw(path, envelope).status, 200);
    }
    ServerFixture g(GetParam(), ServerFixture::Defaults(), database);
    g.now += 120000;  // two minutes on, well inside the window
    Client c = g.NewClient();
    const std::string before = g.Dump();
    for (const auto& [path, envelope] : taken) {
        SCOPED_TRACE(path);
        const Answer a = c.Raw(path, envelope);
        EXPECT_EQ(a.status, 403) << a.text;
        // A Ts outside the window is a 403 as well, so the message is needed to show that the
        // envelope was recognised and had not merely grown too old.
        EXPECT_THAT(a.text, HasSubstr("seen before"));
    }
    EXPECT_EQ(g.Dump(), before) << "no second account, game or video";
    // The ledger holds the starting 5, one game at 1 and one video worth 2, so it sums to 6. A
    // second game or video taken after the restart would move it.
    EXPECT_EQ(g.GetStore().LedgerSum(id, Currency::Strength).Value(), 5 - 1 + 2);
}

TEST_P(GameServerTest, TimeAndAdUnitLookups) {
    ServerFixture f(GetParam());
    Client c = f.NewClient();
    const Answer time = c.Raw("/ctime", "");
    EXPECT_EQ(time.status, 200);
    // The clock counts milliseconds and the answer is whole seconds as bare text, neither sealed
    // nor JSON.
    EXPECT_EQ(time.text, std::to_string(f.now.load() / 1000));

    const Answer unit = c.Raw("/adbox/v1/load", "AdId=ad7&SlotId=home&App=com.pairheap.game",
                              "application/x-www-form-urlencoded");
    ASSERT_EQ(unit.status, 200) << unit.text;
    EXPECT_EQ(unit.body["UnitId"], "unit-home-1");
    EXPECT_EQ(unit.body["AdId"], "ad7");
    // A slot that is named but unknown is a 404; a form without any SlotId is a 400.
    EXPECT_EQ(c.Raw("/adbox/v1/load", "AdId=ad7&SlotId=shop&App=com.pairheap.game",
                    "application/x-www-form-urlencoded")
                  .status,
              404);
}

// The game sends a start again under its name when the answer was lost:
// charged once, answered alike; another name, or none, is another game.
TEST_P(GameServerTest, AGameStartSentAgainUnderItsNameIsChargedOnce) {
    ServerFixture f(GetParam());
    Client c = f.NewClient();
    std::int64_t id = 0;
    const std::string secret = f.Register(c, 1, &id);
    // Each call seals its body anew, so a repeated start is a new envelope and reaches the check
    // of its StartId. Sent as the same envelope it would be refused with 403. A null startId
    // leaves the member out.
    auto start = [&](const char* startId) {
        Ordered cost = f.Signed(secret);
        cost["RewardId"] = 1;
        if (startId) cost["StartId"] = startId;
        const Answer a = c.Sealed("/tova/gonext", cost);
        EXPECT_EQ(a.status, 200) << a.text;
        // The fallback of -1 matches no expected strength, so an answer without the member fails
        // the comparison in the caller as well.
        return a.body.value("Strength", -1);
    };
    EXPECT_EQ(start("a1"), 4);
    EXPECT_EQ(start("a1"), 4) << "the resent start is not charged";
    EXPECT_EQ(start("b2"), 3);
    EXPECT_EQ(start("a1"), 2) << "only the last start is remembered";
    EXPECT_EQ(start(nullptr), 1);
    EXPECT_EQ(start(nullptr), 0) << "unnamed starts are charged every time";
    const Account a = f.GetStore()
                          .Update(id,
                                  [](Account&) -> Result<Change> {
                                      // With write off, Update serves as a read: the callback
                                      // leaves the account alone and the call returns it as
                                      // stored.
                                      Change read;
                                      read.write = false;
                                      return read;
                                  })
                          .Value();
    EXPECT_EQ(a.strength, 0);
    EXPECT_EQ(a.lastStartId, "") << "the last start charged had no name";
    // Five of the six starts were charged: a1, b2, a1 again after b2, and the two without a name.
    // That takes the starting 5 to 0, and the ledger must agree with the account.
    EXPECT_EQ(f.GetStore().LedgerSum(id, Currency::Strength).Value(), 0);
}

TEST_P(GameServerTest, StrengthIsTakenRefilledByTimeAndByALimitedNumberOfVideos) {
    ServerFixture f(GetParam());
    Client c = f.NewClient();
    std::int64_t id = 0;
    const std::string secret = f.Register(c, 1, &id);
    Ordered cost = f.Signed(secret);
    cost["RewardId"] = 1;
    // Five games use up the starting strength, with 4 left after the first and 0 after the fifth.
    for (int left = 4; left >= 0; --left) {
        cost["Ts"] = f.now.load();
        const Answer a = c.Sealed("/tova/gonext", cost);
        ASSERT_EQ(a.status, 200);
        EXPECT_EQ(a.body["Strength"], left);
        // The clock does not move during the loop, so every answer still shows a full period of
        // 60000 ms until the next refill.
        EXPECT_EQ(a.body["Milliseconds"], 60000);
        EXPECT_EQ(Keys(a.body), (std::vector<std::string>{"Milliseconds", "Strength"}));
    }
    EXPECT_EQ(c.Sealed("/tova/gonext", cost).status, 409) << "no strength left";

    f.now += 90000;  // one and a half periods
    Answer login = c.Sealed("/tova/login", f.Signed(secret));
    // 90000 ms hold one whole period of 60000, which gives one strength. The remaining 30000 must
    // not be lost but count towards the next one, which is then 60000 - 30000 = 30000 ms away.
    EXPECT_EQ(login.body["Strength"], 1);
    EXPECT_EQ(login.body["Milliseconds"], 30000);

    Ordered video = f.Signed(secret);
    video["Avth"] = 3;
    for (int left = 2; left >= 0; --left) {
        const Answer a = c.Sealed("/tova/strength/adv", video);
        ASSERT_EQ(a.status, 200) << a.text;
        EXPECT_EQ(a.body["DailyADStrength"], left);
    }
    EXPECT_EQ(c.Sealed("/tova/strength/adv", video).status, 409) << "daily videos used up";
    // One strength from the refill and three videos at 2 each make 7, so videos may lift the
    // strength above the 5 an account starts with. The ledger comes to the same: 5 - 5 + 1 + 6.
    EXPECT_EQ(c.Sealed("/tova/login", f.Signed(secret)).body["Strength"], 7);
    EXPECT_EQ(f.GetStore().LedgerSum(id, Currency::Strength).Value(), 7);

    f.now += 24LL * 3600 * 1000;  // a new day brings the videos back
    // Signed again after the clock has moved, because the earlier body carries a Ts that is now a
    // day old and would be refused with 403.
    Ordered nextDay = f.Signed(secret);
    nextDay["Avth"] = 3;
    EXPECT_EQ(c.Sealed("/tova/strength/adv", nextDay).status, 200);
}

TEST_P(GameServerTest, LevelRewardsArePaidOnceInOrderWithAnHonestNextCashLevel) {
    ServerFixture f(GetParam());
    Client c = f.NewClient();
    std::int64_t id = 0;
    const std::string secret = f.Register(c, 1, &id);
    auto pass = [&](int rewardId) {
        Ordered call = f.Signed(secret);
        call["RewardId"] = rewardId;
        call["Mutiple"] = 1;
        return c.Sealed("/tova/reward", call);
    };
    // The answer to a claim offers the reward after it: claiming 1 pays level 1 and returns the
    // reward for level 2. Next is 2 there because level 2 itself pays cash.
    Answer first = pass(1);
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.body["Rwd"],
              nlohmann::json::parse(
                  R"({"Id":2,"This":2,"Type":2,"Amount":500,"Multiple":1,"Need":true,"Next":2})"));
    Answer second = pass(2);
    EXPECT_EQ(second.body["Rwd"]["This"], 3);
    // Level 3 pays no cash, so Next has to look past it and past level 4 to level 5.
    EXPECT_EQ(second.body["Rwd"]["Next"], 5);
    // A replay of an already credited reward answers as before and pays nothing.
    EXPECT_EQ(pass(1).body, first.body);
    EXPECT_EQ(pass(2).body, second.body);
    // Reward 3 is pending now. Numbers behind it are answered as before, while a number ahead of
    // it is refused, so no level can be skipped.
    EXPECT_EQ(pass(4).status, 409);

    Answer login = c.Sealed("/tova/login", f.Signed(secret));
    EXPECT_EQ(login.body["Level"], 3);
    EXPECT_EQ(login.body["Usd"], 500);
    // The four repeated or refused calls must leave no trace: 500 cents from level 2 and 30 coins
    // from level 1, each entered once.
    EXPECT_EQ(f.GetStore().LedgerSum(id, Currency::Usd).Value(), 500);
    EXPECT_EQ(f.GetStore().LedgerSum(id, Currency::Coins).Value(), 30);
}

TEST_P(GameServerTest, AThousandConcurrentReplaysOfOneRewardCreditItOnce) {
    ServerFixture f(GetParam());
    std::int64_t id = 0;
    std::string secret;
    {
        Client c = f.NewClient();
        secret = f.Register(c, 1, &id);
        Ordered first = f.Signed(secret);
        first["RewardId"] = 1;
        first["Mutiple"] = 1;
        ASSERT_EQ(c.Sealed("/tova/reward", first).status, 200);  // now level 2 pays 500 cents
    }
    // 40 threads with 25 calls each make the thousand claims.
    constexpr int Threads = 40, PerThread = 25;
    std::atomic<int> ok{0}, other{0};
    std::mutex mutex;
    std::set<std::string> answers;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&] {
            // Every thread has its own client and seals each call anew. These are a thousand
            // separate envelopes for one reward, so the account's pending level has to stop the
            // second credit, not the check for envelopes seen before.
            Client c = f.NewClient();
            for (int i = 0; i < PerThread; ++i) {
                Ordered call = f.Signed(secret);
                call["RewardId"] = 2;
                call["Mutiple"] = 1;
                const Answer a = c.Sealed("/tova/reward", call);
                if (a.status != 200) {
                    ++other;
                    continue;
                }
                ++ok;
                // The lock covers the set, which is not safe to change from several threads; the
                // counters are atomic and need none. Equal texts collapse in the set, so one
                // element at the end means one answer for all.
                std::lock_guard lock(mutex);
                answers.insert(a.text);
            }
        });
    // The threads use locals by reference, so they have to be joined before the results are read
    // and before those locals go out of scope.
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok.load(), Threads * PerThread);
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(answers.size(), 1u) << "every replay answers as the first did";
    EXPECT_EQ(f.GetStore().LedgerSum(id, Currency::Usd).Value(), 500);
    Client c = f.NewClient();
    const Answer login = c.Sealed("/tova/login", f.Signed(secret));
    EXPECT_EQ(login.body["Usd"], 500);
    EXPECT_EQ(login.body["Level"], 3);

    // The same envelope sent many times at once is accepted once.
    Ordered call = f.Signed(secret);
    call["RewardId"] = 3;
    call["Mutiple"] = 1;
    const std::string envelope = Seal(call.dump());
    std::atomic<int> accepted{0}, refused{0};
    // The joined threads are still in the vector. Without clearing it the next round would join
    // them a second time, which throws.
    threads.clear();
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&] {
            Client c2 = f.NewClient();
            // Raw sends the very same bytes from every thread, unlike the claims above. The
            // conditional picks the counter to raise: accepted for a 200, refused for any other
            // status.
            const int status = c2.Raw("/tova/reward", envelope).status;
            (status == 200 ? accepted : refused)++;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(accepted.load(), 1);
    // One of the 40 gets through, so 39 are refused.
    EXPECT_EQ(refused.load(), Threads - 1);
}

TEST_P(GameServerTest, ConcurrentWithdrawalsNeverTakeMoreThanTheBalanceHolds) {
    ServerSettings s = ServerFixture::Defaults();
    s.levelRewards = {{1, 1, 2, 2000, 1}};  // every level pays 2000 cents
    ServerFixture f(GetParam(), s);
    std::int64_t id = 0;
    std::string secret;
    {
        Client c = f.NewClient();
        secret = f.Register(c, 1, &id);
        // Three levels at 2000 cents make 6000, which covers exactly three withdrawals of 2000.
        // The claims run in order because each one makes the next level pending.
        for (int level = 1; level <= 3; ++level) {
            Ordered call = f.Signed(secret);
            call["RewardId"] = level;
            call["Mutiple"] = 1;
            ASSERT_EQ(c.Sealed("/tova/reward", call).status, 200);
        }
    }
    ASSERT_EQ(f.GetStore().LedgerSum(id, Currency::Usd).Value(), 6000);

    // 100 at once, naming every count from 0 to 4 so that some could pass.
    constexpr int Count = 100;
    std::atomic<int> ok{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < Count; ++i)
        threads.emplace_back([&, i] {
            Client c = f.NewClient();
            Ordered call = f.Signed(secret);
            // Twenty requests name each count. A new booking needs the count the account stands
            // at, which starts at 0 and rises by one with each booking, so whether counts 1 and 2
            // succeed depends on the order of arrival.
            call["GCount"] = i % 5;
            call["Account"] = "holder@example.com";
            call["AccountName"] = "Holder Name";
            call["Email"] = "holder@example.com";
            // The kind alternates, so requests under the same count differ in their details:
            // numbers 0 and 5 both name count 0, the first with an empty kind and the second with
            // a named one.
            call["AccountCom"] = i % 2 ? "kakao" : "";
            if (c.Sealed("/tova/goods/20", call).status == 200) ++ok;
        });
    for (auto& t : threads) t.join();
    // A request that repeats a booked withdrawal's count and details is
    // answered as that one was, without a booking: count the bookings.
    const auto withdrawals = f.GetStore().Withdrawals(id).Value();
    const int booked = static_cast<int>(withdrawals.size());
    // The lower bound holds because count 0 is right at the start and the balance covers it. The
    // upper one is 6000 / 2000 = 3. Any number between them is a correct outcome of the race.
    EXPECT_GE(booked, 1);
    EXPECT_LE(booked, 3);
    EXPECT_GE(ok.load(), booked);
    for (std::size_t i = 0; i < withdrawals.size(); ++i) {
        EXPECT_EQ(withdrawals[i].amount, 2000);
        // Each withdrawal keeps the count it was requested under, so the list has to read 0, 1, 2
        // without a gap or a repeat.
        EXPECT_EQ(withdrawals[i].gcount, static_cast<std::int32_t>(i));
        EXPECT_EQ(withdrawals[i].holderName, "Holder Name");
        EXPECT_EQ(withdrawals[i].email, "holder@example.com");
        // An empty AccountCom is not stored as such: a withdrawal always carries one of the two
        // named kinds.
        EXPECT_THAT(withdrawals[i].kind, ::testing::AnyOf("paypal", "kakao"));
    }
    Client c = f.NewClient();
    const Answer login = c.Sealed("/tova/login", f.Signed(secret));
    EXPECT_EQ(login.body["Usd"], 6000 - 2000 * booked);
    EXPECT_EQ(login.body["GCount"], booked);
    EXPECT_EQ(f.GetStore().LedgerSum(id, Currency::Usd).Value(), 6000 - 2000 * booked);

    // In turn: the rest of the balance goes, then the next is refused.
    int gcount = booked;
    // Continues from the number the race has booked. With one booking it withdraws under counts 1
    // and 2; with three the balance is already empty and the loop does not run.
    while (gcount < 3) {
        Ordered call = f.Signed(secret);
        call["GCount"] = gcount;
        call["Account"] = "a";
        call["AccountName"] = "";
        call["Email"] = "a@b.cd";
        const Answer a = c.Sealed("/tova/goods/20", call);
        ASSERT_EQ(a.status, 200) << a.text;
        // The increment gives the expected count and also moves the loop on, so it must stay the
        // only one in the body.
        EXPECT_EQ(a.body["GCount"], ++gcount);
    }
    Ordered last = f.Signed(secret);
    // Three is the count the account now stands at, so the 409 must come from the empty balance
    // and not from a stale count.
    last["GCount"] = 3;
    last["Account"] = "a";
    last["AccountName"] = "";
    last["Email"] = "a@b.cd";
    EXPECT_EQ(c.Sealed("/tova/goods/20", last).status, 409);
    EXPECT_EQ(f.GetStore().LedgerSum(id, Currency::Usd).Value(), 0);
}

// The game sends a withdrawal again, freshly sealed, when the answer to it
// was lost: the same count and details get the same answer and book nothing;
// other details under that count are still a stale count.
TEST_P(GameServerTest, AWithdrawalSentAgainAfterALostAnswerIsAnsweredAndNotBookedTwice) {
    ServerSettings s = ServerFixture::Defaults();
    s.levelRewards = {{1, 1, 2, 2000, 1}};
    ServerFixture f(GetParam(), s);
    Client c = f.NewClient();
    std::int64_t id = 0;
    const std::string secret = f.Register(c, 1, &id);
    for (int level = 1; level <= 2; ++level) {
        Ordered call = f.Signed(secret);
        call["RewardId"] = level;
        call["Mutiple"] = 1;
        ASSERT_EQ(c.Sealed("/tova/reward", call).status, 200);
    }
    // Seals anew on each call, as the game does when it sends a withdrawal again. The account, the
    // name and the kind stay fixed, so the count and the e-mail decide whether a call is a repeat.
    auto withdraw = [&](int gcount, const char* email) {
        Ordered call = f.Signed(secret);
        call["GCount"] = gcount;
        call["Account"] = "holder@example.com";
        call["AccountName"] = "Holder Name";
        call["Email"] = email;
        call["AccountCom"] = "kakao";
        return c.Sealed("/tova/goods/20", call);
    };
    const Answer first = withdraw(0, "holder@example.com");
    ASSERT_EQ(first.status, 200) << first.text;
    // Two levels paid 4000 cents and one withdrawal took 2000 of them.
    EXPECT_EQ(first.body["Usd"], 2000);
    EXPECT_EQ(first.body["GCount"], 1);
    // Taken after the first booking, so that one comparison covers both the answered repeat and
    // the refused request with other details.
    const std::string booked = f.Dump();

    const Answer again = withdraw(0, "holder@example.com");
    ASSERT_EQ(again.status, 200) << again.text;
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(withdraw(0, "other@example.com").status, 409);
    EXPECT_EQ(f.Dump(), booked);
    EXPECT_EQ(f.GetStore().Withdrawals(id).Value().size(), 1u);

    // Count 1 is the current one, so the same details now make a new withdrawal and take the last
    // 2000 cents. The count tells a repeat from a new request.
    const Answer next = withdraw(1, "holder@example.com");
    ASSERT_EQ(next.status, 200) << next.text;
    EXPECT_EQ(next.body["Usd"], 0);
    EXPECT_EQ(next.body["GCount"], 2);
    EXPECT_EQ(f.GetStore().LedgerSum(id, Currency::Usd).Value(), 0);
}

TEST_P(GameServerTest, RateLimitsPerAddressAndPerAccount) {
    ServerSettings s = ServerFixture::Defaults();
    // With this limit three logins in a row pass and the two after them get 429. The registration
    // before them uses up none of the three.
    s.perAccount = {1, 3};
    ServerFixture f(GetParam(), s);
    Client c = f.NewClient();
    const std::string secret = f.Register(c);
    int ok = 0, limited = 0;
    for (int i = 0; i < 5; ++i) {
        const int status = c.Sealed("/tova/login", f.Signed(secret)).status;
        // The comparison adds 1 when true and 0 when false. A status other than 200 or 429 is
        // counted in neither sum and shows up as a total below 5.
        ok += status == 200;
        limited += status == 429;
    }
    EXPECT_EQ(ok, 3);
    EXPECT_EQ(limited, 2);

    ServerSettings t = ServerFixture::Defaults();
    // The requests to /ctime name no account, so the limit per address is the one that can refuse
    // them. ElementsAre also fixes the order: the first four pass and the refusals come after.
    t.perAddress = {1, 4};
    ServerFixture g(GetParam(), t);
    Client d = g.NewClient();
    std::vector<int> statuses;
    for (int i = 0; i < 6; ++i) statuses.push_back(d.Raw("/ctime", "").status);
    EXPECT_THAT(statuses, ElementsAre(200, 200, 200, 200, 429, 429));
}

TEST_P(GameServerTest, TheAccessLogNamesNoTokenAndNoBody) {
    ph::test::TempFolder logs("ph-log");
    ServerSettings s = ServerFixture::Defaults();
    s.accessLog = (logs.Path() / "access.log").string();
    // Declared outside the block because both are searched for after the server is gone. The log
    // is read once the fixture has been destroyed, so that its lines have been written out.
    std::string secret, envelope;
    {
        ServerFixture f(GetParam(), s);
        Client c = f.NewClient();
        secret = f.Register(c);
        // Sealed by hand and sent with Raw, since the test must know the exact text that the log
        // may not contain.
        envelope = Seal(f.Signed(secret).dump());
        ASSERT_EQ(c.Raw("/tova/login", envelope).status, 200);
        ASSERT_EQ(c.Raw("/tova/login", "garbage").status, 400);
    }
    std::ifstream in(logs.Path() / "access.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_THAT(text.str(), HasSubstr("127.0.0.1 POST /tova/register 200"));
    EXPECT_THAT(text.str(), HasSubstr("127.0.0.1 POST /tova/login 400"));
    EXPECT_THAT(text.str(), Not(HasSubstr(secret)));
    // The first 24 characters are enough to look for, and they also catch a log that writes just
    // the beginning of a body.
    EXPECT_THAT(text.str(), Not(HasSubstr(envelope.substr(0, 24))));
    EXPECT_THAT(text.str(), Not(HasSubstr("garbage")));
}

TEST(ServerSettingsTest, ReadTheFileAndTheEnvironment) {
    // The last argument is the folder that relative paths are joined to, which is how "data"
    // becomes /srv/pairheap/data.
    auto parsed = ServerSettings::Parse(
        R"({"port": 9443, "dataDir": "data", "strength": {"max": 7},
            "modeByUserType": {"3": 1},
            "levelRewards": [{"first": 2, "every": 3, "type": 2, "amount": 500}]})",
        "server.json", "/srv/pairheap");
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    EXPECT_EQ(parsed->port, 9443);
    EXPECT_EQ(parsed->dataDir, "/srv/pairheap/data");
    EXPECT_EQ(parsed->strength.max, 7);
    // JSON keys are text, so the user type "3" has to be turned into the number 3; a key that is
    // not a number makes the file unreadable, as the last list shows.
    EXPECT_EQ(parsed->modeByUserType.at(3), 1);
    ASSERT_EQ(parsed->levelRewards.size(), 1u);
    EXPECT_EQ(parsed->levelRewards[0].amount, 500);
    EXPECT_FALSE(parsed->KeyHex().Ok()) << "no key is built in";

    // The shipped file reads, names no key, and leaves the paths to the
    // development defaults.
    auto shipped = ServerSettings::Load(PAIRHEAP_SOURCE_DIR "/config/server.json");
    ASSERT_TRUE(shipped.Ok()) << shipped.Error();
    EXPECT_TRUE(shipped->serverKey.empty());
    EXPECT_FALSE(shipped->levelRewards.empty());
    // ApplyDefaults changes the object it is called on. Working on a copy keeps the shipped
    // settings as read, and they are examined again further down.
    ServerSettings withDefaults = *shipped;
    withDefaults.ApplyDefaults();
    EXPECT_THAT(withDefaults.tlsCertFile, HasSubstr("pairheap/devcert/server.crt"));
    EXPECT_THAT(withDefaults.serverKeyFile, HasSubstr("pairheap/devcert/envelope.key"));

    // "database": a SQLite path is taken relative to the file, a PostgreSQL
    // connection is kept as written, and nothing names the SQLite default.
    struct Database {
        const char* json;
        std::string database;
        bool postgres;
        // Compared only for the entries that are not PostgreSQL, as a connection has no SQLite
        // file.
        std::string sqliteFile;
    };
    // Both kinds of text may hold an equals sign and slashes: "data/a=b.db" has to stay a path
    // while "host=/run/postgresql dbname=pairheap" is a connection, so an equals sign alone cannot
    // decide. Without a database entry the member stays empty and SqliteFile() builds the path
    // from dataDir.
    const Database databases[] = {
        {R"({"dataDir": "data"})", "", false, "/srv/pairheap/data/pairheap-server.db"},
        {R"({"database": "db/server.db"})", "/srv/pairheap/db/server.db", false,
         "/srv/pairheap/db/server.db"},
        {R"({"database": "data/a=b.db"})", "/srv/pairheap/data/a=b.db", false,
         "/srv/pairheap/data/a=b.db"},
        {R"({"database": "postgresql://ph@db.example/pairheap"})",
         "postgresql://ph@db.example/pairheap", true, ""},
        {R"({"database": "postgres:///pairheap?host=/run/postgresql"})",
         "postgres:///pairheap?host=/run/postgresql", true, ""},
        {R"({"database": "host=/run/postgresql dbname=pairheap"})",
         "host=/run/postgresql dbname=pairheap", true, ""},
    };
    for (const Database& d : databases) {
        SCOPED_TRACE(d.json);
        auto read = ServerSettings::Parse(d.json, "server.json", "/srv/pairheap");
        ASSERT_TRUE(read.Ok()) << read.Error();
        EXPECT_EQ(read->database, d.database);
        EXPECT_EQ(ServerSettings::IsPostgres(read->database), d.postgres);
        if (!d.postgres) {
            EXPECT_EQ(read->SqliteFile(), d.sqliteFile);
        }
    }
    EXPECT_TRUE(shipped->database.empty()) << "SQLite stays the default";

    // Each text breaks one rule: an object at the top, a number as port, a strength maximum above
    // 0, text as database, a first level above 0, and numbers as user types.
    for (const char* bad :
         {"[]", R"({"port": "x"})", R"({"strength": {"max": 0}})", R"({"database": 5})",
          R"({"levelRewards": [{"first": 0}]})", R"({"modeByUserType": {"a": 1}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ServerSettings::Parse(bad, "server.json", "/").Ok());
    }
}

// Two server processes on one PostgreSQL database (two pools, as two
// processes would have): the account's row lock is the database's, so a
// claim is still credited once and withdrawals still stop at the balance.
TEST(PgServerTest, TwoServersOnOneDatabaseCreditAClaimOnceAndPayOutOnlyTheBalance) {
    PH_NEED_POSTGRES();
    ServerSettings s = ServerFixture::Defaults();
    s.levelRewards = {{1, 1, 2, 2000, 1}};  // every level pays 2000 cents
    ServerFixture a(StoreKind::Postgres, s);
    // Passing the database of the first fixture makes both servers share its rows; without it the
    // two would not meet on the same account.
    ServerFixture b(StoreKind::Postgres, s, a.Database());
    // Each fixture has its own clock. They are set alike so that the two servers agree on the time
    // a request is judged by.
    b.now = a.now.load();
    std::int64_t id = 0;
    std::string secret;
    {
        Client c = a.NewClient();
        secret = a.Register(c, 1, &id);
    }
    ServerFixture* servers[] = {&a, &b};
    constexpr int Threads = 20, PerThread = 20;
    std::atomic<int> ok{0};
    std::mutex mutex;
    std::set<std::string> answers;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            // Even threads use the first server and odd ones the second, ten each. The account was
            // registered through the first alone, so the second has to find it in the database.
            ServerFixture& f = *servers[t % 2];
            Client c = f.NewClient();
            for (int i = 0; i < PerThread; ++i) {
                Ordered call = f.Signed(secret);
                call["RewardId"] = 1;
                call["Mutiple"] = 1;
                const Answer answer = c.Sealed("/tova/reward", call);
                if (answer.status != 200) continue;
                ++ok;
                std::lock_guard lock(mutex);
                answers.insert(answer.text);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok.load(), Threads * PerThread);
    EXPECT_EQ(answers.size(), 1u);
    // All 400 claims were answered with 200, yet level 1 is credited once with its 2000 cents.
    EXPECT_EQ(a.GetStore().LedgerSum(id, Currency::Usd).Value(), 2000);

    {
        Client c = b.NewClient();
        // Levels 2 and 3 are claimed through the second server, which has to go on from the level
        // reached above. The balance is then 6000 cents, enough for three withdrawals.
        for (int level = 2; level <= 3; ++level) {
            Ordered call = b.Signed(secret);
            call["RewardId"] = level;
            call["Mutiple"] = 1;
            ASSERT_EQ(c.Sealed("/tova/reward", call).status, 200);
        }
    }
    std::atomic<int> paid{0};
    threads.clear();
    for (int i = 0; i < 100; ++i)
        threads.emplace_back([&, i] {
            ServerFixture& f = *servers[i % 2];
            Client c = f.NewClient();
            Ordered call = f.Signed(secret);
            // Counts repeat every five and servers every two, so each count reaches both servers:
            // number 0 asks the first server for count 0 and number 5 asks the second for it.
            call["GCount"] = i % 5;
            call["Account"] = "holder@example.com";
            call["AccountName"] = "";
            call["Email"] = "holder@example.com";
            if (c.Sealed("/tova/goods/20", call).status == 200) ++paid;
        });
    for (auto& t : threads) t.join();
    // A repeat of a booked count and details is answered without a booking.
    const int booked = static_cast<int>(b.GetStore().Withdrawals(id).Value().size());
    EXPECT_GE(booked, 1);
    EXPECT_LE(booked, 3);
    EXPECT_GE(paid.load(), booked);
    // Read through the second server, although withdrawals went to both, so the sum covers what
    // either one booked.
    EXPECT_EQ(b.GetStore().LedgerSum(id, Currency::Usd).Value(), 6000 - 2000 * booked);
    Client c = b.NewClient();
    EXPECT_EQ(c.Sealed("/tova/login", b.Signed(secret)).body["Usd"], 6000 - 2000 * booked);
}

// Two server processes on one PostgreSQL database: an envelope that one has
// taken is refused by the other, one at a time or sent to both at once, so
// a game's strength and a video's refill move once.
TEST(PgServerTest, AnEnvelopeTakenByOneServerIsRefusedByTheOther) {
    PH_NEED_POSTGRES();
    ServerFixture a(StoreKind::Postgres);
    ServerFixture b(StoreKind::Postgres, ServerFixture::Defaults(), a.Database());
    // All bodies below are signed by the first server's clock, so the second one's has to match
    // for their Ts to be judged alike.
    b.now = a.now.load();
    Client ca = a.NewClient();
    Client cb = b.NewClient();
    std::int64_t id = 0;
    const std::string secret = a.Register(ca, 1, &id);

    Ordered registration;
    registration["N1"] = 1;
    registration["Ts"] = a.now.load();
    registration["Cc"] = "US";
    Ordered cost = a.Signed(secret);
    cost["RewardId"] = 1;
    Ordered video = a.Signed(secret);
    video["Avth"] = 3;
    struct Case {
        const char* path;
        std::string envelope;
        // The two references name who sends the envelope first and who repeats it. They can be
        // used through a const Case because its constness does not extend to the clients referred
        // to.
        Client& first;
        Client& second;
    };
    // The roles alternate from case to case, so each server is tried both as the one that took the
    // envelope and as the one that must refuse it. All envelopes are sealed before the first is
    // sent.
    const Case cases[] = {
        {"/tova/gonext", Seal(cost.dump()), ca, cb},
        {"/tova/strength/adv", Seal(video.dump()), cb, ca},
        {"/tova/register", Seal(registration.dump()), ca, cb},
        {"/tova/login", Seal(a.Signed(secret).dump()), cb, ca},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        ASSERT_EQ(k.first.Raw(k.path, k.envelope).status, 200);
        // Taken after the first sending, which may change the store, so that the comparison shows
        // the effect of the repeat alone.
        const std::string before = a.Dump();
        const Answer again = k.second.Raw(k.path, k.envelope);
        EXPECT_EQ(again.status, 403) << again.text;
        EXPECT_THAT(again.text, HasSubstr("seen before"));
        EXPECT_EQ(a.Dump(), before);
    }
    EXPECT_EQ(a.GetStore().LedgerSum(id, Currency::Strength).Value(), 5 - 1 + 2);
    const Answer login = cb.Sealed("/tova/login", b.Signed(secret));
    // 5 less one game plus one video of 2 is 6, and one of the three daily videos is used. The
    // repeats must have changed neither number.
    EXPECT_EQ(login.body["Strength"], 6);
    EXPECT_EQ(login.body["DailyADStrength"], 2) << "the video counted once";

    // One envelope sent to both servers from many threads at once.
    Ordered next = a.Signed(secret);
    next["RewardId"] = 1;
    // Sealed once, outside the threads, so that all of them send the same bytes.
    const std::string envelope = Seal(next.dump());
    ServerFixture* servers[] = {&a, &b};
    constexpr int Threads = 24;
    std::atomic<int> accepted{0}, replayed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            Client c = servers[t % 2]->NewClient();
            const int status = c.Raw("/tova/gonext", envelope).status;
            // The expected outcomes are counted and anything else fails at once with its status,
            // so an error of the server is not taken for a refusal.
            if (status == 200)
                ++accepted;
            else if (status == 403)
                ++replayed;
            else
                ADD_FAILURE() << "status " << status;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(accepted.load(), 1);
    EXPECT_EQ(replayed.load(), Threads - 1);
    // One accepted game start takes the 6 down to 5; the 23 refused ones take nothing, whichever
    // server they reached.
    EXPECT_EQ(b.GetStore().LedgerSum(id, Currency::Strength).Value(), 5);
}

}  // namespace
}  // namespace ph::server::test
