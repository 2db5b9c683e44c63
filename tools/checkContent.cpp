// Checks the word lists and screen texts of a resource folder and prints the counts.
// Usage: check_content [RESOURCE_FOLDER]   (the folder that holds data/)
#include <cstdio>
#include <fstream>
#include <sstream>

#include "rules/contentCheck.h"

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : ".";
    const hangman::TextReader reader =
        [&root](const std::string& path) -> std::optional<std::string> {
        std::ifstream in(root + "/" + path, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const hangman::ContentReport report = hangman::checkContent(reader);
    int total = 0;
    for (const auto& c : report.counts) {
        std::printf("%s: %d categories, %d words\n", c.code.c_str(), c.categories, c.words);
        total += c.words;
    }
    std::printf("total: %d words\n", total);
    for (const auto& p : report.problems) std::fprintf(stderr, "problem: %s\n", p.c_str());
    if (!report.ok()) {
        std::fprintf(stderr, "%zu problem(s) found\n", report.problems.size());
        return 1;
    }
    std::printf("content OK\n");
    return 0;
}
