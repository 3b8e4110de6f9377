// The journey's reward reader on small screens laid out as the game's reward screens are: each
// reward's currency read off its picture, its amount off the text beside it, once per showing.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "RewardReader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "tests/support/ScreenCheck.h"

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// One drawn piece: a picture (sprite) or a text, at a position inside its parent.
struct Piece {
    // Slash-separated: each segment becomes one object nested in the one before, and the last
    // segment carries the picture or text.
    std::string path;  // under ApplicationScope/UILayers/
    const char* sprite = nullptr;
    const char* text = nullptr;
    // Applied to the last object of the path only, and only by the piece that first creates it.
    engine::Vector2 at{0, 0};
    engine::Vector2 size{120, 120};
};

// One screen and the rewards that must be read off it. The claim field also picks the way of
// reading: with a path the test goes through ReadClaim, with nullptr through Read.
struct ReadCase {
    const char* name;
    std::vector<Piece> screen;
    const char* claim;               // the claim button's path under ApplicationScope/UILayers/; nullptr: it pays on sight
    // Compared in order. The last word is the path segment right after "Parent", so
    // "Popup/Parent/RewardPopup/Base/CoinImage" is reported as RewardPopup. An empty list means
    // the reader must report nothing.
    std::vector<std::string> shown;  // "currency amount where"
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// struct's raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// These prefixes end in a slash because At joins the two parts with nothing between them.
constexpr const char* DASH = "Popup/Parent/DailyDashRewardPopup/Base/";
constexpr const char* DASH_BAR = "Popup/Parent/DailyDashRewardPopup/Base/ProgressBarHolder/ProgressBar/RewardVisuals/";
constexpr const char* WEEKEND_BAR = "Popup/Parent/WeekendEventRewardPopup/Base/ProgressBarHolder/ProgressBar/RewardVisuals/";
constexpr const char* SEASON = "FullScreenPopup/Parent/LeaderboardRewardFullScreenPopup/Body/";
constexpr const char* LEVEL_END_BAR = "Panel/Parent/MainPanel/SafeArea/Progress/ProgressBar/";
constexpr const char* BADGE = "Panel/Parent/SagaJourneyPanel/RoadArea/Content/Cell/OddCell/SagaStepRewardView/";

// The first part is made a std::string because two C string pointers can't be added.
std::string At(const char* base, const char* rest) { return std::string(base) + rest; }

class RewardReaderTest : public UiFixture, public ::testing::WithParamInterface<ReadCase> {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Named like the first segment of the path handed to ReadClaim, with "UILayers" added
        // below it by Draw, so the drawn objects and the claim path start from the same place.
        _root = &MakeOverlayCanvas("ApplicationScope").GetGameObject();
        for (const Piece& piece : GetParam().screen) Draw(piece);
        // Built after the last piece is in place, so the frame holds the whole screen before Read
        // captures it.
        engine::ui::RenderSystem::BuildFrame();
    }

    // Walks the path one segment at a time, making the objects that don't exist yet and reusing
    // those that do. For "Popup/Parent/RewardPopup/Base/RewardText" drawn after
    // "Popup/Parent/RewardPopup/Base/CoinImage", everything down to Base is found again and only
    // RewardText is new, so both end up as siblings under one Base.
    void Draw(const Piece& piece) {
        engine::GameObject* parent = _root;
        std::string path;
        const std::string rest = "UILayers/" + piece.path;
        for (size_t from = 0;;) {
            const size_t slash = rest.find('/', from);
            const std::string name = rest.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            path += "/" + name;
            const bool leaf = slash == std::string::npos;
            // The key is the whole path so far, not the bare name, which keeps CoinReward/Icon and
            // HintReward/Icon apart. A path seen for the first time is inserted as null, and the
            // reference lets the new object be stored in that same entry.
            auto& made = _objects[path];
            if (made == nullptr) {
                // Parents get the full 1170 by 2532 area and stay unmoved; the piece's own size
                // and position go to the leaf alone.
                engine::ui::RectTransform& rect = MakeRect(name, parent, leaf ? piece.size : engine::Vector2{1170, 2532});
                if (leaf) rect.SetAnchoredPosition(piece.at);
                made = &rect.GetGameObject();
            }
            parent = made;
            // Must leave before the next line: on the last segment slash is npos, and npos + 1
            // wraps to 0, which would start the path again and never end.
            if (leaf) break;
            from = slash + 1;
        }
        // After the loop parent points at the leaf, so the components land on the piece itself.
        if (piece.sprite != nullptr) parent->AddComponent<engine::ui::Image>().SetSprite(piece.sprite);
        if (piece.text != nullptr) parent->AddComponent<engine::ui::Text>().SetText(piece.text);
    }

