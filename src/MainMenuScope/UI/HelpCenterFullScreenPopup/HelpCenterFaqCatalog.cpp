/*
 * Holds the help centre's questions and answers as built-in English text, groups them into
 * categories and searches them. Two constant tables are joined once, on first use, into a list
 * that stays unchanged afterwards. That list stores localization keys next to the English
 * fallbacks, not translated text, so the language is resolved at each lookup. Search goes through
 * the same localization step, which means it matches the wording found for the current language,
 * or the English text where a translation is missing.
 */
#include "MainMenuScope/UI/HelpCenterFullScreenPopup/HelpCenterFaqCatalog.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "ApplicationScope/Extensions/WordDisplayExtensions.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "engine/io/TextUtf.h"

namespace {

// A category owns a run of consecutive entries instead of a list of them, so entries of the same
// category have to stand together in the entry table.
struct CategoryText {
    const char* key;
    const char* name;
    // Both ends are one-based and inclusive. Equal values mean a single entry, as with 36 and 36
    // for the Golden Wheel.
    int firstEntry;
    int lastEntry;
};

// The order here is the order of the categories in the catalogue and of the search hits. The
// ranges follow each other without gap or overlap from 1 to 64, so each entry belongs to one
// category. A new entry placed in the middle shifts the entries after it: later ranges must move
// with them, and so must the numbered localization keys. An entry outside the ranges is never
// listed, and a range beyond the table would read past its end.
constexpr std::array<CategoryText, 15> CATEGORY_TEXTS{{
    {"id_help_center_category_how_to_play", "How to Play", 1, 15},
    {"id_help_center_category_ad_issues", "Ad Issues", 16, 23},
    {"id_help_center_category_boosters_and_coins", "Boosters and Coins", 24, 31},
    {"id_help_center_category_daily_puzzle", "Daily Puzzle", 32, 35},
    {"id_help_center_category_golden_wheel", "Golden Wheel", 36, 36},
    {"id_help_center_category_weekend_event", "Weekend Event", 37, 37},
    {"id_help_center_category_bonus_level", "Bonus Level", 38, 38},
    {"id_help_center_category_shop_and_purchases", "Shop and Purchases", 39, 45},
    {"id_help_center_category_settings", "Settings", 46, 52},
    {"id_help_center_category_privacy_policy", "Privacy Policy", 53, 53},
    {"id_help_center_category_notifications", "Notifications", 54, 54},
    {"id_help_center_category_technical_issues", "Technical Issues", 55, 57},
    {"id_help_center_category_content", "Content", 58, 60},
    {"id_help_center_category_feedback", "Feedback", 61, 63},
    {"id_help_center_category_other_issues", "Other Issues", 64, 64},
}};

// English wording used when a key has no translation. The struct carries no key or number of its
// own: an entry is identified by its position alone, so swapping two rows would pair each text
// with the other's translation.
struct EntryText {
    const char* question;
    const char* answer;
};

// Entry n is ENTRY_TEXTS[n - 1].
constexpr std::array<EntryText, HelpCenterFaqCatalog::ENTRY_COUNT> ENTRY_TEXTS{{
    // How to play
    {"How do I play?",
     "Drag your finger across neighbouring letter tiles to spell a word, then let go. Every target word you find clears tiles "
     "from the board."},
    {"Which directions can I drag in?",
     "Up, down, left and right. Diagonal moves are not allowed, and a tile can be used only once in the same word."},
    {"What do the numbers on the tiles mean?",
     "Each number shows how many target words still need that tile. When it reaches zero, the tile breaks."},
    {"How do I win a level?", "Find every target word, or break every tile on the board. Either one completes the level."},
    {"Can I undo a letter while dragging?",
     "Yes. Move your finger back onto the previous tile and the last letter is removed from the word."},
    {"What are extra words?",
     "Valid words that are not among the targets. They fill the extra-word meter, which pays coins when it is full."},
    {"Why was my word not accepted?",
     "It is either not in the level's word list, already found, or was spelled along tiles that are not next to each other."},
    {"What are curtains?", "Curtains cover some tiles. Each shows a count, and it opens after you find that many target words."},
    {"What is a combo?", "Finding target words one after another without a wrong word builds a combo and earns praise."},
    {"Where can I see the meaning of a word?",
     "Tap a word you have already found in the word list to open the dictionary with its definition."},
    {"Is my progress saved if I leave a level?",
     "Yes. Your level is saved as you play and continues from the same point the next time you open it."},
    {"Do levels get harder?", "Yes. Later levels have larger boards, longer words and more obstacles."},
    {"What happens if I get stuck?",
     "Use a Hint to reveal a letter or a Firework to reveal several. You can also try other words to break tiles."},
    {"Can I play words backwards?", "Yes. A word can be traced in any order of neighbouring tiles, including backwards."},
    {"How many levels are there?", "There are thousands of levels, and new ones are added regularly."},
    // Ad issues
    {"Why do I see ads?", "Ads keep the game free. They appear between levels and in the banner at the bottom of the screen."},
    {"How can I remove ads?",
     "Buy Remove Ads in the shop or from the menu. It removes the banner and the ads between levels for good."},
    {"I watched an ad but did not get my reward.",
     "The reward is given only when the ad is watched to the end. If it still failed, please write to us from this screen."},
    {"An ad is not loading. What can I do?",
     "Check your internet connection and try again a little later. Sometimes no ad is available for a while."},
    {"Why do I still see rewarded ads after removing ads?",
     "Rewarded ads are optional. You choose to watch them for a reward, so they stay available."},
    {"An ad froze my game.", "Close the game fully and open it again. Your progress is saved."},
    {"I bought Remove Ads but still see ads.",
     "Go to Settings and tap Restore Purchases. If ads still appear, please write to us."},
    {"Can I choose which ads I see?", "You can change your consent for personalised ads in your device's privacy settings."},
    // Boosters and coins
    {"What does the Hint booster do?", "A Hint reveals one letter of a target word that you have not found yet."},
    {"What does the Firework booster do?", "A Firework reveals several letters in different target words at once."},
    {"How do I get more coins?",
     "Win levels, fill the extra-word meter, spin the Golden Wheel, complete events or buy coin packs in the shop."},
    {"How do I get more boosters?", "Boosters come as rewards from levels and events, and you can buy them with coins."},
    {"My coins disappeared.",
     "Coins are spent when you use a booster. If you think coins are missing, please write to us with your level."},
    {"Do boosters expire?", "No. Boosters you own stay in your inventory until you use them."},
    {"Why is a booster button locked?", "Boosters unlock as you progress. The button shows the level where it unlocks."},
    {"Can I get coins for free?", "Yes. Watch an optional ad for coins, or collect the free rewards on the main menu."},
    // Daily puzzle
    {"What is the Daily Puzzle?", "A special level that changes every day. Solve it to keep your streak going."},
    {"When does the Daily Puzzle reset?", "A new puzzle is available every day at midnight, by your device's time."},
    {"What are gems in the Daily Puzzle?", "Some letters carry gems. Find the words that contain them to collect the gems."},
    {"I lost my Daily Puzzle streak.", "The streak counts days in a row. Missing a day starts it again from one."},
    // Golden wheel
    {"How does the Golden Wheel work?",
     "Spin the wheel for a reward. A free spin comes at set times, and you can get extra spins by watching ads."},
    // Weekend event
    {"What is the Weekend Event?", "During the weekend, collect event items in levels to climb through stages and win rewards."},
    // Bonus level
    {"What is a Bonus Level?",
     "A special level with coin tiles and a timer. Find words fast to collect as many coins as possible."},
    // Shop and purchases
    {"What can I buy in the shop?", "Coin packs, bundles with boosters, the starter pack and Remove Ads."},
    {"I paid but did not receive my purchase.",
     "Make sure you are connected to the internet, then go to Settings and tap Restore Purchases. If it is still missing, write "
     "to us."},
    {"How do I restore my purchases on a new device?",
     "Sign in with the same store account, open Settings and tap Restore Purchases."},
    {"Can I get a refund?", "Refunds are handled by the store where you bought the item. Please contact the store's support."},
    {"Why did the price change?", "Prices are set by the store for your country and can change with local taxes."},
    {"Is the starter pack available forever?", "No. The starter pack is a limited offer and may disappear after some time."},
    {"Can I buy with my parents' permission only?",
     "Purchases are protected by your store account. You can turn on purchase approval in the store's settings."},
    // Settings
    {"How do I turn off the music?", "Open Settings and switch off Music."},
    {"How do I turn off sound effects?", "Open Settings and switch off Sound."},
    {"How do I turn off vibration?", "Open Settings and switch off Vibration."},
    {"How do I change the language?", "Open Settings, tap Language and choose one of the available languages."},
    {"What happens to my progress if I change the language?",
     "Each language has its own levels. Your coins and boosters stay with you."},
    {"How do I delete my account?",
     "Open Settings and tap Delete Account. All your progress is erased on this device and cannot be recovered."},
    {"Where can I find my support ID?",
     "Your support ID is shown at the bottom of the Settings screen. Include it when you write to us."},
    // Privacy policy
    {"Where can I read the privacy policy?", "Open Settings and tap Privacy Policy to read it in your browser."},
    // Notifications
    {"How do I turn notifications on or off?",
     "Notifications are managed in your device's settings, in the notification options of the game."},
    // Technical issues
    {"The game is slow or freezes.", "Close other apps, restart the game and make sure your device has free storage space."},
    {"The game does not start.",
     "Restart your device and update the game to the latest version. If it still does not start, please write to us."},
    {"Levels do not load.", "New levels are downloaded when needed. Check your internet connection and try again."},
    // Content
    {"I found a word that should count.",
     "Our word lists are chosen for each language. Please write to us with the word and the level number."},
    {"I found an offensive word.", "We are sorry. Please write to us with the word and the level number and we will remove it."},
    {"A definition is wrong.", "Please write to us with the word. Definitions are shown in English."},
    // Feedback
    {"How can I send feedback?", "Tap Write to Us below. We read every message."},
    {"How can I suggest a new feature?", "Write to us with your idea. We would love to hear it."},
    {"How can I rate the game?", "You can rate the game in the store, or when the game asks you after some levels."},
    // Other issues
    {"My question is not listed.", "Tap Write to Us below and describe your question. We respond within 72 hours."},
}};

// Joins the two tables into the public form. It runs once, from Categories, and needs no
// localization to be loaded, since it only forms keys and takes over the English text.
std::vector<HelpCenterFaqCategory> BuildCategories() {
    std::vector<HelpCenterFaqCategory> categories;
    categories.reserve(CATEGORY_TEXTS.size());
    for (const CategoryText& text : CATEGORY_TEXTS) {
        HelpCenterFaqCategory category;
        category.NameKey = text.key;
        category.NameFallback = text.name;
        // Counts with the one-based entry number and includes the last one. For Ad Issues n goes
        // from 16 to 23, which reads table positions 15 to 22 and adds eight entries.
        for (int n = text.firstEntry; n <= text.lastEntry; ++n) {
            const EntryText& entry = ENTRY_TEXTS[static_cast<size_t>(n - 1)];
            // The same number goes into both keys, so entry 16 gets id_help_center_question_16 and
            // id_help_center_answer_16. These names are the link to the translation data; changing
            // the pattern makes the lookups miss and the English fallback appear.
            category.Entries.push_back({fmt::format("id_help_center_question_{0}", n), entry.question,
                                        fmt::format("id_help_center_answer_{0}", n), entry.answer});
        }
        categories.push_back(std::move(category));
    }
    return categories;
}

}  // namespace

