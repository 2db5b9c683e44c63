/*
 * Counts interstitial requests until the drawn gap is used up, then draws the next gap and lets
 * the house banner's own step list choose who fills the ad.
 */
#include "rules/adCadence.h"

#include "rules/functions.h"
#include "state/gameData.h"

namespace hangman {

int drawBannerGap(std::mt19937& rng) {
    return RandomInt(rng, gameBannerMinTimes, gameBannerMaxTimes);
}

InterstitialTurn nextInterstitialTurn(GameData& d, std::mt19937& rng) {
    if (d.gameExibitionBannerCounter < d.gameExibitionBannerShow) {
        ++d.gameExibitionBannerCounter;
        return InterstitialTurn::None;
    }
    d.gameExibitionBannerCounter = 1;
    d.gameExibitionBannerShow = drawBannerGap(rng);

    auto& zb = d.zarnBanner;
    const int steps = static_cast<int>(zb.exhibition.size());
    // A damaged index is pulled back into the list so the step lookup stays valid.
    if (zb.exhibitionCount < 1) zb.exhibitionCount = 1;
    if (zb.exhibitionCount > steps) zb.exhibitionCount = steps;
    // Evaluated again after the index may have moved, so the final test uses the new step.
    // Starting at count 0 with steps {2, 3}, the due ads go Network, HouseBanner, Network,
    // Network, HouseBanner.
    auto step = [&] { return zb.exhibition[static_cast<std::size_t>(zb.exhibitionCount - 1)]; };
    if (zb.count < step()) {
        ++zb.count;
    } else {
        zb.count = 1;
        if (zb.exhibitionCount < steps) ++zb.exhibitionCount;
    }
    return zb.count == step() ? InterstitialTurn::HouseBanner : InterstitialTurn::Network;
}

}  // namespace hangman
