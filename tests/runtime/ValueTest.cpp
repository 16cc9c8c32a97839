#include "runtime/Value.h"

#include <gtest/gtest.h>

using runtime::Array;
using runtime::Record;
using runtime::Value;

TEST(Value, TypedReadsDefaultsAndRecords) {
  Value v;
  EXPECT_TRUE(v.isNull());
  v["solved"] = true;
  v["stars"] = 3;
  v["name"] = "slot";
  v["levels"] = Array{Value(1), Value("x"), Value()};
  EXPECT_TRUE(v.isRecord());
  EXPECT_TRUE(v["solved"].asBool());
  EXPECT_EQ(v["stars"].asNumber(), 3.0);
  EXPECT_EQ(v["stars"].asString("none"), "none");  // no conversion between types
  EXPECT_EQ(v.get("name")->asString(), "slot");
  EXPECT_EQ(v.get("missing"), nullptr);
  EXPECT_EQ(v.get("levels")->array()->size(), 3u);
  EXPECT_EQ(Value(5).get("x"), nullptr);

  Value copy = v;
  EXPECT_EQ(copy, v);
  copy["stars"] = 1;  // held by value: the original keeps its record
  EXPECT_NE(copy, v);
  EXPECT_EQ(v["stars"].asNumber(), 3.0);

  Value scalar = 2.5;
  scalar["k"] = 1;  // a non-record becomes a record on write access
  EXPECT_TRUE(scalar.isRecord());
}
