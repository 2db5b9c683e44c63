#include "state/gameData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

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

const json* arrayEntry(const json* list, std::size_t index) {
    // No list, a list that is too short and a null entry all mean the same to the merge: keep the
    // default for this position.
    if (!list || !list->is_array() || index >= list->size()) return nullptr;
    const json& e = (*list)[index];
    return e.is_null() ? nullptr : &e;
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

// A time stamp in seconds: past year 5000 it is no clock's, and a recovery clock that far
// ahead would hold the lives back for good.
constexpr double kMaxStoredSeconds = 1e11;

// Distances, checkpoints and the pager's position feed drawing, rounding and formatting; a
// value past this is no distance the game could have written, so it counts as absent.
constexpr double kMaxStoredMagnitude = 1e9;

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

// One digit per character (seven of them); a little room for more characters to come.
constexpr std::size_t kMaxOwnershipDigits = 32;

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
        item(list[i]);
    }
    out += ']';
}

// The fast writer puts keys in the order the JSON library dumps an object: sorted.
template <class Entry, std::size_t N>
constexpr bool inFileOrder(const Entry (&table)[N]) {
    for (std::size_t i = 1; i < N; ++i)
        if (!(std::string_view(table[i - 1].key) < std::string_view(table[i].key))) return false;
    return true;
}

// ---- The kinds of value a field holds ----------------------------------------------------
// `load` takes a stored value (never null) and writes only when it has a usable type, so a
// damaged field keeps the default instead of breaking the record; `save` puts the value under
// its key.

struct Plain {
    template <class T>
    static void save(json& out, const char* key, const T& value) {
        out[key] = value;
    }
};

struct Count : Plain {
    static void load(const json& v, int& out) {
        if (auto n = intOf(v)) out = *n;
    }
};

struct Flag : Plain {
    static void load(const json& v, bool& out) {
        if (v.is_boolean()) out = v.get<bool>();
    }
};

struct Real : Plain {
    static void load(const json& v, double& out) {
        if (!v.is_number()) return;
        const double d = v.get<double>();
        if (std::isfinite(d)) out = d;
    }
};

struct Distance : Plain {
    static void load(const json& v, double& out) {
        if (!v.is_number()) return;
        const double d = v.get<double>();
        if (std::isfinite(d) && std::fabs(d) <= kMaxStoredMagnitude) out = d;
    }
};

struct Time : Plain {
    static void load(const json& v, std::int64_t& out) {
        if (!v.is_number()) return;
        const double d = v.get<double>();
        if (std::isfinite(d) && std::fabs(d) <= kMaxStoredSeconds)
            out = static_cast<std::int64_t>(d);
    }
};

struct Text : Plain {
    static void load(const json& v, std::string& out) {
        if (v.is_string() && v.get_ref<const std::string&>().size() <= kMaxStoredText)
            out = v.get<std::string>();
    }
};

// Which characters the player owns: one digit each.
struct Ownership : Plain {
    static void load(const json& v, std::string& out) {
        if (!v.is_string()) return;
        const auto& text = v.get_ref<const std::string&>();
        if (text.empty() || text.size() > kMaxOwnershipDigits) return;
        for (const char c : text)
            if (c < '0' || c > '9') return;
        out = text;
    }
};

struct LanguageCode : Plain {
    static void load(const json& v, std::string& out) {
        if (!v.is_string()) return;
        for (const auto& code : languageCodes())
            if (v == code) out = code;
    }
};

// music and sound hold true, false or the never-switched number 200.
struct Switch : Plain {
    static void load(const json& v, json& out) {
        if (v.is_boolean() || v.is_number()) out = v;
    }
};

// Kept for another build's sake, written only when a file had it. Carried blindly, so held
// to the size of the other texts: every save writes it again.
struct Carried {
    static void load(const json& v, std::optional<json>& out) {
        if (fitsStoredText(v)) out = v;
    }
    static void save(json& out, const char* key, const std::optional<json>& value) {
        if (value) out[key] = *value;
    }
};

