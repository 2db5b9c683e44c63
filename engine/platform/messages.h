#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Lines for the person at the terminal (--help, the reasons a start fails) in their
// language, through gettext: only the messages' locale is taken from the environment, so
// numbers, sorting and character classes stay those of the C locale everywhere else.
// The catalogues are <exe dir>/../share/locale/LANG/LC_MESSAGES/<domain>.mo, the same
// path in an install and in the build tree. Without them (or in the browser) texts stay
// as written.
void initMessages(const std::string& domain, const std::filesystem::path& exe);

// The translation of msgid in the domain given to initMessages, or msgid itself.
const char* tr(const char* msgid);

// tr(msgid) with each "%s" replaced by the next of args, in order (a translation may not
// reorder them).
std::string trFormat(const char* msgid, std::initializer_list<std::string_view> args);

}  // namespace engine
