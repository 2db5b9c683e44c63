/*
 * Decides what a tap on a shop row or on a character does, and applies row purchases and video
 * grants to the game data. The decide functions only read their arguments. The apply functions
 * change coins and stock without checking again, so they must follow a fitting decision.
 */
#include "rules/shopRules.h"

#include <array>
#include <cstddef>

#include "rules/functions.h"
#include "rules/personOwnership.h"
#include "state/gameData.h"

namespace hangman {

namespace {

// Row n sits at index n - 1; the order must match the cases of shopStock().
const std::array<ShopItem, kShopRows> kItems{{
    {"liberaLetra", 100, 3, "2", "ONE LETTER", "RVideo - ONE LETTER",
     "================ Viu o rewarded video ate o final - 3 Letras ============================="},
    {"liberaPalavra", 300, 2, "3", "ALL WORD", "RVideo - ALL WORD",
     "================ Viu o rewarded video ate o final - 2 All Words "
     "============================="},
    {"buttonKey", 600, 1, "4", "KEY", "RVideo - KEY",
     "================ Viu o rewarded video ate o final - Cadeado ============================="},
    {"clock", 50, 3, "5", "TIME", "RVideo - TIME",
     "================ Viu o rewarded video ate o final Tempo ============================="},
    {"vidas", 2000, 1, "6", "LIFE", "RVideo - LIFE",
     "================ Viu o rewarded video ate o final - Vida ============================="},
}};

constexpr std::array<int, kPersonCount> kPersonPrices{10, 400, 700, 900, 1200, 1300, 1500};

}  // namespace

const ShopItem& shopItem(int row) {
    // at() throws for a row outside 1 to 5; row 0 wraps to a huge index and throws as well.
    return kItems.at(static_cast<std::size_t>(row - 1));
}

int& shopStock(GameData& data, int row) {
    switch (row) {
        case 1:
            return data.oneWord;
        case 2:
            return data.allWord;
        case 3:
            return data.cadeado;
        case 4:
            return data.timer;
        default:
            return data.life;
    }
}

ShopTap decideShopTap(int row, int money, int life) {
    // With 5 lives, 2000 coins on the life row give LivesFull and 1999 give Ignore.
    const bool lifeRow = row == kLifeRow;
    if (money >= shopItem(row).prize)
        return lifeRow && life >= kFullLives ? ShopTap::LivesFull : ShopTap::Buy;
    // A video would only add a life beyond a full set, so it is not offered then.
    return lifeRow && life >= kFullLives ? ShopTap::Ignore : ShopTap::OfferVideo;
}

void applyShopPurchase(GameData& data, int row) {
    data.money -= shopItem(row).prize;
    int& stock = shopStock(data, row);
    // Lives are set, not added to: 2 lives or -3 both become 5 for the same price.
    stock = row == kLifeRow ? kFullLives : addSaturated(stock, 1);
}

void applyShopVideoGrant(GameData& data, int row) {
    int& stock = shopStock(data, row);
    stock = addSaturated(stock, shopItem(row).videoGrant);
}

std::string lifeReminderDelay(int maxTimerRecoverMinutes, int maxLife, int life) {
    // In 64 bits: a stored life count can be far below zero.
    const std::int64_t missing = static_cast<std::int64_t>(maxLife) - life;
    // With 12 minutes a life, a maximum of 5 and 1 left, this is 12 * 4 = 48, so "48M".
    return std::to_string(static_cast<std::int64_t>(maxTimerRecoverMinutes) * missing) + "M";
}

int pricePersons(int character) {
    return kPersonPrices.at(static_cast<std::size_t>(character - 1));
}

PersonTap decidePersonTap(const std::string& customPerson, int character, int money) {
    // Ownership comes before the price, so a bought character can be selected without coins.
    if (personWasBought(customPerson, character))
        return getIdSelectedPerson(customPerson) == character ? PersonTap::Nothing
                                                              : PersonTap::Select;
    return money >= pricePersons(character) ? PersonTap::Buy : PersonTap::Refuse;
}

}  // namespace hangman