// The language codes: taken only when they are this build's own.
struct Codes : Plain {
    static void load(const json& v, std::vector<std::string>& out) {
        if (!v.is_array()) return;
        std::vector<std::string> codes;
        for (const auto& c : v)
            if (c.is_string()) codes.push_back(c);
        if (codes == languageCodes()) out = codes;
    }
};

// A list of texts of a fixed length (one per character): taken entry by entry.
struct Names : Plain {
    static void load(const json& v, std::vector<std::string>& out) {
        if (!v.is_array() || v.size() != out.size()) return;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i].is_string()) out[i] = v[i];
    }
};

// The translation tables, one per language code.
// The sections only a screen reader hears (named a11y...) are the content's alone: the file
// keeps the tables as the builds before them wrote them, and a reload keeps the game's own.
bool spokenOnly(const std::string& section) {
    return section.starts_with("a11y");
}

struct Tables {
    static void load(const json& v, std::map<std::string, json>& out) {
        if (!v.is_object()) return;
        for (const auto& [code, table] : v.items()) {
            if (!table.is_object()) continue;
            json merged = table;
            if (auto had = out.find(code); had != out.end() && had->second.is_object())
                for (const auto& [section, texts] : had->second.items())
                    if (spokenOnly(section)) merged[section] = texts;
            out[code] = std::move(merged);
        }
    }
    static void save(json& out, const char* key, const std::map<std::string, json>& tables) {
        json all = json::object();
        for (const auto& [code, table] : tables) {
            json kept = table;
            if (kept.is_object())
                for (auto it = kept.begin(); it != kept.end();)
                    it = spokenOnly(it.key()) ? kept.erase(it) : std::next(it);
            all[code] = std::move(kept);
        }
        out[key] = std::move(all);
    }
};

// The game's own value, written for the file's readers and never read back.
struct Written : Plain {};

// ---- A record's fields -------------------------------------------------------------------

// Who reads a field back: the merge at start and the reload after the file changed
// (Merged), the reload only (Reloaded: at start the game's own values win), a step of its own
// after the others (Apart), or nobody (Never).
enum class Read { Merged, Reloaded, Apart, Never };
enum class Pass { Merge, Reload };

template <class Record>
struct Field {
    const char* key;
    Read read;
    void (*load)(const json& value, Record& record, Pass pass);
    void (*save)(const Record& record, const char* key, json& out);
};

template <class M>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
    using Record = R;
    using Type = T;
};

template <class Codec, auto Member>
constexpr auto entry(const char* key, Read read) {
    using R = typename MemberOf<decltype(Member)>::Record;
    using T = typename MemberOf<decltype(Member)>::Type;
    Field<R> f{key, read, nullptr,
               [](const R& r, const char* k, json& out) { Codec::save(out, k, r.*Member); }};
    if constexpr (requires(const json& v, T& t) { Codec::load(v, t); })
        f.load = [](const json& v, R& r, Pass) { Codec::load(v, r.*Member); };
    return f;
}

template <class Record, std::size_t N>
void readFields(const json& obj, Record& r, const Field<Record> (&table)[N], Pass pass) {
    for (const auto& f : table) {
        const bool taken =
            f.read == Read::Merged || (f.read == Read::Reloaded && pass == Pass::Reload);
        if (!taken || !f.load) continue;
        if (const json* v = field(obj, f.key)) f.load(*v, r, pass);
    }
}

template <class Record, std::size_t N>
json fieldsJson(const Record& r, const Field<Record> (&table)[N]) {
    json out = json::object();
    for (const auto& f : table) f.save(r, f.key, out);
    return out;
}

// A record within the record: an object of its own fields.
template <auto Member, const auto& Table>
constexpr auto nested(const char* key, Read read) {
    using R = typename MemberOf<decltype(Member)>::Record;
    return Field<R>{
        key, read,
        [](const json& v, R& r, Pass pass) {
            if (v.is_object()) readFields(v, r.*Member, Table, pass);
        },
        [](const R& r, const char* k, json& out) { out[k] = fieldsJson(r.*Member, Table); }};
}

