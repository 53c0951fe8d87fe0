/*
 * Checks the text helpers the export writes with, through tables that pair each input with the
 * exact text expected. The helpers cover amounts kept as whole hundredths, dates and times kept as
 * fractional day counts, padding, truncation and phone cleanup, revenue-type letters read from
 * ExportSettings, and the split of a payment text into card type, number, expiry and reference.
 * Each loop streams its input after the check, so a failure names the case.
 */
#include <gtest/gtest.h>

#include "export/CardFields.h"
#include "export/RevenueTypes.h"
#include "export/ValueFormats.h"
#include "util/DateValue.h"

namespace iex {
namespace {

TEST(ValueFormats, Amounts) {
  // Trailing zeros of the fraction go and so does a bare separator: 12340 hundredths gives 123.4,
  // and 100000 gives 1000.
  const std::pair<int64_t, const char*> cases[] = {{12345, "123.45"}, {12340, "123.4"}, {100000, "1000"},
                                                   {5, "0.05"},         {-250, "-2.5"},   {0, "0"},
                                                   {1, "0.01"},         {100000000, "1000000"}, {-5, "-0.05"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(AmountText(v, '.'), text) << v;
  EXPECT_EQ(AmountText(1050, ','), "10,5");
}

TEST(ValueFormats, DatesAndTimes) {
  const double d = EncodeDate(2014, 3, 7);
  EXPECT_EQ(DateText(d, '/'), "03/07/2014");
  EXPECT_EQ(DateText(d + 0.99, '.'), "03.07.2014");
  EXPECT_EQ(DateText(0, '/'), "");
  EXPECT_EQ(DateText(-3, '/'), "");
  // Day 0 is 12/30/1899, as DateAlwaysText below shows, so DateText treats any whole-day part
  // below 1 as no date.
  EXPECT_EQ(DateText(0.5, '/'), "");  // whole-day part below 1
  EXPECT_EQ(DateAlwaysText(0, '/'), "12/30/1899");
  // The hour is written on a 12-hour clock: 0.25 hours is 00:15 and reads 1215A, while 14 hours 5
  // minutes reads 0205P.
  const std::pair<double, const char*> times[] = {{9 + 5 / 60.0, "0905A"}, {12.5, "1230P"}, {0.25, "1215A"},
                                                  {23 + 59 / 60.0, "1159P"}, {14 + 5 / 60.0, "0205P"}, {12, "1200P"}};
  for (const auto& [hours, text] : times) EXPECT_EQ(TimeText(d + hours / 24.0), text) << hours;
  // A day with no fraction has no time, so exact midnight of a date is left empty rather than
  // written as 1200A.
  EXPECT_EQ(TimeText(d), "");
  EXPECT_EQ(TimeText(0), "");
}

TEST(ValueFormats, TextHelpers) {
  EXPECT_EQ(PadZeros("7", 4), "0007");
  EXPECT_EQ(PadZeros("12345", 4), "12345");
  EXPECT_EQ(PadZeros("1", 3), "001");
  EXPECT_EQ(MaxChars("abcdef", 3), "abc");
  EXPECT_EQ(MaxChars("abc", 3), "abc");
  // A leading +1 is dropped with its space, while +41 loses only the plus, as does the + inside
  // the tabbed text.
  EXPECT_EQ(CleanPhone("+1 212 555 0100"), "212 555 0100");
  EXPECT_EQ(CleanPhone("() 555-0100"), "555-0100");
  EXPECT_EQ(CleanPhone("+1 (212) 555-0100"), "(212) 555-0100");
  EXPECT_EQ(CleanPhone("\t 555 +49 "), "555 49");
  EXPECT_EQ(CleanPhone("+41 22 555 01 00"), "41 22 555 01 00");
  EXPECT_EQ(CleanPhone("+12125550100"), "2125550100");
  EXPECT_EQ(CleanPhone("+"), "");
  EXPECT_EQ(GetFirstWord("Sunrise Travel Inc"), "Sunrise");
  // A name of a single word has no first word to give, and a long first word is cut to 13
  // characters.
  EXPECT_EQ(GetFirstWord("Smith"), "");
  EXPECT_EQ(GetFirstWord("Intercontinental Tours"), "Intercontinen");
  EXPECT_EQ(GetFirstWord("  "), "");
}

TEST(RevenueTypes, DefaultsCategoryLettersAndTravelTypeRows) {
  // Category 9 alone defaults to M; the neighbours 7, 10, 11 and 0 all default to O.
  EXPECT_EQ(GetDefaultRevenueType(9), "M");
  EXPECT_EQ(GetDefaultRevenueType(7), "O");
  EXPECT_EQ(GetDefaultRevenueType(10), "O");
  EXPECT_EQ(GetDefaultRevenueType(0), "O");
  EXPECT_EQ(GetDefaultRevenueType(11), "O");
  ExportSettings s;
  s.CategoryLetters[1] = "a";
  EXPECT_EQ(GetCategoryRevenueType(s, 1), "a");
  EXPECT_EQ(GetCategoryRevenueType(s, 0), "O");
  s.TravelTypeLetters[1] = {1, "a"};
  // Rows are found by the travel type they show and not by their index, so key 22 finds row 21 and
  // key 21 finds nothing; letters come back in upper case.
  s.TravelTypeLetters[21] = {22, "xy"};  // row 21 shows travel type 22
  s.TravelTypeLetters[22] = {23, "C"};
  EXPECT_EQ(GetTravelTypeRevenueType(s, 1), "A");
  EXPECT_EQ(GetTravelTypeRevenueType(s, 22), "XY");
  EXPECT_EQ(GetTravelTypeRevenueType(s, 21), "");
  EXPECT_EQ(GetTravelTypeRevenueType(s, 0), "");
  EXPECT_EQ(GetTravelTypeRevenueType(s, 60), "");
}

// Travel-type keys 0 and below are keys like any other; only a booking or
// a row without a travel type has no letter.
TEST(RevenueTypes, EveryTravelTypeKeyFindsItsRow) {
  ExportSettings s;
  s.TravelTypeLetters[1] = {-2, "n"};
  s.TravelTypeLetters[2] = {0, "z"};
  s.TravelTypeLetters[3] = {1, "a"};
  s.TravelTypeLetters[4] = {std::nullopt, "x"};  // a row that shows no travel type
  const std::pair<std::optional<int32_t>, const char*> cases[] = {
      {-2, "N"}, {0, "Z"}, {1, "A"}, {2, ""}, {std::nullopt, ""}};
  for (const auto& [travelType, letter] : cases)
    EXPECT_EQ(GetTravelTypeRevenueType(s, travelType), letter) << (travelType ? std::to_string(*travelType) : "none");
}

TEST(CardFields, SplitsPaymentTexts) {
  // Card types are found from the leading digits of the number, as 55 gives MC for 5500; an empty
  // text never matches the empty code.
  const TStringIntList lookup = {{"VI", 40}, {"MC", 55}, {"", 14}, {"XX", 14}};
  struct Case {
    const char* text;
    int method;
    TPaymentFields expected;
  } cases[] = {
      {"vi 40001234/0316", 5, {"vi", "40001234", "03/16", ""}},
      {"5500 1234 5678 9012", 3, {"MC", "5500 1234 5678 9012", "", ""}},
      {"V1 4000/0316", 6, {"", "V1 4000", "03/16", ""}},
      {"4000 12-34/0915", 7, {"VI", "4000 12-34", "09/15", ""}},
      {"MC 5555/12/15", 7, {"MC", "5555", "12//1", ""}},
      {"1234/", 3, {"", "1234", "/", ""}},
      {"1234", 1, {"", "", "", "1234"}},
      {"004512", 2, {"", "", "", "004512"}},
      {"anything", 4, {}},
      {"anything", 0, {}},
      {"", 3, {}},
      {"", 1, {}},
      {"ZZ 9999", 3, {"ZZ", "9999", "", ""}},
  };
  for (const auto& c : cases) {
    const TPaymentFields f = PaymentFields(c.text, c.method, lookup);
    EXPECT_EQ(f.cardType, c.expected.cardType) << c.text;
    EXPECT_EQ(f.cardNumber, c.expected.cardNumber) << c.text;
    EXPECT_EQ(f.cardExpiry, c.expected.cardExpiry) << c.text;
    EXPECT_EQ(f.reference, c.expected.reference) << c.text;
  }
  // Only the digits before the slash count, so the expiry 0915 is left out.
  EXPECT_EQ(ExtractCardDigits("4000 12-34/0915"), "40001234");
  EXPECT_EQ(ExtractCardDigits("XX 4000/0915"), "4000");
  EXPECT_EQ(ExtractCardDigits("none"), "");
  EXPECT_EQ(LookupCardTypeCode("4", {{"FOUR", 4}}), "FOUR");
  EXPECT_EQ(LookupCardTypeCode("", lookup), "");
}

}  // namespace
}  // namespace iex
