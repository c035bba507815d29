/*
 * Checks the MessagePack codec from three sides: values encoded and decoded again, exact bytes
 * written by hand, and nlohmann's own reader and writer as a second opinion. Mapping order is part
 * of what must survive, so the sample day has its keys out of order and several tests look at the
 * sequence of keys as well as the values. The rest feeds the decoder input it must refuse, or
 * input right at its nesting limit, which it must still read.
 */
#include "common/value.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using value_codec::decode_value;
using value_codec::encode_value;

namespace {

// Takes ints so that bytes above 0x7f need no cast at the call. Appending one at a time keeps zero
// bytes, where a string built from a plain literal would end at the first.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

Value sample_day() {
    Value day = Value::object();
    // Keys inserted out of sorted order: the order must survive.
    for (const char* stamp : {"23:59:10", "00:00:10", "12:30:10"}) {
        Value record = Value::object();
        record["path"] = "C:\\Program Files\\アプリ\\app.exe";
        record["exe"] = "app.exe";
        record["title"] = std::string("タイトル, with comma ") + stamp;
        record["timespan"] = 60;
        day[stamp] = record;
    }
    return day;
}

}  // namespace

TEST(ValueCodec, EveryShapeRoundTripsWithMappingOrder) {
    // Several values sit where MessagePack changes its form: 127 fits in one byte and 128 does
    // not, -33 is just past the one-byte negatives, and 70000 characters need a 32-bit length.
    const std::vector<Value> values = {
        "", "テキスト", std::string(70000, 'x'), 0, 127, 128, -1, -33, 65536, INT64_MIN, INT64_MAX,
        0.5, -2.25, 1e300, 3.14159, Value::array(), Value::array({1, "a", 2.5}),
        Value::object(), sample_day(),
        Value::array({Value::array({0, "exe", "name"}), Value::array({3, "word", "表示名"})}),
        Value::object({{"suggest_app", {"- -ALL DATA- -"}}, {"suggest", Value::array()}}),
    };
    for (const auto& v : values) {
        const auto back = decode_value(encode_value(v));
        ASSERT_TRUE(back.has_value()) << v.dump();
        EXPECT_EQ(*back, v) << v.dump();
        // The keys are compared as lists of their own, so the order is checked whatever == makes
        // of two mappings with the same pairs in different places.
        if (v.is_object()) {
            std::vector<std::string> a, b;
            for (const auto& [k, _] : v.items()) a.push_back(k);
            for (const auto& [k, _] : back->items()) b.push_back(k);
            EXPECT_EQ(a, b);
        }
    }
}

TEST(ValueCodec, ByteFormIsStandardMessagePack) {
    Value v = Value::object();
    v["b"] = 1;
    v["a"] = Value::array({0.5, "x", -1});
    // fixmap(2) "b" 1 "a" fixarray(3) float64(0.5) "x" -1: a decimal stays 64-bit even
    // where 32 bits would hold it exactly.
    const auto expected = bytes({0x82, 0xa1, 'b', 0x01, 0xa1, 'a', 0x93, 0xcb, 0x3f, 0xe0, 0, 0, 0, 0, 0, 0,
                                 0xa1, 'x', 0xff});
    EXPECT_EQ(encode_value(v), expected);
}

TEST(ValueCodec, NlohmannReadsOursAndWeReadNlohmanns) {
    const Value day = sample_day();
    const std::string ours = encode_value(day);
    const Value theirs_read = Value::from_msgpack(ours);
    EXPECT_EQ(theirs_read, day);
    // The first key inserted is also the last in sorted order, so a reader that sorted would show
    // "00:00:10" here.
    EXPECT_EQ(theirs_read.begin().key(), "23:59:10");

    const auto theirs = Value::to_msgpack(day);
    const auto ours_read = decode_value(std::string(theirs.begin(), theirs.end()));
    ASSERT_TRUE(ours_read);
    EXPECT_EQ(*ours_read, day);
    EXPECT_EQ(ours_read->begin().key(), "23:59:10");
}

TEST(ValueCodec, DuplicateKeyKeepsFirstPlaceAndLastValue) {
    // fixmap(3): "x"->1, "y"->2, "x"->3
    const auto b = bytes({0x83, 0xa1, 'x', 1, 0xa1, 'y', 2, 0xa1, 'x', 3});
    const auto v = decode_value(b);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->dump(), R"({"x":3,"y":2})");
}

