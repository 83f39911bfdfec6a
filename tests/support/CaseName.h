#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testsupport {

// A parameterised case's name from its row's `name` field, as GoogleTest takes it: every
// character but letters and digits becomes '_' ("plain, lower-left anchor" is
// "plain__lower_left_anchor"). Rows of a suite need distinct names.
//   INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, ::testing::ValuesIn(kRows), testsupport::CaseName());
struct CaseName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return identifier(row.param.name);
    }

    // `text` with every character but an ASCII letter or digit replaced by '_'; "_" when empty.
    static std::string identifier(std::string_view text) {
        std::string name(text);
        for (char& ch : name) {
            const bool letterOrDigit =
                (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
            if (!letterOrDigit)
                ch = '_';
        }
        return name.empty() ? "_" : name;
    }
};

}  // namespace testsupport
