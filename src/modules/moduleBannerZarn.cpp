/*
 * Fetches a house banner record from the server and keeps the last reply as JSON in one shared
 * record. The request builds its address from the app id and language, and the reply handler
 * either replaces the record or flags it as failed. The accessors then read that record, so they
 * give empty or fallback values until a good reply has arrived. Ask usable() before showing
 * anything.
 */
#include "modules/moduleBannerZarn.h"

#include <cstdio>

#include "engine/platform/net.h"
#include "engine/text/json.h"
#include "engine/text/utf8.h"
#include "game.h"
#include "modules/moduleGA.h"

namespace hangman {

// Drops every other byte instead of replacing it, so "../my pic" becomes "mypic". A name with
// nothing left becomes "banner", and output stops at 64 characters.
std::string safeBaseName(const std::string& name) {
    // Letters, digits, '-' and '_' only: no separators, no dots, so no "..", no hidden files.
    std::string out;
    for (unsigned char c : name) {
        if (out.size() >= 64) break;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_')
            out.push_back(static_cast<char>(c));
    }
    return out.empty() ? "banner" : out;
}

// Trailing slashes are stripped because the paths appended later begin with one.
BannerZarn::BannerZarn(Game& game, engine::Net& net, std::string server, std::string appId,
                       std::string language)
    : game_(game),
      net_(net),
      server_(std::move(server)),
      appId_(std::move(appId)),
      language_(std::move(language)) {
    while (!server_.empty() && server_.back() == '/') server_.pop_back();
}

std::string BannerZarn::bannerUrl() const {
    return server_ + "/banner/zarnBanner.php?appID=" + engine::Net::urlEncode(appId_) +
           "&lng=" + engine::Net::urlEncode(language_);
}

std::string BannerZarn::pictureUrl() const {
    return server_ + "/banner/zarnBanner.php?showBanner=" + engine::Net::urlEncode(bannerID());
}

void BannerZarn::zarnBannerInternalListener() {
    // Clearing the flag first means a record kept from an earlier reply counts as usable again
    // while this request runs.
    record_["error"] = false;
    ++pending_;
    engine::HttpOptions options;
    options.timeoutMs = kTimeoutMs;
    options.maxBytes = kMaxReplyBytes;
    net_.get(bannerUrl(), options, [this](const engine::HttpResult& r) {
        --pending_;
        zarnBannerListener(r.ok, r.body);
    });
}

void BannerZarn::zarnBannerListener(bool ok, const std::string& body) {
    if (!ok) {
        // Only the name is blanked; an old bannerID stays, and the error flag is what makes
        // usable() false.
        record_["nameAPP"] = "";
        record_["error"] = true;
        game_.GA_zarnBanner().logEvent("ADS", "ERROR");
        return;
    }
    if (body.empty()) {
        // An empty reply keeps a record that is already usable.
        if (!record_.contains("bannerID")) record_["error"] = true;
        return;
    }
    // Text that does not parse becomes null, which fails the object test below.
    auto decoded = engine::parseJson(body).value_or(nlohmann::json());
    const bool usableReply = decoded.is_object() && decoded.contains("bannerID") &&
                             (decoded["bannerID"].is_string() || decoded["bannerID"].is_number());
    if (!usableReply) {
        record_["error"] = true;
        return;
    }
    // Overwrites any "error" the server sent, so usable() reads a boolean set here.
    decoded["error"] = false;
    record_ = std::move(decoded);
    if (game_.debugBannerZarn()) std::printf("[house banner] %s\n", record_.dump().c_str());
}

bool BannerZarn::usable() const {
    return record_.value("error", false) == false && record_.contains("bannerID");
}

std::string BannerZarn::bannerID() const {
    if (!record_.contains("bannerID")) return "";
    const auto& id = record_["bannerID"];
    // The id may arrive as text or number: "42" and 42 both give "42".
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<long long>());
    if (id.is_number()) return id.dump();
    return "";
}

namespace {
// A missing key or a value of another type gives an empty string instead of an exception.
std::string textField(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : "";
}
}  // namespace

std::string BannerZarn::nameAPP() const {
    // The server's text goes on a title of two lines at most; more is never shown anyway.
    return engine::utf8::ellipsize(textField(record_, "nameAPP"), kMaxNameChars);
}
std::string BannerZarn::storeLink() const { return textField(record_, "storeLink"); }
std::string BannerZarn::pictureFileName() const {
    return safeBaseName(textField(record_, "name")) + ".png";
}

}  // namespace hangman
