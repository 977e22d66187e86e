#pragma once
// The developer loops that some machines carry and no control of the game reaches: they measure
// a hit rate by drawing, and keep, show and log nothing.

// `draws` draws of R(0, range) from the game's shared random source, never from the result
// stream, so running it changes no outcome and no record. Returns how many fell below `hitTotal`.
int CountHitDraws(int draws, int range, int hitTotal);
