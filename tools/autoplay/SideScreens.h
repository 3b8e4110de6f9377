#pragma once
// The journey's visits to the menu's side screens, by touch alone: each finds its buttons among
// what the last frame drew (through the touch driver), taps or drags them and waits for what
// the screen answers. Each starts and ends on the main menu's home screen with no popup open,
// and returns false on a fault (recorded in the driver's Faults()). They register themselves with
// the journey, which offers them to a day's plan.
#include <string>

#include "Core/LocalizationSystem/SystemLanguage.h"

namespace autoplay {

struct JourneyContext;

// Answers what the menu opened by itself (a level's rewards, the leaderboard intro, a season's
// reward, the forced wheel, event intros and rewards, offers, spotlights) and leaves the panels
// left open as a player would, until it is home again; with LevelEndOrHome also done on a level's
// result screen or in a level the game went straight on into.
enum class SettleTo { Home, LevelEndOrHome };
bool SettleHome(JourneyContext& ctx, SettleTo to = SettleTo::Home);
// A stand-in ad on screen is sat through as a player meets it: a rewarded one to its end, an
// interstitial closed by its button once its countdown is over; one that never closes is ended
// by the game's own guard. True when no ad is left on screen and the game took input again.
bool SitThroughAd(JourneyContext& ctx);
// The reward the popup on top shows before its claim (a finished season, a timed event's stage,
// the coin reward popup), told to the day's report and the ledger. Call it just before tapping
// the claim; true when it read one.
bool NoteRewardOnScreen(JourneyContext& ctx);
// A stand-in ad is on screen.
bool AdOnScreen();
// The stand-in network loses the close of the ads it shows from now on (off: it closes them).
void SetAdsNeverClose(bool neverClose);

bool VisitWheel(JourneyContext& ctx);  // a spin a kill cut short as it lands, the free spin, a rewarded spin
bool VisitDailyDash(JourneyContext& ctx);
bool VisitWeekend(JourneyContext& ctx);
bool VisitLeaderboard(JourneyContext& ctx);  // the panel, its intro, the season and its reward
bool VisitProfile(JourneyContext& ctx);
bool VisitShop(JourneyContext& ctx);       // a bought pack, a failed and a pending order
bool VisitSettings(JourneyContext& ctx);   // switches flipped
bool VisitQuitOffer(JourneyContext& ctx);  // the back key on the home screen, and staying
bool ChangeLanguage(JourneyContext& ctx, SystemLanguage to);

}  // namespace autoplay