// ---- The language record ----------------------------------------------------------------

// Records of whole numbers only (a category's statistic, the level), keys in file order.
template <class Record>
struct NumberField {
    const char* key;
    int Record::*member;
};

constexpr NumberField<Statistic> kStatisticFields[] = {
    {"acertos", &Statistic::acertos},
    {"erros", &Statistic::erros},
};
constexpr NumberField<Level> kLevelFields[] = {
    {"count", &Level::count},
    {"destino", &Level::destino},
    {"id", &Level::id},
};
static_assert(inFileOrder(kStatisticFields) && inFileOrder(kLevelFields));

template <class Record, std::size_t N>
json numbersJson(const Record& r, const NumberField<Record> (&table)[N]) {
    json out = json::object();
    for (const auto& f : table) out[f.key] = r.*f.member;
    return out;
}

template <class Record, std::size_t N>
void appendNumbers(std::string& out, const Record& r, const NumberField<Record> (&table)[N]) {
    char sep = '{';
    for (const auto& f : table) {
        out += sep;
        out += '"';
        out += f.key;
        out += "\":";
        appendInt(out, r.*f.member);
        sep = ',';
    }
    out += '}';
}

template <class Record, std::size_t N>
void readNumbers(const json& obj, Record& r, const NumberField<Record> (&table)[N]) {
    for (const auto& f : table)
        if (const json* v = field(obj, f.key)) Count::load(*v, r.*f.member);
}

// Each kind of list of a language record: `save` for the library, `append` for the fast
// writer (the text the library would dump), `load` as the file has it, `merge` onto the
// index's lists (one entry per category).

struct Locks {  // true: locked
    using Type = std::vector<bool>;
    static json save(const Type& v) { return v; }
    static void append(std::string& out, const Type& v) {
        appendList(out, v, [&out](bool b) { out += b ? "true" : "false"; });
    }
    static void load(const json& v, Type& out) {
        if (v.is_array())
            for (const auto& b : v) out.push_back(b.is_boolean() ? b.get<bool>() : true);
    }
    static void merge(const json& v, Type& out) {
        for (std::size_t c = 0; c < out.size(); ++c)
            if (const json* b = arrayEntry(&v, c); b && b->is_boolean()) out[c] = b->get<bool>();
    }
};

struct Counts {
    using Type = std::vector<int>;
    static json save(const Type& v) { return v; }
    static void append(std::string& out, const Type& v) {
        appendList(out, v, [&out](int n) { appendInt(out, n); });
    }
    static void load(const json& v, Type& out) {
        if (v.is_array())
            for (const auto& n : v) out.push_back(intOf(n).value_or(0));
    }
    static void merge(const json& v, Type& out) {
        for (std::size_t c = 0; c < out.size(); ++c)
            if (const json* t = arrayEntry(&v, c))
                if (auto n = intOf(*t)) out[c] = *n;
    }
};

// The word counts are the index's: a stored list is only read for its length.
struct IndexCounts : Counts {
    static void merge(const json&, Type&) {}
};

struct Statistics {
    using Type = std::vector<Statistic>;
    static json save(const Type& v) {
        json out = json::array();
        for (const auto& s : v) out.push_back(numbersJson(s, kStatisticFields));
        return out;
    }
    static void append(std::string& out, const Type& v) {
        appendList(out, v, [&out](const Statistic& s) { appendNumbers(out, s, kStatisticFields); });
    }
    static void load(const json& v, Type& out) {
        if (!v.is_array()) return;
        for (const auto& e : v) {
            Statistic stat;
            readNumbers(e, stat, kStatisticFields);
            out.push_back(stat);
        }
    }
    static void merge(const json& v, Type& out) {
        for (std::size_t c = 0; c < out.size(); ++c)
            if (const json* e = arrayEntry(&v, c)) readNumbers(*e, out[c], kStatisticFields);
    }
};

