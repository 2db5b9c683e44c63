/*
 * Looks up terminal texts through gettext. initMessages records the domain name only once the
 * catalogue folder was found and the locale could be set; tr reads that name, so until then, and
 * in a browser build, it hands back the msgid itself.
 */
#include "engine/platform/messages.h"

#ifndef __EMSCRIPTEN__
#include <libintl.h>
#include <locale.h>
#endif

#include <system_error>

namespace engine {

#ifndef __EMSCRIPTEN__
namespace {

std::string& domainName() {
    static std::string name;
    return name;
}

}  // namespace
#endif

void initMessages(const std::string& domain, const std::filesystem::path& exe) {
#ifdef __EMSCRIPTEN__
    (void)domain;
    (void)exe;
#else
    if (exe.empty()) return;
    std::error_code ec;
    const auto folder = (exe.parent_path() / ".." / "share" / "locale").lexically_normal();
    if (!std::filesystem::is_directory(folder, ec)) return;
    if (!setlocale(LC_MESSAGES, "")) return;
    bindtextdomain(domain.c_str(), folder.c_str());
    // The catalogues are UTF-8 and so is every terminal the game is started from today.
    bind_textdomain_codeset(domain.c_str(), "UTF-8");
    domainName() = domain;
#endif
}

const char* tr(const char* msgid) {
#ifdef __EMSCRIPTEN__
    return msgid;
#else
    return domainName().empty() ? msgid : dgettext(domainName().c_str(), msgid);
#endif
}

std::string trFormat(const char* msgid, std::initializer_list<std::string_view> args) {
    std::string text = tr(msgid);
    std::size_t at = 0;
    // The search resumes after the inserted text, so a "%s" inside an argument stays: "%s: %s"
    // with "a%s" and "b" gives "a%s: b". Surplus arguments are dropped.
    for (std::string_view arg : args) {
        at = text.find("%s", at);
        if (at == std::string::npos) break;
        text.replace(at, 2, arg);
        at += arg.size();
    }
    return text;
}

}  // namespace engine
