// SPDX-License-Identifier: GPL-3.0-or-later
// The folders under src/ are layers: a file may include from its own folder and from the layers
// below it, never from a layer above it nor from another folder of its own layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom up. Folders on one line are peers, which know nothing of each other.
const std::vector<std::vector<std::string>> layers = {
    {"base"},
    {"drill"},
    {"drill/kana"},
    {"drill/poems"},
    {"drill/sets", "drill/match"},
    {"drill/field"},
    {"drill/engine"},
    {"drill/session"},
    {"drill/results"},
    {"store", "sound", "activation"},
    {"voice"},
    {"history"},
    {"stats"},
    {"window/controls", "window/boxes"},
    {"window/panels", "window/system"},
    {"window/settings"},
    {"window/results"},
    {"window/kimariji", "window/field"},
    {"window"},
};

// A folder holds at most this many units (a .cpp with its .h, or a lone .h).
constexpr std::size_t maxUnitsPerFolder = 20;

// The place counted from the bottom, with peers sharing a number: base gives 0, drill/sets and
// drill/match both give 4. The whole name is compared, so a folder inside a listed one needs an
// entry of its own.
std::optional<std::size_t> layerOf(const std::string &folder)
{
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (std::ranges::find(layers[i], folder) != layers[i].end())
            return i;
    return std::nullopt;
}

/// Why `from` may not include a file of `to`, or nothing when it may.
std::optional<std::string> refusal(const std::string &from, const std::string &to)
{
    // Comes before the lookup, so a folder missing from the layers may still include its own
    // files; the test of the folders catches it instead.
    if (from == to)
        return std::nullopt;
    const auto fromLayer = layerOf(from);
    const auto toLayer = layerOf(to);
    // Both places must be known before they are compared below. The including folder is looked at
    // first, so it is the one named when neither has a place.
    if (!fromLayer)
        return "the folder " + from + " has no place in the layers";
    if (!toLayer)
        return "the folder " + to + " has no place in the layers";
    if (*toLayer > *fromLayer)
        return "it runs up from " + from + " to " + to;
    if (*toLayer == *fromLayer)
        return "it runs across from " + from + " to its peer " + to;
    return std::nullopt;
}

/// Each refused include of `text`, the file `path` (relative to src/), as "path:line: why".
std::vector<std::string> refusedIncludes(const std::string &path, std::istream &text)
{
    // Bound to the start of the line, so an include behind // is passed over, as are those in
    // angle brackets. Spaces around the # are allowed. Static, since building a regex for every
    // file would be slow.
    static const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
    // The generic form has forward slashes on Windows too, as the names in the layers do.
    const std::string from = fs::path(path).parent_path().generic_string();
    std::vector<std::string> refused;
    std::string line;
    // The number goes up for skipped lines as well, so it is the line an editor shows.
    for (int number = 1; std::getline(text, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, include))
            continue;
        // The folder is taken from the include as written and is not looked up on disk, so paths
        // are read as relative to src/.
        const std::string to = fs::path(match[1].str()).parent_path().generic_string();
        // Includes without a folder are the build's own files (generated tables, moc output).
        if (to.empty())
            continue;
        if (const auto why = refusal(from, to))
            refused.push_back(path + ":" + std::to_string(number) + ": #include \"" +
                              match[1].str() + "\": " + *why);
    }
    return refused;
}

// The whole name is tested because the extension of a .cpp.in file would be just .in.
bool isSource(const fs::path &file)
{
    const std::string name = file.filename().string();
    return name.ends_with(".h") || name.ends_with(".cpp") || name.ends_with(".cpp.in");
}

const fs::path sourceRoot = fs::path(MIROKASA_SOURCE_DIR) / "src";

std::vector<fs::path> sourceFiles()
{
    std::vector<fs::path> files;
    for (const auto &entry : fs::recursive_directory_iterator(sourceRoot))
        if (entry.is_regular_file() && isSource(entry.path()))
            files.push_back(entry.path());
    // A directory walk has no promised order; sorting keeps the reports the same from run to run.
    std::ranges::sort(files);
    return files;
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const auto &line : lines)
        text += line + "\n";
    return text;
}

