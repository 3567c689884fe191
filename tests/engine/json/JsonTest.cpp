#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/OrderedMap.h"
#include "engine/core/OrderedSet.h"
#include "engine/json/Json.h"
#include "engine/json/Node.h"
#include "engine/json/Writer.h"

using namespace engine::json;

namespace {

// The values are single bits, so they can be combined: Wood with Rock is 1 + 4 = 5, which has no
// name of its own.
enum class Kind { None = 0, Wood = 1, Metal = 2, Rock = 4 };
constexpr EnumEntry<Kind> KindNames[] = {
    {"None", Kind::None}, {"Wood", Kind::Wood}, {"Metal", Kind::Metal}, {"Rock", Kind::Rock}};
// The argument only selects the overload by its type; its value is not read. Standing in the same
// namespace as Kind lets argument-dependent lookup find the function from a template elsewhere.
[[maybe_unused]] std::span<const EnumEntry<Kind>> JsonEnumNames(Kind) {
    return KindNames;
}
[[maybe_unused]] constexpr bool JsonEnumIsFlags(Kind) {
    return true;
}

// EXPECT_TRUE does not stop the test, so a failed parse gives an empty Tree here rather than a
// read of an empty optional.
Tree ParseOk(std::string_view text) {
    auto result = Parse(text);
    EXPECT_TRUE(result.Value) << result.Error;
    return result.Value.value_or(Tree());
}

} // namespace

TEST(JsonFloatFormat, RoundTripGeneralForm) {
    struct Case {
        float Value;
        const char* Text;
    };
    // The large rows fit a rule where the exponent form begins once the exponent reaches the
    // number of digits in use. 1e7 reads back from seven digits and its exponent is 7, so it
    // becomes 1E+07; 12345678 needs nine, and 7 is below that, so it stays plain.
    const Case cases[] = {
        {3.0f, "3.0"},
        {0.5f, "0.5"},
        {0.1f, "0.1"},
        {12345678.0f, "12345678.0"}, // seven digits do not read back, nine do
        {1e7f, "1E+07"},
        {1e10f, "1E+10"},
        {1.00000012f, "1.00000012"},
        {FLT_MAX, "3.40282347E+38"},
        {-2.5f, "-2.5"},
        {1e-5f, "0.00001"}, // exponent notation only below -5
        {1.5e-6f, "1.5E-06"},
        {123456.7f, "123456.7"},
        {0.0f, "0.0"},
    };
    for (const auto& c : cases) {
        std::string text = FormatFloat(c.Value);
        EXPECT_EQ(text, c.Text) << "value " << c.Value;
        float back = std::strtof(text.c_str(), nullptr);
        // Compared exactly, since the text must give back the same float and not merely a near
        // one.
        EXPECT_EQ(back, c.Value) << text;
    }
}

