/*
 * Carries one leaderboard row to the views with its pictures already resolved, so that drawing it
 * needs no lookup. Create copies the plain fields from the entry and takes both sprites from its
 * caller.
 */
#pragma once
#include <string>

#include "ApplicationScope/Leaderboard/LeaderboardEntry.h"
#include "engine/ui/SpriteRegistry.h"

// One ranked row as the leaderboard screens draw it: the entry with its pictures.
struct LeaderboardEntryViewData {
    int Rank = 0;
    std::string Name;
    int Score = 0;
    int FrameId = 0;  // 100: the leaderboard frame
    int LeaderboardWinCount = 0;
    bool IsPlayer = false;
    engine::ui::Sprite AvatarSprite;
    engine::ui::Sprite FrameSprite;

    static LeaderboardEntryViewData Create(const LeaderboardEntry& entry, engine::ui::Sprite avatarSprite,
                                           engine::ui::Sprite frameSprite) {
        LeaderboardEntryViewData data;
        data.Rank = entry.Rank;
        data.Name = entry.Name;
        data.Score = entry.Score;
        data.FrameId = entry.FrameId;
        data.LeaderboardWinCount = entry.LeaderboardWinCount;
        data.IsPlayer = entry.IsPlayer;
        // The sprites arrive by value and are moved in; the name above is copied, because the
        // entry is const and stays with its owner.
        data.AvatarSprite = std::move(avatarSprite);
        data.FrameSprite = std::move(frameSprite);
        return data;
    }
};
