#pragma once

class Database;

// Fills a freshly initialised database with a deterministic demonstration factory: the same
// codes, names and figures on every run, so tests and manuals can name them. The facts other code
// relies on (users, which order belongs to which lot...) are listed in docs/server.md.
void GenerateErpDemo(Database& database);

// Sizes of the demonstration data.
namespace ErpDemo {
inline constexpr int Items = 2400;
inline constexpr int Orders = 600;
inline constexpr int OrdersCompany1 = 540;
inline constexpr int Cycles = 5200;
inline constexpr int Sectors = 14;   // codes 1..14; 14 is inactive
inline constexpr int FirstProcess = 21; // processes 21..40; 39 and 40 are inactive
inline constexpr int LastProcess = 40;
} // namespace ErpDemo
