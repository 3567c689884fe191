// The linear reader against the library's own ordered parse (nlohmann::ordered_json::parse, which
// Parse used before): the same tree, value type and member order included, and the same message for
// bad text, over the real content files and hand-made edge cases.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/TextFile.h"
#include "engine/json/Json.h"
#include "engine/json/OrderedParse.h"

using engine::json::Tree;

namespace {

// Empty when the trees are the same (types, values to the bit, member names and order); else where
// they first differ.
std::string Difference(const Tree& a, const Tree& b, const std::string& path = "$") {
    if (a.type() != b.type()) {
        return path + ": " + a.type_name() + " against " + b.type_name();
    }
    switch (a.type()) {
    case Tree::value_t::object: {
        if (a.size() != b.size()) {
            return path + ": " + std::to_string(a.size()) + " members against " + std::to_string(b.size());
        }
        for (auto i = a.items().begin(), j = b.items().begin(); i != a.items().end(); ++i, ++j) {
            if (i.key() != j.key()) {
                return path + ": member \"" + i.key() + "\" against \"" + j.key() + "\"";
            }
            if (auto inner = Difference(i.value(), j.value(), path + "." + i.key()); !inner.empty()) {
                return inner;
            }
        }
        return "";
    }
    case Tree::value_t::array: {
        if (a.size() != b.size()) {
            return path + ": " + std::to_string(a.size()) + " elements against " + std::to_string(b.size());
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (auto inner = Difference(a[i], b[i], path + "[" + std::to_string(i) + "]"); !inner.empty()) {
                return inner;
            }
        }
        return "";
    }
    case Tree::value_t::number_float:
        return std::bit_cast<std::uint64_t>(a.get<double>()) == std::bit_cast<std::uint64_t>(b.get<double>())
                   ? ""
                   : path + ": " + a.dump() + " against " + b.dump();
    default:
        return a == b ? "" : path + ": " + a.dump() + " against " + b.dump();
    }
}

// What Parse gave before it read linearly: the library's ordered parse of the decoded text.
engine::json::ParseResult LibraryParse(std::string_view text) {
    engine::json::ParseResult result;
    try {
        result.Value = Tree::parse(engine::TextFile::Decode(text));
    } catch (const Tree::exception& error) {
        result.Error = error.what();
    }
    return result;
}

void ExpectSameAsLibrary(std::string_view text) {
    const auto expected = LibraryParse(text);
    const auto actual = engine::json::Parse(text);
    ASSERT_EQ(actual.Value.has_value(), expected.Value.has_value()) << actual.Error << expected.Error;
    EXPECT_EQ(actual.Error, expected.Error);
    if (expected.Value) {
        EXPECT_EQ(Difference(*actual.Value, *expected.Value), "");
    }
}

std::filesystem::path SourceDir() {
    const char* source = std::getenv("STONEQUAY_SOURCE_DIR");
    return source ? source : ".";
}

std::string Read(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// An object of `count` members with names drawn from `names` distinct ones (so many repeat), values
// of every kind, some of them objects of the same form one level down.
std::string RandomObject(std::mt19937& random, int count, int names, int depth) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        text += (i ? ",\"n" : "\"n") + std::to_string(random() % names) + "\":";
        switch (random() % 6) {
        case 0:
            text += depth > 0 ? RandomObject(random, static_cast<int>(random() % 40), 20, depth - 1) : "{}";
            break;
        case 1:
            text += "[" + std::to_string(random()) + ",-" + std::to_string(random()) + ",{\"x\":1,\"x\":2}]";
            break;
        case 2:
            text += std::to_string(random() % 1000) + "." + std::to_string(random() % 1000) + "e-3";
            break;
        case 3:
            text += "\"text " + std::to_string(random()) + "\"";
            break;
        case 4:
            text += random() % 2 ? "true" : "null";
            break;
        default:
            text += "-0";
            break;
        }
    }
    return text + "}";
}

} // namespace

