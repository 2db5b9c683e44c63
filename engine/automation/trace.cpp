/*
 * Appends events to a file as JSON, stamped with the frame last set. Until a file has been opened,
 * writing does nothing.
 */
#include "engine/automation/trace.h"

#include <cerrno>
#include <cstring>

namespace engine {

Trace::~Trace() {
    if (file_) std::fclose(file_);
}

bool Trace::open(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) failure_ = std::strerror(errno);
    return file_ != nullptr;
}

void Trace::write(std::string_view type, const nlohmann::json& fields) {
    if (!file_) return;
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = frame_;
    line["type"] = type;
    if (fields.is_object()) {
        // Added after frame and type, so a field with either name replaces that value.
        for (const auto& [key, value] : fields.items()) line[key] = value;
    }
    // Invalid UTF-8 is replaced, where the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    errno = 0;
    const bool ok = std::fputs(text.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF &&
                    std::fflush(file_) == 0;
    // The first failure is kept; later ones do not overwrite it.
    if (!ok && failure_.empty()) failure_ = errno ? std::strerror(errno) : "write error";
}

}  // namespace engine
