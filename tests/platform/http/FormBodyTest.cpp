/*
 * Pins down form encoding byte by byte: a table pairs field lists with their expected text, and a
 * round trip goes through the fake server's parser. The encoded text and the stored fields are
 * both compared, so encoding must not reorder or alter what was added.
 */
#include "platform/http/HttpTypes.h"
#include "support/HttpsFake.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using platform::FormBody;
using Fields = std::vector<std::pair<std::string, std::string>>;

struct EncodingCase {
    // Describes the case in the table; the generated test name uses the index instead, since
    // spaces and punctuation are not valid in it.
    const char* what;
    // A vector of pairs, not a map, because order and repeated names are part of what is checked.
    Fields fields;
    std::string encoded;
};

class FormBodyEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(FormBodyEncodingTest, EncodesFieldsInInsertionOrder) {
    FormBody form;
    for (const auto& [name, value] : GetParam().fields)
        form.Add(name, value);
    EXPECT_EQ(form.Encoded(), GetParam().encoded);
    EXPECT_EQ(form.Fields(), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormBodyEncodingTest,
    ::testing::Values(
        EncodingCase{"none", {}, ""},
        EncodingCase{"order kept, not sorted",
                     {{"zeta", "1"}, {"alpha", "2"}, {"mid", "3"}},
                     "zeta=1&alpha=2&mid=3"},
        EncodingCase{"space is %20, never +", {{"name", "a b"}}, "name=a%20b"},
        EncodingCase{"reserved characters",
                     {{"k", "a&b=c+d/e?f#g%h:i@j,k;l!m*n'o(p)q[r]s$t"}},
                     "k=a%26b%3Dc%2Bd%2Fe%3Ff%23g%25h%3Ai%40j%2Ck%3Bl%21m%2An%27o%28p%29q%5Br%"
                     "5Ds%24t"},
        EncodingCase{"unreserved kept", {{"AZaz09-._~", "AZaz09-._~"}}, "AZaz09-._~=AZaz09-._~"},
        EncodingCase{"UTF-8 bytes",
                     {{"city", "Zürich"}, {"sum", "₹10"}},
                     "city=Z%C3%BCrich&sum=%E2%82%B910"},
        EncodingCase{"control bytes", {{"t", std::string("a\n\r\t\0b", 6)}}, "t=a%0A%0D%09%00b"},
        EncodingCase{"empty values and name", {{"a", ""}, {"", "x"}, {"b", ""}}, "a=&=x&b="},
        EncodingCase{"repeated names stay", {{"id", "1"}, {"id", "2"}}, "id=1&id=2"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(FormBodyTest, NumbersAreDecimalText) {
    FormBody form;
    form.Add("amount", 1500LL).Add("delta", -42LL).Add("zero", 0LL);
    EXPECT_EQ(form.Encoded(), "amount=1500&delta=-42&zero=0");
}

// The fake's parser is what other tests trust to read bodies: every byte must come back.
TEST(FormBodyTest, EveryByteSurvivesTheFakesParser) {
    std::string all;
    // Starts at 1; the zero byte is covered by the control bytes case in the table. Where char is
    // signed, values from 128 up turn negative in the cast, 255 into -1, and must still encode as
    // one byte.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    FormBody form;
    // A bare + would come back as a space from a parser that reads it that way, so it has to
    // travel escaped in name and value alike. The last pair, empty on both sides, must still count
    // as a field.
    form.Add("all", all).Add("plus+name", "+").Add("", "");
    EXPECT_EQ(support::HttpsFake::ParseForm(form.Encoded()), form.Fields());
}

}  // namespace
