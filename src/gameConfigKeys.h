#pragma once

#include <string>

#include "version.h"

namespace hangman {

enum class Platform { Desktop, Android, IOS };

// Build-time configuration. Identifiers are this app's registrations with the outside
// services; the desktop build uses the placeholders below them.
inline const std::string KEY_AppGameName = "Quendo Hangman";
inline constexpr const char* kAppVersion = QUENDO_VERSION;  // the CMake project version
inline constexpr bool KEY_DEBUG_GERAL = false;

inline const std::string KEY_BannerZarn_Android_AppID = "com.quendo.hangman";
inline const std::string KEY_BannerZarn_iOS_AppID = "1441923740";
inline constexpr bool KEY_BannerZarn_DebugStatus = false;
inline constexpr int KEY_BannerZarn_PositionY = 100;

inline constexpr bool KEY_HybridBanner_TestMode = false;
inline constexpr bool KEY_HybridBanner_DebugMode = false;
inline const std::string KEY_HybridBanner_Android_Unity = "3951023";
inline const std::string KEY_HybridBanner_Android_Admob = "ca-app-pub-5577001123456789/1000000001";
inline const std::string KEY_HybridBanner_iOS_Unity = "3951022";
inline const std::string KEY_HybridBanner_iOS_Admob = "ca-app-pub-5577001123456789/2000000002";

inline constexpr bool KEY_GoogleAnalytics_TestMode = false;
inline const std::string KEY_GoogleAnalyticsGame = "UA-155770011-1";
inline const std::string kAnalyticsPlaceholderId = "UA-000000000-0";

inline const std::string KEY_LinkToRating_Android = "market://details?id=com.quendo.hangman";
inline const std::string KEY_LinkToRating_iOS =
    "itms-apps://itunes.apple.com/app/id1441923740?action=write-review";
inline const std::string KEY_LinkToRating_Simulator =
    "https://play.google.com/store/apps/details?id=com.quendo.hangman";

// Where the maker's server lives when --server does not say (house banner, privacy page).
inline const std::string kDefaultServer = "https://apps.quendo.example";

// The id the house-banner requests send.
inline const std::string& KEY_BannerZarn(Platform platform) {
    return platform == Platform::IOS ? KEY_BannerZarn_iOS_AppID : KEY_BannerZarn_Android_AppID;
}

}  // namespace hangman
