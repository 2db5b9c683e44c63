#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {
class Net;
}

namespace hangman {

class GAZarnBanner;

// The reply as a banner record: a JSON object with a bannerID (text or number), or nothing.
std::optional<nlohmann::json> decodeBannerReply(const std::string& body);

// The picture comes from outside: true only for a PNG whose header claims a sane size.
bool acceptableBannerPicture(const std::string& bytes);
inline constexpr int kMaxBannerPictureSide = 2048;  // a larger picture is refused, not decoded

// The maker's own full-screen ad: the record of which app to promote, fetched from the
// banner server at start and after every showing.
class BannerZarn {
public:
    // `analytics` hears of failed requests; `debug` prints each record received.
    BannerZarn(GAZarnBanner& analytics, bool debug, engine::Net& net, std::string server,
               std::string appId, std::string language);

    // Clears the error flag and sends the banner request.
    void zarnBannerInternalListener();
    // Handles a reply: ok false is a transport error; body is the reply text.
    void zarnBannerListener(bool ok, const std::string& body);

    // The last usable record plus "error"; before the first reply only {"error": false}.
    const nlohmann::json& jsonBannerZarn() const { return record_; }
    bool usable() const;
    std::string bannerID() const;  // text of bannerID, "" when absent
    std::string nameAPP() const;
    std::string storeLink() const;
    // Temporary-folder file name of the picture: a safe base name + ".png".
    std::string pictureFileName() const;
    std::string bannerUrl() const;
    std::string pictureUrl() const;
    bool requestPending() const { return pending_ > 0; }

    static constexpr std::size_t kMaxReplyBytes = 64 * 1024;
    static constexpr std::size_t kMaxNameChars = 64;  // the title, ellipsis included
    static constexpr std::size_t kMaxPictureBytes = 4 * 1024 * 1024;
    static constexpr int kTimeoutMs = 10000;

private:
    GAZarnBanner& analytics_;
    bool debug_;
    engine::Net& net_;
    std::string server_;
    std::string appId_;
    std::string language_;
    nlohmann::json record_ = {{"error", false}};
    int pending_ = 0;
};

// Reduces a server-given name to a file name that stays inside its folder.
std::string safeBaseName(const std::string& name);

}  // namespace hangman