TEST(OrderedParse, RealContentFilesReadAsTheLibraryReadsThem) {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"content", "tests/fixtures", "bench"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceDir() / folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                files.push_back(entry.path());
            }
        }
    }
    ASSERT_FALSE(files.empty()) << "no content found under " << SourceDir();
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        ExpectSameAsLibrary(Read(file));
    }
}

TEST(OrderedParse, EdgeCasesReadAsTheLibraryReadsThem) {
    // As deep as Parse allows (deeper is refused before the library sees it).
    const std::string deepest = std::string(engine::json::MaxDepth - 2, '[') + R"({"a":1,"a":[2]})" +
                                std::string(engine::json::MaxDepth - 2, ']');
    const std::string cases[] = {
        // Repeated names, nesting, empty containers.
        R"({"a":1,"b":{"a":2,"a":{"c":[]}},"a":{"d":{}},"b":null})",
        R"([{},[],{"":""},[[[{"x":[{"x":1,"x":2}]}]]]])",
        deepest,
        // Escapes and text.
        R"({"\u00e9t\u00E9":"\ud83d\ude00","\"\\\/\b\f\n\r\t":"\u0000x","é":"é","\u00e9":1})",
        "{\"tab\tin\":1}",
        "\xEF\xBB\xBF{\"bom\":\"a\xFF\xC0z\"}",
        // Numbers.
        R"([0,-0,0.0,-0.0,1,-1,1e2,1E+2,1e-2,-1.5E-3,123.456e-7,0.1,1e-400,5e-324,1.7976931348623157e308])",
        R"([9223372036854775807,9223372036854775808,-9223372036854775808,-9223372036854775809])",
        R"([18446744073709551615,18446744073709551616,100000000000000000000000000000])",
        // Top-level scalars and white space.
        " \n\t\r 42 \n",
        "\"only text\"",
        "null",
        "-0",
        // Bad text: the library's message, word for word.
        "",
        "   ",
        "{",
        R"({"a"})",
        R"({"a":1,})",
        "[1,]",
        "[1 2]",
        R"({"a":1}x)",
        "tru",
        "1e400",
        "-1e400",
        "01",
        "1.",
        "-",
        R"("\ud800")",
        R"("\udc00x")",
        R"("\u12")",
        R"("\x")",
        "\"a\x01\"",
        "\"open",
        "{1:2}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        ExpectSameAsLibrary(text);
    }
}

// Long objects with many repeated names, nested: past the point where names are looked up by hash.
TEST(OrderedParse, LongObjectsWithRepeatedNamesReadAsTheLibraryReadsThem) {
    std::mt19937 random(19);
    for (const auto& [count, names] : {std::pair{3000, 2500}, {3000, 40}, {200, 9}, {9, 8}, {8, 8}}) {
        SCOPED_TRACE(std::to_string(count) + " members of " + std::to_string(names) + " names");
        ExpectSameAsLibrary(RandomObject(random, count, names, 2));
    }
}

// The header's own entry, as the engine core's preferences use it: the text taken as it is, its
// nesting limited as Parse limits it.
TEST(OrderedParse, ParseOrderedTakesTheTextAsItIsAndLimitsItsNesting) {
    for (const std::string text : {R"({"b":1,"a":2,"b":3})", "[1,", "\xEF\xBB\xBF{}"}) {
        SCOPED_TRACE(text);
        Tree tree;
        std::string error;
        const bool read = engine::json::ParseOrdered(text, tree, error);
        auto expected = Tree::parse(text, nullptr, false);
        ASSERT_EQ(read, !expected.is_discarded()) << error;
        if (read) {
            EXPECT_EQ(Difference(tree, expected), "");
        } else {
            EXPECT_TRUE(tree.is_null());
            EXPECT_NE(error.find("parse error"), std::string::npos) << error;
        }
    }
    Tree tree;
    std::string error;
    const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(engine::json::ParseOrdered(deep, tree, error));
    EXPECT_EQ(error, "the document is nested deeper than 256 levels (at byte 260)");
    EXPECT_TRUE(tree.is_null());
}
