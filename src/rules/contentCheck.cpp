/*
 * Reads the word lists and text tables through one caller-supplied reader and gathers every
 * problem as a line of text, so a single run reports them together instead of stopping at the
 * first. Control runs in three steps. Indexes and word lists are loaded while their letters are
 * collected, then each word is held against the fold built from those letters and against the mini
 * game's table, and last the translation tables are searched for the texts the screens need. The
 * first step must finish before the second, as the fold is complete only once the last list is in.
 */
#include "rules/contentCheck.h"

#include <map>
#include <set>

#include "engine/text/json.h"
#include "engine/text/utf8.h"
#include "rules/letterTable.h"
#include "scenes/sceneIds.h"

namespace hangman {

namespace {

// Both ends are included: ("gameFinish/mensagem", 1, 9) gives nine keys, from
// "gameFinish/mensagem/1" to "gameFinish/mensagem/9".
std::vector<std::string> numbered(const std::string& prefix, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(prefix + "/" + std::to_string(i));
    return out;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The size is in bytes, so an accented letter, which takes two or more in UTF-8, fails here unless
// it was folded first.
bool isKey(const std::string& folded) {
    return folded.size() == 1 && folded[0] >= 'A' && folded[0] <= 'Z';
}

// Parses a file the way the game does, but says why it failed.
nlohmann::json readChecked(const TextReader& reader, const std::string& path,
                           std::vector<std::string>& problems) {
    const auto text = reader(path);
    if (!text) {
        problems.push_back(path + ": missing file");
        // JSON null is the failure signal: callers test is_null() and skip the file, since its
        // problem is already recorded.
        return nullptr;
    }
    auto value = engine::parseJson(*text);
    if (!value) {
        problems.push_back(path + ": invalid JSON");
        return nullptr;
    }
    return std::move(*value);
}

// The fold of the mini game's letter table: a letter of a group to its base letter.
std::map<std::string, std::string> miniGameFold(const nlohmann::json& table) {
    // The table is three parallel arrays, matched by group index. With lower[0] = ["á"], upper[0]
    // = ["Á"] and base[0] = ["a"], both "á" and "Á" map to "A". A table of another shape,
    // including the null of a failed read, gives an empty fold.
    std::map<std::string, std::string> fold;
    if (!table.is_array() || table.size() < 3) return fold;
    const auto& lower = table[0];
    const auto& upper = table[1];
    const auto& base = table[2];
    for (std::size_t g = 0; g < lower.size() && g < base.size(); ++g) {
        // A group without a usable base letter is passed over; its letters then stay unmapped and
        // are reported where a word uses them.
        if (!base[g].is_array() || base[g].empty() || !base[g][0].is_string()) continue;
        const std::string b = engine::utf8::upper(base[g][0].get<std::string>());
        for (const auto& l : lower[g])
            if (l.is_string()) fold[l] = b;
        // The upper array may be shorter than the other two, so it is checked apart from the
        // loop's bounds.
        if (g < upper.size())
            for (const auto& u : upper[g])
                if (u.is_string()) fold[u] = b;
    }
    return fold;
}

// Letters outside the table are just upper-cased, so plain a-z need no entry, while an unlisted
// accented letter stays accented and fails isKey.
std::string miniFold(const std::map<std::string, std::string>& fold, const std::string& ch) {
    auto it = fold.find(ch);
    if (it != fold.end()) return it->second;
    return engine::utf8::upper(ch);
}

// Walks one object level for each part of the key: "gameFinish/mensagem/3" reads
// table["gameFinish"]["mensagem"]["3"]. Numbers are object keys here, not array positions, so a
// text list stored as an array is not found. The result points into table and lives no longer than
// it does; nullptr means a part is absent.
const nlohmann::json* textAt(const nlohmann::json& table, const std::string& key) {
    const nlohmann::json* node = &table;
    std::size_t start = 0;
    while (start <= key.size()) {
        const std::size_t slash = key.find('/', start);
        const std::string part =
            key.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // contains() must come first, because operator[] on a const object has undefined behaviour
        // for an absent key.
        if (!node->is_object() || !node->contains(part)) return nullptr;
        node = &(*node)[part];
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}

}  // namespace

// Digits and punctuation come back the same from both conversions, which is what rules them out.
bool isWordLetter(const std::string& ch) {
    return engine::utf8::upper(ch) != engine::utf8::lower(ch);
}

// An accented letter that belongs to no group of keys comes back from the fold unchanged, so it
// fails here.
bool foldsToKey(const std::string& ch, const SpecialKeys& keys) {
    return isKey(foldCharacter(ch, keys));
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. A
// text newly read by a screen is checked only once its key is added here.
const std::vector<std::string>& requiredTextKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        const std::vector<std::string> notify = {"notifyLife", "notifyAllWord", "notify3days"};
        // A name may itself hold a slash, as "mensagem/2" does below, because the parts are joined
        // into one path that textAt splits again.
        auto with = [&k](const std::string& section, const std::vector<std::string>& names) {
            for (const auto& n : names) k.push_back(section + "/" + n);
        };
        with(sceneId::gamePlay, {"titulo", "letra", "palavra", "tempo"});
        append(k, numbered("gameFinish/mensagem", 1, 9));
        with(sceneId::gameFinish, notify);
        append(k, numbered("gameLevelUpgrade/mensagem", 1, 4));
        append(k, numbered("gameClearCategory/mensagem", 1, 3));
        with(sceneId::gameCategory,
             {"titulo", "restante", "botao", "completo", "level", "alerta", "bt_Ok", "bt_Cancel"});
        append(k, numbered("gameCategory/mensagem", 1, 4));
        with(sceneId::gameCategory, notify);
        append(k, numbered("gameStatus/titulo", 1, 4));
        append(k, numbered("gameStatus/level", 1, 4));
        append(k, numbered("gameStatus/statistic", 1, 3));
        append(k, numbered("gameStatus/miniGame_01", 1, 1));
        with(sceneId::gameShop, {"titulo", "box", "customizar", "restante", "alerta", "bt_Ok",
                                 "bt_Cancel", "erroNumMaxVidas"});
        append(k, numbered("gameShop/help", 1, 5));
        // The numbers required here start at 2, so a "mensagem/1" in this section is not asked
        // for.
        append(k, numbered("gameShop/mensagem", 2, 6));
        with(sceneId::gameShop, notify);
        with(sceneId::gameShopPerson,
             {"titulo", "alerta", "mensagem/2", "paraSelecionar", "selecionado"});
        with(sceneId::gameMiniPuzzleOpen, {"titulo", "playButton", "prizeMessage"});
        append(k, numbered("gameMiniPuzzleOpen/mensagem", 1, 3));
        with(sceneId::gameMiniPuzzle, {"alerta", "mensagem"});
        with(sceneId::gameSplash, notify);
        with(sceneId::gameTitle, {"jogar", "minigame", "settings"});
        with(sceneId::gameSettings,
             {"titulo", "person", "txtCancelAlert", "txtCancelNotification", "txtBtCancel"});
        with(sceneId::gameShowNotification, {"title", "life", "words", "coins"});
        with(sceneId::gameMyWords, {"categoria", "titulo", "vazio", "editar", "digite", "adicionar",
                                    "listaVazia", "pagina", "total", "importada", "aceita",
                                    "apagada", "danificado", "grande", "progresso"});
        with("gameMyWords/erro", {"vazia", "curta", "longa", "simbolo", "letra", "texto",
                                  "repetida", "cheia", "gravar"});
        with(sceneId::gameTwoPlayers,
             {"botao",    "titulo",     "placar",   "renomear", "escolhe", "regras",     "comecar",
              "passar",   "escolheu",   "pronto",   "acertou",  "errou",   "palavraEra", "proxima",
              "sair",     "sim",        "nao",      "segredo",  "digite",  "dica",       "semDica",
              "dicaNota", "nomeTitulo", "nomeDica", "nomeLongo"});
        append(k, numbered("gameTwoPlayers/jogador", 1, 2));
        with("gameTwoPlayers/padrao", {"escolhe", "passar", "acertou", "errou"});
        with(sceneId::gameAccessibility,
             {"botao", "titulo", "movimento", "movimentoInfo", "contraste", "contrasteInfo",
              "marcas", "marcasInfo", "fala", "falaInfo", "ligado", "desligado", "voltar"});
        return k;
    }();
    return keys;
}

ContentReport checkContent(const TextReader& reader) {
    ContentReport report;
    auto& problems = report.problems;

    // Every word of every language, first, because the game's fold depends on all of them.
    struct Category {
        // The name and path label the messages of the second pass; words holds the text entries in
        // list order.
        std::string code, name, file, path;
        std::vector<std::string> words;
    };
    std::vector<Category> categories;
    LetterCollector letters;
    for (const auto& code : languageCodes()) {
        // Each language adds exactly one entry to counts, with zeros when its index can't be used,
        // so every early exit below pushes it first.
        LanguageCount count{code};
        const std::string indexPath = categoryIndexPath(code);
        const auto index = readChecked(reader, indexPath, problems);
        if (index.is_null()) {
            report.counts.push_back(count);
            continue;
        }
        if (!index.is_object() || !index.contains("categories") ||
            !index["categories"].is_array()) {
            problems.push_back(indexPath + ": no \"categories\" array");
            report.counts.push_back(count);
            continue;
        }
        // The index is read a second time, now by the game's own loader; the read above serves to
        // say why an index is unusable.
        for (const auto& info : loadCategoryIndex(reader, code)) {
            // Counted before the checks, so categories includes entries whose list turns out to be
            // missing or invalid.
            ++count.categories;
            Category cat{code, info.name, info.file, wordListPath(code, info.file), {}};
            if (info.name.empty() || info.file.empty()) {
                problems.push_back(indexPath + ": a category without a name or a file");
                continue;
            }
            const auto list = readChecked(reader, cat.path, problems);
            if (list.is_null()) continue;
            if (!list.is_array()) {
                problems.push_back(cat.path + " (" + info.name + "): not an array of words");
                continue;
            }
            for (const auto& w : list) {
                if (!w.is_string()) {
                    problems.push_back(cat.path + " (" + info.name +
                                       "): an entry that is not text");
                    continue;
                }
                cat.words.push_back(w);
                // Letters go in before the word itself is checked, so even a word reported later
                // contributes to the fold.
                letters.add(cat.words.back());
            }
            // Also reached when the list has entries but none of them is text.
            if (cat.words.empty())
                problems.push_back(cat.path + " (" + info.name + "): empty category");
            // Must stay ahead of the move below, after which cat.words can no longer be relied on.
            count.words += static_cast<int>(cat.words.size());
            categories.push_back(std::move(cat));
        }
        report.counts.push_back(count);
    }

    const SpecialKeys keys = letters.build();
    const auto miniTable = readChecked(reader, "data/json/keySpecial.json", problems);
    const auto mini = miniGameFold(miniTable);

    for (const auto& cat : categories) {
        // Starts afresh for each category, so the same word may stand in two categories.
        std::set<std::string> seen;
        const std::string where = cat.path + " (" + cat.name + ")";
        for (const auto& word : cat.words) {
            const std::string quoted = "\"" + word + "\"";
            // A word of exactly 20 characters passes; 21 is reported.
            if (engine::utf8::length(word) > kMaxWordLength)
                problems.push_back(where + ": " + quoted + " is longer than 20 characters");
            // Compared in lower case but not folded: "Casa" and "CASA" are duplicates, "avo" and
            // "avó" are not.
            if (!seen.insert(engine::utf8::lower(word)).second)
                problems.push_back(where + ": " + quoted + " appears twice");
            for (const auto& ch : engine::utf8::split(word)) {
                if (ch == " " || ch == "-") continue;
                // The checks on a character run from the broadest to the narrowest and stop at the
                // first that fails, so a digit gives one message instead of three.
                if (!isWordLetter(ch)) {
                    problems.push_back(where + ": " + quoted + " holds \"" + ch +
                                       "\", which is not a letter, space or hyphen");
                    continue;
                }
                if (!foldsToKey(ch, keys))
                    problems.push_back(where + ": " + quoted + ": \"" + ch +
                                       "\" does not fold to a key A-Z");
                else if (!isKey(miniFold(mini, ch)))
                    problems.push_back(where + ": " + quoted + ": \"" + ch +
                                       "\" is not in data/json/keySpecial.json");
            }
        }
    }

    // Texts: every key the screens read, present and not empty, in all five tables.
    for (const auto& code : languageCodes()) {
        const std::string path = "data/json/translate/" + code + ".json";
        const auto table = readChecked(reader, path, problems);
        // An unreadable table has its one message already; going on would add another for every
        // required key.
        if (table.is_null()) continue;
        for (const auto& key : requiredTextKeys()) {
            const nlohmann::json* text = textAt(table, key);
            // The order matters: get_ref throws on a value that is not a string, so the type is
            // tested before the text is looked at.
            if (!text || !text->is_string() || text->get_ref<const std::string&>().empty()) {
                problems.push_back(path + ": text " + key + " is missing or empty");
                continue;
            }
            const std::string& t = text->get_ref<const std::string&>();
            // These two texts need their marker as well as some content, and it must match
            // exactly, capitals included.
            if (key == "gameMiniPuzzleOpen/prizeMessage" && t.find("<@PRIZE>") == std::string::npos)
                problems.push_back(path + ": text " + key + " lacks the marker <@PRIZE>");
            if (key == "gameMiniPuzzleOpen/mensagem/3" && t.find("<@KM>") == std::string::npos)
                problems.push_back(path + ": text " + key + " lacks the marker <@KM>");
        }
    }
    return report;
}

}  // namespace hangman
