/*
 * Fetches the house banner's record from its server and answers questions about the last one
 * received. zarnBannerInternalListener() sends the request, the reply goes through
 * zarnBannerListener(), and a good one replaces record_ whole; the getters read that record on
 * demand. Ask usable() first: on a missing field the getters fall back to empty text or a default
 * file name. What the server sends is checked here, from the JSON's shape to the picture's file
 * name and PNG header.
 */
#include "services/bannerZarn.h"

#include <cstdint>
#include <cstdio>

#include "engine/platform/net.h"
#include "engine/text/json.h"
#include "engine/text/utf8.h"
#include "services/analytics.h"

namespace hangman {

std::string safeBaseName(const std::string& name) {
    // Letters, digits, '-' and '_' only: no separators, no dots, so no "..", no hidden files.
    std::string out;
    // Other characters are dropped, not replaced: "../My App.png" becomes "MyApppng".
    for (unsigned char c : name) {
        if (out.size() >= 64) break;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_')
            out.push_back(static_cast<char>(c));
    }
    return out.empty() ? "banner" : out;
}

// Only a PNG of a sane size is handed to the decoder, so a small file cannot unpack into a
// huge surface.
bool acceptableBannerPicture(const std::string& bytes) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach the end of the height: 8 of signature, 4 of length, 4 of type (at 12), 4 of
    // width (at 16) and 4 of height (at 20).
    if (bytes.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]) != kSignature[i])
            return false;
    if (bytes.compare(12, 4, "IHDR") != 0) return false;
    // PNG numbers start with the high byte: the bytes 00 00 02 80 in hex give 2 x 256 + 128 = 640.
    // Without the cast a signed char holding hex 80 would fill the upper bits with ones.
    auto be32 = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const std::uint32_t w = be32(16), h = be32(20);
    return w >= 1 && h >= 1 && w <= kMaxBannerPictureSide && h <= kMaxBannerPictureSide;
}

std::optional<nlohmann::json> decodeBannerReply(const std::string& body) {
    auto decoded = engine::parseJson(body);
    if (!decoded || !decoded->is_object()) return std::nullopt;
    const auto id = decoded->find("bannerID");
    // The id is required because the picture request and the log both need it; the other fields
    // may be missing and then read as empty.
    if (id == decoded->end() || !(id->is_string() || id->is_number())) return std::nullopt;
    return decoded;
}

BannerZarn::BannerZarn(GAZarnBanner& analytics, bool debug, engine::Net& net, std::string server,
                       std::string appId, std::string language)
    : analytics_(analytics),
      debug_(debug),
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
    // Clearing the error first makes an older record with an id usable again while the reply is
    // under way.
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
        // Only the name is blanked; the id stays, but the error flag keeps usable() false until
        // the next request.
        record_["nameAPP"] = "";
        record_["error"] = true;
        analytics_.logEvent("ADS", "ERROR");
        return;
    }
    if (body.empty()) {
        // An empty reply keeps a record that is already usable.
        if (!record_.contains("bannerID")) record_["error"] = true;
        return;
    }
    auto decoded = decodeBannerReply(body);
    if (!decoded) {
        record_["error"] = true;
        return;
    }
    (*decoded)["error"] = false;
    record_ = std::move(*decoded);
    if (debug_) std::printf("[house banner] %s\n", record_.dump().c_str());
}

bool BannerZarn::usable() const {
    return record_.value("error", false) == false && record_.contains("bannerID");
}

std::string BannerZarn::bannerID() const {
    if (!record_.contains("bannerID")) return "";
    const auto& id = record_["bannerID"];
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<long long>());
    if (id.is_number()) return id.dump();
    return "";
}

namespace {
// A missing field or one of another type gives "", so an odd reply cannot make get() throw.
std::string textField(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : "";
}
}  // namespace

std::string BannerZarn::nameAPP() const {
    // The server's text goes on a title of two lines at most; more is never shown anyway.
    return engine::utf8::ellipsize(textField(record_, "nameAPP"), kMaxNameChars);
}
std::string BannerZarn::storeLink() const {
    return textField(record_, "storeLink");
}
std::string BannerZarn::pictureFileName() const {
    return safeBaseName(textField(record_, "name")) + ".png";
}

}  // namespace hangman
