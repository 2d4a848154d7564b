// Little-endian cursors over a save body: the writer appends to a growing buffer, the reader
// refuses any value that would run past the end of the body, so a damaged count can never read
// or allocate beyond what the file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class TSaveWriter {
public:
    explicit TSaveWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void U8(std::uint8_t v) { out_.push_back(v); }
    void U16(std::uint16_t v) { Put(v, 2); }
    void U32(std::uint32_t v) { Put(v, 4); }
    void S32(std::int32_t v) { Put(static_cast<std::uint32_t>(v), 4); }
    void F32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Put(bits, 4);
    }
    void Bytes(const std::uint8_t* p, std::size_t n) { out_.insert(out_.end(), p, p + n); }
    std::size_t Count() const { return out_.size(); }

private:
    void Put(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t>& out_;
};

class TSaveReader {
public:
    TSaveReader(const std::uint8_t* p, std::size_t n) : p_(p), left_(n) {}

    bool U8(std::uint8_t& v) {
        if (left_ < 1) return false;
        v = *p_++;
        --left_;
        return true;
    }
    bool U16(std::uint16_t& v) {
        std::uint32_t w;
        if (!Get(w, 2)) return false;
        v = static_cast<std::uint16_t>(w);
        return true;
    }
    bool U32(std::uint32_t& v) { return Get(v, 4); }
    bool S32(std::int32_t& v) {
        std::uint32_t w;
        if (!Get(w, 4)) return false;
        v = static_cast<std::int32_t>(w);
        return true;
    }
    bool F32(float& v) {
        std::uint32_t w;
        if (!Get(w, 4)) return false;
        std::memcpy(&v, &w, 4);
        return true;
    }
    bool Bytes(std::uint8_t* out, std::size_t n) {
        if (left_ < n) return false;
        std::memcpy(out, p_, n);
        p_ += n;
        left_ -= n;
        return true;
    }
    // Whether count items of size bytes each can still follow.
    bool Fits(std::uint32_t count, std::size_t size) const { return count <= left_ / size; }
    std::size_t Left() const { return left_; }

private:
    bool Get(std::uint32_t& v, int n) {
        if (left_ < static_cast<std::size_t>(n)) return false;
        v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint32_t{p_[i]} << (8 * i);
        p_ += n;
        left_ -= n;
        return true;
    }
    const std::uint8_t* p_;
    std::size_t left_;
};
