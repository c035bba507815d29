/*
 * Turns a value into MessagePack bytes and back. Encoding walks the value recursively and appends
 * to one string, choosing the shortest header for integers, text and containers. Decoding runs a
 * single forward pass with one shared read position: each value's first byte selects its kind,
 * containers call back for their items with the depth raised by one, and a false from any step
 * abandons the whole decode. Lengths and counts are compared with the bytes left before they are
 * used, so a false header cannot lead to reading past the end.
 */
#include "common/value.hpp"

#include "platform/utf8.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <unordered_map>

namespace value_codec {
namespace {

// Appends the low `bytes` bytes of `v`, highest first: 300 in two bytes is 01 2C. Higher bits are
// dropped, which put_int relies on for negative numbers.
void put_be(std::string& out, std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Takes the shortest form that holds the number: 127 is the single byte 7F, 200 becomes CC C8 and
// 300 becomes CD 01 2C.
void put_uint(std::string& out, std::uint64_t v) {
    if (v < 0x80) {
        out += static_cast<char>(v);
    } else if (v <= 0xFF) {
        out += '\xcc', put_be(out, v, 1);
    } else if (v <= 0xFFFF) {
        out += '\xcd', put_be(out, v, 2);
    } else if (v <= 0xFFFFFFFFu) {
        out += '\xce', put_be(out, v, 4);
    } else {
        out += '\xcf', put_be(out, v, 8);
    }
}

void put_int(std::string& out, std::int64_t v) {
    // Non-negative numbers share the unsigned forms, so 5 gives the same byte whether the value
    // holds it as signed or unsigned.
    if (v >= 0) return put_uint(out, static_cast<std::uint64_t>(v));
    const auto u = static_cast<std::uint64_t>(v);
    if (v >= -32) {
        // From -32 to -1 the low byte of the two's complement is the whole encoding: -1 is FF and
        // -32 is E0.
        out += static_cast<char>(u & 0xFF);
    } else if (v >= INT8_MIN) {
        out += '\xd0', put_be(out, u, 1);
    } else if (v >= INT16_MIN) {
        // Cutting the 64-bit pattern to the chosen width keeps the sign, because the dropped bits
        // are all ones: -200 is written as D1 FF 38.
        out += '\xd1', put_be(out, u, 2);
    } else if (v >= INT32_MIN) {
        out += '\xd2', put_be(out, u, 4);
    } else {
        out += '\xd3', put_be(out, u, 8);
    }
}

// The length counts bytes, not characters. 31 bytes still fit the one-byte header BF, while 32
// need D9 20.
void put_str(std::string& out, const std::string& s) {
    const auto n = s.size();
    if (n < 32) {
        out += static_cast<char>(0xA0 | n);
    } else if (n <= 0xFF) {
        out += '\xd9', put_be(out, n, 1);
    } else if (n <= 0xFFFF) {
        out += '\xda', put_be(out, n, 2);
    } else {
        out += '\xdb', put_be(out, n, 4);
    }
    out += s;
}

// `fix` must have its low four bits clear, as the count goes there: a list of 3 starts with 93,
// one of 16 with DC 00 10. For a mapping `n` counts pairs, not keys and values separately.
void put_container_head(std::string& out, std::size_t n, unsigned char fix, char c16, char c32) {
    if (n < 16) {
        out += static_cast<char>(fix | n);
    } else if (n <= 0xFFFF) {
        out += c16, put_be(out, n, 2);
    } else {
        out += c32, put_be(out, n, 4);
    }
}

// Every kind must write something, even a discarded value, because the enclosing container's
// header has already announced its count. Nesting is not checked here, so a value must stay within
// MAX_DEPTH to be readable again.
void encode(std::string& out, const Value& v) {
    using T = Value::value_t;
    switch (v.type()) {
        case T::null:
        case T::discarded:
            out += '\xc0';
            break;
        case T::boolean:
            out += v.get<bool>() ? '\xc3' : '\xc2';
            break;
        case T::number_integer:
            put_int(out, v.get<std::int64_t>());
            break;
        case T::number_unsigned:
            put_uint(out, v.get<std::uint64_t>());
            break;
        case T::number_float:
            out += '\xcb';
            // The bit pattern is written as an integer, so the number comes back exactly: 1.0 is
            // CB 3F F0 followed by six zero bytes.
            put_be(out, std::bit_cast<std::uint64_t>(v.get<double>()), 8);
            break;
        case T::string:
            put_str(out, v.get_ref<const std::string&>());
            break;
        case T::binary: {
            const auto& b = v.get_binary();
            const auto n = b.size();
            if (n <= 0xFF) {
                out += '\xc4', put_be(out, n, 1);
            } else if (n <= 0xFFFF) {
                out += '\xc5', put_be(out, n, 2);
            } else {
                out += '\xc6', put_be(out, n, 4);
            }
            out.append(reinterpret_cast<const char*>(b.data()), n);
            break;
        }
        case T::array:
            put_container_head(out, v.size(), 0x90, '\xdc', '\xdd');
            for (const auto& item : v) encode(out, item);
            break;
        case T::object:
            put_container_head(out, v.size(), 0x80, '\xde', '\xdf');
            for (const auto& [key, item] : v.items()) {
                put_str(out, key);
                encode(out, item);
            }
            break;
    }
}

// Holds a view, so the bytes must outlive the decoder. `pos_` moves forward only after a check
// that enough bytes are left, so it cannot pass the end and left() cannot wrap round.
class Decoder {
public:
    explicit Decoder(std::string_view bytes) : data_(bytes) {}

    std::optional<Value> run() {
        Value v;
        // Bytes remaining after the first complete value make the whole input invalid.
        if (!value(v, 0) || pos_ != data_.size()) return std::nullopt;
        return v;
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;

    std::size_t left() const { return data_.size() - pos_; }

    // Reads a big-endian number: 01 2C gives 300. When too few bytes are left, neither `v` nor the
    // position changes.
    bool be(int bytes, std::uint64_t& v) {
        if (left() < static_cast<std::size_t>(bytes)) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(data_[pos_++]);
        return true;
    }

    bool str(std::size_t n, std::string& out) {
        if (left() < n) return false;
        const auto text = data_.substr(pos_, n);
        if (!utf8::is_valid(text)) return false;
        out.assign(text);
        pos_ += n;
        return true;
    }

    // Accepts the four text headers that value also knows and refuses any other first byte, which
    // keeps numbers and containers from becoming keys.
    bool key(std::string& out) {
        if (left() < 1) return false;
        const auto c = static_cast<unsigned char>(data_[pos_++]);
        std::uint64_t n;
        if ((c & 0xE0) == 0xA0) return str(c & 0x1F, out);
        if (c == 0xd9) return be(1, n) && str(n, out);
        if (c == 0xda) return be(2, n) && str(n, out);
        if (c == 0xdb) return be(4, n) && str(n, out);
        return false;
    }

    bool array(Value& v, std::uint64_t n, int depth) {
        // Each element takes at least one byte, so a count beyond the bytes left is a lie;
        // checking first keeps a claimed size from ever being allocated.
        if (n > left()) return false;
        // Set before the loop so that a count of 0 gives an empty list rather than null.
        v = Value::array();
        for (std::uint64_t i = 0; i < n; ++i) {
            Value item;
            if (!value(item, depth + 1)) return false;
            v.push_back(std::move(item));
        }
        return true;
    }

    bool map(Value& v, std::uint64_t n, int depth) {
        // A pair takes at least two bytes, one for the key's header and one for the value, so 5
        // bytes left allow at most 2 pairs.
        if (n > left() / 2) return false;
        v = Value::object();
        // The object keeps its keys in file order and finds one by a linear search; beyond a
        // few keys an index keeps a file of many thousand keys from taking quadratic time.
        constexpr std::uint64_t kSearchUpTo = 16;
        auto& entries = v.get_ref<Value::object_t&>();
        std::unordered_map<std::string, std::size_t> index;
        for (std::uint64_t i = 0; i < n; ++i) {
            std::string k;
            Value item;
            if (!key(k) || !value(item, depth + 1)) return false;
            if (n <= kSearchUpTo) {
                v[k] = std::move(item);  // a repeated key takes the new value in its first place
                continue;
            }
            // The index maps a key to its place in `entries`. `k` is copied into it here, because
            // the new entry below takes the string itself; entries.size() is the place that entry
            // will get.
            const auto [at, fresh] = index.try_emplace(k, entries.size());
            if (fresh) {
                entries.emplace_back(std::move(k), std::move(item));
            } else {
                // A repeated key keeps its first place and takes the later value, the same result
                // as the short path above.
                std::next(entries.begin(), static_cast<std::ptrdiff_t>(at->second))->second = std::move(item);
            }
        }
        return true;
    }

    bool value(Value& v, int depth) {
        // The outermost value has depth 0, so an item inside 64 nested containers is still read
        // and one inside 65 is refused.
        if (depth > MAX_DEPTH || left() < 1) return false;
        const auto c = static_cast<unsigned char>(data_[pos_++]);
        std::uint64_t n;
        if (c < 0x80) return v = static_cast<std::uint64_t>(c), true;
        // The cast to int8_t restores the sign: FF becomes -1 and E0 becomes -32.
        if (c >= 0xe0) return v = static_cast<std::int64_t>(static_cast<std::int8_t>(c)), true;
        if ((c & 0xF0) == 0x80) return map(v, c & 0x0F, depth);
        if ((c & 0xF0) == 0x90) return array(v, c & 0x0F, depth);
        if ((c & 0xE0) == 0xA0) {
            std::string s;
            if (!str(c & 0x1F, s)) return false;
            return v = std::move(s), true;
        }
        switch (c) {
            case 0xc0: return v = nullptr, true;
            case 0xc2: return v = false, true;
            case 0xc3: return v = true, true;
            case 0xca: {
                if (!be(4, n)) return false;
                // Widened to double, so a float 32 is accepted on reading but takes the 9-byte
                // form when encoded again.
                return v = static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(n))), true;
            }
            case 0xcb:
                if (!be(8, n)) return false;
                return v = std::bit_cast<double>(n), true;
            case 0xcc: return be(1, n) && (v = n, true);
            case 0xcd: return be(2, n) && (v = n, true);
            case 0xce: return be(4, n) && (v = n, true);
            case 0xcf: return be(8, n) && (v = n, true);
            // be fills the upper bits with zeros, so the number is first narrowed to its stored
            // width and then widened with its sign: D0 80 reads as 128 and becomes -128.
            case 0xd0: return be(1, n) && (v = static_cast<std::int64_t>(static_cast<std::int8_t>(n)), true);
            case 0xd1: return be(2, n) && (v = static_cast<std::int64_t>(static_cast<std::int16_t>(n)), true);
            case 0xd2: return be(4, n) && (v = static_cast<std::int64_t>(static_cast<std::int32_t>(n)), true);
            case 0xd3: return be(8, n) && (v = static_cast<std::int64_t>(n), true);
            case 0xd9:
            case 0xda:
            case 0xdb: {
                if (!be(c == 0xd9 ? 1 : c == 0xda ? 2 : 4, n)) return false;
                std::string s;
                if (!str(n, s)) return false;
                return v = std::move(s), true;
            }
            // The container keeps the depth of its own header byte; array and map add one for
            // their items.
            case 0xdc: return be(2, n) && array(v, n, depth);
            case 0xdd: return be(4, n) && array(v, n, depth);
            case 0xde: return be(2, n) && map(v, n, depth);
            case 0xdf: return be(4, n) && map(v, n, depth);
            default:
                // bin, ext and the unused byte 0xc1 are not part of our value model.
                return false;
        }
    }
};

}  // namespace

std::string encode_value(const Value& value) {
    std::string out;
    encode(out, value);
    return out;
}

std::optional<Value> decode_value(std::string_view bytes) {
    try {
        return Decoder(bytes).run();
    } catch (...) {
        // Only allocation failure can get here; a reader never lets it escape.
        return std::nullopt;
    }
}

}  // namespace value_codec
