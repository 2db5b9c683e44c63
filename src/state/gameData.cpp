/*
 * Makes a fresh game record from the content, reads stored saves into it and writes it out again.
 * makeDefaultGameData sizes the lists, so it comes first; CheckSaveStateIntegrity then lays an
 * older save over them entry by entry, while assignFromJson takes over stored language records as
 * units. Both share the small readers at the top, which leave the present value standing when the
 * stored one is unusable. toJson builds the complete tree, and saveText produces the text
 * directly, writing the bulky language part by hand.
 */
#include "state/gameData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>

namespace hangman {

using nlohmann::json;

namespace {

// A missing key and a stored null look the same to the callers: nothing to read. The pointer leads
// into obj, so it is good only while obj lives unchanged.
const json* field(const json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

// Each reader writes only when the stored value has a usable type, so a damaged field keeps
// the default instead of breaking the record.
std::optional<int> intOf(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // Tested before the cast, because converting a double that int cannot hold is undefined.
    // Fractions are dropped towards zero: 3.9 gives 3.
    if (!std::isfinite(d) || d > std::numeric_limits<int>::max() ||
        d < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(d);
}

void readInt(const json& obj, const char* key, int& out) {
    const json* v = field(obj, key);
    if (!v) return;
    if (auto n = intOf(*v)) out = *n;
}

// A time stamp in seconds: past year 5000 it is no clock's, and a recovery clock that far
// ahead would hold the lives back for good.
constexpr double kMaxStoredSeconds = 1e11;

void readTime(const json& obj, const char* key, std::int64_t& out) {
    const json* v = field(obj, key);
    if (!v || !v->is_number()) return;
    const double d = v->get<double>();
    // The limit holds in both directions, and it also keeps the value well inside what the 64-bit
    // cast can take.
    if (!std::isfinite(d) || std::fabs(d) > kMaxStoredSeconds) return;
    out = static_cast<std::int64_t>(d);
}

// Distances, checkpoints and the pager's position feed drawing, rounding and formatting; a
// value past this is no distance the game could have written, so it counts as absent.
constexpr double kMaxStoredMagnitude = 1e9;

void readDouble(const json& obj, const char* key, double& out,
                double limit = std::numeric_limits<double>::max()) {
    const json* v = field(obj, key);
    if (!v || !v->is_number()) return;
    const double d = v->get<double>();
    // Without an explicit limit the finite test alone decides, as any finite double is within the
    // default.
    if (std::isfinite(d) && std::fabs(d) <= limit) out = d;
}

void readBool(const json& obj, const char* key, bool& out) {
    const json* v = field(obj, key);
    if (v && v->is_boolean()) out = v->get<bool>();
}

// No text of the record has a reason to be longer; a huge one would be rewritten by every
// save for good.
constexpr std::size_t kMaxStoredText = 4096;

// A value's written size, found without writing a huge one out.
bool fitsStoredText(const json& v, std::size_t budget = kMaxStoredText) {
    // Running estimate of the written size, shared by all levels of the recursion. ["ab", 1] costs
    // 2 for the brackets, 4 for the quoted text and 8 for the number, 14 in all. The walk ends as
    // soon as the budget is passed, so a huge value is not visited to its end.
    std::size_t used = 0;
    const std::function<bool(const json&)> fits = [&](const json& e) {
        if (e.is_string()) {
            used += e.get_ref<const std::string&>().size() + 2;
        } else if (e.is_array() || e.is_object()) {
            used += 2;
            for (auto it = e.begin(); it != e.end() && used <= budget; ++it) {
                if (e.is_object()) used += it.key().size() + 3;
                if (!fits(*it)) return false;
            }
        } else {
            // Numbers, booleans and null are charged a flat 8, whatever their real length.
            used += 8;
        }
        return used <= budget;
    };
    return fits(v);
}

void readString(const json& obj, const char* key, std::string& out) {
    const json* v = field(obj, key);
    if (v && v->is_string() && v->get_ref<const std::string&>().size() <= kMaxStoredText)
        out = v->get<std::string>();
}

// One digit per character (seven of them); a little room for more characters to come.
constexpr std::size_t kMaxOwnershipDigits = 32;

void readOwnership(const json& obj, const char* key, std::string& out) {
    const json* v = field(obj, key);
    if (!v || !v->is_string()) return;
    const auto& text = v->get_ref<const std::string&>();
    // The text is taken whole or not at all: "1010000" passes, while an empty text or "10x" leaves
    // the present one in place. Nothing is trimmed or repaired, since each digit's position
    // matters.
    if (text.empty() || text.size() > kMaxOwnershipDigits) return;
    for (const char c : text)
        if (c < '0' || c > '9') return;
    out = text;
}

// music and sound hold true, false or the never-switched number 200.
void readSwitch(const json& obj, const char* key, json& out) {
    const json* v = field(obj, key);
    if (v && (v->is_boolean() || v->is_number())) out = *v;
}

void readLanguage(const json& obj, const char* key, std::string& out) {
    const json* v = field(obj, key);
    if (!v || !v->is_string()) return;
    // Only a known code gets through, so a stored "DE" leaves the present language as it is.
    for (const auto& code : languageCodes())
        if (*v == code) out = code;
}

const json* arrayEntry(const json* list, std::size_t index) {
    // No list, a list that is too short and a null entry all mean the same to the merge: keep the
    // default for this position.
    if (!list || !list->is_array() || index >= list->size()) return nullptr;
    const json& e = (*list)[index];
    return e.is_null() ? nullptr : &e;
}

json languageToJson(const LanguageRecord& r) {
    json stats = json::array();
    for (const auto& s : r.statistic) stats.push_back({{"acertos", s.acertos}, {"erros", s.erros}});
    return {
        {"block", r.block},
        {"maxWords", r.maxWords},
        {"textTrofeu", r.textTrofeu},
        {"statistic", stats},
        {"check", r.check},
        {"level", {{"id", r.level.id}, {"count", r.level.count}, {"destino", r.level.destino}}}};
}

void readLevel(const json& stored, Level& level) {
    readInt(stored, "id", level.id);
    readInt(stored, "count", level.count);
    readInt(stored, "destino", level.destino);
}

// Reads a language record as it stands in the file, lists sized by the file.
LanguageRecord languageFromJson(const json& s) {
    LanguageRecord r;
    // Unusable entries are replaced, not skipped, so each later one stays at its category's
    // position: [false, null, true] is read as false, true, true. The number lists below put 0 in
    // the same way.
    if (const json* block = field(s, "block"); block && block->is_array())
        for (const auto& b : *block) r.block.push_back(b.is_boolean() ? b.get<bool>() : true);
    if (const json* mw = field(s, "maxWords"); mw && mw->is_array())
        for (const auto& n : *mw) r.maxWords.push_back(intOf(n).value_or(0));
    if (const json* tt = field(s, "textTrofeu"); tt && tt->is_array())
        for (const auto& n : *tt) r.textTrofeu.push_back(intOf(n).value_or(0));
    if (const json* st = field(s, "statistic"); st && st->is_array())
        for (const auto& e : *st) {
            Statistic stat;
            readInt(e, "acertos", stat.acertos);
            readInt(e, "erros", stat.erros);
            r.statistic.push_back(stat);
        }
    if (const json* ck = field(s, "check"); ck && ck->is_array())
        for (const auto& list : *ck) {
            // A category whose marks are no list gets an empty one, which keeps its place;
            // assignFromJson later fills it with zeros.
            std::vector<int> marks;
            if (list.is_array())
                for (const auto& m : list) marks.push_back(markFromJson(m));
            r.check.push_back(std::move(marks));
        }
    if (const json* lv = field(s, "level")) readLevel(*lv, r.level);
    return r;
}

}  // namespace

// Whole numbers below 1e9 in size are kept, and null and 0 mean no mark. Whatever else is stored
// counts as 1, so progress in an odd form is not lost: 3 stays 3, 2.5 gives 1 and a text gives 1.
int markFromJson(const json& value) {
    if (value.is_number()) {
        const double d = value.get<double>();
        if (d == 0) return 0;
        return (std::isfinite(d) && std::fabs(d) < 1e9 && d == std::floor(d)) ? static_cast<int>(d)
                                                                              : 1;
    }
    return value.is_null() ? 0 : 1;
}

const json& GameData::texts(const std::string& section) const {
    // Static, so the reference returned for a missing table or section stays valid after the call.
    // Otherwise the reference leads into translate and lasts only while that table is left alone.
    static const json empty = json::object();
    auto it = translate.find(language);
    if (it == translate.end() || !it->second.is_object()) return empty;
    auto sec = it->second.find(section);
    return sec == it->second.end() ? empty : *sec;
}

std::string GameData::text(const std::string& section, const std::string& key) const {
    const json& sec = texts(section);
    auto it = sec.find(key);
    if (it == sec.end() || !it->is_string()) return "";
    return it->get<std::string>();
}

// One level deeper than the two-key form: section, then key, then number. An entry that is plain
// text has no numbers and gives the empty string, as a missing one does.
std::string GameData::text(const std::string& section, const std::string& key,
                           const std::string& number) const {
    const json& sec = texts(section);
    auto it = sec.find(key);
    if (it == sec.end() || !it->is_object()) return "";
    auto n = it->find(number);
    if (n == it->end() || !n->is_string()) return "";
    return n->get<std::string>();
}

GameData makeDefaultGameData(const Content& content) {
    GameData d;
    d.translate = content.translations;
    d.person.folder = {"prisioneiro/", "caipira/", "super/", "astronauta/",
                       "palhaco/",     "panda/",   "terno/"};
    d.person.name = {"Prisioneiro", "Caipira", "Super", "Astronauta", "Palhaco", "Panda", "Terno"};
    for (const auto& code : d.sigla) {
        // A language the content does not have still gets its record, with empty lists, so lookups
        // by code find something.
        LanguageRecord r;
        auto it = content.languages.find(code);
        if (it != content.languages.end()) {
            const auto& counts = it->second.wordCounts;
            for (std::size_t c = 0; c < counts.size(); ++c) {
                // Only the first category starts with block false. The five pushes belong
                // together: mergeLanguage loops by the length of block and indexes the others
                // without checking them.
                r.block.push_back(c != 0);
                r.textTrofeu.push_back(0);
                r.maxWords.push_back(counts[c]);
                r.statistic.push_back({});
                // One zero mark per word: counts of 3 and 2 give the lists {0,0,0} and {0,0}.
                r.check.emplace_back(static_cast<std::size_t>(counts[c]), 0);
            }
        }
        d.linguagem[code] = std::move(r);
    }
    return d;
}

namespace {

json recordJson(const GameData& d, bool withLanguages) {
    // Null instead of an object marks the spot where saveText puts its own text.
    json linguagem = withLanguages ? json::object() : json();
    if (withLanguages)
        for (const auto& [code, record] : d.linguagem) linguagem[code] = languageToJson(record);
    json translate = json::object();
    for (const auto& [code, table] : d.translate) translate[code] = table;

    json out = {
        {"version", d.version},
        {"music", d.music},
        {"sound", d.sound},
        {"hasNotification", d.hasNotification},
        {"notificationIsActive", d.notificationIsActive},
        {"privacyPolicy", d.privacyPolicy},
        {"language", d.language},
        {"languageSelected", d.languageSelected},
        {"sigla", d.sigla},
        {"translate", translate},
        {"person", {{"id", d.person.id}, {"folder", d.person.folder}, {"name", d.person.name}}},
        {"linguagem", linguagem},
        {"selected", d.selected},
        {"selectX", d.selectX},
        {"idCategory", d.idCategory},
        {"money", d.money},
        {"cadeado", d.cadeado},
        {"oneWord", d.oneWord},
        {"allWord", d.allWord},
        {"timer", d.timer},
        {"PayMoney", d.PayMoney},
        {"PayPoints", d.PayPoints},
        {"life", d.life},
        {"maxLife", d.maxLife},
        {"timerRecover", d.timerRecover},
        {"maxTimerRecover", d.maxTimerRecover},
        {"sequenceWin", d.sequenceWin},
        {"maxSequenceWin", d.maxSequenceWin},
        {"gameRated", d.gameRated},
        {"ratedGame", d.ratedGame},
        {"countRating", d.countRating},
        {"maxCountRating", d.maxCountRating},
        {"linkToRating", d.linkToRating},
        {"gameExibitionBannerShow", d.gameExibitionBannerShow},
        {"gameExibitionBannerCounter", d.gameExibitionBannerCounter},
        {"zarnBanner",
         {{"exhibition", d.zarnBanner.exhibition},
          {"count", d.zarnBanner.count},
          {"exhibitionCount", d.zarnBanner.exhibitionCount},
          {"scene", d.zarnBanner.scene}}},
        {"cohortInstallDate", d.cohortInstallDate},
        {"cohortLastUsedDay", d.cohortLastUsedDay},
        {"cohortToday", d.cohortToday},
        {"cohortStartPrizeDate", d.cohortStartPrizeDate},
        {"cohortLastCheckedPrizeDay", d.cohortLastCheckedPrizeDay},
        {"cohortLastDaySentGA", d.cohortLastDaySentGA},
        {"cohortWinPrize", d.cohortWinPrize},
        {"cohortWeek", d.cohortWeek},
        {"kmPercorrido", d.kmPercorrido},
        {"kmPercorridoAnterior", d.kmPercorridoAnterior},
        {"kmPercorridoUltimoJogo", d.kmPercorridoUltimoJogo},
        {"lastCheckPoint", d.lastCheckPoint},
        {"customPerson", d.customPerson},
    };
    // Written only when set, so an unset value stays absent in the file and is still unset after a
    // reload.
    if (d.screenTimeEnable) out["screenTimeEnable"] = *d.screenTimeEnable;
    return out;
}

}  // namespace

json toJson(const GameData& d) {
    return recordJson(d, true);
}

namespace {

void appendInt(std::string& out, int n) {
    // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room. It
    // writes no terminator; the returned end says where the digits stop.
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    out.append(buf, end);
}

template <class List, class Item>
void appendList(std::string& out, const List& list, Item item) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        item(list[i], i);
    }
    out += ']';
}

// One language record as nlohmann's dump writes it: keys in order, no spaces.
void appendLanguage(std::string& out, const LanguageRecord& r) {
    const auto number = [&out](int n, std::size_t) { appendInt(out, n); };
    // The keys are alphabetical because nlohmann's default object sorts them. A field added to
    // languageToJson has to be added here too, at its sorted place, or saveText and toJson would
    // no longer agree.
    out += "{\"block\":";
    appendList(out, r.block, [&out](bool b, std::size_t) { out += b ? "true" : "false"; });
    out += ",\"check\":";
    // Every mark of every list, maxWords of them: the bulk of a large content's save. Runs of
    // unsolved marks, by far the most of them, are copied from a ready-made row of "0,".
    appendList(out, r.check, [&](const std::vector<int>& marks, std::size_t) {
        // Built on first use and shared by later calls: 4096 pairs, 8192 characters.
        static const std::string zeros = [] {
            std::string z;
            for (int i = 0; i < 4096; ++i) z += "0,";
            return z;
        }();
        out += '[';
        std::size_t w = 0;
        while (w < marks.size()) {
            if (marks[w] == 0) {
                std::size_t run = 1;
                // A run ends at the next non-zero mark, at the end of the list or at the 4096
                // pairs the row can supply. 5000 zeros go out in two turns, 4096 and then 904.
                while (w + run < marks.size() && marks[w + run] == 0 && run < zeros.size() / 2)
                    ++run;
                // "0,0,...,0" and a comma when more marks follow.
                const bool last = w + run == marks.size();
                // For {0, 0, 5} the run is 2 and more follows, so 4 characters, "0,0,", are copied
                // and the 5 comes next. For {0, 0} the run reaches the end, and 3 characters,
                // "0,0", leave no comma before the bracket.
                out.append(zeros, 0, run * 2 - (last ? 1 : 0));
                w += run;
                continue;
            }
            appendInt(out, marks[w]);
            // The comma is written after a mark, not before one, which matches the zero runs:
            // either kind can follow the other without a doubled or missing comma.
            if (++w < marks.size()) out += ',';
        }
        out += ']';
    });
    out += ",\"level\":{\"count\":";
    appendInt(out, r.level.count);
    out += ",\"destino\":";
    appendInt(out, r.level.destino);
    out += ",\"id\":";
    appendInt(out, r.level.id);
    out += "},\"maxWords\":";
    appendList(out, r.maxWords, number);
    out += ",\"statistic\":";
    appendList(out, r.statistic, [&out](const Statistic& s, std::size_t) {
        out += "{\"acertos\":";
        appendInt(out, s.acertos);
        out += ",\"erros\":";
        appendInt(out, s.erros);
        out += '}';
    });
    out += ",\"textTrofeu\":";
    appendList(out, r.textTrofeu, number);
    out += '}';
}

}  // namespace

std::string saveText(const GameData& d) {
    // The per-language records are left null and their text put in its place. The quoted key
    // followed by null cannot come from inside a string: a quote there is escaped.
    std::string text = recordJson(d, false).dump();
    const std::string slot = "\"linguagem\":null";
    const auto at = text.find(slot);
    // Should the slot not be found, the slower way through the complete tree writes the same
    // record.
    if (at == std::string::npos) return toJson(d).dump();
    std::string languages = "{";
    std::size_t size = 2;
    for (const auto& [code, record] : d.linguagem) {
        // Two bytes a mark covers "0,"; longer marks only cost a further allocation, since this is
        // a reservation and not a limit.
        size += 64 * record.check.size() + 16;  // a category's other entries and brackets
        for (const auto& marks : record.check) size += 2 * marks.size();
    }
    languages.reserve(size);
    for (const auto& [code, record] : d.linguagem) {
        // More than the opening brace means a language has been written already, so a comma is
        // due.
        if (languages.size() > 1) languages += ',';
        languages += json(code).dump() + ':';
        appendLanguage(languages, record);
    }
    languages += '}';
    // Only the last 4 characters of the slot, the word null, are replaced; the quoted key and its
    // colon stay.
    text.replace(at + slot.size() - 4, 4, languages);
    return text;
}

namespace {

// The fields that are plain values, shared by the merge and the reload.
void readCarried(GameData& d, const json& s) {
    readOwnership(s, "customPerson", d.customPerson);
    readDouble(s, "kmPercorrido", d.kmPercorrido, kMaxStoredMagnitude);
    readDouble(s, "lastCheckPoint", d.lastCheckPoint, kMaxStoredMagnitude);
    readDouble(s, "kmPercorridoAnterior", d.kmPercorridoAnterior, kMaxStoredMagnitude);
    readDouble(s, "kmPercorridoUltimoJogo", d.kmPercorridoUltimoJogo, kMaxStoredMagnitude);
    readInt(s, "gameExibitionBannerShow", d.gameExibitionBannerShow);
    readInt(s, "gameExibitionBannerCounter", d.gameExibitionBannerCounter);
    readString(s, "cohortInstallDate", d.cohortInstallDate);
    // Carried blindly, so held to the size of the other texts: every save writes it again.
    if (const json* v = field(s, "screenTimeEnable"); v && fitsStoredText(*v))
        d.screenTimeEnable = *v;
    readString(s, "cohortLastUsedDay", d.cohortLastUsedDay);
    readString(s, "cohortToday", d.cohortToday);
    readString(s, "cohortWeek", d.cohortWeek);
    readString(s, "cohortWinPrize", d.cohortWinPrize);
    readString(s, "cohortStartPrizeDate", d.cohortStartPrizeDate);
    readString(s, "cohortLastCheckedPrizeDay", d.cohortLastCheckedPrizeDay);
    readString(s, "cohortLastDaySentGA", d.cohortLastDaySentGA);
    readString(s, "version", d.version);
    readSwitch(s, "music", d.music);
    readSwitch(s, "sound", d.sound);
    readBool(s, "privacyPolicy", d.privacyPolicy);
    readDouble(s, "PayMoney", d.PayMoney);
    readDouble(s, "PayPoints", d.PayPoints);
}

void readSelection(GameData& d, const json& s) {
    // Carries the language, which decides whose categories bound the pager, so both loaders call
    // this before they place selectX.
    readTime(s, "timerRecover", d.timerRecover);
    readString(s, "selected", d.selected);
    readInt(s, "idCategory", d.idCategory);
    readLanguage(s, "language", d.language);
}

void readEconomy(GameData& d, const json& s) {
    readString(s, "languageSelected", d.languageSelected);
    readBool(s, "notificationIsActive", d.notificationIsActive);
    readInt(s, "money", d.money);
    readInt(s, "cadeado", d.cadeado);
    readInt(s, "oneWord", d.oneWord);
    readInt(s, "allWord", d.allWord);
    readInt(s, "timer", d.timer);
    readInt(s, "life", d.life);
    readString(s, "linkToRating", d.linkToRating);
    readBool(s, "ratedGame", d.ratedGame);
    readBool(s, "gameRated", d.gameRated);
    readInt(s, "countRating", d.countRating);
    readInt(s, "maxCountRating", d.maxCountRating);
    if (const json* zb = field(s, "zarnBanner"); zb && zb->is_object()) {
        readInt(*zb, "count", d.zarnBanner.count);
        readInt(*zb, "exhibitionCount", d.zarnBanner.exhibitionCount);
    }
}

// The pager stands at 0 or at minus a whole number of pages: the content's categories and
// the player's own list after them. A position beyond them would show no page and send the
// category screen past its lists, so it is brought back onto the nearest end.
constexpr double kPagerPageWidth = 640;

void readPagerPosition(const json& s, std::size_t categories, double& out) {
    double x = out;  // an absent or unusable value keeps the position the record has
    readDouble(s, "selectX", x);
    // With 3 categories the range is -1920 to 0: -5000 becomes -1920 and 50 becomes 0. The far end
    // is one page past the last category, where the player's own list stands.
    out = std::clamp(x, -kPagerPageWidth * static_cast<double>(categories), 0.0);
}

void mergeLanguage(LanguageRecord& r, const json& s) {
    const json* stats = field(s, "statistic");
    const json* block = field(s, "block");
    const json* trophies = field(s, "textTrofeu");
    const json* check = field(s, "check");
    // The loop runs over the record's categories, not the save's. Stored categories beyond them
    // are dropped, and new ones the save does not know keep their defaults.
    for (std::size_t c = 0; c < r.block.size(); ++c) {
        if (const json* st = arrayEntry(stats, c)) {
            readInt(*st, "acertos", r.statistic[c].acertos);
            readInt(*st, "erros", r.statistic[c].erros);
        }
        if (const json* b = arrayEntry(block, c); b && b->is_boolean()) r.block[c] = b->get<bool>();
        if (const json* t = arrayEntry(trophies, c))
            if (auto n = intOf(*t)) r.textTrofeu[c] = *n;
        if (const json* marks = arrayEntry(check, c); marks && marks->is_array()) {
            auto& out = r.check[c];
            // The list keeps the length the content gave it. For 3 words, stored marks [1,0,2,1]
            // give 1,0,2 and stored [1] gives 1,0,0.
            for (std::size_t w = 0; w < out.size(); ++w)
                out[w] = w < marks->size() ? markFromJson((*marks)[w]) : 0;
        }
    }
    if (const json* level = field(s, "level")) readLevel(*level, r.level);
}

}  // namespace

// Expects d fresh from makeDefaultGameData with the same content. Word counts, the person lists
// and the translations are not taken from the save, so the content's own stand. A save that is no
// object changes nothing.
void CheckSaveStateIntegrity(GameData& d, const json& s, const Content& content) {
    if (!s.is_object()) return;
    readCarried(d, s);

    const json* stored = field(s, "linguagem");
    for (const auto& code : d.sigla) {
        // A language missing from the save, or damaged there, keeps its default record while the
        // others are still merged.
        if (const json* lang = stored ? field(*stored, code.c_str()) : nullptr;
            lang && lang->is_object())
            mergeLanguage(d.linguagem[code], *lang);
    }

    readSelection(d, s);

    if (field(s, "selectX")) {
        // A shrunken category index would leave the pager past its end: back to the first.
        const json* lang = stored ? field(*stored, d.language.c_str()) : nullptr;
        const json* check = lang ? field(*lang, "check") : nullptr;
        const auto it = content.languages.find(d.language);
        const std::size_t categories =
            it == content.languages.end() ? 0 : it->second.categories.size();
        // A save with 5 categories against an index of 4 starts at 0. With 4 or fewer the position
        // is read and held within the present pages.
        if (check && check->is_array() && check->size() <= categories)
            readPagerPosition(s, categories, d.selectX);
        else
            d.selectX = 0;
    }

    readEconomy(d, s);
}

// Reloads a record written for the same content. The lists already in d serve as the measure for
// the stored ones, so d needs its defaults first. Unlike the merge, this also takes the person,
// the translations and the counters kept only here.
void assignFromJson(GameData& d, const json& s) {
    if (!s.is_object()) return;
    readCarried(d, s);
    readSelection(d, s);
    readEconomy(d, s);
    readBool(s, "hasNotification", d.hasNotification);
    readInt(s, "maxLife", d.maxLife);
    readInt(s, "maxTimerRecover", d.maxTimerRecover);
    readInt(s, "sequenceWin", d.sequenceWin);
    readInt(s, "maxSequenceWin", d.maxSequenceWin);
    if (const json* sigla = field(s, "sigla"); sigla && sigla->is_array()) {
        std::vector<std::string> codes;
        for (const auto& c : *sigla)
            if (c.is_string()) codes.push_back(c);
        // Taken only when it equals the known codes in the same order; otherwise the present list
        // stays, which the language loop below walks.
        if (codes == languageCodes()) d.sigla = codes;
    }
    if (const json* tr = field(s, "translate"); tr && tr->is_object())
        for (const auto& [code, table] : tr->items())
            if (table.is_object()) d.translate[code] = table;
    if (const json* p = field(s, "person"); p && p->is_object()) {
        readInt(*p, "id", d.person.id);
        const json* folder = field(*p, "folder");
        const json* name = field(*p, "name");
        // The length must match, since folder and name are indexed alike by character. Within a
        // matching list, an entry that is not text keeps its present value.
        if (folder && folder->is_array() && folder->size() == d.person.folder.size())
            for (std::size_t i = 0; i < folder->size(); ++i)
                if ((*folder)[i].is_string()) d.person.folder[i] = (*folder)[i];
        if (name && name->is_array() && name->size() == d.person.name.size())
            for (std::size_t i = 0; i < name->size(); ++i)
                if ((*name)[i].is_string()) d.person.name[i] = (*name)[i];
    }
    if (const json* zb = field(s, "zarnBanner"); zb && zb->is_object())
        readString(*zb, "scene", d.zarnBanner.scene);
    if (const json* lang = field(s, "linguagem"); lang && lang->is_object())
        for (const auto& code : d.sigla)
            if (const json* rec = field(*lang, code.c_str()); rec && rec->is_object()) {
                LanguageRecord r = languageFromJson(*rec);
                // A reloaded record must keep every list the same length as the index. The
                // file leaves out trailing entries that hold their default: those come back.
                const auto& def = d.linguagem[code];
                const std::size_t n = def.block.size();
                const auto fits = [n](std::size_t size) { return size <= n; };
                // A shorter list can be filled up, but a longer one does not belong to this index,
                // and then the whole stored record is refused and the present one stays. maxWords
                // has to match exactly in length.
                if (fits(r.block.size()) && fits(r.check.size()) && fits(r.statistic.size()) &&
                    fits(r.textTrofeu.size()) && r.maxWords.size() == def.maxWords.size()) {
                    // Follows the rule of makeDefaultGameData: if 2 of 4 categories were stored,
                    // the other two come back as true. If none were, the first comes back as
                    // false.
                    for (std::size_t c = r.block.size(); c < n; ++c) r.block.push_back(c != 0);
                    r.check.resize(n);
                    r.statistic.resize(n);
                    r.textTrofeu.resize(n, 0);
                    // The counts come from the present content and not from the file. They go in
                    // before the marks are resized, so each list is cut or filled with zeros to
                    // the real number of words.
                    r.maxWords = def.maxWords;
                    for (std::size_t c = 0; c < r.check.size(); ++c)
                        r.check[c].resize(static_cast<std::size_t>(def.maxWords[c]), 0);
                    d.linguagem[code] = std::move(r);
                }
            }
    // Comes last because it needs the language read above and that language's record at its final
    // length. An absent selectX keeps its value but is still brought into range.
    readPagerPosition(s, d.current().block.size(), d.selectX);
}

// Tells beforehand whether a merge would cut off marks that hold progress, which happens when a
// word list is now shorter than the stored one. Changes nothing and answers false for a save
// without language records.
bool mergeDropsMarks(const json& s, const Content& content) {
    const json* stored = field(s, "linguagem");
    if (!stored || !stored->is_object()) return false;
    for (const auto& [code, lang] : content.languages) {
        const json* record = field(*stored, code.c_str());
        const json* check = record ? field(*record, "check") : nullptr;
        if (!check || !check->is_array()) continue;
        for (std::size_t c = 0; c < lang.wordCounts.size() && c < check->size(); ++c) {
            const json& marks = (*check)[c];
            if (!marks.is_array()) continue;
            // A negative count is raised to 0 first, as the unsigned cast would turn it into a
            // huge start index and skip the check.
            const auto count = static_cast<std::size_t>(std::max(lang.wordCounts[c], 0));
            // Only marks past the present word count matter. With 3 words, stored [1,0,0,1]
            // answers true for its fourth mark, while [1,0,0,0] loses nothing of worth and does
            // not.
            for (std::size_t w = count; w < marks.size(); ++w)
                if (markFromJson(marks[w]) != 0) return true;
        }
    }
    return false;
}

}  // namespace hangman
