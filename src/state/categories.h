#pragma once

#include <string>
#include <vector>

#include "state/content.h"

namespace hangman {

struct GameData;
struct Statistic;
class MyWords;

// The categories of the current language, whichever kind: the content's, numbered from 1
// in the index's order, and the player's own words, one more after them. Each reaches the
// words and the progress of one, wherever they live (the save record or My words' files);
// a number that names no category gives nothing.
class Categories {
public:
    Categories(Content& content, GameData& data, TextReader reader);

    // My words exist once start-up has read them; before that only the content counts.
    void setMyWords(MyWords* myWords) { myWords_ = myWords; }

    // The content's categories, as the index lists them.
    const std::vector<CategoryInfo>& index();
    int myWordsCategory();  // the player's own words' number
    bool isMyWords(int category) { return myWords_ && category == myWordsCategory(); }

    std::vector<std::string> words(int category);
    std::string name(int category);  // as written in the index
    // Null when there is no such category.
    std::vector<int>* marks(int category);
    Statistic* statistic(int category);
    int* trophies(int category);

private:
    Content& content_;
    GameData& data_;
    TextReader reader_;
    MyWords* myWords_ = nullptr;
};

}  // namespace hangman
