/*
 * Checks that a sprite cache shares one sprite per key and, at its limit, lets go of the key asked
 * for least lately. Ask hands Get a maker that raises a counter, so a repeat that leaves the
 * counter alone was served from the cache, and one that raises it had been dropped.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/SpriteCache.h"

namespace kagura {
namespace {

SpriteRef Named(const std::string& name) {
  Sprite s;
  s.name = name;
  return MakeSprite(s);
}

// Asks for key, counting the sprites it had to make.
SpriteRef Ask(SpriteCache& cache, const std::string& key, int& makes) {
  return cache.Get(key, [&] {
    ++makes;
    return Named(key);
  });
}

TEST(SpriteCache, KeepsASpritePerKeyAndNeverMoreThanItsLimit) {
  SpriteCache cache(4);
  int makes = 0;
  SpriteRef first = Ask(cache, "Oni", makes);
  EXPECT_EQ(Ask(cache, "Oni", makes), first) << "the same key shares one sprite";
  EXPECT_EQ(makes, 1);
  for (int i = 0; i < 40; ++i) {
    Ask(cache, "Kind" + std::to_string(i), makes);
    EXPECT_LE(cache.size(), cache.limit());
  }
  EXPECT_EQ(cache.size(), 4u);
  // One making for Oni and 40 for the Kind keys, though only 4 are kept.
  EXPECT_EQ(makes, 41);
  EXPECT_EQ(cache.made(), 41);
  EXPECT_EQ(first->name, "Oni") << "what is let go stays whole for whoever holds it";
  // first still holds the old sprite, so the new one cannot have its address by chance.
  EXPECT_NE(Ask(cache, "Oni", makes), first) << "let go, so made again";
  EXPECT_EQ(makes, 42);
}

TEST(SpriteCache, TheSpriteAskedForLeastLatelyGoesFirst) {
  SpriteCache cache(3);
  int makes = 0;
  for (const char* key : {"a", "b", "c"}) Ask(cache, key, makes);
  Ask(cache, "a", makes);  // b is now the least lately asked
  Ask(cache, "d", makes);
  EXPECT_EQ(makes, 4);
  Ask(cache, "a", makes);
  Ask(cache, "c", makes);
  Ask(cache, "d", makes);
  EXPECT_EQ(makes, 4) << "a, c and d stayed";
  Ask(cache, "b", makes);
  EXPECT_EQ(makes, 5) << "b went";
}

}  // namespace
}  // namespace kagura
