/*
 * Checks the text and data formats, mostly as tables of input and expected output. Base64, URL
 * encoding, Zlib and JSON are tested for exact results and for refusing bad input through an empty
 * or failed result instead of an exception. XML errors do throw, and their messages must name the
 * document or place. Dates are formatted from a millisecond count and an offset in minutes, so the
 * results do not depend on the machine's time zone.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/Base64.h"
#include "runtime/DateFormat.h"
#include "runtime/Errors.h"
#include "runtime/Json.h"
#include "runtime/UrlEncoding.h"
#include "runtime/Xml.h"
#include "runtime/Zlib.h"

using namespace runtime;

TEST(Base64, EncodeDecodeTable) {
  // The last row gives its length of 3 explicitly, because its leading zero byte would otherwise
  // end the string.
  struct Case {
    std::string plain, encoded;
  } cases[] = {
      {"", ""},           {"f", "Zg=="},          {"fo", "Zm8="},
      {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},   {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64::encode(c.plain), c.encoded);
    // Decoding returns an optional, so the empty input, which decodes to an empty string, stays
    // distinct from a failure.
    auto back = Base64::decode(c.encoded);
    ASSERT_TRUE(back) << c.encoded;
    EXPECT_EQ(*back, c.plain);
  }
  // Line breaks and left-out padding are accepted.
  EXPECT_EQ(Base64::decode("Zm9v\r\nYmE").value_or("?"), "fooba");
  // Padding is either complete or left out: "Zg" gives "f", but the half-padded "Zg=" is refused
  // below.
  EXPECT_EQ(Base64::decode("Zg").value_or("?"), "f");
  // Characters outside the alphabet, misplaced padding and a dangling digit are refused.
  for (const char* bad : {"Zm9v!", "Z===", "Zg==Zg==", "Zm9vY", "=Zg=", "Zg="})
    EXPECT_FALSE(Base64::decode(bad)) << bad;
}

TEST(UrlEncoding, PercentAndFormTables) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},
      {"a+b&c=d", "a%2Bb%26c%3Dd"},
      {"/?#[]@!$'()*,;", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B"},
      {"\xd0\xa9", "%D0%A9"},  // UTF-8 bytes one by one
      {"100%", "100%25"},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEncoding::percentEncode(c.in), c.out) << c.in;
  // Pairs keep the order given, and an empty value still writes its name and equals sign, as in
  // "e=".
  EXPECT_EQ(UrlEncoding::formEncode({{"domain", "gorlin_5"}, {"data", "{\"a\":1}"}, {"e", ""}}),
            "domain=gorlin_5&data=%7B%22a%22%3A1%7D&e=");
  EXPECT_EQ(UrlEncoding::formEncode({}), "");
  // Appending leaves the text already there alone, so "data=" keeps its equals sign, and JSON
  // encoded in two pieces gives the same bytes as encoding it at once.
  std::string pieces = "data=";
  UrlEncoding::appendPercentEncoded(pieces, "{\"a\"");
  UrlEncoding::appendPercentEncoded(pieces, ":1}");
  EXPECT_EQ(pieces, "data=%7B%22a%22%3A1%7D");
}

TEST(Zlib, RoundTripsBothFormatsAndRejectsCorruptInput) {
  std::string text = R"({"config":{"a":1},"user_id":"u1"})";
  for (auto format : {Zlib::Format::Zlib, Zlib::Format::RawDeflate}) {
    // The format must match on both sides. The cap is spelled out only because the format comes
    // after it in the argument list.
    auto r = Zlib::inflate(Zlib::compress(text, format), Zlib::kDefaultCap, format);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.data, text);
  }
  std::string packed = Zlib::compress(text);
  EXPECT_FALSE(Zlib::inflate(packed.substr(0, packed.size() / 2)).ok);  // truncated
  EXPECT_FALSE(Zlib::inflate("not zlib at all").ok);
  EXPECT_FALSE(Zlib::inflate("").ok);

  auto viaBase64 = Zlib::inflateBase64(Base64::encode(packed));
  ASSERT_TRUE(viaBase64.ok);
  EXPECT_EQ(viaBase64.data, text);
  // Text that is not Base64 fails in the same result type as a bad stream, so callers have one
  // flag to check.
  EXPECT_FALSE(Zlib::inflateBase64("@@@").ok);
}

TEST(Zlib, BombStopsAtTheCap) {
  std::string zeros(16 * 1024 * 1024, '\0');  // 16 MiB packs to about 16 KiB
  std::string bomb = Zlib::compress(zeros);
  ASSERT_LT(bomb.size(), 64u * 1024);
  auto r = Zlib::inflate(bomb);
  EXPECT_FALSE(r.ok);
  // Output inflated before the cap was hit is thrown away, so a failed result carries no partial
  // data.
  EXPECT_TRUE(r.data.empty());
  EXPECT_NE(r.error.find("exceeds"), std::string::npos);
  // Exactly at the cap is fine.
  auto exact = Zlib::inflate(Zlib::compress(std::string(Zlib::kDefaultCap, 'x')));
  // The cap is inclusive: a result of exactly kDefaultCap bytes passes.
  EXPECT_TRUE(exact.ok);
  EXPECT_EQ(exact.data.size(), Zlib::kDefaultCap);
}

TEST(Json, ParsesWithoutThrowingAndReadsTypedDefaults) {
  EXPECT_FALSE(Json::isValid(Json::parse("{bad")));
  EXPECT_FALSE(Json::isValid(Json::parse("")));
  // The whole text must be one document; a valid start followed by other text is refused.
  EXPECT_FALSE(Json::isValid(Json::parse("{} trailing")));
  auto j = Json::parse(R"({"s":"x","n":2.9,"i":-7,"b":true,"t":"true","o":{"k":1}})");
  ASSERT_TRUE(Json::isValid(j));
  EXPECT_EQ(Json::getString(j, "s"), "x");
  EXPECT_EQ(Json::getString(j, "n", "def"), "def");  // no conversion between types
  EXPECT_DOUBLE_EQ(Json::getNumber(j, "n"), 2.9);
  // The fraction is cut off, not rounded: 2.9 reads as 2.
  EXPECT_EQ(Json::getInt(j, "n"), 2);
  EXPECT_EQ(Json::getInt(j, "i"), -7);
  EXPECT_EQ(Json::getInt(j, "s", 5), 5);
  EXPECT_TRUE(Json::getBool(j, "b"));
  // The string "true" is not a boolean, so the default of false is returned.
  EXPECT_FALSE(Json::getBool(j, "t"));
  EXPECT_EQ(Json::member(j, "missing"), nullptr);
  EXPECT_EQ(Json::member(Json::parse("[1]"), "k"), nullptr);  // not an object
  EXPECT_EQ(Json::getInt(*Json::member(j, "o"), "k"), 1);
}

TEST(Json, ValuesConvertBothWays) {
  Value v;
  v["level"] = 3;
  v["ratio"] = 33.5;
  v["name"] = "a\"b";
  v["won"] = false;
  v["none"] = nullptr;
  v["list"] = Array{Value(1), Value("x")};
  // JSON has no form for NaN, so it is written as null. The value read back therefore differs here
  // from the original, and the checks below compare single members.
  v["bad"] = std::nan("");
  // Members come out sorted by name, not in the order they were set, and whole numbers have no
  // decimal point.
  EXPECT_EQ(Json::stringify(v),
            R"({"bad":null,"level":3,"list":[1,"x"],"name":"a\"b","none":null,"ratio":33.5,"won":false})");
  auto back = Json::parseValue(Json::stringify(v));
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["level"].asNumber(), 3.0);
  EXPECT_EQ((*back)["list"], v["list"]);
  EXPECT_TRUE((*back)["bad"].isNull());
  EXPECT_FALSE(Json::parseValue("nope"));
  // Invalid UTF-8 is replaced, not thrown on.
  EXPECT_NO_THROW(Json::stringify(Value(std::string("\xff\xfe"))));
  // Very deep input does not overflow the stack.
  std::string deep(100000, '[');
  EXPECT_FALSE(Json::parseValue(deep));
}

TEST(Xml, ParseErrorNamesDocumentAndOffset) {
  pugi::xml_document doc;
  try {
    Xml::parse(doc, "<map><room></map>", "Level_3.xml");
    FAIL() << "no error";
  } catch (const Error& e) {
    std::string what = e.what();
    // Calling rfind with position 0 tests for a prefix. The offset itself is left open, since it
    // depends on where the parser notices the unclosed room element.
    EXPECT_EQ(what.rfind("Level_3.xml: XML error at offset ", 0), 0u) << what;
  }
  // The same document object can be parsed into again after a failure.
  EXPECT_NO_THROW(Xml::parse(doc, "<map cols='2'/>", "ok.xml"));
  EXPECT_EQ(Xml::attrInt(doc.child("map"), "cols"), 2);
}

TEST(Xml, AttributeReadsWithDefaults) {
  pugi::xml_document doc;
  Xml::parse(doc, R"(<o i="8.7" n="-2.5" neg="-3" s=" 12 " bad="12px" e="" f="1" z="0" plus="+4"/>)", "t");
  auto o = doc.child("o");
  EXPECT_EQ(Xml::attrInt(o, "i"), 8);
  // Integers are cut towards zero, so -2.5 gives -2 and not -3.
  EXPECT_EQ(Xml::attrInt(o, "n"), -2);
  EXPECT_EQ(Xml::attrInt(o, "s"), 12);
  EXPECT_EQ(Xml::attrInt(o, "bad"), 0);
  // The whole attribute must be a number: "12px" gives the default, not 12, though the spaces
  // around " 12 " are accepted.
  EXPECT_EQ(Xml::attrInt(o, "bad", 7), 7);
  EXPECT_EQ(Xml::attrInt(o, "e", 7), 7);
  EXPECT_EQ(Xml::attrInt(o, "missing", -1), -1);
  EXPECT_EQ(Xml::attrInt(o, "plus"), 4);
  EXPECT_DOUBLE_EQ(Xml::attrNumber(o, "n"), -2.5);
  EXPECT_EQ(Xml::attrUint(o, "i"), 8u);
  EXPECT_TRUE(Xml::attrFlag(o, "f"));
  // A present "0" wins over the default of true; the default is for a missing attribute.
  EXPECT_FALSE(Xml::attrFlag(o, "z", true));
  EXPECT_EQ(Xml::attrString(o, "s"), " 12 ");
  EXPECT_EQ(Xml::attrString(o, "missing", "d"), "d");
  EXPECT_TRUE(Xml::has(o, "e"));
  EXPECT_FALSE(Xml::parseNumber("nan"));
  EXPECT_FALSE(Xml::parseNumber("+-1"));
}

TEST(Xml, ARequiredNumberIsNeverASilentDefault) {
  pugi::xml_document doc;
  Xml::parse(doc, R"(<room x="3.5" y="wide" z=""/>)", "t");
  auto room = doc.child("room");
  EXPECT_DOUBLE_EQ(Xml::requireNumber(room, "x", "Level_3.xml: <room> 1"), 3.5);
  struct Case {
    const char* attr;
    const char* message;
  };
  // A missing attribute and one with unusable text get different messages, and an empty one counts
  // as unusable, not missing. The caller's text goes in front to say where the element is.
  for (const Case& c : {Case{"w", "Level_3.xml: <room> 1: attribute w is missing"},
                        Case{"y", "Level_3.xml: <room> 1: attribute y is not a number: \"wide\""},
                        Case{"z", "Level_3.xml: <room> 1: attribute z is not a number: \"\""}}) {
    try {
      Xml::requireNumber(room, c.attr, "Level_3.xml: <room> 1");
      ADD_FAILURE() << c.attr;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(DateFormat, PatternsInEnUs) {
  // 2026-01-05 07:08:09.045 UTC, a Monday.
  const std::int64_t ms = 1767596889045;
  auto utc = DateFormat::partsAt(ms, 0);
  EXPECT_EQ(DateFormat::format("yyyy-MM-dd HH:mm:ss Z", utc), "2026-01-05 07:08:09 +0000");
  // The offset is in minutes: 330 is 5 h 30 min, so 07:08 becomes 12:38 and Z prints +0530.
  auto plus = DateFormat::partsAt(ms, 330);
  EXPECT_EQ(DateFormat::format("yyyy-MM-dd HH:mm:ss Z", plus), "2026-01-05 12:38:09 +0530");
  // Minus 480 minutes takes 07:08 back to 23:08 on the day before, so the date and the weekday
  // change too, to Sunday the 4th.
  auto minus = DateFormat::partsAt(ms, -8 * 60);
  EXPECT_EQ(DateFormat::format("yyyy-MM-dd HH:mm:ss Z", minus), "2026-01-04 23:08:09 -0800");
  EXPECT_EQ(DateFormat::format("d.M.yyyy H:m:s", utc), "5.1.2026 7:8:9");
  // Text in single quotes is copied as it stands, and two quotes in a row give one quote, so the
  // letters of 'at' are not read as fields.
  EXPECT_EQ(DateFormat::format("EEE, MMM d yy h a 'at' SSS ''", utc), "Mon, Jan 5 26 7 AM at 045 '");
  EXPECT_EQ(DateFormat::format("EEEE MMMM ZZZZZ", minus), "Sunday January -08:00");
  // Times before 1970 must round down, not towards zero. Rounding -1 ms towards zero would land on
  // 1970-01-01 instead of the last millisecond of 1969.
  auto epoch = DateFormat::partsAt(-1, 0);  // one ms before 1970
  EXPECT_EQ(DateFormat::format("yyyy-MM-dd HH:mm:ss.SSS E", epoch), "1969-12-31 23:59:59.999 Wed");
  // 2000 is divisible by 400 and so is a leap year, which a rule that stops at "not divisible by
  // 100" would get wrong.
  auto leap = DateFormat::partsAt(951782400000, 0);  // 2000-02-29
  EXPECT_EQ(DateFormat::format("yyyy-MM-dd", leap), "2000-02-29");
}