TEST(LayeringTest, EveryIncludeUnderSrcRunsDownTheLayers)
{
    std::vector<std::string> refused;
    std::size_t files = 0;
    for (const auto &file : sourceFiles()) {
        std::ifstream text(file);
        // A file that did not open would read as one without includes and pass unnoticed.
        ASSERT_TRUE(text) << file;
        const auto more = refusedIncludes(fs::relative(file, sourceRoot).generic_string(), text);
        // Gathered over all files before anything fails, so one run lists every refused include.
        refused.insert(refused.end(), more.begin(), more.end());
        ++files;
    }
    // Guards against an empty pass: if the walk or the filter found next to nothing, nothing would
    // be refused either.
    EXPECT_GT(files, 100u);
    EXPECT_TRUE(refused.empty()) << joined(refused);
}

TEST(LayeringTest, EveryFolderWithSourcesHasAPlaceAndAtMostTwentyUnits)
{
    std::map<std::string, std::set<std::string>> units;
    for (const auto &file : sourceFiles()) {
        const fs::path relative = fs::relative(file, sourceRoot);
        std::string stem = relative.filename().string();
        // Cut at the first dot, so x.h, x.cpp and x.cpp.in share one stem.
        stem = stem.substr(0, stem.find('.'));
        // The four letters of _win are dropped, so x_win.cpp counts with x.cpp. Since the stems go
        // into a set, x.h, x.cpp and x_win.cpp make one unit.
        if (stem.ends_with("_win"))
            stem.resize(stem.size() - 4);
        // A source lying directly in src/ gets an empty folder name, which has no place in the
        // layers and so fails below.
        units[relative.parent_path().generic_string()].insert(stem);
    }
    for (const auto &[folder, names] : units) {
        EXPECT_TRUE(layerOf(folder)) << folder << " has no place in the layers";
        // Twenty units still pass; the twenty-first fails.
        EXPECT_LE(names.size(), maxUnitsPerFolder) << folder;
    }
}

// Tries the check on short texts with known answers, so a check that refused nothing would not go
// unseen in the test over the real files.
TEST(LayeringTest, IncludesUpOrAcrossTheLayersAreNamedWithFileAndLine)
{
    struct Case
    {
        const char *path;
        const char *text;
        std::vector<std::string> refused;
    };
    const Case cases[] = {
        {"drill/kana/chikan.cpp", "#include \"drill/mode.h\"\n#include \"base/facts.h\"\n", {}},
        {"drill/kana/chikan.cpp",
         "// the kana\n#include \"drill/kana/chikan.h\"\n#include \"window/form1.h\"\n",
         {"drill/kana/chikan.cpp:3: #include \"window/form1.h\": it runs up from drill/kana "
          "to window"}},
        {"drill/match/matchdeal.cpp",
         "  #  include \"drill/sets/drillset.h\"\n",
         {"drill/match/matchdeal.cpp:1: #include \"drill/sets/drillset.h\": it runs across "
          "from drill/match to its peer drill/sets"}},
        {"base/facts.h",
         "#include \"drill/mode.h\"\n#include <QString>\n#include \"moc_x.cpp\"\n",
         {"base/facts.h:1: #include \"drill/mode.h\": it runs up from base to drill"}},
        {"drill/newfolder/x.cpp",
         "#include \"base/facts.h\"\n",
         {"drill/newfolder/x.cpp:1: #include \"base/facts.h\": the folder drill/newfolder has "
          "no place in the layers"}},
    };
    for (const Case &c : cases) {
        std::istringstream text(c.text);
        // The whole list is compared, so a refusal too many fails as well as one that is missing
        // or worded otherwise.
        EXPECT_EQ(refusedIncludes(c.path, text), c.refused) << c.path << "\n" << c.text;
    }
}

} // namespace