TEST(ValueCodec, LargeMapsKeepOrderAndTreatRepeatedKeysAlike) {
    // Maps of up to 16 keys and larger ones are read by different paths.
    for (const int keys : {16, 17, 2000}) {
        // map16: "k0".."k{n-1}" -> 0..n-1, then "k1" again -> 9999 and "k0" again -> 7777.
        std::string b = "\xde";
        // The pair count goes high byte first and includes the two repeats: 2000 keys give 2002,
        // written as 07 D2.
        b += static_cast<char>(((keys + 2) >> 8) & 0xFF);
        b += static_cast<char>((keys + 2) & 0xFF);
        const auto put = [&](const std::string& k, const Value& item) {
            // This one-byte text header holds lengths up to 31; the longest key, "k1999", has five
            // characters and gives 0xa5.
            b += static_cast<char>(0xa0 | k.size());
            b += k;
            b += encode_value(item);
        };
        for (int i = 0; i < keys; ++i) put("k" + std::to_string(i), Value(i));
        put("k1", Value(9999));
        put("k0", Value(7777));
        const auto v = decode_value(b);
        ASSERT_TRUE(v) << keys;
        // The repeats add no entries, so the size is the number of distinct keys and not the count
        // in the header.
        ASSERT_EQ(v->size(), static_cast<std::size_t>(keys)) << keys;
        int place = 0;
        for (const auto& [k, item] : v->items()) {
            EXPECT_EQ(k, "k" + std::to_string(place)) << keys;
            // k0 and k1 keep places 0 and 1 but carry the values from the end of the map; every
            // other key holds its own index.
            const int want = place == 0 ? 7777 : place == 1 ? 9999 : place;
            EXPECT_EQ(item.get<int>(), want) << keys << " " << k;
            ++place;
        }
        EXPECT_EQ(*v, Value::from_msgpack(b)) << keys;  // nlohmann's own reader agrees
    }
}

TEST(ValueCodec, EveryTruncationIsRefused) {
    const std::string whole = encode_value(sample_day());
    // Starts at the empty input and stops one byte short of the whole, so the complete encoding is
    // never among the refused.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        EXPECT_FALSE(decode_value(std::string_view(whole).substr(0, n)).has_value()) << "length " << n;
    }
}

struct BadBytes {
    const char* what;
    std::string bytes;
};

TEST(ValueCodec, MalformedInputIsRefused) {
    // Apart from its depth this is well-formed: 0x91 opens a list of one, and the final 0x01 fills
    // the innermost. Only a depth limit can refuse it.
    std::string deep(1000, '\x91');  // a thousand nested one-element lists
    deep += '\x01';
    // Not all of these break MessagePack itself: integer keys, bin and ext are legal there, but
    // this decoder does not take them. The huge counts come with only a byte or two of data behind
    // them.
    const std::vector<BadBytes> cases = {
        {"empty", ""},
        {"trailing byte", bytes({0x01, 0x02})},
        {"invalid UTF-8 text", bytes({0xa2, 0xc3, 0x28})},
        {"encoded surrogate", bytes({0xa3, 0xed, 0xa0, 0x80})},
        {"integer key", bytes({0x81, 0x01, 0x02})},
        {"bin type", bytes({0xc4, 0x01, 0x00})},
        {"ext type", bytes({0xd4, 0x01, 0x00})},
        {"never-used byte", bytes({0xc1})},
        {"list claiming 4 billion items", bytes({0xdd, 0xff, 0xff, 0xff, 0xff, 0x01})},
        {"map claiming 4 billion pairs", bytes({0xdf, 0xff, 0xff, 0xff, 0xff, 0xa0, 0x01})},
        {"text claiming 4 GB", bytes({0xdb, 0xff, 0xff, 0xff, 0xff, 'a'})},
        {"nested a thousand deep", deep},
    };
    for (const auto& c : cases) EXPECT_FALSE(decode_value(c.bytes).has_value()) << c.what;
}

TEST(ValueCodec, NestingWithinTheLimitIsRead) {
    // Exactly MAX_DEPTH lists around one integer, so a limit that is off by one on the strict side
    // fails here.
    std::string nested(value_codec::MAX_DEPTH, '\x91');
    nested += '\x01';
    EXPECT_TRUE(decode_value(nested).has_value());
}
