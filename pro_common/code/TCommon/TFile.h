// The engine's file: a file handle with its path. Reads and writes report success as a
// boolean; only closing throws. Names and texts inside the data files are engine file
// strings (a 32-bit count including the terminating zero, then the bytes).
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32.h"

class TFile {
public:
    explicit TFile(const std::string& path = std::string());
    virtual ~TFile();

    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    bool Open(bool mustExist, DWORD access, const std::string& path = std::string());
    bool Create(bool newOnly, DWORD access, const std::string& path = std::string());
    void Close();

    bool Read(void* buffer, std::uint32_t count);
    bool Write(const void* buffer, std::uint32_t count);
    std::uint32_t GetSize();
    bool Seek(std::int32_t distance, DWORD method);
    bool SeekFromBegin(std::int32_t distance);
    bool SeekFromCurrent(std::int32_t distance);
    // The current position (0 when closed).
    std::uint32_t Tell();
    // Bytes between the current position and the end of the file.
    std::uint32_t Remaining();

    bool ReadString(std::string& out);

    bool IsOpen() const;
    const std::string& GetPath() const { return path_; }

private:
    // The path rule, the release of an earlier handle and the attribute reset shared by Open
    // and Create.
    void Prepare(DWORD access, const std::string& path);

    HANDLE handle_;
    std::string path_;
};

// The standard reflected CRC-32 (polynomial 0xEDB88320, preset and result complemented).
std::uint32_t Crc32(const void* data, std::int32_t length);
