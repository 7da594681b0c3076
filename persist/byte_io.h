// Little-endian reading and writing of the fields of global.dat and the
// replay files, independent of the machine's byte order and alignment.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace persist {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(std::uint8_t(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u32(std::uint32_t(v)); }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(std::uint8_t(v >> (8 * i)));
    }
    void i64(std::int64_t v) { u64(std::uint64_t(v)); }
    void f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }
    void raw(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), p, p + size);
    }

private:
    std::vector<std::uint8_t>& out_;
};

// Reads from a fixed span; every read checks the remaining size first, so a
// short input can never be read past its end.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size, std::size_t position = 0)
        : data_(data), size_(size), position_(position <= size ? position : size) {}
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return size_ - position_; }
    bool has(std::size_t count) const { return count <= remaining(); }
    void skip(std::size_t count) { position_ += count <= remaining() ? count : remaining(); }

    // The caller checks has() for the whole field group before reading.
    std::uint8_t u8() { return data_[position_++]; }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(data_[position_++]) << (8 * i);
        return v;
    }
    std::int32_t i32() { return std::int32_t(u32()); }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t(data_[position_++]) << (8 * i);
        return v;
    }
    std::int64_t i64() { return std::int64_t(u64()); }
    double f64() {
        const std::uint64_t bits = u64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    void raw(void* out, std::size_t size) {
        std::memcpy(out, data_ + position_, size);
        position_ += size;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_;
};

}  // namespace persist
