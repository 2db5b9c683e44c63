// A house-banner reply and a downloaded picture as the game checks them before use.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/text/utf8.h"
#include "services/bannerZarn.h"

// Gives the same bytes to the picture check and to the reply decoder, then passes three fields of
// a decoded record through ellipsize and safeBaseName. Absent or non-string fields are skipped,
// and a shortened value above 64 characters traps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    (void)hangman::acceptableBannerPicture(bytes);
    if (const auto record = hangman::decodeBannerReply(bytes)) {
        for (const char* key : {"name", "nameAPP", "storeLink"}) {
            const auto it = record->find(key);
            if (it == record->end() || !it->is_string()) continue;
            const std::string& value = it->get_ref<const std::string&>();
            if (engine::utf8::length(engine::utf8::ellipsize(value, 64)) > 64) __builtin_trap();
            (void)hangman::safeBaseName(value);
        }
    }
    return 0;
}
