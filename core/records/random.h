// RND: one generator with 24 bits of resolution, seeded from the seconds since midnight.
#pragma once

#include <cstdint>
#include <random>

namespace corvanta {

class Random {
 public:
  virtual ~Random() = default;
  virtual void Seed(uint32_t seed) { engine_.seed(seed); }
  // 0 <= RND < 1.
  virtual double Next() { return static_cast<double>(engine_() >> 8) / 16777216.0; }
  // INT(RND * n): a whole number from 0 to n - 1.
  int Below(int n) { return static_cast<int>(Next() * n); }

 private:
  std::mt19937 engine_{1};
};

}  // namespace corvanta