// The list is built on the first call and kept until the program ends; the language guarantees
// that this initialization happens once even if threads race for it. Because the vector is
// constant and never rebuilt, references and pointers to its categories and entries stay valid,
// and SearchEntries relies on this. Switching the language needs no rebuild.
const std::vector<HelpCenterFaqCategory>& HelpCenterFaqCatalog::Categories() {
    static const std::vector<HelpCenterFaqCategory> categories = BuildCategories();
    return categories;
}

// Returns an owned string, so the result does not depend on how long the key or the fallback
// lives.
std::string HelpCenterFaqCatalog::Localize(std::string_view key, std::string_view fallback) {
    std::string text = LocalizationSystem::Localize(key);
    // A lookup that hands back the key itself counts as a missing translation, so players see
    // English instead of a raw identifier. An empty translation differs from the key and is
    // returned as it is, without the fallback.
    if (text == key) return std::string(fallback);
    return text;
}

// Returns the matching entries in catalogue order, without their categories. The pointers refer
// into the shared list from Categories, so the caller must not delete them. Nothing is cached:
// each call localizes and lower-cases the texts again, up to 128 of them for 64 entries, which
// matters if it is called at each keystroke.
std::vector<const HelpCenterFaqEntry*> HelpCenterFaqCatalog::SearchEntries(std::string_view query) {
    std::vector<const HelpCenterFaqEntry*> hits;
    for (const HelpCenterFaqCategory& category : Categories()) {
        for (const HelpCenterFaqEntry& entry : category.Entries) {
            // One hit is enough, so an entry appears once even if both its texts match, and the
            // answer is looked up only when the question fails. With the English texts, "banner"
            // finds entry 16 through its answer, as its question does not contain the word.
            if (ContainsQuery(Localize(entry.QuestionKey, entry.QuestionFallback), query) ||
                ContainsQuery(Localize(entry.AnswerKey, entry.AnswerFallback), query))
                hits.push_back(&entry);
        }
    }
    // Empty when nothing matches; an empty query gives the whole catalogue instead.
    return hits;
}

bool HelpCenterFaqCatalog::ContainsQuery(std::string_view text, std::string_view query) {
    // An empty query matches any text, which is what makes an empty search list everything.
    if (query.empty()) return true;
    const std::string culture = WordDisplayExtensions::GetWordDisplayCulture();
    return engine::text::ToLower(text, culture).find(engine::text::ToLower(query, culture)) != std::string::npos;
}
