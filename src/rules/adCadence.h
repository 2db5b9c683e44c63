#pragma once

#include <random>

namespace hangman {

struct GameData;

// What one interstitial request leads to.
enum class InterstitialTurn {
    None,         // not due yet: the counter moved on
    HouseBanner,  // a full-screen ad is due and it is the house banner's turn
    Network,      // a full-screen ad is due: the network interstitial, if one is loaded
};

inline constexpr int gameBannerMinTimes = 2;
inline constexpr int gameBannerMaxTimes = 4;

// Draws the gap to the next full-screen ad.
int drawBannerGap(std::mt19937& rng);

// Moves the cadence fields of `data` on by one request. The caller saves.
InterstitialTurn nextInterstitialTurn(GameData& data, std::mt19937& rng);

}  // namespace hangman
