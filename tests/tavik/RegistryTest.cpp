/*
 * Checks three small groups of name and message helpers: finding a class description by its short
 * name, getting the short name of an object, type or superclass, and the exact text of core
 * errors. The first test feeds the registry through addClass, hands the returned references to
 * TK_Definitions and then compares lookups by address.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/ClassRegistry.h"
#include "runtime/Errors.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/errors/TK_CoreErrors.h"
#include "tavik/platform/utils/TK_Definitions.h"
#include "tavik/platform/utils/global/getClassName.h"
#include "tavik/platform/utils/global/getSuperclassName.h"

using namespace tavik;

namespace {
struct Base {
  virtual ~Base() = default;
};
struct Derived : Base {};

// The tests compare addresses, so the returned reference has to be bound as a reference; a copy of
// the entry would never match what the lookup gives.
const runtime::ClassInfo& addClass(const std::string& qualified, const std::string& base = {}) {
  runtime::ClassInfo info;
  info.qualifiedName = qualified;
  info.baseName = base;
  return runtime::ClassRegistry::instance().add(info);
}
}  // namespace

TEST(Definitions, ShortNamesLastRegistrationWinsExactMatch) {
  const auto& first = addClass("script.objects.Spider");
  const auto& second = addClass("script.other.Spider");
  const auto& hero = addClass("script.objects.characters.Hero", "tavik.platform.objects.TK_PhysicObject");
  TK_Definitions::registerClasses({&first, &hero});
  // Both Spider entries share one short name, so this later registration takes over the name from
  // the one in the list above.
  TK_Definitions::registerDefinition(second);
  EXPECT_EQ(&TK_Definitions::getDefinition("Spider"), &second);
  EXPECT_EQ(&TK_Definitions::getDefinition("Hero"), &hero);
  try {
    // Differs from a registered name only in its first letter, which must already be enough for
    // the lookup to throw.
    TK_Definitions::getDefinition("hero");
    FAIL();
  } catch (const runtime::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "Class with name \"hero\" is not registered.");
  }
  EXPECT_EQ(getClassName(hero), "Hero");
  EXPECT_EQ(getSuperclassName(hero), "TK_PhysicObject");
  // A class added without a base gives an empty string, not an error.
  EXPECT_EQ(getSuperclassName(first), "");
}

TEST(ClassNames, ObjectsAndTypesWithoutNamespace) {
  Derived d;
  const Base& asBase = d;
  EXPECT_EQ(getClassName(asBase), "Derived");  // the dynamic class
  EXPECT_EQ(getClassName<Derived>(), "Derived");
  EXPECT_EQ(getClassName<TK_Bounds>(), "TK_Bounds");
  TK_Bounds* b = TK_Bounds::create();
  EXPECT_EQ(getClassName(*b), getClassName<TK_Bounds>());
  b->dispose();
}

TEST(CoreErrors, MessagesCarryThePrefixAndLeaveNamesOut) {
  struct Case {
    // Lambdas without captures convert to a plain function pointer, so a row can hold its call
    // beside the text expected from it.
    void (*raise)();
    const char* message;
  };
  Case cases[] = {
      {[] { TK_CoreErrors::screenError("Levels"); }, "CORE_ERROR: Screen error."},
      {[] { TK_CoreErrors::windowError("pause"); }, "CORE_ERROR: Window error."},
      {[] { TK_CoreErrors::faderError(); }, "CORE_ERROR: Fader error."},
      {[] { TK_CoreErrors::cannotCreateRoom(); }, "CORE_ERROR: blah"},
      {[] { TK_CoreErrors::noLayerIndexError(); }, "CORE_ERROR: There is no registered layer with this index"},
      {[] { TK_CoreErrors::layerExist(); }, "CORE_ERROR: The layer with this name is already exist."},
      {[] { TK_CoreErrors::screenManagerError(); }, "CORE_ERROR: screenManagerError"},
      {[] { TK_CoreErrors::settingsClassError(); },
       "CORE_ERROR: You can't use the constructor. Use method getSettings()."},
  };
  for (const Case& c : cases) {
    try {
      c.raise();
      FAIL() << c.message;
    } catch (const runtime::Error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}
