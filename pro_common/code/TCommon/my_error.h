// The one exception class of the system: it carries a ready-made error record (program path,
// source file, line, local time, message); the Transaction operations report caught errors
// to the error log and a message box, and never throw.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

class my_error : public std::exception {
public:
    my_error(const std::string& message, const std::string& sourceFile, std::int32_t line);
    ~my_error() override;

    const char* what() const noexcept override;

    static void SetLogSettings(const std::string& defaultMessage, std::uint32_t maxLogSize, const char* logFileName,
                               std::uint32_t flags);
    static const std::string& GetDefaultMessage();
    static void TransactionError(const std::exception& e);
    static void TransactionUnknownError();
    // Writes the record to the error log as TransactionError does, without a message box:
    // for damaged data that the caller survives.
    static void LogOnly(const std::exception& e);

    // Flags of the log settings.
    static constexpr std::uint32_t kShow = 1;
    static constexpr std::uint32_t kWrite = 2;
    static constexpr std::uint32_t kAppend = 4;

private:
    std::string record_;
};

// Throws my_error naming this source file and line.
#define THROW_MY_ERROR(message) throw my_error((message), __FILE__, __LINE__)