// Solved marks, maxWords of them per category: 0 unsolved, anything else solved.
struct Marks {
    using Type = std::vector<std::vector<int>>;
    static json save(const Type& v) { return v; }
    // Every mark of every list: the bulk of a large content's save. Runs of unsolved marks,
    // by far the most of them, are copied from a ready-made row of "0,".
    static void append(std::string& out, const Type& v) {
        appendList(out, v, [&out](const std::vector<int>& marks) {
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
                    while (w + run < marks.size() && marks[w + run] == 0 && run < zeros.size() / 2)
                        ++run;
                    // "0,0,...,0" and a comma when more marks follow.
                    const bool last = w + run == marks.size();
                    out.append(zeros, 0, run * 2 - (last ? 1 : 0));
                    w += run;
                    continue;
                }
                appendInt(out, marks[w]);
                if (++w < marks.size()) out += ',';
            }
            out += ']';
        });
    }
    static void load(const json& v, Type& out) {
        if (!v.is_array()) return;
        for (const auto& list : v) {
            std::vector<int> marks;
            if (list.is_array())
                for (const auto& m : list) marks.push_back(markFromJson(m));
            out.push_back(std::move(marks));
        }
    }
    // A list shorter than the category's count (an older build's) is filled with unsolved
    // marks; marks past the count are dropped.
    static void merge(const json& v, Type& out) {
        for (std::size_t c = 0; c < out.size(); ++c)
            if (const json* marks = arrayEntry(&v, c); marks && marks->is_array()) {
                auto& list = out[c];
                for (std::size_t w = 0; w < list.size(); ++w)
                    list[w] = w < marks->size() ? markFromJson((*marks)[w]) : 0;
            }
    }
};

struct Levels {
    using Type = Level;
    static json save(const Type& v) { return numbersJson(v, kLevelFields); }
    static void append(std::string& out, const Type& v) { appendNumbers(out, v, kLevelFields); }
    static void load(const json& v, Type& out) { readNumbers(v, out, kLevelFields); }
    static void merge(const json& v, Type& out) { readNumbers(v, out, kLevelFields); }
};

struct LanguageField {
    const char* key;
    json (*save)(const LanguageRecord& r);
    void (*append)(std::string& out, const LanguageRecord& r);
    void (*load)(const json& value, LanguageRecord& r);
    void (*merge)(const json& value, LanguageRecord& r);
};

template <class Kind, auto Member>
constexpr LanguageField languageField(const char* key) {
    return {key, [](const LanguageRecord& r) { return Kind::save(r.*Member); },
            [](std::string& out, const LanguageRecord& r) { Kind::append(out, r.*Member); },
            [](const json& v, LanguageRecord& r) { Kind::load(v, r.*Member); },
            [](const json& v, LanguageRecord& r) { Kind::merge(v, r.*Member); }};
}

constexpr const char* kMarksKey = "check";

constexpr LanguageField kLanguageFields[] = {
    languageField<Locks, &LanguageRecord::block>("block"),
    languageField<Marks, &LanguageRecord::check>(kMarksKey),
    languageField<Levels, &LanguageRecord::level>("level"),
    languageField<IndexCounts, &LanguageRecord::maxWords>("maxWords"),
    languageField<Statistics, &LanguageRecord::statistic>("statistic"),
    languageField<Counts, &LanguageRecord::textTrofeu>("textTrofeu"),
};
static_assert(inFileOrder(kLanguageFields));

json languageToJson(const LanguageRecord& r) {
    json out = json::object();
    for (const auto& f : kLanguageFields) out[f.key] = f.save(r);
    return out;
}

