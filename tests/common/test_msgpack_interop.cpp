// msgpack-cxx (the viewer's streaming reader) and our codec must agree on every byte.
#include "common/value.hpp"

#include <msgpack.hpp>

#include <gtest/gtest.h>

TEST(MsgpackInterop, MsgpackCxxSeesOurShapesInOrder) {
    Value day = Value::object();
    // The later time goes in first, so a writer that sorted its keys would swap the two records
    // and fail the checks on ptr[0] and ptr[1].
    day["10:00:05"] = Value::object({{"path", "/usr/bin/xterm"}, {"exe", "xterm"}, {"title", "端末"}, {"timespan", 60}});
    day["09:59:05"] = Value::object({{"path", ""}, {"exe", ""}, {"title", ""}, {"timespan", 60}});
    Value doc = Value::object({{"day", day}, {"hours", Value::array({2, 1.5})}, {"n", -7}});

    const std::string bytes = value_codec::encode_value(doc);
    const auto handle = msgpack::unpack(bytes.data(), bytes.size());
    // root points into memory that handle owns, so handle must stay alive for as long as root or
    // anything reached through it is used.
    const msgpack::object& root = handle.get();
    // These two stop the test on failure, because the lines below index the raw pair array without
    // any bounds check.
    ASSERT_EQ(root.type, msgpack::type::MAP);
    ASSERT_EQ(root.via.map.size, 3u);
    const auto& first = root.via.map.ptr[0];
    EXPECT_EQ(first.key.as<std::string>(), "day");
    ASSERT_EQ(first.val.type, msgpack::type::MAP);
    EXPECT_EQ(first.val.via.map.ptr[0].key.as<std::string>(), "10:00:05");
    EXPECT_EQ(first.val.via.map.ptr[1].key.as<std::string>(), "09:59:05");
    const auto& record = first.val.via.map.ptr[0].val;
    EXPECT_EQ(record.via.map.ptr[2].val.as<std::string>(), "端末");
    EXPECT_EQ(record.via.map.ptr[3].val.type, msgpack::type::POSITIVE_INTEGER);
    // Whole and decimal numbers keep their own kinds inside one list: 2 stays an integer and is
    // not widened to match 1.5.
    const auto& hours = root.via.map.ptr[1].val;
    EXPECT_EQ(hours.via.array.ptr[0].type, msgpack::type::POSITIVE_INTEGER);
    EXPECT_EQ(hours.via.array.ptr[1].type, msgpack::type::FLOAT64);
    EXPECT_EQ(root.via.map.ptr[2].val.type, msgpack::type::NEGATIVE_INTEGER);
}

TEST(MsgpackInterop, WeReadWhatMsgpackCxxWrites) {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(&buffer);
    // The packer only writes headers: the map of two takes the next two key and value pairs, and
    // the array of three takes the next three items as the value of "z". A wrong count would shift
    // everything after it.
    pk.pack_map(2);
    pk.pack(std::string("z"));
    pk.pack_array(3);
    pk.pack(3);
    pk.pack(std::string("match"));
    pk.pack(std::string("表示名"));
    pk.pack(std::string("a"));
    pk.pack_double(0.25);
    const auto v = value_codec::decode_value(std::string_view(buffer.data(), buffer.size()));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->dump(), R"({"z":[3,"match","表示名"],"a":0.25})");
}
