/*
 * Routes a category number to its data in the current language: 1 to n go to the content index and
 * the save record, n + 1 to the player's own words once setMyWords has supplied them. The language
 * is looked up on each call, so one number reaches other data after a switch.
 */
#include "state/categories.h"

#include <utility>

#include "scenes/sceneIds.h"
#include "state/gameData.h"
#include "state/myWords.h"

namespace hangman {

namespace {
// Points into the list itself, so writes change it; the pointer dies once the list is resized or
// replaced, as assignFromJson does on a reload.
template <typename T>
T* entry(std::vector<T>& list, int category) {
    return category >= 1 && category <= static_cast<int>(list.size())
               ? &list[static_cast<std::size_t>(category - 1)]
               : nullptr;
}
}  // namespace

Categories::Categories(Content& content, GameData& data, TextReader reader)
    : content_(content), data_(data), reader_(std::move(reader)) {}

const std::vector<CategoryInfo>& Categories::index() {
    return content_.languages[data_.language].categories;
}

int Categories::myWordsCategory() {
    return static_cast<int>(index().size()) + 1;
}

std::vector<std::string> Categories::words(int category) {
    // Asked first: with 12 categories My words is 13, which the range check below would refuse.
    if (isMyWords(category)) return myWords_->list(data_.language).words;
    const auto& cats = index();
    if (category < 1 || category > static_cast<int>(cats.size())) return {};
    return loadWordList(reader_, data_.language, cats[static_cast<std::size_t>(category - 1)].file);
}

std::string Categories::name(int category) {
    if (isMyWords(category)) return data_.text(sceneId::gameMyWords, "categoria");
    const auto& cats = index();
    return category >= 1 && category <= static_cast<int>(cats.size())
               ? cats[static_cast<std::size_t>(category - 1)].name
               : std::string();
}

std::vector<int>* Categories::marks(int category) {
    if (isMyWords(category)) return &myWords_->list(data_.language).check;
    return entry(data_.current().check, category);
}

Statistic* Categories::statistic(int category) {
    if (isMyWords(category)) return &myWords_->list(data_.language).statistic;
    return entry(data_.current().statistic, category);
}

int* Categories::trophies(int category) {
    if (isMyWords(category)) return &myWords_->list(data_.language).textTrofeu;
    return entry(data_.current().textTrofeu, category);
}

}  // namespace hangman
