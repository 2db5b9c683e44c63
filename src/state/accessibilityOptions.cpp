/*
 * Loads and saves on/off options as one flat JSON object, using a single key-to-member table for
 * both directions. load records in keepFileAside that the stored file was unusable, and save moves
 * that file away before writing, so load has to run first.
 */
#include "state/accessibilityOptions.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/files.h"

namespace hangman {

namespace {

// An option without an entry here is neither reset, loaded nor saved.
constexpr std::pair<const char*, bool AccessibilityOptions::*> kFields[] = {
    {"reducedMotion", &AccessibilityOptions::reducedMotion},
    {"highContrast", &AccessibilityOptions::highContrast},
    {"keyMarks", &AccessibilityOptions::keyMarks},
    {"speak", &AccessibilityOptions::speak},
};

}  // namespace

void AccessibilityOptions::load(engine::Files& files) {
    for (const auto& [key, field] : kFields) this->*field = false;
    engine::ReadFailure failure = engine::ReadFailure::None;
    // Four switches: a file of 64 KB is none of ours.
    const auto stored =
        files.readJson(engine::Folder::Documents, kAccessibilityFile, &failure, 1u << 16);
    // A missing file leaves nothing to keep. Content that parses but is no object, such as [],
    // does not set the flag either.
    keepFileAside = failure != engine::ReadFailure::Missing && !stored;
    if (!stored || !stored->is_object()) return;
    for (const auto& [key, field] : kFields) {
        const auto it = stored->find(key);
        if (it != stored->end() && it->is_boolean()) this->*field = it->get<bool>();
    }
}

bool AccessibilityOptions::save(engine::Files& files) {
    if (keepFileAside) {
        // A failed rename blocks the write only while the file still exists; the flag then stays
        // set, so the next save tries again.
        if (!files.renameAside(engine::Folder::Documents, kAccessibilityFile, ".damaged") &&
            files.exists(engine::Folder::Documents, kAccessibilityFile)) {
            std::fprintf(stderr, "accessibility: %s cannot be kept aside; not written\n",
                         kAccessibilityFile);
            return false;
        }
        keepFileAside = false;
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, field] : kFields) out[key] = this->*field;
    const bool ok = files.writeAtomic(engine::Folder::Documents, kAccessibilityFile, out.dump());
    if (!ok) std::fprintf(stderr, "accessibility: cannot write %s\n", kAccessibilityFile);
    return ok;
}

}  // namespace hangman