TEST(JsonFloatFormat, DoublesKeepTheirValue) {
    // Chosen for hard cases: -4.9e-324 is the smallest step below zero, 0.30000000000000004 needs
    // 17 digits, and the 18-digit whole number is beyond the range where a double holds every
    // integer.
    const double values[] = {0.1, 1.0 / 3.0,          1e300, -4.9e-324, 123456789012345678.0,
                             3.0, 0.30000000000000004};
    for (double value : values) {
        std::string text = FormatDouble(value);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
    // A whole number keeps its ".0", which marks it as a floating value when read again.
    EXPECT_EQ(FormatDouble(3.0), "3.0");
    EXPECT_EQ(FormatDouble(1e20), "1E+20");
    EXPECT_EQ(FormatDouble(12.5), "12.5");
}

TEST(JsonWriter, NonFiniteNumbersAreNeverWritten) {
    Writer writer;
    writer.BeginArray();
    // JSON has no form for these values. NaN becomes 0.0 and an infinity becomes the largest
    // finite value of its own type and sign, so the text still parses; the count is how a caller
    // learns of the replacement.
    writer.Float(std::numeric_limits<float>::quiet_NaN());
    writer.Float(std::numeric_limits<float>::infinity());
    writer.Double(-std::numeric_limits<double>::infinity());
    writer.EndArray();
    EXPECT_EQ(writer.Text(), "[0.0,3.40282347E+38,-1.7976931348623157E+308]");
    EXPECT_EQ(writer.NonFiniteCount(), 3);
    EXPECT_TRUE(Parse(writer.Text()).Value);
}

TEST(JsonWriter, CompactAndIndentedLayouts) {
    // Both layouts get the same calls, so the two expected texts may differ in white space only.
    auto write = [](Layout layout) {
        Writer writer(layout);
        writer.BeginObject();
        writer.Member("a", 1);
        writer.Key("empty");
        // An empty array or object stays on one line even when indented.
        writer.BeginArray();
        writer.EndArray();
        writer.Key("none");
        writer.BeginObject();
        writer.EndObject();
        writer.Key("list");
        writer.BeginArray();
        writer.Value(2.0f);
        writer.BeginObject();
        writer.Member("s", std::string("q\"\n\x01"));
        writer.EndObject();
        writer.EndArray();
        writer.Member("b", false);
        writer.EndObject();
        return writer.Take();
    };
    EXPECT_EQ(write(Layout::Compact),
              R"({"a":1,"empty":[],"none":{},"list":[2.0,{"s":"q\"\n\u0001"}],"b":false})");
    EXPECT_EQ(write(Layout::Indented), "{\n"
                                       "  \"a\": 1,\n"
                                       "  \"empty\": [],\n"
                                       "  \"none\": {},\n"
                                       "  \"list\": [\n"
                                       "    2.0,\n"
                                       "    {\n"
                                       "      \"s\": \"q\\\"\\n\\u0001\"\n"
                                       "    }\n"
                                       "  ],\n"
                                       "  \"b\": false\n"
                                       "}");
}

TEST(JsonWriter, TreeIsWrittenBackAsRead) {
    // 18446744073709551615 is the largest unsigned 64-bit value and would not fit a signed one.
    // 3.0 must not turn into 3, and "b" must stay ahead of "a". The escaped letter comes back as
    // plain UTF-8, because the writer does not escape it.
    const std::string text = R"({"b":[1,-2,18446744073709551615,0.1,3.0,"x\u00e9"],"a":{"z":null,"y":true}})";
    Writer writer;
    writer.Value(ParseOk(text));
    EXPECT_EQ(writer.Text(), R"({"b":[1,-2,18446744073709551615,0.1,3.0,"xé"],"a":{"z":null,"y":true}})");
}

TEST(JsonParse, BadInputIsReportedNotThrown) {
    EXPECT_FALSE(Parse("").Value);
    EXPECT_FALSE(Parse("{\"a\":").Value);
    EXPECT_FALSE(Parse("{\"a\":NaN}").Value);
    // Invalid UTF-8 reads as U+FFFD, and a byte-order mark is skipped.
    auto invalid = Parse("\xEF\xBB\xBF[\"a\xFF\xC0z\"]");
    ASSERT_TRUE(invalid.Value) << invalid.Error;
    // Each bad byte is replaced by itself, so FF and C0 give two U+FFFD.
    EXPECT_EQ((*invalid.Value)[0].get<std::string>(), "a\xEF\xBF\xBD\xEF\xBF\xBDz");
    Writer writer;
    // The first two bytes of a three-byte character: again one replacement for each byte, not one
    // for the cut-off whole.
    writer.String("\xE2\x82");
    EXPECT_EQ(writer.Text(), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

// A tree within the limit is copied and written back whole; anything deeper is refused by name, however
// deep, so nothing that walks a parsed tree can run out of stack.
TEST(JsonParse, NestingDeeperThanTheLimitIsRefused) {
    auto arrays = [](int depth) {
        return std::string(depth, '[') + std::string(depth, ']');
    };
    // The 1 in the middle adds no level: with MaxDepth objects around it the text is still
    // accepted.
    auto objects = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += "{\"a\":";
        }
        return text + "1" + std::string(depth, '}');
    };
    struct Case {
        std::string Text;
        bool Reads;
    };
    // In the sixth case the outer array adds a level to arrays(MaxDepth), one too many, and the
    // shallow sibling after it does not make up for that.
    const Case cases[] = {
        {arrays(MaxDepth), true},
        {objects(MaxDepth), true},
        {arrays(MaxDepth + 1), false},
        {objects(MaxDepth + 1), false},
        {arrays(40000), false},
        {"[" + arrays(MaxDepth) + "," + arrays(1) + "]", false},
        // Brackets inside strings are text, escaped quotes included.
        {"[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", true},
    };
    for (const Case& test : cases) {
        // Cut short because the longest text is 80000 characters.
        SCOPED_TRACE(test.Text.substr(0, 40));
        auto parsed = Parse(test.Text);
        // Has to stop the test on a mismatch, as the next step reads the value.
        ASSERT_EQ(parsed.Value.has_value(), test.Reads) << parsed.Error;
        if (test.Reads) {
            Tree copy = *parsed.Value;
            Writer writer;
            writer.Value(copy);
            // The cases hold no white space, so the default compact output must equal the input
            // exactly.
            EXPECT_EQ(writer.Text(), test.Text);
        } else {
            EXPECT_NE(parsed.Error.find("nested deeper than " + std::to_string(MaxDepth) + " levels"),
                      std::string::npos)
                << parsed.Error;
        }
    }
}