    std::vector<std::string> Read() {
        std::vector<std::string> shown;
        // Writes each reported reward in the form the cases use, such as "coin 10
        // InterstitialRewardPopup". The list is captured by reference and is declared before the
        // reader, so it outlives it.
        autoplay::RewardReader reader([&](const std::string& currency, int64_t amount, const std::string& where) {
            shown.push_back(currency + " " + std::to_string(amount) + " " + where);
        });
        // A single capture serves both readings below, so the second one sees exactly the same
        // screen.
        const testsupport::ScreenCheck screen = testsupport::ScreenCheck::Capture();
        if (GetParam().claim != nullptr) {
            // Only the button's path is passed; the cases draw the pictures and texts but no
            // button object.
            reader.ReadClaim(screen, "ApplicationScope/UILayers/" + std::string(GetParam().claim), "Claim");
        } else {
            // Read on every frame it stays: it counts once.
            reader.Read(screen);
            // A reader that forgot the first reading would report "coin 30 RewardPopup" twice here
            // and fail the ordered comparison.
            reader.Read(screen);
        }
        return shown;
    }

    engine::GameObject* _root = nullptr;
    // Non-owning pointers by full path. GoogleTest makes a new fixture for each case, so the map
    // starts empty and holds nothing from an earlier screen.
    std::map<std::string, engine::GameObject*> _objects;
};

TEST_P(RewardReaderTest, ReadsEachRewardOnceInItsOwnCurrency) {
    if (GetParam().shown.empty()) {
        EXPECT_THAT(Read(), IsEmpty());
    } else {
        // Order counts: the season reward has to come out as coin, hint, firework, the order in
        // which its pieces are drawn.
        EXPECT_THAT(Read(), ElementsAreArray(GetParam().shown));
    }
}

