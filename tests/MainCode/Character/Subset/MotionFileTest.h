// A scratch folder made the reader's folder for one test, and the error record of a load that
// must fail.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pro_common/code/TCommon/my_error.h"
#include "support/TestSupport.h"

template <class Reader>
class MotionFileTest : public ::testing::Test {
protected:
    MotionFileTest() : saved_(Reader::GetFolder()) { Reader::SetFolder(dir_.Path() + "/"); }
    ~MotionFileTest() override { Reader::SetFolder(saved_); }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) { kvtest::WriteBytes(dir_ / name, bytes); }
    std::string LoadError(const std::string& name) {
        try {
            Reader reader(name);
        } catch (const my_error& e) {
            return e.what();
        }
        ADD_FAILURE() << name << " loaded";
        return "";
    }

    kvtest::TempDir dir_;
    std::string saved_;
};
