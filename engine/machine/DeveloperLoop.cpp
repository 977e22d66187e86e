/*
 * Tallies shared random draws below a threshold; zero or negative `draws` gives 0.
 */
#include "engine/machine/DeveloperLoop.h"

#include "plat/random.h"

int CountHitDraws(int draws, int range, int hitTotal) {
  int hits = 0;
  for (int i = 0; i < draws; ++i)
    if (plat::Random::Range(0, range) < hitTotal) ++hits;
  return hits;
}