// Some cases come in pairs that differ in one detail: the level-end bar pays at "5/5" but not at
// "4/5", and a saga badge pays with a RisingIcon but not without. The amounts cover several
// spellings: "x30" is 30, "+3" is 3, and "<font-weight=900>1.000" is 1000, with the tag's 900
// ignored and the dot taken as a thousands separator.
const ReadCase CASES[] = {
    {"AnInterstitialRewardPaysOnSight",
     {{"Popup/Parent/InterstitialRewardPopup/Base/RewardContent/RewardImage", "ui_coin", nullptr, {0, 60}},
      {"Popup/Parent/InterstitialRewardPopup/Base/RewardContent/RewardAmount", nullptr, "10", {0, -60}, {200, 80}}},
     nullptr,
     {"coin 10 InterstitialRewardPopup"}},
    {"TheCoinRewardPopupPaysOnSight",
     {{"Popup/Parent/RewardPopup/Base/CoinImage", "ui_coin", nullptr, {0, 110}, {240, 240}},
      {"Popup/Parent/RewardPopup/Base/RewardText", nullptr, "x30", {0, -150}, {600, 150}}},
     nullptr,
     {"coin 30 RewardPopup"}},
    // The dash's bar wears a coin whatever it pays; its artwork pictures the reward.
    {"ADashFireworkIsReadAsAFirework",
     {{At(DASH, "ArtworkDisc/Artwork"), "icon_firework", nullptr, {0, 500}, {230, 230}},
      {At(DASH_BAR, "RewardImage"), "ui_coin", nullptr, {300, 0}, {80, 80}},
      {At(DASH_BAR, "RewardTextRim/RewardText"), nullptr, "1", {300, -50}, {80, 50}},
      {At(DASH, "ProgressBarHolder/ProgressBar/ProgressText"), nullptr, "5/5", {0, 0}, {200, 50}}},
     "Popup/Parent/DailyDashRewardPopup/Base/CollectButton",
     {"firework 1 DailyDashRewardPopup"}},
    {"ADashHintIsReadAsAHint",
     {{At(DASH, "ArtworkDisc/Artwork"), "icon_hint", nullptr, {0, 500}, {230, 230}},
      {At(DASH_BAR, "RewardImage"), "ui_coin", nullptr, {300, 0}, {80, 80}},
      {At(DASH_BAR, "RewardTextRim/RewardText"), nullptr, "2", {300, -50}, {80, 50}}},
     "Popup/Parent/DailyDashRewardPopup/Base/CollectButton",
     {"hint 2 DailyDashRewardPopup"}},
    // The weekend's artwork is its board item, no currency: the bar's coins stand.
    {"AWeekendStagePaysCoins",
     {{"Popup/Parent/WeekendEventRewardPopup/Base/ArtworkDisc/Artwork", "WeekendEventItem2", nullptr, {0, 500}, {240, 240}},
      {At(WEEKEND_BAR, "RewardImage"), "ui_coin", nullptr, {300, 0}, {80, 80}},
      {At(WEEKEND_BAR, "RewardTextRim/RewardText"), nullptr, "60", {300, -50}, {80, 50}}},
     "Popup/Parent/WeekendEventRewardPopup/Base/CollectButton",
     {"coin 60 WeekendEventRewardPopup"}},
    {"ASeasonRewardReadsEveryCurrencyAndGroupedAmounts",
     {{At(SEASON, "CoinReward/Icon"), "ui_coin", nullptr, {0, 60}, {150, 150}},
      {At(SEASON, "CoinReward/Amount"), nullptr, "<font-weight=900>1.000", {0, -80}, {240, 70}},
      {At(SEASON, "HintReward/Icon"), "icon_hint", nullptr, {0, 60}, {150, 150}},
      {At(SEASON, "HintReward/Amount"), nullptr, "<font-weight=900>2", {0, -80}, {240, 70}},
      {At(SEASON, "FireworkReward/Icon"), "icon_firework", nullptr, {0, 60}, {150, 150}},
      {At(SEASON, "FireworkReward/Amount"), nullptr, "<font-weight=900>1", {0, -80}, {240, 70}}},
     "FullScreenPopup/Parent/LeaderboardRewardFullScreenPopup/Body/CollectButton",
     {"coin 1000 LeaderboardRewardFullScreenPopup", "hint 2 LeaderboardRewardFullScreenPopup",
      "firework 1 LeaderboardRewardFullScreenPopup"}},
    {"ADashCurrencyClaimIsReadAsDashCurrency",
     {{"Popup/Parent/SomeRewardPopup/Base/Reward/Icon", "icon_daily_dash_currency", nullptr, {0, 60}},
      {"Popup/Parent/SomeRewardPopup/Base/Reward/Amount", nullptr, "+3", {0, -60}, {200, 80}}},
     "Popup/Parent/SomeRewardPopup/Base/CollectButton",
     {"daily_dash_currency 3 SomeRewardPopup"}},
    // The saga road pictures a firework as a rocket; a badge pays as its icon rises off it.
    {"ASagaRocketPaysAFireworkAsItRises",
     {{At(BADGE, "Icon"), "saga_road_reward_rocket", nullptr, {0, 40}, {100, 100}},
      {At(BADGE, "RisingIcon"), "saga_road_reward_rocket", nullptr, {0, 90}, {100, 100}},
      {At(BADGE, "AmountPanel"), nullptr, "2", {0, -50}, {90, 50}}},
     nullptr,
     {"firework 2 SagaJourneyPanel"}},
    {"ASagaBadgeAtRestPaysNothing",
     {{At(BADGE, "Icon"), "saga_road_reward_hint", nullptr, {0, 40}, {100, 100}},
      {At(BADGE, "AmountPanel"), nullptr, "1", {0, -50}, {90, 50}}},
     nullptr,
     {}},
    {"TheLevelEndBarPaysWhenFull",
     {{At(LEVEL_END_BAR, "RewardVisuals/RewardImage"), "ui_coin", nullptr, {300, 0}, {80, 80}},
      {At(LEVEL_END_BAR, "RewardVisuals/RewardText"), nullptr, "30", {300, -50}, {80, 50}},
      {At(LEVEL_END_BAR, "ProgressText"), nullptr, "5/5", {0, 0}, {200, 50}}},
     nullptr,
     {"coin 30 MainPanel"}},
    {"TheLevelEndBarFillingPaysNothing",
     {{At(LEVEL_END_BAR, "RewardVisuals/RewardImage"), "ui_coin", nullptr, {300, 0}, {80, 80}},
      {At(LEVEL_END_BAR, "RewardVisuals/RewardText"), nullptr, "30", {300, -50}, {80, 50}},
      {At(LEVEL_END_BAR, "ProgressText"), nullptr, "4/5", {0, 0}, {200, 50}}},
     nullptr,
     {}},
    // The coin counter and the shop's cards are no reward the screen pays.
    {"TheCounterAndTheShopsCardsPayNothing",
     {{"Popup/Parent/ShopPopup/Base/CoinHolderRow/CoinHolder/CoinImage", "ui_coin", nullptr, {0, 0}, {80, 80}},
      {"Popup/Parent/ShopPopup/Base/CoinHolderRow/CoinHolder/Amount", nullptr, "290", {60, 0}, {120, 60}},
      {"Popup/Parent/ShopPopup/Base/PackGrid/CoinPackView/Icon", "shop_coin_pack_small", nullptr, {0, 0}, {200, 200}},
      {"Popup/Parent/ShopPopup/Base/PackGrid/CoinPackView/AmountPanel", nullptr, "1200", {0, -120}, {200, 60}}},
     nullptr,
     {}},
};

// The case's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Screens, RewardReaderTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
