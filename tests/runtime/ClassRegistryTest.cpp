/*
 * Registers a base and a derived class, then finds them by short and full name, follows the base
 * link and fetches the factory by its type. A resolver then supplies a class that was not
 * registered beforehand. The registry is a shared instance, so the resolver is taken off at the
 * end. A second test checks that asset paths cannot leave their root.
 */
#include "runtime/ClassRegistry.h"

#include <gtest/gtest.h>

#include <functional>

using runtime::ClassInfo;
using runtime::ClassRegistry;

TEST(ClassRegistry, NamesBasesFactoriesAndResolver) {
  ClassRegistry& r = ClassRegistry::instance();
  r.add({"tavik.platform.objects.TK_GameObject", "", "", {}, false});
  r.add({"script.objects.characters.Hero", "", "tavik.platform.objects.TK_GameObject",
         std::function<int()>([] { return 7; }), false});
  const ClassInfo* hero = r.findShort("Hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->qualifiedName, "script.objects.characters.Hero");
  EXPECT_EQ(r.findQualified("script.objects.characters.Hero"), hero);
  ASSERT_NE(hero->factoryAs<std::function<int()>>(), nullptr);
  EXPECT_EQ((*hero->factoryAs<std::function<int()>>())(), 7);
  // The factory comes back only under its stored type: function<int()> is not converted to
  // function<double()>, and the result is null.
  EXPECT_EQ(hero->factoryAs<std::function<double()>>(), nullptr);
  EXPECT_EQ(r.base(*hero)->shortName, "TK_GameObject");
  EXPECT_TRUE(r.isA(*hero, "tavik.platform.objects.TK_GameObject"));
  EXPECT_FALSE(r.isA(*r.base(*hero), "script.objects.characters.Hero"));

  EXPECT_EQ(r.findQualified("NoSuchSymbol"), nullptr);
  r.setResolver([](ClassRegistry& reg, std::string_view name) -> const ClassInfo* {
    if (name != "HeroBody") return nullptr;
    // The resolver registers the class on demand and returns the new entry; returning null leaves
    // the lookup failed.
    return &reg.add({std::string(name), "", "", {}, true});
  });
  const ClassInfo* art = r.findQualified("HeroBody");
  ASSERT_NE(art, nullptr);
  EXPECT_TRUE(art->artSymbol);
  EXPECT_EQ(r.findQualified("NoSuchSymbol"), nullptr);
  r.setResolver(nullptr);
  EXPECT_EQ(ClassRegistry::shortNameOf("a.b.C"), "C");
  EXPECT_EQ(ClassRegistry::shortNameOf("C"), "C");
}

#include "runtime/AssetPaths.h"

TEST(AssetPaths, StaysInsideTheAssetsFolder) {
  runtime::AssetPaths::setRootForTests("/tmp/rq-assets");
  EXPECT_EQ(runtime::AssetPaths::resolve("art/HeroBody.svg"), std::filesystem::path("/tmp/rq-assets/art/HeroBody.svg"));
  EXPECT_TRUE(runtime::AssetPaths::resolve("../etc/passwd").empty());
  // This goes down one folder and up two, which would end at /tmp/x, outside the root.
  EXPECT_TRUE(runtime::AssetPaths::resolve("art/../../x").empty());
  EXPECT_TRUE(runtime::AssetPaths::resolve("/etc/passwd").empty());
  EXPECT_TRUE(runtime::AssetPaths::resolve("").empty());
  runtime::AssetPaths::setRootForTests({});
}