// One language record as the library's dump writes it: keys in order, no spaces.
void appendLanguage(std::string& out, const LanguageRecord& r) {
    char sep = '{';
    for (const auto& f : kLanguageFields) {
        out += sep;
        out += '"';
        out += f.key;
        out += "\":";
        f.append(out, r);
        sep = ',';
    }
    out += '}';
}

// Reads a language record as it stands in the file, lists sized by the file.
LanguageRecord languageFromJson(const json& s) {
    LanguageRecord r;
    for (const auto& f : kLanguageFields)
        if (const json* v = field(s, f.key)) f.load(*v, r);
    return r;
}

// Reads a stored language record onto one that follows the content index.
void mergeLanguage(LanguageRecord& r, const json& s) {
    for (const auto& f : kLanguageFields)
        if (const json* v = field(s, f.key)) f.merge(*v, r);
}

// Every language's record by its code.
struct Languages {
    static void save(json& out, const char* key, const std::map<std::string, LanguageRecord>& all) {
        json languages = json::object();
        for (const auto& [code, record] : all) languages[code] = languageToJson(record);
        out[key] = std::move(languages);
    }
};

// ---- The record ------------------------------------------------------------------------

constexpr Field<PersonTable> kPersonFields[] = {
    entry<Count, &PersonTable::id>("id", Read::Reloaded),
    entry<Names, &PersonTable::folder>("folder", Read::Reloaded),
    entry<Names, &PersonTable::name>("name", Read::Reloaded),
};

constexpr Field<ZarnBannerState> kZarnBannerFields[] = {
    entry<Written, &ZarnBannerState::exhibition>("exhibition", Read::Never),
    entry<Count, &ZarnBannerState::count>("count", Read::Merged),
    entry<Count, &ZarnBannerState::exhibitionCount>("exhibitionCount", Read::Merged),
    entry<Text, &ZarnBannerState::scene>("scene", Read::Reloaded),
};

// Both follow the content index and are read by steps of their own.
constexpr const char* kLanguagesKey = "linguagem";
constexpr const char* kPagerKey = "selectX";