// A name given twice in one object keeps the place where it first stood and takes the value it was
// given last; in long objects too, which are looked up differently from short ones.
TEST(JsonParse, ARepeatedNameKeepsItsFirstPlaceAndTakesTheLastValue) {
    std::string members;
    for (int i = 0; i < 3000; ++i) {
        members += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":" + std::to_string(i);
    }
    std::string longWritten = "{" + members + R"(,"new":1})";
    for (auto [from, to] : {std::pair{R"("m0":0,)", R"("m0":[],)"},
                            {R"("m7":7,)", R"("m7":"late",)"},
                            {R"("m2999":2999)", R"("m2999":null)"}}) {
        longWritten.replace(longWritten.find(from), std::string_view(from).size(), to);
    }
    struct Case {
        std::string Text;
        std::string Written;
    };
    const Case cases[] = {
        {R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        {R"({"a":1,"a":2,"a":3})", R"({"a":3})"},
        {R"({"a":{"x":1,"y":2},"b":0,"a":[7]})", R"({"a":[7],"b":0})"},
        {R"({"a":{"x":1,"x":{"y":1,"y":2}},"b":{"a":5}})", R"({"a":{"x":{"y":2}},"b":{"a":5}})"},
        {R"([{"k":1,"k":2},{"k":3}])", R"([{"k":2},{"k":3}])"},
        {R"({"":1,"\u0061":2,"a":3,"":4})", R"({"":4,"a":3})"},
        {R"({"A":1,"a":2,"A":3})", R"({"A":3,"a":2})"}, // names are matched exactly
        {"{" + members + R"(,"m7":"late","m2999":null,"new":1,"m0":[]})", longWritten},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Text.substr(0, 60));
        Writer writer;
        writer.Value(ParseOk(test.Text));
        EXPECT_EQ(writer.Text(), test.Written);
    }
}

