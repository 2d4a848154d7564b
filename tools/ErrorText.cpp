/*
 * Takes the text after the last "error : " in an exception's message, drops trailing line breaks,
 * and uses the whole message when the marker is absent.
 */
#include "tools/ErrorText.h"

namespace kvtools {

std::string ErrorText(const std::exception& e) {
    const std::string record = e.what();
    const std::size_t at = record.rfind("error : ");
    std::string error = at == std::string::npos ? record : record.substr(at + 8);
    while (!error.empty() && (error.back() == '\n' || error.back() == '\r')) error.pop_back();
    return error;
}

}  // namespace kvtools
