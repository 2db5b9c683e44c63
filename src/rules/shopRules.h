#pragma once

#include <string>

namespace hangman {

struct GameData;

// One row of the item shop, rows 1 to 5 from top to bottom.
struct ShopItem {
    const char* identifier;     // type of the row's icon; for rows 1-4 also its picture
    int prize;                  // coins
    int videoGrant;             // what a watched rewarded video adds to the stock
    const char* message;        // number of the short-of-coins text
    const char* purchaseLabel;  // analytics label of a purchase with coins
    const char* videoLabel;     // analytics label of a video request
    const char* logLine;        // console line of a completed video
};

inline constexpr int kShopRows = 5;
inline constexpr int kLifeRow = 5;
// A coin purchase of lives refills to this many, and is refused from it on.
inline constexpr int kFullLives = 5;

// Row 1 to 5.
const ShopItem& shopItem(int row);
// The GameData field a row's purchases and videos change.
int& shopStock(GameData& data, int row);

enum class ShopTap { Buy, LivesFull, OfferVideo, Ignore };
// What a tap on a row does with these coins and lives.
ShopTap decideShopTap(int row, int money, int life);
// Takes the price and adds the row's item (lives: refills to kFullLives). Call after Buy.
void applyShopPurchase(GameData& data, int row);
// Adds a watched video's grant; lives get one more, without a cap.
void applyShopVideoGrant(GameData& data, int row);

// Delay of the "lives full" reminder: the minutes until every missing life is back, "48M".
std::string lifeReminderDelay(int maxTimerRecoverMinutes, int maxLife, int life);

// Coins of character 1 to 7.
int pricePersons(int character);
inline constexpr int kPersonCount = 7;

enum class PersonTap { Nothing, Select, Buy, Refuse };
PersonTap decidePersonTap(const std::string& customPerson, int character, int money);

}  // namespace hangman