// The keys of GameData.json. Old saves are read by these names: never rename one.
constexpr Field<GameData> kFields[] = {
    entry<Text, &GameData::version>("version", Read::Merged),
    entry<Switch, &GameData::music>("music", Read::Merged),
    entry<Switch, &GameData::sound>("sound", Read::Merged),
    entry<Flag, &GameData::hasNotification>("hasNotification", Read::Reloaded),
    entry<Flag, &GameData::notificationIsActive>("notificationIsActive", Read::Merged),
    entry<Flag, &GameData::privacyPolicy>("privacyPolicy", Read::Merged),
    entry<LanguageCode, &GameData::language>("language", Read::Merged),
    entry<Text, &GameData::languageSelected>("languageSelected", Read::Merged),
    entry<Codes, &GameData::sigla>("sigla", Read::Reloaded),
    entry<Tables, &GameData::translate>("translate", Read::Reloaded),
    nested<&GameData::person, kPersonFields>("person", Read::Reloaded),
    entry<Languages, &GameData::linguagem>(kLanguagesKey, Read::Apart),
    entry<Text, &GameData::selected>("selected", Read::Merged),
    entry<Real, &GameData::selectX>(kPagerKey, Read::Apart),
    entry<Count, &GameData::idCategory>("idCategory", Read::Merged),
    entry<Count, &GameData::money>("money", Read::Merged),
    entry<Count, &GameData::cadeado>("cadeado", Read::Merged),
    entry<Count, &GameData::oneWord>("oneWord", Read::Merged),
    entry<Count, &GameData::allWord>("allWord", Read::Merged),
    entry<Count, &GameData::timer>("timer", Read::Merged),
    entry<Real, &GameData::PayMoney>("PayMoney", Read::Merged),
    entry<Real, &GameData::PayPoints>("PayPoints", Read::Merged),
    entry<Count, &GameData::life>("life", Read::Merged),
    entry<Count, &GameData::maxLife>("maxLife", Read::Reloaded),
    entry<Time, &GameData::timerRecover>("timerRecover", Read::Merged),
    entry<Count, &GameData::maxTimerRecover>("maxTimerRecover", Read::Reloaded),
    entry<Count, &GameData::sequenceWin>("sequenceWin", Read::Reloaded),
    entry<Count, &GameData::maxSequenceWin>("maxSequenceWin", Read::Reloaded),
    entry<Flag, &GameData::gameRated>("gameRated", Read::Merged),
    entry<Flag, &GameData::ratedGame>("ratedGame", Read::Merged),
    entry<Count, &GameData::countRating>("countRating", Read::Merged),
    entry<Count, &GameData::maxCountRating>("maxCountRating", Read::Merged),
    entry<Text, &GameData::linkToRating>("linkToRating", Read::Merged),
    entry<Count, &GameData::gameExibitionBannerShow>("gameExibitionBannerShow", Read::Merged),
    entry<Count, &GameData::gameExibitionBannerCounter>("gameExibitionBannerCounter", Read::Merged),
    nested<&GameData::zarnBanner, kZarnBannerFields>("zarnBanner", Read::Merged),
    entry<Text, &GameData::cohortInstallDate>("cohortInstallDate", Read::Merged),
    entry<Text, &GameData::cohortLastUsedDay>("cohortLastUsedDay", Read::Merged),
    entry<Text, &GameData::cohortToday>("cohortToday", Read::Merged),
    entry<Text, &GameData::cohortStartPrizeDate>("cohortStartPrizeDate", Read::Merged),
    entry<Text, &GameData::cohortLastCheckedPrizeDay>("cohortLastCheckedPrizeDay", Read::Merged),
    entry<Text, &GameData::cohortLastDaySentGA>("cohortLastDaySentGA", Read::Merged),
    entry<Text, &GameData::cohortWinPrize>("cohortWinPrize", Read::Merged),
    entry<Text, &GameData::cohortWeek>("cohortWeek", Read::Merged),
    entry<Carried, &GameData::screenTimeEnable>("screenTimeEnable", Read::Merged),
    entry<Distance, &GameData::kmPercorrido>("kmPercorrido", Read::Merged),
    entry<Distance, &GameData::kmPercorridoAnterior>("kmPercorridoAnterior", Read::Merged),
    entry<Distance, &GameData::kmPercorridoUltimoJogo>("kmPercorridoUltimoJogo", Read::Merged),
    entry<Distance, &GameData::lastCheckPoint>("lastCheckPoint", Read::Merged),
    entry<Ownership, &GameData::customPerson>("customPerson", Read::Merged),
};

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

// The record as the library holds it; without its languages, their slot is left null.
json recordJson(const GameData& d, bool withLanguages) {
    json out = json::object();
    for (const auto& f : kFields) {
        if (!withLanguages && std::string_view(f.key) == kLanguagesKey)
            out[f.key] = nullptr;
        else
            f.save(d, f.key, out);
    }
    return out;
}

}  // namespace

json toJson(const GameData& d) {
    return recordJson(d, true);
}

std::string saveText(const GameData& d) {
    // The per-language records are left null and their text put in its place. The quoted key
    // followed by null cannot come from inside a string: a quote there is escaped.
    std::string text = recordJson(d, false).dump();
    const std::string slot = std::string("\"") + kLanguagesKey + "\":null";
    const auto at = text.find(slot);
    if (at == std::string::npos) return toJson(d).dump();
    std::string languages = "{";
    std::size_t size = 2;
    for (const auto& [code, record] : d.linguagem) {
        size += 64 * record.check.size() + 16;  // a category's other entries and brackets
        for (const auto& marks : record.check) size += 2 * marks.size();
    }
    languages.reserve(size);
    for (const auto& [code, record] : d.linguagem) {
        if (languages.size() > 1) languages += ',';
        languages += json(code).dump() + ':';
        appendLanguage(languages, record);
    }
    languages += '}';
    text.replace(at + slot.size() - 4, 4, languages);
    return text;
}