TEST(JsonNode, CheckedConversions) {
    Tree tree = ParseOk(R"({"i":5,"f":5.0,"half":5.5,"big":3000000000,"text":" 12 ","word":"abc","arr":[1],
        "fl":"2.5","huge":3.4028236e38,"fmax":3.40282347E+38,"b":"TRUE","n":null,"kind":"wood, rock","kindNum":2,"kindBad":"Stone"})");
    Node root(tree);
    // Dereferences the lookup at once, so the name has to be in the tree above.
    auto member = [&](const char* name) {
        return *root.Member(name);
    };
    EXPECT_EQ(member("i").As<int32_t>(), 5);
    EXPECT_EQ(member("f").As<int32_t>(), 5);
    EXPECT_EQ(member("text").As<int32_t>(), 12);
    // 3000000000 is above the int32_t limit of 2147483647, so the same member fails as an int32_t
    // below.
    EXPECT_EQ(member("big").As<int64_t>(), 3000000000);
    EXPECT_FLOAT_EQ(member("fl").As<float>(), 2.5f);
    EXPECT_EQ(member("fmax").As<float>(), FLT_MAX); // the written form of the largest float reads back
    EXPECT_TRUE(member("b").As<bool>());
    // Null reads as an empty string but is refused as a number further down.
    EXPECT_EQ(member("n").As<std::string>(), "");
    EXPECT_EQ(member("i").As<std::string>(), "5");
    // Names are split at the comma, spaces and case are ignored, and the bits are joined: 1 | 4 =
    // 5.
    EXPECT_EQ(member("kind").As<Kind>(), static_cast<Kind>(5));
    EXPECT_EQ(member("kindNum").As<Kind>(), Kind::Metal);

    // True only if the conversion threw ConversionError, whose path must name the member, such as
    // "$.half". Other exceptions pass through and fail the test.
    auto fails = [&](auto convert, const char* name) {
        try {
            convert(member(name));
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.Path(), std::string("$.") + name);
            return true;
        }
        return false;
    };
    auto asInt = [](const Node& node) {
        return node.As<int32_t>();
    };
    EXPECT_TRUE(fails(asInt, "half"));
    EXPECT_TRUE(fails(asInt, "big"));
    EXPECT_TRUE(fails(asInt, "word"));
    EXPECT_TRUE(fails(asInt, "arr"));
    EXPECT_TRUE(fails(asInt, "n"));
    // Values are rounded to float before the range counts. 3.4028236e38 is past the midpoint
    // between FLT_MAX and 2^128, about 3.40282357e38, so no finite float is left for it;
    // 3.40282347E+38 is also slightly above FLT_MAX but rounds down to it.
    EXPECT_TRUE(fails([](const Node& node) { return node.As<float>(); }, "huge"));
    EXPECT_TRUE(fails([](const Node& node) { return node.As<bool>(); }, "word"));
    EXPECT_TRUE(fails([](const Node& node) { return node.As<std::string>(); }, "arr"));
    EXPECT_TRUE(fails([](const Node& node) { return node.As<Kind>(); }, "kindBad"));
}

TEST(JsonNode, MemberNamesMatchExactlyThenIgnoringCase) {
    Tree tree = ParseOk(R"({"coins":1,"Coins":2,"POPULATION":3,"list":[{"x":[0,{"deep":"y"}]}]})");
    Node root(tree);
    EXPECT_EQ(root.Member("Coins")->As<int>(), 2);
    EXPECT_EQ(root.Member("coins")->As<int>(), 1);
    EXPECT_EQ(root.Member("Population")->As<int>(), 3);
    EXPECT_FALSE(root.Member("Missing"));
    // Asked for as "Deep", yet the path shows "deep", the spelling in the document.
    Node deep = *root.Member("list")->Elements()[0].Member("x")->Elements()[1].Member("Deep");
    EXPECT_EQ(deep.Path(), "$.list[0].x[1].deep");
    // The node is a string. Asking it for a member throws, whereas a name missing from an object
    // gives an empty result.
    EXPECT_THROW(deep.Member("a"), ConversionError);
}

TEST(OrderedCollections, KeepInsertionOrder) {
    engine::OrderedMap<std::string, int> map;
    map.Set("c", 1);
    map.Set("a", 2);
    map["b"] = 3;
    map.Set("c", 4); // replaced in place
    EXPECT_FALSE(map.TryAdd("a", 9));
    map.Remove("a");
    // Removing a key gives up its place, so "a" returns at the end, after "b".
    map.Set("a", 5);
    std::string order;
    for (const auto& [key, value] : map) {
        order += key + std::to_string(value);
    }
    EXPECT_EQ(order, "c4b3a5");
    EXPECT_EQ(map.At("b"), 3);
    EXPECT_EQ(map.Find("x"), nullptr);

    // The second 5 is dropped, leaving 5, 1, 3; taking 5 out and adding it again moves it last.
    engine::OrderedSet<int> set{5, 1, 5, 3};
    EXPECT_FALSE(set.Add(1));
    set.Remove(5);
    set.Add(5);
    EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{1, 3, 5}));
    EXPECT_TRUE(set.Contains(3));
}