namespace {

// The pager stands at 0 or at minus a whole number of pages: the content's categories and
// the player's own list after them. A position beyond them would show no page and send the
// category screen past its lists, so it is brought back onto the nearest end.
constexpr double kPagerPageWidth = 640;

void readPagerPosition(const json& s, std::size_t categories, double& out) {
    double x = out;  // an absent or unusable value keeps the position the record has
    if (const json* v = field(s, kPagerKey)) Real::load(*v, x);
    out = std::clamp(x, -kPagerPageWidth * static_cast<double>(categories), 0.0);
}

}  // namespace

void CheckSaveStateIntegrity(GameData& d, const json& s, const Content& content) {
    if (!s.is_object()) return;
    readFields(s, d, kFields, Pass::Merge);

    const json* stored = field(s, kLanguagesKey);
    for (const auto& code : d.sigla) {
        if (const json* lang = stored ? field(*stored, code.c_str()) : nullptr;
            lang && lang->is_object())
            mergeLanguage(d.linguagem[code], *lang);
    }

    if (field(s, kPagerKey)) {
        // A shrunken category index would leave the pager past its end: back to the first.
        const json* lang = stored ? field(*stored, d.language.c_str()) : nullptr;
        const json* check = lang ? field(*lang, kMarksKey) : nullptr;
        const auto it = content.languages.find(d.language);
        const std::size_t categories =
            it == content.languages.end() ? 0 : it->second.categories.size();
        if (check && check->is_array() && check->size() <= categories)
            readPagerPosition(s, categories, d.selectX);
        else
            d.selectX = 0;
    }
}

void assignFromJson(GameData& d, const json& s) {
    if (!s.is_object()) return;
    readFields(s, d, kFields, Pass::Reload);
    if (const json* lang = field(s, kLanguagesKey); lang && lang->is_object())
        for (const auto& code : d.sigla)
            if (const json* rec = field(*lang, code.c_str()); rec && rec->is_object()) {
                LanguageRecord r = languageFromJson(*rec);
                // A reloaded record must keep every list the same length as the index. The
                // file leaves out trailing entries that hold their default: those come back.
                const auto& def = d.linguagem[code];
                const std::size_t n = def.block.size();
                const auto fits = [n](std::size_t size) { return size <= n; };
                if (fits(r.block.size()) && fits(r.check.size()) && fits(r.statistic.size()) &&
                    fits(r.textTrofeu.size()) && r.maxWords.size() == def.maxWords.size()) {
                    for (std::size_t c = r.block.size(); c < n; ++c) r.block.push_back(c != 0);
                    r.check.resize(n);
                    r.statistic.resize(n);
                    r.textTrofeu.resize(n, 0);
                    r.maxWords = def.maxWords;
                    for (std::size_t c = 0; c < r.check.size(); ++c)
                        r.check[c].resize(static_cast<std::size_t>(def.maxWords[c]), 0);
                    d.linguagem[code] = std::move(r);
                }
            }
    readPagerPosition(s, d.current().block.size(), d.selectX);
}

bool mergeDropsMarks(const json& s, const Content& content) {
    const json* stored = field(s, kLanguagesKey);
    if (!stored || !stored->is_object()) return false;
    for (const auto& [code, lang] : content.languages) {
        const json* record = field(*stored, code.c_str());
        const json* check = record ? field(*record, kMarksKey) : nullptr;
        if (!check || !check->is_array()) continue;
        for (std::size_t c = 0; c < lang.wordCounts.size() && c < check->size(); ++c) {
            const json& marks = (*check)[c];
            if (!marks.is_array()) continue;
            const auto count = static_cast<std::size_t>(std::max(lang.wordCounts[c], 0));
            for (std::size_t w = count; w < marks.size(); ++w)
                if (markFromJson(marks[w]) != 0) return true;
        }
    }
    return false;
}

}  // namespace hangman
